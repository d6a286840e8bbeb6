#pragma once
// How the grid's number cells read and write numbers:
//   double v;
//   if (ParseNumber("1,234.5", false, v) == Parsed::Number) text = Formatted(v, 2, true);  // "1,234.50"
// Shared by the grid's files only.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/forms/spread.h"
#include "platform/text/cp949.h"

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
// The same written over `out` (whose room is kept).
void CanonicalInto(std::string& out, double v, int decimals);
// With `decimals` places, grouped by thousands when `separator`.
std::string Formatted(double v, int decimals, bool separator);
// The length of Formatted(v, decimals, separator) for the v whose plain
// digits (Canonical) are `raw`, told from `raw` alone: -1 when `raw` is not
// such digits of a whole number (a sign, no leading zero, at most 15 digits).
int WholeShownLength(std::string_view raw, int decimals, bool separator);
// A whole number whose plain digits (Canonical) read back as the same number
// (below 1e15, where it prints exactly from a 64-bit integer).
inline bool IsWhole(double v) { return std::fabs(v) < 1e15 && v == std::trunc(v); }
// Number and percent cells hold numbers.
inline bool IsNumeric(CellType t) { return t == CellType::Number || t == CellType::Percent; }

// The length of a stored text as text::Cp949Length counts it; codes and
// numbers, all ASCII, are counted eight bytes at a time.
inline std::size_t StoredLength(std::string_view text) {
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t bytes;
        std::memcpy(&bytes, text.data() + i, 8);
        if (bytes & 0x8080808080808080u) return text::Cp949Length(text);
    }
    for (; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80) return text::Cp949Length(text);
    return text.size();
}

}  // namespace forms::cell_numbers
