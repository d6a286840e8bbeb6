// Hcdcv against the Johab layout worked out independently: each KS X 1001
// syllable or jamo is decoded to Unicode (iconv's EUC-KR), split into its
// letters and packed into the 16 bits of Johab (1 + 5 bits initial, 5 bits
// medial, 5 bits final).
#include <gtest/gtest.h>

#include <cstdint>
#include <iconv.h>
#include <string>
#include <string_view>
#include <vector>

#include "paylib/hangul_code.h"
#include "tests/paylib/ztbdll_loader.h"

namespace {

using namespace std::string_literals;

decltype(&::Hcdcv) Hcdcv() {
    static const auto hcdcv = ZTB_BIND(Hcdcv);
    return hcdcv;
}

std::string Convert(int32_t direction, const std::string& source) {
    std::string target(source.size(), '#');
    const auto size = static_cast<int32_t>(source.size());
    EXPECT_EQ(Hcdcv()(direction, source.data(), target.data(), size), 0);
    return target;
}

// The Unicode character of a two-byte EUC-KR code.
char32_t Unicode(uint16_t ks) {
    iconv_t cd = iconv_open("UTF-32LE", "EUC-KR");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    char in[2] = {static_cast<char>(ks >> 8), static_cast<char>(ks & 0xFF)};
    unsigned char out[4] = {};
    char* src = in;
    char* dst = reinterpret_cast<char*>(out);
    size_t srcLeft = 2, dstLeft = 4;
    EXPECT_NE(iconv(cd, &src, &srcLeft, &dst, &dstLeft), static_cast<size_t>(-1)) << std::hex << ks;
    iconv_close(cd);
    return out[0] | out[1] << 8 | out[2] << 16 | static_cast<char32_t>(out[3]) << 24;
}

// Johab's five-bit letter codes: 1 is the fill code of each position.
constexpr int kMedialCodes[21] = {3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15,
                                  18, 19, 20, 21, 22, 23, 26, 27, 28, 29};
int FinalCode(int t) { return t == 0 ? 1 : t <= 16 ? t + 1 : t + 2; }  // 18 is skipped
uint16_t Johab(int initial, int medial, int final) {
    return static_cast<uint16_t>(0x8000 | initial << 10 | medial << 5 | final);
}

uint16_t JohabOfSyllable(char32_t u) {
    const int s = static_cast<int>(u) - 0xAC00;
    return Johab(s / 588 + 2, kMedialCodes[s % 588 / 28], FinalCode(s % 28));
}

// A compatibility jamo: a consonant that can begin a syllable is written as an
// initial, a cluster that only ends one as a final, a vowel as a medial.
uint16_t JohabOfJamo(char32_t u) {
    const std::u32string_view initials = U"ㄱㄲㄴㄷㄸㄹㅁㅂㅃㅅㅆㅇㅈㅉㅊㅋㅌㅍㅎ";
    const std::u32string_view finals = U"ㄱㄲㄳㄴㄵㄶㄷㄹㄺㄻㄼㄽㄾㄿㅀㅁㅂㅄㅅㅆㅇㅈㅊㅋㅌㅍㅎ";
    if (u >= U'ㅏ') return Johab(1, kMedialCodes[u - U'ㅏ'], 1);
    if (auto i = initials.find(u); i != initials.npos) return Johab(static_cast<int>(i) + 2, 2, 1);
    auto f = finals.find(u);
    EXPECT_NE(f, finals.npos) << static_cast<uint32_t>(u);
    return Johab(1, 2, FinalCode(static_cast<int>(f) + 1));
}

std::string Bytes(uint16_t code) {
    return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

struct CodePair {
    uint16_t ks, johab;
};

std::vector<CodePair> Syllables() {
    std::vector<CodePair> all;
    for (int lead = 0xB0; lead <= 0xC8; ++lead)
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const auto ks = static_cast<uint16_t>(lead << 8 | trail);
            all.push_back({ks, JohabOfSyllable(Unicode(ks))});
        }
    return all;
}

std::vector<CodePair> Jamo() {
    std::vector<CodePair> all;
    for (int trail = 0xA1; trail <= 0xD3; ++trail) {
        const auto ks = static_cast<uint16_t>(0xA400 | trail);
        all.push_back({ks, JohabOfJamo(Unicode(ks))});
    }
    return all;
}

class HangulCodes : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(Hcdcv(), nullptr); }
};

TEST_F(HangulCodes, AllSyllablesAndJamoBothWays) {
    for (const auto& [what, pairs, count] :
         {std::tuple{"syllables", Syllables(), 2350u}, std::tuple{"jamo", Jamo(), 51u}}) {
        SCOPED_TRACE(what);
        ASSERT_EQ(pairs.size(), count);
        std::string ks, johab;
        for (const CodePair& p : pairs) {
            ks += Bytes(p.ks);
            johab += Bytes(p.johab);
            ASSERT_EQ(Convert(0, Bytes(p.ks)), Bytes(p.johab)) << std::hex << p.ks;
            ASSERT_EQ(Convert(1, Bytes(p.johab)), Bytes(p.ks)) << std::hex << p.johab;
        }
        // And as whole texts, with any non-zero direction meaning Johab to KS X 1001.
        EXPECT_EQ(Convert(0, ks), johab);
        EXPECT_EQ(Convert(1, johab), ks);
        EXPECT_EQ(Convert(-7, johab), ks);
    }
}

TEST_F(HangulCodes, KnownCodes) {
    EXPECT_EQ(Convert(0, "\xB0\xA1"s), "\x88\x61"s);  // 가
    EXPECT_EQ(Convert(1, "\x88\x61"s), "\xB0\xA1"s);
    EXPECT_EQ(Convert(0, "\xC8\xFE"s), "\xD3\xB7"s);  // 힝, the last syllable
    EXPECT_EQ(Convert(0, "\xA4\xA1\xA4\xD3"s), "\x88\x41\x87\xA1"s);  // ㄱ ㅣ
}

TEST_F(HangulCodes, BytesOutsideTheCodesAndBrokenPairs) {
    struct Case {
        int32_t direction;
        std::string source, target;
    };
    const Case cases[] = {
        // ASCII and control bytes are copied; the last pair converts like any other.
        {0, "\x02" "AB 12\x03"s, "\x02" "AB 12\x03"s},
        {0, "A\xB0\xA1"s, "A\x88\x61"s},
        // KS X 1001 symbols (row 0xA1) are not Hangul: copied byte by byte.
        {0, "\xA1\xA1\xA3\xC1"s, "\xA1\xA1\xA3\xC1"s},
        // A lead byte at the end is copied; one before a zero is copied and the zero dropped.
        {0, "A\xB0"s, "A\xB0"s},
        {1, "A\x88"s, "A\x88"s},
        {0, "\xB0\x00" "A"s, "\xB0" "A#"s},
        // A pair that is no code becomes a space and its second byte is looked at again.
        {0, "\xB0\x41" "B"s, " AB"s},
        {0, "\xA4\xD4"s, " \xD4"s},                       // the Hangul filler is not a jamo
        {1, "\x84\x88\x61"s, " \xB0\xA1"s},  // the second byte starts a syllable
        {1, "\x88\x63"s, " c"s},              // a Johab syllable outside KS X 1001 (갂)
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Convert(c.direction, c.source), c.target) << c.direction << " " << c.source;
    }
}

TEST_F(HangulCodes, ConvertsInPlaceAndLeavesTheRestOfTheTarget) {
    std::string text = "\x02\xB0\xA1\xB3\xAA" "12\x03"s;
    ASSERT_EQ(Hcdcv()(0, text.data(), text.data(), static_cast<int32_t>(text.size())), 0);
    EXPECT_EQ(text, "\x02\x88\x61\x90\x61" "12\x03"s);
    ASSERT_EQ(Hcdcv()(1, text.data(), text.data(), static_cast<int32_t>(text.size())), 0);
    EXPECT_EQ(text, "\x02\xB0\xA1\xB3\xAA" "12\x03"s);

    std::string target = "######";
    EXPECT_EQ(Hcdcv()(0, "\xB0\xA1" "A", target.data(), 0), 0);
    EXPECT_EQ(Hcdcv()(0, "\xB0\xA1" "A", target.data(), -5), 0);
    EXPECT_EQ(target, "######");  // nothing to convert: nothing written, no terminator
    EXPECT_EQ(Hcdcv()(0, "\xB0\xA1" "A", target.data(), 3), 0);
    EXPECT_EQ(target, "\x88\x61" "A###"s);
}

}  // namespace
