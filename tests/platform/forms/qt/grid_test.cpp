// The spread grid as a table view over the core's grid.
#include <algorithm>

#include <QApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QTableView>
#include <QTest>

#include "platform/forms/qt/convert.h"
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

}  // namespace
}  // namespace qttest
