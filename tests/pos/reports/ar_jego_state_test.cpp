// The printed stock list as a page dump: headings on every page, the goods
// code cut to its last six characters, no separator between rows.
#include <gtest/gtest.h>

#include "platform/db/fake.h"
#include "platform/printer/sheets.h"
#include "platform/report/pages.h"
#include "pos/reports/ar_jego_state.h"

namespace {

// Splits the dump at its newlines. A last line without one is kept, and a closing newline adds no
// empty entry.
std::vector<std::string> Lines(const std::string& dump) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < dump.size()) {
        size_t end = dump.find('\n', start);
        if (end == std::string::npos) end = dump.size();
        out.push_back(dump.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

TEST(ArJeGoState, PageDumpShowsHeadingsRowsAndShortCodes) {
    db::FakeDatabase fake;
    fake.Install();
    std::vector<std::vector<db::Value>> rows;
    // Sixty rows are enough to run past the first page. Only row 0 has a code longer than six
    // characters and the quantity 1200 that the checks below look for.
    for (int i = 0; i < 60; ++i)
        rows.push_back({i == 0 ? "8801234567890" : "A" + std::to_string(i), "상품" + std::to_string(i), "1kg", "농장",
                        "매장창고", 1200 + i, 0, 5, 2});
    fake.On("exec Moriq_Sp_JeGo_State_POS")
        .Rows({"G_Code", "G_Name", "G_Stand", "G_JeaJoChe", "ChangGo_Name", "Qty", "YQty", "G_GiJunJeaGo", "GYqty"},
              rows);
    AR_JeGo_State rpt;
    rpt.ADOctrl.ConnectionString = "DSN=COMPANY";
    rpt.ADOctrl.Source = " exec Moriq_Sp_JeGo_State_POS 'MQ'";
    rpt.lblYMD.SetCaption("2026-12-12");
    rpt.lblPrintDate.SetCaption("2026-12-12");
    rpt.lblChangGo.SetCaption("0");
    rpt.Run();
    // Checked before the pages, so that a failed query shows its own error instead of a missing
    // page.
    ASSERT_EQ(rpt.LastError(), "");
    // With a single page the check for repeated headings would prove nothing.
    ASSERT_GE(rpt.Pages().size(), 2u);
    const std::string dump = report::Dump(rpt.Pages());
    int headings = 0, lineH = 0, rowLines = 0;
    bool shortCode = false, fullCode = false, grouped = false;
    for (const std::string& l : Lines(dump)) {
        if (l.find("Label7") != std::string::npos && l.find("상품코드/상품명") != std::string::npos) ++headings;
        if (l.find("LineH") != std::string::npos) ++lineH;
        if (l.find("Line_GB") != std::string::npos) ++rowLines;
        if (l.find("txtG_Code") != std::string::npos && l.find("567890") != std::string::npos) {
            shortCode = true;
            // The full code also contains "567890", so a code printed uncut sets both flags and
            // fails on this one.
            if (l.find("8801234567890") != std::string::npos) fullCode = true;
        }
        // Quantity 1200 has to print with its thousands separator.
        if (l.find("txt_Qty") != std::string::npos && l.find("1,200") != std::string::npos) grouped = true;
    }
    EXPECT_EQ(headings, static_cast<int>(rpt.Pages().size()));
    EXPECT_EQ(lineH, headings);
    EXPECT_EQ(rowLines, 0);
    EXPECT_TRUE(shortCode);
    EXPECT_FALSE(fullCode);
    EXPECT_TRUE(grouped);
}

// The goods code prints in its own column: its last six characters drawn in
// the code's box look the same as drawn without any box, so none of them is
// cut at the edge where the name begins.
TEST(ArJeGoState, TheGoodsCodePrintsWholeInItsOwnColumn) {
    db::FakeDatabase fake;
    fake.Install();
    // Digits, a run of wide figures and a run of W, a very wide letter, strain the column's width;
    // "A1" is shorter than six characters and has to print as it is.
    const std::vector<std::string> codes = {"8801000000012", "MQ0000888888", "MQ0000WWWWWW", "A1"};
    std::vector<std::vector<db::Value>> rows;
    for (const std::string& code : codes) rows.push_back({code, "생수 1", "2L", "한빛식품", "본사창고", 3, 0, 0, 0});
    fake.On("exec Moriq_Sp_JeGo_State_POS")
        .Rows({"G_Code", "G_Name", "G_Stand", "G_JeaJoChe", "ChangGo_Name", "Qty", "YQty", "G_GiJunJeaGo", "GYqty"},
              rows);
    AR_JeGo_State rpt;
    rpt.ADOctrl.ConnectionString = "DSN=COMPANY";
    rpt.ADOctrl.Source = " exec Moriq_Sp_JeGo_State_POS 'MQ'";
    rpt.lblChangGo.SetCaption("0");
    rpt.Run();
    ASSERT_EQ(rpt.LastError(), "");
    ASSERT_EQ(rpt.Pages().size(), 1u);
    const std::vector<std::string> printed = {"000012", "888888", "WWWWWW", "A1"};
    int seen = 0;
    for (const report::PageText& t : rpt.Pages()[0].texts) {
        if (t.name != "txtG_Code") continue;
        // The row number indexes the expected codes, so a row beyond them must stop the test
        // before the access.
        ASSERT_LT(t.row, static_cast<int>(printed.size()));
        SCOPED_TRACE(printed[t.row]);
        ++seen;
        EXPECT_EQ(t.text.text, printed[t.row]);
        // A strip of paper around the code, drawn at 600 dpi.
        printer::SheetText code = t.text;
        // Moves the code to the corner of the strip, away from its place on the page; its font and
        // width stay those of the report.
        code.left = code.top = 100;
        // Both sheets start out the same; the second is copied from the first within this
        // declaration and differs only in the width set below.
        printer::Sheet inBox{6000, 600, {code}, {}}, unbounded = inBox;
        // 100 + 5000 stays inside the strip's 6000, so the paper's edge cannot cut the comparison
        // copy.
        unbounded.texts.back().width = 5000;
        const printer::SheetImage a = printer::RenderSheet(inBox, 600), b = printer::RenderSheet(unbounded, 600);
        // A glyph clipped by the column's box would lack ink that the wide copy has, so equal
        // pixels mean nothing was cut.
        EXPECT_TRUE(a.pixels == b.pixels) << "the code is cut at its column's edge";
    }
    // Without this count the loop would also pass if no field named txtG_Code were on the page.
    EXPECT_EQ(seen, static_cast<int>(codes.size()));
}

}  // namespace
