/*
 * Checks calendar arithmetic and the reading of dates from text against fixed expected values.
 * Dates go through DateAdd, DateSerial, Weekday or ParseDate, and most results are turned back
 * into text by one helper, so a wrong field shows up as a readable difference. Failures take two
 * forms: ParseDate returns an empty result, while DateAdd, DateSerial and CDate raise an error
 * whose number ErrorNumber hands back for comparison. The tests share no state and can run in any
 * order.
 */
#include "platform/vb/dates.h"

#include <gtest/gtest.h>

#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "tests/support/vb_error.h"

namespace {

using test_support::ErrorNumber;

// Minutes are written nn, which can't be taken for the month as mm can.
std::string Text(const vb::Date& d) { return vb::Format(d, "yyyy-mm-dd hh:nn:ss"); }

TEST(VbDates, DateAddAcrossMonthYearAndLeapBoundaries) {
    struct Case {
        const char* interval;
        long long n;
        vb::Date from;
        const char* want;
    };
    // Interval letters work in either case. A month or year step that lands on a missing day falls
    // back to the month's last one: 31 January plus one month gives 29 February in 2024 but 28
    // February in 2023. The day rows also cover the century rule, since 2000 has a 29 February and
    // 1900 has none.
    const Case cases[] = {
        {"d", 1, {2023, 12, 31, 10, 0, 0}, "2024-01-01 10:00:00"},
        {"d", 1, {2024, 2, 28}, "2024-02-29 00:00:00"},
        {"d", 1, {2023, 2, 28}, "2023-03-01 00:00:00"},
        {"d", 1, {2000, 2, 28}, "2000-02-29 00:00:00"},
        {"d", 1, {1900, 2, 28}, "1900-03-01 00:00:00"},
        {"d", -1, {2024, 3, 1}, "2024-02-29 00:00:00"},
        {"d", -7, {2008, 10, 6}, "2008-09-29 00:00:00"},
        {"d", 366, {2024, 1, 1}, "2025-01-01 00:00:00"},
        {"D", 30, {2024, 1, 31}, "2024-03-01 00:00:00"},
        // business-day offset in minutes, either sign
        {"n", 120, {2024, 12, 31, 22, 30, 15}, "2025-01-01 00:30:15"},
        {"n", -600, {2025, 1, 1, 5, 0, 0}, "2024-12-31 19:00:00"},
        {"n", 0, {2024, 2, 29, 23, 59, 59}, "2024-02-29 23:59:59"},
        {"n", 1, {2024, 2, 28, 23, 59, 0}, "2024-02-29 00:00:00"},
        {"N", -1, {2024, 3, 1, 0, 0, 30}, "2024-02-29 23:59:30"},
        {"h", 25, {2024, 2, 28, 0, 0, 0}, "2024-02-29 01:00:00"},
        {"s", -1, {2024, 1, 1, 0, 0, 0}, "2023-12-31 23:59:59"},
        // months keep the day or take the month's last day
        {"m", 1, {2024, 1, 31}, "2024-02-29 00:00:00"},
        {"m", 1, {2023, 1, 31}, "2023-02-28 00:00:00"},
        {"m", 1, {2024, 12, 15, 8, 0, 0}, "2025-01-15 08:00:00"},
        {"m", -1, {2024, 3, 31}, "2024-02-29 00:00:00"},
        {"m", -13, {2024, 1, 10}, "2022-12-10 00:00:00"},
        {"m", 12, {2024, 2, 29}, "2025-02-28 00:00:00"},
        {"yyyy", 4, {2024, 2, 29}, "2028-02-29 00:00:00"},
        {"yyyy", 1, {2024, 2, 29}, "2025-02-28 00:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(vb::DateAdd(c.interval, c.n, c.from)), c.want)
            << c.interval << " " << c.n << " " << Text(c.from);
}

TEST(VbDates, DateAddRejectsUnknownIntervalsAndLeavingTheRange) {
    const vb::Date d{2024, 1, 1};
    EXPECT_EQ(ErrorNumber([&] { vb::DateAdd("x", 1, d); }), vb::kErrInvalidCall);
    EXPECT_EQ(ErrorNumber([&] { vb::DateAdd("dd", 1, d); }), vb::kErrInvalidCall);
    EXPECT_EQ(ErrorNumber([] { vb::DateAdd("d", 1, vb::Date{9999, 12, 31}); }), vb::kErrInvalidCall);
    // The count still fits in a long long, but that many minutes turned into seconds would not, so
    // it has to be refused and not wrap round to a date that looks plausible.
    EXPECT_EQ(ErrorNumber([&] { vb::DateAdd("n", 9000000000000000000LL, d); }), vb::kErrInvalidCall);
    EXPECT_EQ(ErrorNumber([&] { vb::DateAdd("m", -9000000000000000000LL, d); }), vb::kErrInvalidCall);
    // The low 32 bits of 1LL << 40 are all zero: narrowed to a 32-bit int it would be 0, and the
    // call would quietly return the date unchanged.
    EXPECT_EQ(ErrorNumber([&] { vb::DateAdd("yyyy", 1LL << 40, d); }), vb::kErrInvalidCall);
}

TEST(VbDates, DateSerialCarriesOver) {
    EXPECT_EQ(Text(vb::DateSerial(2024, 2, 29)), "2024-02-29 00:00:00");
    EXPECT_EQ(Text(vb::DateSerial(2024, 13, 1)), "2025-01-01 00:00:00");
    // Day 0 is the day before the 1st, so March 0 gives the last day of February, the 29th in
    // 2024.
    EXPECT_EQ(Text(vb::DateSerial(2024, 3, 0)), "2024-02-29 00:00:00");
    EXPECT_EQ(Text(vb::DateSerial(2023, 1, 32)), "2023-02-01 00:00:00");
    EXPECT_EQ(Text(vb::DateSerial(2024, 0, 1)), "2023-12-01 00:00:00");
    EXPECT_EQ(ErrorNumber([] { vb::DateSerial(10000, 1, 1); }), vb::kErrInvalidCall);
    // Two billion fits in a 32-bit int, yet as days it is over five million years, far past the
    // year 9999.
    EXPECT_EQ(ErrorNumber([] { vb::DateSerial(2024, 1, 2000000000); }), vb::kErrInvalidCall);
}

TEST(VbDates, WeekdayCountsFromSunday) {
    EXPECT_EQ(vb::Weekday({2008, 10, 6}), 2);  // Monday
    EXPECT_EQ(vb::Weekday({2008, 9, 28}), 1);  // Sunday
    EXPECT_EQ(vb::Weekday({2008, 10, 4}), 7);  // Saturday
    EXPECT_EQ(vb::Weekday({2024, 2, 29}), 5);  // Thursday
    // The Sunday of the week holding a day: that day minus (Weekday - 1) days.
    const vb::Date day = vb::DateAdd("d", -7, {2008, 10, 6});
    // Here day is Monday 2008-09-29 and Weekday gives 2, so adding 1 - 2 = -1 day leads to Sunday
    // the 28th.
    EXPECT_EQ(vb::Format(vb::DateAdd("d", 1 - vb::Weekday(day), day), "yyyy-mm-dd"), "2008-09-28");
}

TEST(VbDates, ParseDateAcceptsDatesAndDateTimes) {
    struct Case {
        const char* text;
        const char* want;
    };  // want "" = not a date
    // The year needs four digits, while month, day and hour may have one. A time needs its minutes
    // but not its seconds, and outer blanks are ignored.
    const Case cases[] = {
        {"2024-02-29", "2024-02-29 00:00:00"},
        {"2008-9-6", "2008-09-06 00:00:00"},
        {" 2024-01-15 ", "2024-01-15 00:00:00"},
        {"2024-01-15 13:45:09", "2024-01-15 13:45:09"},
        {"2024-01-15 13:45", "2024-01-15 13:45:00"},
        {"2024-01-15 0:05:00", "2024-01-15 00:05:00"},
        {"2023-02-29", ""},
        {"2024-13-01", ""},
        {"2024-00-10", ""},
        {"2024-04-31", ""},
        {"2024-01-15 24:00:00", ""},
        {"2024-01-15 12:60", ""},
        {"2024-01-15 12", ""},
        {"2024-01-15x", ""},
        {"2024/01/15", ""},
        {"24-01-15", ""},
        {"20240115", ""},
        {"", ""},
        {"abc", ""},
        {"2024-01-", ""},
    };
    for (const auto& c : cases) {
        const auto d = vb::ParseDate(c.text);
        // An empty result becomes "", so refused texts and good ones can share one table.
        EXPECT_EQ(d ? Text(*d) : std::string(), c.want) << '"' << c.text << '"';
    }
    EXPECT_EQ(Text(vb::CDate("2024-03-01 08:00:00")), "2024-03-01 08:00:00");
    EXPECT_EQ(ErrorNumber([] { vb::CDate("2024-02-30"); }), vb::kErrTypeMismatch);
}

}  // namespace
