// A grid of a shop's size: 100,000 rows of 30 columns, ten of them written
// as a lookup list writes them (texts, whole numbers, every cell locked, some
// rows emphasized) and twenty hidden and never written. Each case reads or
// moves through it as a screen or a cashier does, in order, on the one grid.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/forms/forms.h"
#include "platform/forms/headless.h"

using namespace forms;

namespace {

// Fills one spreadsheet grid on a shown form and then runs a table of named checks against it, so
// the cost of the fill is paid once. The checks share that grid and run in table order: the early
// ones only read, the later ones move the active cell, change locks, shift rows and finally empty
// the grid. What a check leaves behind is the next one's starting point, so reordering or
// inserting cases can break others. A second test uses a small grid of its own to repaint cells
// repeatedly and read the colours back.
constexpr int kRows = 100000;
constexpr int kCols = 30;
constexpr int kWritten = 10;

class BigList : public Form {
public:
    BigList() : Form("BigList", D().Caption("list")) {}
    Spread sps{this, "sps", {0, 0, 8000, 4000}};
};

// Adding the row to 10000000 keeps the tail at eight digits, so each code has 13 characters: row 1
// gives 8801010000001 and row 100000 gives 8801010100000.
std::string Code(int row) { return "88010" + std::to_string(10000000 + row); }
// Cycles from 0 to 99,600: row 996 gives 99600 and row 997 starts again at 0. The values are whole
// numbers, so doubles hold them and their sum exactly.
double Price(int row) { return 100.0 * (row % 997); }

// The list as a lookup fills it: one batch, a row height per row, each cell
// written and locked in one step.
void FillList(Spread& g) {
    g.SetMaxCols(kCols);
    for (int col = kWritten + 1; col <= kCols; ++col) g.SetColHidden(col, true);
    g.SetOperationMode(OperationModeExtended);
    // Stays open until the function returns. The cell writer is declared after it and is therefore
    // destroyed first, while the batch still exists.
    const Spread::ChangeBatch batch(g);
    g.SetMaxRows(kRows);
    Spread::CellWriter cells(g);
    for (int row = 1; row <= kRows; ++row) {
        g.SetRowHeight(row, 24);
        cells.Text(1, row, Code(row), true);
        cells.Text(2, row, row % 3 == 0 ? "" : "A" + std::to_string(row), true);
        for (int col = 3; col <= 6; ++col) cells.Text(col, row, "상품 " + std::to_string(row * col), true);
        cells.Number(7, row, Price(row), 0, true, true);
        cells.Text(8, row, row % 1000 == 0 ? "Y" : "", true);
        cells.Number(9, row, row % 50, 0, true, true);
        // A zero in every row still counts as data: the first case expects ten data columns, and
        // this is the tenth.
        cells.Number(10, row, 0, 0, true, true);
        if (row % 1000 == 0)
            for (int col = 1; col <= 3; ++col) cells.Emphasize(col, row);
    }
}

// The check gets the grid by mutable reference, so its changes outlast it.
struct Case {
    const char* what;
    std::function<void(Spread&)> check;
};

const std::vector<Case> kCases = {
    {"every written cell reads back, an unwritten one is blank and unlocked",
     [](Spread& g) {
         // Takes both ends and the middle. Row 3 is the only sample divisible by 3, so it alone
         // covers the blank text in column 2.
         for (int row : {1, 2, 3, 49999, 50000, kRows}) {
             SCOPED_TRACE(row);
             EXPECT_EQ(g.GetText(1, row), Code(row));
             EXPECT_EQ(g.GetText(2, row), row % 3 == 0 ? "" : "A" + std::to_string(row));
             EXPECT_EQ(g.GetText(5, row), "상품 " + std::to_string(row * 5));
             EXPECT_EQ(g.GetNumber(7, row), Price(row));
             EXPECT_EQ(g.GetValue(9, row), std::to_string(row % 50));
             EXPECT_TRUE(g.Resolved(4, row).lock);
             EXPECT_EQ(g.Resolved(7, row).type, CellType::Number);
             EXPECT_EQ(g.GetText(20, row), "");
             EXPECT_FALSE(g.Resolved(20, row).lock);
             EXPECT_EQ(g.Resolved(20, row).type, CellType::Edit);
         }
         // 996 % 997 is 996, the highest price. The text carries a thousands separator, while
         // GetNumber returns the bare value.
         EXPECT_EQ(g.GetText(7, 996), "99,600");
         EXPECT_EQ(g.DataRowCnt(), kRows);
         EXPECT_EQ(g.DataColCnt(), 10);
     }},
    {"row headers number the rows", [](Spread& g) {
         EXPECT_EQ(g.GetText(0, 1), "1");
         EXPECT_EQ(g.GetText(0, kRows), std::to_string(kRows));
         EXPECT_EQ(g.RowHeight(kRows), 24);
     }},
    {"a total over every row", [](Spread& g) {
         double total = 0, want = 0;
         for (int row = 1; row <= g.MaxRows(); ++row) {
             total += g.GetNumber(7, row);
             want += Price(row);
         }
         // Exact comparison of doubles is sound here because both sums add the same whole numbers,
         // far below the limit of exact integers.
         EXPECT_EQ(total, want);
     }},
    {"representative rows show bold and underlined in their first three cells", [](Spread& g) {
         EXPECT_TRUE(g.Resolved(3, 77000).font.Bold);
         EXPECT_TRUE(g.Resolved(1, 77000).font.Underline);
         EXPECT_FALSE(g.Resolved(4, 77000).font.Bold);
         EXPECT_FALSE(g.Resolved(1, 77001).font.Bold);
     }},
    {"Ctrl+End reaches the last row's last shown column, Ctrl+Home the first", [](Spread& g) {
         g.SetActiveCell(1, 1);
         g.DefaultKeyDown(vbKeyEnd, vbCtrlMask);
         EXPECT_EQ(g.ActiveRow(), kRows);
         // Columns 11 to 30 are hidden, so the last shown column is 10, not 30.
         EXPECT_EQ(g.ActiveCol(), kWritten);
         g.DefaultKeyDown(vbKeyHome, vbCtrlMask);
         EXPECT_EQ(g.ActiveRow(), 1);
         EXPECT_EQ(g.ActiveCol(), 1);
     }},
    {"Page Down and Page Up move a page, and stop at the ends", [](Spread& g) {
         // Needs the active cell on row 1, where the Ctrl+Home step of the case before leaves it.
         // A failed ASSERT leaves only this lambda; the remaining cases still run.
         const int page = g.RowsShown(1);
         ASSERT_GE(page, 1);
         g.DefaultKeyDown(vbKeyPageDown, 0);
         EXPECT_EQ(g.ActiveRow(), 1 + page);
         g.DefaultKeyDown(vbKeyPageUp, 0);
         EXPECT_EQ(g.ActiveRow(), 1);
         // One row short of the end, so a page of two or more rows would overshoot and has to stop
         // at the last row.
         g.SetActiveCell(1, kRows - 1);
         g.DefaultKeyDown(vbKeyPageDown, 0);
         EXPECT_EQ(g.ActiveRow(), kRows);
     }},
    {"rows picked with the mouse are selected, far apart", [](Spread& g) {
         g.UserClickCell(2, 99999, 0);
         g.UserClickCell(2, 5, vbCtrlMask);
         // The rows come back in ascending order, although 99999 was clicked first.
         EXPECT_EQ(g.SelectedRows(), (std::vector<int>{5, 99999}));
         g.ClearSelection();
         EXPECT_EQ(g.SelectedRowCount(), 0);
     }},
    {"a lock set on a column after the fill wins over its cells; one set on a cell later wins again",
     [](Spread& g) {
         // Row -1 with a column addresses that whole column; further down, column -1 with a row
         // addresses the whole row.
         g.SetRow(-1);
         g.SetCol(2);
         g.SetLock(false);
         EXPECT_FALSE(g.Resolved(2, 123).lock);
         EXPECT_TRUE(g.Resolved(1, 123).lock);
         g.SetCellLock(2, 123, true);
         EXPECT_TRUE(g.Resolved(2, 123).lock);
         EXPECT_FALSE(g.Resolved(2, 124).lock);
         // A row's setting between two cells' settings: the cell before it
         // gives way, the cell after it wins.
         g.SetCellLock(3, 124, false);
         g.SetRow(124);
         g.SetCol(-1);
         g.SetLock(true);
         g.SetCellLock(4, 124, false);
         EXPECT_TRUE(g.Resolved(3, 124).lock);
         EXPECT_FALSE(g.Resolved(4, 124).lock);
     }},
    {"rows deleted and inserted move the rows below, their looks with them", [](Spread& g) {
         // Row 1000, an emphasized one, moves up to 999. The row count stays the same, so a blank
         // row appears at the bottom.
         g.DeleteRows(999, 1);
         EXPECT_EQ(g.MaxRows(), kRows);
         EXPECT_EQ(g.GetText(1, 999), Code(1000));
         EXPECT_TRUE(g.Resolved(1, 999).font.Bold);
         EXPECT_EQ(g.GetText(1, kRows), "");
         // Pushes the moved rows back to their old numbers, and the blank bottom row drops off.
         // The text first held in row 999 is not restored.
         g.InsertRows(999, 1);
         EXPECT_EQ(g.GetText(1, 999), "");
         EXPECT_FALSE(g.Resolved(1, 999).lock);
         EXPECT_EQ(g.GetText(1, 1000), Code(1000));
         EXPECT_EQ(g.GetText(1, kRows), Code(kRows));
     }},
    {"emptied and grown again, the rows are blank", [](Spread& g) {
         g.SetMaxRows(0);
         EXPECT_EQ(g.DataRowCnt(), 0);
         // Growing again must not bring back the old contents: row 2 held text and locks before
         // the grid was emptied.
         g.SetMaxRows(3);
         for (int col = 1; col <= kWritten; ++col) {
             EXPECT_EQ(g.GetText(col, 2), "");
             EXPECT_FALSE(g.Resolved(col, 2).lock);
             EXPECT_FALSE(g.Resolved(col, 2).font.Bold);
         }
         EXPECT_EQ(g.ActiveRow(), 1);
     }},
};

TEST(SpreadLargeTest, AListOfAShopsSizeKeepsEveryBehaviourOfTheGrid) {
    headless::Install();
    auto f = std::make_unique<BigList>();
    f->Show();
    FillList(f->sps);
    for (const Case& c : kCases) {
        // Adds the case's description to any failure reported inside it, since all the cases run
        // within one test.
        SCOPED_TRACE(c.what);
        c.check(f->sps);
    }
    f->Unload();
}

// Looks set cell by cell, each different, many times over: the grid keeps
// only those its cells still carry, and each cell reads back its own.
TEST(SpreadLargeTest, LooksSetCellByCellManyTimesReadBackAsSet) {
    headless::Install();
    auto f = std::make_unique<BigList>();
    f->Show();
    Spread& g = f->sps;
    g.SetMaxCols(3);
    g.SetMaxRows(100);
    for (int round = 0; round < 100; ++round)
        for (int row = 1; row <= 100; ++row) {
            g.SetRow(row);
            // Picks one cell per row, in turn columns 2, 3, 1, so 100 cells are painted 100 times
            // each.
            g.SetCol(1 + row % 3);
            // Round and row together make each of the 10,000 colours different.
            g.SetCellForeColor(RGB(round, row, 7));
        }
    // Only the last round, 99, may show; an earlier colour would have a smaller red part.
    for (int row = 1; row <= 100; ++row) EXPECT_EQ(g.Resolved(1 + row % 3, row).fore, RGB(99, row, 7));
    f->Unload();
}

}  // namespace
