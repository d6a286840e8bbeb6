// The printed daily ledgers as pages: every row printed once, the float row,
// names printed once per run, the footer per version (the server's total and
// carried-over rows left out of version 3's totals); and the print button of
// the daily report screen opening the viewer on the layout of its version.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/report/pages.h"
#include "pos/reports/ar_meachul_report_tot.h"
#include "pos/reports/frm_dayrpt.h"
#include "pos/reports/frm_rptprint.h"
#include "reports_fixture.h"
#include "tests/platform/printer/tools.h"
#include "tests/support/temp_dir.h"

namespace reports_test {
namespace {

using reports::DayLedgerReport;
using reports::Frm_DayRpt;

const std::vector<std::string> kCols = {"ij_Date", "User_Id", "User_Name", "JNO",         "ACNo",     "Remk",
                                        "G_Stand", "G_Qty",   "G_Price",   "MeaChul_Amt", "IpKum_Amt"};
using Row = std::vector<db::Value>;

Row R(const std::string& date, const std::string& name, const std::string& jno, const std::string& remk, double qty,
      double price, double sales, double received) {
    return {date, "", name, jno, "", remk, "", qty, price, sales, received};
}

// What the pages show, by band, row and item.
struct Printed {
    std::map<std::pair<int, std::string>, report::PageText> detail;
    std::map<std::pair<int, std::string>, printer::RuleStyle> detailLines;
    std::map<std::string, std::string> footer;  // name -> text
    std::set<std::string> footerLines;
    std::set<int> rows;
    int headings = 0;
    std::string pageCount;

    explicit Printed(const std::vector<report::Page>& pages) {
        for (const report::Page& p : pages) {
            for (const report::PageText& t : p.texts) {
                if (t.band == report::Band::Detail) {
                    detail[{t.row, t.name}] = t;
                    rows.insert(t.row);
                }
                if (t.band == report::Band::ReportFooter) footer[t.name] = t.text.text;
                if (t.band == report::Band::PageHeader && t.name == "Label7" && t.text.text == "일자") ++headings;
                if (t.band == report::Band::PageHeader && t.name == "Field2") pageCount = t.text.text;
            }
            for (const report::PageLine& l : p.lines) {
                if (l.band == report::Band::Detail) detailLines[{l.row, l.name}] = l.line.style;
                if (l.band == report::Band::ReportFooter) footerLines.insert(l.name);
            }
        }
    }
    std::string Text(int row, const std::string& name) const {
        auto it = detail.find({row, name});
        return it == detail.end() ? "<none>" : it->second.text.text;
    }
    bool Bold(int row, const std::string& name) const { return detail.at({row, name}).text.font.bold; }
    bool HasLine(int row, const std::string& name) const { return detailLines.count({row, name}) > 0; }
};

class DayLedgerPages : public ReportsTest {
protected:
    template <class Layout>
    void RunOn(Layout& rpt, const std::string& procedure, const std::vector<Row>& rows) {
        fake.On(procedure).Rows(kCols, rows);
        rpt.ADOctrl.ConnectionString = kMain;
        rpt.ADOctrl.Source = procedure + " 'A1','2026-12-12','Y', 'S01', '' ";
        rpt.lblYMD.SetCaption("2026-12-12");
        rpt.lblPrintDate.SetCaption("2026-12-12 09:30:00");
        rpt.Run();
        ASSERT_EQ(rpt.LastError(), "");
    }
};

// A float, sixty ordinary rows of twenty members (sale, sale, cash), the
// server's day and grand total rows: over two pages.
TEST_F(DayLedgerPages, VersionTwoCountsOrdinaryRowsAndAddsTheFloatToTheBalance) {
    std::vector<Row> rows = {R("2026-12-12", "", "기본시제", "기본시제", 0, 0, 0, 100000)};
    for (int i = 0; i < 60; ++i) {
        const std::string name = "회원" + std::to_string(i / 3);
        if (i % 3 == 2)
            rows.push_back(R("2026-12-12", name, "C", "현금입금: 현금.", 0, 0, 0, 2000));
        else
            rows.push_back(R("2026-12-12", name, "S", "상품매출: 상품" + std::to_string(i) + ".", 1, 1000, 1000, 0));
    }
    rows.push_back(R("일계", "", "", "일계", 0, 0, 40000, 40000));
    rows.push_back(R("총계", "", "", "총계", 0, 0, 40000, 40000));
    AR_MeaChul_Report_Tot rpt;
    RunOn(rpt, "Moriq_SP_MeaChul_DAYREPOSRT_POS_SELECT_Ver2", rows);
    const Printed p(rpt.Pages());

    ASSERT_GE(rpt.Pages().size(), 2u);
    EXPECT_EQ(p.rows.size(), rows.size());
    EXPECT_EQ(p.headings, static_cast<int>(rpt.Pages().size()));
    EXPECT_EQ(p.pageCount, std::to_string(rpt.Pages().size()));

    // The float: bold kind, "잔액:" and the float, no rules.
    EXPECT_EQ(p.Text(0, "txtRemk"), "기본시제");
    EXPECT_TRUE(p.Bold(0, "txtRemk"));
    EXPECT_EQ(p.Text(0, "txtMeaChul_Amt"), "잔액:");
    EXPECT_EQ(p.Text(0, "txtIpKum_Amt"), "100,000");
    EXPECT_FALSE(p.HasLine(0, "Line_GB"));
    EXPECT_FALSE(p.HasLine(0, "Line_GB2"));

    // Ordinary rows: the name and a dotted rule on the first row of a run;
    // kind and detail cut from the remark; zero amounts blank.
    for (int i = 0; i < 60; ++i) {
        const int row = i + 1;
        const bool first = i % 3 == 0;
        EXPECT_EQ(p.Text(row, "txtUSER_Name"), first ? "회원" + std::to_string(i / 3) : "") << row;
        EXPECT_EQ(p.HasLine(row, "Line_GB"), first) << row;
        if (first) {
            EXPECT_EQ(p.detailLines.at({row, "Line_GB"}), printer::RuleStyle::Dot);
        }
        EXPECT_FALSE(p.HasLine(row, "Line_GB2")) << row;
        EXPECT_FALSE(p.Bold(row, "txtRemk"));
        if (i % 3 == 2) {
            EXPECT_EQ(p.Text(row, "txtRemk"), "현금입금");
            EXPECT_EQ(p.Text(row, "txtRemk2"), "현금");
            EXPECT_EQ(p.Text(row, "txtMeaChul_Amt"), "");
            EXPECT_EQ(p.Text(row, "txtIpKum_Amt"), "2,000");
        } else {
            EXPECT_EQ(p.Text(row, "txtRemk2"), "상품" + std::to_string(i));
            EXPECT_EQ(p.Text(row, "txtMeaChul_Amt"), "1,000");
            EXPECT_EQ(p.Text(row, "txtIpKum_Amt"), "");
            EXPECT_EQ(p.Text(row, "txtG_Price"), "1,000");
        }
    }

    // Total rows: bold, no day, framed by solid rules, not counted.
    for (int row : {61, 62}) {
        EXPECT_TRUE(p.Bold(row, "txtRemk"));
        EXPECT_EQ(p.Text(row, "txtij_Date"), "");
        EXPECT_EQ(p.Text(row, "txtMeaChul_Amt"), "40,000");
        EXPECT_EQ(p.detailLines.at({row, "Line_GB2"}), printer::RuleStyle::Solid);
        EXPECT_TRUE(p.HasLine(row, "Line_GB"));
    }
    EXPECT_EQ(p.footer.at("Label6"), "총계");
    EXPECT_EQ(p.footer.at("lblTotMeaChul_Amt"), "40,000");
    EXPECT_EQ(p.footer.at("lblTotIpKum_Amt"), "40,000");
    EXPECT_EQ(p.footer.at("Label18"), "현잔액:");
    EXPECT_EQ(p.footer.at("lblTotJanAmt"), "140,000");
    EXPECT_EQ(rpt.Rules().LayoutFloatAmt, 100000);
}

TEST_F(DayLedgerPages, VersionThreeGroupsSlipsAndLeavesTheServersTotalsOut) {
    const std::vector<Row> rows = {
        R("2026-12-12", "", "X", "전일이월잔액", 0, 0, 0, 7000),
        R("2026-12-12", "김", "P2026121200001A", "상품A", 2, 6000, 12000, 0),
        R("2026-12-12", "김", "P2026121200001B", "현금입금", 0, 0, 0, 12000),
        R("2026-12-12", "", "K1", "당일 시제출금", 0, 0, 0, 3000),
        R("2026-12-12", "", "K2", "당일 시제입금", 0, 0, 0, 5000),
        R("일계", "", "K2", "일계", 0, 0, 12000, 21000),
        R("월계", "", "K2", "월계", 0, 0, 12000, 21000),
        R("총계", "", "K2", "총계", 0, 0, 12000, 28000),
    };
    AR_MeaChul_Report_Tot_Ver3 rpt;
    RunOn(rpt, "Moriq_SP_MeaChul_DAYREPOSRT_POS_SELECT_Ver3", rows);
    const Printed p(rpt.Pages());

    EXPECT_EQ(p.rows.size(), rows.size());
    EXPECT_EQ(p.Text(0, "txtSlNo"), "<none>");  // never printed
    EXPECT_EQ(p.Text(0, "txtRemk2"), "<none>");
    // One rule above the first row of every slip.
    const std::vector<bool> ruled = {true, true, false, true, true, false, false, false};
    for (std::size_t i = 0; i < ruled.size(); ++i) {
        const int row = static_cast<int>(i);
        EXPECT_EQ(p.HasLine(row, "Line_GB2"), ruled[i]) << row;
        if (ruled[i]) {
            EXPECT_EQ(p.detailLines.at({row, "Line_GB2"}), printer::RuleStyle::Dot);
        }
    }
    // Whole remark, every name, zero amounts blank, withdrawal negative.
    EXPECT_EQ(p.Text(3, "txtRemk"), "당일 시제출금");
    EXPECT_EQ(p.Text(2, "txtUSER_Name"), "김");
    EXPECT_EQ(p.Text(1, "txtG_Qty"), "2");
    EXPECT_EQ(p.Text(1, "txtIpKum_Amt"), "");
    EXPECT_EQ(p.Text(0, "txtMeaChul_Amt"), "");
    EXPECT_EQ(p.Text(3, "txtIpKum_Amt"), "-3,000");
    EXPECT_EQ(p.Text(4, "txtIpKum_Amt"), "5,000");
    EXPECT_EQ(p.Text(7, "txtIpKum_Amt"), "28,000");

    // 12,000 - 3,000 + 5,000: the carried-over 7,000 and the total rows
    // print but are not added again.
    EXPECT_EQ(p.footer.at("Label6"), "총계");
    EXPECT_EQ(p.footer.at("lblTotIpKum_Amt"), "14,000");
    EXPECT_EQ(p.footer.count("lblTotMeaChul_Amt"), 0u);
    EXPECT_EQ(p.footer.count("lblTotJanAmt"), 0u);
    EXPECT_EQ(p.footer.count("Label18"), 0u);
    EXPECT_EQ(p.footerLines.count("Line3"), 1u);
    EXPECT_EQ(rpt.Rules().LayoutSalesTotal, 12000);
}

// A standard wider than its field (the discount line's "매출할인 적용바코드"
// in 1248 twips of 굴림체) prints the whole characters that fit: the text the
// page draws, read back from its PDF, ends on a whole syllable.
TEST_F(DayLedgerPages, AStandardWiderThanItsFieldPrintsWholeCharacters) {
    Row discount = R("2026-12-12", "", "S", "매출할인", 1, -1500, -1500, 0);
    discount[6] = std::string("매출할인 적용바코드");
    AR_MeaChul_Report_Tot rpt;
    RunOn(rpt, "Moriq_SP_MeaChul_DAYREPOSRT_POS_SELECT_Ver2", {discount});
    ASSERT_EQ(Printed(rpt.Pages()).Text(0, "txtG_Stand"), "매출할인 적용바코드");
    report::Page only;
    for (const report::PageText& t : rpt.Pages()[0].texts)
        if (t.name == "txtG_Stand") only.texts.push_back(t);
    test_support::TempDir dir;
    const std::filesystem::path pdf = dir.path() / "stand.pdf";
    printer::WriteSheetsPdf({report::ToSheet(only)}, pdf);
    EXPECT_EQ(printer_test::RunTool("pdftotext '" + pdf.string() + "' - | xargs"), "매출할인 적용\n");
}

TEST_F(DayLedgerPages, TheLayoutsCarryTheirTitlesAndSections) {
    AR_MeaChul_Report_Tot v2;
    AR_MeaChul_Report_Tot_Ver3 v3;
    EXPECT_EQ(v2.Name(), "AR_MeaChul_Report_Tot");
    EXPECT_EQ(v3.Name(), "AR_MeaChul_Report_Tot_Ver3");
    EXPECT_EQ(v2.LabelNamed("Label1").Caption(), "<일별 매출원장 >");
    EXPECT_EQ(v3.LabelNamed("Label1").Caption(), "<일일 매출원장 >");
    EXPECT_EQ(v2.Detail.Height(), 375);
    EXPECT_EQ(v3.ReportFooter.Height(), 375);
    EXPECT_EQ(v2.FieldNamed("txtRemk2").DataField(), "Remk");
    EXPECT_EQ(v3.FieldNamed("txtSlNo").DataField(), "JNO");
    EXPECT_EQ(v3.Item("Line_GB"), nullptr);
    EXPECT_EQ(v3.LabelNamed("Label4").Caption(), "출력일 :");
}

// The print button: the viewer opens on a new layout of the version the
// settings choose, running the print's own call; a second print starts its
// totals afresh.
class DayLedgerPrint : public ReportsTest {
protected:
    struct Seen {
        std::string caption, layout, footerReceived;
        std::size_t pages = 0;
    };
    std::vector<Seen> PrintTwice(const std::string& procedure) {
        fake.On("from Cominfo_T").Rows({"Sale_Place_Code"}, {{"S01"}});
        fake.On("from Comm_Sale_Place_M").Rows({"Sale_Place_Code", "Sale_Place_Name"}, {{"S01", "본점"}});
        fake.On(procedure).Rows(kCols, {R("2026-12-12", "김", "P1", "현금입금: 현금.", 0, 0, 0, 5000)});
        std::vector<Seen> seen;
        for (int i = 0; i < 2; ++i)
            ui->OnModal<Frm_RptPrint>("Frm_RptPrint", [&](Frm_RptPrint& v) {
                Seen s{v.Caption(), "", "", 0};
                if (auto* rpt = v.ReportSource()) {
                    s.layout = rpt->Name();
                    s.pages = rpt->Pages().size();
                    s.footerReceived = Printed(rpt->Pages()).footer["lblTotIpKum_Amt"];
                }
                seen.push_back(s);
                forms::user::Click(v.Btn_Close);
            });
        ui->OnModal<Frm_DayRpt>("Frm_DayRpt", [&](Frm_DayRpt& d) {
            forms::user::Click(d.Btn_Print);
            forms::user::Press(forms::vbKeyP, forms::vbAltMask);
            EXPECT_NE(d.Viewer(), nullptr);
            forms::user::Click(d.btnClose);
        });
        forms::Instance<Frm_DayRpt>().Show(forms::vbModal);
        ui->Verify();
        return seen;
    }
};

TEST_F(DayLedgerPrint, VersionTwoOpensTheViewerOnAR_MeaChul_Report_Tot) {
    const auto seen = PrintTwice("DAYREPOSRT_POS_SELECT_Ver2");
    ASSERT_EQ(seen.size(), 2u);
    for (const Seen& s : seen) {
        EXPECT_EQ(s.caption, "일일 매출원장");
        EXPECT_EQ(s.layout, "AR_MeaChul_Report_Tot");
        EXPECT_EQ(s.pages, 1u);
        EXPECT_EQ(s.footerReceived, "5,000");
    }
    const auto& d = forms::Instance<Frm_DayRpt>();
    ASSERT_NE(d.LastPrintVer2(), nullptr);
    EXPECT_EQ(d.LastPrintVer2()->ADOctrl.Source,
              "Moriq_SP_MeaChul_DAYREPOSRT_POS_SELECT_Ver2 'A1','2026-12-12','Y', 'S01', '' ");
    EXPECT_EQ(d.LastPrintVer2()->ADOctrl.ConnectionString, kMain);
    EXPECT_EQ(d.LastPrintVer2()->lblYMD.Caption(), "2026-12-12");
    EXPECT_EQ(d.LastPrintVer2()->lblPrintDate.Caption(), "2026-12-12 09:30:00");
    EXPECT_EQ(Sql("DAYREPOSRT_POS_SELECT_Ver2").size(), 2u);
    EXPECT_EQ(Prompts(), std::vector<std::string>{});
}

TEST_F(DayLedgerPrint, VersionThreeOpensTheViewerOnAR_MeaChul_Report_Tot_Ver3) {
    G_PosVer = "3";
    G_CashBankCode = "B'01";
    const auto seen = PrintTwice("DAYREPOSRT_POS_SELECT_Ver3");
    ASSERT_EQ(seen.size(), 2u);
    for (const Seen& s : seen) {
        EXPECT_EQ(s.layout, "AR_MeaChul_Report_Tot_Ver3");
        EXPECT_EQ(s.footerReceived, "5,000");
    }
    const auto& d = forms::Instance<Frm_DayRpt>();
    ASSERT_NE(d.LastPrintVer3(), nullptr);
    EXPECT_EQ(d.LastPrintVer3()->ADOctrl.Source,
              "Moriq_SP_MeaChul_DAYREPOSRT_POS_SELECT_Ver3 'A1','2026-12-12','Y', 'S01', 'B''01' ");
}

// A failing query shows its message in the viewer and an empty report.
TEST_F(DayLedgerPrint, AFailingQueryIsReportedAndTheViewerStillOpens) {
    fake.On("from Cominfo_T").Rows({"Sale_Place_Code"}, {{"S01"}});
    fake.On("from Comm_Sale_Place_M").Rows({"Sale_Place_Code", "Sale_Place_Name"}, {{"S01", "본점"}});
    fake.On("DAYREPOSRT_POS_SELECT_Ver2").Fail(db::kErrErrorsInCommand, "procedure missing");
    bool opened = false;
    ui->OnModal<Frm_RptPrint>("Frm_RptPrint", [&](Frm_RptPrint& v) {
        opened = true;
        EXPECT_TRUE(v.ReportSource()->Pages().empty());
        forms::user::Click(v.Btn_Close);
    });
    ui->OnModal<Frm_DayRpt>("Frm_DayRpt", [&](Frm_DayRpt& d) {
        forms::user::Click(d.Btn_Print);
        forms::user::Click(d.btnClose);
    });
    forms::Instance<Frm_DayRpt>().Show(forms::vbModal);
    EXPECT_TRUE(opened);
    ASSERT_EQ(Prompts().size(), 1u);
    EXPECT_NE(Prompts()[0].find("procedure missing"), std::string::npos);
}

}  // namespace
}  // namespace reports_test
