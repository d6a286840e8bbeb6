// The card-host double answers by amount, keeps the approvals it granted and
// grants a cancel only when it names one of them exactly.
#include <gtest/gtest.h>

#include "tools/card_host_double/card_host_double.h"

namespace {

using cardhost::CardHostDouble;
using cardhost::Mode;

// Builds card-host request frames by hand, hands them straight to CardHostDouble::Answer and
// checks both the reply and what the double recorded in its out parameters. Request makes the
// frame, with card kinds and cancels differing in layout, and Fields measures the reply. The first
// test gives each case a fresh list of kept approvals, so its cases are independent. The second
// passes one list through every call, so its requests depend on their order.
std::string Request(const std::string& kind, const std::string& amount, const std::string& authNo = "",
                    const std::string& card = "SCRAMBLED", const std::string& date = "261212") {
    const bool cardKind = kind[0] == '1';
    const bool cancel = kind[3] == '2';
    // The literals are split because a hex escape takes in every hex digit after it: "\x1c" and
    // "00" written as one would be a single escape.
    std::string t = "\x02V1\x1c" + kind +
                    "\x1cT0001\x1c"
                    "20\x1c" +
                    card + "\x1c" +
                    (cardKind ? "\x1c"
                                "00\x1c"
                              : "0\x1c") +
                    amount +
                    "\x1c"
                    "00000000\x1c"
                    "00000000\x1c" +
                    date + "\x1c" + (cancel ? authNo + "\x1c" : "") + "Y\x1c" + "1109";
    for (int i = 0; i < 11; ++i) t += "\x0f";
    t += "\x03";
    char lrc = 0;
    // Starts at 1 to leave STX out of the XOR; ETX is already appended, so it is included.
    for (std::size_t i = 1; i < t.size(); ++i) lrc = static_cast<char>(lrc ^ t[i]);
    return t + lrc;
}

int Fields(const std::string& reply) {
    // Counts from 1 because separators stand between fields: two separators mean three fields, and
    // a reply without one counts as 1.
    int n = 1;
    for (char c : reply) n += c == '\x1c';
    return n;
}

TEST(CardHostDoubleAnswers, ByTheAmountsLastDigits) {
    struct Case {
        std::string kind, amount;
        std::string code;  // "" = no STX frame
        int fields;
        bool silent;
    };
    // The list of kept approvals is empty in each case, so the 1102 row expects 0000 for an amount
    // ending in 666 with no approval to match.
    for (const Case& c : {Case{"1100", "00015000", "0000", 17, false}, Case{"7100", "00015000", "0000", 13, false},
                          Case{"1100", "00015444", "7001", 17, false}, Case{"1102", "00015666", "0000", 16, false},
                          Case{"1100", "00015777", "", 1, false}, Case{"7102", "00015555", "", 0, true}}) {
        cardhost::Seen seen;
        bool silent = false;
        std::vector<cardhost::Approval> kept;
        const std::string reply =
            CardHostDouble::Answer(Request(c.kind, c.amount), Mode::ByAmount, seen, silent, kept);
        EXPECT_EQ(silent, c.silent) << c.amount;
        EXPECT_EQ(seen.kind, c.kind);
        EXPECT_EQ(seen.amount, c.amount);
        EXPECT_TRUE(seen.lrcOk);
        // A silent case ends here, since the checks below index into the reply and need at least
        // two bytes.
        if (c.silent) continue;
        EXPECT_EQ(reply[0] == '\x02', !c.code.empty()) << c.amount;
        if (!c.code.empty()) {
            EXPECT_EQ(Fields(reply), c.fields) << c.amount;
            EXPECT_NE(reply.find("\x1c" + c.code + "\x1c"), std::string::npos);
        }
        // The frame ends with ETX and one check byte.
        EXPECT_EQ(reply[reply.size() - 2], '\x03');
    }
}

TEST(CardHostDoubleAnswers, ACancelMustNameAKeptApprovalExactlyAndOnlyOnce) {
    std::vector<cardhost::Approval> kept;
    cardhost::Seen seen;
    bool silent = false;
    const std::string granted =
        CardHostDouble::Answer(Request("1100", "00015000", "", "CARDFIELD01"), Mode::ByAmount, seen, silent, kept);
    const std::string authNo = seen.authNo;
    ASSERT_EQ(authNo.size(), 8u);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].date, "261212");
    struct Case {
        const char* what;
        std::string request;
        const char* code;
    };
    // Order matters: the five refusals come first and must leave the approval usable, the sixth
    // request uses it up, and the seventh repeats it to be refused.
    const std::vector<Case> cases = {
        {"another amount", Request("1102", "00015001", authNo, "CARDFIELD01"), "7003"},
        {"another date", Request("1102", "00015000", authNo, "CARDFIELD01", "261213"), "7003"},
        {"another card", Request("1102", "00015000", authNo, "CARDFIELD02"), "7003"},
        {"another number", Request("1102", "00015000", "39999999", "CARDFIELD01"), "7003"},
        {"a cash-receipt cancel", Request("7102", "00015000", authNo, "CARDFIELD01"), "7003"},
        {"the approval", Request("1102", "00015000", authNo, "CARDFIELD01"), "0000"},
        {"the approval again", Request("1102", "00015000", authNo, "CARDFIELD01"), "7003"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cardhost::Seen s;
        const std::string reply = CardHostDouble::Answer(c.request, Mode::ByAmount, s, silent, kept);
        EXPECT_NE(reply.find(std::string("\x1c") + c.code + "\x1c"), std::string::npos);
        EXPECT_EQ(s.matched, std::string(c.code) == "0000");
        // The number asked for is recorded even when the cancel is refused.
        EXPECT_EQ(s.cancelsAuthNo, c.request.find("39999999") != std::string::npos ? "39999999" : authNo);
    }
    // A cancelled approval stays in the list, marked.
    EXPECT_TRUE(kept[0].cancelled);
}

}  // namespace
