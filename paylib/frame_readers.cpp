#include "paylib/frame_readers.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "paylib/ebcdic.h"

namespace ztb {

namespace {

// Waits until the descriptor is readable (data, close or error) or the deadline
// passes; true when readable.
bool WaitReadable(int fd, Deadline deadline) {
    if (fd < 0) return false;
    for (;;) {
        pollfd watch{fd, POLLIN, 0};
        const int ready = ::poll(&watch, 1, MillisecondsUntil(deadline));
        if (ready > 0) return true;
        if (ready == 0) return false;
        if (errno != EINTR) return true;  // let the receive report the error
    }
}

// The pause between two receive attempts: the retry pause, cut short by the
// deadline; it ends early when a byte arrives, which changes nothing but the time.
void PauseForRetry(const ByteSource& source, Deadline deadline) {
    if (source.Buffered()) return;
    WaitReadable(source.Fd(), std::min(deadline, Clock::now() + RetryPause()));
}

// The end of a read whose receive loop ran its course: a `complete` frame goes into
// RxBuffer (zero-filled first) and RxLength; anything else fails, with the source
// closed.
ReadResult StoreFrame(ByteSource& source, const unsigned char* frame, std::size_t length, bool complete) {
    if (!complete) {
        source.Close();
        return ReadResult::Failed;
    }
    std::memset(RxBuffer, 0, sizeof RxBuffer);
    std::memcpy(RxBuffer, frame, length);
    RxLength = static_cast<int32_t>(length);
    return ReadResult::Ok;
}

// The receive loop every reader shares: while `go_on()` allows another attempt, one
// receive; `take(byte)` stores a received byte and answers true when it ends the
// frame. A closed connection ends the loop as well. Ok when the loop ended so;
// otherwise the failure, with the source closed.
template <class GoOn, class Take>
ReadResult ReceiveLoop(ByteSource& source, Deadline deadline, GoOn go_on, Take take) {
    while (go_on()) {
        if (Clock::now() >= deadline) {
            source.Close();
            return ReadResult::TimedOut;
        }
        unsigned char byte = 0;
        switch (source.Receive(byte, deadline)) {
        case RecvStatus::Byte:
            if (take(byte)) return ReadResult::Ok;
            break;
        case RecvStatus::Retry:
            PauseForRetry(source, deadline);
            break;
        case RecvStatus::Closed:
            return ReadResult::Ok;
        case RecvStatus::Error:
            source.Close();
            return ReadResult::Failed;
        case RecvStatus::Deadline:
            source.Close();
            return ReadResult::TimedOut;
        }
    }
    return ReadResult::Ok;
}

// The unbounded readers; `ends(frame, length)` tells whether the byte just stored
// ends the frame.
template <class EndRule>
ReadResult ReadUnbounded(ByteSource& source, Deadline deadline, EndRule ends) {
    unsigned char frame[kRxBufferSize];
    std::size_t length = 0;
    const ReadResult result = ReceiveLoop(source, deadline, [] { return true; }, [&](unsigned char byte) {
        if (length == kRxBufferSize) return true;  // full: the byte ends the frame and is dropped
        frame[length++] = byte;
        return ends(frame, length);
    });
    if (result != ReadResult::Ok) return result;
    return StoreFrame(source, frame, length, length > 0);
}

// The counted readers. With CountBy::Attempts every receive attempt counts, a retry
// included, and the frame may come out shorter than `count`; with CountBy::Bytes the
// loop runs until `count` bytes are stored, and a connection closed before that fails
// the frame.
enum class CountBy { Attempts, Bytes };

template <class Convert>
ReadResult ReadCounted(ByteSource& source, int32_t count, Deadline deadline, CountBy count_by,
                       Convert convert) {
    if (count <= 0) {
        source.Close();
        return ReadResult::Failed;
    }
    unsigned char frame[kRxBufferSize];
    std::size_t length = 0;
    const int32_t wanted = std::min<int32_t>(count, static_cast<int32_t>(kRxBufferSize));
    int32_t attempts = 0;
    const auto more = [&] {
        if (count_by == CountBy::Bytes) return length < static_cast<std::size_t>(wanted);
        return attempts++ < wanted;  // this attempt counts
    };
    const ReadResult result = ReceiveLoop(source, deadline, more, [&](unsigned char byte) {
        frame[length++] = convert(byte);
        return false;
    });
    if (result != ReadResult::Ok) return result;
    const bool complete = count_by == CountBy::Attempts || length >= static_cast<std::size_t>(wanted);
    return StoreFrame(source, frame, length, length > 0 && complete);
}

}  // namespace

SocketSource::SocketSource(int& socket) : socket_(socket) {
    const int flags = socket_ < 0 ? -1 : ::fcntl(socket_, F_GETFL, 0);
    nonblocking_ = flags >= 0 && (flags & O_NONBLOCK) != 0;
}

RecvStatus SocketSource::Receive(unsigned char& byte, Deadline deadline) {
    if (socket_ < 0) return RecvStatus::Error;
    for (;;) {
        // A blocking socket waits for its byte, but never past the deadline.
        if (!nonblocking_ && !WaitReadable(socket_, deadline)) return RecvStatus::Deadline;
        const ssize_t got = ::recv(socket_, &byte, 1, MSG_DONTWAIT);
        if (got == 1) return RecvStatus::Byte;
        if (got == 0) return RecvStatus::Closed;
        if (errno == EINTR) return RecvStatus::Retry;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (nonblocking_) return RecvStatus::Retry;
            continue;  // woken without a byte: a blocking receive just goes on waiting
        }
        return RecvStatus::Error;
    }
}

ReadResult RecvUntilEtx(ByteSource& source, Deadline deadline) {
    return ReadUnbounded(source, deadline, [](const unsigned char* frame, std::size_t length) {
        const unsigned char last = frame[length - 1];
        return last == kEtx || last == kCr || last == kLf;
    });
}

ReadResult RecvFramed(ByteSource& source, Deadline deadline) {
    return ReadUnbounded(source, deadline, [](const unsigned char* frame, std::size_t length) {
        const unsigned char last = frame[length - 1];
        if (length >= 2 && frame[length - 2] == kEtx) return true;  // the LRC after ETX
        if (last == kAck || last == kNak || last == kLf || last == kEot) return true;
        return length == 3 && frame[0] == kEnq && frame[1] == kEnq && frame[2] == kEnq;
    });
}

ReadResult RecvFramedCrc(ByteSource& source, Deadline deadline) {
    // After ETX come the two CRC bytes, which may hold any value: they are taken as
    // they are, so a CRC byte that equals a control byte does not cut the frame.
    std::size_t etx_at = 0;
    bool after_etx = false;
    return ReadUnbounded(source, deadline, [&](const unsigned char* frame, std::size_t length) {
        const unsigned char last = frame[length - 1];
        if (after_etx) return length - etx_at == 3;
        if (last == kEtx) {
            after_etx = true;
            etx_at = length - 1;
            return false;
        }
        return last == kEnq || last == kAck || last == kNak || last == kEot || last == kLf;
    });
}

ReadResult RecvCount(ByteSource& source, int32_t count, Deadline deadline) {
    return ReadCounted(source, count, deadline, CountBy::Attempts, [](unsigned char byte) { return byte; });
}

ReadResult RecvEbcdicCount(ByteSource& source, int32_t count, Deadline deadline) {
    return ReadCounted(source, count, deadline, CountBy::Attempts,
                       [](unsigned char byte) { return EbcdicToAscii(byte); });
}

ReadResult RecvExact(ByteSource& source, int32_t count, Deadline deadline) {
    return ReadCounted(source, count, deadline, CountBy::Bytes, [](unsigned char byte) { return byte; });
}

bool WaitForHostData(ByteSource& source) {
    if (source.Buffered()) return true;
    return WaitReadable(source.Fd(), Clock::now() + HostWait());
}

unsigned char CalcLrc(const void* data, std::size_t length) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    unsigned char lrc = 0;
    for (std::size_t i = 0; i < length; ++i) lrc ^= bytes[i];
    return static_cast<unsigned char>(lrc | 0x20);
}

}  // namespace ztb
