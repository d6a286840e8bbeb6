#include "platform/text/cp949.h"

#include <cerrno>
#include <iconv.h>

namespace text {
namespace {

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw EncodingError(std::string("no converter from ") + from + " to " + to);
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    std::string Run(std::string_view in, const char* what) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // reset shift state
        std::string out;
        out.resize(in.size() * 2 + 16);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char* dst = out.data();
        size_t dstLeft = out.size();
        while (srcLeft > 0) {
            size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            if (r != static_cast<size_t>(-1)) break;
            if (errno == E2BIG) {
                size_t used = static_cast<size_t>(dst - out.data());
                out.resize(out.size() * 2);
                dst = out.data() + used;
                dstLeft = out.size() - used;
                continue;
            }
            size_t at = static_cast<size_t>(src - in.data());
            throw EncodingError(std::string(what) + ": invalid or incomplete sequence at byte " +
                                std::to_string(at));
        }
        out.resize(static_cast<size_t>(dst - out.data()));
        return out;
    }

private:
    iconv_t cd_;
};

}  // namespace

std::string ToCp949(std::string_view utf8) {
    static Converter c("CP949", "UTF-8");
    return c.Run(utf8, "UTF-8 to CP949");
}

std::string FromCp949(std::string_view cp949) {
    static Converter c("UTF-8", "CP949");
    return c.Run(cp949, "CP949 to UTF-8");
}

size_t Cp949Length(std::string_view utf8) {
    // Every character below 0x80 is one byte in CP949; every other character
    // that CP949 holds is two bytes. Counting UTF-8 lead bytes gives the same
    // result without a conversion and never fails on unmappable input.
    size_t n = 0;
    for (unsigned char c : utf8) {
        if (c < 0x80) n += 1;
        else if ((c & 0xC0) != 0x80) n += 2;
    }
    return n;
}

}  // namespace text
