#pragma once
// The Format function of the language runtime for numbers and dates.
//
// Number patterns: "0" is a digit that is always shown, "#" a digit shown
// only when the number has it, "," anywhere among the whole-part digits
// groups the whole part by thousands, "." is the decimal sign; any other
// character is printed where it stands (so "000-00-00000" regroups a
// registration number and "00/00/00/00 00:00" a date-time of 12 digits).
// Digits beyond the pattern's whole-part places are printed in front of the
// first place. A negative number gets "-" in front. Examples:
//   Format(-1000, "#,##0") = "-1,000"   Format(0, "#,##") = ""
//   Format(0, "#,##0") = "0"            Format(7, "0000") = "0007"
//   Format(1234.5, "###0") = "1235"     Format(1.5, "#,##0.00") = "1.50"
// Rounding for display takes the number to 15 significant digits (as the
// runtime turns a number into text) and sends a half AWAY from zero, as the
// original runtime's Format does (Format(2.5, "0") = "3"); whole-number
// conversions (CInt, CLng, Round) go half to even instead. A value that
// rounds to zero is shown without "-". Sections (";") are not supported.
//
// Format of a text: "" stays "", a numeric text (IsNumeric rules, so "1,000"
// too) is formatted as its number, any other text comes back unchanged.
//
// Date patterns (letters in either case): yyyy year, yy two-digit year,
// mm/m month, dd/d day, hh/h hour 00-23, nn/n minute, ss/s second. "mm" or
// "m" means minutes instead of month right after an hour ("hh:mm",
// "hh시mm분", the first m after h) or in front of seconds ("mm:ss"). Every
// other character, Korean text included, is printed as it stands; "-", "/"
// and ":" too (no locale separators). Month and day names, AM/PM and the
// day-of-year "y" are not supported.
#include <string>
#include <string_view>

#include "platform/vb/date.h"

namespace vb {

std::string Format(double value, std::string_view pattern);
std::string Format(std::string_view text, std::string_view pattern);
std::string Format(const Date& value, std::string_view pattern);

}  // namespace vb
