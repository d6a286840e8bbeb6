// The first real screen in a real window: the code finder with rows in its
// grid (the search answered by the scripted database), and a screenshot.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "platform/db/fake.h"
#include "pos/foundation/code_find.h"
#include "pos/foundation/globals.h"
#include "qt_fixture.h"

namespace qttest {
namespace {

TEST_F(QtTest, TheCodeFinderShowsItsRowsInAWindow) {
    ResetFoundationGlobals();
    db::FakeDatabase fake;
    fake.Install();
    G_ConnMain = "DRIVER={SQL Server};SERVER=main;DATABASE=shop;UID=sa;PWD=x;";
    fake.On("from Comm_Goods")
        .Rows({"G_Code", "G_Name", "G_Price", "G_JeaJoChe"}, {{"8801043014809", "신라면 120g", 1200, "농심"},
                                                              {"8801043015653", "너구리 120g", 1100, "농심"},
                                                              {"8801007160337", "진라면 매운맛", 950, "오뚜기"},
                                                              {"8801073110502", "삼양라면", 1050, "삼양식품"}});
    auto& f = Instance<Frm_Comm_CodeFind>();
    f.sQry = "select G_Code, G_Name, G_Price, G_JeaJoChe from Comm_Goods ";
    f.sWhere = "Admin_Code='A1'";
    f.arrOption = "상품코드;G_Code;S|상품명;G_Name;S";
    f.arrHeader = "상품코드,상품명,판매가,제조사";
    f.OptionPos = 1;
    f.OptionStr = "라면";
    f.SetCaption("상품 찾기");

    struct Seen {
        bool modal = false, onScreen = false;
        int rows = 0;
        QString title, option, text, price;
        QRect grid, gridTwips;
    } seen;
    WhenModalForm(f, [&] {
        QWidget* win = ui->WindowOf(f);
        auto* grid = dynamic_cast<QTableView*>(ui->WidgetOf(f.sps));
        seen.modal = QApplication::activeModalWidget() == win;
        seen.onScreen = win->x() >= 0 && win->y() >= 0;
        seen.title = win->windowTitle();
        seen.option = dynamic_cast<QComboBox*>(ui->WidgetOf(f.cboSearch))->currentText();
        seen.text = dynamic_cast<QLineEdit*>(ui->WidgetOf(f.txtSearch))->text();
        seen.rows = grid->model()->rowCount();
        seen.price = grid->model()->index(1, 2).data().toString();
        seen.grid = grid->geometry();
        seen.gridTwips = TwipsRect(f.sps);
        SaveShot(win, "qt_code_finder");
        // The user takes the second row: a click on it, Enter in the grid.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 1)).center());
        QTest::keyClick(grid, Qt::Key_Return);
    });
    f.Show(vbModal);

    EXPECT_TRUE(seen.modal);
    EXPECT_TRUE(seen.onScreen);
    EXPECT_EQ(seen.title, QString::fromUtf8("상품 찾기"));
    EXPECT_EQ(seen.option, QString::fromUtf8("상품명"));
    EXPECT_EQ(seen.text, QString::fromUtf8("라면"));
    EXPECT_EQ(seen.rows, 4);
    EXPECT_EQ(seen.price, "1,100");
    EXPECT_EQ(seen.grid, seen.gridTwips);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(f.Answer().row, (std::vector<std::string>{"8801043015653", "너구리 120g", "1,100", "농심"}));
    ResetFoundationGlobals();
}

}  // namespace
}  // namespace qttest
