// The amount helpers give what the format road they stand for gives.
#include "pos/foundation/amounts.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"

namespace {

// Checks AmountOf, WholeAmount and GroupedAmount against the vb functions instead of against
// written-out results. Each test runs a list of inputs through the helper and through the vb
// calls, then compares the two. A change in what vb::Val or vb::Format gives therefore moves the
// expected side, and a helper that does not follow it fails here.
TEST(Amounts, AnAmountReadsAsItsTextThroughVal) {
    const std::vector<std::string> texts = {"",      " ",     "0",       "-0",      "+5",     "1,234",   " -3,000 ",
                                            "12,500", "1,2,3", ",",      "-",       "+",      "1.5",     "1e3",
                                            "12 34", "abc",   "123abc",  "-,1",     "--1",    "- 1",     "\t12",
                                            "00012", " 7 ",   "1,000.50", "999,999,999,999,999", "9999999999999999",
                                            "123456789012345", "-123456789012345", "1234567890123456", "12,",
                                            "가1",   "1가",   "&H10",    "1d2"};
    for (const std::string& t : texts) {
        // The commas go first, wherever they stand, so "1,2,3" is read as "123" and "-,1" as "-1".
        const double expected = vb::Val(vb::Trim(vb::Replace(t, ",", "")));
        const double got = AmountOf(t);
        EXPECT_EQ(got, expected) << t;
        // EXPECT_EQ takes 0.0 and -0.0 as equal, so the sign needs its own check.
        EXPECT_EQ(std::signbit(got), std::signbit(expected)) << t;
    }
}

TEST(Amounts, WholeAmountIsTheFormatRoadsNumber) {
    // Exact halves of both signs stand beside values just below one, such as 2.4999999999999996.
    // 3e20 is beyond a 64-bit integer, so a helper that converted through one would fail.
    const std::vector<double> values = {0,     -0.0,   1,      -1,      12500,   -3000,   0.5,     -0.5,    1.5,
                                        2.5,   -2.5,   1234.4, 1234.5,  -1234.5, 0.49,    0.4999999999999999,
                                        2.4999999999999996,    1.005,   99999.5, 1e14,    1e14 + 0.5,
                                        999999999999999.0,     1e15,    1e15 + 2, -1e15,   123456789012345.6,
                                        3e20,  -7e18,  1e-300, 0.1 + 0.2, 4.35 * 100};
    for (double v : values) {
        const double expected = vb::Val(vb::Format(v, "###0"));
        const double got = WholeAmount(v);
        EXPECT_EQ(got, expected) << v;
        EXPECT_EQ(std::signbit(got), std::signbit(expected)) << v;
    }
}

TEST(Amounts, GroupedAmountIsTheFormatRoadsText) {
    const std::vector<std::int32_t> values = {0,       1,        -1,        9,         10,       99,       100,
                                              999,     1000,     -1000,     12345,     -12345,   100000,   999999,
                                              1000000, -1000000, 123456789, 1234567890, INT32_MAX, INT32_MIN,
                                              INT32_MIN + 1};
    // A double holds each 32-bit integer exactly, so the cast changes no digit, not even for
    // INT32_MIN.
    for (std::int32_t v : values) EXPECT_EQ(GroupedAmount(v), vb::Format(static_cast<double>(v), "#,##0")) << v;
}

}  // namespace
