#pragma once
// Date functions of the language runtime on vb::Date (local time, no zone).
// Dates run from year 100 to 9999 as in the original runtime; a result
// outside that range raises vb::Error 5.
#include <optional>
#include <string_view>

#include "platform/vb/date.h"

namespace vb {

// The date of a year, month and day, midnight. Months and days out of their
// range carry over as in the original runtime: month 13 is January of the next
// year, day 0 the last day of the month before, day 32 of January is 1 February.
Date DateSerial(int year, int month, int day);

// `date` moved by `number` units of `interval`: "yyyy" years, "m" months,
// "d" days, "h" hours, "n" minutes, "s" seconds (either case). Years and
// months keep the day when the target month has it and otherwise take its last
// day (31 January + 1 month = 29 February in a leap year); the time of day
// stays. Error 5 for any other interval.
Date DateAdd(std::string_view interval, long long number, const Date& date);

// Day of the week: 1 = Sunday ... 7 = Saturday.
int Weekday(const Date& date);

// Reads "yyyy-mm-dd" or "yyyy-mm-dd hh:mm[:ss]" (month, day and time parts
// with one or two digits, blanks around allowed). Nothing for any other text
// or a day that does not exist ("2023-02-29").
std::optional<Date> ParseDate(std::string_view text);

// ParseDate, raising error 13 "Type mismatch" for a text that is not a date.
Date CDate(std::string_view text);

}  // namespace vb
