#pragma once
// How the grid's number cells read and write numbers:
//   double v;
//   if (ParseNumber("1,234.5", false, v) == Parsed::Number) text = Formatted(v, 2, true);  // "1,234.50"
// Shared by the grid's files only.
#include <string>

#include "platform/forms/spread.h"

namespace forms::cell_numbers {

enum class Parsed { Empty, Number, Bad };

// Reads a number as a number cell takes it: an optional sign, digits and one
// decimal point; thousands separators and blanks are ignored; anything else
// (letters, exponents, hexadecimal) makes it no number. A percent cell may
// end in "%".
Parsed ParseNumber(const std::string& text, bool percent, double& out);
// Rounded to `decimals` places, never "-0".
double RoundTo(double v, int decimals);
// Plain digits with a "." and no trailing zeros.
std::string Canonical(double v, int decimals);
// With `decimals` places, grouped by thousands when `separator`.
std::string Formatted(double v, int decimals, bool separator);
// A whole number whose plain digits (Canonical) read back as the same number.
bool IsWhole(double v);
// Number and percent cells hold numbers.
bool IsNumeric(CellType t);

}  // namespace forms::cell_numbers
