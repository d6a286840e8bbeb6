// The rule for a typed quantity or price (see line_entry_rules.h).
#include "pos/sale/line_entry_rules.h"

#include <cmath>

#include "platform/vb/numbers.h"
#include "pos/sale/sale_messages.h"
#include "pos/sale/typed_number.h"

namespace line_rules {

// Works on a copy of `now`, so each refusal hands back the line's old numbers along with the
// message. Only the typed field changes before both amounts are worked out again.
LineDecision Decide(Field field, const std::string& typed, const LineNumbers& now, bool discount, double otherLines) {
    LineDecision d;
    d.line = now;
    const typed_number::Reading typedNumber = typed_number::Read(typed);
    switch (typedNumber.refusal) {
        case typed_number::Refusal::None: break;
        case typed_number::Refusal::NotANumber: d.refusal = sale_text::kNotANumber; return d;
        case typed_number::Refusal::TooLarge: d.refusal = sale_text::kNumberTooLarge; return d;
        case typed_number::Refusal::Fraction:
            d.refusal = field == Field::Qty ? sale_text::kQtyWholeOnly : sale_text::kPriceWholeOnly;
            return d;
    }
    const double value = typedNumber.value;
    LineNumbers& l = d.line;
    if (field == Field::Qty) {
        l.qty = value;
    } else if (discount) {
        // Typing 500 gives -500. Adding 0.0 turns the negative zero that a typed 0 would give into
        // a plain 0.
        l.price = -value + 0.0;
        l.listPrice = -value + 0.0;
    } else {
        l.price = value;
        l.listPrice = vb::Round(now.listPrice);  // the list price stays, as a whole number
    }
    l.amount = l.price * l.qty + 0.0;
    l.listAmount = l.listPrice * l.qty + 0.0;
    // With other lines at 2,147,480,000, a line of 4,200 makes 2,147,484,200 and is refused,
    // although it is small by itself.
    if (std::fabs(l.amount) > kLargest || std::fabs(l.listAmount) > kLargest ||
        otherLines + std::fabs(l.amount) > kLargest) {
        d.refusal = sale_text::kLineTooLarge;
        // `l` refers to d.line, which already holds the new numbers, so the old ones must be put
        // back.
        d.line = now;
    }
    return d;
}

}  // namespace line_rules
