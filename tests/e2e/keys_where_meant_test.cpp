// Keys go where the cashier means them, in a real window, on the bare display
// and under a window manager (openbox). A barcode reader's keys (the code,
// then Enter, 8 ms apart, in one stream, with no click or focusing between)
// are typed when something other than the barcode box is in front or is
// about to leave:
// - right behind the key that confirms a payment (the dialog posts the sale
//   before it closes), also with the till stopped meanwhile: the next code
//   reaches the sale screen whole;
// - while a question or a box is up: it answers none (the lines stay, the
//   card host gets no second request), and the cashier is told the code was
//   not taken;
// - while the till waits for the card host's reply: the box that comes
//   after the wait keeps the code and the cashier is told;
// - after a Tab: the code still reaches the barcode box, no button; with
//   text in the box, the text is set aside and said, the code looked up
//   whole; a reader's Tab behind a code ends it as Enter does;
// - a code beginning with a button's letter (y..., n...) answers no box;
// - a held Enter acts once;
// - after a member card the till found no member for, or text selected with
//   Shift: the next code replaces the selected text;
// - behind a member card the books give to two members: it picks no member;
//   at the list of the two, or at the code finder's list: it picks no row and
//   stays in the list's search box.
// Each reads the books, the statement log (each code looked up whole, once)
// and the card host's log.
//
// Pictures: <build>/tests/e2e/screens-keys/<desktop>-<test>/.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "erp-sandbox/sandbox.h"
#include "tests/e2e/desktop_fixture.h"
#include "tests/e2e/till_session.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;
using erp_sandbox::DemoBarcode;

constexpr const char* kDeleteAsk = "선택 삭제";
constexpr const char* kHoldBox = "보류전환 및 조회";
constexpr const char* kMemberFinder = "회원정보조회";
constexpr const char* kFinder = "상품코드조회";
constexpr const char* kRemovedMember = "MQ00000005";  // the demo's member card of a removed member
constexpr const char* kNoSlip = "OT209912319999";     // a slip barcode the books do not hold
constexpr const char* kCardOfTwo = "MQ00000003";      // the demo's card of 이철수, given to a second member
constexpr const char* kCardOfTwoAsk = "회원선택";
constexpr const char* kMemberRead = "AS DEPOSIT";  // the chosen member's details read
constexpr const char* kDayReport = "일일 매출현황";
constexpr int kReportPrintX = 4237, kReportPrintY = 367;  // the report window's 출  력, in twips

class KeysWhereMeant : public DesktopTest {
protected:
    KeysWhereMeant() : DesktopTest(DesktopFolder() + "-" + TestName(), /*cardPayments=*/true) {}

    void SetUp() override {
        DesktopTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Shot("ready");
    }

    // The card payments' cases count the approvals in the books as a fresh
    // sandbox holds them.
    std::string OwnTill() const override {
        const std::string name = TestName();
        return name == "AScanRightBehindThePaymentsConfirmArrivesWhole" || name == "AScanSendsNoCardRequestAgain"
                   ? "the test counts the card approvals of a fresh sandbox"
                   : "";
    }

    size_t Lookups() { return till.StatementCount(kLookup); }
    // A cashier's pause before the keys that follow: their first key comes
    // alone, as a cashier's does (the pause is the input itself).
    static void Pause() { std::this_thread::sleep_for(400ms); }
    // Requests the card-host double has been sent so far.
    size_t HostRequests() { return HostLines(" -> "); }

    // The code and Enter into the barcode box, as a reader types them: one
    // more goods lookup, and the total grows by the goods' price.
    bool Scan(const std::string& code, long long price = -1) {
        const size_t before = Lookups();
        total_ += price < 0 ? Price(code) : price;
        till.Key(ScannerKeys({code}), 8);
        return till.WaitFor("the goods lookup of " + code, [&] { return Lookups() > before; }, 30s) &&
               WaitTotal("scan " + code);
    }

    // The box that tells a code typed at a box was not taken: shown (another
    // window than `not`), read, closed with Enter.
    bool ToldNotTaken(unsigned long notThis = 0) {
        unsigned long told = 0;
        if (!till.WaitFor(
                "the box telling that the code typed at the question was not taken",
                [&] {
                    told = till.FindWindow(kPlainBox);
                    return told != 0 && told != notThis;
                },
                30s))
            return false;
        if (!WithKeyboard(kPlainBox)) return false;
        Shot("told_not_taken");
        till.KeyAfterPause("Return");
        return till.WaitWindowGone(kPlainBox);
    }

    // `code` and Enter typed as a reader types them at the list titled
    // `title`: the list stays open, the code kept in its search box (Enter
    // there, reached by Shift+Tab from the list, searches for the code).
    void ScanAtTheList(const std::string& code, const std::string& title) {
        const unsigned long list = till.FindWindow(title);
        const size_t searches = till.StatementCount(code);
        till.Key(ScannerKeys({code}), 8);
        Pause();
        Shot("scan_at_the_list");
        ASSERT_EQ(till.FindWindow(title), list) << "the scan's Enter closed the list";
        till.KeyAfterPause("shift+Tab");
        till.KeyAfterPause("Return");
        EXPECT_TRUE(till.WaitFor("a search for the code kept in the search box",
                                 [&] { return till.StatementCount(code) > searches; }, 30s));
        EXPECT_EQ(till.FindWindow(title), list);
    }

    // The sale on screen paid in cash by the keyboard (F8, Tab x7, Space).
    bool PayCash() {
        const long long before = Slips();
        till.KeyAfterPause("F8");
        if (!WithKeyboard(kCashDialog)) return false;
        till.Key(Tabs(kTabsToOk) + "space");
        if (!till.WaitFor("the cash sale stored", [&] { return Slips() > before; })) return false;
        if (!till.WaitWindowGone(kCashDialog)) return false;
        EXPECT_EQ(Text("select cast(MeaChul_Amt as integer) from Sale_MeaChulM where Sl_No = (select max(Sl_No) "
                       "from Sale_MeaChulM)"),
                  std::to_string(total_));
        total_ = 0;
        return true;
    }
};

// The next customer's first code, typed as the payment is confirmed with the
// keyboard, reaches the sale screen whole: in the same stream as the
// confirming Space (8 ms behind it), in a stream of its own (xdotool's start
// behind it), by card, and with the till stopped from the confirm until the
// code was typed.
TEST_P(KeysWhereMeant, AScanRightBehindThePaymentsConfirmArrivesWhole) {
    struct Case {
        const char* what;
        const char* key;     // F8 cash, F7 card
        const char* dialog;
        bool oneStream;      // the code in the confirm's own stream of keys
        bool stopped;        // the till stopped from the confirm to the code's end
        bool wmStopped;      // the window manager stopped from the confirm to the code's end
        int goods;           // the demo's goods sold, then the next customer's
    };
    const Case cases[] = {
        {"cash, one stream", "F8", kCashDialog, true, false, false, 31},
        {"cash, a stream of its own", "F8", kCashDialog, false, false, false, 33},
        {"card, one stream", "F7", kCardDialog, true, false, false, 35},
        {"cash, the till stopped", "F8", kCashDialog, false, true, false, 37},
        {"card, the till stopped", "F7", kCardDialog, false, true, false, 39},
        {"cash, the window manager slow", "F8", kCashDialog, false, false, true, 59},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.wmStopped && !till.HasWindowManager()) continue;
        const std::string sold = DemoBarcode(c.goods), next = DemoBarcode(c.goods + 1);
        ASSERT_TRUE(Scan(sold));
        const long long slips = Slips();
        till.KeyAfterPause(c.key);
        ASSERT_NE(WithKeyboard(c.dialog), 0UL);
        if (c.key == std::string("F7")) till.TypeText(kCardNo, 8);
        const size_t lookups = Lookups();
        const std::string confirm = Tabs(kTabsToOk) + "space";
        if (c.oneStream) {
            till.Key(confirm + " " + ScannerKeys({next}), 8);
        } else {
            till.Key(confirm, 8);
            if (c.stopped) till.PauseTill();
            if (c.wmStopped) {
                // The dialog closes while the window manager is held up: the
                // code comes before it could hand the keyboard on, with the
                // pointer over no window of the till's (the title bar).
                till.PointerTo(200, 0);
                till.PauseWindowManager();
                till.WaitFor("the dialog closed", [&] { return Slips() > slips; });
                Pause();
            }
            till.Key(ScannerKeys({next}), 8);
            if (c.stopped) till.ResumeTill();
            if (c.wmStopped) till.ResumeWindowManager();
        }
        ASSERT_TRUE(till.WaitFor("the sale stored", [&] { return Slips() > slips; }));
        EXPECT_EQ(LastSlipLines(), sold + " x 1");
        total_ = Price(next);
        ASSERT_TRUE(WaitTotal(std::string(c.what) + ": the next customer's code"));
        Shot(std::string("next_code_") + std::to_string(c.goods));
        EXPECT_EQ(Lookups(), lookups + 1) << "the code was looked up in pieces, or not once";
        EXPECT_EQ(till.FindWindow(c.dialog), 0UL);
        ASSERT_TRUE(PayCash());
        EXPECT_EQ(LastSlipLines(), next + " x 1");
    }
    EXPECT_EQ(Number("select count(*) from Card_infoM"), 2);
}

// A scan typed while the delete question is up presses none of its buttons:
// the lines stay, and once the cashier answered, a box says the code was not
// taken; scanned again, it is sold.
TEST_P(KeysWhereMeant, AScanAnswersNoDeleteQuestion) {
    const std::string a = DemoBarcode(41), b = DemoBarcode(42), c = DemoBarcode(43);
    ASSERT_TRUE(Scan(a));
    ASSERT_TRUE(Scan(b));
    till.KeyAfterPause("alt+r");  // 삭제: the last line is the active one
    ASSERT_NE(WithKeyboard(kDeleteAsk), 0UL);
    const size_t lookups = Lookups();
    till.Key(ScannerKeys({c}), 8);
    Shot("delete_question_after_scan");
    ASSERT_NE(WithKeyboard(kDeleteAsk), 0UL) << "the scan answered the question";
    till.KeyAfterPause("alt+n");
    ASSERT_TRUE(till.WaitWindowGone(kDeleteAsk));
    ASSERT_TRUE(ToldNotTaken());
    EXPECT_EQ(Lookups(), lookups) << "the code typed at the question was looked up";
    ASSERT_TRUE(WaitTotal("the lines kept"));
    ASSERT_TRUE(Scan(c));
    ASSERT_TRUE(PayCash());
    EXPECT_EQ(LastSlipLines(), a + " x 1, " + b + " x 1, " + c + " x 1");
}

// A scan typed while an OK-only box is up ("조회하신 전표가 존재하지
// 않습니다.", after a slip the books do not hold) does not close it; the
// slip's text stays in the barcode box selected, and the next scan replaces it.
TEST_P(KeysWhereMeant, AScanClosesNoBoxAndReplacesARefusedSlip) {
    const std::string a = DemoBarcode(44), b = DemoBarcode(45);
    ASSERT_TRUE(Scan(a));
    const size_t lookups = Lookups();
    till.KeyAfterPause(ScannerKeys({kNoSlip}));
    const unsigned long box = WithKeyboard(kPlainBox);
    ASSERT_NE(box, 0UL);
    till.Key(ScannerKeys({b}), 8);
    Shot("slip_box_after_scan");
    ASSERT_EQ(till.FindWindow(kPlainBox), box) << "the scan closed the box";
    till.KeyAfterPause("Return");
    ASSERT_TRUE(ToldNotTaken(box));
    EXPECT_EQ(Lookups(), lookups);
    // The refused slip is still in the box, all of it selected: the scan
    // replaces it.
    ASSERT_TRUE(Scan(b));
    EXPECT_EQ(Lookups(), lookups + 1);
    ASSERT_TRUE(PayCash());
    EXPECT_EQ(LastSlipLines(), a + " x 1, " + b + " x 1");
}

// After a card reply nobody could read (1777: the double answers it
// garbled), the same card for the same amount asks before it is sent again.
// A scan typed while that question is up sends nothing, nor do codes that
// begin with its buttons' letters (y..., n...): the card host sees one
// request only. Then a code typed while the till waits for the host's reply
// (the double holds it 3 s, then garbles it: 1333) is typed at the box that
// comes after the wait: once that is answered, a box tells the code was not
// taken.
TEST_P(KeysWhereMeant, AScanSendsNoCardRequestAgain) {
    ASSERT_TRUE(Scan(kWater));
    till.KeyAfterPause("1 7 7 7 F3");  // the line's price
    total_ = 1777;
    ASSERT_TRUE(WaitTotal("the price 1777"));
    till.KeyAfterPause("F7");
    const unsigned long dialog = WithKeyboard(kCardDialog);
    ASSERT_NE(dialog, 0UL);
    till.TypeText(kCardNo, 8);
    till.Key(Tabs(kTabsToOk) + "space");
    ASSERT_TRUE(till.WaitFor("the host asked for 1777", [&] { return HostRequests() == 1; }));
    // The boxes up to the one that says the outcome is unknown.
    for (bool unknown = false; !unknown;) {
        std::string title;
        ASSERT_TRUE(till.WaitFor("a box after the unclear reply", [&] {
            for (const char* t : {kUnknownBox, kPlainBox})
                if (till.FindWindow(t)) {
                    title = t;
                    return true;
                }
            return false;
        }));
        ASSERT_NE(WithKeyboard(title), 0UL);
        till.KeyAfterPause("Return");
        ASSERT_TRUE(till.WaitWindowGone(title));
        unknown = title == kUnknownBox;
    }
    Shot("unclear_reply");
    // The same card again, and 승인요청: the question.
    ASSERT_NE(WithKeyboard(kCardDialog), 0UL);
    till.ClickAt(dialog, kCardNoX, kCardNoY);
    till.TypeText(kCardNo, 8);
    till.ClickAt(dialog, kPayOkX, kPayOkY);
    ASSERT_NE(WithKeyboard(kUnknownBox), 0UL);
    const size_t lookups = Lookups();
    till.Key(ScannerKeys({DemoBarcode(46)}), 8);
    // Codes that begin with the buttons' letters, each after a pause.
    for (const char* code : {"y1234567", "n1234567"}) {
        Pause();
        till.Key(ScannerKeys({code}), 8);
    }
    Shot("resend_question_after_scan");
    ASSERT_NE(WithKeyboard(kUnknownBox), 0UL) << "the scan answered the question";
    EXPECT_EQ(HostRequests(), 1U) << till.CardHostLog();
    till.KeyAfterPause("alt+n");
    ASSERT_TRUE(till.WaitWindowGone(kUnknownBox));
    ASSERT_TRUE(ToldNotTaken());
    ASSERT_NE(WithKeyboard(kCardDialog), 0UL);
    till.KeyAfterPause("alt+x");
    ASSERT_TRUE(till.WaitWindowGone(kCardDialog));
    EXPECT_EQ(HostRequests(), 1U) << till.CardHostLog();
    EXPECT_EQ(Lookups(), lookups);
    EXPECT_EQ(Number("select count(*) from Card_infoM"), 0);
    ASSERT_TRUE(PayCash());
    EXPECT_EQ(LastSlipLines(), std::string(kWater) + " x 1");
    // A code typed while the host holds its reply (1333: 3 s, then garbled).
    const size_t requests = HostRequests();
    ASSERT_TRUE(Scan(kWater));
    till.KeyAfterPause("1 3 3 3 F3");  // the line's price
    total_ = 1333;
    ASSERT_TRUE(WaitTotal("the price 1333"));
    till.KeyAfterPause("F7");
    ASSERT_NE(WithKeyboard(kCardDialog), 0UL);
    till.TypeText(kCardNo, 8);
    till.Key(Tabs(kTabsToOk) + "space");
    ASSERT_TRUE(till.WaitFor("the host asked for 1333", [&] { return HostRequests() == requests + 1; }));
    const size_t lookupsBefore = Lookups();
    till.Key(ScannerKeys({DemoBarcode(51)}), 8);
    // The unreadable reply's box, the box that tells the code, then the one
    // that says the outcome is unknown.
    int plain = 0;
    for (bool unknown = false; !unknown;) {
        std::string title;
        ASSERT_TRUE(till.WaitFor("a box after the wait", [&] {
            for (const char* t : {kUnknownBox, kPlainBox})
                if (till.FindWindow(t)) {
                    title = t;
                    return true;
                }
            return false;
        }));
        const unsigned long box = WithKeyboard(title);
        ASSERT_NE(box, 0UL);
        Shot("after_wait_" + std::to_string(plain));
        till.KeyAfterPause("Return");
        // The next box may have the same title.
        ASSERT_TRUE(till.WaitFor("the box answered", [&] { return till.FindWindow(title) != box; }));
        unknown = title == kUnknownBox;
        plain += !unknown;
    }
    EXPECT_EQ(plain, 2) << "no box told the code typed during the wait";
    ASSERT_NE(WithKeyboard(kCardDialog), 0UL);
    till.KeyAfterPause("alt+x");
    ASSERT_TRUE(till.WaitWindowGone(kCardDialog));
    EXPECT_EQ(Lookups(), lookupsBefore);
    EXPECT_EQ(HostRequests(), requests + 1) << till.CardHostLog();
    ASSERT_TRUE(PayCash());
    EXPECT_EQ(LastSlipLines(), std::string(kWater) + " x 1");
}

// A Tab (a reader that ends its codes with Tab, or a key pressed by mistake)
// puts the focus on no button: the next two scans are sold, no question comes.
TEST_P(KeysWhereMeant, TabThenTwoScansPressNoButton) {
    const std::string a = DemoBarcode(47), b = DemoBarcode(48), c = DemoBarcode(49);
    ASSERT_TRUE(Scan(a));
    for (const char* tab : {"Tab", "Tab Tab", "Tab Tab Tab", "shift+Tab"}) {
        SCOPED_TRACE(tab);
        const size_t lookups = Lookups();
        till.KeyAfterPause(tab);
        till.Key(ScannerKeys({b, c}), 8);
        total_ += Price(b) + Price(c);
        ASSERT_TRUE(WaitTotal(std::string(tab) + " then two scans"));
        EXPECT_EQ(Lookups(), lookups + 2);
        EXPECT_EQ(till.FindWindow(kHoldBox), 0UL);
        EXPECT_EQ(till.FindWindow(kSale), till.FocusedWindow());
    }
    Shot("after_tabs");
    ASSERT_TRUE(PayCash());
    EXPECT_EQ(LastSlipLines(), a + " x 1, " + b + " x 4, " + c + " x 4");
    EXPECT_EQ(Number("select count(*) from Sale_MeaChulM_POS_BoRyu"), 0);
}

// Text and Tabs in the barcode box, a held key and a selection cost no code:
// - text typed without Enter, then a Tab (the focus goes to the grid), then
//   two scans: the text is set aside with a box that says so, the second
//   scan (typed at that box) is told, the first is looked up whole;
// - a reader set to end its codes with Tab: a Tab behind a code's last key
//   ends it as Enter does, in the barcode box and on the grid (after a Tab
//   by hand); each code is looked up whole, once;
// - Enter held down for a second at a box answers it once: the refused slip
//   is not sent again, and the next scan is sold;
// - text selected with Shift+Home is replaced by the next scan.
TEST_P(KeysWhereMeant, TabsAHeldKeyAndASelectionCostNoCode) {
    {
        SCOPED_TRACE("text, a Tab, two scans");
        const std::string b = DemoBarcode(53), c = DemoBarcode(54);
        const size_t lookups = Lookups();
        till.TypeText("12345", 120);
        till.KeyAfterPause("Tab");
        till.Key(ScannerKeys({b, c}), 8);
        const unsigned long aside = WithKeyboard(kPlainBox);
        ASSERT_NE(aside, 0UL);
        Shot("text_set_aside");
        till.KeyAfterPause("Return");
        ASSERT_TRUE(ToldNotTaken(aside));
        total_ += Price(b);
        ASSERT_TRUE(WaitTotal("the first scan looked up"));
        EXPECT_EQ(Lookups(), lookups + 1);
        ASSERT_TRUE(Scan(c));
        ASSERT_TRUE(PayCash());
        EXPECT_EQ(LastSlipLines(), b + " x 1, " + c + " x 1");
    }
    {
        SCOPED_TRACE("a Tab-suffix reader");
        const std::string a = DemoBarcode(55), b = DemoBarcode(56), c = DemoBarcode(57);
        const size_t lookups = Lookups();
        std::string keys;
        for (char ch : a) keys += std::string(1, ch) + " ";
        keys += "Tab " + ScannerKeys({b});
        for (char ch : c) keys += std::string(1, ch) + " ";
        till.Key(keys + "Tab", 8);
        total_ += Price(a) + Price(b) + Price(c);
        ASSERT_TRUE(WaitTotal("three codes"));
        EXPECT_EQ(Lookups(), lookups + 3);
        // A Tab by hand puts the focus on the grid: the next two codes, each
        // ended by a Tab, are taken there too.
        till.KeyAfterPause("Tab");
        keys.clear();
        for (char ch : a + "\t" + b + "\t") keys += ch == '\t' ? "Tab " : std::string(1, ch) + " ";
        till.Key(keys, 8);
        total_ += Price(a) + Price(b);
        ASSERT_TRUE(WaitTotal("two codes ended by Tab on the grid"));
        EXPECT_EQ(Lookups(), lookups + 5);
        EXPECT_EQ(till.FindWindow(kPlainBox), 0UL);
        ASSERT_TRUE(PayCash());
        EXPECT_EQ(LastSlipLines(), a + " x 2, " + b + " x 2, " + c + " x 1");
    }
    {
        SCOPED_TRACE("a held Enter");
        const std::string a = DemoBarcode(58), b = DemoBarcode(59);
        ASSERT_TRUE(Scan(a));
        till.KeyAfterPause(ScannerKeys({kNoSlip}));
        ASSERT_NE(WithKeyboard(kPlainBox), 0UL);
        Pause();
        ASSERT_EQ(std::system("xdotool keydown Return sleep 1 keyup Return"), 0);
        ASSERT_TRUE(till.WaitWindowGone(kPlainBox));
        Shot("after_held_enter");
        ASSERT_TRUE(Scan(b));
        EXPECT_EQ(till.FindWindow(kPlainBox), 0UL);
        ASSERT_TRUE(PayCash());
        EXPECT_EQ(LastSlipLines(), a + " x 1, " + b + " x 1");
    }
    {
        SCOPED_TRACE("Shift+Home, then a scan");
        const std::string a = DemoBarcode(60);
        const size_t lookups = Lookups();
        till.TypeText("99999", 120);
        till.KeyAfterPause("shift+Home");
        Pause();
        ASSERT_TRUE(Scan(a));
        EXPECT_EQ(Lookups(), lookups + 1);
        EXPECT_EQ(till.FindWindow(kPlainBox), 0UL);
        ASSERT_TRUE(PayCash());
        EXPECT_EQ(LastSlipLines(), a + " x 1");
    }
    {
        SCOPED_TRACE("a scan at the print dialog");
        const size_t printed = till.PrintedFiles().size();
        till.KeyAfterPause("alt+d");
        const unsigned long day = WithKeyboard(kDayReport);
        ASSERT_NE(day, 0UL);
        till.KeyAfterPause("alt+p");  // 출력: the report's window
        unsigned long report = 0;
        ASSERT_TRUE(till.WaitFor("the report's window", [&] {
            report = till.FocusedWindow();
            return report != 0 && report != day && !till.WindowName(report).empty();
        }));
        const std::string title = till.WindowName(report);
        till.ClickAt(report, kReportPrintX, kReportPrintY);  // 출  력: the print dialog, titled as the report
        unsigned long dialog = 0;
        ASSERT_TRUE(till.WaitFor("the print dialog", [&] {
            dialog = till.FocusedWindow();
            return dialog != 0 && dialog != report && till.WindowName(dialog) == title;
        }));
        Shot("print_dialog");
        till.Key(ScannerKeys({DemoBarcode(61)}), 8);
        till.KeyAfterPause("Escape");
        ASSERT_TRUE(ToldNotTaken());
        Shot("print_dialog_after_scan");
        EXPECT_EQ(till.PrintedFiles().size(), printed) << "the scan's Enter printed the report";
    }
}

// A member card that finds no member (the finder closed with Esc) stays in
// the barcode box selected: the next scan replaces it and is sold.
TEST_P(KeysWhereMeant, AScanAfterAnUnknownMemberCardIsSold) {
    const std::string a = DemoBarcode(50);
    const size_t lookups = Lookups();
    till.Key(ScannerKeys({kRemovedMember}), 8);
    ASSERT_NE(WithKeyboard(kMemberFinder), 0UL);
    Shot("member_finder");
    till.KeyAfterPause("Escape");
    ASSERT_TRUE(till.WaitWindowGone(kMemberFinder));
    ASSERT_TRUE(Scan(a));
    EXPECT_EQ(Lookups(), lookups + 1);
    EXPECT_EQ(till.FindWindow(kMemberFinder), 0UL);
    ASSERT_TRUE(PayCash());
    EXPECT_EQ(LastSlipLines(), a + " x 1");
}

// A member card the books give to two members (made before the register
// refused a card another member holds) asks before the member list opens: a
// code scanned right behind the card answers nothing and opens no list; the
// cashier is told it was not taken, and scanned again it is sold.
TEST_P(KeysWhereMeant, AScanBehindACardOfTwoMembersPicksNoMember) {
    till.Company().Run(
        "insert into Comm_Member (Admin_Code, MID, Off_ID, MName, STTS, membergrade) select Admin_Code, 'M000099', "
        "Off_ID, 'dup', '0', '' from Comm_Member where MID = 'M000003'");
    const std::string a = DemoBarcode(51);
    const size_t lookups = Lookups();
    till.Key(ScannerKeys({kCardOfTwo}), 8);
    ASSERT_NE(WithKeyboard(kCardOfTwoAsk), 0UL);
    till.Key(ScannerKeys({a}), 8);
    Shot("card_of_two_after_scan");
    ASSERT_NE(WithKeyboard(kCardOfTwoAsk), 0UL) << "the scan answered the question";
    EXPECT_EQ(till.FindWindow(kMemberFinder), 0UL);
    till.KeyAfterPause("alt+n");
    ASSERT_TRUE(till.WaitWindowGone(kCardOfTwoAsk));
    ASSERT_TRUE(ToldNotTaken());
    EXPECT_EQ(till.FindWindow(kMemberFinder), 0UL) << "the scan opened the member list";
    EXPECT_EQ(Lookups(), lookups) << "the code typed at the question was looked up";
    ASSERT_TRUE(Scan(a));

    // Answered 예 by the cashier, the list of the two members opens; a code
    // scanned at it picks neither: it stays in the list's search box, and
    // the list stays until the cashier closes it.
    const std::string b = DemoBarcode(52);
    const size_t memberReads = till.StatementCount(kMemberRead);
    till.Key(ScannerKeys({kCardOfTwo}), 8);
    ASSERT_NE(WithKeyboard(kCardOfTwoAsk), 0UL);
    till.KeyAfterPause("alt+y");
    ASSERT_NE(WithKeyboard(kMemberFinder), 0UL);
    Shot("card_of_two_list");
    ScanAtTheList(b, kMemberFinder);
    EXPECT_EQ(till.StatementCount(kMemberRead), memberReads) << "the scan's Enter chose a member";
    till.KeyAfterPause("Escape");
    ASSERT_TRUE(till.WaitWindowGone(kMemberFinder));

    // The code finder's list of the goods named 사과: a code scanned at it
    // picks no goods.
    const size_t lookups2 = Lookups();
    till.TypeText("사과");
    till.Key("Return");
    ASSERT_TRUE(till.WaitFor("the code finder's search", [&] { return Lookups() > lookups2; }, 30s));
    ASSERT_NE(WithKeyboard(kFinder), 0UL);
    ScanAtTheList(b, kFinder);
    till.KeyAfterPause("Escape");
    ASSERT_TRUE(till.WaitWindowGone(kFinder));
    ASSERT_TRUE(PayCash());
    EXPECT_EQ(LastSlipLines(), a + " x 1") << "the scan's Enter picked goods from the list";
}

INSTANTIATE_TEST_SUITE_P(, KeysWhereMeant, kDesktops, DesktopName);

}  // namespace
}  // namespace e2e
