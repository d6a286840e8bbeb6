// Widths in CP949 bytes and the alignment helpers, as tables.
#include <gtest/gtest.h>

#include "platform/vb/error.h"
#include "pos/slip_values/byte_width.h"

namespace {

// Mixed text adds up by character: "a가" is 1 + 2 = 3.
TEST(ByteWidthTest, LenByteCountsAsciiOneAndEveryOtherCharacterTwo) {
    struct Case {
        std::string text;
        int width;
    } cases[] = {
        {"", 0}, {"abc 12", 6}, {"홍길동", 6}, {"a가", 3}, {"１", 2} /* full-width digit */,
        {"😀", 1} /* no CP949 form: one "?" */, {"漢", 2},
    };
    for (const auto& c : cases) EXPECT_EQ(LenByte(c.text), c.width) << c.text;
}

// The limit is that of a signed 16-bit integer. 32766 letters plus one two-byte character make
// 32768, one too many, so the width is crossed by a character and not by a single byte.
TEST(ByteWidthTest, LenByteOverflowsAbove32767) {
    EXPECT_EQ(LenByte(std::string(32767, 'a')), 32767);
    try {
        LenByte(std::string(32766, 'a') + "가");
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number, vb::kErrOverflow);
    }
}

// Padding is the width less the byte width: "홍길" takes 4 of 20, leaving 16 spaces. Zero, negative
// or too small widths add none and return the text whole.
TEST(ByteWidthTest, AlignPadsToTheWidthAndNeverCuts) {
    struct Case {
        std::string text;
        int width;
        std::string right, left;
    } cases[] = {
        {"홍길", 20, std::string(16, ' ') + "홍길", "홍길" + std::string(16, ' ')},
        {"홍길", 3, "홍길", "홍길"},
        {"15,000", 10, "    15,000", "15,000    "},
        {"1,234,567,890", 10, "1,234,567,890", "1,234,567,890"},
        {"ab", 5, "   ab", "ab   "},
        {"ab", 0, "ab", "ab"},
        {"ab", -3, "ab", "ab"},
        {"가", 3, " 가", "가 "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AlignRight(c.text, c.width), c.right) << c.text << " " << c.width;
        EXPECT_EQ(AlignLeft(c.text, c.width), c.left) << c.text << " " << c.width;
    }
}

// Start counts bytes from 1, so "가나다" fills bytes 1-2, 3-4 and 5-6. Start 3 with length 2 gives
// "나", start 2 falls inside a character, and start 5 with length 4 runs past the end.
TEST(ByteWidthTest, MidByteCutsOnCharacterBoundariesOrFails) {
    struct Case {
        std::string text;
        int start, length;
        std::string part;  // "!" = invalid argument
    } cases[] = {
        {"가나다", 3, 2, "나"}, {"가나다", 1, 4, "가나"}, {"가나다", 3, 0, ""}, {"a가b", 2, 3, "가b"},
        {"가나다", 2, 2, "!"},  {"가나다", 1, 3, "!"},   {"가나다", 0, 2, "!"}, {"가나다", 5, 4, "!"},
        {"abc", 9, 1, "!"},
    };
    for (const auto& c : cases) {
        std::string got;
        try {
            got = MidByte(c.text, static_cast<std::int16_t>(c.start), static_cast<std::int16_t>(c.length));
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number, vb::kErrInvalidCall);
            got = "!";
        }
        EXPECT_EQ(got, c.part) << c.text << " " << c.start << " " << c.length;
    }
}

}  // namespace
