// The payment library side by side with references doing the same work:
// - a plain exchange (DataProcess) against a raw socket client of the same bytes,
//   for replies of 13, 303 and 1,003 bytes, on a loopback host that answers at once;
// - the DES and triple-DES exports against OpenSSL's EVP given the same work: each
//   export takes its key (two for triple DES) with every call, so EVP is given a
//   new key with every block too; for information the core block against EVP with
//   one key;
// - CRC-16 against a memory copy of the same bytes.
// Targets: exchanges within 1.1x the raw client; the DES and triple-DES exports
// faster than EVP (ours/ref time < 1); CRC-16 at 1 GB/s or better.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_pairs.h"
#include "paylib/crc16.h"
#include "paylib/des.h"
#include "paylib/ztbdll.h"

namespace {

// A card host on loopback that answers every request at once: reads the request
// (`request_size` bytes), sends the reply, waits for the client to close.
class InstantHost {
public:
    InstantHost(std::size_t request_size, std::string reply) : request_size_(request_size), reply_(std::move(reply)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 64);
        socklen_t size = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~InstantHost() {
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
    }
    int Port() const { return port_; }

private:
    void Serve() {
        std::vector<char> buffer(64 * 1024);
        while (!stop_) {
            const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) continue;
            std::size_t got = 0;
            while (got < request_size_) {
                const ssize_t n = ::recv(connection, buffer.data(), buffer.size(), 0);
                if (n <= 0) break;
                got += static_cast<std::size_t>(n);
            }
            (void)!::send(connection, reply_.data(), reply_.size(), MSG_NOSIGNAL);
            while (::recv(connection, buffer.data(), buffer.size(), 0) > 0) {
            }
            ::close(connection);
        }
    }

    std::size_t request_size_;
    std::string reply_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The raw client: connect, send the bytes, read the reply's `reply_size` bytes, close.
void RawExchange(int port, const std::string& wire, std::size_t reply_size) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        (void)!::send(fd, wire.data(), wire.size(), MSG_NOSIGNAL);
        char buffer[2048];
        std::size_t got = 0;
        while (got < reply_size) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
    }
    ::close(fd);
}

unsigned char Lrc(const std::string& bytes) {
    unsigned char lrc = 0;
    for (unsigned char c : bytes) lrc ^= c;
    return static_cast<unsigned char>(lrc | 0x20);
}

void BenchExchanges(bench::PairTable& table) {
    const std::string request =
        "\x02"
        "1100 0123456789012345 5000"
        "\x03";
    const std::string wire = request + static_cast<char>(Lrc(request.substr(1)));
    for (std::size_t reply_size : {13u, 303u, 1003u}) {
        const std::string data = "\x02" + std::string(reply_size - 3, 'D') + "\x03";
        const std::string reply = data + static_cast<char>(Lrc(data.substr(1)));
        InstantHost host(wire.size(), reply);
        char buffer[1100];
        table.Run(
            "DataProcess vs raw, " + std::to_string(reply_size) + " B reply", 300, 0,
            [&] {
                if (DataProcess("127.0.0.1", host.Port(), request.c_str(), buffer) != 1) std::abort();
            },
            [&] { RawExchange(host.Port(), wire, reply.size()); }, "<= 1.10x");
    }
}

// OpenSSL's DES in one ECB block with a new key (as the exports take one per call).
struct Evp {
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    const EVP_CIPHER* des = EVP_CIPHER_fetch(nullptr, "DES-ECB", nullptr);
    const EVP_CIPHER* ede = EVP_CIPHER_fetch(nullptr, "DES-EDE-ECB", nullptr);
    void Block(const EVP_CIPHER* cipher, const unsigned char* key, const unsigned char* in, unsigned char* out,
               bool new_key) {
        int length = 0;
        if (new_key) {
            EVP_EncryptInit_ex(context, cipher, nullptr, key, nullptr);
            EVP_CIPHER_CTX_set_padding(context, 0);
        }
        EVP_EncryptUpdate(context, out, &length, in, 8);
    }
};

void BenchDes(bench::PairTable& table) {
    OSSL_PROVIDER_load(nullptr, "legacy");  // single DES lives there in OpenSSL 3
    OSSL_PROVIDER_load(nullptr, "default");
    Evp evp;
    if (evp.des == nullptr || evp.ede == nullptr) {
        std::printf("DES pairs skipped: OpenSSL has no DES-ECB / DES-EDE-ECB here\n");
        return;
    }
    unsigned char key[16] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF,
                             0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10};
    unsigned char block[8] = {'4', '0', '1', '2', '3', '4', '5', '6'};
    unsigned char out[16];
    char hex_key[] = "0123456789ABCDEF";
    char hex_key2[] = "FEDCBA9876543210";
    char hex_in[] = "4012345678901234";
    char hex_out[17] = {};
    table.Run(
        "DesEncrypt export vs EVP new key", 200000, 0,
        [&] {
            DesEncrypt(hex_key, hex_in, hex_out);
            hex_in[0] = hex_out[3];
        },
        [&] {
            evp.Block(evp.des, key, block, out, true);
            block[0] = out[3];
        },
        "< 1.00x");
    table.Run(
        "TripleDesEncrypt export vs EVP", 100000, 0,
        [&] {
            TripleDesEncrypt(hex_key, hex_key2, hex_in, hex_out);
            hex_in[0] = hex_out[3];
        },
        [&] {
            evp.Block(evp.ede, key, block, out, true);
            block[0] = out[3];
        },
        "< 1.00x");
    const ztb::des::KeySchedule schedule = ztb::des::MakeKeySchedule(0x0123456789ABCDEFull);
    uint64_t value = 0x4012345678901234ull;
    evp.Block(evp.des, key, block, out, true);
    table.Run(
        "DES core block vs EVP one key", 1000000, 0, [&] { value = ztb::des::Encrypt(schedule, value); },
        [&] {
            evp.Block(evp.des, key, block, out, false);
            std::memcpy(block, out, 8);
        },
        "(information)");
    bench::Keep(value);
    EVP_CIPHER_CTX_free(evp.context);
}

void BenchCrc(bench::PairTable& table) {
    std::vector<unsigned char> data(64 * 1024), copy(64 * 1024);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 131 + 7);
    uint16_t crc = 0;
    table.Run(
        "CRC-16 vs memcpy, 64 KiB", 2000, data.size(),
        [&] {
            crc = static_cast<uint16_t>(crc ^ ztb::CalcCrc16(data.data(), data.size()));
            bench::Keep(crc);
        },
        [&] {
            std::memcpy(copy.data(), data.data(), data.size());
            bench::Keep(copy);
        },
        "ours >= 1 GB/s");
}

}  // namespace

int main() {
    bench::PairTable table("payment library (ZTBDLL)");
    BenchExchanges(table);
    BenchDes(table);
    BenchCrc(table);
    return 0;
}
