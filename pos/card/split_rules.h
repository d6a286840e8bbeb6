#pragma once
// How the settled amount is split between cash and card, apart from the
// dialog: one rule for every amount typed into the payment dialog's cash and
// card boxes (by keys or with its number pad) and for the two boxes as OK
// finds them.
//
//   auto d = split_rules::Decide(split_rules::Part::Cash, "1,000", 4200);
//   // d.split: cash 1,000, card 3,200
//   d = split_rules::Decide(split_rules::Part::Cash, "-10", 4200);
//   // d.refusal: "현금과 카드 금액은 각각 ..." - the boxes stay as they were
//   d = split_rules::Check("4,200", "0", "4,200");
//   // taken: the card part is 0, so the sale pays as cash alone
//
// A typed amount is read by the till's rule for typed numbers
// (pos/sale/typed_number.h): whole won, at most 2,147,483,647. Each part
// then lies between 0 and the settled amount (for a settled amount below 0,
// between it and 0), and the parts add up to it. A card part of 0 asks the
// card host for nothing: the dialog pays such a sale as cash.
#include <cstdint>
#include <string>

namespace split_rules {

enum class Part { Cash, Card };

struct Split {
    std::int32_t cash = 0;
    std::int32_t card = 0;
};

struct SplitDecision {
    const char* refusal = nullptr;  // the cashier's message; nullptr when taken
    Split split;                    // the split when taken
    bool Taken() const { return refusal == nullptr; }
};

// A box left blank counts 0, as the completion has always read it.
std::string BlankAsZero(const std::string& box);

// One part typed into its box: the other box takes the rest of `settled`.
SplitDecision Decide(Part part, const std::string& typed, std::int32_t settled);

// The two boxes and the settled amount as they stand (texts as the boxes
// hold them): taken when each part is a whole amount within the settled
// amount and the two add up to it.
SplitDecision Check(const std::string& cash, const std::string& card, const std::string& settled);

}  // namespace split_rules
