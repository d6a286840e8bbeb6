// Plain text cells are drawn from kept layouts: they look exactly as the
// table's own drawing shows them, pixel for pixel.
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

#include "platform/forms/qt/cell_text.h"
#include "platform/forms/qt/grid_view.h"
#include "platform/forms/qt/kept_scroll_bar.h"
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

TEST_F(QtTest, PlainCellsLookAsTheTableDrawsThem) {
    auto& f = AllKinds();
    Spread& s = f.sps;
    const int laidBefore = formsqt::CellTextsLaidOut();
    f.Show();
    FillLooks(s);
    auto* view = GridViewOf(s);
    ASSERT_NE(view, nullptr);
    view->resize(900, 400);
    QApplication::processEvents();

    view->Delegate()->drawsPlainTextItself = true;
    const QImage ours = view->viewport()->grab().toImage();
    const int laid = formsqt::CellTextsLaidOut() - laidBefore;
    view->Delegate()->drawsPlainTextItself = false;
    const QImage table = view->viewport()->grab().toImage();
    view->Delegate()->drawsPlainTextItself = true;

    EXPECT_GT(laid, 20);
    ASSERT_EQ(ours.size(), table.size());
    int differ = 0;
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x)
            if (ours.pixel(x, y) != table.pixel(x, y)) ++differ;
    EXPECT_EQ(differ, 0);
    ours.save(QString::fromUtf8(MORIQ_SCREENSHOT_DIR "/qt_grid_cells.png"));
    if (differ) table.save(QString::fromUtf8(MORIQ_SCREENSHOT_DIR "/qt_grid_cells_table.png"));

    // Painted again, the texts are not laid out again.
    const int again = formsqt::CellTextsLaidOut();
    (void)view->viewport()->grab();
    EXPECT_EQ(formsqt::CellTextsLaidOut(), again);

    // Painted a third time, the cells come from the pictures the second
    // paint made, in the same pixels; only the cells whose text the style
    // draws are drawn again.
    // Most show their background filled and only their text's part of the
    // picture copied.
    const int cells = view->Delegate()->cellsPainted;
    const int drawn = formsqt::PlainCellsDrawn();
    const int framed = formsqt::PlainCellsShownFramed();
    EXPECT_TRUE(view->viewport()->grab().toImage() == ours);
    const int cellsAgain = view->Delegate()->cellsPainted - cells;
    EXPECT_GT(cellsAgain, 40);
    EXPECT_LT(formsqt::PlainCellsDrawn() - drawn, cellsAgain / 4);
    EXPECT_GT(formsqt::PlainCellsShownFramed() - framed, cellsAgain / 2);
    formsqt::KeepCellPictures(false);
    EXPECT_TRUE(view->viewport()->grab().toImage() == ours);
    formsqt::KeepCellPictures(true);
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

// Every road a grid takes around the style (plain cells from kept layouts
// and pictures, the active cell from a kept picture of the style's drawing,
// row panels left out where the style draws none, the grid's own lines) on
// or off.
void Shortcuts(formsqt::ButtonCellDelegate* d, bool on) {
    d->drawsPlainTextItself = on;
    formsqt::KeepCellPictures(on);
    formsqt::SkipBlankRowPanels(on);
    formsqt::GridView::OwnGridLines(on);
}

TEST_F(QtTest, TheActiveCellAndEveryCellLookAsTheStyleDrawsThem) {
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
    auto* d = view->Delegate();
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
        Shortcuts(d, false);
        const QImage style = view->viewport()->grab().toImage();
        Shortcuts(d, true);
        EXPECT_TRUE(view->DrawsOwnGridLines());
        // Drawn, drawn into pictures, then shown from them.
        const QImage first = view->viewport()->grab().toImage();
        (void)view->viewport()->grab();
        const int focused = d->focusedThroughStyle, shownKept = d->focusedShownKept;
        const QImage kept = view->viewport()->grab().toImage();
        // The active cell with a text that fits is not drawn whole by the
        // style: it shows from its picture.
        if (c.focused && c.col != 5) {
            EXPECT_EQ(d->focusedThroughStyle, focused);
            EXPECT_GT(d->focusedShownKept, shownKept);
        }
        EXPECT_TRUE(first == style) << Differences(first, style);
        EXPECT_TRUE(kept == style) << Differences(kept, style);
        if (!(kept == style)) {
            style.save(QString::fromUtf8(MORIQ_SCREENSHOT_DIR "/qt_grid_focus_style.png"));
            kept.save(QString::fromUtf8(MORIQ_SCREENSHOT_DIR "/qt_grid_focus_kept.png"));
        }
    }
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

TEST_F(QtTest, HeaderSectionsShowFromKeptPicturesInThePixelsTheyDraw) {
    auto& f = AllKinds();
    Spread& s = f.sps;
    QWidget* win = ShowExposed(f);
    ASSERT_NE(win, nullptr);
    FillLooks(s);
    s.SetText(4, 0, "상품 이름");
    s.SetText(6, 0, "12,500");
    auto* view = GridViewOf(s);
    ASSERT_NE(view, nullptr);
    // Wider and taller than its sections: each header shows its own
    // background beyond them.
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
            const QSize inside = h->viewport()->size();
            EXPECT_LT(h->length(), h->orientation() == Qt::Horizontal ? inside.width() : inside.height());
            // The header fills its background beyond the sections only,
            // the window none beneath it.
            EXPECT_TRUE(h->viewport()->testAttribute(Qt::WA_OpaquePaintEvent));
            // Drawn, then drawn into pictures, then shown from them: every
            // section in the same pixels.
            const QImage kept = h->grab().toImage();
            EXPECT_TRUE(h->grab().toImage() == kept);
            const int drawn = formsqt::HeaderSectionsDrawn();
            EXPECT_TRUE(h->grab().toImage() == kept);
            EXPECT_EQ(formsqt::HeaderSectionsDrawn(), drawn);
            // What drawing each section gives, over the background the
            // header fills whole.
            formsqt::KeepHeaderSections(false);
            EXPECT_FALSE(h->viewport()->testAttribute(Qt::WA_OpaquePaintEvent));
            EXPECT_TRUE(h->grab().toImage() == kept);
            EXPECT_GT(formsqt::HeaderSectionsDrawn(), drawn);
            formsqt::KeepHeaderSections(true);
        }
    }
}

TEST_F(QtTest, AScrollBarShowingWhatItShowedIsNotDrawnAgain) {
    // Drawn as the table's own scroll bar is, pixel for pixel, in every
    // state it is given.
    struct State {
        Qt::Orientation orientation;
        int width, height, maximum, page, value;
        bool enabled;
    };
    const State states[] = {{Qt::Vertical, 17, 300, 10000, 20, 0, true},
                            {Qt::Vertical, 17, 300, 10000, 20, 5000, true},
                            {Qt::Horizontal, 400, 17, 600, 300, 600, true},
                            {Qt::Vertical, 17, 120, 0, 20, 0, true},
                            {Qt::Vertical, 17, 300, 100, 20, 40, false}};
    for (const State& st : states) {
        SCOPED_TRACE(st.maximum);
        formsqt::KeptScrollBar kept(st.orientation);
        QScrollBar plain(st.orientation);
        for (QScrollBar* b : {static_cast<QScrollBar*>(&kept), &plain}) {
            b->resize(st.width, st.height);
            b->setRange(0, st.maximum);
            b->setPageStep(st.page);
            b->setValue(st.value);
            b->setEnabled(st.enabled);
        }
        const QImage ours = kept.grab().toImage();
        EXPECT_TRUE(ours == plain.grab().toImage());
        EXPECT_EQ(kept.drawn, 1);
        // Painted again in the same state: the same pixels, not drawn again.
        EXPECT_TRUE(kept.grab().toImage() == ours);
        EXPECT_EQ(kept.drawn, 1);
        kept.setValue(st.value + 1);
        plain.setValue(st.value + 1);
        EXPECT_TRUE(kept.grab().toImage() == plain.grab().toImage());
    }

    // The grids' scroll bars are such.
    auto& f = AllKinds();
    f.Show();
    auto* view = dynamic_cast<QTableView*>(ui->WidgetOf(f.sps));
    ASSERT_NE(view, nullptr);
    EXPECT_NE(dynamic_cast<formsqt::KeptScrollBar*>(view->verticalScrollBar()), nullptr);
    EXPECT_NE(dynamic_cast<formsqt::KeptScrollBar*>(view->horizontalScrollBar()), nullptr);
}

}  // namespace
}  // namespace qttest
