// The report viewer in a real window (Qt offscreen): the pages in a scroll
// area fitted to its width, paging by code and by key, the print dialog, and a
// screenshot of a two-page report in the build folder.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>

#include <functional>
#include <utility>

#include "platform/forms/qt/page_view_widget.h"
#include "platform/printer/printer.h"
#include "platform/printer/recording.h"
#include "pos/reports/frm_rptprint.h"
#include "tests/platform/forms/qt/qt_fixture.h"
#include "tests/platform/report/sample_layout.h"

namespace {

using qttest::QtTest;

class RptPrintQtTest : public QtTest {
protected:
    void SetUp() override {
        QtTest::SetUp();
        fake.Install();
        // On A4 the first page holds 49 rows under title and header: 60 rows make two pages.
        report_test::ScriptLedger(fake, 60);
        rpt.Setup() = report::PageSetup{};
        rpt.ADOctrl.Source = "exec Rpt_Ledger '2026-12-12'";
    }
    void TearDown() override {
        printer::ResetPrinters();
        QtTest::TearDown();
    }
    db::FakeDatabase fake;
    report_test::SampleLedger rpt;
    Frm_RptPrint view;
};

TEST_F(RptPrintQtTest, TheViewerShowsTheTwoPagesFittedToItsWidthAndPagesOnByKey) {
    view.RunReport(rpt, "일일 매출원장");
    ASSERT_EQ(view.ARV.PageCount(), 2);
    bool checked = false;
    qttest::WhenModalForm(view, [&] {
        auto* pages = dynamic_cast<formsqt::PageViewWidget*>(ui->WidgetOf(view.ARV));
        ASSERT_NE(pages, nullptr);
        QWidget* win = ui->WindowOf(view);
        EXPECT_EQ(win->windowTitle().toStdString(), "일일 매출원장");
        // The viewer fills the window below the button strip (the splitter's layout).
        EXPECT_GT(pages->height(), win->height() / 2);
        EXPECT_GT(pages->y(), ui->WidgetOf(view.Pic)->y() + ui->WidgetOf(view.Pic)->height() - 1);
        // Fitted to the width: the page as wide as the view less its margins.
        double scale = pages->Scale();
        EXPECT_NEAR(view.ARV.PageWidth() * scale, pages->viewport()->width() - 24, 2);
        qttest::SaveShot(win, "rptprint_viewer");

        EXPECT_EQ(pages->verticalScrollBar()->value(), 0);
        view.ARV.SetCurrentPage(2);
        int second = pages->verticalScrollBar()->value();
        EXPECT_NEAR(second, view.ARV.PageHeight() * scale + 12, 2);
        qttest::SaveShot(win, "rptprint_viewer_page2");
        // Page Up by key goes back to the first page.
        view.ARV.SetFocus();
        QTest::keyClick(pages, Qt::Key_PageUp);
        qttest::WaitFor([&] { return pages->verticalScrollBar()->value() == 0; });
        EXPECT_EQ(view.ARV.CurrentPage(), 1);
        EXPECT_EQ(pages->verticalScrollBar()->value(), 0);
        // The user's scrolling moves the current page.
        pages->verticalScrollBar()->setValue(second + 5);
        EXPECT_EQ(view.ARV.CurrentPage(), 2);
        checked = true;
        QTest::mouseClick(static_cast<QPushButton*>(ui->WidgetOf(view.Btn_Close)), Qt::LeftButton);
    });
    view.Show(forms::vbModal);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(view.IsLoaded());
}

// As the viewer opens, before anything is clicked, Page Down and Page Up
// move a page, Ctrl+End and Ctrl+Home to the last and the first page.
TEST_F(RptPrintQtTest, TheKeysPageThroughTheReportAsTheViewerOpens) {
    view.RunReport(rpt, "일일 매출원장");
    ASSERT_EQ(view.ARV.PageCount(), 2);
    bool checked = false;
    qttest::WhenModalForm(view, [&] {
        // The viewer closes however the checks end.
        struct Close {
            Frm_RptPrint& v;
            formsqt::QtBackend* be;
            ~Close() { QTest::mouseClick(static_cast<QPushButton*>(be->WidgetOf(v.Btn_Close)), Qt::LeftButton); }
        } close{view, ui};
        auto* pages = dynamic_cast<formsqt::PageViewWidget*>(ui->WidgetOf(view.ARV));
        ASSERT_NE(pages, nullptr);
        // The pages laid out (the second below the view) and the window
        // holding the keyboard.
        ASSERT_TRUE(qttest::WaitFor(
            [&] { return pages->verticalScrollBar()->maximum() > 0 && QApplication::focusWidget() != nullptr; }));
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            int page;
        } steps[] = {{Qt::Key_PageDown, Qt::NoModifier, 2},
                     {Qt::Key_PageUp, Qt::NoModifier, 1},
                     {Qt::Key_End, Qt::ControlModifier, 2},
                     {Qt::Key_Home, Qt::ControlModifier, 1}};
        for (const auto& s : steps) {
            SCOPED_TRACE(s.key);
            QWidget* focused = QApplication::focusWidget();
            ASSERT_NE(focused, nullptr);
            QTest::keyClick(focused, s.key, s.modifiers);
            EXPECT_TRUE(qttest::WaitFor([&] { return view.ARV.CurrentPage() == s.page; }));
            EXPECT_EQ(pages->verticalScrollBar()->value() > 0, s.page == 2);
        }
        checked = true;
    });
    view.Show(forms::vbModal);
    EXPECT_TRUE(checked);
}

TEST_F(RptPrintQtTest, ThePrintDialogOffersThePrintersAndCopies) {
    auto a = std::make_shared<printer::RecordingBackend>();
    auto b = std::make_shared<printer::RecordingBackend>();
    printer::InstallPrinters({{"SEWOO WTP-150", a}, {"Office A4", b}});
    view.RunReport(rpt, "일일 매출원장");
    qttest::WhenModalForm(view, [&] {
        qttest::WhenModal<QDialog>([&](QDialog* dlg) {
            EXPECT_EQ(dlg->objectName(), "PrintDialog");
            auto* printers = dlg->findChild<QComboBox*>("printer");
            ASSERT_NE(printers, nullptr);
            EXPECT_EQ(printers->count(), 2);
            printers->setCurrentIndex(1);
            dlg->findChild<QSpinBox*>("copies")->setValue(2);
            dlg->accept();
        });
        QTest::mouseClick(static_cast<QPushButton*>(ui->WidgetOf(view.Btn_Print)), Qt::LeftButton);
        QTest::mouseClick(static_cast<QPushButton*>(ui->WidgetOf(view.Btn_Close)), Qt::LeftButton);
    });
    view.Show(forms::vbModal);
    EXPECT_TRUE(a->SheetDocuments().empty());
    ASSERT_EQ(b->SheetDocuments().size(), 2u);
    EXPECT_EQ(b->SheetDocuments()[0].sheets.size(), 2u);
}

// A printer whose first page takes until Qt's progress dialog is up (the
// window's events running meanwhile): a print of more than a second's work
// on any machine. Keeps the dialog's label and range as it saw them.
class SlowPrinter : public printer::RecordingBackend {
public:
    void OutputSheets(const printer::SheetDocument& doc, const std::function<void(int page)>& onPage) override {
        RecordingBackend::OutputSheets(doc, [&](int page) {
            if (onPage) onPage(page);
            if (page != 1) return;
            qttest::WaitFor([&] { return ShownProgress() != nullptr; }, 20000);
            if (QProgressDialog* shown = ShownProgress()) seen = {shown->labelText(), shown->maximum()};
        });
    }
    static QProgressDialog* ShownProgress() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->isVisible()) return d;
        return nullptr;
    }
    std::pair<QString, int> seen;
};

// A long print shows Qt's progress dialog while its pages go out; it is gone
// at the end, and the printer holds every page.
TEST_F(RptPrintQtTest, ALongPrintShowsQtsProgressDialogAndPrintsEveryPage) {
    auto slow = std::make_shared<SlowPrinter>();
    printer::InstallPrinters({{"Office A4", slow}});
    view.RunReport(rpt, "일일 매출원장");
    ASSERT_EQ(view.ARV.PageCount(), 2);
    bool progressGone = false;
    qttest::WhenModalForm(view, [&] {
        qttest::WhenModal<QDialog>([](QDialog* dlg) { dlg->accept(); });
        QTest::mouseClick(static_cast<QPushButton*>(ui->WidgetOf(view.Btn_Print)), Qt::LeftButton);
        progressGone = qttest::WaitFor([] { return SlowPrinter::ShownProgress() == nullptr; });
        QTest::mouseClick(static_cast<QPushButton*>(ui->WidgetOf(view.Btn_Close)), Qt::LeftButton);
    });
    view.Show(forms::vbModal);
    EXPECT_EQ(slow->seen.first.toStdString(), "인쇄하고 있습니다.");
    EXPECT_EQ(slow->seen.second, 2);
    EXPECT_TRUE(progressGone);
    ASSERT_EQ(slow->SheetDocuments().size(), 1u);
    EXPECT_EQ(slow->SheetDocuments()[0].sheets.size(), 2u);
}

}  // namespace
