#pragma once
// What a typed quantity or price makes of a sale line, apart from the screen:
//
//   line_rules::LineNumbers now{1, 4200, 4200, 4200, 4200};
//   auto d = line_rules::Decide(line_rules::Field::Qty, "2.5", now, false, 0);
//   // d.refusal: "수량은 소수점 없이 ..." - the line keeps `now`
//   d = line_rules::Decide(line_rules::Field::Qty, " 3 ", now, false, 0);
//   // d.line: qty 3, amount 12,600, list amount 12,600
//
// Every way a number reaches a line goes through Decide: the barcode box
// then the price or quantity button (typed or from the number pad), the
// grid's plus and minus keys, and one more unit of goods scanned again.
//
// The typed text is read by the till's one rule for typed numbers
// (typed_number.h): whole numbers only, as the grid shows no fractions, the
// posting writes price and quantity as whole numbers and the stored quantity
// is whole, so a fraction is refused rather than shown, stored and printed as
// three different figures. The sale's total is a 32-bit whole number, so a
// price, a quantity, a line's amounts and the sum of every line's amount
// (whatever its sign) stay within 2,147,483,647; the database's columns hold
// more than that. Negative quantities and prices and 0 are taken: returns,
// discount lines and the minus key need them.
#include <string>

#include "pos/sale/typed_number.h"

namespace line_rules {

enum class Field { Qty, Price };

// The numbers of one line as the grid holds them.
struct LineNumbers {
    double qty = 0;
    double price = 0;      // charged unit price
    double listPrice = 0;  // list unit price
    double amount = 0;     // price x qty
    double listAmount = 0; // listPrice x qty
};

struct LineDecision {
    const char* refusal = nullptr;  // the cashier's message; nullptr when taken
    LineNumbers line;               // the line's numbers after the change (taken)
    bool Taken() const { return refusal == nullptr; }
};

// The largest figure a line or the sale may reach.
inline constexpr double kLargest = typed_number::kLargest;

// `typed`: the text as typed (blanks around it and thousands separators
// allowed). `discount`: a discount pseudo-line, whose price is taken as the
// negative of the number typed. `otherLines`: the sum of the magnitudes of
// the sale's other lines' amounts.
LineDecision Decide(Field field, const std::string& typed, const LineNumbers& now, bool discount, double otherLines);

}  // namespace line_rules
