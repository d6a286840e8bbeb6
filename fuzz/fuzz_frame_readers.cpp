// Every frame reader over host bytes cut into arbitrary segments: no read outside its
// buffers, a frame of at most 1025 bytes, and a frame that ends by its rule.
#include <cstdlib>

#include "fuzz/fuzz_source.h"
#include "paylib/ztbdll.h"

using namespace ztb;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    ShortWaits();
    if (size < 2) return 0;
    const int reader = data[0] % 6;
    const int32_t count = static_cast<int32_t>(data[1]) * 5 - 10;  // also 0 and below
    FuzzSource source(data + 2, size - 2);
    RxLength = 0;
    const Deadline deadline = Clock::now() + HostWait();
    ReadResult result = ReadResult::Failed;
    switch (reader) {
    case 0: result = RecvUntilEtx(source, deadline); break;
    case 1: result = RecvFramed(source, deadline); break;
    case 2: result = RecvFramedCrc(source, deadline); break;
    case 3: result = RecvCount(source, count, deadline); break;
    case 4: result = RecvEbcdicCount(source, count, deadline); break;
    case 5: result = RecvExact(source, count, deadline); break;
    }
    if (result == ReadResult::Ok) {
        if (RxLength <= 0 || RxLength > static_cast<int32_t>(kRxBufferSize)) std::abort();
        if (reader == 5 && RxLength != std::min<int32_t>(count, kRxBufferSize)) std::abort();
        if (reader >= 3 && RxLength > count) std::abort();
    } else if (!source.closed()) {
        std::abort();  // a failed read closes its connection
    }
    return 0;
}
