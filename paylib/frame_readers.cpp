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

// How a receive loop ended when it did not fail.
enum class LoopEnd { Ended, Closed };

// The receive loop every reader shares. `room()` gives how many bytes the next
// receive may take (0: the reader wants no more); `take(bytes, n, ended)` uses bytes
// of one receive and answers how many it used, setting `ended` when they end the
// frame; `retried()` is told of an attempt that brought nothing. Bytes received but
// not used are kept for the next frame. On failure the source is closed.
template <class Room, class Take, class Retried>
ReadResult ReceiveLoop(ByteSource& source, Deadline deadline, LoopEnd& end, Room room, Take take,
                       Retried retried) {
    unsigned char chunk[ByteSource::kChunk];
    end = LoopEnd::Ended;
    for (;;) {
        const std::size_t capacity = std::min(room(), sizeof chunk);
        if (capacity == 0) return ReadResult::Ok;
        if (Clock::now() >= deadline) {
            source.Close();
            return ReadResult::TimedOut;
        }
        std::size_t got = 0;
        switch (source.Receive(chunk, capacity, got, deadline)) {
        case RecvStatus::Data: {
            bool ended = false;
            const std::size_t used = take(chunk, got, ended);
            if (used < got) source.Keep(chunk + used, got - used);
            if (ended) return ReadResult::Ok;
            break;
        }
        case RecvStatus::Retry:
            retried();
            PauseForRetry(source, deadline);
            break;
        case RecvStatus::Closed:
            end = LoopEnd::Closed;
            return ReadResult::Ok;
        case RecvStatus::Error:
            source.Close();
            return ReadResult::Failed;
        case RecvStatus::Deadline:
            source.Close();
            return ReadResult::TimedOut;
        }
    }
}

// The unbounded readers. `rule.Ends(frame, length)` tells whether the byte just stored
// ends the frame; `rule.WholeWhenClosed(frame, length)` whether a frame the host cut
// off by closing still stands; `rule.Neutral(frame, length)` whether the next byte,
// when printable (0x20 and above), can neither end the frame nor change the rule's
// state (every end byte of the rules is a control byte; only the bytes right after
// an ETX end a frame whatever their value).
template <class EndRule>
ReadResult ReadUnbounded(ByteSource& source, Deadline deadline, EndRule rule) {
    unsigned char frame[kRxBufferSize];
    std::size_t length = 0;
    LoopEnd end;
    const ReadResult result = ReceiveLoop(
        source, deadline, end, [] { return ByteSource::kChunk; },
        [&](const unsigned char* bytes, std::size_t count, bool& ended) {
            std::size_t i = 0;
            if (rule.Neutral(frame, length)) {
                // Printable bytes neither end a frame nor change a rule's state: a run of
                // them is stored as it is.
                const std::size_t room = std::min(count, kRxBufferSize - length);
                while (i < room && bytes[i] >= 0x20) ++i;
                std::memcpy(frame + length, bytes, i);
                length += i;
            }
            for (; i < count; ++i) {
                ended = length == kRxBufferSize;  // full: the byte ends the frame and is dropped
                if (!ended) {
                    frame[length++] = bytes[i];
                    ended = rule.Ends(frame, length);
                }
                if (ended) return i + 1;
            }
            return count;
        },
        [] {});
    if (result != ReadResult::Ok) return result;
    const bool whole = end == LoopEnd::Ended || (length > 0 && rule.WholeWhenClosed(frame, length));
    return StoreFrame(source, frame, length, length > 0 && whole);
}

// The counted readers. With CountBy::Attempts every received byte counts as one
// attempt and so does a retry, and the frame may come out shorter than `count`; with
// CountBy::Bytes the loop runs until `count` bytes are stored, and a connection
// closed before that fails the frame. Neither takes a byte beyond its count.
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
    const std::size_t wanted = std::min<std::size_t>(static_cast<std::size_t>(count), kRxBufferSize);
    std::size_t attempts = 0;
    LoopEnd end;
    const ReadResult result = ReceiveLoop(
        source, deadline, end,
        [&] { return count_by == CountBy::Bytes ? wanted - length : wanted - attempts; },
        [&](const unsigned char* bytes, std::size_t got, bool&) {
            for (std::size_t i = 0; i < got; ++i) frame[length++] = convert(bytes[i]);
            attempts += got;
            return got;
        },
        [&] { ++attempts; });
    if (result != ReadResult::Ok) return result;
    const bool complete = count_by == CountBy::Attempts || length >= wanted;
    return StoreFrame(source, frame, length, length > 0 && complete);
}

}  // namespace

RecvStatus ByteSource::Receive(unsigned char* buffer, std::size_t capacity, std::size_t& got,
                               Deadline deadline) {
    got = 0;
    if (kept_at_ < kept_end_) {
        got = std::min(capacity, kept_end_ - kept_at_);
        std::memcpy(buffer, kept_ + kept_at_, got);
        kept_at_ += got;
        return RecvStatus::Data;
    }
    kept_at_ = kept_end_ = 0;
    return ReceiveFrom(buffer, capacity, got, deadline);
}

void ByteSource::Keep(const unsigned char* bytes, std::size_t length) {
    // The kept bytes go before any still unserved (they came first).
    const std::size_t unserved = kept_end_ - kept_at_;
    length = std::min(length, sizeof kept_ - unserved);
    std::memmove(kept_ + length, kept_ + kept_at_, unserved);
    std::memcpy(kept_, bytes, length);
    kept_at_ = 0;
    kept_end_ = length + unserved;
}

SocketSource::SocketSource(int& socket) : socket_(socket) {
    const int flags = socket_ < 0 ? -1 : ::fcntl(socket_, F_GETFL, 0);
    nonblocking_ = flags >= 0 && (flags & O_NONBLOCK) != 0;
}

RecvStatus SocketSource::ReceiveFrom(unsigned char* buffer, std::size_t capacity, std::size_t& got,
                                     Deadline deadline) {
    if (socket_ < 0) return RecvStatus::Error;
    for (;;) {
        const ssize_t received = ::recv(socket_, buffer, capacity, MSG_DONTWAIT);
        if (received > 0) {
            got = static_cast<std::size_t>(received);
            return RecvStatus::Data;
        }
        if (received == 0) return RecvStatus::Closed;
        if (errno == EINTR) return RecvStatus::Retry;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return RecvStatus::Error;
        if (nonblocking_) return RecvStatus::Retry;
        // A blocking socket waits for its bytes, but never past the deadline.
        if (!WaitReadable(socket_, deadline)) return RecvStatus::Deadline;
    }
}

ReadResult RecvUntilEtx(ByteSource& source, Deadline deadline) {
    struct Rule {
        static bool Ends(const unsigned char* frame, std::size_t length) {
            const unsigned char last = frame[length - 1];
            return last == kEtx || last == kCr || last == kLf;
        }
        static bool WholeWhenClosed(const unsigned char*, std::size_t) { return false; }
        static bool Neutral(const unsigned char*, std::size_t) { return true; }
    };
    return ReadUnbounded(source, deadline, Rule{});
}

ReadResult RecvFramed(ByteSource& source, Deadline deadline) {
    struct Rule {
        static bool Ends(const unsigned char* frame, std::size_t length) {
            const unsigned char last = frame[length - 1];
            if (length >= 2 && frame[length - 2] == kEtx) return true;  // the LRC after ETX
            if (last == kAck || last == kNak || last == kLf || last == kEot) return true;
            return length == 3 && frame[0] == kEnq && frame[1] == kEnq && frame[2] == kEnq;
        }
        // STX to ETX, only the LRC missing.
        static bool WholeWhenClosed(const unsigned char* frame, std::size_t length) {
            return frame[length - 1] == kEtx;
        }
        static bool Neutral(const unsigned char* frame, std::size_t length) {
            return length == 0 || frame[length - 1] != kEtx;
        }
    };
    return ReadUnbounded(source, deadline, Rule{});
}

ReadResult RecvFramedCrc(ByteSource& source, Deadline deadline) {
    // After ETX come the two CRC bytes, which may hold any value: they are taken as
    // they are, so a CRC byte that equals a control byte does not cut the frame.
    struct Rule {
        std::size_t etx_at = 0;
        bool after_etx = false;
        bool Ends(const unsigned char* frame, std::size_t length) {
            const unsigned char last = frame[length - 1];
            if (after_etx) return length - etx_at == 3;
            if (last == kEtx) {
                after_etx = true;
                etx_at = length - 1;
                return false;
            }
            return last == kEnq || last == kAck || last == kNak || last == kEot || last == kLf;
        }
        // STX to ETX, only (some of) the CRC bytes missing.
        bool WholeWhenClosed(const unsigned char*, std::size_t) const { return after_etx; }
        bool Neutral(const unsigned char*, std::size_t) const { return !after_etx; }
    };
    return ReadUnbounded(source, deadline, Rule{});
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
