// The report viewer on the headless backend: loading and placing the window,
// running the report it is given, the three exports with their dialogs,
// printing and printer set-up through the printer object, closing.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/forms/headless.h"
#include "platform/forms/input.h"
#include "platform/forms/progress.h"
#include "platform/printer/page_backends.h"
#include "platform/printer/printer.h"
#include "platform/printer/recording.h"
#include "platform/sys/debug_output.h"
#include "pos/foundation/foundation_messages.h"
#include "pos/reports/frm_rptprint.h"
#include "pos/sale/frm_sale.h"
#include "tests/platform/report/sample_layout.h"
#include "tests/support/temp_dir.h"

namespace {

namespace user = forms::user;

// Drives the report viewer without a real window: a sample ledger is run from a scripted query,
// shown modeless, and its buttons are clicked while the headless backend answers the dialogs.
// Answers have to be queued before the click that opens the dialog. Exports land in a temporary
// folder, and print jobs in two recording printers that tests may replace. Printers, the progress
// display and the debug sink are shared by the whole process, so tests that change them put them
// back.
class RptPrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui = &forms::headless::Install();
        fake.Install();
        // Sixteen ledger rows fill three of the sample's short pages, the count that later tests
        // expect. A test needing more pages scripts the ledger again before it opens the report.
        report_test::ScriptLedger(fake, 16);
        rpt.ADOctrl.ConnectionString = "DSN=ERP";
        rpt.ADOctrl.Source = "exec Rpt_Ledger '2026-12-12'";
        first = std::make_shared<printer::RecordingBackend>();
        second = std::make_shared<printer::RecordingBackend>();
        // The order gives the indexes used by the print dialog answers, and the printer at index 0
        // is the current one at the start.
        printer::InstallPrinters({{"SEWOO WTP-150", first}, {"Office A4", second}});
        dir = tmp.path();
    }
    void TearDown() override {
        printer::ResetPrinters();
        // The backend's closing check runs after each test, and an exception from it counts as a
        // failure of that test.
        EXPECT_NO_THROW(ui->Verify());
    }
    // The report in the window, shown (modeless here, so the test can click).
    void Open() {
        view.RunReport(rpt, "일일 매출원장");
        view.Show();
    }
    std::vector<std::string> Files() const {
        std::vector<std::string> out;
        for (auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path().filename().string());
        // A directory iterator gives no fixed order, so the names are sorted before they are
        // compared.
        std::sort(out.begin(), out.end());
        return out;
    }
    forms::headless::Headless* ui = nullptr;
    db::FakeDatabase fake;
    report_test::SampleLedger rpt;
    // The window keeps a pointer to the report it runs. Declared after `rpt`, it is destroyed
    // before it.
    Frm_RptPrint view;
    std::shared_ptr<printer::RecordingBackend> first, second;
    test_support::TempDir tmp;  // a fresh folder, whatever else runs at the same time
    std::filesystem::path dir;
};

TEST_F(RptPrintTest, RunReportLoadsTheWindowRunsTheReportAndShowsItsPages) {
    // The sale screen is a shared instance whose skin remembers the windows it has skinned.
    // Clearing that lets the list below hold exactly this one.
    forms::Instance<Frm_Sale>().Skin_Main.Forget();
    view.RunReport(rpt, "일일 매출원장");
    EXPECT_TRUE(view.IsLoaded());
    EXPECT_EQ(view.Caption(), "일일 매출원장");
    // Comparing addresses shows that the viewer uses the caller's report itself and not a copy.
    EXPECT_EQ(view.ReportSource(), &rpt);
    EXPECT_EQ(fake.Count("exec Rpt_Ledger"), 1);
    EXPECT_EQ(view.ARV.PageCount(), 3);
    EXPECT_EQ(view.ARV.CurrentPage(), 1);
    EXPECT_EQ(view.ARV.Zoom(), forms::kZoomFitWidth);
    // A4 at the screen's resolution; pages drawn as they are asked for.
    EXPECT_EQ(view.ARV.PageWidth(), 909);
    // Both sizes agree with 110 pixels to the inch: 210 / 25.4 * 110 = 909.4 for the width, and
    // 3000 / 1440 * 110 = 229.2 for the height.
    EXPECT_EQ(view.ARV.PageHeight(), 229);  // the sample's short page: 3000 twips
    const forms::PageImage& page2 = view.ARV.Image(2);
    EXPECT_EQ(page2.width, 909);
    // Counts the pixels that are not opaque white. A page that was sized but never drawn would
    // give none.
    EXPECT_GT(std::count_if(page2.pixels.begin(), page2.pixels.end(), [](auto p) { return p != 0xffffffffu; }), 100);
    // Load: skinned, at the top-left corner in its size, the split bar hidden.
    EXPECT_EQ(forms::Instance<Frm_Sale>().Skin_Main.Skinned(), std::vector<std::string>{"Frm_RptPrint"});
    EXPECT_EQ(view.Left(), 0);
    EXPECT_EQ(view.Top(), 0);
    EXPECT_EQ(view.Width(), 14900);
    EXPECT_EQ(view.Height(), 9600);
    EXPECT_FALSE(view.mVSplit.Visible());
    ASSERT_NE(view.Splitter(), nullptr);
    EXPECT_EQ(view.FormState, "");
}

TEST_F(RptPrintTest, TheWindowOpensAtTheTopLeftInItsSizeWhateverTheScreen) {
    for (auto [w, h] : {std::pair{800, 600}, {1024, 768}, {2560, 1440}}) {
        ui->SetScreenPixels(w, h);
        // Moves the window away first, so the position and size checked below must come from
        // loading it and cannot be left over.
        view.Move(3000, 2000, 5000, 4000);
        view.RunReport(rpt, "재고현황표");
        EXPECT_EQ(view.Left(), 0) << w;
        EXPECT_EQ(view.Top(), 0) << w;
        EXPECT_EQ(view.Width(), 14900) << w;
        EXPECT_EQ(view.Height(), 9600) << w;
        // Without this the next RunReport would find the window still loaded, and the placing done
        // at load would not run again.
        view.Unload();
    }
}

TEST_F(RptPrintTest, TheSixButtonsLieInTheStripInOrder) {
    struct Case {
        // A reference, so that the checks read the window's own buttons.
        forms::CommandButton& b;
        double left;
        const char* caption;
    } cases[] = {{view.Btn_Excel, 180, "엑셀전환"},     {view.Btn_Html, 1350, "Html 전환"},
                 {view.Btn_Pdf, 2520, "PDF 전환"},      {view.Btn_Print, 3690, "출  력"},
                 {view.Btn_PrintSetup, 4860, "설  정"}, {view.Btn_Close, 6030, "닫  기"}};
    // The buttons stand 1170 apart, a width of 1095 and a gap of 75: 180, 1350, 2520 and so on to
    // 6030. With a top of 90 and a height of 555 they end at 645, inside the strip's 810.
    for (const Case& c : cases) {
        EXPECT_EQ(c.b.Left(), c.left) << c.caption;
        EXPECT_EQ(c.b.Top(), 90);
        EXPECT_EQ(c.b.Width(), 1095);
        EXPECT_EQ(c.b.Height(), 555);
        EXPECT_EQ(c.b.Caption(), c.caption);
        EXPECT_EQ(c.b.Font(), (forms::Font{"굴림", 9.75, true}));
        EXPECT_EQ(c.b.Container(), &view.Pic);
    }
    EXPECT_EQ(view.Pic.BackColor(), forms::vbWhite);
    EXPECT_EQ(view.Pic.Height(), 810);
}

// Each export tells the progress display (a window's progress dialog) page
// by page, in order, and ends it once its file is written whole: the PDF
// holds every page.
TEST_F(RptPrintTest, EachExportShowsItsProgressPageByPageAndEndsWithTheFileWhole) {
    std::vector<std::string> heard;
    forms::ProgressDisplay display;
    display.begin = [&](const std::string& label, int total) { heard.push_back(label + " " + std::to_string(total)); };
    display.step = [&](int done) { heard.push_back(std::to_string(done)); };
    display.end = [&] { heard.push_back("end"); };
    // The display is shared and its functions refer to locals of this test, so the former one is
    // kept and put back once the exports are done.
    const forms::ProgressDisplay before = forms::SetProgressDisplay(display);
    // Must come before Open, which runs the query and fixes the number of pages.
    report_test::ScriptLedger(fake, 300);  // a ledger of several pages
    Open();
    const int pages = static_cast<int>(rpt.Pages().size());
    ASSERT_GE(pages, 2);
    std::vector<std::string> expected;
    // Adds what one export should report. For two pages that is the label with " 2", then "1", "2"
    // and "end". It is called after each click in the same order, so an export that is late or out
    // of turn breaks the comparison.
    const auto steps = [&](const std::string& label) {
        expected.push_back(label + " " + std::to_string(pages));
        for (int p = 1; p <= pages; ++p) expected.push_back(std::to_string(p));
        expected.push_back("end");
    };
    ui->AnswerSaveFile((dir / "day.PDF").string());
    user::Click(view.Btn_Pdf);
    steps("PDF 파일을 만들고 있습니다.");
    ui->AnswerSaveFile((dir / "day.HTM").string());
    user::Click(view.Btn_Html);
    steps("HTML 파일을 만들고 있습니다.");
    ui->AnswerSaveFile((dir / "day.xls").string());
    user::Click(view.Btn_Excel);
    steps("엑셀 파일을 만들고 있습니다.");
    forms::SetProgressDisplay(before);
    EXPECT_EQ(heard, expected);
    std::ifstream in(dir / "day.PDF", std::ios::binary);
    const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int pdfPages = 0;
    // "/Type /Page" is also the start of "/Type /Pages", the page tree's own node. Comparing 12
    // characters leaves those nodes out, so only real pages are counted.
    for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
        if (pdf.compare(at, 12, "/Type /Pages") != 0) ++pdfPages;
    EXPECT_EQ(pdfPages, pages);
    // The end marker is written last, so finding it shows that the file was finished.
    EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
}

TEST_F(RptPrintTest, EachExportAsksForItsFileAndWritesWhatThePagesShow) {
    Open();
    ui->AnswerSaveFile((dir / "day.xls").string());
    user::Click(view.Btn_Excel);
    ui->AnswerSaveFile((dir / "day.HTM").string());
    user::Click(view.Btn_Html);
    ui->AnswerSaveFile((dir / "day.PDF").string());
    user::Click(view.Btn_Pdf);
    // The ".xls" name became ".xlsx"; nothing else was left in the folder.
    EXPECT_EQ(Files(), (std::vector<std::string>{"day.HTM", "day.PDF", "day.xlsx"}));
    EXPECT_TRUE(ui->Boxes().empty());

    // The requests are kept in the order of the clicks, Excel, HTML and PDF, and the table below
    // follows that order.
    const auto& r = ui->SaveFileRequests();
    ASSERT_EQ(r.size(), 3u);
    struct Case {
        const char* title;
        const char* description;
        const char* pattern;
        const char* ext;
    } cases[] = {{"Export to Excel", "Excel Format (*.xlsx)", "*.xlsx", "*.xlsx"},
                 {"Export to HTML", "Hyper Text Mark-Up Language (*.HTM)", "*.HTM", "*.HTM"},
                 {"Export to PDF", "Portable Document Format (*.PDF)", "*.PDF", "*.PDF"}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(r[i].title, cases[i].title);
        ASSERT_EQ(r[i].filters.size(), 1u);
        EXPECT_EQ(r[i].filters[0].description, cases[i].description);
        EXPECT_EQ(r[i].filters[0].pattern, cases[i].pattern);
        EXPECT_EQ(r[i].defaultExt, cases[i].ext);
        EXPECT_TRUE(r[i].overwritePrompt);
        EXPECT_EQ(r[i].owner, &view);
        // No file name is suggested, so the dialog starts empty.
        EXPECT_EQ(r[i].fileName, "");
    }
    std::ifstream html(dir / "day.HTM");
    std::string text((std::istreambuf_iterator<char>(html)), {});
    // The amount is found with its sign and thousands comma, so the export carries the formatted
    // text of the page and not the bare number.
    EXPECT_NE(text.find("-5,000"), std::string::npos);
}

TEST(RptPrintHtmlTarget, TheFolderKeepsItsClosingSlashAndTheNameIsTheDialogsFileTitle) {
    // Imitates a dialog's fixed buffer of 1024 characters, filled up with NULs. The expected
    // results are without the filling, so HtmlTarget has to drop it from both parts. The text must
    // not be longer than the buffer, or the subtraction would wrap around.
    auto padded = [](std::string s) { return s + std::string(1024 - s.size(), '\0'); };
    struct Case {
        std::string fileName, fileTitle, path, name;
    } cases[] = {
        {padded("/home/pos/Reports/day.HTM"), padded("day.HTM"), "/home/pos/Reports/", "day.HTM"},
        {padded("/day.HTM"), padded("day.HTM"), "/", "day.HTM"},
        {padded("day.HTM"), padded("day.HTM"), "", "day.HTM"},
        {padded("/home/pos/일일 매출.HTM"), padded("일일 매출.HTM"), "/home/pos/", "일일 매출.HTM"},
    };
    // Path and name put together give the full file name again, which is why the folder keeps its
    // slash. A bare file name gives an empty path, and a file in the root gives "/".
    for (const Case& c : cases) {
        auto [path, name] = Frm_RptPrint::HtmlTarget(c.fileName, c.fileTitle);
        EXPECT_EQ(path, c.path) << c.path;
        EXPECT_EQ(name, c.name);
    }
}

TEST_F(RptPrintTest, CancellingAnExportDialogWritesNothingAndSaysNothing) {
    Open();
    for (auto* b : {&view.Btn_Excel, &view.Btn_Html, &view.Btn_Pdf}) {
        // One cancellation is queued for each dialog, just before the click that opens it.
        ui->CancelSaveFile();
        user::Click(*b);
    }
    EXPECT_TRUE(Files().empty());
    EXPECT_TRUE(ui->Boxes().empty());
}

TEST_F(RptPrintTest, AReportWhoseQueryFailsShowsTheMessageAnEmptyViewerAndExportsNothing) {
    // Replaces the answer scripted in SetUp, so it must come before Open runs the report.
    fake.On("exec Rpt_Ledger").Fail(-2147217900, "Could not find stored procedure 'Rpt_Ledger'.");
    ui->Answer(forms::vbOK, "Could not find stored procedure");
    Open();
    EXPECT_EQ(view.ARV.PageCount(), 0);
    // The caption is set even though the report failed.
    EXPECT_EQ(view.Caption(), "일일 매출원장");
    ui->AnswerSaveFile((dir / "day.PDF").string());
    user::Click(view.Btn_Pdf);
    user::Click(view.Btn_Print);  // nothing to print: no dialog
    EXPECT_TRUE(Files().empty());
    // The one box is the failed query's message. Neither the PDF export nor the print adds
    // another.
    EXPECT_EQ(ui->Boxes().size(), 1u);
    EXPECT_TRUE(first->SheetDocuments().empty());
}

// A file that cannot be written is told in Korean; the file system's words
// go to the debug output.
TEST_F(RptPrintTest, AFailedExportShowsTheReasonAndTheWindowStays) {
    std::vector<std::string> logged;
    // The sink refers to the local `logged`. It is put back before the first check, so a failed
    // check cannot leave it in place.
    const sys::DebugOutputSink before =
        sys::SetDebugOutputSink([&](std::string_view text) { logged.emplace_back(text); });
    Open();
    // The folder "missing" is never made, so the file cannot be opened there whatever rights the
    // test runs with.
    ui->AnswerSaveFile((dir / "missing" / "day.PDF").string());
    ui->Answer(forms::vbOK, foundation_text::kFileFailed);
    user::Click(view.Btn_Pdf);
    sys::SetDebugOutputSink(before);
    EXPECT_TRUE(view.IsLoaded());
    EXPECT_EQ(ui->Boxes().at(0).buttons, forms::vbOKOnly);
    EXPECT_EQ(ui->Boxes().at(0).prompt, foundation_text::kFileFailed);
    ASSERT_EQ(logged.size(), 1u);
    // The full path appears in the log, while the user's message stays the general one.
    EXPECT_NE(logged[0].find("Path/File access error (" + (dir / "missing" / "day.PDF").string()), std::string::npos)
        << logged[0];
}

TEST_F(RptPrintTest, PrintAsksForPrinterAndCopiesAndSendsThePagesToIt) {
    Open();
    // Chooses the printer at index 1 and two copies.
    ui->AnswerPrintDialog(1, 2);
    user::Click(view.Btn_Print);
    const auto& req = ui->PrintDialogRequests();
    ASSERT_EQ(req.size(), 1u);
    EXPECT_EQ(req[0].printers, (std::vector<std::string>{"SEWOO WTP-150", "Office A4"}));
    EXPECT_EQ(req[0].current, 0);
    EXPECT_FALSE(req[0].setup);
    EXPECT_TRUE(first->SheetDocuments().empty());
    // Each copy is a document of its own: two copies of three pages give two documents with three
    // sheets each, not one with six.
    ASSERT_EQ(second->SheetDocuments().size(), 2u);
    EXPECT_EQ(second->SheetDocuments()[0].sheets.size(), 3u);
    EXPECT_EQ(second->SheetDocuments()[0].title, "일일 매출원장");
    // The choice in the dialog outlasts the print and becomes the current printer.
    EXPECT_EQ(printer::Printer().DeviceName(), "Office A4");
    // Cancelled: nothing printed.
    ui->CancelPrintDialog();
    user::Click(view.Btn_Print);
    // Still the two documents of the first print.
    EXPECT_EQ(second->SheetDocuments().size(), 2u);
}

// Printing tells the progress display (a window's progress dialog) every
// page of every copy, in order, and ends it once the pages are out: each
// copy's PDF holds every page, with a PNG per page beside it.
TEST_F(RptPrintTest, PrintShowsItsProgressPageByPageAndEndsWithTheDocumentWhole) {
    std::vector<std::string> heard;
    forms::ProgressDisplay display;
    display.begin = [&](const std::string& label, int total) { heard.push_back(label + " " + std::to_string(total)); };
    display.step = [&](int done) { heard.push_back(std::to_string(done)); };
    display.end = [&] { heard.push_back("end"); };
    const forms::ProgressDisplay before = forms::SetProgressDisplay(display);
    const std::filesystem::path printed = dir / "printed";
    // Takes the place of the recording printers, so index 0 in the dialog's answer now means this
    // one, which writes files.
    printer::InstallPrinters({{"Office A4", std::make_shared<printer::FolderBackend>(printed)}});
    report_test::ScriptLedger(fake, 300);  // a ledger of several pages
    Open();
    const int pages = static_cast<int>(rpt.Pages().size());
    ASSERT_GE(pages, 2);
    ui->AnswerPrintDialog(0, 2);
    user::Click(view.Btn_Print);
    forms::SetProgressDisplay(before);
    // All copies run under one count: with 3 pages and 2 copies the label ends in 6, the steps go
    // from 1 to 6, and "end" comes once.
    std::vector<std::string> expected{"인쇄하고 있습니다. " + std::to_string(2 * pages)};
    for (int p = 1; p <= 2 * pages; ++p) expected.push_back(std::to_string(p));
    expected.push_back("end");
    EXPECT_EQ(heard, expected);
    int pdfs = 0, pngs = 0;
    for (const auto& e : std::filesystem::directory_iterator(printed)) {
        // The images are counted before the PDF test below skips every other kind of file.
        if (e.path().extension() == ".png") ++pngs;
        if (e.path().extension() != ".pdf") continue;
        ++pdfs;
        std::ifstream in(e.path(), std::ios::binary);
        const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        int pdfPages = 0;
        for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
            if (pdf.compare(at, 12, "/Type /Pages") != 0) ++pdfPages;
        EXPECT_EQ(pdfPages, pages) << e.path();
        EXPECT_NE(pdf.find("%%EOF"), std::string::npos) << e.path();
    }
    EXPECT_EQ(pdfs, 2);
    EXPECT_EQ(pngs, 2 * pages);
    EXPECT_TRUE(ui->Boxes().empty());
}

TEST_F(RptPrintTest, APrinterThatFailsOrIsMissingIsReportedAndTheWindowStays) {
    Open();
    second->FailOutput(true);
    ui->AnswerPrintDialog(1);
    ui->Answer(forms::vbOK, foundation_text::kPrinterFailed);
    user::Click(view.Btn_Print);
    // With an empty list there is nothing to choose from, so no dialog answer is queued, only one
    // for the message.
    printer::InstallPrinters({});
    ui->Answer(forms::vbOK, foundation_text::kPrinterFailed);
    user::Click(view.Btn_Print);
    EXPECT_TRUE(view.IsLoaded());
    ASSERT_EQ(ui->Boxes().size(), 2u);
    EXPECT_EQ(ui->Boxes()[0].prompt, foundation_text::kPrinterFailed);
    EXPECT_EQ(ui->Boxes()[1].prompt, foundation_text::kPrinterFailed);
}

TEST_F(RptPrintTest, SetUpUsesOneSetUpObjectAndChoosesTheCurrentPrinter) {
    Open();
    ui->AnswerPrintDialog(1);
    user::Click(view.Btn_PrintSetup);
    // This pointer is compared after the second click, to show that the object is made once and
    // used again.
    const report::PrinterSetup* setup = view.PrinterSetupObject();
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(printer::Printer().DeviceName(), "Office A4");
    ui->CancelPrintDialog();
    user::Click(view.Btn_PrintSetup);
    EXPECT_EQ(view.PrinterSetupObject(), setup);
    // The cancelled dialog counts as shown too.
    EXPECT_EQ(setup->Shown(), 2);
    EXPECT_TRUE(ui->PrintDialogRequests().at(0).setup);
    // The second dialog starts at index 1, the printer chosen in the first. Cancelling it leaves
    // that choice alone.
    EXPECT_EQ(ui->PrintDialogRequests().at(1).current, 1);
    EXPECT_EQ(printer::Printer().DeviceName(), "Office A4");
}

TEST_F(RptPrintTest, CloseUnloadsWithoutAskingAndTheNextReportLoadsTheSameWindowAfresh) {
    // Has to be registered before the modal Show, which does not return until the Close button has
    // been clicked.
    ui->OnModal<Frm_RptPrint>("Frm_RptPrint", [](Frm_RptPrint& f) { user::Click(f.Btn_Close); });
    view.RunReport(rpt, "일일 매출원장");
    // Taken while the window is loaded, to be compared after the reload. The splitter object
    // outlives closing and is not made again.
    const CSplitVertical* split = view.Splitter();
    view.Show(forms::vbModal);
    EXPECT_FALSE(view.IsLoaded());
    EXPECT_TRUE(ui->Boxes().empty());

    report_test::SampleLedger again;
    // Only the date differs, so the scripted ledger query answers this source as well and gives
    // the same three pages.
    again.ADOctrl.Source = "exec Rpt_Ledger '2026-12-13'";
    ui->OnModal<Frm_RptPrint>("Frm_RptPrint", [](Frm_RptPrint& f) { user::Click(f.Btn_Close); });
    view.RunReport(again, "재고현황표");
    EXPECT_EQ(view.Splitter(), split);
    EXPECT_EQ(view.ReportSource(), &again);
    EXPECT_EQ(view.ARV.PageCount(), 3);
    // Loading hides the split bar again, as it did the first time.
    EXPECT_FALSE(view.mVSplit.Visible());
    view.Show(forms::vbModal);
    EXPECT_FALSE(view.IsLoaded());
}

}  // namespace
