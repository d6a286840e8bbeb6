// Every form of the program in a real window (Qt offscreen, Nanum fonts), on
// the demo data of a fresh sandbox, opened the way the cashier opens it from
// the sale screen. Each window is checked as a user sees it: no control lies
// outside its form or container, no caption or text is cut by its box (by the
// font's metrics against the widget's rectangle), no two controls cover each
// other unless the design lays one over the other. Pictures land in the
// test's build folder (every_form_*.png).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QAbstractButton>
#include <QHeaderView>
#include <QImage>
#include <QMessageBox>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "app/screens.h"
#include "platform/forms/qt/qt_backend.h"
#include "platform/vb/format.h"
#include "pos/card/frm_card.h"
#include "pos/foundation/code_find.h"
#include "pos/members/frm_member.h"
#include "pos/members/frm_member_find.h"
#include "pos/orders/frm_before_sale.h"
#include "pos/orders/frm_boryu.h"
#include "pos/orders/frm_discount.h"
#include "pos/orders/install.h"
#include "pos/payment/payment_complete.h"
#include "pos/receipts/frm_commtest.h"
#include "pos/reports/frm_dayrpt.h"
#include "pos/reports/frm_jego_state.h"
#include "pos/reports/frm_meachul_brand_sum.h"
#include "pos/reports/frm_rptprint.h"
#include "pos/reports/frm_sijea.h"
#include "pos/reports/frm_tirlo.h"
#include "pos/reports/jego_install.h"
#include "pos/sale/frm_cal.h"
#include "pos/settings/frm_posinfo.h"
#include "tests/erp-sandbox/sale_e2e_fixture.h"
#include "tests/platform/forms/qt/layout_check.h"
#include "tests/platform/forms/qt/qt_fixture.h"

namespace sandbox_test {
namespace {

using qttest::LayoutRules;

class EveryForm : public SaleSandboxTest {
protected:
    void SetUp() override {
        SaleSandboxTest::SetUp();
        qputenv("QT_QPA_PLATFORM", platform.c_str());
        static int argc = 1;
        static char arg0[] = "test_erp_sandbox_forms_qt";
        static char* argv[] = {arg0, nullptr};
        forms::Runtime::Get().ResetForTests();
        qt = &formsqt::Install(argc, argv);
        InstallScreens();
        // A message box gets the answer the test gave for its text; one
        // nobody expects would wait for a user: it is told and answered, so
        // the test goes on to say what it met. Checked on every pass of the
        // event loop.
        boxWatch = new QTimer(qApp);
        boxWatch->setInterval(0);
        QObject::connect(boxWatch, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            const std::string text = box->text().toStdString();
            if (lookAtBox) std::exchange(lookAtBox, nullptr)(*box);
            for (const auto& [start, button] : answers) {
                if (text.rfind(start, 0) != 0) continue;
                for (QAbstractButton* b : box->buttons())
                    if (b->text().toStdString() == button) return b->click();
            }
            ADD_FAILURE() << "message box: " << text;
            box->buttons().front()->click();
        });
        boxWatch->start();
    }
    void TearDown() override {
        delete boxWatch;
        for (const auto& failure : qt->Failures()) ADD_FAILURE() << "backend: " << failure;
        for (forms::Form* f : forms::Runtime::Get().AllForms()) f->DropSilently();
        SaleSandboxTest::TearDown();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The sale screen after the start-up, with three demo goods on it.
    void ReadySale(int lines = 3) {
        sale().Show();
        for (int n = 1; n <= lines; ++n) Scan(DemoGoods{n}.Barcode());
        ASSERT_EQ(sale().sps.DataRowCnt(), lines);
    }

    // Checks the shown form and saves its picture (named after the form, or
    // `picture`).
    void Look(forms::Form& f, const LayoutRules& rules = {}, const std::string& picture = {}) {
        QCoreApplication::processEvents();
        QWidget* win = qt->WindowOf(f);
        ASSERT_NE(win, nullptr) << f.Name();
        qttest::SaveShot(win,
                         QString::fromStdString("every_form_" + (picture.empty() ? f.Name() : picture) + screenName));
        for (const std::string& fault : qttest::LayoutFaults(*qt, f, rules)) ADD_FAILURE() << fault;
        if (!screenName.empty()) ExpectOnScreen(win, f.Name());
        looked.push_back(f.Name());
    }

    // Opens a modal form through `open`, looks at it once it is the active
    // window (after `prepare`, what the cashier does first), then closes it
    // (`close`, or Unload).
    void LookModal(forms::Form& f, const std::function<void()>& open, const LayoutRules& rules = {},
                   std::function<void()> close = nullptr, std::function<void()> prepare = nullptr) {
        bool seen = false;
        qttest::WhenModalForm(f, [&, close, prepare] {
            if (prepare) prepare();
            Look(f, rules);
            seen = true;
            if (close)
                close();
            else
                f.Unload();
        });
        open();
        EXPECT_TRUE(seen) << f.Name() << " was not shown";
    }

    // Presses a report screen's print button and looks at the report viewer
    // it shows, then closes the viewer. The screen makes its viewer at its
    // first print, so the test waits for that window, whichever it is.
    template <class Screen>
    void LookViewer(Screen& screen) {
        bool seen = false;
        qttest::WhenReady(
            [&] {
                QWidget* win = screen.Viewer() ? qt->WindowOf(*screen.Viewer()) : nullptr;
                return win && win->isVisible() && QApplication::activeModalWidget() == win;
            },
            [&] {
                Look(*screen.Viewer(), {}, "Frm_RptPrint_of_" + screen.Name());
                seen = true;
                forms::user::Click(screen.Viewer()->Btn_Close);
            });
        forms::user::Click(screen.Btn_Print);
        EXPECT_TRUE(seen) << "the report viewer was not shown";
    }

    // The earlier sales from the sale screen, a slip number typed in its box.
    void LookEarlierSales() {
        LayoutRules rules;
        // As designed: the list is 15 twips wider than the window; the member
        // number box reaches 45 twips under the name box beside it. The slip
        // number box stands wholly above the list.
        rules.designedPastEdge = {"Sps"};
        rules.designedOverlaps = {{"TxtId", "TxtName"}};
        auto& before = forms::Instance<orders::Frm_BeforeSale>();
        LookModal(before, [&] { forms::user::Click(sale().BtnBefore); }, rules, nullptr,
                  [&] { forms::user::SetText(before.TxtSlno, "OT202612120001"); });
    }

    // A shop's screen of `width` x `height` pixels, for a test to call before
    // SetUp: the pictures are named after it, and each window looked at must
    // lie wholly on it.
    void UseScreen(int width, int height) {
        screenName = "_" + std::to_string(width) + "x" + std::to_string(height);
        const std::filesystem::path screen = dir.path() / ("screen" + screenName + ".json");
        std::ofstream(screen) << R"({"screens": [{"name": "shop", "x": 0, "y": 0, "width": )" << width
                              << R"(, "height": )" << height
                              << R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
        platform = "offscreen:configfile=" + screen.string();
    }
    static void ExpectOnScreen(QWidget* win, const std::string& name) {
        const QRect screen = win->screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(win->frameGeometry()))
            << name << " at " << win->frameGeometry().x() << "," << win->frameGeometry().y() << " "
            << win->frameGeometry().width() << "x" << win->frameGeometry().height() << " is not whole on the screen of "
            << screen.width() << "x" << screen.height();
    }

    // Qt's platform for the windows: offscreen, on its own screen of 800 x 800
    // pixels unless a test gives it another (a test runs in a process of its
    // own under CTest, where the application object is made).
    std::string platform = "offscreen";
    std::string screenName;
    formsqt::QtBackend* qt = nullptr;
    QTimer* boxWatch = nullptr;
    // Message boxes the test answers: the start of the text, the button.
    std::vector<std::pair<std::string, std::string>> answers;
    // Run on the next message box once it is shown, before it is answered.
    std::function<void(QMessageBox&)> lookAtBox;
    std::vector<std::string> looked;
};

TEST_F(EveryForm, TheSaleScreen) {
    ReadySale();
    LayoutRules rules;
    // The top strip is designed 15705 twips wide, past the 15360 of the
    // window; its last button ends at 15125.
    rules.designedPastEdge = {"PicTop"};
    Look(sale(), rules);
}

TEST_F(EveryForm, TheNumberPad) {
    ReadySale(1);
    LookModal(forms::Instance<Frm_Cal>(), [&] { forms::user::Click(sale().BtnQtyChange); });
}

TEST_F(EveryForm, ThePaymentDialog) {
    ReadySale();
    auto& d = forms::Instance<Frm_Card>();
    LookModal(d, [&] { forms::user::Click(sale().BtnCard); }, {}, [&] { forms::user::Click(d.BtnClose); });
}

// In card mode the payment dialog's cash box and the buttons beside it are
// disabled: each looks it, its text greyed as the style greys a disabled
// widget's, not as it shows enabled.
TEST_F(EveryForm, ThePaymentDialogsDisabledControlsLookDisabled) {
    ReadySale();
    auto& d = forms::Instance<Frm_Card>();
    LookModal(
        d, [&] { forms::user::Click(sale().BtnCard); }, {}, [&] { forms::user::Click(d.BtnClose); },
        [&] {
            d.SelectPayKind(d.OptCredit);
            QCoreApplication::processEvents();
            std::vector<std::string> disabled;
            for (forms::Control* c : d.Controls()) {
                QWidget* w = qt->WidgetOf(*c);
                if (c->Enabled() || !c->Visible() || !w || !w->isVisible()) continue;
                const auto* box = dynamic_cast<const forms::TextBox*>(c);
                const auto* button = dynamic_cast<const forms::CommandButton*>(c);
                const bool showsText = (box && !box->Text().empty()) || (button && !button->Caption().empty());
                if (!showsText) continue;
                disabled.push_back(c->Name());
                ASSERT_FALSE(w->isEnabled()) << c->Name();
                const QImage greyed = w->grab().toImage();
                w->setEnabled(true);
                const QImage enabled = w->grab().toImage();
                w->setEnabled(false);
                EXPECT_NE(greyed, enabled) << c->Name() << " looks enabled";
            }
            EXPECT_NE(std::find(disabled.begin(), disabled.end(), "TxtCashAmt"), disabled.end());
        });
}

TEST_F(EveryForm, TheCodeFinderWithGoods) {
    ReadySale(0);
    auto& f = forms::Instance<Frm_Comm_CodeFind>();
    LookModal(f, [&] { Scan("상품"); }, {}, [&] { forms::user::Click(f.btnClose); });
}

TEST_F(EveryForm, TheMemberSearchAndRegister) {
    ReadySale(0);
    auto& find = forms::Instance<Frm_MemberFind>();
    LookModal(find, [&] { forms::user::Click(sale().BtnMemberFind); });
    LayoutRules rules;
    // The sales-history button is designed 30 twips lower than the inside of
    // the left pane leaves room for, once the pane is laid out.
    rules.designedPastEdge = {"Btn_MemberMeaChul"};
    LookModal(forms::Instance<Frm_Member>(), [&] { forms::Instance<Frm_Member>().Show(forms::vbModal); }, rules);
}

// The member list searched again: its window goes from the rows it showed
// to the rows found in one step, never losing them all first.
TEST_F(EveryForm, TheMemberListSearchedAgainGoesStraightToItsRows) {
    ReadySale(0);
    auto& f = forms::Instance<Frm_Member>();
    bool seen = false;
    qttest::WhenModalForm(f, [&] {
        auto* view = qobject_cast<QTableView*>(qt->WidgetOf(f.sps));
        ASSERT_NE(view, nullptr);
        f.TxtSHp.SetText("010-");
        forms::user::Click(f.BtnSearch);
        const int found = f.sps.DataRowCnt();
        ASSERT_GE(found, 2);
        ASSERT_TRUE(qttest::WaitFor([&] { return view->model()->rowCount() == f.sps.MaxRows(); }));
        int removed = 0, inserted = 0;
        QAbstractItemModel* m = view->model();
        auto a = QObject::connect(m, &QAbstractItemModel::rowsRemoved, [&] { ++removed; });
        auto b = QObject::connect(m, &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
        forms::user::Click(f.BtnSearch);
        ASSERT_TRUE(qttest::WaitForQuiet(qt->WindowOf(f)));
        QObject::disconnect(a);
        QObject::disconnect(b);
        EXPECT_EQ(removed, 0);
        EXPECT_EQ(inserted, 0);
        EXPECT_EQ(f.sps.DataRowCnt(), found);
        ASSERT_EQ(m->rowCount(), f.sps.MaxRows());
        for (int r = 1; r <= found; ++r)
            EXPECT_EQ(m->index(r - 1, 0).data().toString().toStdString(), f.sps.GetText(1, r));
        seen = true;
        f.Unload();
    });
    f.Show(forms::vbModal);
    EXPECT_TRUE(seen);
}

TEST_F(EveryForm, TheDiscountDialog) {
    ReadySale();
    LookModal(forms::Instance<orders::Frm_DisCount>(), [&] { forms::user::Click(sale().BtnDiscount); });
}

TEST_F(EveryForm, TheHeldOrdersAndEarlierSales) {
    ReadySale(0);
    // Without lines on the sale the hold button offers the list.
    answers = {{"현재의 주문정보를 보류로", "아니요(&N)"}};
    LookModal(forms::Instance<orders::Frm_BoRyu>(), [&] { forms::user::Click(sale().BtnBoRyu); });
    LookEarlierSales();
}

TEST_F(EveryForm, TheReportScreens) {
    ReadySale(0);
    LayoutRules day;
    // As designed: the ledger is 30 twips wider than the window and starts at
    // 990 twips, inside the 1155 of the top strip; the unused user label lies
    // under the summary line. The summary line at 810 has the 180 twips of
    // its 9-point font above the ledger: its Nanum face's ink reaches one
    // pixel lower than that, under the ledger's top edge.
    day.designedPastEdge = {"sps"};
    day.designedOverlaps = {{"Frame1", "sps"}, {"LblUserId", "LblSiJea"}, {"LblSiJea", "sps"}};
    // After a search, the print button shows the day's ledger in the viewer.
    auto& dayRpt = forms::Instance<reports::Frm_DayRpt>();
    LookModal(
        dayRpt, [&] { forms::user::Click(sale().BtnDay); }, day,
        [&] {
            LookViewer(dayRpt);
            dayRpt.Unload();
        },
        [&] { forms::user::Click(dayRpt.btnSearch); });
    // The stock list of the demo goods (13-digit codes) and its print.
    auto& stock = forms::Instance<Frm_JeGo_State>();
    LookModal(
        stock, [&] { forms::user::Click(sale().BtnGoods); }, {},
        [&] {
            LookViewer(stock);
            stock.Unload();
        },
        [&] { forms::user::Click(stock.btnSearch); });
    LookModal(forms::Instance<Frm_MeaChul_Report_Brand_Sum>(), [&] { sale().Command1_Click(); });
    LookModal(forms::Instance<Frm_Tirlo>(), [&] { sale().btnTirlo_Click(); });
}

// The stock screen's list with its total row, and the code finder's list of
// every goods whose barcode holds "88010", as their windows show them: every
// figure whole (the total row's stock value too), the finder's columns all
// inside its window beside its scroll bar, before and after Ctrl+End, its row
// numbers whole.
class EveryFormWithGoods : public EveryForm {
protected:
    // A shop's screen of 1024 x 768 pixels.
    void SetUp() override {
        UseScreen(1024, 768);
        EveryForm::SetUp();
    }
    void ListsShowWhole(int goods) {
        ReadySale(0);
        auto rowsShown = [&](const forms::Spread& grid) {
            return qobject_cast<QTableView*>(qt->WidgetOf(grid))->model()->rowCount() == grid.MaxRows();
        };
        auto& stock = forms::Instance<Frm_JeGo_State>();
        LookModal(
            stock, [&] { forms::user::Click(sale().BtnGoods); }, {}, nullptr,
            [&] {
                forms::user::Click(stock.btnSearch);
                const int total = stock.sps.MaxRows();
                ASSERT_GT(total, goods);  // the goods, summary rows of synchronised goods, the total
                EXPECT_EQ(stock.sps.GetText(2, total), "총  계");
                EXPECT_GE(stock.sps.GetNumber(12, total), goods * 100000.0);
                ASSERT_TRUE(qttest::WaitFor([&] { return rowsShown(stock.sps); }, 60000));
            });
        auto& finder = forms::Instance<Frm_Comm_CodeFind>();
        LookModal(
            finder, [&] { Scan("88010"); }, {}, [&] { forms::user::Click(finder.btnClose); },
            [&] {
                ASSERT_EQ(finder.sps.MaxRows(), goods);
                ASSERT_TRUE(qttest::WaitFor([&] { return rowsShown(finder.sps); }, 60000));
                auto* view = qobject_cast<QTableView*>(qt->WidgetOf(finder.sps));
                // The view lays its columns and scroll bars out as its events
                // come: on a loaded machine that takes more than one pass.
                qttest::WaitFor([&] { return view->horizontalScrollBar()->maximum() == 0; }, 10000);
                std::string widths;
                for (int c = 0; c < view->model()->columnCount(); ++c)
                    if (!view->isColumnHidden(c)) widths += " " + std::to_string(view->columnWidth(c));
                EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0)
                    << "the columns reach " << view->horizontalScrollBar()->maximum() << " px past the list (width "
                    << view->width() << ", viewport " << view->viewport()->width() << ", row headers "
                    << view->verticalHeader()->width() << ", columns" << widths << "; grid " << finder.sps.Width()
                    << " twips, screen " << forms::Screen.Width() << ")";
                forms::user::Press(finder.sps, forms::vbKeyEnd, forms::vbCtrlMask);
                qttest::WaitFor([&] { return view->horizontalScrollBar()->value() == 0; }, 10000);
                EXPECT_EQ(finder.sps.ActiveRow(), goods);
                EXPECT_EQ(view->horizontalScrollBar()->value(), 0);
                const int headers = view->verticalHeader()->width();
                const QString last = QString::number(goods);
                EXPECT_LE(view->verticalHeader()->fontMetrics().horizontalAdvance(last), headers) << headers;
            });
    }
};

TEST_F(EveryFormWithGoods, TheStockTotalAndTheFindersColumnsShowWhole) { ListsShowWhole(1000); }

TEST_F(EveryFormWithGoods, TheStockTotalAndTheFindersColumnsShowWholeAtOneHundredThousandGoods) {
    UseTheLargeSandbox();
    ListsShowWhole(100000);
}

// The screens of a shop's tills: the earlier sales, the till's cash in and
// out and a short message box are whole on each, every window wholly on the
// screen (the pictures are named after the screen).
struct ShopScreen {
    int width, height;
    std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
    friend void PrintTo(const ShopScreen& s, std::ostream* os) { *os << s.Name(); }
};

class EveryFormOnShopScreen : public EveryForm, public ::testing::WithParamInterface<ShopScreen> {
protected:
    void SetUp() override {
        UseScreen(GetParam().width, GetParam().height);
        EveryForm::SetUp();
    }
};

INSTANTIATE_TEST_SUITE_P(Screens, EveryFormOnShopScreen,
                         ::testing::Values(ShopScreen{1280, 1024}, ShopScreen{1024, 768}),
                         [](const auto& info) { return info.param.Name(); });

TEST_P(EveryFormOnShopScreen, TheEarlierSalesShowWhole) {
    ReadySale(0);
    LookEarlierSales();
}

// The kinds of the till's cash in and out, each caption on one line of its
// option, "(경비처리)" and "(기타경비)" too.
TEST_P(EveryFormOnShopScreen, TheTillsCashInAndOutShowsWhole) {
    ReadySale(0);
    auto& till = forms::Instance<reports::Frm_SiJea>();
    LookModal(till, [&] { forms::user::Click(sale().BtnSJea); }, {}, nullptr, [&] {
        for (const forms::OptionButton* o : {&till.Opt1, &till.Opt2, &till.Opt3, &till.Opt4, &till.Opt5}) {
            auto* shown = qobject_cast<QAbstractButton*>(qt->WidgetOf(*o));
            ASSERT_NE(shown, nullptr) << o->Name();
            EXPECT_EQ(shown->text().toStdString(), o->Caption()) << o->Name();
        }
    });
}

// A till whose settings name no store refuses a scan with a one-line box:
// its title stays whole beside a window manager's buttons (160 pixels).
TEST_P(EveryFormOnShopScreen, AShortMessageBoxKeepsItsTitleWhole) {
    ReadySale(0);
    G_SalePlaceCode = "ALL";
    answers = {{"매장을 먼저 선택해주세요.", "확인"}};
    bool seen = false;
    lookAtBox = [&](QMessageBox& box) {
        seen = true;
        ASSERT_TRUE(qttest::WaitForQuiet(&box));
        qttest::SaveShot(&box, QString::fromStdString("every_form_MsgBox" + screenName));
        EXPECT_EQ(box.windowTitle().toStdString(), "Moriq_POS");
        EXPECT_GE(box.width(), box.fontMetrics().horizontalAdvance(box.windowTitle()) + 160) << box.width();
        ExpectOnScreen(&box, "the message box");
    };
    Scan(DemoGoods{1}.Barcode());
    EXPECT_TRUE(seen);
    EXPECT_EQ(sale().sps.DataRowCnt(), 0);
}

// Page Down and Page Up in the stock list move by the rows its view shows
// whole (about 25 on the demo's screen), not by a fixed ten.
TEST_F(EveryForm, PageDownMovesByTheRowsTheStockListShows) {
    ReadySale(0);
    auto& stock = forms::Instance<Frm_JeGo_State>();
    LookModal(stock, [&] { forms::user::Click(sale().BtnGoods); }, {}, nullptr, [&] {
        forms::user::Click(stock.btnSearch);
        auto* view = qobject_cast<QTableView*>(qt->WidgetOf(stock.sps));
        ASSERT_TRUE(qttest::WaitFor([&] { return view->model()->rowCount() == stock.sps.MaxRows(); }));
        QCoreApplication::processEvents();
        ASSERT_EQ(stock.sps.ActiveRow(), 1);
        int whole = 0;
        while (view->viewport()->rect().contains(view->visualRect(view->model()->index(whole, 1)))) ++whole;
        ASSERT_GT(whole, 10);
        QTest::keyClick(view, Qt::Key_PageDown);
        QCoreApplication::processEvents();
        EXPECT_EQ(stock.sps.ActiveRow(), 1 + whole);
        QTest::keyClick(view, Qt::Key_PageUp);
        QCoreApplication::processEvents();
        EXPECT_EQ(stock.sps.ActiveRow(), 1);
    });
}

// The stock screen's window is never smaller than its design: its buttons
// stay in sight whatever the user drags.
TEST_F(EveryForm, TheStockScreenCannotBeShrunkPastItsButtons) {
    ReadySale(0);
    auto& stock = forms::Instance<Frm_JeGo_State>();
    LookModal(stock, [&] { forms::user::Click(sale().BtnGoods); }, {}, nullptr, [&] {
        QWidget* win = qt->WindowOf(stock);
        const QSize designed = win->size();
        win->resize(designed / 2);
        forms::user::ResizeForm(stock, stock.Width() / 2, stock.Height() / 2);
        QCoreApplication::processEvents();
        EXPECT_EQ(win->size(), designed);
        EXPECT_EQ(stock.Width(), stock.LeastWidth());
        for (const forms::Control* b : {static_cast<forms::Control*>(&stock.btnSearch), static_cast<forms::Control*>(&stock.Btn_Print),
                                        static_cast<forms::Control*>(&stock.btnClose)}) {
            QWidget* w = qt->WidgetOf(*b);
            EXPECT_TRUE(win->rect().contains(QRect(w->mapTo(win, QPoint(0, 0)), w->size()))) << b->Name();
        }
    });
}

// The figures of the stock screen's two grids and the grade discount of the
// member register, as their windows' views show them: right-aligned, the
// stock figures grouped by thousands.
TEST_F(EveryForm, FiguresStandRightWithThousandsSeparators) {
    ReadySale(0);
    const auto shown = [&](const forms::Spread& grid, int col, int row) {
        auto* view = qobject_cast<QTableView*>(qt->WidgetOf(grid));
        const QModelIndex at = view->model()->index(row - 1, col - 1);
        const auto align = at.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
        return std::make_pair(at.data().toString().toStdString(), (align & Qt::AlignRight) != 0);
    };
    const auto viewRows = [&](const forms::Spread& grid) {
        return qobject_cast<QTableView*>(qt->WidgetOf(grid))->model()->rowCount();
    };
    auto& stock = forms::Instance<Frm_JeGo_State>();
    bool seen = false;
    qttest::WhenModalForm(stock, [&] {
        forms::user::Click(stock.btnSearch);
        const int total = stock.sps.MaxRows();
        ASSERT_GE(total, 2);
        ASSERT_TRUE(qttest::WaitFor([&] { return viewRows(stock.sps) == total && viewRows(stock.spsSuBul) > 0; }));
        EXPECT_GE(stock.sps.GetNumber(12, total), 1000000);
        for (int col : {7, 9, 10, 11, 12}) {
            SCOPED_TRACE(col);
            const int row = col == 9 || col == 11 ? 1 : total;  // the total row has no base stock or unit cost
            EXPECT_EQ(shown(stock.sps, col, row),
                      std::make_pair(vb::Format(stock.sps.GetNumber(col, row), "#,##0"), true));
        }
        for (int row = 1; row <= stock.spsSuBul.MaxRows(); ++row)
            for (int col : {7, 8}) {
                const double n = stock.spsSuBul.GetNumber(col, row);
                EXPECT_EQ(shown(stock.spsSuBul, col, row),
                          std::make_pair(n == 0 ? std::string() : vb::Format(n, "#,##0"), true));
            }
        seen = true;
        stock.Unload();
    });
    forms::user::Click(sale().BtnGoods);
    EXPECT_TRUE(seen);

    auto& members = forms::Instance<Frm_Member>();
    seen = false;
    qttest::WhenModalForm(members, [&] {
        forms::user::SelectTab(members.Tab1, 3);
        ASSERT_TRUE(qttest::WaitFor([&] { return viewRows(members.Sps_Grade) == 3; }));
        EXPECT_EQ(shown(members.Sps_Grade, 3, 3), std::make_pair(std::string("10"), true));
        seen = true;
        members.Unload();
    });
    members.Show(forms::vbModal);
    EXPECT_TRUE(seen);
}

// The sales summary's quantity, average price and amount, as its window's
// view shows them: right-aligned and grouped by thousands, as its totals
// line reads them.
TEST_F(EveryForm, TheSalesSummarysFiguresStandRightWithThousandsSeparators) {
    // Today, two of the first demo goods at 3,950 won and one of the second.
    Execute("insert into Sale_MeaChulM (Admin_Code, Sl_No, MeaChul_date, Jumun_Gu, Comp_no, Sale_Place, stts) "
            "values ('pelmardoxi', 'OT202612120001', '2026-12-12', 'POS', 'G0001', '001', '0')");
    for (const char* line : {"'9801234000016','','생수 1','',3950,2", "'9801234000023','','생수 2','',8400,1"})
        Execute(std::string("Moriq_Sp_Sale_MeaChulT_POS_Insert 'pelmardoxi','OT202612120001','101','221',") + line +
                ",'','','1',0,'fenwadiro','2026-12-12'");
    ReadySale(0);
    auto& summary = forms::Instance<Frm_MeaChul_Report_Brand_Sum>();
    bool seen = false;
    qttest::WhenModalForm(summary, [&] {
        forms::user::Click(summary.btnSearch);
        ASSERT_EQ(summary.sps.MaxRows(), 2) << summary.txtTot.Text();
        auto* view = qobject_cast<QTableView*>(qt->WidgetOf(summary.sps));
        ASSERT_TRUE(qttest::WaitFor([&] { return view->model()->rowCount() == 2; }));
        std::vector<std::string> shown;
        for (int row = 1; row <= 2; ++row)
            for (int col = 6; col <= 8; ++col) {
                const QModelIndex at = view->model()->index(row - 1, col - 1);
                const auto align = at.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
                shown.push_back(at.data().toString().toStdString() + ((align & Qt::AlignRight) ? " >" : " <"));
            }
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, (std::vector<std::string>{"1 >", "2 >", "3,950 >", "7,900 >", "8,400 >", "8,400 >"}));
        EXPECT_EQ(summary.txtTot.Text(), "총수량 : 3   평균매출단가 : 5,433   총매출액 : 16,300");
        Look(summary);
        seen = true;
        summary.Unload();
    });
    sale().Command1_Click();
    EXPECT_TRUE(seen);
}

TEST_F(EveryForm, TheTillScreensAndSettings) {
    ReadySale(0);
    LookModal(forms::Instance<reports::Frm_SiJea>(), [&] { forms::user::Click(sale().BtnSJea); });
    LookModal(forms::Instance<Frm_Posinfo>(), [&] { forms::user::Click(sale().BtnPOSinfo); });
}

TEST_F(EveryForm, TheOlderTillFloat) {
    ReadySale(0);
    auto& old = forms::Instance<reports::Frm_SiJea_Old>();
    old.Request = TillRequest{"S01", "데모 본점", "fenwadiro", "데모 사용자"};
    LookModal(old, [&] { old.Show(forms::vbModal); });
}

// The printer test of the test mode, a window shown without waiting beside
// the sale screen.
TEST_F(EveryForm, ThePrinterTest) {
    ReadySale(0);
    auto& test = forms::Instance<Frm_commTest>();
    test.Show();
    Look(test);
    test.Unload();
}

}  // namespace
}  // namespace sandbox_test
