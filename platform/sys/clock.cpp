/*
 * Provides two independent clocks, local date and time and elapsed seconds, each reading the
 * system unless a process-wide override is set.
 */
#include "platform/sys/clock.h"

#include <chrono>
#include <ctime>
#include <optional>
#include <utility>

namespace sys {

namespace {
std::optional<vb::Date> gFixedNow;
std::function<double()> gElapsedSource;
}  // namespace

vb::Date Now() {
    if (gFixedNow) return *gFixedNow;
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    vb::Date d;
    // tm counts years from 1900 and months from 0, so 126 and 0 become 2026 and 1.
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

double ElapsedSeconds() {
    // An empty std::function tests false, which selects the steady clock.
    if (gElapsedSource) return gElapsedSource();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void SetElapsedSecondsSource(std::function<double()> source) { gElapsedSource = std::move(source); }

}  // namespace sys
