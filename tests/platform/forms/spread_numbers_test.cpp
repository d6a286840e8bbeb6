// How number cells read and show numbers, one row per case.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/forms/spread_numbers.h"

namespace forms::cell_numbers {
namespace {

TEST(CellNumbersTest, ParseNumberTakesDigitsSignAndOneDotIgnoringSeparators) {
    struct Case {
        const char* text;
        bool percent;
        Parsed parsed;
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
    EXPECT_FALSE(std::signbit(RoundTo(-0.004, 2)));
    EXPECT_TRUE(IsNumeric(CellType::Percent));
    EXPECT_FALSE(IsNumeric(CellType::Edit));
}

}  // namespace
}  // namespace forms::cell_numbers
