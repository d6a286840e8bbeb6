#pragma once
// Hangul code conversion between KS X 1001 (the two-byte code of code page 949
// that callers use) and Johab (the code some card terminals speak on their
// serial line).
#include <cstdint>
#include <optional>

#ifndef ZTB_EXPORT
#define ZTB_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// Converts byteCount bytes of source into target, left to right: direction 0
// from KS X 1001 to Johab, any other direction from Johab to KS X 1001. Only
// the 2,350 precomposed syllables and the 51 modern jamo are converted; other
// bytes are copied, a lead byte followed by a zero byte is copied and the zero
// dropped, and a two-byte code that has no counterpart becomes one space (its
// second byte is then looked at again). The target receives at most byteCount
// bytes and no terminating zero; source and target may be the same buffer.
// The result is always 0.
ZTB_EXPORT int32_t Hcdcv(int32_t direction, const char* source, char* target, int32_t byteCount) noexcept;

namespace ztb::hangul {

// One code of the correspondence, as a 16-bit value (lead byte high).
std::optional<uint16_t> KsToJohab(uint16_t ks);
std::optional<uint16_t> JohabToKs(uint16_t johab);

}  // namespace ztb::hangul
