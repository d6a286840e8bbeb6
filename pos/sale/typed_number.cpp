// The rule for a typed number (see typed_number.h).
#include "pos/sale/typed_number.h"

#include <cmath>

#include "platform/vb/error.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"

namespace typed_number {

namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }

// A figure as a cashier writes one: a sign, digits with a thousands separator
// before each group of three (or none at all), and a decimal part. The
// runtime would also read an exponent ("1e3") or a separator anywhere
// ("1,0" as 10); a figure the cashier did not mean is no number here.
bool WrittenAsAFigure(const std::string& t) {
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    const std::size_t start = i;
    std::size_t run = 0;  // digits since the last separator
    bool grouped = false;
    for (; i < t.size() && (Digit(t[i]) || t[i] == ','); ++i) {
        if (t[i] != ',') {
            ++run;
            continue;
        }
        if (run == 0 || (grouped && run != 3) || (!grouped && run > 3)) return false;
        grouped = true;
        run = 0;
    }
    if (grouped && run != 3) return false;
    bool digits = i > start;
    if (i < t.size() && t[i] == '.') {
        for (++i; i < t.size() && Digit(t[i]); ++i) digits = true;
    }
    return digits && i == t.size();
}

}  // namespace

Reading Read(const std::string& typed) {
    Reading r;
    double value = 0;
    const std::string figure = vb::Trim(typed);
    if (!WrittenAsAFigure(figure)) {
        r.refusal = Refusal::NotANumber;
        return r;
    }
    try {
        value = vb::CDbl(figure);
    } catch (const vb::Error& e) {
        // A figure beyond what a number holds at all (500 nines) is too
        // large; anything else is no number.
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
