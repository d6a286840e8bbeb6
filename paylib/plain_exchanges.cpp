// Plain host exchanges: one request, one reply frame over one TCP connection, no
// handshake. DataProcess carries every card approval and cancel of the till.

#include <cstring>
#include <string_view>

#include "paylib/ebcdic.h"
#include "paylib/frame_readers.h"
#include "paylib/library_frame.h"
#include "paylib/ztbdll.h"

using namespace ztb;

namespace {

constexpr std::string_view kFReadFromHostTimeOut = "FReadFromHost TimeOut";
constexpr std::string_view kKReadFromHostTimeOut = "KReadFromHost TimeOut";

// The send buffer of the framed exchanges: request, LRC byte and a zero in 1024
// bytes, so a request holds at most 1022 bytes.
constexpr std::size_t kSendBufferSize = 1024;
constexpr std::size_t kFramedRequestLimit = kSendBufferSize - 2;
// FDataProcess reads exactly this many receive attempts.
constexpr int32_t kEbcdicReplyAttempts = 256;

enum class Connect { Blocking, NonBlocking };
enum class Send { Unchanged, WithLrc, Ebcdic };

struct Exchange {
    Connect connect;
    Send send;
    std::string_view time_out_text;
};

const char* RequestText(const char* request) { return request == nullptr ? "" : request; }

// The steps every plain exchange shares: start-up, connect, one send, one wait for
// host data, one frame, close. `reader(source, deadline)` reads the frame.
template <class Reader>
int32_t RunExchange(const Exchange& exchange, const char* host, int32_t port, const char* request,
                    char* reply, Reader reader) {
    request = RequestText(request);
    const std::size_t request_length = std::strlen(request);

    // Requests the send buffers cannot hold are refused before anything is sent.
    if ((exchange.send == Send::WithLrc && request_length > kFramedRequestLimit) ||
        (exchange.send == Send::Ebcdic && request_length > kEbcdicSendLimit)) {
        CopyReplyText(reply, kHostSendError);
        return 0;
    }

    if (!StartExchange(host, port, reply, exchange.connect == Connect::Blocking ? ConnectHost : ConnectHostNb))
        return 0;

    int sent = 0;
    switch (exchange.send) {
    case Send::Unchanged:
        sent = SendString(HostSocket, request);
        break;
    case Send::WithLrc: {
        // LRC over every request byte after the first (the STX), ETX included.
        char buffer[kSendBufferSize] = {};
        std::memcpy(buffer, request, request_length);
        buffer[request_length] = static_cast<char>(
            CalcLrc(request + (request_length > 0 ? 1 : 0), request_length > 0 ? request_length - 1 : 0));
        sent = SendString(HostSocket, buffer);
        break;
    }
    case Send::Ebcdic:
        sent = SendEbcdic(HostSocket, request);
        break;
    }
    if (!sent) return EndExchangeWithError(reply, kHostSendError);

    SocketSource source(HostSocket);
    return EndExchangeWithHostFrame(source, reader, reply, exchange.time_out_text);
}

}  // namespace

// The card-host exchange: request STX ... ETX plus its LRC byte; the reply read up to
// and including the byte after ETX (or a lone ACK, NAK, EOT, LF).
ZTB_EXPORT int32_t DataProcess(const char* host, int32_t port, const char* request, char* reply) noexcept try {
    return RunExchange({Connect::Blocking, Send::WithLrc, kReadFromHostTimeOut}, host, port, request,
                       reply, RecvFramed);
} catch (...) {
    return ExchangeFailed(reply);
}

// As DataProcess, but the reply ends at ETX, CR or LF (the host's LRC stays unread).
ZTB_EXPORT int32_t QUDADataProcess(const char* host, int32_t port, const char* request, char* reply) noexcept try {
    return RunExchange({Connect::Blocking, Send::WithLrc, kReadFromHostTimeOut}, host, port, request,
                       reply, RecvUntilEtx);
} catch (...) {
    return ExchangeFailed(reply);
}

// The request goes out unchanged; the reply ends at ETX, CR or LF.
ZTB_EXPORT int32_t DataProcess1(const char* host, int32_t port, const char* request, char* reply) noexcept try {
    return RunExchange({Connect::Blocking, Send::Unchanged, kReadFromHostTimeOut}, host, port, request,
                       reply, RecvUntilEtx);
} catch (...) {
    return ExchangeFailed(reply);
}

// EBCDIC host: the request (at most 256 bytes) goes out in EBCDIC; the reply is 256
// receive attempts converted back to ASCII.
ZTB_EXPORT int32_t FDataProcess(const char* host, int32_t port, const char* request, char* reply) noexcept try {
    return RunExchange({Connect::Blocking, Send::Ebcdic, kFReadFromHostTimeOut}, host, port, request,
                       reply, [](ByteSource& source, Deadline deadline) {
                           return RecvEbcdicCount(source, kEbcdicReplyAttempts, deadline);
                       });
} catch (...) {
    return ExchangeFailed(reply);
}

// The request goes out unchanged; the reply is `count` receive attempts. A count
// beyond the reply buffer (1024) is refused before anything is sent.
ZTB_EXPORT int32_t KDataProcess(const char* host, int32_t port, const char* request, char* reply,
                                int32_t count) noexcept try {
    if (count > static_cast<int32_t>(kReplyBufferSize)) {
        CopyReplyText(reply, kHostDataReadError);
        return 0;
    }
    return RunExchange({Connect::Blocking, Send::Unchanged, kKReadFromHostTimeOut}, host, port, request,
                       reply, [count](ByteSource& source, Deadline deadline) {
                           return RecvCount(source, count, deadline);
                       });
} catch (...) {
    return ExchangeFailed(reply);
}

// Non-blocking connect; the request goes out unchanged; the reply ends at ENQ, ACK,
// NAK, EOT, LF or two bytes after ETX (not checked).
ZTB_EXPORT int32_t ADataProcess(const char* host, int32_t port, const char* request, char* reply) noexcept try {
    return RunExchange({Connect::NonBlocking, Send::Unchanged, kReadFromHostTimeOut}, host, port,
                       request, reply, RecvFramedCrc);
} catch (...) {
    return ExchangeFailed(reply);
}
