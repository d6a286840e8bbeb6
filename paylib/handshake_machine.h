// The handshake host exchange: the host opens with ENQ, the library sends its request
// with a check (LRC byte or CRC-16), the host answers NAK (send again), ACK or a reply
// frame, the library acknowledges a good frame and, in two of the variants, waits for
// the host's EOT. One machine serves the plain TCP exports and the TLS ones; the link
// underneath says how bytes go out and come in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "paylib/crc16.h"
#include "paylib/frame_readers.h"

namespace ztb {

inline constexpr std::string_view kWaitEnqError = "WAIT ENQ ERROR";
inline constexpr std::string_view kRecvDataError = "RECV_DATA ERROR";
inline constexpr std::string_view kWaitEotError = "WAIT EOT ERROR";
inline constexpr std::string_view kLrcCheckError = "LRC CHECK ERROR";
inline constexpr std::string_view kCrcCheckErrorRequest = "CRC CHECK ERROR";
inline constexpr std::string_view kCrcCheckErrorReply = "CRC Check ERROR";
inline constexpr std::string_view kZtbReadFromHostTimeOut = "ZTBReadFromHost TimeOut";

// The request goes out with its check bytes from a 1024-byte buffer: at most 1022
// request bytes.
inline constexpr std::size_t kHandshakeRequestLimit = 1022;

// What the LRC variant answers a good reply frame with.
inline constexpr std::string_view kAckEot = "\x06\x04";

// Where the machine's bytes go and come from.
class HandshakeLink {
public:
    virtual ~HandshakeLink() = default;
    virtual ByteSource& Source() = 0;
    // Sends the bytes whole; 1, or 0 with the connection closed.
    virtual int Send(const void* data, std::size_t length) = 0;
};

struct HandshakeProtocol {
    enum class Check { Lrc, Crc16 };
    // What the EOT wait does when the retries are used up without EOT (or None: the
    // machine ends with the good reply).
    enum class EotWait { None, RefusedIsSuccess, RefusedIsError };

    Check check;
    ReadResult (*reader)(ByteSource&, Deadline);
    bool lone_ack_is_reply;          // a lone ACK answers the request ("ACK")
    std::string_view good_answer;    // sent for a good reply frame
    EotWait eot_wait;
    std::string_view first_time_out;  // time-out text of the ENQ wait
    std::string_view time_out;        // time-out text of the later waits
    std::string_view request_refused; // the host refused the request four times
};

// The ZTBDataProcess machine, over plain TCP and over TLS alike: the host opens with
// ENQ ENQ ENQ; request and LRC byte; a good reply is answered with ACK EOT and the
// host's EOT is waited for (when it never comes, the reply stands); a lone ACK from
// the host is the reply "ACK". The transports differ only in the time-out text of the
// ENQ wait.
constexpr HandshakeProtocol ZtbHandshake(std::string_view first_time_out) {
    return {
        .check = HandshakeProtocol::Check::Lrc,
        .reader = RecvFramed,
        .lone_ack_is_reply = true,
        .good_answer = kAckEot,
        .eot_wait = HandshakeProtocol::EotWait::RefusedIsSuccess,
        .first_time_out = first_time_out,
        .time_out = kZtbReadFromHostTimeOut,
        .request_refused = kLrcCheckError,
    };
}

struct HandshakeOutcome {
    enum class End {
        Failed,       // `error` names the failure
        LoneAck,      // the host answered the request with ACK; "ACK" is in the reply
        Replied,      // a good reply frame, no EOT wait
        Eot,          // a good reply frame, then EOT
        EotRefused,   // a good reply frame; the retries ran out before EOT came
    };
    End end = End::Failed;
    std::string_view error;
    bool ok() const { return end != End::Failed; }
};

// The caller's request as the machine sends it (a null request is empty). A request
// the send buffer cannot hold is refused before anything is sent or connected: false,
// with "Host Send Error" in the reply.
bool AcceptHandshakeRequest(const char*& request, char* reply);

// Runs the machine from the ENQ wait to its end over a connected link. On success the
// reply (the whole good frame, or "ACK") is already in the caller's reply buffer; on
// failure `error` is the text to report (a time-out in the EOT wait leaves the frame
// there, for the text to be copied over its start). The caller closes the connection.
HandshakeOutcome RunHandshake(const HandshakeProtocol& protocol, HandshakeLink& link, const char* request,
                              char* reply);

}  // namespace ztb
