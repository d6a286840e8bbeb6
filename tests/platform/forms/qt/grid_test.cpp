// The spread grid as a table view over the core's grid.
#include <algorithm>
#include <vector>
#include <utility>
#include <functional>

#include <QApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTest>

#include "platform/forms/qt/convert.h"
#include "platform/forms/qt/grid_view.h"
#include "platform/forms/qt/text_widths.h"
#include "qt_fixture.h"

namespace qttest {
namespace {

using formsqt::Px;

struct Grid {
    QTableView* view;
    QAbstractItemModel* model;
    QVariant at(int row, int col, int role = Qt::DisplayRole) const { return model->index(row, col).data(role); }
    QPoint center(int row, int col) const { return view->visualRect(model->index(row, col)).center(); }
};

Grid GridOf(formsqt::QtBackend* ui, Spread& s) {
    auto* v = dynamic_cast<QTableView*>(ui->WidgetOf(s));
    return {v, v ? v->model() : nullptr};
}

TEST_F(QtTest, AColumnWithoutAWidthOfItsOwnShowsItsWholeText) {
    auto& f = AllKinds();
    Spread& s = f.sps;
    s.SetMaxCols(5);
    f.Show();
    Grid g = GridOf(ui, s);
    ASSERT_NE(g.view, nullptr);
    const int standard = Px(Spread::ColWidthToTwips(9));
    EXPECT_EQ(g.view->columnWidth(4), standard);  // column 5, default width, short texts
    // A slip number and a time longer than the default width: the column
    // grows to them once the list is filled; a column with a width of its
    // own keeps it.
    s.SetText(5, 0, "매출일");
    s.SetText(5, 1, "2026-12-12 19:03:45");
    s.SetText(1, 1, "OT202612120001 OT202612120002");
    QApplication::processEvents();
    const QFontMetrics fm(g.at(0, 4, Qt::FontRole).value<QFont>());
    EXPECT_GE(g.view->columnWidth(4), fm.horizontalAdvance(QString::fromUtf8("2026-12-12 19:03:45")));
    EXPECT_EQ(g.view->columnWidth(0), Px(Spread::ColWidthToTwips(6)));
    // Emptied again, it goes back to the default.
    s.SetText(5, 1, "");
    QApplication::processEvents();
    EXPECT_EQ(g.view->columnWidth(4), standard);
}

TEST_F(QtTest, AColumnWithoutAWidthOfItsOwnFollowsEveryChangeOfItsTexts) {
    auto& f = AllKinds();
    Spread& s = f.sps;
    s.SetMaxCols(6);
    f.Show();
    Grid g = GridOf(ui, s);
    ASSERT_NE(g.view, nullptr);
    const QString longer = QString::fromUtf8("2026-12-12 19:03:45 반품 처리");
    // The column's width against its long text in the font that text has now.
    auto wideEnough = [&] {
        const QFontMetrics fm(g.at(1, 4, Qt::FontRole).value<QFont>());
        return g.view->columnWidth(4) >= fm.horizontalAdvance(longer);
    };
    s.SetText(5, 2, "2026-12-12 19:03:45");
    ASSERT_TRUE(WaitFor([&] { return g.view->columnWidth(4) > Px(Spread::ColWidthToTwips(9)); }));
    const int measured = g.view->columnWidth(4);
    // Each change comes after the column was measured: a block of cells
    // changed at once (told by its corners, the column inside), the
    // column's font, the row's font.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"block",
         [&] {
             Spread::ChangeBatch batch(s);
             s.SetText(1, 1, "가");
             s.SetText(5, 2, longer.toStdString());
             s.SetText(6, 3, "나");
         }},
        {"column font",
         [&] {
             s.SetCol(5);
             s.SetRow(-1);
             s.SetFontSize(14);
         }},
        {"row font",
         [&] {
             s.SetCol(-1);
             s.SetRow(2);
             s.SetFontSize(20);
         }},
    };
    int before = measured;
    for (const auto& [name, change] : changes) {
        change();
        EXPECT_TRUE(WaitFor([&] { return wideEnough() && g.view->columnWidth(4) > before; })) << name;
        before = g.view->columnWidth(4);
    }
}

TEST_F(QtTest, AColumnWithoutAWidthOfItsOwnTakesEachTextInItsOwnCellsFont) {
    auto& f = AllKinds();
    Spread& s = f.sps;
    s.SetMaxCols(5);
    s.SetMaxRows(10);
    f.Show();
    Grid g = GridOf(ui, s);
    ASSERT_NE(g.view, nullptr);
    // Column 5 among plain rows: row 8 made large before the column was
    // given its own size (the column's, set later, wins there), then row 3
    // bold, row 4 large, cell 5 bold, cell 7 large and cell 9 italic.
    auto look = [&](int col, int row, const std::function<void()>& set) {
        s.SetCol(col);
        s.SetRow(row);
        set();
    };
    look(-1, 8, [&] { s.SetFontSize(20); });
    look(5, -1, [&] { s.SetFontSize(11); });
    look(-1, 3, [&] { s.SetFontBold(true); });
    look(-1, 4, [&] { s.SetFontSize(13); });
    look(5, 5, [&] { s.SetFontBold(true); });
    look(5, 7, [&] { s.SetFontSize(16); });
    look(5, 9, [&] { s.SetFontItalic(true); });
    // The width each text needs in the font its cell shows it in.
    auto expected = [&] {
        int widest = Px(Spread::ColWidthToTwips(9));
        const QFontMetrics head(g.model->headerData(4, Qt::Horizontal, Qt::FontRole).value<QFont>());
        const QString header = g.model->headerData(4, Qt::Horizontal).toString();
        if (!header.isEmpty()) widest = std::max(widest, head.horizontalAdvance(header) + 10);
        for (int r = 0; r < g.model->rowCount(); ++r) {
            const QString text = g.at(r, 4).toString();
            if (text.isEmpty()) continue;
            const QFontMetrics fm(g.at(r, 4, Qt::FontRole).value<QFont>());
            widest = std::max(widest, fm.horizontalAdvance(text) + 10);
        }
        return widest;
    };
    // The longest text in each kind of row in turn, the rest short.
    const QString longText = QString::fromUtf8("2026-12-12 19:03:45 반품");
    for (const int longRow : {2, 3, 4, 5, 7, 8, 9}) {
        {
            Spread::ChangeBatch batch(s);
            for (int r = 1; r <= 10; ++r)
                s.SetText(5, r, r == longRow ? longText.toStdString() : "가나다 " + std::to_string(r));
        }
        EXPECT_TRUE(WaitFor([&] { return g.view->columnWidth(4) == expected(); }))
            << "long text in row " << longRow << ": " << g.view->columnWidth(4) << " against " << expected();
    }
}

// A list searched again in a form loaded again (the code finder, opened at
// every search): its column is measured at the load, with no rows or with
// the rows of its design, then with the same texts as at the last search,
// which it reads from that last measure.
TEST_F(QtTest, AColumnWithoutAWidthOfItsOwnReadsTheTextsOfItsLastFillAfterTheFormLoadsAgain) {
    auto& f = AllKinds();
    Spread& s = f.sps;
    constexpr int kRows = 40;
    // Each case with texts of its own.
    for (const int loadedRows : {0, 5}) {
        int widths[2] = {0, 0};
        long lookedUp[2] = {0, 0};
        for (int load = 0; load < 2; ++load) {
            f.Show();
            Grid g = GridOf(ui, s);
            ASSERT_NE(g.view, nullptr);
            if (loadedRows == 0) s.SetMaxRows(0);
            s.SetMaxCols(5);
            ASSERT_TRUE(WaitForQuiet(ui->WindowOf(f)));
            const long before = formsqt::Widths().LookedUp();
            {
                Spread::ChangeBatch batch(s);
                s.SetMaxRows(kRows);
                for (int r = 1; r <= kRows; ++r)
                    s.SetText(5, r, "2026-12-1" + std::to_string(loadedRows) + " 19:03:" + std::to_string(10 + r));
            }
            EXPECT_TRUE(WaitFor([&] { return g.view->columnWidth(4) > Px(Spread::ColWidthToTwips(9)); })) << load;
            ASSERT_TRUE(WaitForQuiet(ui->WindowOf(f)));
            widths[load] = g.view->columnWidth(4);
            lookedUp[load] = formsqt::Widths().LookedUp() - before;
            f.Unload();
        }
        EXPECT_EQ(widths[1], widths[0]) << loadedRows;
        EXPECT_GE(lookedUp[0], kRows) << loadedRows;
        // Only the header and the rows the load measured are looked up.
        EXPECT_LE(lookedUp[1], 1 + loadedRows) << loadedRows;
    }
}

// A kept window's load shows the columns of the design again while the
// window is hidden; its screen hides most of them again at once. A column
// still shown when the window shows is shown then, at its width; one hidden
// again meanwhile never shows (the table lays its columns out once), and
// keeps the width it is given for when it shows.
TEST_F(QtTest, ColumnsShownAgainByAHiddenLoadShowWithTheWindow) {
    auto& f = AllKinds();
    Spread& s = f.sps;
    f.Show();
    s.SetColHidden(2, true);
    s.SetColHidden(3, true);
    f.Unload();

    f.Load();
    Grid g = GridOf(ui, s);
    ASSERT_NE(g.view, nullptr);
    std::vector<int> resized;
    QObject::connect(g.view->horizontalHeader(), &QHeaderView::sectionResized,
                     [&](int section, int, int) { resized.push_back(section); });
    s.SetColHidden(3, true);
    s.SetColWidth(3, 12);
    EXPECT_EQ(std::count(resized.begin(), resized.end(), 2), 0) << "column 3 was shown and hidden again";
    f.Show();

    EXPECT_FALSE(g.view->isColumnHidden(1));
    EXPECT_EQ(g.view->columnWidth(1), Px(Spread::ColWidthToTwips(14)));
    EXPECT_TRUE(g.view->isColumnHidden(2));
    EXPECT_TRUE(g.view->isColumnHidden(3));
    s.SetColHidden(3, false);
    EXPECT_FALSE(g.view->isColumnHidden(2));
    EXPECT_EQ(g.view->columnWidth(2), Px(Spread::ColWidthToTwips(12)));
    f.Unload();
}

TEST_F(QtTest, TheGridMirrorsTheCoresGrid) {
    auto& f = AllKinds();
    Spread& s = f.sps;
    f.Show();
    Grid g = GridOf(ui, s);
    ASSERT_NE(g.view, nullptr);

    EXPECT_EQ(g.model->rowCount(), 5);
    EXPECT_EQ(g.model->columnCount(), 4);
    EXPECT_EQ(g.model->headerData(1, Qt::Horizontal).toString(), QString::fromUtf8("상품명"));
    EXPECT_EQ(g.model->headerData(2, Qt::Vertical).toString(), "3");
    EXPECT_TRUE(g.view->isColumnHidden(3));
    EXPECT_FALSE(g.view->isColumnHidden(2));
    EXPECT_EQ(g.view->columnWidth(1), Px(Spread::ColWidthToTwips(14)));
    EXPECT_EQ(g.view->rowHeight(1), Px(Spread::RowHeightToTwips(24)));
    EXPECT_EQ(g.view->rowHeight(0), Px(Spread::RowHeightToTwips(s.RowHeight(1))));
    EXPECT_EQ(g.view->verticalHeader()->width(), Px(Spread::ColWidthToTwips(s.ColWidth(0))));

    // Number cells: separators, right-aligned.
    EXPECT_EQ(g.at(3, 2).toString(), "1,234,567");
    EXPECT_EQ(g.at(3, 2, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(g.at(3, 1, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    // Locked cells are not editable.
    EXPECT_FALSE(g.model->flags(g.model->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(g.model->flags(g.model->index(0, 1)) & Qt::ItemIsEditable);
    // The looks of one cell.
    EXPECT_TRUE(g.at(1, 1, Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(g.at(0, 1, Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(g.at(1, 1, Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(g.at(0, 1, Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 0));
    // Merged cells: "과일" over rows 1-2, "채소" over rows 3-4.
    EXPECT_EQ(g.view->rowSpan(0, 0), 2);
    EXPECT_EQ(g.view->rowSpan(2, 0), 2);
    EXPECT_EQ(g.view->rowSpan(4, 0), 1);
    EXPECT_EQ(g.view->rowSpan(0, 1), 1);
    // The active cell.
    EXPECT_EQ(g.view->currentIndex(), g.model->index(0, 0));
    // Scroll bars: both, always.
    EXPECT_EQ(g.view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(g.view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    // Row selection shows.
    s.SetOperationMode(OperationModeRow);
    s.SetActiveCell(2, 3);
    s.SetRowSelected(3, true);
    EXPECT_EQ(g.at(2, 1, Qt::BackgroundRole).value<QColor>(), QApplication::palette().color(QPalette::Highlight));
    EXPECT_EQ(g.at(1, 1, Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 255));
    EXPECT_EQ(g.view->currentIndex(), g.model->index(2, 1));

    s.SetScrollBars(ScrollBarsVertical);
    s.SetScrollBarExtMode(true);
    EXPECT_EQ(g.view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(g.view->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);

    SaveShot(ui->WindowOf(f), "qt_grid");
}

TEST_F(QtTest, GridChangesShowAtOnce) {
    auto& f = AllKinds();
    Spread& s = f.sps;
    f.Show();
    Grid g = GridOf(ui, s);

    s.SetText(2, 1, "청사과");
    EXPECT_EQ(g.at(0, 1).toString(), QString::fromUtf8("청사과"));
    s.SetNumber(3, 5, 2500);
    EXPECT_EQ(g.at(4, 2).toString(), "2,500");
    s.SetMaxRows(7);
    EXPECT_EQ(g.model->rowCount(), 7);
    s.SetColHidden(4, false);
    EXPECT_FALSE(g.view->isColumnHidden(3));
    s.SetColWidth(2, 20);
    EXPECT_EQ(g.view->columnWidth(1), Px(Spread::ColWidthToTwips(20)));
    s.SetRowHeight(6, 30);
    EXPECT_EQ(g.view->rowHeight(5), Px(Spread::RowHeightToTwips(30)));
    s.SetColHeaders({"구분"});
    EXPECT_EQ(g.model->headerData(0, Qt::Horizontal).toString(), QString::fromUtf8("구분"));
    s.SetActiveCell(2, 4);
    EXPECT_EQ(g.view->currentIndex(), g.model->index(3, 1));
    s.DeleteRows(1, 1);
    EXPECT_EQ(g.at(0, 1).toString(), QString::fromUtf8("배"));
    // Merged cells follow the texts once the filling is done.
    s.SetText(1, 3, "채소");
    s.SetText(1, 4, "채소");
    EXPECT_TRUE(WaitFor([&] { return g.view->rowSpan(1, 0) == 3; }));
}

// The report screens' merging: the first column always, the second only
// within the first's merged cells (a goods item repeated under two brands is
// two cells), each cell with its own colour and weight.
TEST_F(QtTest, RestrictedMergesStayInsideTheLeftColumnsMergedCells) {
    auto& f = AllKinds();
    Spread& s = f.sps;
    s.SetMaxRows(6);
    s.SetMaxCols(2);
    const char* brand[] = {"", "A", "A", "A", "B", "B", "C"};
    const char* item[] = {"", "x", "x", "y", "y", "y", "y"};
    for (int r = 1; r <= 6; ++r) {
        s.SetText(1, r, brand[r]);
        s.SetText(2, r, item[r]);
    }
    s.SetColMerge(1, MergeAlways);
    s.SetColMerge(2, MergeRestricted);
    s.SetRow(4);
    s.SetCol(2);
    s.SetCellBackColor(RGB(255, 255, 192));
    s.SetFontBold(true);
    s.SetRowHeight(5, 20);
    f.Show();
    Grid g = GridOf(ui, s);
    ASSERT_NE(g.view, nullptr);
    struct Span {
        int row, col, rows;
    } spans[] = {{0, 0, 3}, {3, 0, 2}, {5, 0, 1}, {0, 1, 2}, {2, 1, 1}, {3, 1, 2}, {5, 1, 1}};
    for (const Span& sp : spans)
        EXPECT_TRUE(WaitFor([&] { return g.view->rowSpan(sp.row, sp.col) == sp.rows; })) << sp.row << "," << sp.col;
    EXPECT_EQ(g.at(3, 1, Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 192));
    EXPECT_TRUE(g.at(3, 1, Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(g.at(4, 1, Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(g.view->rowHeight(4), Px(Spread::RowHeightToTwips(20)));
}

TEST_F(QtTest, ClicksAndEditsInTheGridGoBackToTheCore) {
    auto& f = AllKinds();
    Spread& s = f.sps;
    f.Show();
    Grid g = GridOf(ui, s);

    QTest::mouseClick(g.view->viewport(), Qt::LeftButton, {}, g.center(2, 1));
    EXPECT_EQ(f.log, (std::vector<std::string>{"sps_Click 2,3"}));
    EXPECT_EQ(s.ActiveRow(), 3);
    EXPECT_EQ(s.ActiveCol(), 2);
    EXPECT_EQ(f.ActiveControl(), &s);
    EXPECT_EQ(g.view->currentIndex(), g.model->index(2, 1));

    // Typing edits the active cell; Enter ends the edit and fires Change.
    f.log.clear();
    QTest::keyClicks(g.view, "kiwi");
    EXPECT_EQ(g.at(2, 1).toString(), "kiwi");
    EXPECT_EQ(s.GetText(2, 3), QString::fromUtf8("배추").toStdString());
    QTest::keyClick(g.view, Qt::Key_Return);
    EXPECT_EQ(s.GetText(2, 3), "kiwi");
    EXPECT_NE(std::find(f.log.begin(), f.log.end(), "sps_Change 2,3"), f.log.end());

    // Korean through the input method, into a number cell nothing but digits.
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("키위"));
    QCoreApplication::sendEvent(g.view, &commit);
    QTest::keyClick(g.view, Qt::Key_Return);
    EXPECT_EQ(s.GetText(2, 3), "키위");
    QTest::keyClick(g.view, Qt::Key_Right);
    EXPECT_EQ(g.view->currentIndex(), g.model->index(2, 2));
    QTest::keyClicks(g.view, "2500x");
    QTest::keyClick(g.view, Qt::Key_Return);
    EXPECT_EQ(g.at(2, 2).toString(), "2,500");

    // A double click, a click on a column header.
    f.log.clear();
    QTest::mouseClick(g.view->viewport(), Qt::LeftButton, {}, g.center(0, 1));
    QTest::mouseDClick(g.view->viewport(), Qt::LeftButton, {}, g.center(0, 1));
    QTest::mouseRelease(g.view->viewport(), Qt::LeftButton, {}, g.center(0, 1));
    EXPECT_EQ(f.log, (std::vector<std::string>{"sps_Click 2,1", "sps_DblClick 2,1"}));
    f.log.clear();
    QHeaderView* header = g.view->horizontalHeader();
    int x = header->sectionViewportPosition(1) + header->sectionSize(1) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    EXPECT_EQ(f.log, (std::vector<std::string>{"sps_Click 2,0"}));
}

TEST_F(QtTest, ButtonCellsAreDrawnAsButtonsAndPressedByAClick) {
    auto& f = AllKinds();
    Spread& s = f.sps;
    // Column 4 becomes a column of "삭제" buttons; the one of row 2 is locked.
    s.SetColHidden(4, false);
    s.SetColWidth(4, 6);
    s.SetRow(-1);
    s.SetCol(4);
    s.SetCellType(CellType::Button);
    s.SetTypeButtonText("삭제");
    s.SetCellLock(4, 2, true);
    Hook<int, int, int> pressed(s.ButtonClicked, [&](int c, int r, int down) {
        f.log.push_back("sps_ButtonClicked " + std::to_string(c) + "," + std::to_string(r) + "," +
                        std::to_string(down));
    });
    f.Show();
    Grid g = GridOf(ui, s);
    auto* grid = dynamic_cast<formsqt::GridView*>(ui->ViewOf(s));
    ASSERT_NE(grid, nullptr);

    EXPECT_EQ(g.at(0, 3).toString(), QString::fromUtf8("삭제"));
    EXPECT_FALSE(g.model->flags(g.model->index(0, 3)) & Qt::ItemIsEditable);
    EXPECT_EQ(g.at(0, 3, formsqt::SpreadModel::ButtonRole), QVariant(true));
    EXPECT_EQ(g.at(1, 3, formsqt::SpreadModel::ButtonRole), QVariant(false));  // locked
    EXPECT_FALSE(g.at(0, 2, formsqt::SpreadModel::ButtonRole).isValid());      // a number cell

    // The picture: a button face where a plain cell is white.
    QImage shot = g.view->viewport()->grab().toImage();
    SaveShot(ui->WindowOf(f), "qt_grid_buttons");
    EXPECT_GT(grid->Delegate()->buttonsPainted, 0);
    const QRect button = g.view->visualRect(g.model->index(0, 3));
    const QRect number = g.view->visualRect(g.model->index(0, 2));
    ASSERT_TRUE(g.view->viewport()->rect().contains(button));
    const QPoint inButton(button.left() + 4, button.center().y());
    const QPoint inNumber(number.left() + 4, number.center().y());
    EXPECT_EQ(shot.pixelColor(inNumber), QColor(255, 255, 255));
    EXPECT_NE(shot.pixelColor(inButton), QColor(255, 255, 255));
    // The grid's own painting leaves the button alone: the same face as a
    // push button of the same size drawn by the style.
    QImage alone(button.size(), QImage::Format_ARGB32_Premultiplied);
    alone.fill(Qt::white);
    {
        QPainter p(&alone);
        QStyleOptionButton b;
        b.rect = QRect(QPoint(0, 0), button.size()).adjusted(1, 1, -1, -1);
        b.state = QStyle::State_Raised | QStyle::State_Enabled;
        b.palette = QApplication::palette();
        g.view->style()->drawControl(QStyle::CE_PushButton, &b, &p, g.view);
    }
    EXPECT_EQ(shot.pixelColor(inButton), alone.pixelColor(inButton - button.topLeft()));
    // The caption of the locked button is greyed out: its darkest pixel is
    // lighter than that of a button that can be pressed.
    auto darkest = [&](const QRect& r) {
        int v = 255;
        for (int y = r.top() + 3; y < r.bottom() - 2; ++y)
            for (int x = r.left() + 3; x < r.right() - 2; ++x) v = std::min(v, qGray(shot.pixel(x, y)));
        return v;
    };
    EXPECT_LT(darkest(button), 80);
    EXPECT_GT(darkest(g.view->visualRect(g.model->index(1, 3))), darkest(button) + 40);

    // A click presses the button: Click, then ButtonClicked, the cell active.
    QTest::mouseClick(g.view->viewport(), Qt::LeftButton, {}, g.center(0, 3));
    EXPECT_EQ(f.log, (std::vector<std::string>{"sps_Click 4,1", "sps_ButtonClicked 4,1,0"}));
    EXPECT_EQ(s.ActiveCol(), 4);
    EXPECT_EQ(s.ActiveRow(), 1);
    // A locked button cannot be pressed; the click still clicks the cell.
    f.log.clear();
    QTest::mouseClick(g.view->viewport(), Qt::LeftButton, {}, g.center(1, 3));
    EXPECT_EQ(f.log, (std::vector<std::string>{"sps_Click 4,2"}));
    // The space bar presses the active button, as the core has it.
    f.log.clear();
    QTest::mouseClick(g.view->viewport(), Qt::LeftButton, {}, g.center(2, 3));
    QTest::keyClick(g.view, Qt::Key_Space);
    EXPECT_EQ(f.log, (std::vector<std::string>{"sps_Click 4,3", "sps_ButtonClicked 4,3,0", "Form_KeyDown 32/0",
                                               "sps_ButtonClicked 4,3,0", "Form_KeyPress 32"}));
    // A button cell never turns into an edit: the space typed nothing.
    EXPECT_FALSE(s.Editing());
    EXPECT_EQ(s.GetText(4, 3), "삭제");
    EXPECT_EQ(g.at(2, 3).toString(), QString::fromUtf8("삭제"));
}

TEST_F(QtTest, HidingColumnZeroHidesTheRowHeaders) {
    auto& f = AllKinds();
    Spread& s = f.sps;
    f.Show();
    Grid g = GridOf(ui, s);
    QHeaderView* rows = g.view->verticalHeader();
    const QPoint firstCell = g.view->viewport()->mapTo(g.view, g.view->visualRect(g.model->index(0, 0)).topLeft());
    EXPECT_FALSE(rows->isHidden());

    s.SetColHidden(0, true);
    EXPECT_TRUE(rows->isHidden());
    // The cells move left into the room the headers had.
    const QPoint moved = g.view->viewport()->mapTo(g.view, g.view->visualRect(g.model->index(0, 0)).topLeft());
    EXPECT_EQ(firstCell.x() - moved.x(), rows->width());
    // Either setting keeps them hidden.
    s.SetDisplayRowHeaders(false);
    s.SetColHidden(0, false);
    EXPECT_TRUE(rows->isHidden());
    s.SetDisplayRowHeaders(true);
    EXPECT_FALSE(rows->isHidden());
    // The whole layout applied again (rows added) keeps them hidden.
    s.SetColHidden(0, true);
    s.SetMaxRows(8);
    EXPECT_TRUE(rows->isHidden());
}

// The row headers are as wide as designed, and wider when the largest row
// number needs it: each number shows whole, the cells move right to make room.
TEST_F(QtTest, TheRowHeadersAreAsWideAsTheirLargestNumber) {
    auto& f = AllKinds();
    Spread& s = f.sps;
    f.Show();
    Grid g = GridOf(ui, s);
    QHeaderView* rows = g.view->verticalHeader();
    const int designed = Px(Spread::ColWidthToTwips(s.ColWidth(0)));
    ASSERT_EQ(rows->width(), designed);
    const auto needed = [&](int row) {
        const QFont font = g.model->headerData(row - 1, Qt::Vertical, Qt::FontRole).value<QFont>();
        // The section's text, between its margins of 2 pixels.
        return QFontMetrics(font).horizontalAdvance(QString::number(row)) + 4;
    };
    ASSERT_LT(needed(s.MaxRows()), designed);
    for (int count : {100197, 9999, 5}) {
        SCOPED_TRACE(count);
        s.SetMaxRows(count);
        ASSERT_TRUE(WaitFor([&] { return g.model->rowCount() == count; }));
        EXPECT_EQ(g.model->headerData(count - 1, Qt::Vertical).toString(), QString::number(count));
        EXPECT_GE(rows->width(), std::max(designed, needed(count)));
        EXPECT_LE(rows->width(), std::max(designed, needed(count) + 4));
        const QPoint firstCell = g.view->viewport()->mapTo(g.view, g.view->visualRect(g.model->index(0, 0)).topLeft());
        EXPECT_GE(firstCell.x(), rows->width());
    }
}

// The headers show in the grid's own header colours: the section's
// background, a dark edge at its right, its text in the header's colour.
TEST_F(QtTest, HeadersShowInTheGridsHeaderColours) {
    auto& f = AllKinds();
    Spread& s = f.sps;
    s.SetShadowColor(RGB(200, 220, 240));
    s.SetShadowDark(RGB(40, 40, 120));
    s.SetShadowText(RGB(160, 0, 0));
    s.SetColHeaders({"상품명"});
    f.Show();
    Grid g = GridOf(ui, s);
    ASSERT_NE(g.view, nullptr);
    QHeaderView* cols = g.view->horizontalHeader();
    const QImage shot = cols->grab().toImage();
    const int x0 = cols->sectionViewportPosition(0), w = cols->sectionSize(0), h = cols->height();
    ASSERT_GT(w, 4);
    ASSERT_GT(h, 4);
    EXPECT_EQ(QColor(shot.pixel(x0 + 1, 1)), QColor(200, 220, 240));
    EXPECT_EQ(QColor(shot.pixel(x0 + w - 1, h / 2)), QColor(40, 40, 120));
    int textPixels = 0;
    for (int x = x0; x < x0 + w - 1; ++x)
        for (int y = 0; y < h - 1; ++y) {
            const QColor c(shot.pixel(x, y));
            if (c.red() > c.green() + 60 && c.red() > c.blue() + 60) ++textPixels;
        }
    EXPECT_GT(textPixels, 5);
}

}  // namespace
}  // namespace qttest
