/*
 * Checks the number functions by comparing fixed inputs with expected results or with the number
 * of the error they raise. Text goes in through Val, which takes whatever number leads the text,
 * or through IsNumeric, CDbl, CLng and CInt, which judge the text as a whole. Ties go to the even
 * neighbour in the whole-number conversions and in Round alike. ErrorNumber turns a raised error
 * into its number, so a failing call fits in one expectation.
 */
#include "platform/vb/numbers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/vb/error.h"
#include "tests/support/vb_error.h"

namespace {

using test_support::ErrorNumber;

// Blanks are skipped even between digits, so " 1 2 3" reads as 123, and D works as an exponent
// letter like E. An exponent without digits is dropped: "1e+x" gives 1.
TEST(VbNumbers, ValReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        double want;
    };
    // clang-format off
    const Case cases[] = {
        {"12abc", 12},     {"1,000", 1},     {"-3.5x", -3.5}, {"", 0},
        {"abc", 0},        {"  42", 42},     {" 1 2 3", 123}, {"+7", 7},
        {"-", 0},          {"--5", 0},       {".5", 0.5},     {"-.25", -0.25},
        {"1.2.3", 1.2},    {"1e3", 1000},    {"2D2", 200},    {"1e", 1},
        {"1e+x", 1},       {"1.5e-1", 0.15}, {"\t9\n", 9},    {"0001", 1},
        {"22:00", 22},     {"500.5", 500.5}, {"1e-999", 0},   {"가12", 0},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(vb::Val(c.text), c.want) << '"' << c.text << '"';
    // A number too large for a double raises an error, while "1e-999" in the table, too small for
    // one, quietly becomes 0.
    EXPECT_EQ(ErrorNumber([] { vb::Val("1e999"); }), vb::kErrOverflow);
}

// Commas need not form groups of three, so "1,00" passes, but a comma before the first digit
// fails. "1e999" is well formed and still false, as no double can hold it.
TEST(VbNumbers, IsNumericTable) {
    struct Case {
        const char* text;
        bool want;
    };
    // clang-format off
    const Case cases[] = {
        {"0", true},       {"15000", true},    {"1,000", true},   {"1,000,000.5", true},
        {"-3.5", true},    {"+2", true},       {" 12 ", true},    {".5", true},
        {"5.", true},      {"1e3", true},      {"1,00", true},    {"\t7", true},
        {"", false},       {"abc", false},     {"1-", false},     {"-", false},
        {".", false},      {"1 2", false},     {",1", false},     {"12abc", false},
        {"1,000원", false}, {"1e", false},      {"--1", false},    {"1e999", false},
        {"   ", false},    {"(1)", false},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(vb::IsNumeric(c.text), c.want) << '"' << c.text << '"';
}

TEST(VbNumbers, CDblAcceptsSeparatorsAndRejectsText) {
    EXPECT_DOUBLE_EQ(vb::CDbl("1,234,567"), 1234567);
    EXPECT_DOUBLE_EQ(vb::CDbl(" -1,500.25 "), -1500.25);
    for (const char* bad : {"", "abc", "12abc", "1-", " "})
        EXPECT_EQ(ErrorNumber([&] { vb::CDbl(bad); }), vb::kErrTypeMismatch) << bad;
    EXPECT_EQ(ErrorNumber([] { vb::CDbl("1e400"); }), vb::kErrOverflow);
}

TEST(VbNumbers, WholeNumberConversionsRoundHalfToEven) {
    struct Case {
        double x;
        long want;
    };
    // clang-format off
    const Case cases[] = {
        {0.5, 0},   {1.5, 2},    {2.5, 2},   {3.5, 4},    {-0.5, 0},     {-1.5, -2},
        {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {500.5, 500},  {501.5, 502},
        {0, 0},     {13636.36, 13636},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Both conversions run over one table, so a new row has to stay within CInt's range of
        // -32768 to 32767.
        EXPECT_EQ(vb::CLng(c.x), c.want) << c.x;
        EXPECT_EQ(vb::CInt(c.x), c.want) << c.x;
    }
    EXPECT_EQ(vb::CLng("2.5"), 2);
    EXPECT_EQ(vb::CLng(" 1,500 "), 1500);
    EXPECT_EQ(vb::CInt("-1.5"), -2);
}

TEST(VbNumbers, WholeNumberConversionsOverflow) {
    EXPECT_EQ(vb::CInt(32767.0), 32767);
    EXPECT_EQ(vb::CInt(32767.49), 32767);
    EXPECT_EQ(vb::CInt(-32768.5), -32768);  // the half goes to the even -32768
    // The range applies to the rounded value: 32767.49 becomes 32767 and fits, 32767.5 becomes
    // 32768 and does not.
    EXPECT_EQ(ErrorNumber([] { vb::CInt(32767.5); }), vb::kErrOverflow);
    EXPECT_EQ(ErrorNumber([] { vb::CInt(-32769.0); }), vb::kErrOverflow);
    EXPECT_EQ(ErrorNumber([] { vb::CInt("40000"); }), vb::kErrOverflow);

    EXPECT_EQ(vb::CLng(2147483647.0), 2147483647);
    EXPECT_EQ(vb::CLng(-2147483648.0), -2147483647 - 1);
    EXPECT_EQ(ErrorNumber([] { vb::CLng(2147483647.5); }), vb::kErrOverflow);
    EXPECT_EQ(ErrorNumber([] { vb::CLng(-2147483649.0); }), vb::kErrOverflow);
    EXPECT_EQ(ErrorNumber([] { vb::CLng(1e300); }), vb::kErrOverflow);
    // NaN compares false with both limits, so a plain test for too small or too large would let it
    // through.
    EXPECT_EQ(ErrorNumber([] { vb::CLng(std::nan("")); }), vb::kErrOverflow);

    try {
        vb::CLng("3000000000");
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number, 6);
        EXPECT_EQ(e.description, "Overflow");
    }
    try {
        vb::CLng("");
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number, 13);
        EXPECT_EQ(e.description, "Type mismatch");
    }
}

TEST(VbNumbers, RoundFixIntAbs) {
    EXPECT_EQ(vb::Round(2.5), 2);
    EXPECT_EQ(vb::Round(3.5), 4);
    EXPECT_EQ(vb::Round(-2.5), -2);
    // Comparing with 0 would accept -0.0 as well, so the sign bit is checked directly.
    EXPECT_FALSE(std::signbit(vb::Round(-0.4)));
    EXPECT_EQ(vb::Round(15000 / 1.1), 13636);
    EXPECT_EQ(vb::Round(11000 / 1.1), 10000);
    // 0.125 and 0.375 are exact in binary, so these are true ties: 12.5 hundredths go to 12 and
    // 37.5 to 38.
    EXPECT_DOUBLE_EQ(vb::Round(0.125, 2), 0.12);
    EXPECT_DOUBLE_EQ(vb::Round(0.375, 2), 0.38);
    EXPECT_DOUBLE_EQ(vb::Round(1.23456, 3), 1.235);
    EXPECT_EQ(ErrorNumber([] { vb::Round(1, -1); }), vb::kErrInvalidCall);

    EXPECT_EQ(vb::Fix(2.7), 2);
    EXPECT_EQ(vb::Fix(-2.7), -2);
    EXPECT_EQ(vb::Int(2.7), 2);
    EXPECT_EQ(vb::Int(-2.7), -3);
    EXPECT_EQ(vb::Int(-2.0), -2);
    EXPECT_EQ(vb::Abs(-3.5), 3.5);
}

// Fifteen significant digits survive, which turns 0.30000000000000004 into "0.3". A whole number
// of 15 digits is still written out; 1e15 needs 16 and switches to the exponent form.
TEST(VbNumbers, CStrWritesPlainNumbers) {
    struct Case {
        double x;
        const char* want;
    };
    // clang-format off
    const Case cases[] = {
        {1500, "1500"},          {-1500, "-1500"},   {0, "0"},
        {-0.0, "0"},             {0.5, "0.5"},       {0.1 + 0.2, "0.3"},
        {2147483647, "2147483647"}, {123456789012345, "123456789012345"},
        {1e15, "1E+15"},         {-12.25, "-12.25"},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(vb::CStr(c.x), c.want) << c.x;
}

}  // namespace
