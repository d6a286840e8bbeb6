/*
 * Checks how numbers, numeric text and dates are turned into display text by a pattern. Format
 * takes three kinds of value: a number is rounded to the pattern's decimals and laid into its
 * places, text is treated the same way if it reads as a number and otherwise comes back as it was,
 * and a date is spelled out field by field. The cases are mostly tables of value, pattern and
 * expected text, and no test depends on another.
 */
#include "platform/vb/format.h"

#include <gtest/gtest.h>

namespace {

// A 0 place prints a digit even when the number has none there, a # place does not, so zero under
// "#,##" is empty. Digits fill the places from the right, around the literals: 5 under
// "00/00/00/00 00:00" becomes 00/00/00/00 00:05. A whole number with more digits than places keeps
// them all, as 12345 under "0000" does.
TEST(VbFormat, NumberPatterns) {
    struct Case {
        double x;
        const char* pattern;
        const char* want;
    };
    // clang-format off
    const Case cases[] = {
        // money on screen
        {0, "#,##0", "0"},                {1000, "#,##0", "1,000"},
        {-1000, "#,##0", "-1,000"},       {999, "#,##0", "999"},
        {1234567, "#,##0", "1,234,567"},  {-15000, "#,##0", "-15,000"},
        {1234567890, "#,##0", "1,234,567,890"},
        // money in SQL
        {1234567, "###0", "1234567"},     {-5, "###0", "-5"},  {0, "###0", "0"},
        // empty for zero
        {0, "#,##", ""},                  {0, "#,###", ""},     {1500, "#,##", "1,500"},
        {7, "#,###", "7"},                {0.4, "#,##", ""},
        // slips
        {0, "##,###,##0", "0"},           {12345678, "##,###,##0", "12,345,678"},
        {123456789, "##,###,##0", "123,456,789"},
        // leading zeros
        {7, "0000", "0007"},              {12345, "0000", "12345"}, {3, "00", "03"},
        {12, "00", "12"},                 {42, "00000", "00042"},
        // literals among the places
        {1234567890, "000-00-00000", "123-45-67890"},
        {123456789, "000-00-00000", "012-34-56789"},
        {80906123456, "00/00/00/00 00:00", "08/09/06/12 34:56"},
        {251231235959, "00/00/00/00 00:00", "25/12/31/23 59:59"},
        {5, "00/00/00/00 00:00", "00/00/00/00 00:05"},
        // decimals
        {1.5, "#,##0.00", "1.50"},        {1234.567, "#,##0.00", "1,234.57"},
        {-0.5, "0.0", "-0.5"},            {0.25, "#.##", ".25"},
        {5, "#.##", "5."},                {0.5, ".00", ".50"},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(vb::Format(c.x, c.pattern), c.want) << c.x << " " << c.pattern;
}

// Display rounding sends halves away from zero (unlike CInt/CLng), on the
// number as typed (15 significant digits), and never shows "-0".
TEST(VbFormat, DisplayRoundsHalvesAwayFromZero) {
    // 1.005 is stored in binary as slightly less than that, so rounding the stored value would
    // give 1.00; taken to 15 significant digits it is 1.005 again and rounds to 1.01. Grouping and
    // sign follow the rounded value: 999.5 becomes 1,000, and -0.4 becomes 0 with no minus.
    struct Case {
        double x;
        const char* pattern;
        const char* want;
    };
    // clang-format off
    const Case cases[] = {
        {0.5, "#,##0", "1"},     {1.5, "#,##0", "2"},   {2.5, "#,##0", "3"},
        {-2.5, "#,##0", "-3"},   {500.5, "###0", "501"}, {2.4999, "###0", "2"},
        {999.5, "#,##0", "1,000"}, {1.005, "0.00", "1.01"}, {2.675, "0.00", "2.68"},
        {-0.4, "#,##0", "0"},    {-0.001, "0.00", "0.00"}, {9.995, "0.00", "10.00"},
        {0.3 - 0.1, "0.0", "0.2"},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(vb::Format(c.x, c.pattern), c.want) << c.x << " " << c.pattern;
}

TEST(VbFormat, TextIsFormattedWhenNumericAndOtherwiseKept) {
    EXPECT_EQ(vb::Format("15000", "#,##0"), "15,000");
    EXPECT_EQ(vb::Format("1,500", "###0"), "1500");
    EXPECT_EQ(vb::Format(" -2,000 ", "###0"), "-2000");
    EXPECT_EQ(vb::Format("3", "00"), "03");
    EXPECT_EQ(vb::Format("1234567890", "000-00-00000"), "123-45-67890");
    // Read as a number, this text has no leading zero; the pattern's first 0 place brings it back.
    EXPECT_EQ(vb::Format("080906123456", "00/00/00/00 00:00"), "08/09/06/12 34:56");
    // Empty text isn't zero: it stays empty, where the number 0 would print "0" with this pattern.
    EXPECT_EQ(vb::Format("", "#,##0"), "");
    EXPECT_EQ(vb::Format("", "00/00/00/00 00:00"), "");
    EXPECT_EQ(vb::Format("abc", "#,##0"), "abc");
    EXPECT_EQ(vb::Format("1,000원", "###0"), "1,000원");
    EXPECT_EQ(vb::Format(std::string("500.5"), "###0"), "501");
}

// mm is the month unless it follows hh or stands before ss, where it means minutes, even with
// Korean text in between. Position decides and not capitals: yyyy-mm and yyyy-MM give the same
// month.
TEST(VbFormat, DatePatterns) {
    // Month 9 and minute 5 differ, so a mix-up of the two meanings of mm can't pass unseen.
    const vb::Date t{2008, 9, 6, 7, 5, 3};
    struct Case {
        const char* pattern;
        const char* want;
    };
    // clang-format off
    const Case cases[] = {
        {"yyyy-mm-dd", "2008-09-06"},
        {"yyyy-MM-dd", "2008-09-06"},
        {"YYYY-MM-DD", "2008-09-06"},
        {"YYYYMMDD", "20080906"},
        {"yyyyMMdd", "20080906"},
        {"hh:mm:ss", "07:05:03"},
        {"yyyy-MM-dd hh:mm:ss", "2008-09-06 07:05:03"},
        {"yyyy-MM-dd hh:mm", "2008-09-06 07:05"},
        {"hh시mm분ss초", "07시05분03초"},
        {"yyyy년 MM월 dd일 hh시mm분", "2008년 09월 06일 07시05분"},
        {"YYYY년 MM월 DD일 hh시mm분", "2008년 09월 06일 07시05분"},
        {"hh:nn:ss", "07:05:03"},
        {"mm:ss", "05:03"},
        {"yyyy", "2008"}, {"mm", "09"}, {"dd", "06"}, {"yy", "08"},
        {"m/d", "9/6"},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(vb::Format(t, c.pattern), c.want) << c.pattern;

    const vb::Date evening{2024, 12, 31, 23, 59, 58};
    // Hour 23 shows that hh uses the 24-hour clock.
    EXPECT_EQ(vb::Format(evening, "yyyy-MM-dd hh:mm:ss"), "2024-12-31 23:59:58");
    EXPECT_EQ(vb::Format(evening, "hh시mm분ss초"), "23시59분58초");
}

}  // namespace
