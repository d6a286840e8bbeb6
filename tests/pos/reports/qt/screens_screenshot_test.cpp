// The till and daily report screens in real windows (Qt offscreen), saved as
// pictures into the test's build folder.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include "platform/forms/qt/qt_backend.h"
#include "pos/reports/frm_dayrpt.h"
#include "pos/reports/frm_sijea.h"
#include "tests/platform/forms/qt/qt_fixture.h"
#include "tests/pos/reports/reports_fixture.h"

// The leak suppressions for the font and bus caches come with the Qt test
// fixture linked into this program.

namespace reports_test {
namespace {

// Runs the forms on the Qt backend while keeping the scripted database and fixed clock of
// ReportsTest.
class ReportScreens : public ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        // Qt picks its platform plugin when the application object is created, so this must be set
        // before the backend is installed.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps references to argc and argv for its whole life. Static storage keeps
        // them valid after SetUp has returned.
        static int argc = 1;
        static char arg0[] = "test_pos_reports_qt";
        static char* argv[] = {arg0, nullptr};
        // The base set-up has just installed the headless backend; the runtime is reset so that Qt
        // can take its place.
        forms::Runtime::Get().ResetForTests();
        qt = &formsqt::Install(argc, argv);
    }
    void TearDown() override {
        for (const auto& failure : qt->Failures()) ADD_FAILURE() << "backend: " << failure;
        // These form instances are shared by the whole process, so they are dropped while the Qt
        // backend is still installed. The base class switches back to the headless one afterwards.
        forms::Instance<reports::Frm_SiJea>().DropSilently();
        forms::Instance<reports::Frm_SiJea_Old>().DropSilently();
        forms::Instance<reports::Frm_DayRpt>().DropSilently();
        ReportsTest::TearDown();
        // deleteLater needs an event loop to take effect and none is running here, so the pending
        // deletions are delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Shows the screen modeless, checks every shown control lies inside its
    // container (`slack` twips over the edge allowed) and saves a picture.
    void Shot(forms::Form& f, const QString& title, const char* file, double slack = 0) {
        f.Show();
        ASSERT_TRUE(f.IsLoaded());
        QWidget* window = qt->WindowOf(f);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), title);
        for (forms::Control* c : f.Controls()) {
            // Invisible controls and grids are left out of the bounds check.
            if (!c->Visible() || c->Kind() == forms::ControlKind::Spread) continue;
            // Positions are relative to the container, so a control in a frame is measured against
            // that frame and one placed directly on the form against the form's inner size.
            const double width = c->Container() ? c->Container()->Width() : f.ScaleWidth();
            const double height = c->Container() ? c->Container()->Height() : f.ScaleHeight();
            // The slack applies to the right edge alone; the bottom edge must fit exactly. With a
            // slack of 120, a control ending 120 twips past the width still passes.
            EXPECT_LE(c->Left() + c->Width(), width + slack) << c->Name();
            EXPECT_LE(c->Top() + c->Height(), height) << c->Name();
        }
        // Pending layout and paint events are handled first so that the picture shows the finished
        // window.
        QCoreApplication::processEvents();
        window->grab().toImage().save(QDir(QStringLiteral(MORIQ_SCREENSHOT_DIR)).absoluteFilePath(file), "PNG");
    }
    formsqt::QtBackend* qt = nullptr;
};

TEST_F(ReportScreens, TheTillScreenFitsItsWindow) {
    // The request has to be in place before Shot shows the form, since the form takes it while
    // loading.
    forms::Instance<reports::Frm_SiJea>().Request = TillRequest{"S01", "본점", "u1 ", "홍길동"};
    Shot(forms::Instance<reports::Frm_SiJea>(), QStringLiteral("시재 입출금 관리"), "frm_sijea.png");
}

TEST_F(ReportScreens, TheOlderFloatScreenFitsItsWindow) {
    forms::Instance<reports::Frm_SiJea_Old>().Request = TillRequest{"S01", "본점", "u1 ", "홍길동"};
    Shot(forms::Instance<reports::Frm_SiJea_Old>(), QStringLiteral("시제입금"), "frm_sijea_old.png");
}

TEST_F(ReportScreens, TheDailyReportFitsItsWindow) {
    fake.On("from Cominfo_T").Rows({"Sale_Place_Code"}, {{"S01"}});
    fake.On("from Comm_Sale_Place_M").Rows({"Sale_Place_Code", "Sale_Place_Name"}, {{"S01", "본점"}, {"S02", "2호점"}});
    // The top strip is designed 120 twips wider than the inside of
    // the 14745-wide window.
    Shot(forms::Instance<reports::Frm_DayRpt>(), QStringLiteral("일일 매출현황"), "frm_dayrpt.png", 120);
}

// The print button opens the viewer over the screen on the printed ledger.
TEST_F(ReportScreens, TheDailyLedgerOpensInTheViewer) {
    fake.On("from Cominfo_T").Rows({"Sale_Place_Code"}, {{"S01"}});
    fake.On("from Comm_Sale_Place_M").Rows({"Sale_Place_Code", "Sale_Place_Name"}, {{"S01", "본점"}});
    // The opening float of 100000 is a row of its own and is not part of the day total further
    // down.
    std::vector<std::vector<db::Value>> rows = {{"2026-12-12", "", "", "", "", "기본시제", "", 0, 0, 0, 100000}};
    // Twelve lines make four members with three lines each: two sales of 1000 and one receipt of
    // 2000. That gives 8 x 1000 sold and 4 x 2000 received, matching the 8000 and 8000 of the
    // closing row.
    for (int i = 0; i < 12; ++i)
        rows.push_back({"2026-12-12", "", "회원" + std::to_string(i / 3), "S", "",
                        i % 3 == 2 ? "현금입금: 현금." : "상품매출: 상품" + std::to_string(i) + ".", "", 1, 1000,
                        i % 3 == 2 ? 0 : 1000, i % 3 == 2 ? 2000 : 0});
    rows.push_back({"일계", "", "", "", "", "일계", "", 0, 0, 8000, 8000});
    fake.On("DAYREPOSRT_POS_SELECT_Ver2")
        .Rows({"ij_Date", "User_Id", "User_Name", "JNO", "ACNo", "Remk", "G_Stand", "G_Qty", "G_Price", "MeaChul_Amt",
               "IpKum_Amt"},
              rows);
    auto& d = forms::Instance<reports::Frm_DayRpt>();
    d.Show();
    bool seen = false;
    // This is set up before printing because the print call does not return while the modal viewer
    // is open. The condition waits until the viewer exists, is visible and is the active modal
    // window.
    qttest::WhenReady(
        [&] {
            QWidget* win = d.Viewer() ? qt->WindowOf(*d.Viewer()) : nullptr;
            return win && win->isVisible() && QApplication::activeModalWidget() == win;
        },
        [&] {
            Frm_RptPrint& v = *d.Viewer();
            QWidget* win = qt->WindowOf(v);
            EXPECT_EQ(win->windowTitle(), QStringLiteral("일일 매출원장"));
            EXPECT_EQ(v.ARV.PageCount(), 1);
            qttest::SaveShot(win, QStringLiteral("dayrpt_ledger_viewer"));
            seen = true;
            // Closing the viewer is what lets Btn_Print_Click below return.
            QTest::mouseClick(static_cast<QPushButton*>(qt->WidgetOf(v.Btn_Close)), Qt::LeftButton);
        });
    d.Btn_Print_Click();
    // Proves that the viewer step really ran; without it the checks inside could be skipped
    // unnoticed.
    EXPECT_TRUE(seen);
    ASSERT_NE(d.LastPrintVer2(), nullptr);
    EXPECT_EQ(d.LastPrintVer2()->Pages().size(), 1u);
}

}  // namespace
}  // namespace reports_test
