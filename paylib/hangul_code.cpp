#include "paylib/hangul_code.h"

#include <algorithm>
#include <array>
#include <iconv.h>

#include "paylib/library_frame.h"

namespace ztb::hangul {
namespace {

// KS X 1001 places the 2,350 syllables in rows 0xB0 to 0xC8, 94 to a row
// (second byte 0xA1 to 0xFE), and the 51 modern jamo at 0xA4A1 to 0xA4D3.
constexpr int kRowLength = 94;
constexpr int kSyllableCount = 2350;
constexpr int kJamoCount = 51;

struct CodePair {
    uint16_t ks = 0;
    uint16_t johab = 0;  // 0 when the converter gave no two-byte Johab code
};

// The correspondence is taken from the system's converters (EUC-KR and JOHAB
// of iconv) the first time it is needed, so it is never typed in by hand.
class Table {
public:
    Table() {
        for (int i = 0; i < kSyllableCount; ++i) {
            syllables_[i].ks = static_cast<uint16_t>(((0xB0 + i / kRowLength) << 8) |
                                                     (0xA1 + i % kRowLength));
        }
        for (int i = 0; i < kJamoCount; ++i) jamo_[i].ks = static_cast<uint16_t>(0xA4A1 + i);

        iconv_t cd = iconv_open("JOHAB", "EUC-KR");
        if (cd == reinterpret_cast<iconv_t>(-1)) {
            DebugTrace("no EUC-KR to JOHAB converter: Hangul is not converted\n");
            return;
        }
        for (auto& p : syllables_) p.johab = Convert(cd, p.ks);
        for (auto& p : jamo_) p.johab = Convert(cd, p.ks);
        iconv_close(cd);

        // Syllables are in ascending order in both codes; keep a sorted copy
        // anyway so the reverse search never depends on that.
        byJohab_ = syllables_;
        std::sort(byJohab_.begin(), byJohab_.end(),
                  [](const CodePair& a, const CodePair& b) { return a.johab < b.johab; });
    }

    std::optional<uint16_t> ToJohab(uint16_t ks) const {
        const int lead = ks >> 8;
        const int trail = ks & 0xFF;
        const CodePair* p = nullptr;
        if (lead == 0xA4 && trail >= 0xA1 && trail < 0xA1 + kJamoCount) {
            p = &jamo_[trail - 0xA1];
        } else if (lead >= 0xB0 && lead <= 0xC8 && trail >= 0xA1 && trail <= 0xFE) {
            p = &syllables_[(lead - 0xB0) * kRowLength + (trail - 0xA1)];
        }
        if (p == nullptr || p->johab == 0) return std::nullopt;
        return p->johab;
    }

    std::optional<uint16_t> ToKs(uint16_t johab) const {
        if (johab == 0) return std::nullopt;
        auto it = std::lower_bound(
            byJohab_.begin(), byJohab_.end(), johab,
            [](const CodePair& p, uint16_t code) { return p.johab < code; });
        if (it != byJohab_.end() && it->johab == johab) return it->ks;
        for (const auto& p : jamo_) {
            if (p.johab == johab) return p.ks;
        }
        return std::nullopt;
    }

private:
    static uint16_t Convert(iconv_t cd, uint16_t ks) {
        char in[2] = {static_cast<char>(ks >> 8), static_cast<char>(ks & 0xFF)};
        char out[8] = {};
        char* src = in;
        size_t srcLeft = sizeof in;
        char* dst = out;
        size_t dstLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1)) return 0;
        if (srcLeft != 0 || dst - out != 2) return 0;
        const auto hi = static_cast<unsigned char>(out[0]);
        const auto lo = static_cast<unsigned char>(out[1]);
        if (hi < 0x80) return 0;
        return static_cast<uint16_t>((hi << 8) | lo);
    }

    std::array<CodePair, kSyllableCount> syllables_{};
    std::array<CodePair, kSyllableCount> byJohab_{};
    std::array<CodePair, kJamoCount> jamo_{};
};

const Table& TheTable() {
    static const Table table;
    return table;
}

}  // namespace

std::optional<uint16_t> KsToJohab(uint16_t ks) { return TheTable().ToJohab(ks); }
std::optional<uint16_t> JohabToKs(uint16_t johab) { return TheTable().ToKs(johab); }

}  // namespace ztb::hangul

extern "C" int32_t Hcdcv(int32_t direction, const char* source, char* target, int32_t byteCount) noexcept try {
    if (source == nullptr || target == nullptr || byteCount <= 0) return 0;
    const auto* src = reinterpret_cast<const unsigned char*>(source);
    auto* dst = reinterpret_cast<unsigned char*>(target);
    const bool toJohab = direction == 0;

    // The target never runs ahead of the source (out <= in at every step), so
    // converting in place is safe as long as each step reads before it writes.
    int32_t in = 0;
    int32_t out = 0;
    while (in < byteCount) {
        const unsigned char b = src[in];
        const bool lead = toJohab ? (b == 0xA4 || (b >= 0xB0 && b <= 0xC8)) : b >= 0x80;
        if (!lead || in + 1 >= byteCount) {
            dst[out++] = b;
            in += 1;
            continue;
        }
        const unsigned char next = src[in + 1];
        if (next == 0) {
            dst[out++] = b;
            in += 2;
            continue;
        }
        const auto code = static_cast<uint16_t>((b << 8) | next);
        const std::optional<uint16_t> found =
            toJohab ? ztb::hangul::KsToJohab(code) : ztb::hangul::JohabToKs(code);
        if (found) {
            dst[out++] = static_cast<unsigned char>(*found >> 8);
            dst[out++] = static_cast<unsigned char>(*found & 0xFF);
            in += 2;
        } else {
            dst[out++] = ' ';
            in += 1;
        }
    }
    return 0;
} catch (...) {
    return 0;
}
