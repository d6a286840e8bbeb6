// A day at the till in a real window: the built Moriq_POS on a fresh sandbox,
// driven by keys and clicks as a cashier drives it. After each step the
// sandbox's tables (and the card host's log) must show what the step did; a
// picture of the screen after each step lands in <build>/tests/e2e/screens.
//
// A step is one member function of TillWindow: it acts, waits for the state
// it needs, checks the sandbox and takes its picture. A new step is a new
// function and a line in the test that runs the day.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/till_session.h"

namespace {

using e2e::kWater;
using e2e::kSale;
using e2e::kCardDialog;
using e2e::kCardNo;
using e2e::kCardNoX;
using e2e::kCardNoY;
using e2e::kCashDialog;
using e2e::kPayOkX;
using e2e::kPayOkY;

constexpr const char* kRecoveryBox = "미완료 승인 처리";  // the start-up's report on unsettled card grants

// Places of the controls the cashier clicks, in twips within their window.
constexpr int kCardCancelX = 12645 + 390, kCardCancelY = 120 + 277;  // sale screen: 승인취소
// The payment dialog: the option 카드/현금 (in the payment-kind frame of the
// right-hand panel), the cash box and the card-number box.
constexpr const char* kCardAndCashDialog = "카드/현금 결제";
constexpr int kCardAndCashX = 5040 + 120 + 1740 + 300, kCardAndCashY = 170 + 780 + 150 + 135;
constexpr int kCashBoxX = 1380 + 1080, kCashBoxY = 1130 + 210;
// The lists: a point in the slip-number column, the middle of the first data
// row below each grid's top (header 240, rows 520 high), one row further on.
constexpr int kListSlipX = 2000;
constexpr int kEarlierSalesGridTop = 1020 + 240 - 260, kHeldGridTop = 900 + 240 - 260, kRowTwips = 520;

class TillWindow : public e2e::TillTest {
protected:
    void SetUp() override {
        TillTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        till.Shot("00_ready");
    }

    std::string Text(const std::string& sql) { return till.Value(sql); }
    long long Number(const std::string& sql) { return till.Count(sql); }
    long long Slips() { return Number("select count(*) from Sale_MeaChulM"); }
    std::string LastSlip() { return Text("select max(Sl_No) from Sale_MeaChulM"); }
    bool WaitStatement(const std::string& what, const std::string& fragment, size_t before) {
        return till.WaitFor(what, [&] { return till.StatementCount(fragment) > before; });
    }
    unsigned long SaleWindow() { return till.WaitWindow(kSale); }

    // The card-host double's log lines about requests of `kind` ("1100",
    // "1102"), oldest first.
    std::vector<std::string> HostLines(const std::string& kind) { return till.CardHostLines("request " + kind + " "); }
    // The approval number the host granted in `line` ("... -> approved N"),
    // "" when it granted none.
    static std::string Granted(const std::string& line) {
        static const std::regex approved("-> approved ([0-9]+)");
        std::smatch m;
        return std::regex_search(line, m, approved) ? m[1].str() : "";
    }
    // Whether the host's `line` is a cancel of `amount` (as the host reads
    // it, "00004200") that matched the approval `authNo` and was granted.
    static bool CancelMatched(const std::string& line, const std::string& amount, const std::string& authNo) {
        return line.find("request 1102 terminal DEMO0001 amount " + amount + " -> approved ") != std::string::npos &&
               line.find("(matches approval " + authNo + ", card ") != std::string::npos;
    }

    // The barcode box has the focus on the sale screen: a scan types the code
    // and Enter, as a barcode reader does; the goods lookup answers.
    void Scan(const std::string& code) {
        till.Focus(SaleWindow());
        const size_t lookups = till.StatementCount("select G.G_Code");
        till.TypeText(code);
        till.Key("Return");
        WaitStatement("the goods lookup of " + code, "select G.G_Code", lookups);
    }

    // Opens the payment dialog by its key, presses its OK button and waits
    // until the dialog closed and a new slip is stored.
    std::string Pay(const char* key, const char* dialog, const std::string& cardNo = "") {
        const long long before = Slips();
        till.Focus(SaleWindow());
        till.Key(key);
        const unsigned long w = till.WaitWindow(dialog);
        if (!w) return "";
        till.Focus(w);
        if (!cardNo.empty()) till.TypeText(cardNo);  // the card number box has the focus
        till.ClickAt(w, kPayOkX, kPayOkY);
        till.WaitWindowGone(dialog);
        till.WaitFor("the sale stored", [&] { return Slips() > before; });
        return LastSlip();
    }

    // A question box answered by its button's access key.
    void Answer(const std::string& title, const std::string& key) {
        const unsigned long box = till.WaitWindow(title);
        if (!box) return;
        till.Focus(box);
        till.KeyAfterPause(key);
        till.WaitWindowGone(title);
    }

    // Every file the printers wrote, when the sandbox's configuration has a
    // file printer; until then only noted.
    void ExpectPrinted(const std::string& what, size_t atLeast) {
        if (till.PrintFolders().empty()) {
            std::printf("note: the sandbox's configuration chooses no file printer; %s not checked\n", what.c_str());
            return;
        }
        till.WaitFor(what, [&] { return till.PrintedFiles().size() >= atLeast; });
    }

    // ---- the steps of the day ----

    // A scan and a cash payment: the whole sale, its line and its cash entry.
    void CashSale() {
        Scan(kWater);
        till.Shot("01_scanned");
        cashSlip = Pay("F8", kCashDialog);
        ASSERT_FALSE(cashSlip.empty());
        till.Shot("02_cash_paid");
        EXPECT_EQ(Text("select MeaChul_Amt from Sale_MeaChulM where Sl_No = '" + cashSlip + "'"), "4200");
        EXPECT_EQ(Number("select count(*) from Sale_MeaChulT where Sl_No = '" + cashSlip + "'"), 1);
        EXPECT_EQ(Text("select G_Name from Sale_MeaChulT where Sl_No = '" + cashSlip + "'"), "생수 1");
        EXPECT_EQ(Entries(cashSlip), "722:4200");
        ExpectPrinted("the cash sale's receipt", 1);
    }

    // A card payment: the approval reaches the host and is kept with the sale.
    void CardSale() {
        const size_t printed = till.PrintedFiles().size();
        Scan(kWater);
        cardSlip = Pay("F7", kCardDialog, kCardNo);
        ASSERT_FALSE(cardSlip.empty());
        till.Shot("03_card_paid");
        EXPECT_EQ(Entries(cardSlip), "723:4200");
        EXPECT_EQ(Text("select auth_gibun || ':' || amount from Card_infoM where sl_no = '" + cardSlip + "'"),
                  "1100:4200");
        const std::vector<std::string> granted = HostLines("1100");
        ASSERT_EQ(granted.size(), 1U) << till.CardHostLog();
        EXPECT_NE(granted[0].find("request 1100 terminal DEMO0001 amount 00004200 -> approved"), std::string::npos)
            << till.CardHostLog();
        cardAuthNo = Granted(granted[0]);
        ASSERT_FALSE(cardAuthNo.empty()) << till.CardHostLog();
        EXPECT_EQ(Text("select re_authno from Card_infoM where sl_no = '" + cardSlip + "'"), cardAuthNo);
        ExpectPrinted("the card sale's slips", printed + 1);
    }

    // The card sale cancelled by scanning its slip barcode: the cancel
    // reaches the host after the approval, the cancelling slip and the refund
    // entry are stored, both slips name each other.
    void CancelCardSaleByScan() {
        const size_t lineLoads = till.StatementCount("T.Sl_no");
        till.Focus(SaleWindow());
        till.TypeText(cardSlip);
        till.Key("Return");
        WaitStatement("the slip's lines loaded", "T.Sl_no", lineLoads);
        till.Shot("04_slip_loaded");
        const long long before = Slips();
        till.ClickAt(SaleWindow(), kCardCancelX, kCardCancelY);
        const unsigned long cancel = till.WaitWindow(kCardDialog);
        ASSERT_NE(cancel, 0UL);
        till.Shot("05_cancel_dialog");
        till.ClickAt(cancel, kPayOkX, kPayOkY);
        till.WaitWindowGone(kCardDialog);
        ASSERT_TRUE(till.WaitFor("the cancelling slip stored", [&] { return Slips() > before; }));
        const std::string cancelSlip = LastSlip();
        till.Shot("06_cancelled");
        EXPECT_EQ(
            Text("select MeaChul_Amt || ':' || OffSet_Sl_No from Sale_MeaChulM where Sl_No = '" + cancelSlip + "'"),
            "-4200:" + cardSlip);
        EXPECT_EQ(Text("select OffSet_Sl_No from Sale_MeaChulM where Sl_No = '" + cardSlip + "'"), cancelSlip);
        EXPECT_EQ(Entries(cancelSlip), "723:-4200");
        const std::string host = till.CardHostLog();
        const size_t approved = host.find("request 1100"), cancelled = host.find("request 1102");
        EXPECT_NE(cancelled, std::string::npos) << host;
        EXPECT_LT(approved, cancelled) << host;
        // The host found the approval the cancel names (its number, amount,
        // date and card) among those it granted, and cancelled it.
        const std::vector<std::string> cancels = HostLines("1102");
        ASSERT_EQ(cancels.size(), 1U) << host;
        EXPECT_TRUE(CancelMatched(cancels[0], "00004200", cardAuthNo)) << host;
        EXPECT_EQ(Number("select count(*) from Card_infoM where auth_gibun = '1102'"), 1);
    }

    // A reprint of the list's row `row` (newest first) from the
    // earlier-sales list, all copies.
    void Reprint(int row) {
        const size_t printed = till.PrintedFiles().size();
        till.Focus(SaleWindow());
        till.Key("alt+z");
        const unsigned long list = till.WaitWindow("이전거래 조회");
        ASSERT_NE(list, 0UL);
        till.Shot("07_earlier_sales");
        // A click on the row's slip number, End to its "재발행" button, the
        // space bar presses it.
        const size_t kindReads = till.StatementCount("inner join Acct_ipji_info");
        till.ClickAt(list, kListSlipX, kEarlierSalesGridTop + kRowTwips * row);
        till.Key("End space");
        Answer("영수증출력구분", "alt+n");
        WaitStatement("the reprint's payment kinds", "inner join Acct_ipji_info", kindReads);
        till.Shot("08_reprinted");
        ExpectPrinted("the reprinted copies", printed + 1);
        till.Focus(list);
        till.Key("alt+x");
        till.WaitWindowGone("이전거래 조회");
    }

    // The order on screen held, then recalled from the held-order list and
    // paid in cash: the held order names the sale that settled it.
    void HoldAndRecall() {
        Scan(kWater);
        till.Focus(SaleWindow());
        till.Key("alt+b");
        Answer("보류전환 및 조회", "alt+y");
        ASSERT_TRUE(till.WaitFor("the held order stored", [&] {
            return Number("select count(*) from Sale_MeaChulT_POS_BoRyu") == 1;
        }));
        const std::string held = Text("select Br_No from Sale_MeaChulM_POS_BoRyu");
        EXPECT_EQ(Text("select MeaChul_Amt from Sale_MeaChulM_POS_BoRyu where Br_No = '" + held + "'"), "4200");
        till.Shot("09_held");
        Answer("Moriq_POS", "Return");  // "보류주문건 저장이 완료되었습니다."

        till.Focus(SaleWindow());
        till.Key("alt+b");
        Answer("보류전환 및 조회", "alt+n");
        const unsigned long heldList = till.WaitWindow("보류 주문정보");
        ASSERT_NE(heldList, 0UL);
        till.Shot("10_held_list");
        till.ClickAt(heldList, kListSlipX, kHeldGridTop + kRowTwips, /*doubleClick=*/true);
        till.WaitWindowGone("보류 주문정보");
        till.Shot("11_recalled");
        const std::string recalledSlip = Pay("F8", kCashDialog);
        ASSERT_FALSE(recalledSlip.empty());
        till.Shot("12_recalled_paid");
        EXPECT_EQ(Text("select OffSet_Sl_No from Sale_MeaChulM_POS_BoRyu where Br_No = '" + held + "'"), recalledSlip);
        EXPECT_EQ(Text("select MeaChul_Amt from Sale_MeaChulM where Sl_No = '" + recalledSlip + "'"), "4200");
    }

    // A member's cash sale and its refund by the slip's barcode (승인취소):
    // the sale earns the member points, the refund posts the sale negated and
    // takes them back, so the member's balance and day figures end where they
    // began. Member MQ00000003: grade VIP (10 %), points at 1 % of the bill.
    void MemberSaleAndRefund() {
        const std::string points = MemberPoints();
        const char* kMemberLookup = "FROM  Comm_Member M LEFT OUTER JOIN";
        const size_t lookups = till.StatementCount(kMemberLookup);
        till.Focus(SaleWindow());
        till.TypeText("MQ00000003");
        till.Key("Return");
        WaitStatement("the member's lookup", kMemberLookup, lookups);
        Scan(kWater);
        const std::string slip = Pay("F8", kCashDialog);
        ASSERT_FALSE(slip.empty());
        till.Shot("15_member_paid");
        EXPECT_EQ(Text("select MeaChul_Amt from Sale_MeaChulM where Sl_No = '" + slip + "'"), "3780");
        EXPECT_NE(MemberPoints(), points);  // 38 points earned

        const size_t lineLoads = till.StatementCount("T.Sl_no");
        till.Focus(SaleWindow());
        till.TypeText(slip);
        till.Key("Return");
        WaitStatement("the slip's lines loaded", "T.Sl_no", lineLoads);
        const long long before = Slips();
        till.ClickAt(SaleWindow(), kCardCancelX, kCardCancelY);
        // A cash sale's refund: the dialog shows its payment kind, cash.
        const unsigned long refund = till.WaitWindow(kCashDialog);
        ASSERT_NE(refund, 0UL);
        till.Shot("16_member_refund");  // the sale screen behind shows the total negated
        till.ClickAt(refund, kPayOkX, kPayOkY);
        till.WaitWindowGone(kCashDialog);
        ASSERT_TRUE(till.WaitFor("the refund stored", [&] { return Slips() > before; }));
        const std::string refundSlip = LastSlip();
        till.Shot("17_member_refunded");
        EXPECT_EQ(Text("select MeaChul_Amt || ':' || OffSet_Sl_No from Sale_MeaChulM where Sl_No = '" + refundSlip +
                       "'"),
                  "-3780:" + slip);
        EXPECT_EQ(Entries(refundSlip), "722:-3780");
        EXPECT_EQ(MemberPoints(), points);
    }
    // Member MQ00000003's balance, points used today and earned today.
    std::string MemberPoints() {
        return Text("select Deposit || '/' || ifnull(Use_Deposit, 0) || '/' || ifnull(Deposit_Today, 0) from "
                    "Comm_MeMber_Deposit_info where MID = 'M000003'");
    }

    // A sale split between cash and card: -10 typed into the cash box is
    // refused with its message and the split stays; 1,000 is taken and the
    // card takes the rest. The host approves the card part alone, and the
    // books hold the two parts of the sale.
    void SplitSale() {
        Scan(kWater);
        till.Focus(SaleWindow());
        till.Key("F7");
        const unsigned long pay = till.WaitWindow(kCardDialog);
        ASSERT_NE(pay, 0UL);
        till.Focus(pay);
        till.ClickAt(pay, kCardAndCashX, kCardAndCashY);
        ASSERT_NE(till.WaitWindow(kCardAndCashDialog), 0UL);
        const size_t grants = HostLines("1100").size();
        const auto typeCash = [&](const std::string& amount) {
            till.Focus(pay);
            till.ClickAt(pay, kCashBoxX, kCashBoxY);
            // The box's text goes (it holds a few characters at most).
            till.Key("End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace");
            till.TypeText(amount);
            till.Key("Return");
        };
        typeCash("-10");
        Answer("Moriq_POS", "Return");  // "현금과 카드 금액은 각각 0원부터 결제금액까지로 입력해주세요."
        till.Shot("15_split_refused");
        typeCash("1000");
        till.Focus(pay);
        till.ClickAt(pay, kCardNoX, kCardNoY);
        till.TypeText(kCardNo);
        till.Shot("16_split_typed");
        const long long before = Slips();
        till.ClickAt(pay, kPayOkX, kPayOkY);
        till.WaitWindowGone(kCardAndCashDialog);
        ASSERT_TRUE(till.WaitFor("the split sale stored", [&] { return Slips() > before; }));
        const std::string slip = LastSlip();
        till.Shot("17_split_paid");
        EXPECT_EQ(Text("select MeaChul_Amt from Sale_MeaChulM where Sl_No = '" + slip + "'"), "4200");
        EXPECT_EQ(Text("select group_concat(e) from (select subul_kind || ':' || hap_amt as e from Acct_IpJi_Info "
                       "where sl_no = '" + slip + "' order by subul_kind)"),
                  "722:1000,723:3200");
        EXPECT_EQ(Text("select auth_gibun || ':' || amount from Card_infoM where sl_no = '" + slip + "'"), "1100:3200");
        const std::vector<std::string> granted = HostLines("1100");
        ASSERT_EQ(granted.size(), grants + 1) << till.CardHostLog();
        EXPECT_NE(granted.back().find("amount 00003200 -> approved"), std::string::npos) << granted.back();
    }

    // The till ends between the host's grant and the sale's posting (a fault
    // point armed through the environment ends it there): nothing of the sale
    // is in the books, and the next start-up cancels the grant at the host
    // and tells the cashier, leaving the books as they were.
    void CrashBetweenGrantAndPosting() {
        till.StopTill();
        till.StartTill({"MORIQ_FAULT_POINT=card-before-commit"}, kSale);
        ASSERT_FALSE(HasFatalFailure());
        const long long slips = Slips();
        const long long cardRows = Number("select count(*) from Card_infoM");
        const long long entries = Number("select count(*) from Acct_IpJi_Info");
        const size_t grants = HostLines("1100").size(), cancels = HostLines("1102").size();

        Scan(kWater);
        till.Focus(SaleWindow());
        till.Key("F7");
        const unsigned long pay = till.WaitWindow(kCardDialog);
        ASSERT_NE(pay, 0UL);
        till.Focus(pay);
        till.TypeText(kCardNo);
        till.ClickAt(pay, kPayOkX, kPayOkY);
        ASSERT_EQ(till.WaitTillExit(), 70);
        const std::vector<std::string> granted = HostLines("1100");
        ASSERT_EQ(granted.size(), grants + 1) << till.CardHostLog();
        EXPECT_NE(granted.back().find("amount 00004200 -> approved"), std::string::npos) << granted.back();
        const std::string authNo = Granted(granted.back());
        ASSERT_FALSE(authNo.empty()) << granted.back();
        auto booksUntouched = [&] {
            EXPECT_EQ(Slips(), slips);
            EXPECT_EQ(Number("select count(*) from Card_infoM"), cardRows);
            EXPECT_EQ(Number("select count(*) from Card_infoM where re_authno = '" + authNo +
                             "' or org_re_authno = '" + authNo + "'"),
                      0);
            EXPECT_EQ(Number("select count(*) from Acct_IpJi_Info"), entries);
        };
        booksUntouched();

        // The start-up's box comes before the sale screen.
        till.StartTill({}, kRecoveryBox);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(till.WaitFor("the host's cancel of approval " + authNo, [&] {
            return HostLines("1102").size() > cancels;
        }));
        const std::vector<std::string> cancelled = HostLines("1102");
        ASSERT_EQ(cancelled.size(), cancels + 1) << till.CardHostLog();
        EXPECT_TRUE(CancelMatched(cancelled.back(), "00004200", authNo)) << till.CardHostLog();
        till.Shot("13_grant_cancelled_at_start");
        Answer(kRecoveryBox, "Return");
        ASSERT_NE(SaleWindow(), 0UL);
        till.Shot("14_after_recovery");
        booksUntouched();
    }

    // The payment entries of a slip, "kind:amount" joined by ",".
    std::string Entries(const std::string& slip) {
        return Text("select group_concat(subul_kind || ':' || hap_amt) from Acct_IpJi_Info where sl_no = '" + slip +
                    "'");
    }

    std::string cashSlip, cardSlip, cardAuthNo;
};

TEST_F(TillWindow, ACashierSellsCancelsReprintsHoldsAndRecalls) {
    CashSale();
    if (const std::string why = till.PaymentLibraryMissing(); !why.empty()) {
        // Pending until the build puts the library where the program finds it.
        std::printf("note: card steps not run: %s\n", why.c_str());
        Reprint(1);
    } else {
        CardSale();
        CancelCardSaleByScan();
        Reprint(2);  // the card sale, under its cancellation
    }
    HoldAndRecall();
    MemberSaleAndRefund();
    if (till.PaymentLibraryMissing().empty()) {
        SplitSale();
        CrashBetweenGrantAndPosting();
    }
}

}  // namespace
