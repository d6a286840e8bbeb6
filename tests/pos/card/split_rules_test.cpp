// The split of the settled amount between cash and card, as a table: what
// each typed text makes of the two boxes, or why it is refused; and the two
// boxes as OK finds them.
#include <gtest/gtest.h>

#include <string>

#include "pos/card/card_messages.h"
#include "pos/card/split_rules.h"

namespace {

using split_rules::Part;

// Runs two tables of cases through split_rules. Decide takes one typed part and works out the
// other box from the settled amount; Check takes both boxes and the settled amount as texts and
// tests that they agree. Both answer with a refusal text, null when the split is taken, next to
// the split itself. The loops compare the amounts only where no refusal is expected, so the zeros
// in refused rows are never checked.
const std::string kNines(500, '9');

TEST(SplitRules, EachTypedPartIsTakenWithTheRestInTheOtherBoxOrRefused) {
    struct Case {
        Part part;
        std::string typed;
        std::int32_t settled;
        const char* refusal;
        std::int32_t cash, card;  // when taken
    };
    // A taken part leaves the remainder to the other box: 1000 on card out of 4200 gives cash
    // 3200. Both ends of the range from 0 to the settled amount are allowed, so 4200 passes and
    // 4201 does not. The 32-bit limit counts before that range: 2147483648, one past the largest
    // value, is refused as too large and not as an over-payment. A fraction is judged by its
    // value, so 3.0 is taken as 3 while 2.5 is refused.
    const Case cases[] = {
        {Part::Cash, "1,000", 4200, nullptr, 1000, 3200},
        {Part::Card, " 1000 ", 4200, nullptr, 3200, 1000},
        {Part::Cash, "0", 4200, nullptr, 0, 4200},
        {Part::Card, "0", 4200, nullptr, 4200, 0},
        {Part::Cash, "4200", 4200, nullptr, 4200, 0},  // the whole
        {Part::Card, "4,200", 4200, nullptr, 0, 4200},
        {Part::Cash, "3.0", 4200, nullptr, 3, 4197},
        {Part::Cash, "4201", 4200, card_text::kOverPayment, 0, 0},  // over the whole
        {Part::Card, "4201", 4200, card_text::kOverPayment, 0, 0},
        {Part::Cash, "-10", 4200, card_text::kPartOutsideSettled, 0, 0},
        {Part::Card, "-10", 4200, card_text::kPartOutsideSettled, 0, 0},
        {Part::Card, "-50000", 10000, card_text::kPartOutsideSettled, 0, 0},
        {Part::Cash, "2.5", 4200, card_text::kAmountWholeOnly, 0, 0},
        {Part::Card, "2.5", 4200, card_text::kAmountWholeOnly, 0, 0},
        {Part::Cash, "99999999999", 4200, card_text::kAmountTooLarge, 0, 0},
        {Part::Card, "2147483648", 4200, card_text::kAmountTooLarge, 0, 0},
        {Part::Cash, "-2147483649", 4200, card_text::kAmountTooLarge, 0, 0},
        {Part::Card, kNines, 4200, card_text::kAmountTooLarge, 0, 0},
        {Part::Cash, "1e400", 4200, card_text::kAmountNotANumber, 0, 0},
        {Part::Cash, "1e3", 4200, card_text::kAmountNotANumber, 0, 0},
        {Part::Card, "1,0", 4200, card_text::kAmountNotANumber, 0, 0},
        {Part::Cash, "３", 4200, card_text::kAmountNotANumber, 0, 0},  // full-width 3
        {Part::Card, "٣", 4200, card_text::kAmountNotANumber, 0, 0},   // Arabic-Indic 3
        {Part::Cash, "한글", 4200, card_text::kAmountNotANumber, 0, 0},
        {Part::Card, "", 4200, card_text::kAmountNotANumber, 0, 0},
        {Part::Cash, "1,000원", 4200, card_text::kAmountNotANumber, 0, 0},
        // A sale of 0: only 0 is a part of it.
        {Part::Card, "0", 0, nullptr, 0, 0},
        {Part::Card, "1", 0, card_text::kOverPayment, 0, 0},
        {Part::Cash, "-1", 0, card_text::kPartOutsideSettled, 0, 0},
        // A sale below 0 (returns): its parts lie between it and 0.
        {Part::Cash, "-1000", -4200, nullptr, -1000, -3200},
        {Part::Card, "-4200", -4200, nullptr, 0, -4200},
        {Part::Cash, "-4201", -4200, card_text::kOverPayment, 0, 0},
        {Part::Card, "10", -4200, card_text::kPartOutsideSettled, 0, 0},
        // The largest sale: the rest never overflows.
        {Part::Cash, "0", 2147483647, nullptr, 0, 2147483647},
        {Part::Cash, "-2147483647", -2147483647, nullptr, -2147483647, 0},
    };
    for (const Case& c : cases) {
        // The typed text is cut to 20 bytes so that a failure in the kNines row does not print all
        // 500 digits.
        SCOPED_TRACE((c.part == Part::Cash ? "cash " : "card ") + c.typed.substr(0, 20) + " of " +
                     std::to_string(c.settled));
        const split_rules::SplitDecision d = split_rules::Decide(c.part, c.typed, c.settled);
        // EXPECT_STREQ compares the characters, not the pointers, and counts two nulls as equal,
        // so this one line covers taken and refused rows alike.
        EXPECT_STREQ(d.refusal, c.refusal);
        if (!c.refusal) {
            EXPECT_EQ(d.split.cash, c.cash);
            EXPECT_EQ(d.split.card, c.card);
        }
    }
}

TEST(SplitRules, TheBoxesAtOkMustMakeTheSettledAmountPartByPart) {
    struct Case {
        std::string cash, card, settled;
        const char* refusal;
        std::int32_t cashPart, cardPart;
    };
    // Each box must lie between 0 and the settled amount even when the sum is right: -50,000 and
    // 60,000 make 10,000 and are still refused. In the same way 2.5 and 4,197.5 make 4,200, but
    // the parts are not whole. A blank box is accepted here, while Decide refuses an empty text as
    // not a number. A settled text that cannot be read ends as not settled, not as a bad amount.
    const Case cases[] = {
        {"1,000", "3,200", "4,200", nullptr, 1000, 3200},
        {"4,200", "0", "4,200", nullptr, 4200, 0},
        {"0", "4,200", "4,200", nullptr, 0, 4200},
        {"4,200", "", "4,200", nullptr, 4200, 0},  // a blank box counts 0
        {"  ", "4,200", "4,200", nullptr, 0, 4200},
        {"-10", "4,210", "4,200", card_text::kPartOutsideSettled, 0, 0},
        {"4,210", "-10", "4,200", card_text::kOverPayment, 0, 0},  // cash is read first
        {"-50,000", "60,000", "10,000", card_text::kPartOutsideSettled, 0, 0},
        {"0", "4,201", "4,200", card_text::kOverPayment, 0, 0},
        {"4,000", "4,200", "4,200", card_text::kNotSettled, 0, 0},  // each fits, the sum does not
        {"100", "100", "4,200", card_text::kNotSettled, 0, 0},
        {"2.5", "4,197.5", "4,200", card_text::kAmountWholeOnly, 0, 0},
        {"３", "4,197", "4,200", card_text::kAmountNotANumber, 0, 0},
        {"0", "2147483648", "4,200", card_text::kAmountTooLarge, 0, 0},
        {"0", "0", "0", nullptr, 0, 0},
        {"-1,000", "-3,200", "-4,200", nullptr, -1000, -3200},
        {"1,000", "-5,200", "-4,200", card_text::kPartOutsideSettled, 0, 0},
        {"0", "4,200", "abc", card_text::kNotSettled, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cash + " + " + c.card + " = " + c.settled);
        const split_rules::SplitDecision d = split_rules::Check(c.cash, c.card, c.settled);
        EXPECT_STREQ(d.refusal, c.refusal);
        if (!c.refusal) {
            EXPECT_EQ(d.split.cash, c.cashPart);
            EXPECT_EQ(d.split.card, c.cardPart);
        }
    }
}

}  // namespace
