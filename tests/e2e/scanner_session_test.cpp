// A scanner session in a real window, on a bare X display and on a desktop
// with a window manager: keys go only to whatever window has the keyboard, as
// a barcode reader types them (the code, then Enter), with no click and no
// focusing between keys; the till got the keyboard once, when it started.
// About thirty scans are mixed with the code finder (a pick, and a close
// without a pick), the member finder, the number pad, a discount, cash and
// card sales, a declined card, two unclear card replies (one answered with
// Enter, one with Esc, the latter from a silent host the library waits for),
// and a held order recalled. Every scan must reach the database (the goods
// lookup in the statement log) and the screen (the total on the customer
// display); a failure names the step that lost it. Before a key goes to a
// dialog or a box, the test checks that it has the keyboard. The books are
// read at the end: each sale's amount and payment.
//
// Run one desktop alone with its filter, e.g.
//   test_e2e_scanner --gtest_filter='*/WindowManager'
// Pictures: <build>/tests/e2e/screens-scanner/{bare-display,window-manager}.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "erp-sandbox/sandbox.h"
#include "tests/e2e/desktop_fixture.h"
#include "tests/e2e/till_session.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

constexpr const char* kMemberCard = "MQ00000001";  // 홍길동, a grade without a member discount
constexpr const char* kFinder = "상품코드조회";
constexpr const char* kMemberFinder = "회원";
constexpr const char* kPad = "수량변경";
constexpr const char* kDiscount = "매출 할인정보";
constexpr const char* kHoldBox = "보류전환 및 조회";
constexpr const char* kHeldList = "보류 주문정보";
constexpr const char* kReplaceBox = "주문정보 변경";  // a recall over unpaid lines asks first
// The held list's first row, slip-number column (no key recalls a held order).
constexpr int kHeldRowX = 2000, kHeldRowY = 900 + 240 - 260 + 520;

// A sale the session paid, as the books must hold it.
struct Paid {
    std::string slip;
    long long amount;
    const char* kind;  // payment entry kind: 722 cash, 723 card
};

class ScannerSession : public DesktopTest {
protected:
    // A folder of pictures and logs for each test and desktop: the session
    // keeps "bare-display" and "window-manager", the others add their name.
    ScannerSession()
        : DesktopTest(TestName() == "EveryKeyTypedIntoTheFocusedWindowReachesTheTill"
                          ? DesktopFolder()
                          : DesktopFolder() + "-" + TestName(),
                      /*cardPayments=*/true) {}

    void SetUp() override {
        DesktopTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Shot("ready");
    }

    bool WaitStatement(const std::string& what, const std::string& fragment, size_t before) {
        return till.WaitFor(
            what, [&] { return till.StatementCount(fragment) > before; }, 30s);
    }

    // ---- a scanner's keys, into whatever has the keyboard ----

    // The code and Enter: the goods lookup reaches the database and the
    // line's price (the demo's, or `price` set on its line before) the total
    // on the screen.
    bool Scan(const std::string& code, long long price = -1) {
        const std::string step = "scan " + std::to_string(++scans_) + " (" + code + ")";
        const size_t lookups = till.StatementCount(kLookup);
        total_ += price < 0 ? Price(code) : price;
        till.TypeText(code);
        till.Key("Return");
        const bool ok = WaitStatement(step + ": the goods lookup", kLookup, lookups) && WaitTotal(step);
        Shot("scan_" + std::to_string(scans_));
        return ok;
    }

    // Keys for the window titled `title` once it has the keyboard; waits
    // until it closed when `closes`.
    bool KeysTo(const std::string& title, const std::string& keys, bool closes = true) {
        if (!WithKeyboard(title)) return false;
        till.KeyAfterPause(keys);
        return !closes || till.WaitWindowGone(title);
    }

    // The open payment dialog: the card typed (into the card number box it
    // opens with) and 승인요청 pressed by Tab and Space.
    bool PressOk(const char* dialog, const std::string& cardNo = "") {
        if (!WithKeyboard(dialog)) return false;
        if (!cardNo.empty()) till.TypeText(cardNo);
        till.Key(Tabs(kTabsToOk) + "space");
        return true;
    }

    // Pays the sale on screen (F7 card, F8 cash) and waits for its slip.
    bool Pay(const char* key, const char* dialog, const char* kind, const std::string& cardNo = "") {
        const long long before = Slips();
        till.Key(key);
        if (!PressOk(dialog, cardNo)) return false;
        if (!till.WaitWindowGone(dialog) ||
            !till.WaitFor(std::string("the sale paid through ") + dialog + " stored", [&] { return Slips() > before; }))
            return false;
        paid_.push_back({Text("select max(Sl_No) from Sale_MeaChulM"), total_, kind});
        Shot(std::string("paid_") + (kind == std::string("723") ? "card" : "cash"));
        total_ = 0;
        return true;
    }

    // The price of the line last scanned, typed into the barcode box, and F3.
    bool SetPrice(long long price) {
        total_ = price;  // one line on screen, of one unit
        till.TypeText(std::to_string(price));
        till.Key("F3");
        return WaitTotal("the price " + std::to_string(price) + " and F3");
    }

    // The card asked for the sale on screen, and the box that says the
    // outcome is unknown answered with `answer`; the dialog is then closed
    // with Alt+X. `whileAsking` runs once the host has the request.
    bool UnclearReply(const std::string& amount, const std::string& answer,
                      const std::function<void(unsigned long)>& whileAsking = {}) {
        const size_t asked = HostLines("amount " + amount + " ->");
        till.Key("F7");
        const unsigned long dialog = till.WaitWindow(kCardDialog);
        if (!PressOk(kCardDialog, kCardNo)) return false;
        if (!till.WaitFor("the host asked for " + amount,
                          [&] { return HostLines("amount " + amount + " ->") > asked; }))
            return false;
        if (whileAsking) whileAsking(dialog);
        // A silent host lasts the library's whole wait.
        std::string other;
        if (!till.WaitFor(
                "the box \"" + std::string(kUnknownBox) + "\"",
                [&] {
                    if (till.FindWindow(kPlainBox)) other = kPlainBox;
                    return till.FindWindow(kUnknownBox) != 0 || !other.empty();
                },
                90s))
            return false;
        EXPECT_TRUE(other.empty()) << "a box titled " << other << " came before the one saying the outcome is unknown";
        Shot("unknown_" + amount);
        if (!KeysTo(kUnknownBox, answer)) return false;
        // The dialog stays for another try; the cashier closes it.
        Shot("after_" + answer);
        return KeysTo(kCardDialog, "alt+x");
    }

    // Types `text` and Enter into the barcode box: the code finder lists the
    // goods it finds.
    bool OpenFinder(const std::string& text) {
        const size_t searches = till.StatementCount(kLookup);
        till.TypeText(text);
        till.Key("Return");
        if (!WaitStatement("the code finder's search for " + text, kLookup, searches)) return false;
        if (!WithKeyboard(kFinder)) return false;
        Shot("finder");
        return true;
    }

    // Codes as a barcode reader sends them, 5 ms apart, in one stream of
    // key presses: each code's digits, then Return.
    void TypeCodes(const std::vector<std::string>& codes) { till.Key(ScannerKeys(codes), 5); }

    int scans_ = 0;
    std::vector<Paid> paid_;
};

TEST_P(ScannerSession, EveryKeyTypedIntoTheFocusedWindowReachesTheTill) {
    using erp_sandbox::DemoBarcode;
    // The books as the session finds them.
    const long long slips = Slips(), approvals = Number("select count(*) from Card_infoM"),
                    held = Number("select count(*) from Sale_MeaChulM_POS_BoRyu");

    // ---- a cash sale: scans, the finders, the pad and a discount ----
    ASSERT_TRUE(Scan(kWater));
    ASSERT_TRUE(Scan(kWater));
    ASSERT_TRUE(Scan(kWater));  // a third scan of the same goods
    ASSERT_TRUE(Scan(DemoBarcode(16)));

    // The code finder, a pick: Down to its second row, Enter (a cashier's,
    // after a pause: an Enter at a reader's pace picks nothing).
    ASSERT_TRUE(OpenFinder("사과"));
    const long long picked = Number(
        "select cast(G_dn3 as integer) from Comm_Goods where Admin_Code = 'pelmardoxi' and G_Name like '%사과%' "
        "order by G_Name limit 1 offset 1");
    till.Key("Down");
    till.KeyAfterPause("Return");
    ASSERT_TRUE(till.WaitWindowGone(kFinder));
    total_ += picked;
    ASSERT_TRUE(WaitTotal("the code finder's pick"));
    ASSERT_TRUE(Scan(kWater));
    ASSERT_TRUE(Scan(DemoBarcode(2)));

    // The code finder closed without a pick (Esc).
    ASSERT_TRUE(OpenFinder("사과"));
    ASSERT_TRUE(KeysTo(kFinder, "Escape"));
    ASSERT_TRUE(Scan(DemoBarcode(3)));

    // The member finder (F5): the card number and Enter; the one member
    // found is taken without a list.
    const size_t memberReads = till.StatementCount("AS DEPOSIT");
    till.Key("F5");
    ASSERT_NE(WithKeyboard(kMemberFinder), 0UL);
    till.TypeText(kMemberCard);
    till.Key("Return");
    ASSERT_TRUE(WaitStatement("the member's details read", "AS DEPOSIT", memberReads));
    ASSERT_TRUE(till.WaitWindowGone(kMemberFinder));
    Shot("member");
    ASSERT_TRUE(Scan(DemoBarcode(4)));

    // The number pad (F4 on an empty barcode box): keypad 3 and Enter make
    // the line just scanned three units. (The pad maps the numeric keypad's
    // digits; the main keyboard's reach only a number box the user chose.)
    till.Key("F4");
    ASSERT_TRUE(KeysTo(kPad, "KP_3 Return"));
    total_ += 2 * Price(DemoBarcode(4));
    ASSERT_TRUE(WaitTotal("the quantity 3 from the number pad"));
    Shot("quantity_3");

    // A discount of 500 won (F6, the amount, Alt+S); the display shows the
    // amount to pay at once.
    const size_t discounts = till.StatementCount("'90001'");
    till.Key("F6");
    ASSERT_NE(WithKeyboard(kDiscount), 0UL);
    till.TypeText("500");
    till.Key("alt+s");
    ASSERT_TRUE(till.WaitWindowGone(kDiscount));
    ASSERT_TRUE(WaitStatement("the discount line", "'90001'", discounts));
    total_ -= 500;
    ASSERT_TRUE(WaitTotal("the discount"));
    Shot("discount");
    ASSERT_TRUE(Scan(DemoBarcode(5)));
    ASSERT_TRUE(Pay("F8", kCashDialog, "722"));
    const std::string firstSlip = paid_.back().slip;

    // ---- a card sale ----
    for (int goods : {6, 7, 6, 12, 7}) ASSERT_TRUE(Scan(DemoBarcode(goods)));
    ASSERT_TRUE(Pay("F7", kCardDialog, "723", kCardNo));

    // ---- a declined card (an amount ending in 444), then paid in cash ----
    ASSERT_TRUE(Scan(kWater));
    ASSERT_TRUE(SetPrice(1444));
    const size_t declined = HostLines("amount 00001444 ->");
    till.Key("F7");
    ASSERT_TRUE(PressOk(kCardDialog, kCardNo));
    ASSERT_TRUE(till.WaitFor("the host's refusal", [&] { return HostLines("amount 00001444 ->") > declined; }));
    Shot("declined");
    ASSERT_TRUE(KeysTo(kCardDialog, "alt+x"));
    ASSERT_TRUE(Scan(kWater, 1444));  // a second unit at the price set
    ASSERT_TRUE(Pay("F8", kCashDialog, "722"));

    // ---- an unclear reply (666) answered with Enter, then a card payment ----
    ASSERT_TRUE(Scan(kWater));
    ASSERT_TRUE(SetPrice(1666));
    ASSERT_TRUE(UnclearReply("00001666", "Return"));
    ASSERT_TRUE(Scan(kWater, 1666));
    ASSERT_TRUE(Pay("F7", kCardDialog, "723", kCardNo));

    // ---- a silent host (555) answered with Esc: the dialog stays painted
    // while the library waits ----
    ASSERT_TRUE(Scan(kWater));
    ASSERT_TRUE(SetPrice(1555));
    ASSERT_TRUE(UnclearReply("00001555", "Escape", [&](unsigned long dialog) {
        Shot("asking_silent_host");
        EXPECT_TRUE(till.InFront(dialog)) << "the payment dialog is hidden while the host is asked";
        const double black = till.BlackShare(dialog);
        EXPECT_GE(black, 0.0) << "the payment dialog's rectangle could not be read";
        EXPECT_LT(black, 0.5) << "the payment dialog is not painted while the host is asked: " << black * 100
                              << "% of it black";
    }));
    ASSERT_TRUE(Scan(kWater, 1555));
    ASSERT_TRUE(Scan(DemoBarcode(8)));
    ASSERT_TRUE(Pay("F8", kCashDialog, "722"));

    // ---- hold (Alt+B, 예), a new scan, recall (Alt+B, 아니요, the list) ----
    ASSERT_TRUE(Scan(DemoBarcode(9)));
    ASSERT_TRUE(Scan(DemoBarcode(10)));
    const long long heldTotal = total_;
    till.Key("alt+b");
    ASSERT_TRUE(KeysTo(kHoldBox, "alt+y"));
    ASSERT_TRUE(till.WaitFor("the held order stored",
                             [&] { return Number("select count(*) from Sale_MeaChulM_POS_BoRyu") == held + 1; }));
    ASSERT_TRUE(KeysTo(kPlainBox, "Return"));  // "보류주문건 저장이 완료되었습니다."
    Shot("held");
    total_ = 0;
    ASSERT_TRUE(Scan(DemoBarcode(11)));
    till.Key("alt+b");
    ASSERT_TRUE(KeysTo(kHoldBox, "alt+n"));
    const unsigned long list = WithKeyboard(kHeldList);
    ASSERT_NE(list, 0UL);
    Shot("held_list");
    // No key recalls a held order: the row's number is double-clicked.
    till.ClickAt(list, kHeldRowX, kHeldRowY, /*doubleClick=*/true);
    ASSERT_TRUE(KeysTo(kReplaceBox, "alt+y"));
    ASSERT_TRUE(till.WaitWindowGone(kHeldList));
    total_ = heldTotal;
    ASSERT_TRUE(WaitTotal("the recalled order"));
    Shot("recalled");
    ASSERT_TRUE(Scan(kWater));
    ASSERT_TRUE(Pay("F8", kCashDialog, "722"));
    const std::string recalledSlip = paid_.back().slip;

    // ---- a last card sale ----
    for (int goods : {1, 2, 3, 1, 2}) ASSERT_TRUE(Scan(DemoBarcode(goods)));
    ASSERT_TRUE(Pay("F7", kCardDialog, "723", kCardNo));
    EXPECT_GE(scans_, 30);

    // ---- the books ----
    EXPECT_EQ(Slips() - slips, static_cast<long long>(paid_.size()));
    size_t cards = 0;
    for (const Paid& p : paid_) {
        SCOPED_TRACE(p.slip);
        const std::string of = " where Sl_No = '" + p.slip + "'";
        EXPECT_EQ(Text("select cast(MeaChul_Amt as integer) from Sale_MeaChulM" + of), std::to_string(p.amount));
        EXPECT_EQ(Text("select group_concat(subul_kind || ':' || cast(hap_amt as integer)) from Acct_IpJi_Info" + of),
                  std::string(p.kind) + ":" + std::to_string(p.amount));
        if (p.kind == std::string("723")) {
            ++cards;
            EXPECT_EQ(Text("select auth_gibun || ':' || cast(amount as integer) from Card_infoM where sl_no = '" +
                           p.slip + "'"),
                      "1100:" + std::to_string(p.amount));
        }
    }
    // The refused and unclear requests left no approval in the books.
    EXPECT_EQ(Number("select count(*) from Card_infoM") - approvals, static_cast<long long>(cards));
    // The first sale: three units from the pad, the discount line, the member.
    const std::string first = " where Sl_No = '" + firstSlip + "'";
    EXPECT_EQ(Text("select cast(G_Qty as integer) from Sale_MeaChulT" + first + " and G_Code = '" +
                   erp_sandbox::DemoGoodsCode(4) + "'"),
              "3");
    EXPECT_EQ(Text("select cast(sum(Amt) as integer) from Sale_MeaChulT" + first + " and Amt < 0"), "-500");
    EXPECT_EQ(Text("select OffSet_Sl_No from Sale_MeaChulM_POS_BoRyu order by rowid desc limit 1"), recalledSlip);
}

// Keys that come while the till works on a scan wait their turn: the till is
// stopped (as a loaded machine holds it up) while the keys of a code, its
// Enter and what the cashier does next are typed, then goes on and meets
// them all at once.

// The next code reaches the emptied barcode box whole.
TEST_P(ScannerSession, CodesTypedWhileTheTillWorksArriveWhole) {
    using erp_sandbox::DemoBarcode;
    // The statement log hides the middle of a number that could be a card's,
    // so a code cut short shows as a lookup of its tail.
    auto lookedUp = [&](const std::string& code) { return till.StatementCount("'%" + code + "%'"); };

    // A code, its Enter and the first digits of the next code arrive while
    // the till is stopped; the rest of the code comes once it went on.
    const std::string first = DemoBarcode(21), second = DemoBarcode(22);
    const size_t lookups = till.StatementCount(kLookup);
    till.PauseTill();
    TypeCodes({first});
    till.TypeText(second.substr(0, 5), 5);
    till.ResumeTill();
    total_ += Price(first);
    ASSERT_TRUE(WaitTotal("the code typed before the till went on"));
    till.TypeText(second.substr(5), 5);
    till.Key("Return");
    total_ += Price(second);
    ASSERT_TRUE(WaitTotal("the next code, its first digits typed while the till worked"));
    EXPECT_EQ(till.StatementCount(kLookup), lookups + 2) << "each code is one lookup";
    EXPECT_EQ(lookedUp(second.substr(5)), 0U) << "the second code was looked up without its first digits";
    Shot("stopped_between_codes");

    // Two codes back to back at 5 ms a key, the till stopped while they come
    // and not.
    const std::string third = DemoBarcode(23), fourth = DemoBarcode(24);
    till.PauseTill();
    TypeCodes({third, fourth});
    till.ResumeTill();
    total_ += Price(third) + Price(fourth);
    ASSERT_TRUE(WaitTotal("two codes typed back to back while the till was stopped"));
    const std::string fifth = DemoBarcode(25), sixth = DemoBarcode(26);
    TypeCodes({fifth, sixth});
    total_ += Price(fifth) + Price(sixth);
    ASSERT_TRUE(WaitTotal("two codes typed back to back"));
    Shot("back_to_back");
    ASSERT_TRUE(Pay("F8", kCashDialog, "722"));
    EXPECT_EQ(LastSlipLines(), first + " x 1, " + second + " x 1, " + third + " x 1, " + fourth + " x 1, " + fifth +
                                   " x 1, " + sixth + " x 1");
}

// F4 and F7 act on the sale with the line just scanned.
TEST_P(ScannerSession, FunctionKeysRightAfterAScanFindItsLine) {
    using erp_sandbox::DemoBarcode;
    // F4 right behind a scan's Enter: the number pad for the line just
    // scanned, not the code read as a quantity.
    till.PauseTill();
    TypeCodes({kWater});
    till.Key("F4");
    till.ResumeTill();
    ASSERT_TRUE(KeysTo(kPad, "KP_2 Return"));
    total_ += 2 * Price(kWater);
    ASSERT_TRUE(WaitTotal("F4 right after a scan, and 2"));
    EXPECT_EQ(till.FindWindow(kPlainBox), 0UL) << "a box came instead of the number pad";

    // F7 right behind a scan's Enter: the payment of the sale with that line.
    const std::string last = DemoBarcode(27);
    const long long slips = Slips();
    till.PauseTill();
    TypeCodes({last});
    till.Key("F7");
    till.ResumeTill();
    total_ += Price(last);
    ASSERT_TRUE(PressOk(kCardDialog, kCardNo));
    ASSERT_TRUE(till.WaitWindowGone(kCardDialog));
    ASSERT_TRUE(till.WaitFor("the card sale stored", [&] { return Slips() > slips; }));
    Shot("f7_after_scan");
    EXPECT_EQ(LastSlipLines(), std::string(kWater) + " x 2, " + last + " x 1");
    EXPECT_EQ(Text("select cast(MeaChul_Amt as integer) from Sale_MeaChulM where Sl_No = (select max(Sl_No) from "
                   "Sale_MeaChulM)"),
              std::to_string(total_));
    EXPECT_EQ(Text("select cast(amount as integer) from Card_infoM where sl_no = (select max(Sl_No) from "
                   "Sale_MeaChulM)"),
              std::to_string(total_));
}

INSTANTIATE_TEST_SUITE_P(, ScannerSession, kDesktops, DesktopName);

}  // namespace
}  // namespace e2e
