// Hcdcv both ways on arbitrary bytes, into a separate buffer and in place: it writes
// at most byteCount bytes, and in place gives the same bytes as into a copy.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "paylib/hangul_code.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const int32_t direction = data[0] & 1;
    const auto* source = reinterpret_cast<const char*>(data + 1);
    const auto count = static_cast<int32_t>(size - 1);
    // Exactly count bytes (AddressSanitizer catches a byte written beyond them),
    // holding the source first: the bytes beyond the converted ones are left as they
    // are, as in place.
    std::vector<char> target(source, source + count);
    if (Hcdcv(direction, source, target.data(), count) != 0) std::abort();
    std::vector<char> in_place(source, source + count);
    Hcdcv(direction, in_place.data(), in_place.data(), count);
    if (in_place != target) std::abort();  // in place gives the same bytes
    return 0;
}
