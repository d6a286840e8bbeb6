// How number cells read and show numbers, one row per case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/forms/spread_numbers.h"

namespace forms::cell_numbers {
namespace {

// A text of nothing but spaces and separators counts as Empty, while a lone sign is Bad. The
// percent sign is accepted only when the caller allows it, and it does not scale the value: "12%"
// gives 12.
TEST(CellNumbersTest, ParseNumberTakesDigitsSignAndOneDotIgnoringSeparators) {
    struct Case {
        const char* text;
        bool percent;
        Parsed parsed;
        // Compared only for rows that expect Number; the 0 in the other rows is filler.
        double value;
    } const cases[] = {
        {"", false, Parsed::Empty, 0},
        {" , ", false, Parsed::Empty, 0},
        {"1,234.5", false, Parsed::Number, 1234.5},
        {"-12", false, Parsed::Number, -12},
        {"+7", false, Parsed::Number, 7},
        {"1.2.3", false, Parsed::Bad, 0},
        {"1e5", false, Parsed::Bad, 0},
        {"0x10", false, Parsed::Bad, 0},
        {"-", false, Parsed::Bad, 0},
        {"12%", true, Parsed::Number, 12},
        {"12%", false, Parsed::Bad, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        double v = 0;
        EXPECT_EQ(ParseNumber(c.text, c.percent, v), c.parsed);
        if (c.parsed == Parsed::Number) {
            EXPECT_DOUBLE_EQ(v, c.value);
        }
    }
}

TEST(CellNumbersTest, CanonicalAndFormattedTexts) {
    EXPECT_EQ(Canonical(1234.50, 2), "1234.5");
    EXPECT_EQ(Canonical(-0.0, 2), "0");
    EXPECT_EQ(Canonical(12, 0), "12");
    EXPECT_EQ(Formatted(1234567.891, 2, true), "1,234,567.89");
    EXPECT_EQ(Formatted(-1234, 0, true), "-1,234");
    EXPECT_EQ(Formatted(1234, 1, false), "1234.0");
    EXPECT_EQ(RoundTo(-0.004, 2), 0.0);
    // -0.0 compares equal to 0.0, so the check above cannot notice a kept minus sign; the sign bit
    // can.
    EXPECT_FALSE(std::signbit(RoundTo(-0.004, 2)));
    EXPECT_TRUE(IsNumeric(CellType::Percent));
    EXPECT_FALSE(IsNumeric(CellType::Edit));
}

// Whole numbers (the usual amounts and quantities) are written without
// printf; every number still reads as printf's "%.*f" writes it, grouped by
// three with a separator, and canonically without trailing zeros.
TEST(CellNumbersTest, TextsAreWhatPrintfWrites) {
    auto printed = [](double v, int decimals) {
        // Room for the longest case: 1e300 with 15 decimals takes 301 digits, a dot and 15 more.
        char buf[512];
        std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
        return std::string(buf);
    };
    auto grouped = [](std::string s) {
        // Without a dot, find gives npos and min turns it into the text's length.
        const size_t start = s[0] == '-' ? 1 : 0, end = std::min(s.find('.'), s.size());
        // Works from the right, so an insertion never shifts a position still to come. The strict
        // comparison prevents a leading separator: "-123456" becomes "-123,456" and stops at 4.
        for (size_t i = end; i > start + 3; i -= 3) s.insert(i - 3, ",");
        return s;
    };
    auto canonical = [](std::string s) {
        // Without this guard "1000" would lose its own zeros.
        if (s.find('.') != std::string::npos) {
            while (s.back() == '0') s.pop_back();
            if (s.back() == '.') s.pop_back();
        }
        // -0.004 at two decimals prints "-0.00", which is stripped to "-0" and then loses its
        // sign.
        return s == "-0" ? std::string("0") : s;
    };
    // Includes both signs of zero, values on either side of 1e15, and halves, which are ties at
    // zero decimals.
    const double values[] = {0,         -0.0,  1,    -1,          7,     999,   1000,  -1000, 123456789, -123456,
                             999999999999999.0, -999999999999999.0, 1e15, -1e15, 1e15 + 2, 0.5, -0.5, 2.5e-7,
                             12345.678, -0.004, 1e300};
    for (const double v : values)
        for (int decimals = 0; decimals <= 15; ++decimals) {
            SCOPED_TRACE(std::to_string(v) + " with " + std::to_string(decimals) + " decimals");
            // Compared with printf's text unchanged, so Formatted must keep the minus of "-0.00"
            // that Canonical drops.
            EXPECT_EQ(Formatted(v, decimals, false), printed(v, decimals));
            EXPECT_EQ(Formatted(v, decimals, true), grouped(printed(v, decimals)));
            EXPECT_EQ(Canonical(v, decimals), canonical(printed(v, decimals)));
        }
}

}  // namespace
}  // namespace forms::cell_numbers
