#include "platform/text/cp949.h"

#include <algorithm>

#include <cerrno>
#include <iconv.h>

namespace text {
namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Bytes of the UTF-8 character that starts at `pos`; a byte that does not
// start a well-formed sequence is a character of its own (1 byte).
size_t Utf8CharBytes(std::string_view s, size_t pos) {
    const auto b = static_cast<unsigned char>(s[pos]);
    size_t n = 1;
    if (b >= 0xF0 && b <= 0xF4)
        n = 4;
    else if (b >= 0xE0 && b < 0xF0)
        n = 3;
    else if (b >= 0xC2 && b < 0xE0)
        n = 2;
    if (pos + n > s.size()) return 1;
    for (size_t i = 1; i < n; ++i)
        if (!IsContinuation(static_cast<unsigned char>(s[pos + i]))) return 1;
    return n;
}

// What to do with input that does not convert: throw, or put "?" in its place
// and skip the character (UTF-8 input) or the one byte (CP949 input).
enum class OnBad { Throw, QuestionMarkPerUtf8Char, QuestionMarkPerByte };

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw EncodingError(std::string("no converter from ") + from + " to " + to);
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    std::string Run(std::string_view in, const char* what, OnBad onBad) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // reset shift state
        std::string out;
        out.resize(in.size() * 2 + 16);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char* dst = out.data();
        size_t dstLeft = out.size();
        auto grow = [&] {
            const size_t used = static_cast<size_t>(dst - out.data());
            out.resize(out.size() * 2);
            dst = out.data() + used;
            dstLeft = out.size() - used;
        };
        while (srcLeft > 0) {
            size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            if (r != static_cast<size_t>(-1)) break;
            if (errno == E2BIG) {
                grow();
                continue;
            }
            const size_t at = static_cast<size_t>(src - in.data());
            if (onBad == OnBad::Throw)
                throw EncodingError(std::string(what) + ": invalid or incomplete sequence at byte " +
                                    std::to_string(at));
            const size_t skip = onBad == OnBad::QuestionMarkPerUtf8Char ? Utf8CharBytes(in, at) : 1;
            if (dstLeft == 0) grow();
            *dst++ = '?';
            --dstLeft;
            src += skip;
            srcLeft -= skip;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        out.resize(static_cast<size_t>(dst - out.data()));
        return out;
    }

private:
    iconv_t cd_;
};

Converter& ToCp949Converter() {
    static Converter c("CP949", "UTF-8");
    return c;
}

Converter& FromCp949Converter() {
    static Converter c("UTF-8", "CP949");
    return c;
}

}  // namespace

std::string ToCp949(std::string_view utf8) { return ToCp949Converter().Run(utf8, "UTF-8 to CP949", OnBad::Throw); }

std::string FromCp949(std::string_view cp949) {
    return FromCp949Converter().Run(cp949, "CP949 to UTF-8", OnBad::Throw);
}

std::string ToCp949Lossy(std::string_view utf8) {
    // ASCII is the same in both.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(utf8);
    return ToCp949Converter().Run(utf8, "UTF-8 to CP949", OnBad::QuestionMarkPerUtf8Char);
}

std::string FromCp949Lossy(std::string_view cp949) {
    return FromCp949Converter().Run(cp949, "CP949 to UTF-8", OnBad::QuestionMarkPerByte);
}

size_t Cp949Length(std::string_view utf8) {
    // ASCII and Hangul syllables (the common case: goods names, captions,
    // widths counted for grids and printers) are counted as they are read,
    // CP949 holding every syllable U+AC00..U+D7A3 in two bytes; a text with
    // anything else is measured by what the conversion writes.
    size_t length = 0;
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            ++length;
            ++i;
            continue;
        }
        if (c >= 0xEA && c <= 0xED && i + 2 < utf8.size()) {
            const auto c1 = static_cast<unsigned char>(utf8[i + 1]);
            const auto c2 = static_cast<unsigned char>(utf8[i + 2]);
            if ((c1 & 0xC0) == 0x80 && (c2 & 0xC0) == 0x80) {
                const unsigned cp = ((c & 0x0Fu) << 12) | ((c1 & 0x3Fu) << 6) | (c2 & 0x3Fu);
                if (cp >= 0xAC00 && cp <= 0xD7A3) {
                    length += 2;
                    i += 3;
                    continue;
                }
            }
        }
        return ToCp949Lossy(utf8).size();
    }
    return length;
}

}  // namespace text
