#pragma once
// What a number typed by the cashier reads as, or why the till cannot carry
// it: one rule for every typed figure, the sale screen's quantities and
// prices (line_entry_rules.h) and the payment dialog's amounts
// (pos/card/split_rules.h).
//
//   typed_number::Reading r = typed_number::Read(" 4,200 ");   // r.value 4200
//   typed_number::Read("2.5").refusal;                          // Refusal::Fraction
//   typed_number::Read("３").refusal;                           // Refusal::NotANumber
//   typed_number::Read("1e3").refusal;                          // Refusal::NotANumber
//   typed_number::Read("1,0").refusal;                          // Refusal::NotANumber
//   typed_number::Read("2147483648").refusal;                   // Refusal::TooLarge
//
// The till carries whole numbers of 32 bits: the grid shows no fractions, the
// posting writes whole numbers and the sale's total is a 32-bit whole number.
// A text is a number when it is written as a figure: blanks around it, a
// sign, ASCII digits with thousands separators only between groups of three,
// a decimal point. An exponent, a separator elsewhere, full-width and other
// scripts' digits are not. A refusal is told in the area's own words
// (each area maps the reason to its message table).
#include <string>

namespace typed_number {

// The largest magnitude a typed figure may have.
inline constexpr double kLargest = 2147483647.0;

enum class Refusal { None, NotANumber, TooLarge, Fraction };

struct Reading {
    Refusal refusal = Refusal::None;
    double value = 0;  // the whole number read (never -0); 0 when refused
    bool Taken() const { return refusal == Refusal::None; }
};

Reading Read(const std::string& typed);

}  // namespace typed_number
