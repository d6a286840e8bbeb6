// A screen filling a long list grows the grid one row at a time: the view
// follows each growth with the rows that came, never by starting over.
#include <algorithm>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QWindow>

#include "platform/forms/qt/convert.h"
#include "platform/forms/qt/grid_view.h"
#include "qt_fixture.h"

namespace qttest {
namespace {

using formsqt::Px;

// Fills the grid as the list screens do: one more row, its height, its
// cells; every seventh row hidden.
void FillAsTheScreensDo(Spread& s, int rows) {
    s.SetMaxRows(0);
    for (int r = 1; r <= rows; ++r) {
        s.SetMaxRows(r);
        s.SetRowHeight(r, r % 5 == 0 ? 20 : 14);
        s.SetText(1, r, "분류" + std::to_string(r % 3));
        s.SetText(2, r, "상품 " + std::to_string(r));
        s.SetNumber(3, r, r * 100);
        if (r % 7 == 0) s.SetRowHidden(r, true);
    }
}

TEST_F(QtTest, AGridFilledRowByRowLaysOutEachRowOnce) {
    auto& f = AllKinds();
    Spread& s = f.sps;
    f.Show();
    auto* view = GridViewOf(s);
    ASSERT_NE(view, nullptr);
    constexpr int kRows = 600;
    view->resets = view->rowsLaidOut = 0;
    // What the cells and headers show reaches the view together once the
    // event loop turns, not cell by cell.
    int told = 0;
    QAbstractItemModel* m = view->model();
    QObject::connect(m, &QAbstractItemModel::dataChanged, view, [&] { ++told; });
    QObject::connect(m, &QAbstractItemModel::headerDataChanged, view, [&] { ++told; });
    FillAsTheScreensDo(s, kRows);
    EXPECT_EQ(told, 0);
    QApplication::processEvents();
    EXPECT_GE(told, 1);
    EXPECT_LE(told, 3);

    // The view never starts over, and each row is laid out a small number
    // of times (its growth, its height, its hiding), not once for every row
    // after it.
    EXPECT_EQ(view->resets, 0);
    EXPECT_LE(view->rowsLaidOut, 4 * kRows);

    // What shows is the core's grid, row by row.
    ASSERT_EQ(m->rowCount(), kRows);
    for (int r = 1; r <= kRows; ++r) {
        SCOPED_TRACE(r);
        ASSERT_EQ(view->isRowHidden(r - 1), r % 7 == 0);
        if (r % 7 != 0) {
            ASSERT_EQ(view->rowHeight(r - 1), Px(Spread::RowHeightToTwips(s.RowHeight(r))));
        }
        ASSERT_EQ(m->index(r - 1, 1).data().toString(), QString::fromStdString("상품 " + std::to_string(r)));
    }
    EXPECT_EQ(m->index(kRows - 1, 2).data().toString(), "60,000");

    // Shrinking, growing again and moving rows keep the view in step too
    // (fewer rows reach it once the event loop turns).
    s.SetMaxRows(10);
    QApplication::processEvents();
    ASSERT_EQ(m->rowCount(), 10);
    s.SetMaxRows(12);
    ASSERT_EQ(m->rowCount(), 12);
    EXPECT_EQ(m->index(11, 1).data().toString(), "");
    EXPECT_FALSE(view->isRowHidden(11));
    EXPECT_EQ(view->rowHeight(11), Px(Spread::RowHeightToTwips(s.RowHeight(12))));
    s.DeleteRows(1, 7);
    EXPECT_EQ(m->index(0, 1).data().toString(), QString::fromUtf8("상품 8"));
    EXPECT_FALSE(view->isRowHidden(0));
    EXPECT_EQ(view->rowHeight(2), Px(Spread::RowHeightToTwips(20)));  // the tenth row, now the third
}

// The same fill with the grid's changes gathered in a batch: the view hears
// of them once the batch closes and then shows what it shows when told of
// every change as it is made.
TEST_F(QtTest, AFillInABatchShowsWhatAFillToldChangeByChangeShows) {
    auto& f = AllKinds();
    Spread& s = f.sps;
    QWidget* win = ShowExposed(f);
    ASSERT_NE(win, nullptr);
    auto* view = GridViewOf(s);
    ASSERT_NE(view, nullptr);
    QAbstractItemModel* m = view->model();
    constexpr int kRows = 300;
    auto fill = [&](int rows) {
        s.SetText(2, 0, "상품명 " + std::to_string(rows));
        FillAsTheScreensDo(s, rows);
        s.SetRowHeight(0, 16);
    };
    // What the grid shows once the event loop turned: the whole widget
    // (headers, cells, scroll bars) and each row's place.
    struct Shown {
        QImage image;
        std::vector<int> heights;
        std::vector<bool> hidden;
        bool operator==(const Shown&) const = default;
    };
    auto shown = [&] {
        QApplication::processEvents();
        Shown now{view->grab().toImage(), {}, {}};
        for (int r = 0; r < m->rowCount(); ++r) {
            now.heights.push_back(view->rowHeight(r));
            now.hidden.push_back(view->isRowHidden(r));
        }
        return now;
    };
    fill(kRows);
    const Shown toldOneByOne = shown();
    ASSERT_EQ(toldOneByOne.heights.size(), static_cast<size_t>(kRows));

    // Cases: the batch fills an emptied grid; it empties a longer list
    // (other heights, other texts) and fills it; it fills a shorter one.
    struct Case {
        const char* name;
        int rowsBefore;
    };
    for (const Case& c : {Case{"emptied", 0}, Case{"longer", 450}, Case{"shorter", 120}}) {
        SCOPED_TRACE(c.name);
        s.SetMaxRows(0);
        for (int r = 1; r <= c.rowsBefore; ++r) {
            s.SetMaxRows(r);
            s.SetRowHeight(r, r % 3 == 0 ? 30 : 10);
            s.SetText(2, r, "다른 " + std::to_string(r));
            s.SetRowHidden(r, r % 4 == 0);
        }
        (void)shown();
        view->rowsLaidOut = 0;
        const int viewRows = m->rowCount();
        {
            Spread::ChangeBatch batch(s);
            fill(kRows);
            // Nothing reached the view yet.
            EXPECT_EQ(m->rowCount(), viewRows);
            EXPECT_EQ(view->rowsLaidOut, 0);
        }
        EXPECT_EQ(m->rowCount(), kRows);
        EXPECT_TRUE(shown() == toldOneByOne);
        // Each row is laid out once at most; a list filled from empty only
        // where a row differs from the first one (its height, its hiding).
        EXPECT_LE(view->rowsLaidOut, viewRows == 0 ? kRows / 5 + kRows / 7 + 1 : kRows);
    }

    // Rows kept in place and changed in a batch: each shows its change.
    {
        Spread::ChangeBatch batch(s);
        s.SetRowHeight(5, 40);
        s.SetRowHidden(6, true);
        s.SetText(2, 8, "바뀐 상품");
        s.SetText(0, 9, "*");
        s.SetColWidth(3, 15);
    }
    QApplication::processEvents();
    EXPECT_EQ(view->rowHeight(4), Px(Spread::RowHeightToTwips(40)));
    EXPECT_TRUE(view->isRowHidden(5));
    EXPECT_EQ(m->index(7, 1).data().toString(), QString::fromUtf8("바뀐 상품"));
    EXPECT_EQ(m->headerData(8, Qt::Vertical).toString(), "*");
    EXPECT_EQ(view->columnWidth(2), Px(Spread::ColWidthToTwips(15)));

    // Rows moved up and the grid grown in one batch: every row shows the
    // row now in its place.
    {
        Spread::ChangeBatch batch(s);
        s.DeleteRows(1, 3);
        s.SetMaxRows(s.MaxRows() + 2);
    }
    QApplication::processEvents();
    ASSERT_EQ(m->rowCount(), kRows + 2);
    for (int r = 1; r <= kRows + 2; ++r) {
        SCOPED_TRACE(r);
        ASSERT_EQ(view->isRowHidden(r - 1), s.RowHidden(r));
        if (!s.RowHidden(r)) {
            ASSERT_EQ(view->rowHeight(r - 1), Px(Spread::RowHeightToTwips(s.RowHeight(r))));
        }
        ASSERT_EQ(m->index(r - 1, 1).data().toString(), QString::fromStdString(s.GetText(2, r)));
    }
    EXPECT_EQ(view->rowHeight(1), Px(Spread::RowHeightToTwips(40)));  // the fifth row, now the second
}

// Counts how often the view loses or gains rows, starts over, and hides
// or shows its vertical scroll bar.
struct SizeFollowed : QObject {
    int removed = 0, inserted = 0, resets = 0, barHidden = 0, barShown = 0;
    explicit SizeFollowed(QTableView* view) {
        QAbstractItemModel* m = view->model();
        connect(m, &QAbstractItemModel::rowsRemoved, this, [this] { ++removed; });
        connect(m, &QAbstractItemModel::rowsInserted, this, [this] { ++inserted; });
        connect(m, &QAbstractItemModel::modelReset, this, [this] { ++resets; });
        view->verticalScrollBar()->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide) ++barHidden;
        if (e->type() == QEvent::Show) ++barShown;
        return false;
    }
};

// A screen's search empties its list and fills it again (the fill in a
// batch): the view goes from the rows it had to the rows the grid has in
// one step, without losing them all first, and shows the new list.
TEST_F(QtTest, AListEmptiedAndFilledAgainGoesStraightToItsNewRows) {
    auto& f = AllKinds();
    Spread& s = f.sps;
    QWidget* win = ShowExposed(f);
    ASSERT_NE(win, nullptr);
    auto* view = GridViewOf(s);
    ASSERT_NE(view, nullptr);
    QAbstractItemModel* m = view->model();
    auto search = [&](int rows, const std::string& word) {
        s.SetMaxRows(0);
        const Spread::ChangeBatch batch(s);
        s.SetMaxRows(rows);
        for (int r = 1; r <= rows; ++r) {
            s.SetRowHeight(r, r % 9 == 0 ? 20 : 14);
            s.SetText(2, r, word + std::to_string(r));
        }
    };
    struct Case {
        const char* name;
        int rowsBefore, rowsAfter;
    };
    for (const Case& c : {Case{"same", 400, 400}, Case{"fewer", 400, 150}, Case{"more", 150, 400}}) {
        SCOPED_TRACE(c.name);
        search(c.rowsBefore, "앞 ");
        ASSERT_TRUE(WaitFor([&] { return m->rowCount() == c.rowsBefore && view->verticalScrollBar()->isVisible(); }));
        ASSERT_TRUE(WaitForQuiet(win));
        SizeFollowed followed(view);
        search(c.rowsAfter, "뒤 ");
        ASSERT_TRUE(WaitForQuiet(win));
        EXPECT_EQ(followed.resets, 0);
        EXPECT_EQ(followed.removed, c.rowsAfter < c.rowsBefore ? 1 : 0);
        EXPECT_EQ(followed.inserted, c.rowsAfter > c.rowsBefore ? 1 : 0);
        EXPECT_EQ(followed.barHidden, 0);
        EXPECT_EQ(followed.barShown, 0);
        ASSERT_EQ(m->rowCount(), c.rowsAfter);
        for (int r = 1; r <= c.rowsAfter; ++r) {
            SCOPED_TRACE(r);
            ASSERT_EQ(view->rowHeight(r - 1), Px(Spread::RowHeightToTwips(s.RowHeight(r))));
            ASSERT_EQ(m->index(r - 1, 1).data().toString(), QString::fromStdString("뒤 " + std::to_string(r)));
        }
    }

    // A list emptied and left empty shows empty once the event loop turns;
    // one emptied under the hourglass shows empty under it.
    s.SetMaxRows(0);
    ASSERT_TRUE(WaitFor([&] { return m->rowCount() == 0; }));
    search(30, "앞 ");
    ASSERT_TRUE(WaitFor([&] { return m->rowCount() == 30; }));
    s.SetMaxRows(0);
    Screen.SetMousePointer(vbHourglass);
    EXPECT_EQ(m->rowCount(), 0);
    Screen.SetMousePointer(vbDefault);
}

// A list filled while its window is not on the screen (a form loading) is
// not laid out for its active cell then: the view takes the active cell,
// scrolled into view, when the window shows.
TEST_F(QtTest, AListFilledBeforeItsWindowShowsTakesItsActiveCellWhenItShows) {
    auto& f = AllKinds();
    Spread& s = f.sps;
    f.Load();
    auto* view = GridViewOf(s);
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->isVisible());
    {
        const Spread::ChangeBatch batch(s);
        s.SetMaxRows(200);
        for (int r = 1; r <= 200; ++r) s.SetText(2, r, "상품 " + std::to_string(r));
    }
    s.SetActiveCell(2, 150);
    // No current cell yet.
    EXPECT_FALSE(view->currentIndex().isValid());

    QWidget* win = ShowExposed(f);
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(WaitForQuiet(win));
    EXPECT_EQ(view->currentIndex().row(), 149);
    EXPECT_EQ(view->currentIndex().column(), 1);
    EXPECT_GT(view->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(view->viewport()->rect().contains(view->visualRect(view->currentIndex())));
}

// A list filled before its form is loaded (the code finder searches before
// its dialog loads) is laid out whole when the window is made: every row at
// its own height, hidden rows hidden, the rows of the usual height taking
// the first row's.
TEST_F(QtTest, AListFilledBeforeItsFormLoadsShowsEachRowAsTheGridHasIt) {
    auto& f = AllKinds();
    Spread& s = f.sps;
    constexpr int kRows = 700;
    FillAsTheScreensDo(s, kRows);
    f.Load();
    auto* view = GridViewOf(s);
    ASSERT_NE(view, nullptr);
    QWidget* win = ShowExposed(f);
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(WaitForQuiet(win));
    ASSERT_EQ(view->model()->rowCount(), kRows);
    EXPECT_EQ(view->verticalHeader()->defaultSectionSize(), Px(Spread::RowHeightToTwips(14)));
    for (int r = 1; r <= kRows; ++r) {
        SCOPED_TRACE(r);
        ASSERT_EQ(view->isRowHidden(r - 1), r % 7 == 0);
        if (r % 7 != 0) {
            ASSERT_EQ(view->rowHeight(r - 1), Px(Spread::RowHeightToTwips(s.RowHeight(r))));
        }
    }
    // A row given another height later, and one shown again, follow.
    s.SetRowHeight(3, 30);
    s.SetRowHidden(7, false);
    QApplication::processEvents();
    EXPECT_EQ(view->rowHeight(2), Px(Spread::RowHeightToTwips(30)));
    EXPECT_FALSE(view->isRowHidden(6));
    EXPECT_EQ(view->rowHeight(6), Px(Spread::RowHeightToTwips(14)));
}

// Counts the paints of a widget.
struct PaintCount : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

TEST_F(QtTest, TheHourglassShowsOnAWindowPaintedBeforeALongFillStarts) {
    auto& f = AllKinds();
    QWidget* win = ShowExposed(f);
    ASSERT_NE(win, nullptr);
    QApplication::processEvents();
    PaintCount count;
    QWidget* label = ui->WidgetOf(f.LblTotal);
    label->installEventFilter(&count);

    // A screen's handler changes what shows, asks for the hourglass and
    // starts its long work without going back to the event loop: the window
    // shows the change under the hourglass first.
    f.LblTotal.SetCaption("조회 중...");
    Screen.SetMousePointer(vbHourglass);
    EXPECT_GE(count.paints, 1);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    Screen.SetMousePointer(vbDefault);
    // The same for a screen's own hourglass.
    QApplication::processEvents();
    count.paints = 0;
    f.LblTotal.SetCaption("조회 중......");
    f.SetMousePointer(vbHourglass);
    EXPECT_GE(count.paints, 1);
    f.SetMousePointer(vbDefault);
    label->removeEventFilter(&count);
}

TEST_F(QtTest, TheHourglassLeavesAListThatDidNotChangeForLater) {
    auto& f = AllKinds();
    Spread& s = f.sps;
    QWidget* win = ShowExposed(f);
    ASSERT_NE(win, nullptr);
    QApplication::processEvents();
    auto* view = GridViewOf(s);
    ASSERT_NE(view, nullptr);
    PaintCount label;
    ui->WidgetOf(f.LblTotal)->installEventFilter(&label);
    auto* delegate = view->Delegate();
    // The grid's part of the window as the window system has it.
    const QRect area(view->viewport()->mapTo(win, QPoint(0, 0)), view->viewport()->size());
    auto onScreen = [&] { return win->screen()->grabWindow(win->winId()).toImage().copy(area); };
    const QImage before = onScreen();

    // The list waits for a repaint that only restyles it (it lost the focus
    // to the button that starts the search); the screen changes a caption
    // and asks for the hourglass: the caption shows, the list is left as it
    // was on the screen until the event loop turns, and is then repainted.
    view->viewport()->update();
    f.LblTotal.SetCaption("조회 중...");
    const int cells = delegate->cellsPainted;
    Screen.SetMousePointer(vbHourglass);
    EXPECT_GE(label.paints, 1);
    EXPECT_EQ(delegate->cellsPainted, cells);
    EXPECT_TRUE(onScreen() == before);
    Screen.SetMousePointer(vbDefault);
    EXPECT_TRUE(WaitFor([&] { return delegate->cellsPainted > cells; }));
    EXPECT_TRUE(WaitFor([&] { return onScreen() == before; }));

    // A list the screen empties after that, before the event loop turns,
    // shows empty under the next hourglass.
    view->viewport()->update();
    Screen.SetMousePointer(vbHourglass);
    EXPECT_TRUE(onScreen() == before);
    s.SetMaxRows(0);
    Screen.SetMousePointer(vbDefault);
    Screen.SetMousePointer(vbHourglass);
    EXPECT_FALSE(onScreen() == before);
    Screen.SetMousePointer(vbDefault);
    ui->WidgetOf(f.LblTotal)->removeEventFilter(&label);
}

TEST_F(QtTest, AListLeftAloneUnderTheHourglassIsNotRepaintedAfterIt) {
    auto& f = AllKinds();
    Spread& s = f.sps;
    QWidget* win = ShowExposed(f);
    ASSERT_NE(win, nullptr);
    FillAsTheScreensDo(s, 50);
    ASSERT_TRUE(WaitForQuiet(win));
    auto* view = GridViewOf(s);
    ASSERT_NE(view, nullptr);
    auto* delegate = view->Delegate();
    const QRect area(view->viewport()->mapTo(win, QPoint(0, 0)), view->viewport()->size());
    auto onScreen = [&] { return win->screen()->grabWindow(win->winId()).toImage().copy(area); };
    const QImage before = onScreen();

    // Another screen's search shows the hourglass and ends: this list, which
    // nothing changed, keeps its pixels and is not painted again.
    f.LblTotal.SetCaption("조회 중...");
    const int cells = delegate->cellsPainted;
    Screen.SetMousePointer(vbHourglass);
    Screen.SetMousePointer(vbDefault);
    ASSERT_TRUE(WaitForQuiet(win));
    EXPECT_EQ(delegate->cellsPainted, cells);
    EXPECT_TRUE(onScreen() == before);
}

TEST_F(QtTest, AGridLosingTheFocusRepaintsItsCellsOnly) {
    auto& f = AllKinds();
    Spread& s = f.sps;
    QWidget* win = ShowExposed(f);
    ASSERT_NE(win, nullptr);
    auto* view = GridViewOf(s);
    ASSERT_NE(view, nullptr);
    auto* delegate = view->Delegate();
    FillAsTheScreensDo(s, 200);
    s.SetFocus();
    ASSERT_TRUE(WaitFor([&] { return view->hasFocus() && view->verticalScrollBar()->isVisible(); }));
    // The window shows the list: what the fill left to paint is painted.
    for (int i = 0; i < 2; ++i) {
        const int cells = delegate->cellsPainted;
        Screen.SetMousePointer(vbHourglass);
        Screen.SetMousePointer(vbDefault);
        view->viewport()->update();
        ASSERT_TRUE(WaitFor([&] { return delegate->cellsPainted > cells; }));
    }
    // The table lays itself out again after such a paint (a zero-time timer
    // of the view), which repaints its inside and scroll bars: that is done
    // before the focus moves, or the hourglass would paint it.
    ASSERT_TRUE(WaitForQuiet(win));
    PaintCount around;
    view->installEventFilter(&around);
    view->verticalScrollBar()->installEventFilter(&around);

    // The focus goes to the button that starts a search, which asks for
    // the hourglass: the table's frame and scroll bars look the same
    // without the focus and are not painted under it; the cells (the
    // active cell's frame) are, once the event loop turns.
    const int cells = delegate->cellsPainted;
    f.BtnFind.SetFocus();
    ASSERT_TRUE(WaitFor([&] { return !view->hasFocus(); }));
    Screen.SetMousePointer(vbHourglass);
    EXPECT_EQ(around.paints, 0);
    Screen.SetMousePointer(vbDefault);
    EXPECT_TRUE(WaitFor([&] { return delegate->cellsPainted > cells; }));
    view->removeEventFilter(&around);
    view->verticalScrollBar()->removeEventFilter(&around);
}

}  // namespace
}  // namespace qttest
