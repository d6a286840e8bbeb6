// The rule for a typed quantity or price, as a table: what each text makes of
// a line of 2 x 1,500 (list price 1,800), or why it is refused.
#include <gtest/gtest.h>

#include <string>

#include "pos/sale/line_entry_rules.h"
#include "pos/sale/sale_messages.h"

namespace {

using line_rules::Field;

// Runs Decide once for each typed text against the same starting line and compares both the
// refusal and all five numbers of the resulting line. An accepted text gives no refusal and
// recomputed amounts; a refused one gives its message and the line as it was.
TEST(LineEntryRules, EachTypedTextIsTakenWholeOrRefused) {
    // The order is quantity, price, list price, amount, list amount; the last two are the quantity
    // times each price, here 2 * 1500 and 2 * 1800.
    const line_rules::LineNumbers now{2, 1500, 1800, 3000, 3600};
    // The field others holds the sum of the other lines, which counts towards the size limit;
    // discount makes a typed price negative and writes it to the list price too, so 3000 becomes
    // -3000 twice and both amounts -6000.
    struct Case {
        Field field;
        std::string typed;
        bool discount;
        double others;
        const char* refusal;
        line_rules::LineNumbers after;
    };
    // Size is checked in stages against 2147483647. A typed 2147483648 is too large by itself. A
    // price of 2000000000 fits, but twice that does not, so the line is refused. Quantity 1193047
    // passes on the amount, 1789570500, yet fails on the list amount, 2147484600. Quantity 1000000
    // fits alone and fails once 1000000000 from other lines is added. Wholeness goes by value:
    // "3.0" is taken as 3, "2.5" is refused.
    const Case cases[] = {
        {Field::Qty, " 3 ", false, 0, nullptr, {3, 1500, 1800, 4500, 5400}},
        {Field::Qty, "3,000", false, 0, nullptr, {3000, 1500, 1800, 4500000, 5400000}},
        {Field::Qty, "0", false, 0, nullptr, {0, 1500, 1800, 0, 0}},
        {Field::Qty, "-5", false, 0, nullptr, {-5, 1500, 1800, -7500, -9000}},
        {Field::Qty, "3.0", false, 0, nullptr, {3, 1500, 1800, 4500, 5400}},
        {Field::Qty, "2.5", false, 0, sale_text::kQtyWholeOnly, now},
        {Field::Qty, "abc", false, 0, sale_text::kNotANumber, now},
        {Field::Qty, "", false, 0, sale_text::kNotANumber, now},
        {Field::Qty, "99999999999", false, 0, sale_text::kNumberTooLarge, now},
        // A figure is written with digits: no exponent, separators only
        // between groups of three.
        {Field::Qty, "1e308", false, 0, sale_text::kNotANumber, now},
        {Field::Qty, "1e400", false, 0, sale_text::kNotANumber, now},
        {Field::Qty, "1e3", false, 0, sale_text::kNotANumber, now},
        {Field::Qty, "1,0", false, 0, sale_text::kNotANumber, now},
        {Field::Qty, "30,00", false, 0, sale_text::kNotANumber, now},
        {Field::Qty, ",300", false, 0, sale_text::kNotANumber, now},
        {Field::Qty, "1,000,0", false, 0, sale_text::kNotANumber, now},
        {Field::Qty, "1000,000", false, 0, sale_text::kNotANumber, now},
        {Field::Qty, "&H10", false, 0, sale_text::kNotANumber, now},
        {Field::Qty, "1,000,000", false, 0, nullptr, {1000000, 1500, 1800, 1500000000, 1800000000}},
        {Field::Qty, "+3", false, 0, nullptr, {3, 1500, 1800, 4500, 5400}},
        {Field::Qty, std::string(500, '9'), false, 0, sale_text::kNumberTooLarge, now},
        {Field::Qty, "３", false, 0, sale_text::kNotANumber, now},  // full-width 3
        {Field::Qty, "٣", false, 0, sale_text::kNotANumber, now},   // Arabic-Indic 3
        {Field::Qty, "수량", false, 0, sale_text::kNotANumber, now},
        {Field::Price, "2147483648", false, 0, sale_text::kNumberTooLarge, now},
        {Field::Qty, "999999999999999999999", false, 0, sale_text::kNumberTooLarge, now},
        {Field::Qty, "1193047", false, 0, sale_text::kLineTooLarge, now},           // list amount beyond
        {Field::Qty, "1000000", false, 1000000000, sale_text::kLineTooLarge, now},  // with the others
        {Field::Qty, "1000000", false, 0, nullptr, {1000000, 1500, 1800, 1500000000, 1800000000}},
        {Field::Price, "900", false, 0, nullptr, {2, 900, 1800, 1800, 3600}},
        {Field::Price, "-5", false, 0, nullptr, {2, -5, 1800, -10, 3600}},
        {Field::Price, "3000", true, 0, nullptr, {2, -3000, -3000, -6000, -6000}},
        {Field::Price, "2.5", false, 0, sale_text::kPriceWholeOnly, now},
        {Field::Price, "999999999999999", false, 0, sale_text::kNumberTooLarge, now},
        {Field::Price, "1e20", false, 0, sale_text::kNotANumber, now},
        {Field::Price, "1e3", false, 0, sale_text::kNotANumber, now},
        {Field::Price, "1,0", false, 0, sale_text::kNotANumber, now},
        {Field::Price, "2000000000", false, 0, sale_text::kLineTooLarge, now},
    };
    for (const Case& c : cases) {
        // Cut to 20 bytes to keep the trace of the 500-digit case readable.
        SCOPED_TRACE(c.typed.substr(0, 20));
        const line_rules::LineDecision d = line_rules::Decide(c.field, c.typed, now, c.discount, c.others);
        // Compares the message texts and also accepts null against null, which is how an accepted
        // entry is expected.
        EXPECT_STREQ(d.refusal, c.refusal);
        // The numbers are checked for refused texts as well: those cases expect the starting line,
        // so a half-applied entry would fail here.
        EXPECT_EQ(d.line.qty, c.after.qty);
        EXPECT_EQ(d.line.price, c.after.price);
        EXPECT_EQ(d.line.listPrice, c.after.listPrice);
        EXPECT_EQ(d.line.amount, c.after.amount);
        EXPECT_EQ(d.line.listAmount, c.after.listAmount);
    }
}

}  // namespace
