// The run of a layout: the query, pagination under the page header, the page
// count, the format events, output formats and the failures that leave an
// empty report.
#include <gtest/gtest.h>

#include "platform/report/pages.h"
#include "tests/platform/report/sample_layout.h"

namespace {

using report::Band;
using report_test::SampleLedger;

// The pointers go into the page's own list, so the page must outlive the result. A text that is
// not there gives an empty vector, on which .at(0) throws instead of reading past the end.
std::vector<const report::PageText*> Texts(const report::Page& p, Band band, const std::string& name) {
    std::vector<const report::PageText*> out;
    for (const auto& t : p.texts)
        if (t.band == band && t.name == name) out.push_back(&t);
    return out;
}

// `row` counts through the whole report, not within a page: of 8 rows, row 7 is found on page 2.
// Null means the field was not drawn at all; a field printed blank still has an entry with an
// empty text.
const report::PageText* DetailText(const std::vector<report::Page>& pages, int row, const std::string& name) {
    for (const auto& p : pages)
        for (const auto& t : p.texts)
            if (t.band == Band::Detail && t.row == row && t.name == name) return &t;
    return nullptr;
}

class RunTest : public ::testing::Test {
protected:
    void SetUp() override { fake.Install(); }
    db::FakeDatabase fake;
    SampleLedger rpt;
    // `rows` includes the closing total row, so Run(8) gives rows 0-6 with amounts and row 7 with
    // the total. The answer is scripted first, since rpt.Run() sends the query.
    void Run(int rows) {
        report_test::ScriptLedger(fake, rows);
        rpt.ADOctrl.ConnectionString = "DSN=ERP;DATABASE=company";
        rpt.ADOctrl.Source = "exec Rpt_Ledger '2026-12-12'";
        rpt.Run();
    }
};

TEST_F(RunTest, TheQueryRunsOnTheConnectionAndEveryRowIsOneDetailInOrder) {
    Run(5);
    ASSERT_EQ(rpt.LastError(), "");
    ASSERT_EQ(fake.Statements().size(), 1u);
    EXPECT_EQ(fake.Statements()[0].sql, "exec Rpt_Ledger '2026-12-12'");
    EXPECT_EQ(fake.Statements()[0].connection, "DSN=ERP;DATABASE=company");
    EXPECT_EQ(fake.OpenSessions(), 0);
    ASSERT_EQ(rpt.Pages().size(), 1u);
    // Columns bound whatever the letter case: "user_name" reads USER_NAME.
    EXPECT_EQ(DetailText(rpt.Pages(), 0, "txtName")->text.text, "홍길동");
    for (int row = 0; row < 5; ++row) EXPECT_NE(DetailText(rpt.Pages(), row, "txtRemk"), nullptr) << row;
    EXPECT_EQ(rpt.rowsSeen, 5);
}

TEST_F(RunTest, DetailsArePaginatedUnderThePageHeaderAndTheCountIsKnownOnEveryPage) {
    Run(16);
    const auto& pages = rpt.Pages();
    ASSERT_EQ(pages.size(), 3u);
    // One header event per page; a second formatting pass to learn the page count would show here
    // as 6.
    EXPECT_EQ(rpt.pageHeaders, 3);
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(Texts(pages[i], Band::PageHeader, "Field1").at(0)->text.text, std::to_string(i + 1));
        // Page 1 already prints the final count, which is known only once the last row has been
        // placed.
        EXPECT_EQ(Texts(pages[i], Band::PageHeader, "Field2").at(0)->text.text, "3");
        EXPECT_EQ(Texts(pages[i], Band::ReportHeader, "Label1").size(), i == 0 ? 1u : 0u);
    }
    // Page 1 holds rows 0-5 below title and header (400 + 540); row 6 would end
    // below the paper and opens page 2 right under its header.
    EXPECT_EQ(Texts(pages[0], Band::Detail, "txtRemk").size(), 6u);
    // Without the title 8 rows fit: 540 + 8 * 300 = 2940 stays within 3000, while a ninth would
    // end at 3240.
    EXPECT_EQ(Texts(pages[1], Band::Detail, "txtRemk").size(), 8u);
    auto first2 = Texts(pages[1], Band::Detail, "txtRemk").at(0);
    EXPECT_EQ(first2->row, 6);
    // A text lies at its section's top plus its own, and at the left margin of 500 plus its own
    // left.
    EXPECT_DOUBLE_EQ(first2->text.top, 540 + 57);
    EXPECT_DOUBLE_EQ(first2->text.left, 500 + 2381);
    EXPECT_DOUBLE_EQ(Texts(pages[0], Band::Detail, "txtRemk").back()->text.top, 940 + 5 * 300 + 57);
    // Rows 14 and 15 end at 540 + 600 = 1140, so the footer's 400 still fit on page 3.
    EXPECT_EQ(Texts(pages[2], Band::ReportFooter, "lblTot").size(), 1u);

    std::string dump = report::Dump(pages);
    EXPECT_NE(dump.find("p2 PageHeader#2 Field1 T 10081,0 510x227 굴림 9 R \"2\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("p2 PageHeader#2 Field2 T 10931,0 511x227 굴림 9 L \"3\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("p2 Detail#6 txtRemk T 2881,597 2382x226 굴림 9 L \"판매\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("p1 ReportHeader#0 Label1 T 557,0 10885x397 굴림 14.5 bold C \"<일별 매출원장 >\""),
              std::string::npos)
        << dump;
}

TEST_F(RunTest, FormatEventsChangeTextsWeightAndVisibilityAsPrinted) {
    Run(8);
    const auto& pages = rpt.Pages();
    // Names once per run of equal names, with the dotted rule above the first.
    EXPECT_EQ(DetailText(pages, 0, "txtName")->text.text, "홍길동");
    EXPECT_EQ(DetailText(pages, 1, "txtName")->text.text, "");
    EXPECT_EQ(DetailText(pages, 3, "txtName")->text.text, "김영희");
    std::string dump = report::Dump(pages);
    EXPECT_NE(dump.find("p1 Detail#0 Line_GB L 500,940-11442,940 dot"), std::string::npos) << dump;
    // Row 1 repeats the name of row 0, so its event hides the rule; row 3 starts a new name and
    // shows it again.
    EXPECT_EQ(dump.find("Detail#1 Line_GB"), std::string::npos) << dump;
    EXPECT_NE(dump.find("Detail#3 Line_GB"), std::string::npos) << dump;
    // The total row: bold, solid rule; a hidden field is never drawn.
    EXPECT_TRUE(DetailText(pages, 7, "txtAmt")->text.font.bold);
    // Row 7's event later turns the same field bold, yet row 6 must keep the weight it had after
    // its own event.
    EXPECT_FALSE(DetailText(pages, 6, "txtAmt")->text.font.bold);
    EXPECT_NE(dump.find("Detail#7 Line_GB L 500,"), std::string::npos);
    EXPECT_NE(dump.find("solid"), std::string::npos);
    EXPECT_EQ(DetailText(pages, 0, "txtCode"), nullptr);
    // The footer's total from the texts after the events (withdrawal negative).
    // 1000 + 0 + 3000 + ... : rows 0..6 are 1000, 2000, 0, 4000, -5000, 6000, 7000.
    const auto& last = pages.back();
    // On the total row the event returns before it adds, so that row's 99,999 is not in the sum.
    EXPECT_EQ(Texts(last, Band::ReportFooter, "lblTot").at(0)->text.text, "15,000");
}

// The format comes first and the event works on its result: row 4 is bound to 5000, reaches the
// event as "5,000" and leaves it as "-5,000". Row 2 arrives as "0", which the event replaces with
// an empty text.
TEST_F(RunTest, OutputFormatsApplyToBoundValuesAndNotToTextsTheEventsSet) {
    Run(8);
    const auto& pages = rpt.Pages();
    struct Case {
        int row;
        const char* field;
        const char* printed;
        bool number;
    } cases[] = {
        {0, "txtQty", "1", true},       // "#,###"
        {1, "txtQty", "", false},       // "#,###" prints nothing for 0: no cell
        {0, "txtAmt", "1,000", true},   // "#,##0"
        {2, "txtAmt", "", false},       // blanked by the event
        {4, "txtAmt", "-5,000", true},  // set by the event: printed as set
        {7, "txtQty", "", false},       // NULL
        {7, "txtAmt", "99,999", true},
    };
    for (const Case& c : cases) {
        const report::PageText* t = DetailText(pages, c.row, c.field);
        ASSERT_NE(t, nullptr) << c.row << c.field;
        EXPECT_EQ(t->text.text, c.printed) << c.row << " " << c.field;
        // A text set by the event still counts as a number when it reads as one, as "-5,000" does;
        // a blank one does not, even where the bound value was 0.
        EXPECT_EQ(t->number, c.number) << c.row << " " << c.field;
    }
    EXPECT_DOUBLE_EQ(DetailText(pages, 0, "txtAmt")->value, 1000);
}

// Run() lets no exception out, and a failed query still counts as a run, so callers have to look
// at LastError() to learn of the failure. The session must be closed on this path too.
TEST_F(RunTest, AFailingQueryLeavesAnEmptyReportWithTheMessage) {
    fake.On("exec Rpt_Ledger").Fail(-2147217900, "Could not find stored procedure 'Rpt_Ledger'.");
    rpt.ADOctrl.Source = "exec Rpt_Ledger '2026-12-12'";
    rpt.Run();
    EXPECT_TRUE(rpt.HasRun());
    EXPECT_TRUE(rpt.Pages().empty());
    EXPECT_NE(rpt.LastError().find("Could not find stored procedure"), std::string::npos) << rpt.LastError();
    EXPECT_EQ(fake.OpenSessions(), 0);
}

TEST_F(RunTest, AnErrorInsideAFormatEventLeavesAnEmptyReportWithTheMessage) {
    // The event compares before it counts, so 3 stops the fourth row; the three rows formatted
    // before it are dropped as well.
    rpt.failOnRow = 3;
    Run(8);
    EXPECT_TRUE(rpt.Pages().empty());
    EXPECT_EQ(rpt.LastError(), "Type mismatch");
    // A second run of the same layout starts afresh.
    rpt.failOnRow = -1;
    rpt.rowsSeen = 0;
    rpt.Run();
    EXPECT_EQ(rpt.LastError(), "");
    EXPECT_EQ(rpt.Pages().size(), 2u);
}

TEST_F(RunTest, ALayoutWithoutRowsPrintsItsHeadersAndFooterOnOnePage) {
    Run(0 + 1);  // only the total row
    fake.Reset();
    // The same query now answers with no rows, and without the G_Code column that the hidden
    // txtCode is bound to. The layout has run once already, so the earlier total row must not turn
    // up again.
    fake.On("exec Rpt_Ledger").Rows({"USER_NAME", "Remk", "G_Qty", "MeaChul_Amt"}, {});
    rpt.Run();
    ASSERT_EQ(rpt.Pages().size(), 1u);
    EXPECT_EQ(Texts(rpt.Pages()[0], Band::PageHeader, "Field2").at(0)->text.text, "1");
    EXPECT_EQ(Texts(rpt.Pages()[0], Band::ReportFooter, "Label6").size(), 1u);
    EXPECT_TRUE(Texts(rpt.Pages()[0], Band::Detail, "txtRemk").empty());
}

}  // namespace
