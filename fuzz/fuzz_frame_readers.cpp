// Every frame reader over host bytes cut into arbitrary segments, checked against a
// plain byte-at-a-time model of its end rule: the same frame or failure, a frame of at
// most 1025 bytes, and the bytes after the frame's end left for the next receive.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "fuzz/fuzz_source.h"
#include "paylib/ebcdic.h"
#include "paylib/ztbdll.h"

using namespace ztb;

namespace {

using Bytes = std::vector<unsigned char>;

// What the source hands out, in order: a byte, or a receive that brings nothing.
struct Event {
    bool retry;
    unsigned char byte;
};

std::vector<Event> Events(const uint8_t* data, std::size_t size) {
    std::vector<Event> events;
    std::size_t at = 0;
    while (at < size) {
        const std::size_t length = data[at++];
        if (length == 0) {
            events.push_back({true, 0});
            continue;
        }
        for (std::size_t i = 0; i < length && at < size; ++i) events.push_back({false, data[at++]});
    }
    return events;
}

struct Expected {
    std::optional<Bytes> frame;  // none: the read fails
    std::size_t used = 0;        // events the read took
};

bool EndsUntilEtx(const Bytes& f) { return f.back() == kEtx || f.back() == kCr || f.back() == kLf; }
bool EndsFramed(const Bytes& f) {
    const unsigned char last = f.back();
    if (f.size() >= 2 && f[f.size() - 2] == kEtx) return true;
    if (last == kAck || last == kNak || last == kLf || last == kEot) return true;
    return f.size() == 3 && f[0] == kEnq && f[1] == kEnq && f[2] == kEnq;
}

// The unbounded readers, byte by byte. `crc`: the two bytes after ETX are taken
// whatever they are.
template <class Ends>
Expected Unbounded(const std::vector<Event>& events, Ends ends, int kind) {
    Bytes frame;
    std::optional<std::size_t> etx_at;
    for (std::size_t k = 0; k < events.size(); ++k) {
        if (events[k].retry) continue;
        if (frame.size() == kRxBufferSize) return {frame, k + 1};
        frame.push_back(events[k].byte);
        bool ended;
        if (kind == 2) {
            if (etx_at) {
                ended = frame.size() - *etx_at == 3;
            } else if (frame.back() == kEtx) {
                etx_at = frame.size() - 1;
                ended = false;
            } else {
                const unsigned char last = frame.back();
                ended = last == kEnq || last == kAck || last == kNak || last == kEot || last == kLf;
            }
        } else {
            ended = ends(frame);
        }
        if (ended) return {frame, k + 1};
    }
    // Closed before the end: a cut reply, unless only the check bytes are missing.
    const bool whole = !frame.empty() && ((kind == 1 && frame.back() == kEtx) || (kind == 2 && etx_at));
    if (whole) return {frame, events.size()};
    return {};
}

Expected Counted(const std::vector<Event>& events, int32_t count, bool attempts, bool ebcdic) {
    if (count <= 0) return {};
    const std::size_t wanted = std::min<std::size_t>(static_cast<std::size_t>(count), kRxBufferSize);
    Bytes frame;
    std::size_t spent = 0;
    std::size_t k = 0;
    for (; k < events.size() && (attempts ? spent : frame.size()) < wanted; ++k) {
        ++spent;
        if (!events[k].retry) frame.push_back(ebcdic ? EbcdicToAscii(events[k].byte) : events[k].byte);
    }
    if (frame.empty() || (!attempts && frame.size() < wanted)) return {};
    return {frame, k};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const int reader = data[0] % 6;
    const int32_t count = static_cast<int32_t>(data[1]) * 5 - 10;  // also 0 and below
    const std::vector<Event> events = Events(data + 2, size - 2);
    FuzzSource source(data + 2, size - 2);
    RxLength = 0;
    const Deadline deadline = Clock::now() + HostWait();
    ReadResult result = ReadResult::Failed;
    Expected expected;
    switch (reader) {
    case 0:
        result = RecvUntilEtx(source, deadline);
        expected = Unbounded(events, EndsUntilEtx, 0);
        break;
    case 1:
        result = RecvFramed(source, deadline);
        expected = Unbounded(events, EndsFramed, 1);
        break;
    case 2:
        result = RecvFramedCrc(source, deadline);
        expected = Unbounded(events, EndsFramed, 2);
        break;
    case 3:
        result = RecvCount(source, count, deadline);
        expected = Counted(events, count, true, false);
        break;
    case 4:
        result = RecvEbcdicCount(source, count, deadline);
        expected = Counted(events, count, true, true);
        break;
    case 5:
        result = RecvExact(source, count, deadline);
        expected = Counted(events, count, false, false);
        break;
    }
    if ((result == ReadResult::Ok) != expected.frame.has_value()) std::abort();
    if (result != ReadResult::Ok) {
        if (!source.closed()) std::abort();  // a failed read closes its connection
        return 0;
    }
    if (RxLength <= 0 || RxLength > static_cast<int32_t>(kRxBufferSize)) std::abort();
    if (Bytes(RxBuffer, RxBuffer + RxLength) != *expected.frame) std::abort();
    // The bytes after the frame come next, none lost, none repeated.
    Bytes rest, expected_rest;
    for (std::size_t k = expected.used; k < events.size(); ++k)
        if (!events[k].retry) expected_rest.push_back(events[k].byte);
    for (;;) {
        unsigned char chunk[ByteSource::kChunk];
        std::size_t got = 0;
        const RecvStatus status = source.Receive(chunk, sizeof chunk, got, deadline);
        if (status == RecvStatus::Data) rest.insert(rest.end(), chunk, chunk + got);
        if (status != RecvStatus::Data && status != RecvStatus::Retry) break;
    }
    if (rest != expected_rest) std::abort();
    return 0;
}
