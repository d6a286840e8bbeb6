// Frame readers: collect one frame from the host into RxBuffer and RxLength, taking
// what the connection has in one receive and applying each reader's end rule to the
// bytes; the LRC byte; the host wait before a frame. The readers work on a
// ByteSource, so the TLS exchanges run the same readers with SSL_read underneath.
//
//   SocketSource source(HostSocket);
//   if (ReadHostFrame(source, RecvFramed) == FrameResult::Ok) { /* RxBuffer, RxLength */ }
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "paylib/library_frame.h"

namespace ztb {

// What one receive attempt reported.
enum class RecvStatus {
    Data,      // one or more bytes received
    Retry,     // interrupted, or no byte there yet (non-blocking): pause and try again
    Closed,    // the host closed the connection
    Error,     // any other failure
    Deadline,  // no byte before the deadline
};

// A connection as the frame readers see it. One receive attempt takes whatever the
// connection has (up to the reader's room) in one call; the bytes a reader received
// beyond its frame's end are kept and handed out first by the next receive of the
// same source, so a reply and the host's next frame in one segment both arrive.
class ByteSource {
public:
    // The room of one receive, and of the bytes kept between frames.
    static constexpr std::size_t kChunk = 4096;

    virtual ~ByteSource() = default;
    // One receive attempt of at most `capacity` bytes (1..kChunk) into `buffer`; with
    // Data, `got` is their number. A blocking source waits for bytes at most until the
    // deadline; a non-blocking one answers Retry when none are there yet.
    RecvStatus Receive(unsigned char* buffer, std::size_t capacity, std::size_t& got, Deadline deadline);
    // Gives back the bytes a reader received past its frame's end (at most kChunk).
    void Keep(const unsigned char* bytes, std::size_t length);
    // True when bytes are there without waiting on the descriptor: kept ones, or TLS
    // records already decrypted.
    bool Buffered() const { return kept_at_ < kept_end_ || BufferedBelow(); }
    // The descriptor to wait on for readiness.
    virtual int Fd() const = 0;
    // Closes the connection (once); kept bytes go with it.
    void Close() {
        kept_at_ = kept_end_ = 0;
        CloseConnection();
    }

protected:
    virtual RecvStatus ReceiveFrom(unsigned char* buffer, std::size_t capacity, std::size_t& got,
                                   Deadline deadline) = 0;
    virtual bool BufferedBelow() const { return false; }
    virtual void CloseConnection() = 0;

private:
    unsigned char kept_[kChunk] = {};
    std::size_t kept_at_ = 0;
    std::size_t kept_end_ = 0;
};

// The plain TCP source over a socket variable (normally HostSocket). Blocking or not
// follows the socket's own mode.
class SocketSource final : public ByteSource {
public:
    explicit SocketSource(int& socket);
    int Fd() const override { return socket_; }

protected:
    RecvStatus ReceiveFrom(unsigned char* buffer, std::size_t capacity, std::size_t& got,
                           Deadline deadline) override;
    void CloseConnection() override { CloseSocket(socket_); }

private:
    int& socket_;
    bool nonblocking_;
};

enum class ReadResult {
    Ok,        // the frame is in RxBuffer / RxLength
    Failed,    // receive error, no byte at all, or a cut reply; the connection is closed
    TimedOut,  // the host stopped before the frame was complete; the connection is closed
};

// Unbounded readers (at most 1025 bytes; a byte beyond that ends the frame and is
// dropped). The deadline limits the frame. A connection closed before the frame's
// end is a cut reply and fails the frame, except where only the check bytes after
// the ETX are missing (RecvFramed, RecvFramedCrc): such a reply stands.
//  RecvUntilEtx:  ends with a stored ETX, CR or LF.
//  RecvFramed:    ends with a stored ACK, NAK, LF or EOT, with ENQ ENQ ENQ as the
//                 first three bytes, or with the byte after an ETX (the LRC).
//  RecvFramedCrc: ends with a stored ENQ, ACK, NAK, EOT or LF, or with the second
//                 byte after an ETX (the two CRC bytes, taken whatever their values).
ReadResult RecvUntilEtx(ByteSource& source, Deadline deadline);
ReadResult RecvFramed(ByteSource& source, Deadline deadline);
ReadResult RecvFramedCrc(ByteSource& source, Deadline deadline);
// Counted readers: `count` receive attempts, each received byte counting as one and a
// retry as one; a connection closed early leaves the bytes received so far. The caller
// keeps the count within 1..1025; a count of 0 or less fails.
ReadResult RecvCount(ByteSource& source, int32_t count, Deadline deadline);
// The same, each byte converted from EBCDIC to ASCII before it is stored.
ReadResult RecvEbcdicCount(ByteSource& source, int32_t count, Deadline deadline);
// Exactly `count` bytes (1..1025), however many receives they take: a frame split
// across segments is waited for until the deadline; a connection closed before the
// last byte fails the frame.
ReadResult RecvExact(ByteSource& source, int32_t count, Deadline deadline);

// One wait for host data: at most HostWait() for the source to turn readable (data or
// close). False when nothing came.
bool WaitForHostData(ByteSource& source);

// A wait for host data followed by one run of a frame reader; the frame gets its own
// limit of HostWait() from its first byte.
enum class FrameResult { Ok, TimedOut, ReadError };
template <class Reader>
FrameResult ReadHostFrame(ByteSource& source, Reader reader) {
    if (!WaitForHostData(source)) return FrameResult::TimedOut;
    switch (reader(source, Clock::now() + HostWait())) {
    case ReadResult::Ok:
        return FrameResult::Ok;
    case ReadResult::TimedOut:
        return FrameResult::TimedOut;
    case ReadResult::Failed:
        break;
    }
    return FrameResult::ReadError;
}

// The end of the exchanges that read one reply frame: ReadHostFrame, then the
// exchange ended with the frame (1), with `time_out` when the host stopped, or with
// "Host Data Read Error" (0).
template <class Reader>
int32_t EndExchangeWithHostFrame(ByteSource& source, Reader reader, char* reply, std::string_view time_out) {
    switch (ReadHostFrame(source, reader)) {
    case FrameResult::Ok:
        return EndExchangeWithFrame(reply);
    case FrameResult::TimedOut:
        return EndExchangeWithError(reply, time_out);
    case FrameResult::ReadError:
        break;
    }
    return EndExchangeWithError(reply, kHostDataReadError);
}

// LRC over n bytes: their exclusive or, then OR 0x20 (never zero, never below 0x20).
unsigned char CalcLrc(const void* data, std::size_t length);

}  // namespace ztb
