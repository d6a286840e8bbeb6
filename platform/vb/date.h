#pragma once
// A local date and time as the language runtime keeps it (no time zone).
#include <compare>

namespace vb {

struct Date {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0;
    int millisecond = 0;
    auto operator<=>(const Date&) const = default;
};

}  // namespace vb
