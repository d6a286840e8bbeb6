// The grid's active row in view: a screen that moves the active cell (the
// sale screen after each scan, onto a column it hides) has the row shown.
#include <string>

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include "platform/forms/qt/grid_view.h"
#include "qt_fixture.h"

namespace qttest {
namespace {

// Whether the view shows row `row` (from 1) whole, read from the view: the
// row's cell in the first column lies inside the viewport.
bool RowInView(const QTableView* view, int row) {
    const QRect cell = view->visualRect(view->model()->index(row - 1, 0));
    return cell.isValid() && view->viewport()->rect().contains(cell);
}

// Lines come one by one at the end of the grid, each made the active cell in
// a hidden column, as the sale screen adds a scanned goods; then lines go.
TEST_F(QtTest, TheGridShowsTheActiveRowThoughItsColumnIsHidden) {
    auto& f = AllKinds();
    Spread& s = f.sps;
    s.SetMaxCols(5);
    s.SetColHidden(2, true);
    QWidget* win = ShowExposed(f);
    ASSERT_NE(win, nullptr);
    formsqt::GridView* view = GridViewOf(s);
    ASSERT_NE(view, nullptr);
    for (int n = 1; n <= 20; ++n) {
        s.SetMaxRows(n);
        s.SetText(1, n, "88010000" + std::to_string(10000 + n));
        s.SetText(2, n, "88010000" + std::to_string(10000 + n));
        s.SetText(4, n, "생수 " + std::to_string(n));
        s.SetActiveCell(2, n);
        ASSERT_TRUE(WaitForQuiet(win));
        EXPECT_TRUE(RowInView(view, n)) << "line " << n << " scanned, not in view";
    }
    EXPECT_GT(view->verticalScrollBar()->value(), 0);
    EXPECT_FALSE(RowInView(view, 1));

    // The cashier scrolls the list back to its top, then the last three
    // lines go: the active cell moves up to the new last line, which comes
    // into view.
    view->verticalScrollBar()->setValue(0);
    ASSERT_TRUE(WaitForQuiet(win));
    ASSERT_TRUE(RowInView(view, 1));
    s.DeleteRows(18, 3);
    s.SetMaxRows(17);
    ASSERT_TRUE(WaitForQuiet(win));
    EXPECT_EQ(s.ActiveRow(), 17);
    EXPECT_TRUE(RowInView(view, 17));
    SaveShot(win, "qt_grid_active_row_hidden_column");
}

}  // namespace
}  // namespace qttest
