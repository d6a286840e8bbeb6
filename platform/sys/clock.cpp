#include "platform/sys/clock.h"

#include <ctime>
#include <optional>

namespace sys {

namespace {
std::optional<vb::Date> gFixedNow;
}

vb::Date Now() {
    if (gFixedNow) return *gFixedNow;
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    vb::Date d;
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec == 60 ? 59 : tm.tm_sec;  // a leap second counts as :59
    d.millisecond = 0;
    return d;
}

void SetFixedNow(const vb::Date& when) { gFixedNow = when; }

void ClearFixedNow() { gFixedNow.reset(); }

}  // namespace sys
