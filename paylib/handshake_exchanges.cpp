// Handshake host exchanges: the ENQ/ACK/NAK/EOT machine (shared with the TLS
// exchanges) and its three plain TCP exports. ZTBDataProcess checks frames with the
// LRC byte, wDataProcess and NCDataProcess with CRC-16/XMODEM.

#include <cstring>
#include <optional>
#include <string_view>

#include "paylib/frame_readers.h"
#include "paylib/handshake_machine.h"
#include "paylib/library_frame.h"
#include "paylib/ztbdll.h"

namespace ztb {

namespace {

constexpr std::string_view kAckReply = "ACK";

// Whether the frame in RxBuffer carries a good check: the check over the bytes after
// the first (the STX) up to the check bytes, compared with the check bytes. A frame
// too short to hold a first byte and its check bytes (a lone EOT or LF, say) is a bad
// frame; it is never read outside its bytes.
bool FrameCheckIsGood(HandshakeProtocol::Check check) {
    const std::size_t length = static_cast<std::size_t>(RxLength);
    if (check == HandshakeProtocol::Check::Lrc) {
        if (length < 2) return false;
        return CalcLrc(RxBuffer + 1, length - 2) == RxBuffer[length - 1];
    }
    if (length < 3) return false;
    const uint16_t received = static_cast<uint16_t>((RxBuffer[length - 2] << 8) | RxBuffer[length - 1]);
    return CalcCrc16(RxBuffer + 1, length - 3) == received;
}

}  // namespace

bool AcceptHandshakeRequest(const char*& request, char* reply) {
    request = request == nullptr ? "" : request;
    if (std::strlen(request) <= kHandshakeRequestLimit) return true;
    CopyReplyText(reply, kHostSendError);
    return false;
}

HandshakeOutcome RunHandshake(const HandshakeProtocol& protocol, HandshakeLink& link, const char* request,
                              char* reply) {
    using End = HandshakeOutcome::End;
    const auto fail = [](std::string_view text) { return HandshakeOutcome{End::Failed, text}; };
    // Waits for a host frame: nothing when one came, else the failure with `time_out`
    // (the host stopped) or `read_error` (the read failed).
    const auto wait_frame = [&](std::string_view time_out,
                                std::string_view read_error) -> std::optional<HandshakeOutcome> {
        switch (ReadHostFrame(link.Source(), protocol.reader)) {
        case FrameResult::Ok:
            return std::nullopt;
        case FrameResult::TimedOut:
            return fail(time_out);
        case FrameResult::ReadError:
            break;
        }
        return fail(read_error);
    };
    // One counter for the whole call: NAKs received, bad replies and frames that are
    // not EOT all draw from the same three retries.
    int retries = 0;
    const auto retry_allowed = [&] { return retries++ < 3; };

    // Wait for the host's ENQ.
    if (const auto failed = wait_frame(protocol.first_time_out, kWaitEnqError)) return *failed;
    if (RxBuffer[0] != kEnq) return fail(kWaitEnqError);

    // The request and its check bytes: over every request byte after the first; the
    // CRC goes out high byte first, both bytes whatever their values.
    const std::size_t request_length = std::strlen(request);
    if (request_length > kHandshakeRequestLimit) return fail(kHostSendError);
    unsigned char outgoing[kHandshakeRequestLimit + 2];
    std::memcpy(outgoing, request, request_length);
    std::size_t outgoing_length = request_length;
    const char* checked = request_length > 0 ? request + 1 : request;
    const std::size_t checked_length = request_length > 0 ? request_length - 1 : 0;
    if (protocol.check == HandshakeProtocol::Check::Lrc) {
        outgoing[outgoing_length++] = CalcLrc(checked, checked_length);
    } else {
        const uint16_t crc = CalcCrc16(checked, checked_length);
        outgoing[outgoing_length++] = static_cast<unsigned char>(crc >> 8);
        outgoing[outgoing_length++] = static_cast<unsigned char>(crc & 0xFF);
    }

    for (;;) {
        // Send the request.
        if (!link.Send(outgoing, outgoing_length)) return fail(kHostSendError);

        // Wait for the answer; a bad reply is refused with NAK and waited for again.
        bool send_again = false;
        while (!send_again) {
            if (const auto failed = wait_frame(protocol.time_out, kRecvDataError)) return *failed;
            if (RxBuffer[0] == kNak) {
                if (!retry_allowed()) return fail(protocol.request_refused);
                send_again = true;
                continue;
            }
            if (RxBuffer[0] == kAck && protocol.lone_ack_is_reply) {
                CopyReplyText(reply, kAckReply);
                return {End::LoneAck, {}};
            }
            if (FrameCheckIsGood(protocol.check)) {
                // A good frame the caller's buffer cannot hold is not taken.
                if (!FrameFitsReply()) return fail(kRecvDataError);
                if (!link.Send(protocol.good_answer.data(), protocol.good_answer.size()))
                    return fail(kHostSendError);
                CopyReply(reply, RxBuffer, static_cast<std::size_t>(RxLength));
                if (protocol.eot_wait == HandshakeProtocol::EotWait::None) return {End::Replied, {}};
                // Wait for EOT; other frames are let pass while the retries last.
                for (;;) {
                    if (const auto failed = wait_frame(protocol.time_out, kWaitEotError)) return *failed;
                    if (RxBuffer[0] == kEot) return {End::Eot, {}};
                    if (!retry_allowed()) {
                        if (protocol.eot_wait == HandshakeProtocol::EotWait::RefusedIsSuccess)
                            return {End::EotRefused, {}};
                        return fail(kWaitEotError);
                    }
                }
            }
            if (!retry_allowed()) return fail(kCrcCheckErrorReply);
            if (!link.Send(&kNak, 1)) return fail(kHostSendError);
        }
    }
}

}  // namespace ztb

using namespace ztb;

namespace {

constexpr std::string_view kWReadFromHostTimeOut = "wReadFromHost TimeOut";
constexpr std::string_view kAckOnly = "\x06";

class SocketLink final : public HandshakeLink {
public:
    explicit SocketLink(int& socket) : socket_(socket), source_(socket) {}
    ByteSource& Source() override { return source_; }
    int Send(const void* data, std::size_t length) override { return SendBlock(socket_, data, length); }

private:
    int& socket_;
    SocketSource source_;
};

int32_t RunSocketHandshake(const HandshakeProtocol& protocol, const char* host, int32_t port,
                           const char* request, char* reply) {
    if (!AcceptHandshakeRequest(request, reply)) return 0;
    if (!StartExchange(host, port, reply, ConnectHostNb)) return 0;
    SocketLink link(HostSocket);
    const HandshakeOutcome outcome = RunHandshake(protocol, link, request, reply);
    if (!outcome.ok()) return EndExchangeWithError(reply, outcome.error);
    return EndExchangeWithReply();
}

}  // namespace

// Host opens with ENQ ENQ ENQ; request and LRC byte; a good reply is answered with
// ACK EOT and the host's EOT is waited for (when it never comes, the reply stands);
// a lone ACK from the host is the reply "ACK" (ZtbHandshake).
ZTB_EXPORT int32_t ZTBDataProcess(const char* host, int32_t port, const char* request, char* reply) noexcept try {
    static constexpr HandshakeProtocol kProtocol = ZtbHandshake(kZtbReadFromHostTimeOut);
    return RunSocketHandshake(kProtocol, host, port, request, reply);
} catch (...) {
    return ExchangeFailed(reply);
}

// Host opens with ENQ; request and CRC-16; a good reply is answered with ACK and ends
// the exchange.
ZTB_EXPORT int32_t wDataProcess(const char* host, int32_t port, const char* request, char* reply) noexcept try {
    static constexpr HandshakeProtocol kProtocol{
        .check = HandshakeProtocol::Check::Crc16,
        .reader = RecvFramedCrc,
        .lone_ack_is_reply = false,
        .good_answer = kAckOnly,
        .eot_wait = HandshakeProtocol::EotWait::None,
        .first_time_out = kWReadFromHostTimeOut,
        .time_out = kWReadFromHostTimeOut,
        .request_refused = kCrcCheckErrorRequest,
    };
    return RunSocketHandshake(kProtocol, host, port, request, reply);
} catch (...) {
    return ExchangeFailed(reply);
}

// As wDataProcess, then the host's EOT must come ("WAIT EOT ERROR" when the retries
// run out without it).
ZTB_EXPORT int32_t NCDataProcess(const char* host, int32_t port, const char* request, char* reply) noexcept try {
    static constexpr HandshakeProtocol kProtocol{
        .check = HandshakeProtocol::Check::Crc16,
        .reader = RecvFramedCrc,
        .lone_ack_is_reply = false,
        .good_answer = kAckOnly,
        .eot_wait = HandshakeProtocol::EotWait::RefusedIsError,
        .first_time_out = kReadFromHostTimeOut,
        .time_out = kReadFromHostTimeOut,
        .request_refused = kCrcCheckErrorRequest,
    };
    return RunSocketHandshake(kProtocol, host, port, request, reply);
} catch (...) {
    return ExchangeFailed(reply);
}
