// The rule for a typed quantity or price (see line_entry_rules.h).
#include "pos/sale/line_entry_rules.h"

#include <cmath>

#include "platform/vb/error.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/sale/sale_messages.h"

namespace line_rules {

LineDecision Decide(Field field, const std::string& typed, const LineNumbers& now, bool discount, double otherLines) {
    LineDecision d;
    d.line = now;
    const std::string text = vb::Trim(typed);
    if (!vb::IsNumeric(text)) {
        d.refusal = sale_text::kNotANumber;
        return d;
    }
    double value = 0;
    try {
        value = vb::CDbl(text);
    } catch (const vb::Error&) {  // beyond what a number holds at all
        d.refusal = sale_text::kNumberTooLarge;
        return d;
    }
    if (!std::isfinite(value) || std::fabs(value) > kLargest) {
        d.refusal = sale_text::kNumberTooLarge;
        return d;
    }
    if (value != std::trunc(value)) {
        d.refusal = field == Field::Qty ? sale_text::kQtyWholeOnly : sale_text::kPriceWholeOnly;
        return d;
    }
    value += 0.0;  // -0 is 0
    LineNumbers& l = d.line;
    if (field == Field::Qty) {
        l.qty = value;
    } else if (discount) {
        l.price = -value + 0.0;
        l.listPrice = -value + 0.0;
    } else {
        l.price = value;
        l.listPrice = vb::Round(now.listPrice);  // the list price stays, as a whole number
    }
    l.amount = l.price * l.qty + 0.0;
    l.listAmount = l.listPrice * l.qty + 0.0;
    if (std::fabs(l.amount) > kLargest || std::fabs(l.listAmount) > kLargest ||
        otherLines + std::fabs(l.amount) > kLargest) {
        d.refusal = sale_text::kLineTooLarge;
        d.line = now;
    }
    return d;
}

}  // namespace line_rules
