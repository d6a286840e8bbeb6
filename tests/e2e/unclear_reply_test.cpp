// After a card reply nobody can read (a field short, garbled, silence, the
// line dropped), in a real window: the cashier is told that the outcome is
// unknown, closes the payment dialog, and goes on selling: the next scan is
// looked up and added to the sale, and a card payment of the sale succeeds.
// The card-host double answers by the amount's last three digits, so the
// price of the scanned goods is changed (F3) to an amount that ends in them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/e2e/till_session.h"

namespace {

using e2e::kWater;
using e2e::kSale;
using e2e::kCardDialog;
using e2e::kCardNoX;
using e2e::kCardNoY;
using e2e::kLookup;
using e2e::kPayOkX;
using e2e::kPayOkY;
using e2e::kPlainBox;
using e2e::kUnknownBox;
using e2e::Shown;

constexpr const char* kCardNo = "9410123456781234=2512101";

struct Unclear {
    const char* price;    // the line's price: the amount the host reads
    const char* hostLog;  // what the double logs of its answer
};
const Unclear kUnclearReplies[] = {
    {"1666", "amount 00001666 -> approved"},    // its reply one field short
    {"1777", "amount 00001777 -> other reply"},  // garbled
    {"1888", "amount 00001888 -> line dropped"},
    {"1555", "amount 00001555 -> no reply"},  // the library gives up after its wait
};

class UnclearReply : public e2e::TillTest {
protected:
    // On a desktop: a window manager keeps the dialog above the sale screen.
    UnclearReply() : TillTest(true, true) {}

    long long Slips() { return till.Count("select count(*) from Sale_MeaChulM"); }
    // Requests the card-host double has been sent so far.
    size_t Requests() {
        const std::string log = till.CardHostLog();
        size_t n = 0;
        for (size_t at = log.find("request "); at != std::string::npos; at = log.find("request ", at + 1)) ++n;
        return n;
    }
    unsigned long SaleWindow() { return till.WaitWindow(kSale); }

    std::string DisplayedTotal() { return till.DisplayedTotal(); }
    bool WaitTotal(const std::string& total) {
        return till.WaitFor("the total " + total + " on the customer display",
                            [&] { return DisplayedTotal() == total; });
    }

    // A scan into the sale screen: the goods lookup reaches the database and
    // the sale's total becomes `total`.
    bool Scan(const std::string& code, const std::string& total) {
        till.Focus(SaleWindow());
        const size_t lookups = till.StatementCount(kLookup);
        till.TypeText(code);
        till.Key("Return");
        return till.WaitFor("the goods lookup of " + code, [&] { return till.StatementCount(kLookup) > lookups; }) &&
               WaitTotal(total);
    }

    // What xdotool answers to `args` (its first line), on the till's display.
    static std::string Xdo(const std::string& args) {
        std::string out;
        if (FILE* p = popen(("xdotool " + args + " 2>/dev/null").c_str(), "r")) {
            char buf[256];
            for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
            pclose(p);
        }
        return out.substr(0, out.find('\n'));
    }
    // The cashier turns to the sale screen while the dialog is open (the
    // window manager is asked to activate it, as a click on its task or
    // Alt+Tab asks). (No --sync: the focus does not stay there.)
    void TurnToSaleScreen() { Xdo("windowactivate " + std::to_string(SaleWindow())); }

    // The card typed into the open dialog's card number box and 승인요청 pressed.
    void AskAgain(unsigned long dialog, const std::string& cardNo) {
        till.Focus(dialog);
        till.ClickAt(dialog, kCardNoX, kCardNoY);
        till.TypeText(cardNo);
        till.ClickAt(dialog, kPayOkX, kPayOkY);
    }

    // Opens the card dialog (F7), types the card and presses 승인요청.
    unsigned long AskApproval(const std::string& cardNo) {
        till.Focus(SaleWindow());
        till.Key("F7");
        const unsigned long w = till.WaitWindow(kCardDialog);
        if (!w) return 0;
        till.Focus(w);
        till.TypeText(cardNo);  // the card number box has the focus
        till.ClickAt(w, kPayOkX, kPayOkY);
        return w;
    }

    // Answers the boxes an unclear reply brings (a garbled one says so
    // first) with Esc, up to the box that tells the outcome is unknown.
    bool CloseBoxesUpToUnknown(const std::string& shot) {
        for (int box = 0; box < 3; ++box) {
            unsigned long id = 0;
            std::string title;
            // Silence lasts the library's whole wait for the host.
            if (!till.WaitFor("a box after the card request", [&] {
                    for (const char* t : {kUnknownBox, kPlainBox})
                        if ((id = till.FindWindow(t)) != 0) {
                            title = t;
                            return true;
                        }
                    return false;
                }))
                return false;
            if (title == kUnknownBox) till.Shot(shot);
            till.Focus(id);
            till.KeyAfterPause("Escape");
            till.WaitWindowGone(title);
            if (title == kUnknownBox) return true;
        }
        ADD_FAILURE() << "no box told that the card outcome is unknown";
        return false;
    }

};

TEST_F(UnclearReply, TheNextScanIsAddedAndTheNextCardPaymentGranted) {
    int shot = 0;
    for (const Unclear& u : kUnclearReplies) {
        SCOPED_TRACE(u.price);
        const std::string name = std::string("unclear_") + u.price;
        const int price = std::stoi(u.price);
        // One line of water at the price the host reads as unclear.
        ASSERT_TRUE(Scan(kWater, "4,200"));
        till.TypeText(u.price);
        till.Key("F3");
        ASSERT_TRUE(WaitTotal(Shown(price)));
        const long long slips = Slips();
        ASSERT_NE(AskApproval(kCardNo), 0UL);
        ASSERT_TRUE(CloseBoxesUpToUnknown(std::to_string(++shot) + "_" + name + "_box"));
        EXPECT_NE(till.CardHostLog().find(u.hostLog), std::string::npos) << till.CardHostLog();
        // The dialog stays for another try. Esc closes no payment dialog:
        // the cashier's Esc leaves it open, and the same card for the same
        // amount is asked about before anything is sent again.
        const unsigned long dialog = till.WaitWindow(kCardDialog);
        ASSERT_NE(dialog, 0UL);
        // Turned to the sale screen, the cashier finds the open dialog back
        // in front of it with the keyboard, not hidden behind it.
        TurnToSaleScreen();
        ASSERT_TRUE(till.WaitFor("the payment dialog back in front with the keyboard",
                                 [&] { return Xdo("getwindowfocus") == std::to_string(dialog); }));
        till.Key("Escape");
        const size_t requests = Requests();
        AskAgain(dialog, kCardNo);
        const unsigned long ask = till.WaitWindow(kUnknownBox);
        ASSERT_NE(ask, 0UL) << "the dialog did not stay open after Esc";
        till.Shot(std::to_string(++shot) + "_" + name + "_ask_again");
        till.Focus(ask);
        till.Key("alt+n");  // 아니요: nothing is sent
        ASSERT_TRUE(till.WaitWindowGone(kUnknownBox));
        EXPECT_EQ(Requests(), requests);
        // The cashier closes the dialog (Alt+X).
        ASSERT_NE(till.FindWindow(kCardDialog), 0UL);
        till.Focus(dialog);
        till.Key("alt+x");
        ASSERT_TRUE(till.WaitWindowGone(kCardDialog));
        EXPECT_EQ(Slips(), slips);

        // The next scan is looked up and added: one more unit of the line.
        ASSERT_TRUE(Scan(kWater, Shown(2 * price))) << "after the unclear reply to " << u.price;
        till.Shot(std::to_string(++shot) + "_" + name + "_scanned");
        // And the sale (two units at that price) is paid by card.
        ASSERT_NE(AskApproval(kCardNo), 0UL);
        ASSERT_TRUE(till.WaitFor("the card sale stored", [&] { return Slips() > slips; }));
        till.WaitWindowGone(kCardDialog);
        till.Shot(std::to_string(++shot) + "_" + name + "_paid");
        const std::string slip = till.Value("select max(Sl_No) from Sale_MeaChulM");
        const std::string twice = std::to_string(2 * price);
        EXPECT_EQ(till.Value("select MeaChul_Amt from Sale_MeaChulM where Sl_No = '" + slip + "'"), twice);
        EXPECT_EQ(till.Value("select sum(G_Qty) from Sale_MeaChulT where Sl_No = '" + slip + "'"), "2");
        EXPECT_EQ(till.Value("select auth_gibun || ':' || amount from Card_infoM where sl_no = '" + slip + "'"),
                  "1100:" + twice);
    }
}

}  // namespace
