/*
 * Reads a date text into a TsqlDate and writes one back. ReadTsqlDate trims the blanks, then
 * ReadDay and ReadTime move one shared offset through the text, and the calendar ranges are tested
 * only after the whole text has matched a shape. That order separates NotADate (wrong shape) from
 * OutOfRange (right shape, impossible value). CheckDateArgument turns either result into a raised
 * failure.
 */
#include "erp-sandbox/tsql_dates.h"

#include <cstdio>

#include "erp-sandbox/errors.h"

namespace erp_sandbox {
namespace {

// Exactly n digits from `at`. `out` may hold a partial number after a failure, so it counts only
// when this returns true.
bool Digits(std::string_view s, size_t at, size_t n, int& out) {
    if (at + n > s.size()) return false;
    out = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

// 1 or 2 digits at `at`; advances it.
bool ShortNumber(std::string_view s, size_t& at, int& out) {
    // Two digits go first: with one first, "12/" would read as 1 and leave "2" where the separator
    // belongs.
    if (Digits(s, at, 2, out)) {
        at += 2;
        return true;
    }
    if (Digits(s, at, 1, out)) {
        at += 1;
        return true;
    }
    return false;
}

// The month must already be 1 to 12, since it indexes the table. 2000 is a leap year, 1900 is not.
int DaysIn(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// The day part at the start of `s`; `at` is left after it. False when it has
// none of the shapes.
bool ReadDay(std::string_view s, size_t& at, TsqlDate& d) {
    int y = 0, m = 0, dd = 0;
    if (Digits(s, 0, 4, y) && s.size() > 4 && (s[4] == '-' || s[4] == '/' || s[4] == '.')) {
        const char sep = s[4];
        at = 5;
        if (!ShortNumber(s, at, m) || at >= s.size() || s[at] != sep) return false;
        ++at;
        if (!ShortNumber(s, at, dd)) return false;
    } else if (Digits(s, 0, 8, y) && (s.size() == 8 || s[8] == ' ' || s[8] == 'T')) {
        at = 8;
        // `y` holds all eight digits, so it is cut down last: 20261231 gives day 31, month 12,
        // then year 2026.
        dd = y % 100;
        m = y / 100 % 100;
        y /= 10000;
    } else {
        // mm/dd/yyyy
        at = 0;
        if (!ShortNumber(s, at, m) || at >= s.size() || s[at] != '/') return false;
        ++at;
        if (!ShortNumber(s, at, dd) || at >= s.size() || s[at] != '/') return false;
        ++at;
        if (!Digits(s, at, 4, y)) return false;
        at += 4;
    }
    d.year = y, d.month = m, d.day = dd;
    return true;
}

bool ReadTime(std::string_view s, size_t& at, TsqlDate& d) {
    if (!ShortNumber(s, at, d.hour) || at >= s.size() || s[at] != ':') return false;
    ++at;
    if (!ShortNumber(s, at, d.minute)) return false;
    if (at < s.size() && s[at] == ':') {
        ++at;
        if (!ShortNumber(s, at, d.second)) return false;
        if (at < s.size() && s[at] == '.') {
            ++at;
            int ms = 0, n = 0;
            while (at < s.size() && s[at] >= '0' && s[at] <= '9') {
                // Digits past the third are read but dropped, and missing ones count as zeros:
                // ".5" is 500, ".1239" is 123.
                if (n < 3) ms = ms * 10 + (s[at] - '0');
                ++n, ++at;
            }
            if (n == 0) return false;
            for (; n < 3; ++n) ms *= 10;
            d.millisecond = ms;
        }
    }
    return true;
}

}  // namespace

DateRead ReadTsqlDate(std::string_view text, TsqlDate& out) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // Filled locally, so `out` stays untouched unless the result is Ok.
    TsqlDate d;
    if (text.empty()) {
        out = d;
        return DateRead::Ok;
    }
    size_t at = 0;
    if (!ReadDay(text, at, d)) return DateRead::NotADate;
    if (at < text.size()) {
        if (text[at] != ' ' && text[at] != 'T') return DateRead::NotADate;
        while (at < text.size() && text[at] == ' ') ++at;
        if (at < text.size() && text[at] == 'T') ++at;
        // The time has to reach the end of the text; anything left over makes the whole text no
        // date.
        if (!ReadTime(text, at, d) || at != text.size()) return DateRead::NotADate;
    }
    // The month is tested before DaysIn uses it. No upper year test is needed, because each shape
    // yields four year digits.
    if (d.year < 1753 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysIn(d.year, d.month) || d.hour > 23 ||
        d.minute > 59 || d.second > 59)
        return DateRead::OutOfRange;
    out = d;
    return DateRead::Ok;
}

std::string TsqlDateText(const TsqlDate& d, bool withTime) {
    char buf[40];
    if (withTime)
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", d.year, d.month, d.day, d.hour, d.minute,
                      d.second, d.millisecond);
    else
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

void CheckDateArgument(const std::string& where, std::string_view value) {
    TsqlDate d;
    switch (ReadTsqlDate(value, d)) {
        case DateRead::Ok: return;
        case DateRead::NotADate: Raise(Failure::NotADate, {where, std::string(value)});
        case DateRead::OutOfRange: Raise(Failure::DateOutOfRange, {where, std::string(value)});
    }
}

}  // namespace erp_sandbox
