// TLS host exchanges over OpenSSL: SSL_DataProcess is DataProcess1 over TLS,
// SSL_ZTBDataProcess and SSL_ZTBDataProcPos run the ZTBDataProcess handshake machine
// over TLS. Each call makes its own context, connection and session and frees them
// before it returns.
//
// The library is a TLS client that takes whatever certificate the host presents: it
// requires one and traces its subject and issuer, but verifies neither the chain nor
// the host name (the context keeps OpenSSL's default SSL_VERIFY_NONE). That is how the
// card hosts of this protocol are reached; a caller that needs an authenticated host
// cannot get it from these exports.

#include <fcntl.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <signal.h>
#include <time.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <thread>

#include "paylib/frame_readers.h"
#include "paylib/handshake_machine.h"
#include "paylib/library_frame.h"
#include "paylib/ztbdll.h"

namespace ztb {

// TLS state of the running exchange (process-wide like the rest of the library's
// state); null between calls.
SSL_CTX* TlsContext = nullptr;
SSL* TlsSession = nullptr;

}  // namespace ztb

using namespace ztb;

namespace {

constexpr std::string_view kSslCtxNewError = "SSL_CTX_new Err()";
constexpr std::string_view kSslOpenSocketError = "SSL_Open Socket Error";
constexpr std::string_view kSslZtbReadFromHostTimeOut = "SSL_ZTBReadFromHost TimeOut";
constexpr auto kPauseBeforeClose = std::chrono::milliseconds(100);

// OpenSSL writes to the socket with write(), which raises SIGPIPE when the host has
// gone. The library must not kill or disturb its caller: SIGPIPE is blocked in this
// thread for the duration of the call, and one raised by the call is taken back.
class SigpipeGuard {
public:
    SigpipeGuard() {
        sigset_t pipe_only;
        sigemptyset(&pipe_only);
        sigaddset(&pipe_only, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        was_pending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_only, &old_mask_);
    }
    ~SigpipeGuard() {
        if (!was_pending_) {
            sigset_t pending;
            sigpending(&pending);
            if (sigismember(&pending, SIGPIPE) == 1) {
                sigset_t pipe_only;
                sigemptyset(&pipe_only);
                sigaddset(&pipe_only, SIGPIPE);
                const timespec no_wait{0, 0};
                while (sigtimedwait(&pipe_only, nullptr, &no_wait) < 0 && errno == EINTR) {
                }
            }
        }
        pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
    }
    SigpipeGuard(const SigpipeGuard&) = delete;
    SigpipeGuard& operator=(const SigpipeGuard&) = delete;

private:
    sigset_t old_mask_{};
    bool was_pending_ = false;
};

// Waits until the socket is ready for what OpenSSL asked for (reading or writing);
// false when the deadline passed first.
bool WaitForTls(int fd, int ssl_error, Deadline deadline) {
    for (;;) {
        pollfd watch{fd, static_cast<short>(ssl_error == SSL_ERROR_WANT_WRITE ? POLLOUT : POLLIN), 0};
        const int ready = ::poll(&watch, 1, MillisecondsUntil(deadline));
        if (ready > 0) return true;
        if (ready == 0) return false;
        if (errno != EINTR) return false;
    }
}

// A TLS connection as a source for the frame readers. The socket is non-blocking, so
// a read never waits past the reader's deadline; bytes OpenSSL has already decrypted
// are reported as buffered, so the waits do not miss them.
class TlsSource final : public ByteSource {
public:
    TlsSource(SSL* session, int& socket) : session_(session), socket_(socket) {}
    int Fd() const override { return socket_; }

protected:
    RecvStatus ReceiveFrom(unsigned char* buffer, std::size_t capacity, std::size_t& got, Deadline) override {
        if (socket_ < 0) return RecvStatus::Error;
        ERR_clear_error();
        const int received = SSL_read(session_, buffer, static_cast<int>(capacity));
        if (received > 0) {
            got = static_cast<std::size_t>(received);
            return RecvStatus::Data;
        }
        const int error = SSL_get_error(session_, received);
        switch (error) {
        case SSL_ERROR_WANT_READ:
        case SSL_ERROR_WANT_WRITE:
            return RecvStatus::Retry;
        case SSL_ERROR_ZERO_RETURN:
            return RecvStatus::Closed;
        case SSL_ERROR_SYSCALL:
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) return RecvStatus::Retry;
            return received == 0 ? RecvStatus::Closed : RecvStatus::Error;
        case SSL_ERROR_SSL:
            // The host closed the TCP connection without a TLS close: the same as a
            // plain connection closed by the host.
            if (ERR_GET_REASON(ERR_peek_error()) == SSL_R_UNEXPECTED_EOF_WHILE_READING)
                return RecvStatus::Closed;
            return RecvStatus::Error;
        default:
            return RecvStatus::Error;
        }
    }
    bool BufferedBelow() const override { return socket_ >= 0 && SSL_pending(session_) > 0; }
    void CloseConnection() override { CloseSocket(socket_); }

private:
    SSL* session_;
    int& socket_;
};

// Writes the bytes whole with SSL_write; an empty text or a write that does not go
// through closes the socket and gives 0.
int SslSendBlock(SSL* session, int& socket, const void* data, std::size_t length) {
    if (length == 0 || socket < 0) {
        CloseSocket(socket);
        return 0;
    }
    const Deadline deadline = Clock::now() + HostWait();
    for (;;) {
        ERR_clear_error();
        const int written = SSL_write(session, data, static_cast<int>(length));
        if (written > 0 && static_cast<std::size_t>(written) == length) return 1;
        const int error = written <= 0 ? SSL_get_error(session, written) : SSL_ERROR_SSL;
        if ((error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) ||
            !WaitForTls(socket, error, deadline)) {
            CloseSocket(socket);
            return 0;
        }
    }
}

int SslSendString(SSL* session, int& socket, const char* text) {
    return SslSendBlock(session, socket, text, text == nullptr ? 0 : std::strlen(text));
}

class TlsLink final : public HandshakeLink {
public:
    TlsLink(SSL* session, int& socket) : session_(session), socket_(socket), source_(session, socket) {}
    ByteSource& Source() override { return source_; }
    int Send(const void* data, std::size_t length) override {
        return SslSendBlock(session_, socket_, data, length);
    }

private:
    SSL* session_;
    int& socket_;
    TlsSource source_;
};

// Traces one name of the host's certificate; false when it has no text.
bool TraceCertificateName(X509_NAME* name, const char* format) {
    char* text = name == nullptr ? nullptr : X509_NAME_oneline(name, nullptr, 0);
    if (text == nullptr) return false;
    DebugTrace(format, text);
    OPENSSL_free(text);
    return true;
}

// The TLS connect: a blocking TCP connect, a session bound to the socket, the TLS
// handshake within the host wait, then the cipher and the host's certificate names
// traced. 1, or 0 with HostSocket closed.
int ConnectHostSsl(const char* host, int32_t port) {
    if (!ConnectHostOnce(host, port)) return 0;
    TlsSession = SSL_new(TlsContext);
    if (TlsSession == nullptr || SSL_set_fd(TlsSession, HostSocket) != 1) {
        CloseSocket(HostSocket);
        return 0;
    }
    // From here on the socket does not block: the handshake and every read are
    // limited by the host wait instead of hanging on a host that stops answering.
    const int flags = ::fcntl(HostSocket, F_GETFL, 0);
    if (flags < 0 || ::fcntl(HostSocket, F_SETFL, flags | O_NONBLOCK) < 0) {
        CloseSocket(HostSocket);
        return 0;
    }
    // The handshake succeeded only when SSL_connect answers 1; 0 (the host ended the
    // handshake) and below are failures.
    const Deadline deadline = Clock::now() + HostWait();
    for (;;) {
        ERR_clear_error();
        const int result = SSL_connect(TlsSession);
        if (result == 1) break;
        const int error = SSL_get_error(TlsSession, result);
        if (result == 0 || (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) ||
            !WaitForTls(HostSocket, error, deadline)) {
            CloseSocket(HostSocket);
            return 0;
        }
    }

    const char* cipher = SSL_CIPHER_get_name(SSL_get_current_cipher(TlsSession));
    char line[kTraceBufferSize];
    std::snprintf(line, sizeof line, "SSL connection using %s", cipher == nullptr ? "(NONE)" : cipher);
    DebugTrace("buf=[%s]\n", line);

    X509* certificate = SSL_get1_peer_certificate(TlsSession);
    if (certificate == nullptr) {
        CloseSocket(HostSocket);
        return 0;
    }
    const bool named = TraceCertificateName(X509_get_subject_name(certificate), "X509_get_subject_name=[%s]\n") &&
                       TraceCertificateName(X509_get_issuer_name(certificate), "X509_get_issuer_name=[%s]\n");
    X509_free(certificate);
    if (!named) {
        CloseSocket(HostSocket);
        return 0;
    }
    return 1;
}

// Frees the call's TLS objects on every path out of an export (after the socket is
// closed).
struct TlsRelease {
    TlsRelease() = default;
    TlsRelease(const TlsRelease&) = delete;
    TlsRelease& operator=(const TlsRelease&) = delete;
    ~TlsRelease() {
        // Leave no error of this call in the thread's OpenSSL error queue.
        ERR_clear_error();
        if (TlsSession != nullptr) SSL_free(TlsSession);
        TlsSession = nullptr;
        if (TlsContext != nullptr) SSL_CTX_free(TlsContext);
        TlsContext = nullptr;
    }
};

// The start every TLS export shares, then `exchange()` over the connected session,
// then the release of everything the call made.
template <class Exchange>
int32_t RunTlsExchange(const char* host, int32_t port, char* reply, Exchange exchange) {
    if (!SocketStartup()) {
        CopyReplyText(reply, kSocketStartError);
        return 0;
    }
    SigpipeGuard no_sigpipe;
    OPENSSL_init_ssl(OPENSSL_INIT_LOAD_SSL_STRINGS | OPENSSL_INIT_LOAD_CRYPTO_STRINGS, nullptr);
    // Any protocol version OpenSSL offers by default; no cipher list, option or
    // verification setting of our own.
    const SSL_METHOD* method = TLS_client_method();
    TlsContext = method == nullptr ? nullptr : SSL_CTX_new(method);
    if (TlsContext == nullptr) return EndExchangeWithError(reply, kSslCtxNewError);
    TlsRelease release;
    if (!ConnectHostSsl(host, port)) return EndExchangeWithError(reply, kSslOpenSocketError);
    return exchange();
}

enum class ZtbEnding { PauseBeforeClose, TraceRefusedEot };

int32_t RunTlsHandshake(const char* host, int32_t port, const char* request, char* reply, ZtbEnding ending) {
    static constexpr HandshakeProtocol kProtocol = ZtbHandshake(kSslZtbReadFromHostTimeOut);
    if (!AcceptHandshakeRequest(request, reply)) return 0;
    return RunTlsExchange(host, port, reply, [&] {
        TlsLink link(TlsSession, HostSocket);
        const HandshakeOutcome outcome = RunHandshake(kProtocol, link, request, reply);
        using End = HandshakeOutcome::End;
        switch (outcome.end) {
        case End::Failed:
            return EndExchangeWithError(reply, outcome.error);
        case End::Eot:
        case End::EotRefused:
            if (ending == ZtbEnding::PauseBeforeClose) {
                std::this_thread::sleep_for(kPauseBeforeClose);
            } else if (outcome.end == End::EotRefused) {
                DebugTrace("(%s)(%d)Wait EOT Error\n", __FILE_NAME__, __LINE__);
            }
            break;
        case End::LoneAck:
        case End::Replied:
            break;
        }
        return EndExchangeWithReply();
    });
}

}  // namespace

// DataProcess1 over TLS: the request goes out unchanged, the reply ends at ETX, CR
// or LF.
ZTB_EXPORT int32_t SSL_DataProcess(const char* host, int32_t port, const char* request, char* reply) noexcept try {
    return RunTlsExchange(host, port, reply, [&] {
        TlsSource source(TlsSession, HostSocket);
        if (!SslSendString(TlsSession, HostSocket, request)) return EndExchangeWithError(reply, kHostSendError);
        return EndExchangeWithHostFrame(source, RecvUntilEtx, reply, kReadFromHostTimeOut);
    });
} catch (...) {
    return ExchangeFailed(reply);
}

// The ZTBDataProcess machine over TLS; after the host's EOT (or the EOT wait given
// up) the connection is held 100 milliseconds before it is closed.
ZTB_EXPORT int32_t SSL_ZTBDataProcess(const char* host, int32_t port, const char* request, char* reply) noexcept try {
    return RunTlsHandshake(host, port, request, reply, ZtbEnding::PauseBeforeClose);
} catch (...) {
    return ExchangeFailed(reply);
}

// The same machine, closed at once; an EOT wait given up is traced.
ZTB_EXPORT int32_t SSL_ZTBDataProcPos(const char* host, int32_t port, const char* request, char* reply) noexcept try {
    return RunTlsHandshake(host, port, request, reply, ZtbEnding::TraceRefusedEot);
} catch (...) {
    return ExchangeFailed(reply);
}
