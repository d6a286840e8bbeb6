/*
 * Does calendar arithmetic and parsing for Date values on top of std::chrono, treating the local
 * date as if it had no zone. Computed dates end in MakeDate, which alone enforces the year range,
 * so the helpers before it only bound their inputs enough to keep the sums from overflowing. Month
 * steps work on the calendar, while days and smaller units become one count of seconds. ParseDate
 * goes its own way and reports failure as an empty result, which CDate turns into an error.
 */
#include "platform/vb/dates.h"

#include <chrono>

#include "platform/vb/error.h"
#include "platform/vb/strings.h"

namespace vb {
namespace {

using namespace std::chrono;

sys_days DayOf(const Date& d) {
    return sys_days{year{d.year} / month{static_cast<unsigned>(d.month)} / day{static_cast<unsigned>(d.day)}};
}

// The date of a day number with the given time of day; error 5 outside 100-9999.
Date MakeDate(sys_days days, long long secondOfDay, int millisecond) {
    const year_month_day ymd{days};
    const int y = static_cast<int>(ymd.year());
    if (y < 100 || y > 9999) ThrowRuntimeError(kErrInvalidCall);
    Date r;
    r.year = y;
    r.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    r.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    r.hour = static_cast<int>(secondOfDay / 3600);
    r.minute = static_cast<int>(secondOfDay / 60 % 60);
    r.second = static_cast<int>(secondOfDay % 60);
    r.millisecond = millisecond;
    return r;
}

long long SecondOfDay(const Date& d) { return d.hour * 3600LL + d.minute * 60LL + d.second; }

Date AddMonths(const Date& d, long long months) {
    // Keep the arithmetic far from int overflow: 9999 years is ~120000 months.
    if (months > 200000 || months < -200000) ThrowRuntimeError(kErrInvalidCall);
    // Adding to a year_month carries over years in both directions without touching the day, which
    // is put back afterwards.
    const year_month ym = year{d.year} / month{static_cast<unsigned>(d.month)} + std::chrono::months{months};
    year_month_day ymd = ym / day{static_cast<unsigned>(d.day)};
    // Must come before the conversion to sys_days, which would carry the surplus days over: 31
    // March 2023 minus one month would give 3 March instead of 28 February.
    if (!ymd.ok()) ymd = year_month_day{ym / last};
    return MakeDate(sys_days{ymd}, SecondOfDay(d), d.millisecond);
}

// 10,000 years hold about 3.2e11 seconds: a larger step leaves the date
// range whatever the start, and refusing it first keeps the sums in range.
constexpr long long kMaxSeconds = 400000000000LL;

long long Scaled(long long number, long long secondsPerUnit) {
    // Dividing the limit instead of multiplying the input keeps the check itself from overflowing;
    // for days it admits up to 4629629 either way.
    if (number > kMaxSeconds / secondsPerUnit || number < -kMaxSeconds / secondsPerUnit)
        ThrowRuntimeError(kErrInvalidCall);
    return number * secondsPerUnit;
}

Date AddSeconds(const Date& d, long long seconds) {
    if (seconds > kMaxSeconds || seconds < -kMaxSeconds) ThrowRuntimeError(kErrInvalidCall);
    long long total = DayOf(d).time_since_epoch().count() * 86400LL + SecondOfDay(d) + seconds;
    long long dayNumber = total / 86400, second = total % 86400;
    // Division truncates toward zero, so moments before 1970 leave a negative remainder.
    // 1969-12-31 12:00 is -43200 seconds, giving day 0 and second -43200, corrected here to day -1
    // and second 43200.
    if (second < 0) {
        second += 86400;
        --dayNumber;
    }
    return MakeDate(sys_days{days{dayNumber}}, second, d.millisecond);
}

// Reads 1 to `maxDigits` digits at `pos`; -1 when there is none.
int ReadNumber(std::string_view s, size_t& pos, size_t maxDigits) {
    // Digits beyond the limit stay unread at `pos`, so the caller's next separator or end check
    // rejects them.
    int v = 0;
    size_t n = 0;
    for (; pos < s.size() && n < maxDigits && s[pos] >= '0' && s[pos] <= '9'; ++pos, ++n) v = v * 10 + (s[pos] - '0');
    return n == 0 ? -1 : v;
}

}  // namespace

Date DateSerial(int y, int m, int d) {
    if (y < -20000 || y > 20000 || m < -100000 || m > 100000 || d < -4000000 || d > 4000000)
        ThrowRuntimeError(kErrInvalidCall);
    const year_month ym = year{y} / January + months{m - 1};
    // Counting from the first of the month lets any day carry: year 2024, month 3, day 0 gives 29
    // February 2024. Two-digit years are not expanded, so year 24 raises error 5.
    return MakeDate(sys_days{ym / 1} + days{d - 1}, 0, 0);
}

Date DateAdd(std::string_view interval, long long number, const Date& date) {
    const std::string unit = LCase(interval);
    if (unit == "yyyy") {
        // Bounds the number before the multiplication by 12; AddMonths then applies its own
        // tighter limit.
        if (number > 20000 || number < -20000) ThrowRuntimeError(kErrInvalidCall);
        return AddMonths(date, number * 12);
    }
    if (unit == "m") return AddMonths(date, number);
    if (unit == "d") return AddSeconds(date, Scaled(number, 86400));
    if (unit == "h") return AddSeconds(date, Scaled(number, 3600));
    if (unit == "n") return AddSeconds(date, Scaled(number, 60));
    if (unit == "s") return AddSeconds(date, number);
    ThrowRuntimeError(kErrInvalidCall);
}

// c_encoding counts from Sunday as 0, hence the added 1.
int Weekday(const Date& date) { return static_cast<int>(weekday{DayOf(date)}.c_encoding()) + 1; }

std::optional<Date> ParseDate(std::string_view text) {
    const std::string t = Trim(text);
    const std::string_view s = t;
    size_t pos = 0;
    Date r;
    const size_t yearStart = pos;
    r.year = ReadNumber(s, pos, 4);
    if (r.year < 0 || pos - yearStart != 4) return std::nullopt;
    if (pos >= s.size() || s[pos++] != '-') return std::nullopt;
    r.month = ReadNumber(s, pos, 2);
    if (pos >= s.size() || s[pos++] != '-') return std::nullopt;
    r.day = ReadNumber(s, pos, 2);
    r.hour = r.minute = r.second = 0;
    if (pos < s.size()) {
        if (s[pos] != ' ') return std::nullopt;
        while (pos < s.size() && s[pos] == ' ') ++pos;
        r.hour = ReadNumber(s, pos, 2);
        if (pos >= s.size() || s[pos++] != ':') return std::nullopt;
        r.minute = ReadNumber(s, pos, 2);
        if (pos < s.size()) {
            if (s[pos++] != ':') return std::nullopt;
            r.second = ReadNumber(s, pos, 2);
        }
        if (pos != s.size()) return std::nullopt;
    }
    // Missing parts arrive as -1 from ReadNumber and must be refused before the unsigned casts
    // below; months above 12 are left to ok().
    if (r.year < 100 || r.month < 1 || r.day < 1) return std::nullopt;
    if (!(year{r.year} / month{static_cast<unsigned>(r.month)} / day{static_cast<unsigned>(r.day)}).ok())
        return std::nullopt;
    if (r.hour < 0 || r.hour > 23 || r.minute < 0 || r.minute > 59 || r.second < 0 || r.second > 59)
        return std::nullopt;
    return r;
}

Date CDate(std::string_view text) {
    const auto d = ParseDate(text);
    if (!d) ThrowRuntimeError(kErrTypeMismatch);
    return *d;
}

}  // namespace vb
