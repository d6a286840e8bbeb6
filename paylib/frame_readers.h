// Frame readers: collect one frame from the host, one byte per receive, into RxBuffer
// and RxLength, each with its own end rule; the LRC byte; the host wait before a
// frame. The readers work on a ByteSource, so the TLS exchanges run the same readers
// with SSL_read underneath.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "paylib/library_frame.h"

namespace ztb {

// What one receive attempt reported.
enum class RecvStatus {
    Byte,      // one byte received
    Retry,     // interrupted, or no byte there yet (non-blocking): pause and try again
    Closed,    // the host closed the connection
    Error,     // any other failure
    Deadline,  // no byte before the deadline
};

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // One receive attempt of one byte. A blocking source waits for a byte at most
    // until the deadline; a non-blocking one answers Retry when none is there yet.
    virtual RecvStatus Receive(unsigned char& byte, Deadline deadline) = 0;
    // The descriptor to wait on for readiness.
    virtual int Fd() const = 0;
    // True when bytes are already buffered above the descriptor (TLS records).
    virtual bool Buffered() const { return false; }
    // Closes the connection (once).
    virtual void Close() = 0;
};

// The plain TCP source over a socket variable (normally HostSocket). Blocking or not
// follows the socket's own mode.
class SocketSource final : public ByteSource {
public:
    explicit SocketSource(int& socket);
    RecvStatus Receive(unsigned char& byte, Deadline deadline) override;
    int Fd() const override { return socket_; }
    void Close() override { CloseSocket(socket_); }

private:
    int& socket_;
    bool nonblocking_;
};

enum class ReadResult {
    Ok,        // the frame is in RxBuffer / RxLength
    Failed,    // receive error, or no byte at all; the connection is closed
    TimedOut,  // the host stopped before the frame was complete; the connection is closed
};

// Unbounded readers (at most 1025 bytes; a byte beyond that ends the frame and is
// dropped). A closed connection ends the frame; the deadline limits the frame.
//  RecvUntilEtx:  ends with a stored ETX, CR or LF.
//  RecvFramed:    ends with a stored ACK, NAK, LF or EOT, with ENQ ENQ ENQ as the
//                 first three bytes, or with the byte after an ETX (the LRC).
//  RecvFramedCrc: ends with a stored ENQ, ACK, NAK, EOT or LF, or with the second
//                 byte after an ETX (the two CRC bytes, taken whatever their values).
ReadResult RecvUntilEtx(ByteSource& source, Deadline deadline);
ReadResult RecvFramed(ByteSource& source, Deadline deadline);
ReadResult RecvFramedCrc(ByteSource& source, Deadline deadline);
// Counted readers: `count` receive attempts (a retry counts as one). The caller keeps
// the count within 1..1025; a count of 0 or less fails.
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
