// Tab 2 of the member register: a member's sales history from scripted rows,
// its totals, running balance and row looks.
#include "pos/foundation/foundation_messages.h"
#include "register_fixture.h"
#include "tests/support/debug_log.h"

namespace members_test {
namespace {

using History = RegisterTest;
// Name of the history procedure, used to script its answer and to find the statements sent to it.
const char* const kHistory = "Moriq_SP_MeaChul_Member_POS_SELECT";
// Scripted rows below give their values in this order, eleven to a row.
const std::vector<std::string> kCols = {"ij_Date", "User_Id", "User_Name", "JNO",         "ACNo",     "Remk",
                                        "G_Stand", "G_Qty",   "G_Price",   "MeaChul_Amt", "IpKum_Amt"};
constexpr forms::Color kGrey = forms::RGB(224, 224, 224);

// Loads the member M001 and presses the history button.
void ShowHistory(Frm_Member& f) {
    // The number and Enter load the member first, because the history button does nothing while no
    // member is shown.
    forms::user::SetText(f.TxtOffID, "WW123");
    forms::user::Press(f.TxtOffID, forms::vbKeyReturn);
    forms::user::Click(f.Btn_MemberMeaChul);
}

// Only the two detail rows may count: one sale of 3000 and one payment of 1000 give balances of
// 3000 and then 2000. Were the day and month rows added in, the totals would be 9000 and 3000.
TEST_F(History, SubtotalsStayOutOfTotalsAndBalanceAndEveryRowIsStyled) {
    // The apostrophe in the member's id checks that the id is quoted on its way into the procedure
    // call.
    Answers(Member("M'01", "WW123", "김영희"));
    fake.On(kHistory).Rows(kCols,
                           {
                               {"heading", "x", "x", "x", "x", "x", "x", 9, 9, 999, 999},  // passed over
                               {"2026-03-01", "M'01", "김영희", "ot0001", "", "우유", "1L", 2, 1500, 3000, 0},
                               {"2026-03-01", "M'01", "김영희", "", "AC1", "입금", "", 0, 0, 0, 1000},
                               {"2026-03-01", "a일계", db::Null, "", "", "일계", "", db::Null, db::Null, 3000, 1000},
                               {"2026-03", "b월계", "", "", "", "월계", "", 0, 0, 3000, 1000},
                           });
    Run([&](Frm_Member& f) {
        ShowHistory(f);
        EXPECT_EQ(f.Tab1.SelectedIndex(), 2);
        EXPECT_TRUE(f.Pic2.Visible());
        forms::Spread& g = f.Sps_Member;
        // Five rows were scripted; the heading is dropped, which leaves four, and the grand total
        // makes the fifth.
        ASSERT_EQ(g.MaxRows(), 5);
        // Running balance: sales less payments, subtotal rows left out.
        EXPECT_EQ(g.GetNumber(12, 1), 3000);
        EXPECT_EQ(g.GetNumber(12, 2), 2000);
        EXPECT_EQ(g.GetText(12, 3), "");  // a day row shows no balance
        // The scripted id is "a일계"; its first letter is not shown.
        EXPECT_EQ(g.GetText(2, 3), "일계");
        EXPECT_EQ(g.GetText(3, 3), "");
        EXPECT_EQ(g.GetText(1, 3), "2026-03-01");
        EXPECT_EQ(g.GetText(1, 4), "");  // a month row loses its date
        // The grand total.
        EXPECT_EQ(g.GetText(6, 5), "총계");
        EXPECT_EQ(g.GetNumber(10, 5), 3000);
        EXPECT_EQ(g.GetNumber(11, 5), 1000);
        EXPECT_EQ(g.GetNumber(12, 5), 2000);
        // Looks: every row locked (the first too), subtotal and total rows grey,
        // the remark of an "OT" slip in navy and bold, zero amounts blank.
        for (int row = 1; row <= 5; ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(g.GetCellTag(0, row), "UU");
            EXPECT_TRUE(g.Resolved(1, row).lock);
            // Compares two truth values, so it also requires the detail rows 1 and 2 not to be
            // grey.
            EXPECT_EQ(g.Resolved(4, row).back == kGrey, row >= 3);
        }
        // The slip number was scripted as "ot0001", so the prefix is recognised in lower case as
        // well. Row 2 has no slip number and keeps its ordinary colour.
        EXPECT_EQ(g.Resolved(6, 1).fore, forms::RGB(0, 0, 128));
        EXPECT_TRUE(g.Resolved(6, 1).font.Bold);
        EXPECT_NE(g.Resolved(6, 2).fore, forms::RGB(0, 0, 128));
        EXPECT_EQ(g.GetText(11, 1), "");
        EXPECT_EQ(g.GetText(8, 2), "");
    });
    EXPECT_EQ(Texts(kHistory).at(0), "Moriq_SP_MeaChul_Member_POS_SELECT 'A1','M''01'");
}

// Runs once with no rows at all and once with the heading row alone. The heading holds an amount
// of 5, which must not reach the total.
TEST_F(History, AMemberWithoutHistoryGetsOnlyTheGrandTotal) {
    Answers(Member("M001", "WW123", "김영희"));
    for (const bool oneRow : {false, true}) {
        SCOPED_TRACE(oneRow);
        // The vector type is written out in both branches because a conditional expression cannot
        // take bare brace lists.
        fake.On(kHistory).Rows(kCols,
                               oneRow ? std::vector<std::vector<db::Value>>{{"h", "", "", "", "", "", "", 0, 0, 5, 0}}
                                      : std::vector<std::vector<db::Value>>{});
        Run([&](Frm_Member& f) {
            ShowHistory(f);
            ASSERT_EQ(f.Sps_Member.MaxRows(), 1);
            EXPECT_EQ(f.Sps_Member.GetText(6, 1), "총계");
            EXPECT_EQ(f.Sps_Member.GetNumber(10, 1), 0);
            // The balance of the total row is blank here, although a member with entries gets one.
            EXPECT_EQ(f.Sps_Member.GetText(12, 1), "");
            EXPECT_EQ(f.Sps_Member.Resolved(6, 1).back, kGrey);
        });
    }
}

// Quantity, price, sales, payments and balance are number cells: right-aligned,
// thousands grouped, within their ranges.
TEST_F(History, AmountsShowAsNumbersWithThousandsSeparators) {
    // The figures are chosen so that the balance turns negative: 29,100 less 1,234,567 is
    // -1,205,467. With no rows after the payment, the grand total in row 3 repeats the same three
    // amounts.
    Answers(Member("M001", "WW123", "김영희"));
    fake.On(kHistory).Rows(kCols, {
                                      {"heading", "", "", "", "", "", "", 0, 0, 0, 0},
                                      {"2026-03-01", "M001", "김영희", "S1", "", "생수", "2L", 3, 9700, 29100, 0},
                                      {"2026-03-02", "M001", "김영희", "", "AC1", "입금", "", 0, 0, 0, 1234567},
                                  });
    Run([&](Frm_Member& f) {
        ShowHistory(f);
        forms::Spread& g = f.Sps_Member;
        ASSERT_EQ(g.MaxRows(), 3);
        struct Cell {
            int col, row;
            const char* shown;
        };
        // Each entry is column, row and the text shown, so the grouping is checked as displayed
        // and not just as a number.
        for (const Cell c : {Cell{8, 1, "3"}, Cell{9, 1, "9,700"}, Cell{10, 1, "29,100"}, Cell{12, 1, "29,100"},
                             Cell{11, 2, "1,234,567"}, Cell{12, 2, "-1,205,467"}, Cell{10, 3, "29,100"},
                             Cell{11, 3, "1,234,567"}, Cell{12, 3, "-1,205,467"}}) {
            EXPECT_EQ(g.GetText(c.col, c.row), c.shown) << c.col << "," << c.row;
            EXPECT_EQ(g.Resolved(c.col, c.row).hAlign, forms::TypeHAlignRight) << c.col << "," << c.row;
        }
        // The quantity has a narrower range than the money columns: seven digits against twelve,
        // the same on both sides of zero.
        EXPECT_EQ(g.Resolved(8, 1).floatMax, 9999999);
        EXPECT_EQ(g.Resolved(8, 1).floatMin, -9999999);
        for (int col = 9; col <= 12; ++col) {
            EXPECT_EQ(g.Resolved(col, 1).floatMax, 999999999999) << col;
            EXPECT_EQ(g.Resolved(col, 1).floatMin, -999999999999) << col;
        }
        EXPECT_EQ(g.Resolved(7, 1).hAlign, forms::TypeHAlignLeft);  // the standard stays text
    });
}

// Two separate runs: without a member the button sends no statement, and with one the procedure
// fails. Both leave tab 1 selected, whereas a successful load moves to tab 2.
TEST_F(History, NoMemberShownDoesNothingAndAFailureKeepsTheTab) {
    test_support::DebugLog log;
    Run([&](Frm_Member& f) {
        forms::user::Click(f.Btn_MemberMeaChul);
        EXPECT_EQ(f.Tab1.SelectedIndex(), 1);
    });
    EXPECT_EQ(fake.Count(kHistory), 0);

    Answers(Member("M001", "WW123", "김영희"));
    fake.On(kHistory).Fail(208, "Invalid object name");
    Run([&](Frm_Member& f) {
        ShowHistory(f);
        EXPECT_EQ(f.Tab1.SelectedIndex(), 1);
    });
    // The error number reaches the user, while the database's wording is expected in the debug
    // log.
    EXPECT_EQ(ui->Boxes().back().prompt, std::string(foundation_text::kWorkFailed) + " (오류번호 208)");
    EXPECT_TRUE(log.Holds("Invalid object name")) << log.Text();
}

TEST_F(History, OnTheHistoryTabTheButtonsButCloseDoNothing) {
    Run([&](Frm_Member& f) {
        forms::user::SelectTab(f.Tab1, 2);
        // Cleared after the tab is open, so that only statements caused by the clicks are left to
        // count.
        fake.ClearLog();
        // Checked together after the last click: none of the five may send a statement or show a
        // box.
        for (forms::CommandButton* b : {&f.BtnRegist, &f.BtnSearch, &f.BtnCancel, &f.BtnDelete, &f.BtnSave})
            forms::user::Click(*b);
        EXPECT_TRUE(fake.Statements().empty());
        EXPECT_TRUE(ui->Boxes().empty());
    });
}

}  // namespace
}  // namespace members_test
