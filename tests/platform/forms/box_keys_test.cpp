// Which keys answer a message box: a cashier's, after a pause; never a
// barcode reader's, whose keys come a few ms apart.
#include "platform/forms/box_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// One key press as the box sees it: when it came, its key code, the text it types (empty for Enter
// and Esc), whether the box has an answer for that key, and whether it is the repeat of a key held
// down.
struct Press {
    std::uint32_t ms;
    int key;
    std::string text;
    bool answerKey;
    bool repeat = false;
};
constexpr int kReturn = 13, kEscape = 27, kY = 'Y';

// taken needs one entry for each key, which the test asserts before it walks them. typed is the
// text the box has kept by the end.
struct BoxKeysCase {
    const char* what;
    std::uint32_t before;  // the last key pressed before the box (any window)
    std::vector<Press> keys;
    std::vector<bool> taken;  // per key
    std::string typed;
};

// Builds a reader's scan: each character gap ms after the one before, then Enter at the same gap.
// Scan(5000, "12", 40) gives keys at 5000 and 5040 and Enter at 5080. Only the Enter is marked as
// an answer key.
std::vector<Press> Scan(std::uint32_t at, const std::string& code, int gap = 8) {
    std::vector<Press> keys;
    for (char c : code) {
        keys.push_back({at, c, std::string(1, c), false});
        at += gap;
    }
    keys.push_back({at, kReturn, "", true});
    return keys;
}

TEST(BoxKeys, AScanAnswersNoBoxAndIsKeptToBeTold) {
    // The pause is measured from the previous key, whichever window had it. With the last key at
    // 1000, a key at 1150 answers and one at 1149 does not. In the wrapped case the unsigned
    // difference 0x100 - 0xFFFFFF00 is 0x200, or 512 ms, which is a pause.
    const std::vector<BoxKeysCase> cases = {
        {"a cashier's Enter a second after the key that brought the box", 1000, {{2000, kReturn, "", true}}, {true}, ""},
        {"Esc just over the gap", 1000, {{1000 + 150, kEscape, "", true}}, {true}, ""},
        {"Enter just under the gap", 1000, {{1000 + 149, kReturn, "", true}}, {false}, ""},
        {"a scan long after the box came: none of its keys", 1000, Scan(5000, "8801"),
         {false, false, false, false, false}, "8801"},
        {"a scan at 40 ms a key (a loaded machine)", 1000, Scan(5000, "12", 40), {false, false, false}, "12"},
        {"a scan right behind the scan's Enter that brought the box", 1000, Scan(1005, "77"), {false, false, false}, "77"},
        {"a button's letter after a pause waits for what follows", 1000, {{3000, kY, "Y", true}}, {false}, ""},
        {"a button's letter inside a code does not", 1000, Scan(3000, "MQY"), {false, false, false, false}, "MQY"},
        {"a key held down answers with its first press only", 1000,
         {{3000, kReturn, "", true}, {3500, kReturn, "", true, true}}, {true, false}, ""},
        {"the scan's Enter, then the cashier's after a pause", 1000,
         [] {
             // The scan is 5 at 3000 and Enter at 3008; the cashier's Enter at 4000 comes 992 ms
             // later and so answers.
             auto k = Scan(3000, "5");
             k.push_back({4000, kReturn, "", true});
             return k;
         }(),
         {false, false, true}, "5"},
        {"the clock wrapped", 0xFFFFFF00u, {{0x100, kReturn, "", true}}, {true}, ""},
    };
    for (const BoxKeysCase& c : cases) {
        SCOPED_TRACE(c.what);
        forms::KeyPace pace;
        // Gives the first key of the case something to be measured from.
        pace.Press(c.before, 'A', false);
        forms::BoxKeys box;
        ASSERT_EQ(c.keys.size(), c.taken.size());
        for (size_t i = 0; i < c.keys.size(); ++i) {
            const Press& k = c.keys[i];
            // The pace must hear of a press before the box is asked, since Take judges the key by
            // the gap the pace has just worked out.
            pace.Press(k.ms, k.key, k.repeat);
            EXPECT_EQ(box.Take(pace, k.text, k.answerKey), c.taken[i]) << "key " << i;
            // The same press at the box's parent: the same answer, counted once.
            pace.Press(k.ms, k.key, k.repeat);
            // If the second report counted as a new key, its gap would be 0 ms and a cashier's
            // Enter would be refused here; the kept text would also double each character.
            EXPECT_EQ(box.Take(pace, k.text, k.answerKey), c.taken[i]) << "key " << i << " at the parent";
        }
        EXPECT_EQ(box.Typed(), c.typed);
    }
}

// A button's letter typed after a pause answers only when no key follows it
// before the box's wait is over: y1234567 at a reader's pace is a code.
TEST(BoxKeys, AButtonsLetterAnswersOnlyWhenNoKeyFollows) {
    constexpr int kN = 'N';
    // Like Scan, but the first key is marked as an answer key, so the box has to hold it and see
    // what follows. With an empty rest only an Enter follows, gap ms behind the letter.
    auto code = [](std::uint32_t at, int first, const std::string& rest, int gap = 8) {
        std::vector<Press> keys = {{at, first, std::string(1, static_cast<char>(first)), true}};
        for (Press& p : Scan(at + gap, rest, gap)) keys.push_back(p);
        return keys;
    };
    struct LetterCase {
        const char* what;
        std::vector<Press> keys;
        bool answers;  // the held letter answers once the wait is over
        std::string typed;
    };
    // A held letter joins the typed text as soon as another key follows, even a cashier's Enter,
    // which then answers in its own right. A letter that does answer stays out of the typed text:
    // the last case releases the Y from 5000 and keeps only 7Y from the scan.
    const std::vector<LetterCase> cases = {
        {"y alone after a pause", {{3000, kY, "Y", true}}, true, ""},
        {"n alone after a pause", {{3000, kN, "N", true}}, true, ""},
        {"y1234567 at 8 ms a key", code(3000, kY, "1234567"), false, "Y1234567"},
        {"n1234567 at 8 ms a key", code(3000, kN, "1234567"), false, "N1234567"},
        {"y and the code's Enter", code(3000, kY, ""), false, "Y"},
        {"y, then a cashier's Enter after a pause", {{3000, kY, "Y", true}, {4000, kReturn, "", true}}, false, "Y"},
        {"a code that begins with a digit, then y inside", Scan(3000, "12Y"), false, "12Y"},
        {"y held down", {{3000, kY, "Y", true}, {3500, kY, "Y", true, true}}, false, "YY"},
        {"a letter inside a code, then y alone after a pause",
         [] {
             auto k = Scan(3000, "7Y");
             k.push_back({5000, kY, "Y", true});
             return k;
         }(),
         true, "7Y"},
    };
    for (const LetterCase& c : cases) {
        SCOPED_TRACE(c.what);
        forms::KeyPace pace;
        pace.Press(1000, 'A', false);
        forms::BoxKeys box;
        for (size_t i = 0; i < c.keys.size(); ++i) {
            const Press& k = c.keys[i];
            pace.Press(k.ms, k.key, k.repeat);
            bool taken = box.Take(pace, k.text, k.answerKey);
            // Enter after a pause answers; nothing else is taken at once.
            EXPECT_EQ(taken, k.key == kReturn && k.ms >= 4000) << "key " << i;
        }
        // Release stands for the end of the wait. It reports whether a letter was still held and
        // lets go of it, so a second call finds none.
        EXPECT_EQ(box.Release(), c.answers);
        EXPECT_FALSE(box.Held());
        EXPECT_FALSE(box.Release()) << "a letter answers once";
        EXPECT_EQ(box.Typed(), c.typed);
    }
}

// A Tab ends a code when it follows a letter or digit at a reader's pace.
TEST(KeyPace, ATabEndsACodeTypedAtAReadersPace) {
    constexpr int kTab = 9;
    struct BoxKeysCase {
        const char* what;
        std::vector<std::pair<std::uint32_t, int>> keys;  // ms, key; the last is the Tab
        bool endsCode;
    };
    // Only the state after the last key is checked. In the last case the Tab at 1008 ends the
    // code, and the one at 1016 follows a Tab, not a letter or digit, so it ends nothing.
    const std::vector<BoxKeysCase> cases = {
        {"8 ms behind a digit", {{1000, '7'}, {1008, kTab}}, true},
        {"8 ms behind a letter", {{1000, 'A'}, {1008, kTab}}, true},
        {"after a pause", {{1000, '7'}, {1400, kTab}}, false},
        {"the first key of all", {{1000, kTab}}, false},
        {"behind an Enter", {{1000, kReturn}, {1008, kTab}}, false},
        {"behind another Tab", {{1000, '7'}, {1008, kTab}, {1016, kTab}}, false},
    };
    for (const BoxKeysCase& c : cases) {
        SCOPED_TRACE(c.what);
        forms::KeyPace pace;
        for (const auto& [ms, key] : c.keys) pace.Press(ms, key, false);
        EXPECT_EQ(pace.EndsCode(), c.endsCode);
    }
}

// The message quotes the code in brackets, says it was not accepted while the box was up, and asks
// for it to be entered again once the box is closed.
TEST(BoxKeys, TheCashierIsToldTheCodeInKorean) {
    EXPECT_EQ(forms::BoxKeptTypedText("8801000000012"),
              "메시지 창이 떠 있는 동안 입력된 코드 [8801000000012]는 받지 않았습니다.\n창을 닫은 뒤 다시 입력하십시오.");
}

}  // namespace
