// Pages drawn with cairo and pango: what each device font shows, the text of the
// PDF read back with pdftotext, and the slip barcode read back with zbarimg.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/printer/page_backends.h"
#include "platform/printer/page_render.h"
#include "platform/printer/printer.h"
#include "platform/vb/error.h"
#include "tests/platform/printer/tools.h"
#include "tests/support/temp_dir.h"

namespace {

using printer::LineShow;
using printer_test::RunTool;

int PdfPages(const std::filesystem::path& pdf) {
    std::string info = RunTool("pdfinfo '" + pdf.string() + "'");
    auto at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

TEST(PageRenderTest, EachDeviceFontShowsAsTheSlipPrinterShowsIt) {
    struct Case {
        std::string font;
        std::string text;
        LineShow show;
    } cases[] = {
        {"FontControl", "P", LineShow::Cut},            // the cutter: the roll page ends
        {"FontControl", "w", LineShow::Command},        // a printer command, never drawn
        {"FontControl", "가", LineShow::Command},
        {"FontControl", "Tel ) 02", LineShow::FixedText},
        {"굴림체", "합계", LineShow::FixedText},
        {"verdana", "Americano", LineShow::Text},
        {"Code128", "{A{SOT202612120001", LineShow::Barcode},
        {"Korean2x1", "abc", LineShow::Nothing},
        {"굴림체", "", LineShow::Nothing},
    };
    for (const auto& c : cases) {
        printer::DrawnLine line;
        line.font.name = c.font;
        line.font.size = 9;
        line.text = c.text;
        line.height = 216;
        EXPECT_EQ(printer::ShowOf(line), c.show) << c.font << " " << c.text;
    }
}

TEST(PageRenderTest, BarcodeDataDropsTheCodeSetPairsAndFixedTextCountsCp949Columns) {
    EXPECT_EQ(printer::BarcodeData("{A{SOT202612120001"), "OT202612120001");
    EXPECT_EQ(printer::BarcodeData("{S12{A34{"), "1234{");
    EXPECT_EQ(printer::BarcodeData("{B12"), "{B12");
    // 100 twips an ASCII character at 10 pt, 200 a Hangul one.
    EXPECT_EQ(printer::FixedTextWidth({"굴림체", 10, false}, "1,000"), 500);
    EXPECT_EQ(printer::FixedTextWidth({"굴림체", 10, false}, "합계 1"), 600);
    EXPECT_EQ(printer::FixedTextWidth({"굴림체", 9, false}, "ab"), 180);
    // The resident font fits a 53-character rule into the 72 mm printable width at 9 pt.
    EXPECT_LT(printer::FixedTextWidth({"FontControl", 9, false}, std::string(53, '-')), 72 / 25.4 * 1440);
}

class FolderPrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::make_shared<printer::FolderBackend>(dir.path() / "slips");
        printer::InstallPrinters({{"SEWOO WTP-150", folder}});
    }
    void TearDown() override { printer::ResetPrinters(); }
    test_support::TempDir dir;
    std::shared_ptr<printer::FolderBackend> folder;
};

TEST_F(FolderPrinterTest, ASlipBecomesAPdfWithItsTextAndAPngWhoseBarcodeReadsBack) {
    printer_test::PrintSampleSlip("OT202612120001");
    const auto& files = folder->LastFiles();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].extension(), ".pdf");
    EXPECT_EQ(files[1].extension(), ".png");
    ASSERT_TRUE(std::filesystem::exists(files[0]));

    std::string text = RunTool("pdftotext -layout '" + files[0].string() + "' -");
    EXPECT_NE(text.find("모리크상사 강남점"), std::string::npos) << text;
    EXPECT_NE(text.find(std::string(53, '-')), std::string::npos) << text;
    EXPECT_NE(text.find("15,000"), std::string::npos) << text;
    EXPECT_NE(text.find("Americano"), std::string::npos) << text;
    EXPECT_EQ(PdfPages(files[0]), 1);

    int status = -1;
    std::string code = RunTool("zbarimg --quiet --raw '" + files[1].string() + "'", &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(code, "OT202612120001\n");

    // For a person to look at: the slip in the test's build folder.
    std::error_code ec;
    std::filesystem::copy_file(files[1], "printer_sample_slip.png",
                               std::filesystem::copy_options::overwrite_existing, ec);
    EXPECT_FALSE(ec) << ec.message();
}

TEST_F(FolderPrinterTest, TheCutterEndsTheRollPageAndTextAfterItStartsTheNext) {
    printer::PrinterObject& p = printer::Printer();
    p.SetFontName("verdana");
    p.Print("first receipt");
    p.SetFontName("FontControl");
    p.Print("P");
    p.SetFontName("verdana");
    p.Print("second receipt");
    p.SetFontName("FontControl");
    p.Print("P");  // a cut at the very end leaves no empty page behind
    p.EndDoc();
    const auto& files = folder->LastFiles();
    ASSERT_EQ(files.size(), 3u);  // the PDF and one PNG per page
    EXPECT_EQ(PdfPages(files[0]), 2);
    std::string page2 = RunTool("pdftotext -f 2 -l 2 '" + files[0].string() + "' -");
    EXPECT_NE(page2.find("second receipt"), std::string::npos);
    EXPECT_EQ(page2.find("first receipt"), std::string::npos);
}

TEST_F(FolderPrinterTest, AFolderThatCannotBeMadeIsAPrinterError) {
    std::filesystem::path blocker = dir.path() / "file";
    { std::ofstream(blocker) << "x"; }
    printer::InstallPrinters({{"P", std::make_shared<printer::FolderBackend>(blocker / "sub")}});
    printer::Printer().Print("x");
    try {
        printer::Printer().EndDoc();
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number, 482);
    }
}

}  // namespace

namespace {

// The page dump: each text's ink box where the PDF draws it (read back with
// pdftotext -bbox), blanks around it left out; the printable width of the roll.
TEST_F(FolderPrinterTest, TheTextBoxesStandWhereThePageDrawsTheTexts) {
    printer::PrinterObject& p = printer::Printer();
    EXPECT_NEAR(p.ScaleWidth(), 72 / 25.4 * 1440, 0.01);  // 80 mm less 4 mm each side
    p.SetFontSize(10);
    p.SetFontName("굴림체");
    EXPECT_DOUBLE_EQ(p.TextWidth("15,000"), 600);
    EXPECT_DOUBLE_EQ(p.TextWidth("합계"), 400);
    p.SetCurrentX(2900);
    p.Print("    15,000");
    p.SetFontName("verdana");
    EXPECT_LT(p.TextWidth("iiii"), p.TextWidth("MMMM"));
    p.SetCurrentX(100);
    p.Print("Americano");
    const printer::Document drawn = p.OpenDocument();
    p.EndDoc();
    std::vector<printer::TextBox> boxes = printer::PageBoxes(drawn);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_DOUBLE_EQ(boxes[0].left, 3300);
    EXPECT_DOUBLE_EQ(boxes[0].right, 3900);
    EXPECT_DOUBLE_EQ(boxes[1].left, 100);

    // Where the PDF has the proportional word: within a point of the box.
    std::string bbox = RunTool("pdftotext -bbox '" + folder->LastFiles()[0].string() + "' -");
    size_t word = bbox.find(">Americano<");
    ASSERT_NE(word, std::string::npos) << bbox;
    size_t tag = bbox.rfind("<word", word);
    auto attribute = [&](const char* name) {
        size_t at = bbox.find(std::string(name) + "=\"", tag);
        return std::atof(bbox.c_str() + at + std::strlen(name) + 2);
    };
    const double marginPt = 4 / 25.4 * 72;
    EXPECT_NEAR(attribute("xMin"), marginPt + boxes[1].left / 20, 1.0) << bbox;
    EXPECT_NEAR(attribute("xMax"), marginPt + boxes[1].right / 20, 1.0) << bbox;
}

TEST(PageRenderTest, BoxesCollideOnOneLineWhenTheyTouch) {
    using printer::TextBox;
    struct Case {
        TextBox a, b;
        bool collide;
    } cases[] = {
        {{1800, 2300, 0, 240}, {2300, 2800, 0, 240}, true},   // "1,2001,500"
        {{1800, 2300, 0, 240}, {2310, 2800, 0, 240}, true},   // a hair apart
        {{1800, 2300, 0, 240}, {2330, 2800, 0, 240}, false},  // a gap
        {{0, 3000, 0, 240}, {2000, 2400, 190, 430}, true},    // 50 twips of one line shared
        {{0, 3000, 0, 240}, {2000, 2400, 240, 480}, false},   // the line below
        {{0, 3000, 0, 240}, {2000, 2400, 239.5, 480}, false}, // half a twip is no line
    };
    for (const Case& c : cases) {
        EXPECT_EQ(printer::Collide(c.a, c.b), c.collide) << c.b.left << " " << c.b.top;
        EXPECT_EQ(printer::Collide(c.b, c.a), c.collide) << c.b.left << " " << c.b.top;
    }
}

}  // namespace
