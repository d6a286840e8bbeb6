// The slips' value formats, as tables.
#include <gtest/gtest.h>

#include "pos/slips/slip_formats.h"

namespace {

// Both functions follow the same table: leading zeros go and thousands are grouped ("00015000"
// gives "15,000"), a grouped value stays as it is, blanks give an empty text, and a text that is
// no number comes back unchanged.
TEST(SlipFormatsTest, AmountsAndQuantities) {
    struct Case {
        std::string text, amount, quantity;
    } cases[] = {
        {"00015000", "15,000", "15,000"}, {"99999999", "99,999,999", "99,999,999"},
        {"-10000", "-10,000", "-10,000"}, {"0", "0", "0"},
        {"", "", ""},                     {"        ", "", ""},
        {"1,500", "1,500", "1,500"},      {"2", "2", "2"},
        {"abc", "abc", "abc"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SlipAmount(c.text), c.amount) << c.text;
        EXPECT_EQ(SlipQuantity(c.text), c.quantity) << c.text;
    }
}

// A value too wide is never cut. `over` counts the characters beyond the width: "100,000,000" has
// 11 in a column of 10, so it comes back whole with 1.
TEST(SlipFormatsTest, RightInColumnPadsOrTellsHowFarTheValueRunsOver) {
    struct Case {
        std::string text;
        int width;
        std::string padded;
        int over;
    } cases[] = {
        {"15,000", 10, "    15,000", 0}, {"99,999,999", 10, "99,999,999", 0},
        {"100,000,000", 10, "100,000,000", 1}, {"-10,000,000", 10, "-10,000,000", 1},
        {"1", 4, "   1", 0}, {"1,000", 4, "1,000", 1}, {"", 4, "    ", 0},
    };
    for (const auto& c : cases) {
        InColumn in = RightInColumn(c.text, c.width);
        EXPECT_EQ(in.text, c.padded) << c.text;
        EXPECT_EQ(in.over, c.over) << c.text;
    }
}

// Shown are digits 1 to 4 and 13 to 16. Fifteen digits therefore end in three ("123"), and a
// seventeenth digit is dropped. With only four digits before "=" the last group is empty, since
// digits after the sign must not fill it.
TEST(SlipFormatsTest, TheCardNumberIsMaskedAndNothingAfterTheEqualsSignShows) {
    struct Case {
        std::string data, masked;
    } cases[] = {
        {"9410123456781234=25121010000", "9410-****-****-1234(**/**)"},
        {"  9410123456781234=2512  ", "9410-****-****-1234(**/**)"},
        {"9410123456781234", "9410-****-****-1234(**/**)"},   // keyed, 16 digits
        {"941012345678123", "9410-****-****-123(**/**)"},     // keyed, 15 digits
        {"94101234567812345", "9410-****-****-1234(**/**)"},  // keyed, 17 digits
        {"9410=9999999999999999", "9410-****-****-(**/**)"},  // short number before "="
        {"", "-****-****-(**/**)"},
        // Track sentinels never shift the number.
        {";9410123456781234=2512101?", "9410-****-****-1234(**/**)"},
        {" ;9410123456781234=2512? ", "9410-****-****-1234(**/**)"},
        {";9410123456781234?", "9410-****-****-1234(**/**)"},
        {"%B9410123456781234^HONG/GILDONG^2512?", "9410-****-****-1234(**/**)"},
    };
    for (const auto& c : cases) EXPECT_EQ(MaskedCardNumber(c.data), c.masked) << c.data;
}

TEST(SlipFormatsTest, DatesRegistrationNumbersRemarksAndSlipLabels) {
    // Twelve digits are read in pairs from year to second.
    EXPECT_EQ(SlipTxDate("261212143005"), "26/12/12/14 30:05");
    // Ten digits lack the year, which prints as "00" while the other parts keep their places.
    EXPECT_EQ(SlipTxDate("1212143005"), "00/12/12/14 30:05");
    EXPECT_EQ(SlipTxDate(""), "");
    EXPECT_EQ(SlipRegistrationNumber("1234567890"), "123-45-67890");
    // A number that already has its hyphens must not get them twice.
    EXPECT_EQ(SlipRegistrationNumber("123-45-67890"), "123-45-67890");
    EXPECT_EQ(SlipRegistrationNumber(""), "");
    // Both marks are removed wherever they stand, not only at the start.
    EXPECT_EQ(RemarkWithoutMarks("(비)교환은 7일(과) 이내(비)"), "교환은 7일 이내");
    EXPECT_EQ(RemarkWithoutMarks("(비)"), "");
    EXPECT_EQ(SlipNumberOfLabel("(과)OT202612120001"), "OT202612120001");
    EXPECT_EQ(SlipNumberOfLabel("(비)OT202612120001"), "OT202612120001");
}

}  // namespace
