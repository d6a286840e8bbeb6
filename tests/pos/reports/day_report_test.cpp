// The daily ledger: its call texts, the running values and summary per
// version as tables, the screen's own store lists, and the grid a search
// leaves from scripted rows.
#include <gtest/gtest.h>

#include "pos/foundation/foundation_messages.h"
#include "pos/foundation/lookups.h"
#include "pos/reports/day_report.h"
#include "pos/reports/day_report_print.h"
#include "pos/reports/frm_dayrpt.h"
#include "pos/sale/screen_hooks.h"
#include "reports_fixture.h"
#include "tests/support/debug_log.h"

namespace reports_test {
namespace {

using reports::DayReportRow;
using reports::DayReportTotals;
using reports::DayReportVersion;
using reports::Frm_DayRpt;

// Checks the daily ledger in layers: the call text, the running totals, the store lists and then
// the screen with its grid. The plain tests call the report's functions directly and feed
// DayReportTotals rows in order, because a balance rests on the rows before it. The DayRptTest
// cases script the store queries and the ledger's answer first, then open the modal screen through
// a callback that acts while it is up. SQL texts, prompts and open sessions are read after it has
// closed. R takes the sale before the received amount, so swapped arguments still compile.
DayReportRow R(const std::string& remk, double sale, double received, const std::string& acNo = "") {
    DayReportRow r;
    r.remk = remk;
    r.acNo = acNo;
    r.meaChulAmt = sale;
    r.ipKumAmt = received;
    return r;
}

TEST(DayReportCallText, SearchAndPrintDifferOnlyAfterTheStoreAndQuoteEveryValue) {
    // The flag after the date goes out as 'Y' or 'N', and a quote inside a value is doubled, so
    // A'1 becomes 'A''1'. With the last argument false the text has a blank between the store and
    // its comma, with true it has none. Both forms end in a blank, which the comparison includes.
    EXPECT_EQ(reports::DayReportCall(DayReportVersion::V2, "A1", "2026-12-12", true, "S01", "", false),
              "Moriq_SP_MeaChul_DAYREPOSRT_POS_SELECT_Ver2 'A1','2026-12-12','Y', 'S01' , '' ");
    EXPECT_EQ(reports::DayReportCall(DayReportVersion::V3, "A'1", "2026-12-12", false, "O'K", "B'1", true),
              "Moriq_SP_MeaChul_DAYREPOSRT_POS_SELECT_Ver3 'A''1','2026-12-12','N', 'O''K', 'B''1' ");
}

// One day of each version: (kind, sales, received) in, (shown received,
// balance) out, row by row.
struct Step {
    DayReportRow row;
    double shown, balance;
};

// A sale raises the balance at once, while cash and card receipts only raise the running cash. The
// withdrawal first lowers that cash to 17000 and then takes all of it off the balance, 112004 to
// 95004. The deposit raises the cash to 18000 and adds all of it, giving 113004. The opening float
// of 100000 enters the balance but not the running cash, so the summary shows 18,000.
TEST(DayReportTotalsTable, VersionTwoRunningBalanceAndTotals) {
    DayReportTotals t(DayReportVersion::V2);
    const std::vector<Step> steps = {
        {R("전일이월잔액", 0, 5000), 5000, 0},
        {R("기본시제", 0, 100000, "기본시제"), 100000, 100000},
        {R("상품A", 12000, 0), 0, 112000},
        {R("현금", 0, 12000), 12000, 112000},
        {R("신용카드", 0, 8000), 8000, 112000},
        {R("매출할인", 2.5, 0), 0, 112002.5},
        {R("적립금할인", 1.5, 0), 0, 112004},
        {R("당일출금", 0, 3000), 3000, 112004 - 17000},  // cash after: 12000+8000-3000
        {R("당일입금 시제", 0, 1000), 1000, 112004 - 17000 + 18000},
        {R("일계", 99, 99), 99, 112004 - 17000 + 18000 + 99},
    };
    // One object takes all the rows, so a wrong step also shifts the balances after it. The first
    // index printed is the row to look at.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto out = t.Add(steps[i].row);
        EXPECT_EQ(out.ipKumShown, steps[i].shown) << i;
        EXPECT_DOUBLE_EQ(out.balance, steps[i].balance) << i;
    }
    // The closing day total row carries 99 in both amounts. It moved the balance, but the sums
    // here and the 18,000 in the summary must not contain it.
    EXPECT_EQ(t.CashSum, 12000);
    EXPECT_EQ(t.CardSum, 8000);
    EXPECT_EQ(t.SalesDiscSum, 2);  // 2.5 to the even 2
    // The point discount keeps its fraction here and is rounded only for the summary, where 1.5
    // prints as 2. The sales discount above is already whole in its sum.
    EXPECT_EQ(t.PointDiscSum, 1.5);
    EXPECT_EQ(t.Summary(),
              "금일계 : 18,000   현재시재 : 18,000  현금합계 : 12,000  카드합계 : 8,000  매출할인 : 2  적립금합계 : 2");
}

// Unlike version 2, the carried-over row shows 0 received. The running cash goes 10000, 60000,
// 100000, 80000 and, with the card, 85000. The two unblanked float rows apply it to the balance:
// 10000 + 60000 = 70000, then 70000 - 80000 = -10000, and the card sale of 5000 leaves -5000.
TEST(DayReportTotalsTable, VersionThreeFloatsAndSummary) {
    DayReportTotals t(DayReportVersion::V3);
    const std::vector<Step> steps = {
        {R("전일이월잔액", 0, 7000), 0, 0},
        {R("현금", 10000, 10000), 10000, 10000},
        {R("당일 시제입금", 0, 50000), 50000, 10000 + 60000},
        // With a blank in front: the float of table D, but an ordinary row
        // for the running cash (now 100000) and the balance.
        {R(" 당일 시제입금", 0, 40000), 40000, 70000},
        {R("당일 시제출금", 0, 20000), 20000, 70000 - 80000},
        {R("카드", 5000, 5000), 5000, -5000},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto out = t.Add(steps[i].row);
        EXPECT_EQ(out.ipKumShown, steps[i].shown) << i;
        EXPECT_DOUBLE_EQ(out.balance, steps[i].balance) << i;
    }
    // Every deposit and withdrawal of the day counts (the blank one too).
    EXPECT_EQ(t.FloatInAmt, 90000);
    EXPECT_EQ(t.FloatOutAmt, 20000);
    // The first figure is the final running cash, 10000 + 50000 + 40000 - 20000 + 5000 = 85000.
    // The second is lower by the card's 5000.
    EXPECT_EQ(t.Summary(),
              "금일계 : 85,000   현재시재 : 80,000  현금매출 : 10,000  카드매출 : 5,000  매출할인 : 0  적립금할인 : 0");
}

TEST(DayReportStoreLists, LookupsKeepTheSharedListsRules) {
    // For a user of all stores two extra choices join the list, with the codes ALL and NOT. The
    // name lookup of "ALL" gives the NOT entry's text, and an unknown code gives the all-stores
    // text, so name and code do not map back onto each other here.
    const auto all = reports::DayReportStores::Build("ALL", {"S01", "S02"}, {"본점", "2호점"});
    EXPECT_EQ(all.NameOf("ALL"), "(매장미지정매입 조회)");
    EXPECT_EQ(all.NameOf("X"), "(전체매장 조회)");
    EXPECT_EQ(all.CodeOf("없는매장"), "ALL");
    EXPECT_EQ(all.CodeOf("(매장미지정매입 조회)"), "NOT");
    // For a user of one store an empty code falls back to the first store, while an unknown code
    // gives an empty name.
    const auto one = reports::DayReportStores::Build("S02", {"S01", "S02"}, {"본점", "2호점"});
    EXPECT_EQ(one.NameOf("S02"), "2호점");
    EXPECT_EQ(one.NameOf(""), "본점");
    EXPECT_EQ(one.NameOf("X"), "");
    EXPECT_EQ(one.CodeOf("2호점"), "S02");
    // With no stores at all, even the user's own code finds only the placeholder name.
    EXPECT_EQ(reports::DayReportStores::Build("S01", {}, {}).NameOf("S01"), "No_Place");
}

// Names holding "^" stay whole: the lists are never joined and split.
TEST(DayReportStoreLists, ANameWithACaretStaysOneStore) {
    const auto s = reports::DayReportStores::Build("S02", {"S01", "S02"}, {"A^B", "2호점"});
    // Two stores give three entries in the list. Splitting a joined text at the caret would add
    // one and shift the names against their codes, so that S02 would no longer find its own name.
    EXPECT_EQ(s.names.size(), 3u);
    EXPECT_EQ(s.NameOf("S02"), "2호점");
    EXPECT_EQ(s.CodeOf("A^B"), "S01");
}

// Shared set-up for the screen tests: the ledger's result columns, the scripted store queries and
// a way to act inside the modal window.
class DayRptTest : public ReportsTest {
protected:
    // Scripted rows must give their values in this order. The received amount stands last, which
    // lets a test drop it with pop_back.
    const std::vector<std::string> kCols = {"ij_Date", "User_Id", "User_Name", "JNO",         "ACNo",     "Remk",
                                            "G_Stand", "G_Qty",   "G_Price",   "MeaChul_Amt", "IpKum_Amt"};
    void Stores(const std::string& userStore) {
        if (userStore == "<none>")
            fake.On("from Cominfo_T").Rows({"Sale_Place_Code"});
        else
            fake.On("from Cominfo_T").Rows({"Sale_Place_Code"}, {{userStore}});
        fake.On("from Comm_Sale_Place_M")
            .Rows({"Sale_Place_Code", "Sale_Place_Name"}, {{"S01", "본점"}, {"S02", "2호점"}});
    }
    // Shows the screen; `work` acts in it, then it is closed.
    void Run(const std::function<void(Frm_DayRpt&)>& work) {
        // The handler has to be registered before Show, because a modal Show returns only after
        // the window has closed.
        ui->OnModal<Frm_DayRpt>("Frm_DayRpt", [&](Frm_DayRpt& d) {
            work(d);
            // A failed ASSERT inside `work` leaves only that callback, so the window is still
            // closed here. The test of IsLoaded covers work that has closed it already.
            if (d.IsLoaded()) forms::user::Click(d.btnClose);
        });
        forms::Instance<Frm_DayRpt>().Show(forms::vbModal);
    }
};

TEST_F(DayRptTest, AnAllStoresUserSearchesNotAndTheSharedListsStay) {
    Stores("");
    // The screen adds choices of its own to its store list. This copy shows afterwards that the
    // shared list did not gain them.
    const auto sharedCodes = G_SalePlaceCodes;
    fake.On("DAYREPOSRT_POS_SELECT_Ver2").Rows(kCols);
    Run([&](Frm_DayRpt& d) {
        EXPECT_EQ(d.cboSale_Place.Text(), "(매장미지정매입 조회)");
        EXPECT_FALSE(d.cboSale_Place.Enabled());
        forms::user::Press(forms::vbKeyF, forms::vbAltMask);
        // Version 2 with an empty result: only the total row, all zero.
        ASSERT_EQ(d.sps.MaxRows(), 1);
        EXPECT_EQ(d.sps.GetText(6, 1), "총계");
        EXPECT_EQ(d.LblSiJea.Caption(),
                  "금일계 : 0   현재시재 : 0  현금합계 : 0  카드합계 : 0  매출할인 : 0  적립금합계 : 0");
        EXPECT_EQ(d.FormState, "R");
    });
    EXPECT_EQ(Sql("DAYREPOSRT")[0], "Moriq_SP_MeaChul_DAYREPOSRT_POS_SELECT_Ver2 'A1','2026-12-12','Y', 'NOT' , '' ");
    EXPECT_EQ(G_SalePlaceCodes, sharedCodes);
    // The shared lookup still answers an unknown name with an empty code, where the screen's own
    // list would answer "ALL".
    EXPECT_EQ(GetSalePlaceCode("없는매장"), "");
}

TEST_F(DayRptTest, VersionTwoRowsAreStyledByKind) {
    // Balances behind the rows: the float sets 100000, the sale makes 112000, the cancellation
    // 106000, and the day total's sale of 6000 brings it back to 112000 although its cell is
    // blank. Received amounts of -6000 and -3000 make the running cash -9000, and taking that off
    // gives 121000.
    Stores("S02");
    fake.On("DAYREPOSRT_POS_SELECT_Ver2")
        .Rows(kCols, {
                         {"2026-12-12", "", "", "OT2026121200001X", "기본시제", "기본시제", "", 0, 0, 0, 100000},
                         {"2026-12-12", "m1", "김", "OT01", "", "상품A", "L", 2, 6000, 12000, 0},
                         {"2026-12-12", "m1", "김", "P01", "", "매출취소 상품A", "", -1, 6000, -6000, -6000},
                         {"", "", "", "", "", "일계", "", 0, 0, 6000, 0},
                         {"", "", "", "", "", "당일출금", "", 0, 0, 0, 3000},
                     });
    Run([&](Frm_DayRpt& d) {
        EXPECT_EQ(d.cboSale_Place.Text(), "2호점");
        forms::user::Click(d.btnSearch);
        // Five scripted records and the total row that the screen appends in version 2.
        ASSERT_EQ(d.sps.MaxRows(), 6);
        auto& g = d.sps;
        // Empty member: the slip's first 14 characters in white.
        EXPECT_EQ(g.GetText(3, 1), "OT202612120000");
        // Row and column choose the cell whose colours are read, while GetText and GetNumber take
        // column and row directly. The column set to 6 below stays in force for the later rows.
        g.SetRow(1);
        g.SetCol(3);
        EXPECT_EQ(g.CellForeColor(), forms::RGB(255, 255, 255));
        EXPECT_EQ(g.GetNumber(12, 1), 100000);  // the float row sets the balance
        // A sale without a received amount shows no balance; its OT slip is navy.
        EXPECT_EQ(g.GetText(11, 2), "");
        EXPECT_EQ(g.GetText(12, 2), "");
        g.SetRow(2);
        g.SetCol(6);
        EXPECT_EQ(g.CellForeColor(), forms::RGB(0, 0, 128));
        g.SetRow(3);
        EXPECT_EQ(g.CellForeColor(), forms::RGB(255, 0, 0));
        // Day total: grey, no balance.
        g.SetRow(4);
        EXPECT_EQ(g.CellBackColor(), forms::RGB(224, 224, 224));
        EXPECT_EQ(g.GetText(12, 4), "");
        // Withdrawal: grey in version 2, balance lowered by the cash so far.
        g.SetRow(5);
        EXPECT_EQ(g.CellBackColor(), forms::RGB(224, 224, 224));
        EXPECT_EQ(g.GetNumber(12, 5), 121000);  // 112000 less the running cash -9000
        EXPECT_EQ(g.GetText(6, 6), "총계");
    });
    EXPECT_EQ(Sql("DAYREPOSRT")[0], "Moriq_SP_MeaChul_DAYREPOSRT_POS_SELECT_Ver2 'A1','2026-12-12','Y', 'S02' , '' ");
}

TEST_F(DayRptTest, VersionThreeHidesTheBalanceAndShowsWithdrawalsNegative) {
    // The version and the bank code must be in place before the screen opens: the version decides
    // the hidden column and the procedure, and the bank code is the call's last value.
    G_PosVer = "3";
    G_CashBankCode = "B01";
    Stores("S01");
    fake.On("DAYREPOSRT_POS_SELECT_Ver3")
        .Rows(kCols, {{"2026-12-12", "", "", "", "", "당일 시제출금", "", 0, 0, 0, 20000}});
    Run([&](Frm_DayRpt& d) {
        EXPECT_TRUE(d.sps.ColHidden(12));
        EXPECT_FALSE(d.chk_DayTot.Visible());
        forms::user::Click(d.btnSearch);
        // Version 3 appends no total row, so one record gives one row.
        ASSERT_EQ(d.sps.MaxRows(), 1);
        // The sign is put on for display only. DayReportTotals hands back a withdrawal as a
        // positive 20000, and the running cash is lowered separately.
        EXPECT_EQ(d.sps.GetNumber(11, 1), -20000);
        d.sps.SetRow(1);
        d.sps.SetCol(6);
        EXPECT_EQ(d.sps.CellBackColor(), forms::RGB(255, 255, 255));
    });
    EXPECT_EQ(Sql("DAYREPOSRT")[0],
              "Moriq_SP_MeaChul_DAYREPOSRT_POS_SELECT_Ver3 'A1','2026-12-12','Y', 'S01' , 'B01' ");
}

TEST_F(DayRptTest, AFailedQueryIsShownAndTheGridStays) {
    test_support::DebugLog log;
    Stores("S01");
    // The provider's words may reach only the debug log. The user sees the general database
    // message with the error number, and the session must be closed in spite of the failure.
    fake.On("DAYREPOSRT").Fail(db::kErrErrorsInCommand, "procedure missing");
    Run([&](Frm_DayRpt& d) {
        forms::user::Click(d.btnSearch);
        EXPECT_EQ(d.FormState, "N");
        EXPECT_EQ(d.LblSiJea.Caption(), "");
    });
    EXPECT_EQ(Prompts(),
              std::vector<std::string>{std::string(foundation_text::kDatabaseFailed) + " (오류번호 -2147217900)"});
    EXPECT_TRUE(log.Holds("procedure missing")) << log.Text();
    EXPECT_EQ(fake.OpenSessions(), 0);
}

// A row is added once its record is read: an answer without the paid column
// fails on its first record and leaves no row, no total and no summary.
TEST_F(DayRptTest, ARecordThatCannotBeReadAddsNoRow) {
    test_support::DebugLog log;
    Stores("S01");
    std::vector<std::string> noPaid = kCols;
    // Takes away IpKum_Amt, so the rows below have ten values each. The other fields of the first
    // record can be read, which shows that a row is not added before its last field has been.
    noPaid.pop_back();
    fake.On("DAYREPOSRT_POS_SELECT_Ver2")
        .Rows(noPaid, {{"2026-12-12", "U1", "김", "J1", "", "사과", "", 1, 1000, 1000},
                       {"2026-12-12", "U1", "김", "J2", "", "배", "", 1, 2000, 2000}});
    Run([&](Frm_DayRpt& d) {
        forms::user::Click(d.btnSearch);
        EXPECT_EQ(d.sps.MaxRows(), 0);
        EXPECT_EQ(d.LblSiJea.Caption(), "");
    });
    ASSERT_EQ(Prompts().size(), 1u);
    // The data layer's "Item cannot be found ..." goes to the log.
    EXPECT_EQ(Prompts()[0], std::string(foundation_text::kDatabaseFailed) + " (오류번호 3265)");
    EXPECT_TRUE(log.Holds("Item cannot be found")) << log.Text();
    EXPECT_EQ(fake.OpenSessions(), 0);
}

TEST_F(DayRptTest, PrintHandsTheLayoutItsCallAndDates) {
    Stores("S01");
    reports::DayReportPrintJob got;
    // The hook stands in for the print window and keeps the job. No search comes first, since
    // printing builds its call from the screen's fields.
    reports::G_ShowDayReportPrint = [&](const reports::DayReportPrintJob& job) { got = job; };
    Run([&](Frm_DayRpt&) { forms::user::Press(forms::vbKeyP, forms::vbAltMask); });
    // The hook is global and refers to the local `got`, so it must be cleared before this test
    // ends.
    reports::G_ShowDayReportPrint = nullptr;
    EXPECT_EQ(got.source, "Moriq_SP_MeaChul_DAYREPOSRT_POS_SELECT_Ver2 'A1','2026-12-12','Y', 'S01', '' ");
    EXPECT_EQ(got.connection, kMain);
    EXPECT_EQ(got.ymd, "2026-12-12");
    EXPECT_EQ(got.printDate, "2026-12-12 09:30:00");
    EXPECT_EQ(got.caption, "일일 매출원장");
}

TEST_F(DayRptTest, TheSaleScreensHookShowsTheRealScreen) {
    Stores("S01");
    InstallDayReport();
    bool shown = false;
    // Run is not used here because it shows the screen itself. This test has to prove that the
    // sale screen's hook does so.
    ui->OnModal<Frm_DayRpt>("Frm_DayRpt", [&](Frm_DayRpt& d) {
        shown = true;
        forms::user::Click(d.btnClose);
    });
    ShowDayRpt();
    G_ShowDayRpt = nullptr;
    EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace reports_test

namespace reports_test {
namespace {

// One row of each kind through the search; what the styling leaves in the
// cells that it may blank (columns 1, 3, 8 to 12).
TEST_F(DayRptTest, RowStylingByKindAsATable) {
    Stores("S01");
    struct Case {
        std::string remk;
        double sale, received;
        std::vector<std::string> blanked, kept;
    };
    // Quantity 1 and price 2 are never zero, so an empty cell in columns 8 and 9 comes from the
    // row's kind and not from its value. The total row has zero amounts that must still be shown,
    // while a sale with nothing received loses both its received amount and its balance.
    const std::vector<Case> cases = {
        {"전기이월", 5, 5, {"3", "8", "9", "10", "11"}, {"1", "12"}},
        {"월계", 5, 5, {"1", "3", "8", "9", "12"}, {"10", "11"}},
        {"총계", 0, 0, {"1", "3", "8", "9"}, {"10", "11", "12"}},  // the balance is 10 here
        {"상품A", 5, 0, {"11", "12"}, {"1", "3", "10"}},
    };
    std::vector<std::vector<db::Value>> rows;
    for (const Case& c : cases)
        rows.push_back({"2026-12-12", "m", "김", "J", "", c.remk, "", 1, 2, c.sale, c.received});
    fake.On("DAYREPOSRT_POS_SELECT_Ver2").Rows(kCols, rows);
    Run([&](Frm_DayRpt& d) {
        // Clearing the day total box turns the call's flag from 'Y' to 'N', which is checked after
        // the window has closed.
        d.chk_DayTot.SetValue(forms::vbUnchecked);
        forms::user::Click(d.btnSearch);
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const int row = static_cast<int>(i) + 1;
            for (const std::string& col : cases[i].blanked)
                EXPECT_EQ(d.sps.GetText(std::stoi(col), row), "") << cases[i].remk << " col " << col;
            for (const std::string& col : cases[i].kept)
                EXPECT_NE(d.sps.GetText(std::stoi(col), row), "") << cases[i].remk << " col " << col;
            // The amount cell is locked whatever the row's kind.
            EXPECT_TRUE(d.sps.Resolved(10, row).lock);
        }
    });
    EXPECT_NE(Sql("DAYREPOSRT")[0].find("'N', 'S01' ,"), std::string::npos);
}

}  // namespace
}  // namespace reports_test
