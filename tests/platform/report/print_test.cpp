// Printing a report's pages through the printer object: without the dialog
// to the current printer, with the folder backend's PDF and page pictures;
// without printers, printer error 484.
#include <gtest/gtest.h>

#include "platform/printer/page_backends.h"
#include "platform/printer/printer.h"
#include "platform/report/print.h"
#include "tests/platform/printer/tools.h"
#include "tests/platform/report/sample_layout.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(PrintTest, PagesGoToTheCurrentPrinterAsOneDocument) {
    db::FakeDatabase fake;
    fake.Install();
    report_test::ScriptLedger(fake, 16);
    report_test::SampleLedger rpt;
    rpt.ADOctrl.Source = "exec Rpt_Ledger '2026-12-12'";
    rpt.Run();
    test_support::TempDir tmp;  // a fresh folder, whatever else runs at the same time
    const auto folder = tmp.path() / "printed";
    auto backend = std::make_shared<printer::FolderBackend>(folder);
    printer::InstallPrinters({{"Office A4", backend}});
    EXPECT_TRUE(report::PrintPages(rpt.Pages(), "일일 매출원장", false, nullptr));
    // The PDF, then a picture of each page.
    ASSERT_EQ(backend->LastFiles().size(), 4u);
    std::string text = printer_test::RunTool("pdftotext -layout '" + backend->LastFiles()[0].string() + "' -");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 3);
    EXPECT_NE(text.find("김영희"), std::string::npos);
    EXPECT_EQ(backend->LastFiles()[3].filename().string().substr(15), "-1-3.png");

    printer::InstallPrinters({});
    try {
        report::PrintPages(rpt.Pages(), "일일 매출원장", false, nullptr);
        ADD_FAILURE() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number, 484);
    }
    printer::ResetPrinters();
}

}  // namespace
