// The card-host double answers by amount and keeps no card data.
#include <gtest/gtest.h>

#include "tools/card_host_double/card_host_double.h"

namespace {

using cardhost::CardHostDouble;
using cardhost::Mode;

std::string Request(const std::string& kind, const std::string& amount) {
    const bool card = kind[0] == '1';
    std::string t = "\x02V1\x1c" + kind +
                    "\x1cT0001\x1c"
                    "20\x1c"
                    "SCRAMBLED\x1c" +
                    (card ? "\x1c"
                            "00\x1c"
                          : "0\x1c") +
                    amount +
                    "\x1c"
                    "00000000\x1c"
                    "00000000\x1c"
                    "261212\x1cY\x1c"
                    "1109";
    for (int i = 0; i < 11; ++i) t += "\x0f";
    t += "\x03";
    char lrc = 0;
    for (std::size_t i = 1; i < t.size(); ++i) lrc = static_cast<char>(lrc ^ t[i]);
    return t + lrc;
}

int Fields(const std::string& reply) {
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
    for (const Case& c : {Case{"1100", "00015000", "0000", 17, false}, Case{"7100", "00015000", "0000", 13, false},
                          Case{"1100", "00015444", "7001", 17, false}, Case{"1102", "00015666", "0000", 16, false},
                          Case{"1100", "00015777", "", 1, false}, Case{"7102", "00015555", "", 0, true}}) {
        cardhost::Seen seen;
        bool silent = false;
        const std::string reply = CardHostDouble::Answer(Request(c.kind, c.amount), Mode::ByAmount, seen, silent);
        EXPECT_EQ(silent, c.silent) << c.amount;
        EXPECT_EQ(seen.kind, c.kind);
        EXPECT_EQ(seen.amount, c.amount);
        EXPECT_TRUE(seen.lrcOk);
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

}  // namespace
