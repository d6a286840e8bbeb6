// The rule for the cash and card parts (see split_rules.h).
#include "pos/card/split_rules.h"

#include "platform/vb/strings.h"
#include "pos/card/card_messages.h"
#include "pos/sale/typed_number.h"

namespace split_rules {

namespace {

// The refusal of a typed text the till cannot carry, in the dialog's words.
const char* Unreadable(typed_number::Refusal r) {
    switch (r) {
        case typed_number::Refusal::None: return nullptr;
        case typed_number::Refusal::NotANumber: return card_text::kAmountNotANumber;
        case typed_number::Refusal::TooLarge: return card_text::kAmountTooLarge;
        case typed_number::Refusal::Fraction: return card_text::kAmountWholeOnly;
    }
    return card_text::kAmountNotANumber;
}

// A part read from its text and placed within the settled amount.
const char* ReadPart(const std::string& typed, std::int32_t settled, std::int32_t& part) {
    const typed_number::Reading r = typed_number::Read(typed);
    if (!r.Taken()) return Unreadable(r.refusal);
    const double v = r.value;
    const double low = settled < 0 ? settled : 0, high = settled < 0 ? 0 : settled;
    // Beyond what is owed on the owed side is an over-payment; on the other
    // side of 0 it is no part of this payment.
    if ((settled >= 0 && v > high) || (settled < 0 && v < low)) return card_text::kOverPayment;
    if (v < low || v > high) return card_text::kPartOutsideSettled;
    part = static_cast<std::int32_t>(v);
    return nullptr;
}

}  // namespace

std::string BlankAsZero(const std::string& box) { return vb::Trim(box).empty() ? "0" : box; }

SplitDecision Decide(Part part, const std::string& typed, std::int32_t settled) {
    SplitDecision d;
    std::int32_t value = 0;
    d.refusal = ReadPart(typed, settled, value);
    if (!d.Taken()) return d;
    const std::int32_t rest = settled - value;  // both within 0..settled: no overflow
    d.split = part == Part::Cash ? Split{value, rest} : Split{rest, value};
    return d;
}

SplitDecision Check(const std::string& cash, const std::string& card, const std::string& settled) {
    SplitDecision d;
    const typed_number::Reading s = typed_number::Read(settled);
    if (!s.Taken()) {
        d.refusal = card_text::kNotSettled;
        return d;
    }
    const auto owed = static_cast<std::int32_t>(s.value);
    Split split;
    if ((d.refusal = ReadPart(BlankAsZero(cash), owed, split.cash)) != nullptr) return d;
    if ((d.refusal = ReadPart(BlankAsZero(card), owed, split.card)) != nullptr) return d;
    if (static_cast<std::int64_t>(split.cash) + split.card != owed) {
        d.refusal = card_text::kNotSettled;
        return d;
    }
    d.split = split;
    return d;
}

}  // namespace split_rules
