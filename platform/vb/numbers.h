#pragma once
// Numbers of the language runtime: reading numbers from text, the whole-number
// conversions with their overflow errors, rounding and the text of a number.
//
// Rounding to whole numbers (CInt, CLng, Round) sends a half to the even
// neighbour: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -1.5 -> -2. Display formatting
// (Format) rounds halves away from zero instead; see format.h.
#include <cstdint>
#include <string>
#include <string_view>

namespace vb {

// The number at the start of a text. Blanks, tabs and line feeds are ignored
// wherever they stand ("1 2" reads 12); reading stops at the first character
// that does not continue the number: "12abc" -> 12, "1,000" -> 1,
// "-3.5x" -> -3.5, "" and "abc" -> 0. An exponent ("1e3", "1d3") is read when
// digits follow it. Error 6 when the number is too large for a double.
double Val(std::string_view s);

// True when the whole text is one number: blanks around it, a leading sign,
// thousands separators in the whole part ("1,000"), a decimal point and an
// exponent are allowed. "", "abc", "-", "1-", "1 2" and "1,000원" are not numbers.
bool IsNumeric(std::string_view s);

// The number a text holds, with the rules of IsNumeric; error 13 "Type
// mismatch" when it is not a number, error 6 when it is too large.
double CDbl(std::string_view s);

// Whole numbers of 16 bits (Integer) and 32 bits (Long), rounded half to even;
// error 6 "Overflow" outside their range, error 13 for a text that is not a number.
std::int16_t CInt(double x);
std::int16_t CInt(std::string_view s);
std::int32_t CLng(double x);
std::int32_t CLng(std::string_view s);

// `x` rounded to `digits` decimal places (0 to 15), halves to the even
// neighbour as the double holds them (2.5 -> 2, 0.125 at 2 places -> 0.12).
double Round(double x, int digits = 0);

// Whole part toward zero (Fix(-2.5) = -2), whole part downward (Int(-2.5) = -3), magnitude.
double Fix(double x);
double Int(double x);
double Abs(double x);

// The text of a number as the runtime writes it: up to 15 significant digits,
// no thousands separators, no trailing zeros, "-" for negatives, exponent form
// ("1E+15") for very large or small values. CStr(1500) = "1500", CStr(0.5) = "0.5".
std::string CStr(double x);

}  // namespace vb
