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

int MillisecondsUntil(Deadline deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::clamp<long long>(left.count(), 0, 24LL * 3600 * 1000));
}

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

void StoreFrame(const unsigned char* frame, std::size_t length) {
    std::memset(RxBuffer, 0, sizeof RxBuffer);
    std::memcpy(RxBuffer, frame, length);
    RxLength = static_cast<int32_t>(length);
}

// The receive loop of the unbounded readers; `ends(frame, length)` tells whether the
// byte just stored ends the frame.
template <class EndRule>
ReadResult ReadUnbounded(ByteSource& source, Deadline deadline, EndRule ends) {
    unsigned char frame[kRxBufferSize];
    std::size_t length = 0;
    for (bool done = false; !done;) {
        if (Clock::now() >= deadline) {
            source.Close();
            return ReadResult::TimedOut;
        }
        unsigned char byte = 0;
        switch (source.Receive(byte, deadline)) {
        case RecvStatus::Byte:
            if (length == kRxBufferSize) {  // full: the byte ends the frame and is dropped
                done = true;
                break;
            }
            frame[length++] = byte;
            done = ends(frame, length);
            break;
        case RecvStatus::Retry:
            PauseForRetry(source, deadline);
            break;
        case RecvStatus::Closed:
            done = true;
            break;
        case RecvStatus::Error:
            source.Close();
            return ReadResult::Failed;
        case RecvStatus::Deadline:
            source.Close();
            return ReadResult::TimedOut;
        }
    }
    if (length == 0) {
        source.Close();
        return ReadResult::Failed;
    }
    StoreFrame(frame, length);
    return ReadResult::Ok;
}

// The receive loop of the counted readers. With CountBy::Attempts every receive
// attempt counts, a retry included, and the frame may come out shorter than `count`;
// with CountBy::Bytes the loop runs until `count` bytes are stored, and a connection
// closed before that fails the frame.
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
    const auto more = [&](int32_t attempts) {
        return count_by == CountBy::Bytes ? length < static_cast<std::size_t>(wanted) : attempts < wanted;
    };
    for (int32_t attempt = 0; more(attempt); ++attempt) {
        if (Clock::now() >= deadline) {
            source.Close();
            return ReadResult::TimedOut;
        }
        unsigned char byte = 0;
        bool closed = false;
        switch (source.Receive(byte, deadline)) {
        case RecvStatus::Byte:
            frame[length++] = convert(byte);
            break;
        case RecvStatus::Retry:
            PauseForRetry(source, deadline);
            break;
        case RecvStatus::Closed:
            closed = true;
            break;
        case RecvStatus::Error:
            source.Close();
            return ReadResult::Failed;
        case RecvStatus::Deadline:
            source.Close();
            return ReadResult::TimedOut;
        }
        if (closed) break;
    }
    if (length == 0 || (count_by == CountBy::Bytes && length < static_cast<std::size_t>(wanted))) {
        source.Close();
        return ReadResult::Failed;
    }
    StoreFrame(frame, length);
    return ReadResult::Ok;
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
