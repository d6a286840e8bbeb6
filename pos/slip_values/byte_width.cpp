/*
 * Measures, pads and cuts text by printed columns while keeping UTF-8 sequences whole. Characters
 * splits the text and Width gives each piece one or two columns; the other functions add those up,
 * so they agree on where a column begins.
 */
#include "pos/slip_values/byte_width.h"

#include <vector>

#include "platform/text/cp949.h"
#include "platform/vb/error.h"

// The text cut into its characters (UTF-8 sequences).
std::vector<std::string_view> Characters(std::string_view s) {
    // The pieces are views into the caller's text and must not outlive it.
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        size_t n = 1;
        while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

namespace {

int Width(std::string_view character) { return text::Cp949Length(character) >= 2 ? 2 : 1; }

}  // namespace

std::int16_t LenByte(std::string_view Message) {
    long width = 0;
    for (std::string_view c : Characters(Message)) {
        width += Width(c);
        // Checked after each character, so the narrowing cast below cannot lose a value.
        if (width > 32767) vb::ThrowRuntimeError(vb::kErrOverflow);
    }
    return static_cast<std::int16_t>(width);
}

std::string AlignRight(std::string_view strText, std::int32_t nLen) {
    long width = LenByte(strText);
    if (width >= nLen) return std::string(strText);
    return std::string(static_cast<size_t>(nLen - width), ' ') + std::string(strText);
}

std::string AlignLeft(std::string_view strText, std::int32_t nLen) {
    long width = LenByte(strText);
    if (width >= nLen) return std::string(strText);
    return std::string(strText) + std::string(static_cast<size_t>(nLen - width), ' ');
}

std::string MidByte(std::string_view Message, std::int16_t start, std::int16_t length) {
    std::vector<std::string_view> chars = Characters(Message);
    size_t i = 0;
    long position = 1;
    while (position != start) {
        // With "가나다" the position runs 1, 3, 5: start 3 stops after one character, while start 2
        // is stepped over and raises the error.
        if (i >= chars.size() || position > start) vb::ThrowRuntimeError(vb::kErrInvalidCall);
        position += Width(chars[i++]);
    }
    std::string out;
    long taken = 0;
    // A length of 0 gives an empty string; a negative one raises the error in the first round.
    while (taken != length) {
        if (i >= chars.size() || taken > length) vb::ThrowRuntimeError(vb::kErrInvalidCall);
        taken += Width(chars[i]);
        out += chars[i++];
    }
    return out;
}
