// The payment library side by side with references doing the same work:
// - a plain exchange (DataProcess) against a raw socket client of the same bytes,
//   for replies of 13, 303 and 1,003 bytes, on a loopback host that answers at once;
// - the DES and triple-DES exports against OpenSSL's EVP keyed as they are: each
//   export takes its key (two for triple DES) as hex text with every call, so
//   EVP, its cipher set once, is given the key alone with every block, the same
//   hex work around it (keys and block read from hex, the result written as
//   hex); for information the cores without the hex work against EVP re-keyed,
//   and the core block against EVP with one key;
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
            [&] { RawExchange(host.Port(), wire, reply.size()); }, bench::Target::AtMost(1.1));
    }
}

// OpenSSL's EVP keyed as the exports are keyed: the cipher given once, with
// padding off once; each call then gives only its key (a context given its
// cipher again would be reset and set up anew). The `Hex` calls do the exports'
// hex work around it: the key(s) and the block read from hex text, the
// result written as hex text, by the same routines the exports use.
class Evp {
public:
    explicit Evp(const char* name) : cipher_(EVP_CIPHER_fetch(nullptr, name, nullptr)) {
        if (cipher_ == nullptr) return;
        const unsigned char zero[16] = {};
        EVP_EncryptInit_ex(context_, cipher_, nullptr, zero, nullptr);
        EVP_CIPHER_CTX_set_padding(context_, 0);
    }
    ~Evp() {
        EVP_CIPHER_CTX_free(context_);
        EVP_CIPHER_free(cipher_);
    }
    Evp(const Evp&) = delete;
    Evp& operator=(const Evp&) = delete;
    bool Ready() const { return cipher_ != nullptr; }

    // One block under `key` (8 bytes for DES, 16 for two-key triple DES).
    void Block(const unsigned char* key, const unsigned char* in, unsigned char* out) {
        EVP_EncryptInit_ex(context_, nullptr, nullptr, key, nullptr);
        Update(in, out);
    }
    // One block under the key the context has.
    void Update(const unsigned char* in, unsigned char* out) {
        int length = 0;
        EVP_EncryptUpdate(context_, out, &length, in, 8);
    }
    // DesEncrypt's work: hex key, hex block in, hex block out.
    void Hex(const char* key, const char* input, char* output) {
        unsigned char bytes[8], block[8], out[16];
        ztb::des::StoreBlock(ztb::des::ReadHexBlock(key), bytes);
        ztb::des::StoreBlock(ztb::des::ReadHexBlock(input), block);
        Block(bytes, block, out);
        ztb::des::WriteHexBlock(ztb::des::LoadBlock(out), output);
    }
    // TripleDesEncrypt's work: two hex keys.
    void Hex(const char* key1, const char* key2, const char* input, char* output) {
        unsigned char bytes[16], block[8], out[16];
        ztb::des::StoreBlock(ztb::des::ReadHexBlock(key1), bytes);
        ztb::des::StoreBlock(ztb::des::ReadHexBlock(key2), bytes + 8);
        ztb::des::StoreBlock(ztb::des::ReadHexBlock(input), block);
        Block(bytes, block, out);
        ztb::des::WriteHexBlock(ztb::des::LoadBlock(out), output);
    }

private:
    EVP_CIPHER_CTX* context_ = EVP_CIPHER_CTX_new();
    EVP_CIPHER* cipher_;
};

void BenchDes(bench::PairTable& table) {
    OSSL_PROVIDER_load(nullptr, "legacy");  // single DES lives there in OpenSSL 3
    OSSL_PROVIDER_load(nullptr, "default");
    Evp des("DES-ECB"), ede("DES-EDE-ECB");
    if (!des.Ready() || !ede.Ready()) {
        std::printf("DES pairs skipped: OpenSSL has no DES-ECB / DES-EDE-ECB here\n");
        return;
    }
    char hex_key[] = "0123456789ABCDEF";
    char hex_key2[] = "FEDCBA9876543210";
    // Each call encrypts the block the last call gave, on both sides.
    char ours_in[] = "4012345678901234", ref_in[] = "4012345678901234";
    char ours_out[17] = {}, ref_out[17] = {};
    table.Run(
        "DesEncrypt export vs EVP re-keyed", 200000, 0,
        [&] {
            DesEncrypt(hex_key, ours_in, ours_out);
            std::memcpy(ours_in, ours_out, 16);
        },
        [&] {
            des.Hex(hex_key, ref_in, ref_out);
            std::memcpy(ref_in, ref_out, 16);
        },
        bench::Target::Below(1.0));
    table.Run(
        "TripleDesEncrypt export vs EVP re-keyed", 100000, 0,
        [&] {
            TripleDesEncrypt(hex_key, hex_key2, ours_in, ours_out);
            std::memcpy(ours_in, ours_out, 16);
        },
        [&] {
            ede.Hex(hex_key, hex_key2, ref_in, ref_out);
            std::memcpy(ref_in, ref_out, 16);
        },
        bench::Target::Below(1.0));
    if (std::strcmp(ours_out, ref_out) != 0) {
        std::printf("the exports and EVP encrypt differently: %s against %s\n", ours_out, ref_out);
        std::exit(1);
    }
    // Where the time goes, for information: the cores alone on 64-bit blocks
    // (no hex) against EVP re-keyed on bytes, the key schedule(s) included;
    // then one block with the key set up once on both sides.
    const unsigned char keys[16] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF,
                                    0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10};
    const uint64_t key1 = 0x0123456789ABCDEFull, key2 = 0xFEDCBA9876543210ull;
    uint64_t value = 0x4012345678901234ull;
    unsigned char block[8] = {'4', '0', '1', '2', '3', '4', '5', '6'}, out[16];
    table.Run(
        "DES schedule+block vs EVP re-keyed", 200000, 0,
        [&] { value = ztb::des::Encrypt(ztb::des::MakeKeySchedule(key1), value); },
        [&] {
            des.Block(keys, block, out);
            std::memcpy(block, out, 8);
        },
        bench::Target::Information());
    table.Run(
        "3DES schedules+block vs EVP re-keyed", 100000, 0, [&] { value = ztb::des::TripleEncrypt(key1, key2, value); },
        [&] {
            ede.Block(keys, block, out);
            std::memcpy(block, out, 8);
        },
        bench::Target::Information());
    const ztb::des::KeySchedule schedule = ztb::des::MakeKeySchedule(key1);
    des.Block(keys, block, out);
    table.Run(
        "DES core block vs EVP one key", 1000000, 0, [&] { value = ztb::des::Encrypt(schedule, value); },
        [&] {
            des.Update(block, out);
            std::memcpy(block, out, 8);
        },
        bench::Target::Information());
    bench::Keep(value);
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
        {"ours >= 1 GB/s", [&](const bench::PairResult& r) { return data.size() / r.ours_ns >= 1.0; }});
}

}  // namespace

int main() {
    bench::PairTable table("payment library (ZTBDLL)");
    BenchExchanges(table);
    BenchDes(table);
    BenchCrc(table);
    return bench::ExitCode(true);
}
