// The three exports read back: the workbook's cells from its XML, the HTML's
// text, the PDF's text through pdftotext; and the file replaced only whole.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "platform/report/error.h"
#include "platform/report/exports.h"
#include "tests/platform/printer/tools.h"
#include "tests/platform/report/sample_layout.h"
#include "tests/support/temp_dir.h"

namespace {

using printer_test::RunTool;

// Read in binary and whole; a missing file gives an empty string, so a wrong name shows as a
// failed comparison.
std::string ReadFile(const std::filesystem::path& f) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Undoes the XML escapes. "&amp;" comes last, so that "&amp;lt;" ends as the text "&lt;" and not
// as "<". The search goes on behind the replaced character, so a new "&" is not read again.
std::string XmlText(std::string s) {
    for (auto [from, to] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}})
        for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + 1))
            s.replace(at, strlen(from), to);
    return s;
}

// For the shell commands of RunTool; the path itself must hold no single quote.
std::string Quote(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// Cells of the first worksheet: "B3" -> {"1000", true} (number) or {"text", false}.
struct CellValue {
    std::string text;
    bool number = false;
};
// Unpacks the sheet and the shared strings and joins them: a text cell holds only an index into
// the shared strings, while a number cell holds its value.
std::map<std::string, CellValue> ReadCells(const std::filesystem::path& xlsx) {
    std::string sheet = RunTool("unzip -p " + Quote(xlsx) + " xl/worksheets/sheet1.xml");
    std::string shared = RunTool("unzip -p " + Quote(xlsx) + " xl/sharedStrings.xml");
    std::vector<std::string> strings;
    // Takes entries with a single text element. The index counts entries in file order, so one
    // this pattern passed over would shift the texts after it.
    std::regex si("<si><t[^>]*>([^<]*)</t></si>");
    for (auto it = std::sregex_iterator(shared.begin(), shared.end(), si); it != std::sregex_iterator(); ++it)
        strings.push_back(XmlText((*it)[1]));
    std::map<std::string, CellValue> cells;
    // A cell without a value does not match and so is missing from the map; the tests for blank
    // cells count on that.
    std::regex c("<c r=\"([A-Z]+[0-9]+)\"[^>]*?( t=\"s\")?[^>]*><v>([^<]*)</v></c>");
    for (auto it = std::sregex_iterator(sheet.begin(), sheet.end(), c); it != std::sregex_iterator(); ++it) {
        std::string ref = (*it)[1], v = (*it)[3];
        // The group catches t="s" only straight after the reference. In a cell like r="A1" s="1"
        // t="s" the later part of the pattern swallows it, so the whole match is searched as well.
        bool isString = (*it)[2].matched || it->str().find("t=\"s\"") != std::string::npos;
        // at() throws for an index beyond the strings read, so a broken reference fails the test
        // and does not read past the list.
        cells[ref] = isString ? CellValue{strings.at(std::stoul(v)), false} : CellValue{v, true};
    }
    return cells;
}

class ExportsTest : public ::testing::Test {
protected:
    // The database double must be in place and its rows scripted before the report runs. The 16
    // rows fill three pages; if not, the fatal assertion keeps the test body from running on other
    // pages than it expects.
    void SetUp() override {
        fake.Install();
        report_test::ScriptLedger(fake, 16);
        rpt.ADOctrl.Source = "exec Rpt_Ledger '2026-12-12'";
        rpt.Run();
        ASSERT_EQ(rpt.Pages().size(), 3u);
        dir = tmp.path();
    }
    // Files in the folder, to see that no temporary one was left behind.
    std::vector<std::string> Files() const {
        // The order in which a folder is listed is not fixed, so the names are sorted before they
        // are compared.
        std::vector<std::string> out;
        for (auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    // Declared before the report and so destroyed after it.
    db::FakeDatabase fake;
    report_test::SampleLedger rpt;
    test_support::TempDir tmp;  // a fresh folder, whatever else runs at the same time
    std::filesystem::path dir;
};

TEST_F(ExportsTest, TheWorkbookHoldsOneRowPerPrintedLineWithNumbersAsNumbers) {
    report::ExcelExport xls;
    xls.FileName = (dir / "day.xls").string();
    xls.Export(rpt.Pages());
    // An ".xls" name is saved as ".xlsx".
    EXPECT_EQ(xls.WrittenFile(), dir / "day.xlsx");
    EXPECT_EQ(Files(), std::vector<std::string>{"day.xlsx"});
    auto cells = ReadCells(dir / "day.xlsx");
    // Columns: name, remark, quantity, amount (the detail fields' places).
    // Row 1 the title, row 2 the headings (the line of "Page 1 of 3" had nothing else),
    // then one row per detail: names once, zeros blank, the withdrawal negative.
    EXPECT_EQ(cells["A1"].text, "<일별 매출원장 >");
    EXPECT_EQ(cells["A2"].text, "회원명");
    EXPECT_EQ(cells["A3"].text, "홍길동");
    EXPECT_EQ(cells["B3"].text, "판매");
    EXPECT_EQ(cells["C3"].text, "1");
    EXPECT_TRUE(cells["C3"].number);
    EXPECT_EQ(cells["D3"].text, "1000");
    EXPECT_TRUE(cells["D3"].number);
    // count and not [], which would add an empty cell to the map and hide whether the sheet had
    // one.
    EXPECT_EQ(cells.count("A4"), 0u);  // the name printed once
    EXPECT_EQ(cells.count("D5"), 0u);  // a zero amount blanked
    EXPECT_EQ(cells["A6"].text, "김영희");
    EXPECT_EQ(cells["D7"].text, "-5000");  // as the format event set it, a number
    EXPECT_TRUE(cells["D7"].number);
    // No page header of pages 2 and 3: 2 header rows, 16 details, the footer.
    EXPECT_EQ(cells["A19"].text, "총계");
    EXPECT_EQ(cells["D18"].text, "99999");
    // The total is text with its comma, as the page prints it, while the detail amounts above are
    // plain numbers.
    EXPECT_EQ(cells["D19"].text, "107,000");
    // The page numbers must not have reached any cell, whatever its row.
    for (auto& [ref, v] : cells) EXPECT_EQ(v.text.find("Page"), std::string::npos) << ref;
}

TEST_F(ExportsTest, TheHtmlIsOnePageOfTablesInUtf8WithWhatThePagesShow) {
    report::HtmlExport htm;
    // The folder is given apart from the name, here with a slash at its end; the case for a
    // missing folder gives it without one.
    htm.OutputPath = dir.string() + "/";
    htm.FileName = "day.HTM";
    htm.Export(rpt.Pages());
    EXPECT_EQ(Files(), std::vector<std::string>{"day.HTM"});
    std::string html = ReadFile(dir / "day.HTM");
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(html.find("<table id=\"page3\">"), std::string::npos);
    // Three pages make three tables, numbered from 1, so a fourth must not be there.
    EXPECT_EQ(html.find("<table id=\"page4\">"), std::string::npos);
    // The title has angle brackets of its own, which must be escaped or a browser would take them
    // for a tag.
    EXPECT_NE(html.find("<td style=\"text-align:center\"><b>&lt;일별 매출원장 &gt;</b></td>"), std::string::npos)
        << html.substr(0, 2000);
    EXPECT_NE(html.find("<td>Page 3 of 3</td>"), std::string::npos);
    EXPECT_NE(html.find("<td style=\"text-align:right\">-5,000</td>"), std::string::npos);
    EXPECT_NE(html.find("<td style=\"text-align:right\"><b>99,999</b></td>"), std::string::npos);
    EXPECT_EQ(html.find("880123456789"), std::string::npos);  // hidden field
    size_t names = 0;
    for (size_t at = html.find("홍길동"); at != std::string::npos; at = html.find("홍길동", at + 1)) ++names;
    EXPECT_EQ(names, 3u);  // rows 0, 6 and 12 start a run of the name
}

TEST_F(ExportsTest, ThePdfHoldsTheRenderedPagesWithHangulEmbedded) {
    report::PdfExport pdf;
    pdf.FileName = (dir / "day.PDF").string();
    pdf.Export(rpt.Pages());
    std::string text = RunTool("pdftotext -layout " + Quote(dir / "day.PDF") + " -");
    EXPECT_NE(text.find("<일별 매출원장 >"), std::string::npos) << text;
    EXPECT_NE(text.find("김영희"), std::string::npos);
    EXPECT_NE(text.find("-5,000"), std::string::npos);
    EXPECT_NE(text.find("107,000"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 3);  // three pages
    // With -layout pdftotext may put several blanks between words to keep their places, so the
    // words are matched with any number of them.
    std::regex pageOf("Page +2 +of +3");
    EXPECT_TRUE(std::regex_search(text, pageOf)) << text;
    std::string fonts = RunTool("pdffonts " + Quote(dir / "day.PDF"));
    EXPECT_NE(fonts.find("NanumGothic"), std::string::npos) << fonts;
    // pdffonts prints yes or no in padded columns, so a "no" is followed by two blanks. The same
    // pattern also catches a font that is not a subset or has no Unicode map.
    EXPECT_EQ(fonts.find(" no  "), std::string::npos) << fonts;  // every font embedded
}

TEST_F(ExportsTest, AFailedWriteLeavesTheOldFileAndNoTemporaryOne) {
    std::filesystem::path target = dir / "day.HTM";
    std::ofstream(target) << "old report";
    try {
        // The writer gets the path of a temporary file, leaves it half written and throws. The
        // plain exception must come out as an export error that keeps its text, with the target
        // untouched.
        report::WriteReplacing(target, [](const std::filesystem::path& temp) {
            std::ofstream(temp) << "half a rep";
            throw std::runtime_error("disk full");
        });
        FAIL() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number, report::kErrExport);
        EXPECT_NE(e.description.find("disk full"), std::string::npos);
    }
    EXPECT_EQ(ReadFile(target), "old report");
    EXPECT_EQ(Files(), std::vector<std::string>{"day.HTM"});
}

// Each exporter must fail alike, with the export error number and the folder's path in the
// description.
TEST_F(ExportsTest, AnExportIntoAMissingFolderIsAnErrorNamingTheFile) {
    struct Case {
        std::function<void()> run;
    } cases[] = {
        {[&] {
            report::ExcelExport x;
            x.FileName = (dir / "no" / "day.xlsx").string();
            x.Export(rpt.Pages());
        }},
        {[&] {
            report::HtmlExport h;
            h.OutputPath = (dir / "no").string();
            h.FileName = "day.HTM";
            h.Export(rpt.Pages());
        }},
        {[&] {
            report::PdfExport p;
            p.FileName = (dir / "no" / "day.PDF").string();
            p.Export(rpt.Pages());
        }},
    };
    for (auto& c : cases) {
        try {
            c.run();
            // ADD_FAILURE lets the remaining exporters have their turn; FAIL would leave the test
            // at the first one.
            ADD_FAILURE() << "no error";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number, report::kErrExport);
            EXPECT_NE(e.description.find((dir / "no").string()), std::string::npos) << e.description;
        }
    }
    // Folders are listed too, so this also shows that the missing folder was not created on the
    // way.
    EXPECT_TRUE(Files().empty());
}

TEST_F(ExportsTest, AnExistingFileIsReplacedWhole) {
    std::filesystem::path target = dir / "day.PDF";
    // The old content is long and not a PDF, so the "%PDF-" at the start can only come from the
    // new file.
    std::ofstream(target) << std::string(100000, 'x');
    report::PdfExport pdf;
    pdf.FileName = target.string();
    pdf.Export(rpt.Pages());
    EXPECT_EQ(ReadFile(target).substr(0, 5), "%PDF-");
    EXPECT_EQ(Files(), std::vector<std::string>{"day.PDF"});
}

}  // namespace
