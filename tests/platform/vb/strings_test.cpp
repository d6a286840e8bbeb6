/*
 * Checks the string functions on UTF-8 text held in std::string, where lengths and positions count
 * characters, not bytes. Mid and InStr count from 1, while Item indexes the parts made by Split
 * from 0. Reaching past the end of a text is harmless and gives a shorter or empty result, but a
 * negative length or a start of 0 raises an error. The last test covers the shared Err object,
 * which keeps its state between calls.
 */
#include "platform/vb/strings.h"

#include <gtest/gtest.h>

#include "platform/vb/error.h"
#include "tests/support/vb_error.h"

namespace {

using test_support::ErrorNumber;
using vb::Error;

// Tabs are content here and stay in place; a general whitespace trim would fail this test.
TEST(VbStrings, TrimRemovesSpacesOnly) {
    EXPECT_EQ(vb::Trim("  a b  "), "a b");
    EXPECT_EQ(vb::LTrim("  a  "), "a  ");
    EXPECT_EQ(vb::RTrim("  a  "), "  a");
    EXPECT_EQ(vb::Trim("   "), "");
    EXPECT_EQ(vb::Trim("\tx\t"), "\tx\t");
    EXPECT_EQ(vb::Trim(" 홍길동 "), "홍길동");
}

TEST(VbStrings, CaseChangesAsciiLettersOnly) {
    EXPECT_EQ(vb::UCase("hbxw카드z"), "HBXW카드Z");
    EXPECT_EQ(vb::LCase("LUTAVERCO 가Ä"), "lutaverco 가Ä");
}

TEST(VbStrings, LengthsAndCutsCountCharacters) {
    struct Case {
        std::string got, want;
    };
    // Each Korean character takes three bytes, so Mid("가나다라", 2, 2) has to cut bytes 4 to 9 to
    // return "나다".
    const Case cases[] = {
        {vb::Mid("가나다라", 2, 2), "나다"},
        {vb::Mid("가나다라", 3), "다라"},
        {vb::Mid("가나다라", 4, 10), "라"},
        {vb::Mid("가나다라", 5), ""},
        {vb::Mid("가나다라", 9, 1), ""},
        {vb::Mid("abc", 2, 0), ""},
        {vb::Left("가나다라", 3), "가나다"},
        {vb::Left("가나", 5), "가나"},
        {vb::Left("가나", 0), ""},
        {vb::Right("가나다라", 1), "라"},
        {vb::Right("OT200809060001", 4), "0001"},
        {vb::Right("가나", 9), "가나"},
        {vb::Left("a가b", 2), "a가"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
    EXPECT_EQ(vb::Len("가나다라"), 4);
    EXPECT_EQ(vb::Len("카드 OK"), 5);
    EXPECT_EQ(vb::Len(""), 0);
    EXPECT_EQ(vb::Len("\xF0\x9F\x98\x80"), 1);  // a 4-byte character
}

TEST(VbStrings, BrokenUtf8IsCountedBytewiseWithoutOverrun) {
    // The literal is in two pieces because 'a' is a hex digit and would otherwise be read as part
    // of the \xB0 escape.
    const std::string broken =
        "\xEA\xB0"
        "a";  // truncated 3-byte sequence, then 'a'
    // Bytes that form no complete sequence count as one character each: EA, B0 and 'a' make 3.
    EXPECT_EQ(vb::Len(broken), 3);
    EXPECT_EQ(vb::Right(broken, 1), "a");
    EXPECT_EQ(vb::Len("\xEA"), 1);
}

TEST(VbStrings, BadLengthsAndStartsRaiseError5) {
    EXPECT_EQ(ErrorNumber([] { vb::Mid("abc", 0); }), vb::kErrInvalidCall);
    EXPECT_EQ(ErrorNumber([] { vb::Mid("abc", 1, -1); }), vb::kErrInvalidCall);
    EXPECT_EQ(ErrorNumber([] { vb::Left("abc", -1); }), vb::kErrInvalidCall);
    EXPECT_EQ(ErrorNumber([] { vb::Right("abc", -1); }), vb::kErrInvalidCall);
    EXPECT_EQ(ErrorNumber([] { vb::InStr(0, "abc", "a"); }), vb::kErrInvalidCall);
    EXPECT_EQ(ErrorNumber([] { vb::Space(-1); }), vb::kErrInvalidCall);
}

TEST(VbStrings, InStrFindsCharacterPositions) {
    EXPECT_EQ(vb::InStr("가나다라", "다"), 3);
    EXPECT_EQ(vb::InStr("가나다라", "마"), 0);
    EXPECT_EQ(vb::InStr("매출할인", "할인"), 3);
    EXPECT_EQ(vb::InStr("a;b;c", ";"), 2);
    // A start position moves the search but not the numbering: the result still counts from the
    // first character of the text.
    EXPECT_EQ(vb::InStr(3, "a;b;c", ";"), 4);
    EXPECT_EQ(vb::InStr(5, "a;b;c", ";"), 0);
    EXPECT_EQ(vb::InStr(2, "가;나;다", ";"), 2);
    EXPECT_EQ(vb::InStr(3, "가;나;다", ";"), 4);
    EXPECT_EQ(vb::InStr(9, "abc", "a"), 0);
    EXPECT_EQ(vb::InStr("", "a"), 0);
    // An empty search text matches at the start position, but an empty text gives 0 whatever is
    // searched for.
    EXPECT_EQ(vb::InStr("abc", ""), 1);
    EXPECT_EQ(vb::InStr(2, "abc", ""), 2);
    EXPECT_EQ(vb::InStr("", ""), 0);
    // The match is a plain substring search that ignores the ";" fields, so "CARD" is found inside
    // "CANCELCARD".
    EXPECT_EQ(vb::InStr("CANCELCARD;OT1", "CARD"), 7);
}

TEST(VbStrings, ReplaceSplitJoin) {
    EXPECT_EQ(vb::Replace("1,000,000", ",", ""), "1000000");
    // Matches are taken from the left without overlap: the first two letters become "b" and the
    // last "a" is left over.
    EXPECT_EQ(vb::Replace("aaa", "aa", "b"), "ba");
    EXPECT_EQ(vb::Replace("(과)OT1", "(과)", ""), "OT1");
    EXPECT_EQ(vb::Replace("abc", "", "x"), "abc");

    using V = std::vector<std::string>;
    // The parentheses around V{...} keep the macro from splitting its arguments at the commas
    // inside the braces.
    EXPECT_EQ(vb::Split("CARD;15000", ";"), (V{"CARD", "15000"}));
    EXPECT_EQ(vb::Split("a;;b;", ";"), (V{"a", "", "b", ""}));
    EXPECT_EQ(vb::Split("창고;;매장", ";;"), (V{"창고", "매장"}));
    EXPECT_EQ(vb::Split("abc", ";"), (V{"abc"}));
    EXPECT_EQ(vb::Split(";", ";"), (V{"", ""}));
    EXPECT_EQ(vb::Split("abc", ""), (V{"abc"}));
    // An empty text has no parts at all, as in the original runtime.
    EXPECT_TRUE(vb::Split("", ";").empty());

    EXPECT_EQ(vb::Join(V{"a", "", "b"}, "^"), "a^^b");
    EXPECT_EQ(vb::Join(V{}, "^"), "");
    // The trailing "^" survives the round trip because Split keeps the empty part after it.
    EXPECT_EQ(vb::Join(vb::Split("x^y^", "^"), "^"), "x^y^");
}

TEST(VbStrings, ItemRaisesSubscriptOutOfRange) {
    const auto parts = vb::Split("CARD;15000", ";");
    EXPECT_EQ(vb::Item(parts, 1), "15000");
    EXPECT_EQ(ErrorNumber([&] { vb::Item(parts, 2); }), vb::kErrSubscript);
    EXPECT_EQ(ErrorNumber([&] { vb::Item(parts, -1); }), vb::kErrSubscript);
    // Splitting an empty text gives no parts, so even index 0 is out of range.
    EXPECT_EQ(ErrorNumber([] { vb::Item(vb::Split("", ";"), 0); }), vb::kErrSubscript);
}

TEST(VbStrings, RepeatsAndCharacterCodes) {
    EXPECT_EQ(vb::Space(3), "   ");
    EXPECT_EQ(vb::Space(0), "");
    EXPECT_EQ(vb::StrDup(3, "-"), "---");
    EXPECT_EQ(vb::StrDup(2, "=x"), "==");
    EXPECT_EQ(vb::StrDup(2, "가나"), "가가");
    EXPECT_EQ(ErrorNumber([] { vb::StrDup(2, ""); }), vb::kErrInvalidCall);
    EXPECT_EQ(vb::Chr(65), "A");
    EXPECT_EQ(vb::Chr(27), "\x1B");
    // The expected string is built with a length because a plain "\0" literal would compare as
    // empty.
    EXPECT_EQ(vb::Chr(0), std::string(1, '\0'));
    EXPECT_EQ(ErrorNumber([] { vb::Chr(128); }), vb::kErrInvalidCall);
    EXPECT_EQ(vb::Asc("A"), 65);
    EXPECT_EQ(vb::Asc("가"), 0xAC00);
    EXPECT_EQ(ErrorNumber([] { vb::Asc(""); }), vb::kErrInvalidCall);
}

TEST(VbErr, PendingErrorAndRaise) {
    // Err is shared by the whole program, so the test clears it first and again at the end to
    // leave no error pending for other tests.
    vb::Err.Clear();
    EXPECT_FALSE(vb::Err);
    vb::Err.Set(vb::kErrGeneralFailure, "연결 실패");
    EXPECT_TRUE(vb::Err);
    EXPECT_EQ(vb::Err.Number, vb::kErrGeneralFailure);
    EXPECT_EQ(vb::Err.Description, "연결 실패");
    vb::Err.Clear();
    EXPECT_EQ(vb::Err.Number, 0);
    EXPECT_EQ(vb::Err.Description, "");
    try {
        vb::Err.Raise(1, "pContainer");
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.number, 1);
        EXPECT_EQ(e.description, "pContainer");
        // Raise does both: it throws the error and leaves it recorded in Err for code that looks
        // there afterwards.
        EXPECT_EQ(vb::Err.Number, 1);
    }
    vb::Err.Clear();
}

}  // namespace
