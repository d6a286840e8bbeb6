// A card host on loopback for the exchange tests: listens on 127.0.0.1 (port 0), takes
// one connection and runs a script on it (expect these bytes, send those, stall,
// close), recording every byte it receives. Given a TLS server context, it speaks TLS
// on the connection (the script's bytes are then the plaintext). Also the control
// bytes, the LRC and the caller's reply buffer the exchange tests share.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace ztbtest {

struct HostStep {
    enum Kind { Expect, Send, Stall, Close } kind;
    std::string bytes;
    int milliseconds = 0;
};

// Reads until `count` more bytes came (or the peer closed, or 5 seconds passed).
inline HostStep Expect(std::string bytes) { return {HostStep::Expect, std::move(bytes), 0}; }
inline HostStep Send(std::string bytes) { return {HostStep::Send, std::move(bytes), 0}; }
// Sends nothing for up to `ms` milliseconds; ends early when the peer closes.
inline HostStep Stall(int ms) { return {HostStep::Stall, {}, ms}; }
// Closes the connection; the script ends.
inline HostStep Close() { return {HostStep::Close, {}, 0}; }

class ScriptedHost {
public:
    struct Outcome {
        bool accepted = false;    // a connection came
        std::string received;     // every byte the host received
        bool peer_closed = false; // the library closed its end
        bool tls_accepted = false; // the TLS handshake completed (TLS hosts only)
    };

    // `tls`: a server context to speak TLS with (see MakeTlsServerContext); null for
    // plain TCP. The context must outlive the host.
    explicit ScriptedHost(std::vector<HostStep> script, SSL_CTX* tls = nullptr)
        : script_(std::move(script)), tls_(tls) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 4);
        socklen_t size = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        stop_ = ::eventfd(0, EFD_CLOEXEC);
        thread_ = std::thread([this] { Run(); });
    }

    ScriptedHost(const ScriptedHost&) = delete;
    ScriptedHost& operator=(const ScriptedHost&) = delete;

    ~ScriptedHost() {
        Finish();
        ::close(listener_);
        ::close(stop_);
    }

    int32_t Port() const { return port_; }

    // Stops waiting for a connection that has not come, lets a running script end,
    // and answers what happened.
    const Outcome& Finish() {
        if (thread_.joinable()) {
            const uint64_t one = 1;
            (void)!::write(stop_, &one, sizeof one);
            thread_.join();
        }
        return outcome_;
    }

private:
    static constexpr int kLimitMs = 5000;

    // Waits for the connection to be readable (or for TLS bytes already decrypted);
    // false on time-out.
    bool Readable(int fd, int ms) {
        if (ssl_ != nullptr && SSL_pending(ssl_) > 0) return true;
        pollfd watch{fd, POLLIN, 0};
        return ::poll(&watch, 1, ms) > 0;
    }

    // Reads what is there; false when the peer closed (or failed).
    bool ReadSome(int fd) {
        char buffer[4096];
        const ssize_t got = ssl_ != nullptr ? SSL_read(ssl_, buffer, sizeof buffer)
                                            : ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) {
            outcome_.peer_closed = true;
            return false;
        }
        outcome_.received.append(buffer, static_cast<std::size_t>(got));
        return true;
    }

    // Ends the connection (and its TLS session).
    void Disconnect(int connection) {
        if (ssl_ != nullptr) SSL_free(ssl_);
        ssl_ = nullptr;
        ::close(connection);
    }

    void Run() {
        // A write to a library that has gone must not end the test process.
        sigset_t pipe_only;
        sigemptyset(&pipe_only);
        sigaddset(&pipe_only, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_only, nullptr);

        pollfd watch[2] = {{listener_, POLLIN, 0}, {stop_, POLLIN, 0}};
        if (::poll(watch, 2, kLimitMs) <= 0 || (watch[0].revents & POLLIN) == 0) return;
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) return;
        outcome_.accepted = true;
        if (tls_ != nullptr) {
            // The handshake never waits longer than the script's own limit.
            const timeval limit{kLimitMs / 1000, 0};
            ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
            ssl_ = SSL_new(tls_);
            SSL_set_fd(ssl_, connection);
            if (SSL_accept(ssl_) != 1) {
                Disconnect(connection);
                return;
            }
            outcome_.tls_accepted = true;
        }
        bool open = true;
        for (const HostStep& step : script_) {
            if (step.kind == HostStep::Close) {
                Disconnect(connection);
                return;
            }
            if (step.kind == HostStep::Send) {
                if (ssl_ != nullptr) {
                    (void)SSL_write(ssl_, step.bytes.data(), static_cast<int>(step.bytes.size()));
                } else {
                    (void)!::send(connection, step.bytes.data(), step.bytes.size(), MSG_NOSIGNAL);
                }
            } else if (step.kind == HostStep::Expect) {
                const std::size_t want = outcome_.received.size() + step.bytes.size();
                const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLimitMs);
                while (open && outcome_.received.size() < want && std::chrono::steady_clock::now() < until) {
                    if (Readable(connection, 100)) open = ReadSome(connection);
                }
            } else if (step.kind == HostStep::Stall) {
                const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(step.milliseconds);
                while (open && std::chrono::steady_clock::now() < until) {
                    if (Readable(connection, 10)) open = ReadSome(connection);
                }
            }
        }
        // The script is done: take whatever else the library sends until it closes.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLimitMs);
        while (open && std::chrono::steady_clock::now() < until) {
            if (Readable(connection, 100)) open = ReadSome(connection);
        }
        Disconnect(connection);
    }

    std::vector<HostStep> script_;
    SSL_CTX* tls_ = nullptr;
    SSL* ssl_ = nullptr;
    int listener_ = -1;
    int stop_ = -1;
    int32_t port_ = 0;
    Outcome outcome_;
    std::thread thread_;
};

// A TLS server context for ScriptedHost, with a certificate and key made here and now
// (no key file anywhere): an EC P-256 key and a certificate for "/O=Moriq Test/CN=Test
// Card Host" that claims an issuer "/CN=Untrusted Test CA" it was never signed by,
// valid now or (expired) only in the past. Nobody could verify it.
inline SSL_CTX* MakeTlsServerContext(bool expired = false) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    if (key == nullptr || certificate == nullptr) return nullptr;
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 7);
    constexpr long kDay = 24L * 3600;
    X509_gmtime_adj(X509_getm_notBefore(certificate), -30 * kDay);
    X509_gmtime_adj(X509_getm_notAfter(certificate), expired ? -kDay : 30 * kDay);
    X509_NAME* subject = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(subject, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Moriq Test"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Test Card Host"), -1, -1, 0);
    X509_NAME* issuer = X509_NAME_new();
    X509_NAME_add_entry_by_txt(issuer, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Untrusted Test CA"), -1, -1, 0);
    X509_set_issuer_name(certificate, issuer);
    X509_NAME_free(issuer);
    X509_set_pubkey(certificate, key);
    X509_sign(certificate, key, EVP_sha256());
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    if (context != nullptr &&
        (SSL_CTX_use_certificate(context, certificate) != 1 || SSL_CTX_use_PrivateKey(context, key) != 1)) {
        SSL_CTX_free(context);
        context = nullptr;
    }
    X509_free(certificate);
    EVP_PKEY_free(key);
    return context;
}

// The library's settings in the tests: how long it waits for a host (a TLS host
// longer: its handshake on a busy machine under the sanitizers) and its pause
// between attempts.
inline constexpr int kHostWaitMs = 300;
inline constexpr int kTlsHostWaitMs = 3000;
inline constexpr int kRetryPauseMs = 20;

struct TlsContextFree {
    void operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
};
using TlsContext = std::unique_ptr<SSL_CTX, TlsContextFree>;

// The server context the TLS tests of a program share, made once (null when the
// test certificate cannot be made).
inline SSL_CTX* SharedTlsServerContext() {
    static const TlsContext context(MakeTlsServerContext());
    return context.get();
}

// The control bytes of the handshake exchanges, as the scripts send and expect them.
inline const std::string kEnq = "\x05";
inline const std::string kEnq3 = "\x05\x05\x05";
inline const std::string kAck = "\x06";
inline const std::string kNak = "\x15";
inline const std::string kEot = "\x04";
inline const std::string kAckEot = "\x06\x04";

// The LRC byte of the bytes (their exclusive or, OR 0x20), as a one-byte string.
inline std::string Lrc(const std::string& bytes) {
    unsigned char lrc = 0;
    for (unsigned char c : bytes) lrc ^= c;
    return std::string(1, static_cast<char>(lrc | 0x20));
}

// The request of the framed exchanges as it goes out: the request, then the LRC over
// all of it but its first byte.
inline std::string WithLrc(const std::string& request) {
    return request + Lrc(request.empty() ? request : request.substr(1));
}

// The caller's reply buffer, filled as the till fills it; `Reply(n)` is what the
// library copied into its first n bytes, `Untouched(n)` tells whether the rest still
// holds the filler. `room` bytes on the heap, no more: AddressSanitizer stops at a
// byte written past them.
struct ReplyBuffer {
    static constexpr std::size_t kRoom = 1100;
    static constexpr char kFiller = 'x';
    explicit ReplyBuffer(std::size_t room = kRoom) : bytes(room, kFiller) {}
    std::vector<char> bytes;
    char* data() { return bytes.data(); }
    std::string Reply(std::size_t n) const { return std::string(bytes.data(), n); }
    bool Untouched(std::size_t from) const {
        for (std::size_t i = from; i < bytes.size(); ++i) {
            if (bytes[i] != kFiller) return false;
        }
        return true;
    }
};

// One exchange against a scripted host: the export `run` with the host's `script`
// answers `result` and leaves `reply` in the caller's buffer of `room` bytes, the
// rest of it untouched.
struct ExchangeCase {
    const char* name;
    int32_t (*run)(int32_t port, char* reply);
    std::vector<HostStep> script;
    int32_t result;
    std::string reply;
};

inline void RunExchangeCase(const ExchangeCase& c, SSL_CTX* tls = nullptr, std::size_t room = ReplyBuffer::kRoom) {
    SCOPED_TRACE(c.name);
    ScriptedHost host(c.script, tls);
    ReplyBuffer reply(room);
    EXPECT_EQ(c.run(host.Port(), reply.data()), c.result);
    EXPECT_EQ(reply.Reply(c.reply.size()), c.reply);
    EXPECT_TRUE(reply.Untouched(c.reply.size()));
}

// A loopback port on which nothing listens: a connect to it is refused. The port
// stays bound (and so unused by anyone else) while the object lives.
class RefusingPort {
public:
    RefusingPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t size = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    ~RefusingPort() { ::close(fd_); }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    int32_t Port() const { return port_; }

private:
    int fd_ = -1;
    int32_t port_ = 0;
};

}  // namespace ztbtest
