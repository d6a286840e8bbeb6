// The first real screen in a real window: the code finder with rows in its
// grid (the search answered by the scripted database), and a screenshot.
#include <algorithm>
#include <functional>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPointer>
#include <QScrollBar>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "platform/db/fake.h"
#include "platform/forms/qt/convert.h"
#include "platform/forms/qt/grid_view.h"
#include "platform/forms/qt/views.h"
#include "pos/foundation/code_find.h"
#include "pos/foundation/globals.h"
#include "qt_fixture.h"

namespace qttest {
namespace {

// The scripted database stands in for the shop's.
void InstallShopDatabase(db::FakeDatabase& fake) {
    fake.Install();
    G_ConnMain = "DRIVER={SQL Server};SERVER=main;DATABASE=shop;UID=sa;PWD=x;";
}

// The finder asked for goods whose name holds `text`, as the till asks it.
void AskForGoods(Frm_Comm_CodeFind& f, const std::string& text) {
    f.sQry = "select G_Code, G_Name, G_Price, G_JeaJoChe from Comm_Goods ";
    f.sWhere = "Admin_Code='A1'";
    f.arrOption = "상품코드;G_Code;S|상품명;G_Name;S";
    f.arrHeader = "상품코드,상품명,판매가,제조사";
    f.OptionPos = 1;
    f.OptionStr = text;
    f.SetCaption("상품 찾기");
}

// `n` goods with long names ending in `tail`, each of another maker.
std::vector<std::vector<db::Value>> ManyGoods(int n, const std::string& tail) {
    std::vector<std::vector<db::Value>> rows;
    for (int i = 1; i <= n; ++i)
        rows.push_back({"88010" + std::to_string(10000 + i), "라면 세트 " + std::to_string(i) + "호 " + tail,
                        1000 + i, "제조사 " + std::to_string(i)});
    return rows;
}

TEST_F(QtTest, TheCodeFinderShowsItsRowsInAWindow) {
    ResetFoundationGlobals();
    db::FakeDatabase fake;
    InstallShopDatabase(fake);
    fake.On("from Comm_Goods")
        .Rows({"G_Code", "G_Name", "G_Price", "G_JeaJoChe"}, {{"8801043014809", "신라면 120g", 1200, "농심"},
                                                              {"8801043015653", "너구리 120g", 1100, "농심"},
                                                              {"8801007160337", "진라면 매운맛", 950, "오뚜기"},
                                                              {"8801073110502", "삼양라면", 1050, "삼양식품"}});
    auto& f = Instance<Frm_Comm_CodeFind>();
    AskForGoods(f, "라면");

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
        CashierKey(grid, Qt::Key_Return, "\r");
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

// The dialog is fitted to its rows and placed before its window shows: the
// window comes up once at its size and place, and is neither resized nor
// moved on the screen after that.
TEST_F(QtTest, TheCodeFinderShowsOnceAtItsFittedSizeAndPlace) {
    ResetFoundationGlobals();
    db::FakeDatabase fake;
    InstallShopDatabase(fake);
    fake.On("from Comm_Goods").Rows({"G_Code", "G_Name", "G_Price", "G_JeaJoChe"}, ManyGoods(40, "특대형 묶음 상자"));
    auto& f = Instance<Frm_Comm_CodeFind>();
    AskForGoods(f, "라면");

    // What happens to the dialog's window from its showing on.
    struct Watch : QObject {
        std::function<QWidget*()> window;
        bool shown = false;
        QRect atShow;
        int resized = 0, moved = 0;
        bool eventFilter(QObject* o, QEvent* e) override {
            QWidget* w = window();
            if (!w || o != w) return false;
            if (e->type() == QEvent::Show) {
                shown = true;
                atShow = w->geometry();
            } else if (shown && e->type() == QEvent::Resize) {
                ++resized;
            } else if (shown && e->type() == QEvent::Move) {
                ++moved;
            }
            return false;
        }
    } watch;
    watch.window = [&] { return ui->WindowOf(f); };
    qApp->installEventFilter(&watch);
    QRect shownAt, gridAt, gridTwips;
    QSize inner;
    double width = 0;
    int gridRows = 0;
    auto ready = [&] {
        QWidget* win = ui->WindowOf(f);
        QWidget* grid = ui->WidgetOf(f.sps);
        return win && QApplication::activeModalWidget() == win && win->isActiveWindow() && grid->hasFocus();
    };
    WhenReady(ready, [&] {
        QWidget* win = ui->WindowOf(f);
        auto* grid = dynamic_cast<QTableView*>(ui->WidgetOf(f.sps));
        shownAt = win->geometry();
        gridAt = grid->geometry();
        gridRows = grid->model()->rowCount();
        width = f.Width();
        inner = QSize(formsqt::Px(f.ScaleWidth()), formsqt::Px(f.ScaleHeight()));
        gridTwips = TwipsRect(f.sps);
        QTest::keyClick(grid, Qt::Key_Escape);
    });
    f.Show(vbModal);
    qApp->removeEventFilter(&watch);

    EXPECT_EQ(gridRows, 40);
    EXPECT_TRUE(watch.shown);
    // Fitted: wider than its design (4440 twips).
    EXPECT_GT(width, 4440);
    EXPECT_EQ(shownAt.size(), inner);
    EXPECT_EQ(gridAt, gridTwips);
    EXPECT_EQ(watch.atShow.size(), shownAt.size()) << "the dialog showed at another size than it has";
    EXPECT_EQ(watch.resized, 0) << "the dialog was resized on the screen";
    EXPECT_EQ(watch.moved, 0) << "the dialog was moved on the screen";
    ResetFoundationGlobals();
}

// The finder opens again and again from the barcode box: each search shows
// in the window of the last one, exactly as the first search's window showed.
TEST_F(QtTest, TheCodeFinderOpenedAgainShowsNothingOfTheLastSearch) {
    ResetFoundationGlobals();
    db::FakeDatabase fake;
    InstallShopDatabase(fake);
    const std::vector<std::string> columns{"G_Code", "G_Name", "G_Price", "G_JeaJoChe"};
    const std::vector<std::vector<db::Value>> few{{"8801043014809", "신라면 120g", 1200, "농심"},
                                                  {"8801043015653", "너구리 120g", 1100, "농심"},
                                                  {"8801007160337", "진라면 매운맛", 950, "오뚜기"}};
    const std::vector<std::vector<db::Value>> many = ManyGoods(60, "특대형 묶음");
    // The newest rule answers first: the few rows, then the many, then the few again.
    fake.On("from Comm_Goods").Rows(columns, few);
    fake.On("from Comm_Goods").Rows(columns, many).Once();
    fake.On("from Comm_Goods").Rows(columns, few).Once();
    auto& f = Instance<Frm_Comm_CodeFind>();
    auto search = [&](const std::string& text) { AskForGoods(f, text); };
    struct Seen {
        QPointer<QWidget> window;
        QImage picture;
        int rows = 0, scrolled = 0, current = -1;
        // The view's starts over so far.
        int resets = -1;
        QString text;
    };
    // Looks at the dialog once it is up, then closes it with Escape (or,
    // for the long list, first goes to its last row).
    auto look = [&](Seen& seen, bool goToEnd) {
        // Once the dialog is the active window with its grid focused.
        auto ready = [&] {
            QWidget* win = ui->WindowOf(f);
            QWidget* grid = ui->WidgetOf(f.sps);
            return win && QApplication::activeModalWidget() == win && win->isActiveWindow() && grid->hasFocus();
        };
        WhenReady(ready, [&, goToEnd] {
            QWidget* win = ui->WindowOf(f);
            auto* grid = dynamic_cast<QTableView*>(ui->WidgetOf(f.sps));
            QCoreApplication::processEvents();
            seen.window = win;
            seen.rows = grid->model()->rowCount();
            seen.scrolled = grid->verticalScrollBar()->value();
            seen.current = grid->currentIndex().row();
            seen.text = dynamic_cast<QLineEdit*>(ui->WidgetOf(f.txtSearch))->text();
            seen.resets = GridViewOf(f.sps)->resets;
            seen.picture = win->grab().toImage();
            if (goToEnd) {
                ui->Route([&] { f.sps.SetActiveCell(2, f.sps.MaxRows()); });
                QCoreApplication::processEvents();
                seen.scrolled = grid->verticalScrollBar()->value();
            }
            QTest::keyClick(grid, Qt::Key_Escape);
        });
    };
    // The dialog opens over a screen, as over the sale screen, which is
    // active again whenever the dialog closes.
    AllKinds().Show();
    Seen first, longList, again;
    search("라면");
    look(first, false);
    f.Show(vbModal);
    // Between two searches the window system has taken the dialog down, as
    // the cashier sees before typing the next code.
    auto backAtTheScreen = [&] {
        QWindow* dialog = first.window ? first.window->windowHandle() : nullptr;
        return !dialog || !dialog->isExposed();
    };
    ASSERT_TRUE(WaitFor(backAtTheScreen));
    search("88010");
    look(longList, true);
    f.Show(vbModal);
    ASSERT_TRUE(WaitFor(backAtTheScreen));
    search("라면");
    look(again, false);
    f.Show(vbModal);

    EXPECT_EQ(first.rows, 3);
    EXPECT_EQ(longList.rows, 60);
    EXPECT_GT(longList.scrolled, 0) << "the long list was not scrolled to its end";
    EXPECT_EQ(again.rows, 3);
    EXPECT_EQ(again.scrolled, 0);
    EXPECT_EQ(again.current, first.current);
    EXPECT_EQ(again.text, QString::fromUtf8("라면"));
    // The kept window's grid, of the same columns at every load, is shown
    // anew without its view starting over.
    EXPECT_EQ(longList.resets, first.resets);
    EXPECT_EQ(again.resets, first.resets);
    // The window of the first search, looking as it did then.
    EXPECT_FALSE(again.window.isNull());
    EXPECT_EQ(again.window, first.window);
    EXPECT_TRUE(again.picture == first.picture) << "the finder looks different from its first search";
    first.picture.save(QStringLiteral(MORIQ_SCREENSHOT_DIR "/qt_code_finder_first.png"));
    again.picture.save(QStringLiteral(MORIQ_SCREENSHOT_DIR "/qt_code_finder_again.png"));
    EXPECT_FALSE(f.IsLoaded());
    AllKinds().Unload();
    ResetFoundationGlobals();
}

// The list the till's goods search gives: more columns read than shown (the
// goods' points are read, not shown). Whatever keys the cashier presses, the
// row Enter picks is the one the list marks and shows.
TEST_F(QtTest, TheCodeFinderShowsTheRowThatEnterPicks) {
    ResetFoundationGlobals();
    db::FakeDatabase fake;
    InstallShopDatabase(fake);
    std::vector<std::vector<db::Value>> rows = ManyGoods(40, "묶음");
    for (auto& row : rows) row.emplace_back(30);  // points
    fake.On("from Comm_Goods").Rows({"G_Code", "G_Name", "G_Price", "G_JeaJoChe", "G_Point"}, rows);
    auto& f = Instance<Frm_Comm_CodeFind>();

    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers mods = {};
    };
    const Key ctrlEnd{Qt::Key_End, Qt::ControlModifier}, ctrlHome{Qt::Key_Home, Qt::ControlModifier};
    const Key pageDown{Qt::Key_PageDown}, pageUp{Qt::Key_PageUp}, end{Qt::Key_End}, down{Qt::Key_Down};
    struct Case {
        const char* what;
        std::vector<Key> keys;
        // The row Enter picks (1 = the first), given the rows a page of the
        // list shows.
        std::function<int(int page)> row;
    };
    const Case cases[] = {
        {"Ctrl+End", {ctrlEnd}, [](int) { return 40; }},
        {"Ctrl+End, Page Down x3", {ctrlEnd, pageDown, pageDown, pageDown}, [](int) { return 40; }},
        {"Ctrl+End, Page Up", {ctrlEnd, pageUp}, [](int page) { return 40 - page; }},
        {"Ctrl+End, Ctrl+Home", {ctrlEnd, ctrlHome}, [](int) { return 1; }},
        {"End, Page Down x3", {end, pageDown, pageDown, pageDown}, [](int page) { return std::min(1 + 3 * page, 40); }},
        {"Down x2, End, Down", {down, down, end, down}, [](int) { return 4; }},
    };
    // The dialog opens over a screen, as over the sale screen, and each
    // search waits until the window system took the last one down.
    AllKinds().Show();
    QPointer<QWidget> dialog;
    auto backAtTheScreen = [&] {
        QWindow* handle = dialog ? dialog->windowHandle() : nullptr;
        return !handle || !handle->isExposed();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WaitFor(backAtTheScreen));
        AskForGoods(f, "88010");
        f.sQry = "select G_Code, G_Name, G_Price, G_JeaJoChe, G_Point from Comm_Goods ";
        struct Seen {
            int current = -1, page = 0;
            bool columnShown = false, rowInView = false;
        } seen;
        auto ready = [&] {
            QWidget* win = ui->WindowOf(f);
            QWidget* grid = ui->WidgetOf(f.sps);
            return win && QApplication::activeModalWidget() == win && win->isActiveWindow() && grid && grid->hasFocus();
        };
        WhenReady(ready, [&] {
            auto* grid = dynamic_cast<QTableView*>(ui->WidgetOf(f.sps));
            dialog = ui->WindowOf(f);
            // A page is the rows the list shows whole.
            seen.page = grid->viewport()->height() / grid->rowHeight(0);
            for (const Key& k : c.keys) QTest::keyClick(grid, k.key, k.mods);
            EXPECT_TRUE(WaitForQuiet(ui->WindowOf(f)));
            // Read from the view: its current cell, and where it shows it.
            const QModelIndex current = grid->currentIndex();
            seen.current = current.row() + 1;
            seen.columnShown = current.isValid() && !grid->isColumnHidden(current.column());
            const QRect cell = grid->visualRect(grid->model()->index(current.row(), 0));
            seen.rowInView = cell.isValid() && grid->viewport()->rect().contains(cell);
            if (!seen.rowInView) SaveShot(ui->WindowOf(f), "qt_code_finder_row_out_of_view");
            CashierKey(grid, Qt::Key_Return, "\r");
        });
        f.Show(vbModal);
        ASSERT_GT(seen.page, 1);
        const int row = c.row(seen.page);
        EXPECT_EQ(seen.current, row) << "a page of " << seen.page << " rows";
        EXPECT_TRUE(seen.columnShown) << "the current cell is in a hidden column: no mark shows";
        EXPECT_TRUE(seen.rowInView) << "the row Enter picks is not in view";
        ASSERT_FALSE(f.Answer().row.empty());
        EXPECT_EQ(f.Answer().row[0], rows[static_cast<size_t>(row - 1)][0].Text());
    }
    ResetFoundationGlobals();
}

// A search that fills the list before the dialog loads: the dialog's load
// fits the columns to the rows from what the fill noted of their texts, and
// the window shows them at those widths; the rows are not measured again
// for widths the load then replaces.
TEST_F(QtTest, TheCodeFinderReadsItsRowsForTheirWidthsOnlyAsItFillsThem) {
    ResetFoundationGlobals();
    db::FakeDatabase fake;
    InstallShopDatabase(fake);
    constexpr int kRows = 400;
    fake.On("from Comm_Goods").Rows({"G_Code", "G_Name", "G_Price", "G_JeaJoChe"}, ManyGoods(kRows, "특대형 묶음 상자"));
    auto& f = Instance<Frm_Comm_CodeFind>();
    AskForGoods(f, "라면");

    long lookedUp = -1;
    int rows = 0, nameWidth = 0;
    WhenReady(
        [&] {
            QWidget* win = ui->WindowOf(f);
            return win && QApplication::activeModalWidget() == win && win->isActiveWindow();
        },
        [&] {
            lookedUp = formsqt::Widths().LookedUp();
            auto* grid = dynamic_cast<QTableView*>(ui->WidgetOf(f.sps));
            rows = grid->model()->rowCount();
            nameWidth = grid->columnWidth(1);
            QTest::keyClick(grid, Qt::Key_Escape);
        });
    const long before = formsqt::Widths().LookedUp();
    f.Find();
    ASSERT_EQ(rows, kRows);
    // The names are the longest texts: their column is fitted to them.
    EXPECT_GT(nameWidth, formsqt::Px(Spread::ColWidthToTwips(9)));
    EXPECT_LT(lookedUp - before, kRows) << "the rows' texts were looked up again";
    ResetFoundationGlobals();
}

}  // namespace
}  // namespace qttest
