// The sale grid: totals over mixed movement kinds and discount lines, the
// price and quantity changes, and the delete and cancel buttons.
#include <functional>

#include "pos/foundation/amounts.h"
#include "pos/sale/sale_line.h"
#include "pos/sale/sale_messages.h"
#include "sale_fixture.h"
#include "tests/support/debug_log.h"

namespace sale_test {
namespace {

// Fills the sale grid with lines of chosen kinds, names and row states, then drives the screen's
// own methods and buttons and checks cells, total box, customer display and message boxes. Figures
// pass from price and quantity to the line's amount, from the amounts to LinesTotal, and from
// AmtSum to the box and the display. The screen is one shared instance, and many tests change it
// step by step, so the order of the steps within a test matters. Answers to message boxes are set
// up before the call that raises them.
class SaleGrid : public SaleTest {
protected:
    void SetUp() override {
        SaleTest::SetUp();
        ScriptCompany();
        sale().Show();
        ui->Verify();
    }
    Frm_Sale& f = sale();
    // Reads the row states from the cell tags of the State column, top line first. Grid rows count
    // from 1, and the text shown in the cells plays no part.
    std::vector<std::string> States() {
        std::vector<std::string> out;
        for (int r = 1; r <= f.sps.MaxRows(); ++r) out.push_back(f.sps.GetCellTag(Col(SaleCol::State), r));
        return out;
    }
};

// The amount handed to the payment is the total shown, by one rule for every
// kind: a line of an issue kind other than 221 is paid as it is shown.
TEST_F(SaleGrid, TheTotalAndTheAmountDueBothAddKinds22AndTakeOffTheRest) {
    PutLines({
        {"사과", "221", 3, 1500, 1500},        // +4500
        {"반품 배", "212", 1, 2000, 2000},     // -2000
        {"기타 출고", "225", 2, 700, 700},     // +1400
        {"매출할인", "221", 1, -500, -500},    // -500
        {"적립금할인", "221", 1, -300, -300},  // -300
    });
    // 4500 - 2000 + 1400 - 500 - 300 = 3100. The discount lines have kind 221 and a negative
    // price, so adding them lowers the total; only the 212 line is subtracted.
    EXPECT_TRUE(f.AmtSum());
    EXPECT_EQ(f.TxtAmt.Text(), "3,100");
    EXPECT_EQ(f.PayAmtCalc(), 3100);
    // The display shows a changed total (kind WTP-150).
    EXPECT_TRUE(DisplayGot(DisplayBytes("3,100")));
    EXPECT_EQ(f.MSComm1.CommPort(), 4);
}

TEST_F(SaleGrid, TheDisplayFollowsEveryChangeOfTheTotalAndOnlyAChange) {
    PutLines({{"사과", "221", 1, 12500, 12500}});
    f.AmtSum();
    EXPECT_TRUE(DisplayGot(DisplayBytes("12,500")));
    // The display is written on a change of total, so a second AmtSum over the same line has to
    // leave the line to it silent.
    f.AmtSum();  // same total: nothing sent
    EXPECT_FALSE(display.HasPending());
    PutLines({{"반품", "212", 1, 100, 100}});
    // PutLines replaces the lines: the 12,500 is gone and the single return of 100 makes the total
    // negative.
    f.AmtSum();  // -100
    EXPECT_EQ(f.TxtAmt.Text(), "-100");
    EXPECT_TRUE(DisplayGot(DisplayBytes("-100")));
    // An empty grid: the display shows 0 instead of keeping the old total.
    PutLines({});
    EXPECT_FALSE(f.AmtSum());
    EXPECT_EQ(f.TxtAmt.Text(), "0");
    EXPECT_TRUE(DisplayGot(DisplayBytes("0")));
    // AmtSum answers false for an empty grid each time, but with the box already at 0 there is no
    // change to send.
    EXPECT_FALSE(f.AmtSum());
    EXPECT_FALSE(display.HasPending());
}

TEST_F(SaleGrid, ATotalBeyond32BitsIsAnErrorAndNoAmountIsDue) {
    test_support::DebugLog log;
    // 3,000,000,000 is above 2,147,483,647, the largest signed 32-bit value, although the grid
    // cell itself can hold it as a double.
    PutLines({{"금괴", "221", 1, 3000000000.0, 3000000000.0}});
    ui->Answer(forms::vbOK, sale_text::kNumberTooLarge);
    EXPECT_FALSE(f.AmtSum());
    // AmtSum and PayAmtCalc each raise the box, so each call needs its own answer.
    ui->Answer(forms::vbOK, sale_text::kNumberTooLarge);
    // An empty optional is not the same as 0: a due of 0 or below is a proper amount that the
    // payment buttons hand on, while no value means there is nothing to hand on.
    EXPECT_EQ(f.PayAmtCalc(), std::nullopt);
    EXPECT_TRUE(log.Holds("Overflow")) << log.Text();
    ui->Verify();
}

// The total is kept between changes of the grid: after every way a line
// changes, the total read (primed just before the change) is the sum over
// the lines read afresh, and the box shows it.
TEST_F(SaleGrid, TheKeptTotalFollowsEveryChangeOfTheLines) {
    // Works the total out from the cells without LinesTotal, so the kept figure is compared with a
    // separate sum. Kind and row state together decide whether an amount is added or taken off.
    auto linesSum = [&] {
        double sum = 0;
        for (int r = 1; r <= f.sps.MaxRows(); ++r) {
            const double amount = AmountOf(f.sps.GetText(Col(SaleCol::Amount), r));
            sum += AddsToTotal(f.sps.GetCellTag(Col(SaleCol::Kind), r), RowStateOf(f.sps, r)) ? amount : -amount;
        }
        return static_cast<std::int32_t>(sum);
    };
    // Appends a line of kind 221. The row count is raised first so that row r exists when its
    // cells are written, and with quantity 1 the amount equals the price.
    auto addLine = [&](const std::string& name, double amount) {
        const int r = f.sps.MaxRows() + 1;
        f.sps.SetMaxRows(r);
        f.sps.SetText(Col(SaleCol::Name), r, name);
        f.sps.SetCellTag(Col(SaleCol::Kind), r, "221");
        f.sps.SetNumber(Col(SaleCol::Qty), r, 1);
        f.sps.SetNumber(Col(SaleCol::Price), r, amount);
        f.sps.SetNumber(Col(SaleCol::ListPrice), r, amount);
        f.sps.SetNumber(Col(SaleCol::Amount), r, amount);
        f.sps.SetNumber(Col(SaleCol::ListAmount), r, amount);
    };
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a goods line scanned", [&] { addLine("우유", 2300); }},
        {"a quantity typed", [&] { f.TxtBarcode.SetText("4"); f.QtyChange(1); }},
        {"one more unit", [&] { f.QtyPlusMinus(2, "P"); }},
        {"one unit less", [&] { f.QtyPlusMinus(2, "M"); }},
        {"a price typed", [&] { f.TxtBarcode.SetText("900"); f.PriceChange(1); }},
        {"the member's price written", [&] { f.sps.SetNumber(Col(SaleCol::Amount), 1, 1234); }},
        {"an amount written as text", [&] { f.sps.SetText(Col(SaleCol::Amount), 2, "5,000"); }},
        {"a discount line", [&] { addLine("매출할인", -700); }},
        {"a points line", [&] { addLine("적립금할인", -300); }},
        {"a return's kind", [&] { f.sps.SetCellTag(Col(SaleCol::Kind), 1, "212"); }},
        {"a stored return's state", [&] { SetRowState(f.sps, 1, RowState::Stored); }},
        {"a line marked deleted", [&] { SetRowState(f.sps, 1, RowState::Deleted); }},
        {"a line removed", [&] { f.sps.DeleteRows(1, 1); f.sps.SetMaxRows(f.sps.MaxRows() - 1); }},
        {"a line put in between", [&] {
             // The new row goes in at the top and moves the others down, so the row numbers used
             // by earlier cases no longer point to the same goods.
             f.sps.InsertRows(1, 1);
             f.sps.SetNumber(Col(SaleCol::Amount), 1, 800);
             f.sps.SetCellTag(Col(SaleCol::Kind), 1, "221");
         }},
        {"the lines written anew (a held order or a slip loaded)",
         [&] { PutLines({{"사과", "221", 2, 1500, 1500}, {"반품 배", "212", 1, 2000, 2000, "U"}}); }},
        {"the sale cleared", [&] { f.SaleClear(); }},
        {"a line after the clearing", [&] { addLine("사과", 1500); }},
    };
    PutLines({{"사과", "221", 3, 1500, 1500}, {"배", "221", 2, 1000, 1000}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (void)f.LinesTotal();  // kept before the change
        c.change();
        // The kept total is compared before AmtSum runs, so a stale figure shows here and cannot
        // be hidden by a refresh of the box.
        EXPECT_EQ(f.LinesTotal(), linesSum());
        f.AmtSum();
        EXPECT_EQ(f.TxtAmt.Text(), GroupedAmount(linesSum()));
    }
}

TEST_F(SaleGrid, PriceAndQuantityChangesRecomputeTheLine) {
    PutLines({{"사과", "221", 2, 1000, 1200}, {"매출할인", "221", 1, -100, -100}});
    // The new price is read from the barcode box with the blanks around it ignored. On a goods
    // line the list price stays at 1200, so the amounts become 2 x 900 = 1800 and 2 x 1200 = 2400.
    f.TxtBarcode.SetText(" 900 ");
    EXPECT_TRUE(f.PriceChange(1));
    EXPECT_EQ(f.CellNumber(Col(SaleCol::Price), 1), 900);
    EXPECT_EQ(f.CellNumber(Col(SaleCol::ListPrice), 1), 1200);
    EXPECT_EQ(f.CellNumber(Col(SaleCol::Amount), 1), 1800);
    EXPECT_EQ(f.CellNumber(Col(SaleCol::ListAmount), 1), 2400);
    // The box is emptied after use; otherwise the number would still stand there for the next
    // change or scan.
    EXPECT_EQ(f.TxtBarcode.Text(), "");

    f.TxtBarcode.SetText("3000");
    EXPECT_TRUE(f.PriceChange(2));  // a discount line turns negative
    // On a discount line the typed 3000 is stored as -3000, and unlike a goods line its list price
    // and list amount follow. A positive value would raise the total.
    EXPECT_EQ(f.CellNumber(Col(SaleCol::Price), 2), -3000);
    EXPECT_EQ(f.CellNumber(Col(SaleCol::ListPrice), 2), -3000);
    EXPECT_EQ(f.CellNumber(Col(SaleCol::Amount), 2), -3000);
    EXPECT_EQ(f.CellNumber(Col(SaleCol::ListAmount), 2), -3000);

    // The quantity works on the price changed above: 5 x 900 = 4500, and 5 x 1200 = 6000 at list
    // price.
    f.TxtBarcode.SetText("5");
    EXPECT_TRUE(f.QtyChange(1));
    EXPECT_EQ(f.CellNumber(Col(SaleCol::Qty), 1), 5);
    EXPECT_EQ(f.CellNumber(Col(SaleCol::Amount), 1), 4500);
    EXPECT_EQ(f.CellNumber(Col(SaleCol::ListAmount), 1), 6000);
    EXPECT_EQ(States(), (std::vector<std::string>{"I", "I"}));  // states untouched
}

TEST_F(SaleGrid, PlusAndMinusHaveNoLowerBound) {
    PutLines({{"사과", "221", 1, 1000, 1000}});
    // The steps continue from one another on the same line: 1, 0, -1, 0, 1. The unknown direction
    // "X" still answers true and leaves the line as it is.
    struct Step {
        const char* dir;
        double qty, amount;
    } steps[] = {{"M", 0, 0}, {"M", -1, -1000}, {"P", 0, 0}, {"P", 1, 1000}, {"X", 1, 1000}};
    for (const Step& s : steps) {
        EXPECT_TRUE(f.QtyPlusMinus(1, s.dir));
        EXPECT_EQ(f.CellNumber(Col(SaleCol::Qty), 1), s.qty) << s.dir;
        EXPECT_EQ(f.CellNumber(Col(SaleCol::Amount), 1), s.amount) << s.dir;
        EXPECT_EQ(f.CellNumber(Col(SaleCol::ListAmount), 1), s.amount) << s.dir;
    }
}

TEST_F(SaleGrid, ThePriceButtonUsesTheTypedNumberOrAsksTheNumberPad) {
    PutLines({{"사과", "221", 2, 1000, 1000}});
    // The button works on the active line, so the test has to choose one before clicking.
    f.sps.SetActiveCell(Col(SaleCol::Name), 1);
    // A number in the barcode box: no pad.
    forms::user::Type(f.TxtBarcode, "800");
    forms::user::Click(f.BtnPriceChange);
    EXPECT_EQ(f.CellNumber(Col(SaleCol::Amount), 1), 1600);
    EXPECT_EQ(f.TxtAmt.Text(), "1,600");
    EXPECT_TRUE(f.TxtBarcode.HasFocus());

    // Empty box: the pad, in price mode, answers 750.
    ui->OnModal<forms::Form>("Frm_Cal", [](forms::Form& pad) {
        // The caption shows that the button passed the price mode to the pad. The pad is handled
        // as a plain form here, so its controls are looked up by name.
        EXPECT_EQ(pad.Caption(), "판가변경");
        forms::user::Type(*pad.FindControl("TxtCal")->As<forms::TextBox>(), "750");
        forms::user::Click(*pad.FindControl("BtnCalOK"));
    });
    forms::user::Click(f.BtnPriceChange);
    EXPECT_EQ(f.CellNumber(Col(SaleCol::Price), 1), 750);
    EXPECT_EQ(f.TxtAmt.Text(), "1,500");
    // The answer is cleared from G_CalValue after use. The same variable carries the mode at the
    // next opening, where a leftover 750 would stand in its place.
    EXPECT_EQ(G_CalValue, "");

    // The pad closed without a number: nothing changes.
    ui->OnModal<forms::Form>("Frm_Cal", [](forms::Form& pad) {
        EXPECT_EQ(pad.Caption(), "수량변경");
        forms::user::Click(*pad.FindControl("BtnCalClose"));
    });
    forms::user::Click(f.BtnQtyChange);
    EXPECT_EQ(f.CellNumber(Col(SaleCol::Qty), 1), 2);
    ui->Verify();
}

TEST_F(SaleGrid, TheLineButtonsRefuseWithTheirBoxes) {
    // Each case inherits the screen from the one before. The slip number set for the price button
    // still stands for the first delete case, and the grid emptied for the second delete case
    // serves the cancel case, which is why two of the prepare steps are empty.
    struct Case {
        const char* what;
        forms::CommandButton* button;
        std::function<void()> prepare;
        std::string prompt, title;
        int icon;
    } cases[] = {
        {"price, empty grid", &f.BtnPriceChange, [&] { PutLines({}); }, "처리할 주문건이 존재하지 않습니다.", "판가변경",
         forms::vbInformation},
        {"quantity, empty grid", &f.BtnQtyChange, [&] { PutLines({}); }, "처리할 주문건이 존재하지 않습니다.", "수량변경",
         forms::vbInformation},
        {"price, loaded slip", &f.BtnPriceChange,
         [&] {
             PutLines({{"사과", "221", 1, 1000, 1000, "UU"}});
             // The slip number in this tag is what makes the buttons refuse. The "UU" state does
             // not: a later test deletes among such lines while no slip number is set.
             f.LblSlNo.SetTag("20261212000001");
         },
         "취소화면에서는 변경이 불가능합니다", forms::AppTitle(), 0},
        {"delete, loaded slip", &f.BtnDelete, [] {}, "취소화면에서는 삭제가 불가능합니다..", forms::AppTitle(), 0},
        {"delete, empty grid", &f.BtnDelete,
         [&] {
             f.LblSlNo.SetTag("");
             PutLines({});
         },
         "처리할 주문건이 존재하지 않습니다.", "삭제", forms::vbInformation},
        {"cancel, empty grid", &f.BtnCancel, [] {}, "처리할 주문건이 존재하지 않습니다.", "취소", forms::vbInformation},
    };
    for (const Case& c : cases) {
        c.prepare();
        ui->Answer(forms::vbOK, c.prompt);
        forms::user::Click(*c.button);
        // An assertion that ends the test, since back() on an empty list is undefined.
        ASSERT_FALSE(ui->Boxes().empty()) << c.what;
        EXPECT_EQ(ui->Boxes().back().prompt, c.prompt) << c.what;
        EXPECT_EQ(ui->Boxes().back().title, c.title) << c.what;
        EXPECT_EQ(ui->Boxes().back().icon, c.icon) << c.what;
    }
    ui->Verify();
}

TEST_F(SaleGrid, DeletingAsksAboutTheSelectedLinesAndYesRemovesThem) {
    PutLines({{"사과", "221", 1, 100, 100, "I"}, {"배", "221", 1, 200, 200, "UU"}, {"감", "221", 1, 400, 400, "U"}});
    f.AmtSum();
    forms::user::ClickCell(f.sps, Col(SaleCol::Name), 1);
    forms::user::ClickCell(f.sps, Col(SaleCol::Name), 3, forms::vbCtrlMask);
    ui->Answer(forms::vbYes, "현재선택한 2 개의 상품이 존재합니다.\r\n감 상품을 삭제하시겠습니까?");
    forms::user::Click(f.BtnDelete);
    EXPECT_EQ(ui->Boxes().back().title, "선택 삭제");
    EXPECT_EQ(ui->Boxes().back().buttons, forms::vbYesNo);
    EXPECT_EQ(f.sps.MaxRows(), 1);
    EXPECT_EQ(f.sps.GetText(Col(SaleCol::Name), 1), "배");
    EXPECT_EQ(f.TxtAmt.Text(), "200");
    ui->Verify();
}

TEST_F(SaleGrid, DecliningTheDeletionGivesEachLineItsStateBack) {
    PutLines({{"사과", "221", 1, 100, 100, "I"}, {"배", "221", 1, 200, 200, "UU"}, {"감", "221", 1, 400, 400, "U"}});
    f.sps.SetActiveCell(Col(SaleCol::Name), 2);
    for (int r : {1, 2, 3}) f.sps.SetRowSelected(r, true);
    ui->Answer(forms::vbNo, "현재선택한 3 개의 상품이 존재합니다.");
    forms::user::Click(f.BtnDelete);
    // The three lines start with three different states, so writing one common state back to them
    // would be noticed.
    EXPECT_EQ(States(), (std::vector<std::string>{"I", "UU", "U"}));
    EXPECT_EQ(f.sps.MaxRows(), 3);
    ui->Verify();
}

// With no line selected the active line is the selection, from the button
// and from the Delete key alike: the box counts it, Yes removes it, No gives
// every line the state it had (a stored "UU" line is never made new).
TEST_F(SaleGrid, DeletingWithoutASelectionTakesTheActiveLine) {
    struct Case {
        const char* what;
        int answer;
        std::vector<std::string> names;   // left in the grid
        std::vector<std::string> states;  // their row states
    };
    const Case cases[] = {
        {"yes", forms::vbYes, {"사과", "감"}, {"I", "U"}},
        {"no", forms::vbNo, {"사과", "배", "감"}, {"I", "UU", "U"}},
    };
    for (bool key : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (key ? ", Delete key" : ", button"));
            // The lines are written again in every round because a Yes has removed one of them.
            PutLines({{"사과", "221", 1, 100, 100, "I"}, {"배", "221", 1, 200, 200, "UU"}, {"감", "221", 1, 400, 400, "U"}});
            f.sps.SetActiveCell(Col(SaleCol::Name), 2);
            f.sps.ClearSelection();
            ui->Answer(c.answer, "현재선택한 1 개의 상품이 존재합니다.\r\n배 상품을 삭제하시겠습니까?");
            if (key)
                forms::user::Press(f.sps, forms::vbKeyDelete);
            else
                forms::user::Click(f.BtnDelete);
            std::vector<std::string> names;
            for (int r = 1; r <= f.sps.MaxRows(); ++r) names.push_back(f.sps.GetText(Col(SaleCol::Name), r));
            EXPECT_EQ(names, c.names);
            EXPECT_EQ(States(), c.states);
            ui->Verify();
        }
    }
}

TEST_F(SaleGrid, CancellingANewSaleAsksNothingAndClearsSaleAndMember) {
    PutLines({{"사과", "221", 1, 100, 100}});
    f.AmtSum();
    f.LblOffID.SetTag("M001");
    f.LblOffID.SetCaption("12345678");
    f.LblOffPoint.SetCaption("5,000");
    f.BtnBoRyu.SetTag("H01");
    G_MemberDisPercent = 10;
    // Takes the bytes for 100 off the display line now, so that the check at the end looks at what
    // the cancel sent.
    EXPECT_TRUE(DisplayGot(DisplayBytes("100")));
    forms::user::Click(f.BtnCancel);
    EXPECT_TRUE(ui->Boxes().empty());
    EXPECT_EQ(f.sps.MaxRows(), 0);
    EXPECT_EQ(f.TxtAmt.Text(), "0");
    EXPECT_EQ(f.LblOffID.Tag(), "");
    EXPECT_EQ(f.LblOffID.Caption(), "");
    EXPECT_EQ(f.LblOffPoint.Caption(), "0");
    EXPECT_EQ(f.BtnBoRyu.Tag(), "");
    // The discount percent is a global and not part of the screen, so it would pass to the next
    // customer's sale if the cancel left it.
    EXPECT_EQ(G_MemberDisPercent, 0);
    // The display shows the total 0.
    EXPECT_TRUE(DisplayGot(DisplayBytes("0")));
    EXPECT_TRUE(f.TxtBarcode.HasFocus());
}

TEST_F(SaleGrid, CancellingALoadedSaleAsksFirst) {
    PutLines({{"사과", "221", 1, 100, 100, "UU"}});
    f.LblSlNo.SetTag("20261212000001");
    f.LblSlNo.SetCaption("20261212000001(과)");
    // Shown by hand so that the check at the end sees a change from visible to hidden.
    f.BtnCardCancel.SetVisible(true);
    ui->Answer(forms::vbNo, "현재 진행중인 주문을 취소하시겠습니까?");
    forms::user::Click(f.BtnCancel);
    EXPECT_EQ(ui->Boxes().back().title, "주문취소");
    // No leaves the sale as it was, so the same button can be pressed again and answered with Yes.
    EXPECT_EQ(f.sps.MaxRows(), 1);
    ui->Answer(forms::vbYes, "현재 진행중인 주문을 취소하시겠습니까?");
    forms::user::Click(f.BtnCancel);
    EXPECT_EQ(f.sps.MaxRows(), 0);
    EXPECT_EQ(f.LblSlNo.Caption(), "");
    EXPECT_EQ(f.LblSlNo.Tag(), "");
    EXPECT_FALSE(f.BtnCardCancel.Visible());  // the empty slip caption hid it
    ui->Verify();
}

TEST_F(SaleGrid, SaleClearEmptiesTheSaleAndForgetsTheMembersDiscount) {
    PutLines({{"사과", "221", 1, 100, 100}});
    f.LblSlNo.SetCaption("X");
    f.lblOrder.SetVisible(true);
    f.BtnCardCancel.SetTag("T");
    // A nonzero percent, a visible order label and a filled tag are set up first, because checks
    // against their cleared values would otherwise pass without SaleClear doing anything.
    G_MemberDisPercent = 15;
    f.SaleClear();
    EXPECT_EQ(f.sps.MaxRows(), 0);
    EXPECT_FALSE(f.lblOrder.Visible());
    EXPECT_EQ(f.BtnCardCancel.Tag(), "");
    EXPECT_EQ(G_MemberDisPercent, 0);
    EXPECT_TRUE(f.LblOffPointSum.Font().Bold);
}

}  // namespace
}  // namespace sale_test
