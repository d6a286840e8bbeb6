// The grid's cells drawn through the style, the grid's own lines in the
// table's pixels, and the repaints that focus and window activation cause.
#include <cstdlib>
#include <string>

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QWindow>

#include "platform/forms/qt/convert.h"
#include "platform/forms/qt/grid_view.h"
#include "qt_fixture.h"

namespace qttest {
namespace {

// A grid with texts of every kind a list shows: Hangul and Latin, numbers
// at the right, centred codes, texts too long for their column, padded
// texts, other fonts and colours, short and tall rows, a selected row.
void FillLooks(Spread& s) {
    s.SetMaxCols(7);
    s.SetColWidth(4, 12);
    s.SetColHidden(4, false);
    s.SetColWidth(5, 5);
    s.SetColWidth(6, 9);
    s.SetColWidth(7, 20);
    s.SetRow(-1);
    s.SetCol(4);
    s.SetTypeHAlign(TypeHAlignCenter);
    s.SetCol(6);
    s.SetTypeHAlign(TypeHAlignRight);
    s.SetCol(7);
    s.SetFontName("굴림체");
    const char* rows[][4] = {{"가운데", "아주 긴 상품 이름이 잘립니다", "  12 ", "Mixed 한글 123 (ml)"},
                             {"A-01", "", "-3,500", "  왼쪽 공백"},
                             {"", "W", "1,234,567,890", "끝 공백   "},
                             {"ㄱ", "사과&배", "0", "iiiiWWWW...."},
                             {"중앙 정렬된 꽤 긴 글", "x", "", ""}};
    s.SetMaxRows(9);
    for (int r = 1; r <= 9; ++r)
        for (int c = 4; c <= 7; ++c) s.SetText(c, r, rows[(r - 1) % 5][c - 4]);
    s.SetRowHeight(3, 8);
    s.SetRowHeight(4, 30);
    s.SetRow(5);
    s.SetCol(-1);
    s.SetFontSize(11);
    s.SetFontBold(true);
    s.SetCellForeColor(RGB(0, 0, 160));
    s.SetCellBackColor(RGB(255, 255, 200));
    s.SetRow(6);
    s.SetFontItalic(true);
    s.SetFontUnderline(true);
    s.SetOperationMode(OperationModeRow);
    s.SetRowSelected(7, true);
}

// Where two pictures differ, for a failure's message.
std::string Differences(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return "sizes differ";
    int n = 0;
    QRect box;
    std::string first;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                if (n++ == 0)
                    first = std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(a.pixel(x, y)) +
                            " vs " + std::to_string(b.pixel(x, y));
                box |= QRect(x, y, 1, 1);
            }
    return std::to_string(n) + " pixels differ in " + std::to_string(box.x()) + "," + std::to_string(box.y()) + " " +
           std::to_string(box.width()) + "x" + std::to_string(box.height()) + ", first " + first;
}

// A grid that draws its lines itself shows them in the pixels the table's
// own lines take, around every kind of cell, with the focus or without.
TEST_F(QtTest, TheGridsOwnLinesLookAsTheTableDrawsThem) {
    auto& f = AllKinds();
    Spread& s = f.sps;
    QWidget* win = ShowExposed(f);
    ASSERT_NE(win, nullptr);
    FillLooks(s);
    s.SetCellLock(5, 8, true);
    s.SetText(5, 8, "잠긴 칸");
    // Hidden rows and columns draw no lines. (Merged cells leave the lines
    // to the table.)
    s.SetRowHidden(9, true);
    s.SetColHidden(2, true);
    s.SetColMerge(1, MergeNone);
    auto* view = GridViewOf(s);
    ASSERT_NE(view, nullptr);
    view->resize(900, 400);
    struct Case {
        int col, row;
        bool focused;
        const char* what;
    };
    const Case cases[] = {{4, 1, true, "centred text"},     {5, 1, true, "text cut short"},
                          {6, 3, true, "right-aligned number"}, {4, 3, true, "empty cell"},
                          {5, 5, true, "coloured bold row"},  {7, 4, true, "tall row, other font"},
                          {6, 7, true, "selected row"},       {5, 8, true, "locked cell"},
                          {6, 2, false, "without the focus"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.SetActiveCell(c.col, c.row);
        if (c.focused)
            s.SetFocus();
        else
            f.TxtCode.SetFocus();
        ASSERT_TRUE(WaitFor([&] { return view->hasFocus() == c.focused; }));
        ASSERT_TRUE(WaitForQuiet(win));
        formsqt::GridView::OwnGridLines(false);
        const QImage table = view->viewport()->grab().toImage();
        formsqt::GridView::OwnGridLines(true);
        EXPECT_TRUE(view->DrawsOwnGridLines());
        const QImage own = view->viewport()->grab().toImage();
        EXPECT_TRUE(own == table) << Differences(own, table);
        if (!(own == table)) {
            table.save(QString::fromUtf8(MORIQ_SCREENSHOT_DIR "/qt_grid_lines_table.png"));
            own.save(QString::fromUtf8(MORIQ_SCREENSHOT_DIR "/qt_grid_lines_own.png"));
        }
    }
    view->viewport()->grab().save(QString::fromUtf8(MORIQ_SCREENSHOT_DIR "/qt_grid_cells.png"));
}

// Counts the paints of the widgets it watches.
struct Paints : QObject {
    int seen = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++seen;
        return false;
    }
};

TEST_F(QtTest, AGridLooksTheSameInAWindowThatIsNotActiveAndIsNotRepaintedForIt) {
    auto& f = AllKinds();
    Spread& s = f.sps;
    f.Show();
    FillLooks(s);
    s.SetActiveCell(4, 2);
    f.TxtCode.SetFocus();
    QWidget* win = ui->WindowOf(f);
    auto* view = GridViewOf(s);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(WaitFor([&] { return win->isActiveWindow() && win->windowHandle()->isExposed(); }));
    QApplication::processEvents();
    QWidget* parts[] = {view->viewport(), view->horizontalHeader()->viewport(), view->verticalHeader()->viewport()};
    QImage active[3];
    for (int i = 0; i < 3; ++i) active[i] = parts[i]->grab().toImage();
    Paints paints;
    for (QWidget* w : parts) w->installEventFilter(&paints);

    // Another window comes over it (a dialog the screen opens): the cells
    // and headers look as they did, and are not painted again.
    Ask().Show();
    QWidget* ask = ui->WindowOf(Ask());
    ASSERT_TRUE(WaitFor([&] { return ask->isActiveWindow() && !win->isActiveWindow(); }));
    QApplication::processEvents();
    EXPECT_EQ(paints.seen, 0);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(parts[i]->grab().toImage() == active[i]) << i;

    // Nor when the window is active again.
    paints.seen = 0;
    Ask().Unload();
    f.SetFocus();
    ASSERT_TRUE(WaitFor([&] { return win->isActiveWindow(); }));
    QApplication::processEvents();
    EXPECT_EQ(paints.seen, 0);
    for (QWidget* w : parts) w->removeEventFilter(&paints);

    // A grid with the focus shows its active cell's frame only in the
    // active window: its cells are painted again both ways.
    auto* delegate = view->Delegate();
    s.SetFocus();
    ASSERT_TRUE(WaitFor([&] { return view->hasFocus(); }));
    QApplication::processEvents();
    int cells = delegate->cellsPainted;
    Ask().Show();
    ASSERT_TRUE(WaitFor([&] { return ask->isActiveWindow() && !win->isActiveWindow(); }));
    EXPECT_TRUE(WaitFor([&] { return delegate->cellsPainted > cells; }));
    QApplication::processEvents();
    cells = delegate->cellsPainted;
    Ask().Unload();
    f.SetFocus();
    ASSERT_TRUE(WaitFor([&] { return win->isActiveWindow() && view->hasFocus(); }));
    EXPECT_TRUE(WaitFor([&] { return delegate->cellsPainted > cells; }));
}

// Whether two pictures of the same size differ by at most one step of a
// colour channel at any pixel: the style fills a cell with a gradient whose
// rounding depends on the area being painted, so a cell painted alone and
// the same cell painted with the whole grid may differ by that much.
bool AlikeToTheLastBit(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 1 || std::abs(qGreen(p) - qGreen(q)) > 1 ||
                std::abs(qBlue(p) - qBlue(q)) > 1 || qAlpha(p) != qAlpha(q))
                return false;
        }
    return true;
}

TEST_F(QtTest, AGridTakingOrLosingTheFocusRepaintsItsActiveCellOnly) {
    auto& f = AllKinds();
    Spread& s = f.sps;
    QWidget* win = ShowExposed(f);
    ASSERT_NE(win, nullptr);
    FillLooks(s);
    auto* view = GridViewOf(s);
    ASSERT_NE(view, nullptr);
    auto* delegate = view->Delegate();
    // What the window system shows of the cells, against the cells drawn
    // whole now.
    const QRect area(view->viewport()->mapTo(win, QPoint(0, 0)), view->viewport()->size());
    auto onScreen = [&] { return win->screen()->grabWindow(win->winId()).toImage().copy(area); };
    auto drawnWhole = [&] { return view->viewport()->grab().toImage(); };
    Paints around;
    QWidget* others[] = {view, view->horizontalHeader()->viewport(), view->verticalHeader()->viewport(),
                         view->verticalScrollBar(), view->horizontalScrollBar()};
    // The focus moves to the list and away, with the active cell in the
    // first rows, then in a tall row.
    for (int row : {2, 4}) {
        s.SetActiveCell(5, row);
        s.SetFocus();
        ASSERT_TRUE(WaitFor([&] { return view->hasFocus(); }));
        ASSERT_TRUE(WaitForQuiet(win));
        for (QWidget* w : others) w->installEventFilter(&around);
        for (bool toList : {false, true}) {
            const int cells = delegate->cellsPainted;
            if (toList)
                s.SetFocus();
            else
                f.TxtCode.SetFocus();
            ASSERT_TRUE(WaitFor([&] { return view->hasFocus() == toList; }));
            ASSERT_TRUE(WaitFor([&] { return delegate->cellsPainted > cells; }));
            ASSERT_TRUE(WaitForQuiet(win));
            EXPECT_EQ(delegate->cellsPainted - cells, 1) << row << toList;
            EXPECT_EQ(around.seen, 0) << row << toList;
            EXPECT_TRUE(AlikeToTheLastBit(onScreen(), drawnWhole())) << row << toList;
        }
        for (QWidget* w : others) w->removeEventFilter(&around);
    }
}

// Each header fills its background itself, beyond its sections only (the
// window fills none beneath it): it shows the pixels it shows over the
// background Qt fills whole, in every colour the grid gives it.
TEST_F(QtTest, HeadersFillTheirBackgroundBeyondTheirSectionsAsQtFillsIt) {
    auto& f = AllKinds();
    Spread& s = f.sps;
    QWidget* win = ShowExposed(f);
    ASSERT_NE(win, nullptr);
    FillLooks(s);
    s.SetText(4, 0, "상품 이름");
    s.SetText(6, 0, "12,500");
    auto* view = GridViewOf(s);
    ASSERT_NE(view, nullptr);
    // Wider and taller than its sections.
    view->resize(900, 400);
    struct Shades {
        Color back, dark, text;
    };
    const Shades shades[] = {{RGB(192, 192, 192), RGB(128, 128, 128), RGB(0, 0, 0)},
                             {RGB(0, 0, 128), RGB(255, 255, 0), RGB(255, 255, 255)}};
    for (const Shades& sh : shades) {
        SCOPED_TRACE(sh.back);
        s.SetShadowColor(sh.back);
        s.SetShadowDark(sh.dark);
        s.SetShadowText(sh.text);
        ASSERT_TRUE(WaitForQuiet(win));
        for (QHeaderView* h : {view->horizontalHeader(), view->verticalHeader()}) {
            const bool across = h->orientation() == Qt::Horizontal;
            const QSize inside = h->viewport()->size();
            EXPECT_LT(h->length(), across ? inside.width() : inside.height());
            QWidget* port = h->viewport();
            ASSERT_TRUE(port->testAttribute(Qt::WA_OpaquePaintEvent));
            const QImage own = h->grab().toImage();
            port->setAttribute(Qt::WA_OpaquePaintEvent, false);
            const QImage filled = h->grab().toImage();
            port->setAttribute(Qt::WA_OpaquePaintEvent, true);
            EXPECT_TRUE(own == filled) << across << " " << Differences(own, filled);
            // A section: its background, its dark edge at the right.
            const QImage sections = port->grab().toImage();
            const int first = h->logicalIndexAt(0);
            const int right = h->sectionViewportPosition(first) + h->sectionSize(first) - 1;
            EXPECT_EQ(sections.pixelColor(1, 1), formsqt::ToQColor(sh.back)) << across;
            EXPECT_EQ(sections.pixelColor(across ? right : inside.width() - 1, 1), formsqt::ToQColor(sh.dark))
                << across;
        }
    }
}

}  // namespace
}  // namespace qttest
