// The rule for a typed number (see typed_number.h).
#include "pos/sale/typed_number.h"

#include <cmath>

#include "platform/vb/error.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"

namespace typed_number {

Reading Read(const std::string& typed) {
    Reading r;
    double value = 0;
    try {
        value = vb::CDbl(vb::Trim(typed));
    } catch (const vb::Error& e) {
        // A number's shape beyond what a number holds at all ("1e400", 500
        // nines) is too large; anything else is no number.
        r.refusal = e.number == vb::kErrOverflow ? Refusal::TooLarge : Refusal::NotANumber;
        return r;
    }
    if (!std::isfinite(value) || std::fabs(value) > kLargest) {
        r.refusal = Refusal::TooLarge;
        return r;
    }
    if (value != std::trunc(value)) {
        r.refusal = Refusal::Fraction;
        return r;
    }
    r.value = value + 0.0;  // -0 is 0
    return r;
}

}  // namespace typed_number
