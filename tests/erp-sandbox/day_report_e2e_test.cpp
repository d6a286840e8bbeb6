// The till and the daily report end to end on the ERP sandbox: a cash sale
// through the real payment dialog and posting, till cash in and out through
// the till screens, then the daily report's search reads them back with its
// running balance, summary and (version 2) total row. Nothing is scripted:
// every statement runs on the sandbox as the screens send it.
#include <cstdio>
#include <map>

#include "platform/report/exports.h"
#include "platform/vb/format.h"
#include "pos/reports/ar_meachul_report_tot.h"
#include "pos/reports/day_report_layout.h"
#include "pos/reports/day_report_print.h"
#include "pos/reports/frm_dayrpt.h"
#include "pos/reports/frm_sijea.h"
#include "tests/pos/card/pay_on_sandbox.h"

namespace sandbox_test {
namespace {

using reports::DayReportPrintJob;
using reports::DayReportPrintRow;
using reports::DayReportVersion;
using reports::Frm_DayRpt;
using reports::Frm_SiJea;
using reports::Frm_SiJea_Old;

// One grid row as the report screen leaves it.
struct Line {
    std::string jno, remk, stand, sales, received, balance;  // texts of columns 4, 6, 7, 10, 11, 12
    double salesN = 0, receivedN = 0, balanceN = 0;
};

struct Report {
    std::vector<Line> lines;
    std::string summary;
    // The remark of each row, top to bottom.
    std::vector<std::string> Remarks() const {
        std::vector<std::string> out;
        for (const Line& l : lines) out.push_back(l.remk);
        return out;
    }
    const Line* Find(const std::string& remk) const {
        for (const Line& l : lines)
            if (l.remk == remk) return &l;
        return nullptr;
    }
};

// The printed ledger as its pages show it: per detail row its texts by item
// name, and the footer's texts.
struct Printed {
    std::vector<std::map<std::string, std::string>> rows;
    std::map<std::string, std::string> footer;
    std::vector<report::Page> pages;
    std::string error;
};

// A workbook read back by a spreadsheet reader (openpyxl): its cells by row
// and column (1-based), numbers kept apart from texts.
struct Cell {
    bool number = false;
    double value = 0;
    std::string text;
};
using Sheet = std::map<std::pair<int, int>, Cell>;

Sheet ReadWorkbook(const std::filesystem::path& file) {
    // Debian's interpreter, which has python3-openpyxl (scripts/install-deps.sh).
    const std::string command =
        "/usr/bin/python3 -c 'import sys, openpyxl\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
        "for row in ws.iter_rows():\n"
        "    for c in row:\n"
        "        if c.value is None: continue\n"
        "        kind = \"n\" if isinstance(c.value, (int, float)) else \"s\"\n"
        "        print(c.row, c.column, kind, str(c.value).replace(\"\\n\", \" \"), sep=\"\\t\")\n' '" +
        file.string() + "' 2>&1";
    Sheet sheet;
    FILE* p = popen(command.c_str(), "r");
    if (!p) {
        ADD_FAILURE() << "cannot run " << command;
        return sheet;
    }
    std::string out;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    const int rc = pclose(p);
    if (rc != 0) {
        ADD_FAILURE() << "the workbook reader failed (python3-openpyxl comes with scripts/install-deps.sh): " << out;
        return sheet;
    }
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> f;
        for (size_t from = 0;;) {
            const size_t tab = line.find('\t', from);
            f.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
            if (tab == std::string::npos) break;
            from = tab + 1;
        }
        if (f.size() != 4) continue;
        Cell c;
        c.number = f[2] == "n";
        c.text = f[3];
        if (c.number) c.value = std::stod(f[3]);
        sheet[{std::stoi(f[0]), std::stoi(f[1])}] = c;
    }
    return sheet;
}

const double kSale = DemoGoods{1}.Price() + DemoGoods{2}.Price() + DemoGoods{3}.Price();  // 23,700

class TillAndDayReport : public PayOnSandbox {
protected:
    void SetUp() override {
        PayOnSandbox::SetUp();
        InstallTillScreens();
        InstallDayReport();
    }
    void TearDown() override {
        G_ShowSiJea = nullptr;
        G_ShowSiJeaOld = nullptr;
        G_ShowDayRpt = nullptr;
        PayOnSandbox::TearDown();
    }
    static void At(int hour, int minute) { sys::SetFixedNow(vb::Date{2026, 12, 12, hour, minute, 0, 0}); }

    // The till button on a version-3 till: `kind` chosen, the amount keyed on
    // the pad, confirmed.
    void TillCash(forms::OptionButton Frm_SiJea::*kind, std::vector<forms::CommandButton Frm_SiJea::*> keys) {
        ui->OnModal<Frm_SiJea>("Frm_SiJea", [&](Frm_SiJea& d) {
            forms::user::Click(d.*kind);
            for (auto key : keys) forms::user::Click(d.*key);
            forms::user::Click(d.BtnSave);
        });
        forms::user::Click(sale().BtnSJea);
    }
    void PayCash() {
        Pay(sale().BtnCash, [](Frm_Card& d) { forms::user::Click(d.BtnOK); });
        ASSERT_EQ(sale().sps.DataRowCnt(), 0);
    }
    // The daily-sales button, the search and the grid it leaves.
    Report DailyReport() {
        Report r;
        ui->OnModal<Frm_DayRpt>("Frm_DayRpt", [&](Frm_DayRpt& d) {
            forms::user::Click(d.btnSearch);
            for (int row = 1; row <= d.sps.MaxRows(); ++row) {
                Line l{d.sps.GetText(4, row),  d.sps.GetText(6, row),  d.sps.GetText(7, row),
                       d.sps.GetText(10, row), d.sps.GetText(11, row), d.sps.GetText(12, row)};
                l.salesN = d.sps.GetNumber(10, row);
                l.receivedN = d.sps.GetNumber(11, row);
                l.balanceN = d.sps.GetNumber(12, row);
                r.lines.push_back(l);
            }
            r.summary = d.LblSiJea.Caption();
            forms::user::Click(d.btnClose);
        });
        forms::user::Click(sale().BtnDay);
        return r;
    }
    static std::string N(double v) { return vb::Format(v, "#,##0"); }
    // The print button's job (the layout, its source and captions).
    DayReportPrintJob PrintJob() {
        std::vector<DayReportPrintJob> jobs;
        reports::G_ShowDayReportPrint = [&](const DayReportPrintJob& job) { jobs.push_back(job); };
        ui->OnModal<Frm_DayRpt>("Frm_DayRpt", [](Frm_DayRpt& d) {
            forms::user::Click(d.Btn_Print);
            forms::user::Click(d.btnClose);
        });
        forms::user::Click(sale().BtnDay);
        reports::G_ShowDayReportPrint = nullptr;
        EXPECT_EQ(jobs.size(), 1u);
        return jobs.empty() ? DayReportPrintJob{} : jobs[0];
    }
    // The job's layout run on the sandbox, as the viewer runs it.
    static Printed Print(const DayReportPrintJob& job) {
        std::unique_ptr<reports::DayLedgerReport> rpt;
        if (job.version == DayReportVersion::V3)
            rpt = std::make_unique<AR_MeaChul_Report_Tot_Ver3>();
        else
            rpt = std::make_unique<AR_MeaChul_Report_Tot>();
        rpt->ADOctrl.ConnectionString = job.connection;
        rpt->ADOctrl.Source = job.source;
        rpt->lblYMD.SetCaption(job.ymd);
        rpt->lblPrintDate.SetCaption(job.printDate);
        rpt->Run();
        Printed p;
        p.error = rpt->LastError();
        p.pages = rpt->Pages();
        for (const report::Page& page : p.pages)
            for (const report::PageText& t : page.texts) {
                if (t.band == report::Band::Detail) {
                    if (p.rows.size() <= static_cast<size_t>(t.row)) p.rows.resize(static_cast<size_t>(t.row) + 1);
                    p.rows[static_cast<size_t>(t.row)][t.name] = t.text.text;
                }
                if (t.band == report::Band::ReportFooter) p.footer[t.name] = t.text.text;
            }
        return p;
    }
    // The first sale cancelled at 11:00, its cash paid back, as the posting
    // sends the two calls.
    void CancelTheSale() {
        At(11, 0);
        const std::string slip = Scalar("select Sl_No from Sale_MeaChulM").TextOrEmpty();
        const db::Value cancelling = Scalar("Moriq_Sp_Sale_MeaChulMT_Cancel 'pelmardoxi', '" + slip + "', 'POS' ");
        const std::string kind = Scalar("select subul_kind from Acct_IpJi_Info").TextOrEmpty();
        Execute("Moriq_SP_ACCT_IPJI_INFO_POS_INSERT 'pelmardoxi','AC202612120002','2026-12-12','" +
                cancelling.TextOrEmpty() + "','', '" + kind +
                "', 'POS 현금 환불', '1010001', '본점 현금', '', '', '', '', " + "0, 0, -" + vb::Format(kSale, "0") +
                ", 'fenwadiro', '0'");
    }
    // 100,000 into the till at 09:00, the three goods sold for cash at
    // 10:30, 5,000 out for expenses at 10:45.
    void SellBetweenTheTillsCashInAndOut() {
        At(9, 0);
        ThreeGoods();
        TillCash(&Frm_SiJea::Opt1, {&Frm_SiJea::Btn1, &Frm_SiJea::Btn00, &Frm_SiJea::Btn00, &Frm_SiJea::Btn0});
        At(10, 30);
        PayCash();
        At(10, 45);
        TillCash(&Frm_SiJea::Opt3, {&Frm_SiJea::Btn5, &Frm_SiJea::Btn00, &Frm_SiJea::Btn0});
    }
};

TEST_F(TillAndDayReport, ASaleAndTheTillsCashInAndOutShowInBothVersionsWithTheRunningBalance) {
    SellBetweenTheTillsCashInAndOut();
    const std::string slip = Scalar("select Sl_No from Sale_MeaChulM").TextOrEmpty();
    EXPECT_EQ(Scalar("select group_concat(KL_No || ':' || DC_Gubun || ':' || cast(Amt as integer) || ':' || Remk, '|') "
                     "from Acct_Account")
                  .TextOrEmpty(),
              "KL202612120001:C:100000:POS 당일 시재 입금|KL202612120002:D:5000:POS 당일 시재 출금 (경비처리)");
    std::vector<std::string> done;
    for (const auto& b : ui->Boxes())
        if (b.prompt.rfind("경리번호:", 0) == 0) done.push_back(b.prompt);
    EXPECT_EQ(done, (std::vector<std::string>{"경리번호:KL202612120001 로 시제처리가 완료되었습니다.",
                                              "경리번호:KL202612120002 로 시제처리가 완료되었습니다."}));

    // Version 3 (the demo user's): deposit, three lines, the cash payment
    // (into the store's cash account), the withdrawal shown negative, the
    // day's and month's totals.
    Report v3 = DailyReport();
    EXPECT_EQ(v3.Remarks(), (std::vector<std::string>{"전일이월잔액", "당일 시제입금", "생수 1", "라면 2", "우유 3",
                                                      "통장입금", "당일 시제출금", "일계", "월계"}));
    ASSERT_EQ(v3.lines.size(), 9u);
    EXPECT_EQ(v3.lines[1].receivedN, 100000);
    EXPECT_EQ(v3.lines[1].stand, "POS 당일 시재 입금");
    for (int i : {2, 3, 4}) {
        EXPECT_EQ(v3.lines[static_cast<size_t>(i)].jno, slip);
        EXPECT_EQ(v3.lines[static_cast<size_t>(i)].received, "");  // a sale line shows no received amount
    }
    EXPECT_EQ(v3.lines[2].salesN, DemoGoods{1}.Price());
    EXPECT_EQ(v3.lines[5].jno, slip);
    EXPECT_EQ(v3.lines[5].receivedN, kSale);
    EXPECT_EQ(v3.lines[6].receivedN, -5000);
    // The balance column is hidden in version 3 but kept by the same rules:
    // the deposit's running cash, the sales, less the running cash
    // (100,000 + the payment - 5,000) on the withdrawal.
    EXPECT_EQ(v3.lines[1].balanceN, 100000);
    EXPECT_EQ(v3.lines[5].balanceN, 100000 + kSale);
    EXPECT_EQ(v3.lines[6].balanceN, 5000);
    EXPECT_EQ(v3.lines[6].stand, "POS 당일 시재 출금 (경비처리)");
    EXPECT_EQ(v3.lines[7].salesN, kSale);
    EXPECT_EQ(v3.lines[7].receivedN, kSale);
    EXPECT_EQ(v3.lines[8].salesN, kSale);
    EXPECT_EQ(v3.summary, "금일계 : " + N(kSale + 100000 - 5000) + "   현재시재 : " + N(kSale + 100000 - 5000) +
                              "  현금매출 : " + N(kSale) + "  카드매출 : 0  매출할인 : 0  적립금할인 : 0");

    // Version 2 on the same day: its own till kinds, the balance column and
    // the total row. The balance: +100,000 running cash on the deposit, the
    // sales added, less the running cash (100,000 + the payment - 5,000) on
    // the withdrawal, the totals' sales added.
    G_PosVer = "2";
    G_CashBankCode = "";
    Report v2 = DailyReport();
    ASSERT_EQ(v2.lines.size(), 10u);
    EXPECT_EQ(v2.lines[1].remk, "당일입금 시제");
    EXPECT_EQ(v2.lines[6].remk, "당일출금");
    EXPECT_EQ(v2.lines[0].balance, "");  // carried-over row: nothing before
    EXPECT_EQ(v2.lines[1].balanceN, 100000);
    EXPECT_EQ(v2.lines[2].balance, "");  // no received amount, no balance shown
    EXPECT_EQ(v2.lines[5].balanceN, 100000 + kSale);
    const double runningCash = 100000 + kSale - 5000;
    EXPECT_EQ(v2.lines[6].receivedN, 5000);
    EXPECT_EQ(v2.lines[6].balanceN, 100000 + kSale - runningCash);
    EXPECT_EQ(v2.lines[7].balance, "");  // day total: no balance
    EXPECT_EQ(v2.lines[9].remk, "총계");
    EXPECT_EQ(v2.lines[9].salesN, kSale);  // the totals rows add no sales
    EXPECT_EQ(v2.lines[9].receivedN, runningCash);
    EXPECT_EQ(v2.lines[9].balanceN, 100000 + kSale - runningCash + 2 * kSale);
    EXPECT_EQ(v2.summary, "금일계 : " + N(runningCash) + "   현재시재 : " + N(runningCash) +
                              "  현금합계 : " + N(kSale) + "  카드합계 : 0  매출할인 : 0  적립금합계 : 0");
    EXPECT_EQ(FailedStatements(), "");
}

TEST_F(TillAndDayReport, TheOlderFloatStartsTheVersionTwoBalanceAndACardSaleCountsAsCard) {
    Execute("update Cominfo_T set PosVer = '2'", kConnManage);
    // A float row written earlier today; the older float screen sets it anew.
    Execute(
        "insert into COMM_POS_SIJEA (admin_code, Sale_Place_code, in_date, S_Amt, stts) "
        "values ('pelmardoxi', '001', '2026-12-12', '30000', '0')");
    ThreeGoods();
    ASSERT_EQ(G_PosVer, "2");
    ui->OnModal<Frm_SiJea_Old>("Frm_SiJea_Old", [](Frm_SiJea_Old& d) {
        d.TxtSamt.SetText("50,000");
        forms::user::Click(d.BtnSave);
    });
    forms::user::Click(sale().BtnSJea);
    EXPECT_EQ(Scalar("select S_Amt from COMM_POS_SIJEA").TextOrEmpty(), "50000");
    Pay(sale().BtnCard, [](Frm_Card& d) {
        d.TxtCardNo.SetText(kTrack);
        forms::user::Click(d.BtnOK);
    });
    ASSERT_EQ(sale().sps.DataRowCnt(), 0);

    Report r = DailyReport();
    EXPECT_EQ(r.Remarks(), (std::vector<std::string>{"전일이월잔액", "기본시제", "생수 1", "라면 2", "우유 3",
                                                     "카드입금", "일계", "월계", "총계"}));
    ASSERT_EQ(r.lines.size(), 9u);
    EXPECT_EQ(r.lines[1].receivedN, 50000);
    EXPECT_EQ(r.lines[1].balanceN, 50000);  // the float starts the balance
    EXPECT_EQ(r.lines[5].receivedN, kSale);
    EXPECT_EQ(r.lines[5].balanceN, 50000 + kSale);
    EXPECT_EQ(r.lines[8].balanceN, 50000 + 3 * kSale);
    EXPECT_EQ(r.summary, "금일계 : " + N(kSale) + "   현재시재 : " + N(kSale) +
                             "  현금합계 : 0  카드합계 : " + N(kSale) + "  매출할인 : 0  적립금합계 : 0");
    EXPECT_EQ(FailedStatements(), "");
}

TEST_F(TillAndDayReport, ThePrintedLedgerReadsTheSameDayAndCountsNoServerTotalIntoItsFooter) {
    SellBetweenTheTillsCashInAndOut();
    const DayReportPrintJob job = PrintJob();
    ASSERT_EQ(job.source,
              "Moriq_SP_MeaChul_DAYREPOSRT_POS_SELECT_Ver3 'pelmardoxi','2026-12-12','Y', '001', '1010001' ");

    // The layout's rows as its data control reads them from the sandbox.
    db::Connection c;
    c.Open(job.connection);
    std::vector<DayReportPrintRow> rows;
    for (db::Recordset rs = c.Query(job.source, 0); !rs.Eof(); rs.MoveNext()) {
        auto t = [&](const char* column) { return rs[column].Value().TextOrEmpty(); };
        rows.push_back({t("ij_Date"), t("User_Name"), t("Remk"), t("G_Stand"), t("G_Qty"), t("G_Price"),
                        t("MeaChul_Amt"), t("IpKum_Amt"), t("JNO")});
    }
    ASSERT_EQ(rows.size(), 9u);
    const std::vector<std::string> dump = reports::DayReportLedgerDump(DayReportVersion::V3, job.ymd, "now", rows);
    // Received: the deposit and the payment, less the withdrawal; the day's
    // and month's totals and the carried-over row are printed, not counted.
    EXPECT_EQ(dump.back(), "총계 |  | " + N(100000 + kSale - 5000));
    EXPECT_EQ(FailedStatements(), "");
}

// The printed ledgers of both versions against their screens after a till
// deposit, a cash sale, a withdrawal and the sale's cancel with its refund:
// version 2's received total and closing cash are the screen's running cash
// ("현재시재"), version 3's received total the screen's "금일계"; the remarks
// read whole.
TEST_F(TillAndDayReport, ThePrintedLedgersAgreeWithTheirScreens) {
    SellBetweenTheTillsCashInAndOut();
    CancelTheSale();
    const double cash = 100000 + kSale - 5000 - kSale;

    Report v3 = DailyReport();
    EXPECT_EQ(v3.summary.substr(0, v3.summary.find("   현재시재")), "금일계 : " + N(cash)) << v3.summary;
    const Printed p3 = Print(PrintJob());
    ASSERT_EQ(p3.error, "");
    ASSERT_EQ(p3.rows.size(), v3.lines.size());
    EXPECT_EQ(p3.footer.at("lblTotIpKum_Amt"), N(cash));
    EXPECT_EQ(p3.footer.count("lblTotJanAmt"), 0u);  // hidden: no balance in version 3
    for (size_t i = 0; i < v3.lines.size(); ++i) EXPECT_EQ(p3.rows[i].at("txtRemk"), v3.lines[i].remk) << i;

    G_PosVer = "2";
    G_CashBankCode = "";
    Report v2 = DailyReport();
    ASSERT_FALSE(v2.lines.empty());
    const Line& total = v2.lines.back();
    ASSERT_EQ(total.remk, "총계");
    EXPECT_EQ(total.receivedN, cash);
    EXPECT_NE(v2.summary.find("   현재시재 : " + N(cash) + "  "), std::string::npos) << v2.summary;
    const Printed p2 = Print(PrintJob());
    ASSERT_EQ(p2.error, "");
    // The screen's rows without its own total row.
    ASSERT_EQ(p2.rows.size() + 1, v2.lines.size());
    EXPECT_EQ(p2.footer.at("lblTotIpKum_Amt"), N(total.receivedN));
    EXPECT_EQ(p2.footer.at("lblTotJanAmt"), N(cash));
    EXPECT_EQ(p2.footer.at("lblTotMeaChul_Amt"), N(total.salesN));
    for (size_t i = 0; i < p2.rows.size(); ++i) {
        // Kind and detail together give the screen's remark back.
        const std::string kind = p2.rows[i].at("txtRemk"), detail = p2.rows[i].at("txtRemk2");
        EXPECT_EQ(kind.empty() || detail.empty() ? kind + detail : kind + " " + detail, v2.lines[i].remk) << i;
    }
    EXPECT_EQ(FailedStatements(), "");
}

// Two withdrawals on one day: the screen's till cash is the day's deposit and
// cash sales less both withdrawals, the figure its printed ledger totals.
TEST_F(TillAndDayReport, TheTillCashCountsEveryWithdrawalOfTheDay) {
    SellBetweenTheTillsCashInAndOut();
    At(11, 0);
    TillCash(&Frm_SiJea::Opt3, {&Frm_SiJea::Btn2, &Frm_SiJea::Btn5, &Frm_SiJea::Btn00, &Frm_SiJea::Btn0});
    const double cash = 100000 + kSale - 5000 - 25000;
    const Report v3 = DailyReport();
    EXPECT_EQ(v3.summary, "금일계 : " + N(cash) + "   현재시재 : " + N(cash) + "  현금매출 : " + N(kSale) +
                              "  카드매출 : 0  매출할인 : 0  적립금할인 : 0");
    const Printed printed = Print(PrintJob());
    ASSERT_EQ(printed.error, "");
    EXPECT_EQ(printed.footer.at("lblTotIpKum_Amt"), N(cash));
    EXPECT_EQ(FailedStatements(), "");
}

// The real ledgers exported to a workbook and read back by a spreadsheet
// reader: every heading alone in its cell over its column's values, amounts
// and totals as numbers.
TEST_F(TillAndDayReport, TheLedgersWorkbooksHaveEveryHeadingOverItsColumnAndNumbersAsNumbers) {
    SellBetweenTheTillsCashInAndOut();
    const double cash = 100000 + kSale - 5000;
    for (const char* version : {"3", "2"}) {
        SCOPED_TRACE(std::string("version ") + version);
        G_PosVer = version;
        if (G_PosVer == "2") G_CashBankCode = "";
        const Printed p = Print(PrintJob());
        ASSERT_EQ(p.error, "");
        report::ExcelExport xls;
        xls.FileName = (dir.path() / (std::string("ledger") + version + ".xlsx")).string();
        xls.Export(p.pages);
        const Sheet sheet = ReadWorkbook(xls.WrittenFile());
        ASSERT_FALSE(sheet.empty());

        // The heading row: each heading alone in its own cell.
        const std::vector<std::string> headings = {"일자", "회원명", "상품명/적요", "규격",
                                                   "수량", "단가",   "매출액",      "입금액"};
        int headingRow = 0;
        std::map<std::string, int> column;
        for (const auto& [at, cell] : sheet)
            for (const std::string& h : headings)
                if (cell.text.find(h) != std::string::npos) {
                    EXPECT_EQ(cell.text, h) << "row " << at.first << " column " << at.second;
                    EXPECT_EQ(column.count(h), 0u) << h << " twice";
                    column[h] = at.second;
                    headingRow = at.first;
                }
        ASSERT_EQ(column.size(), headings.size());
        // Values under their headings: a sale line's name, standard,
        // quantity, price and amount; the deposit's received amount.
        const DemoGoods goods{1};
        int saleRow = 0, depositRow = 0, totalRow = 0;
        for (const auto& [at, cell] : sheet) {
            if (at.first <= headingRow) continue;
            if (cell.text.find(std::string("생수 1")) != std::string::npos) saleRow = at.first;
            if (cell.text.find("시제입금") != std::string::npos || cell.text.find("입금 시제") != std::string::npos)
                depositRow = at.first;
            if (cell.text == "총계" && at.second == 1) totalRow = at.first;
        }
        ASSERT_NE(saleRow, 0);
        ASSERT_NE(depositRow, 0);
        ASSERT_NE(totalRow, 0);
        auto at = [&](int row, const std::string& heading) {
            const auto it = sheet.find({row, column.at(heading)});
            return it == sheet.end() ? Cell{} : it->second;
        };
        EXPECT_NE(at(saleRow, "상품명/적요").text.find(std::string("생수 1")), std::string::npos)
            << at(saleRow, "상품명/적요").text;
        EXPECT_TRUE(at(saleRow, "수량").number);
        EXPECT_EQ(at(saleRow, "수량").value, 1);
        EXPECT_TRUE(at(saleRow, "단가").number);
        EXPECT_EQ(at(saleRow, "단가").value, goods.Price());
        EXPECT_TRUE(at(saleRow, "매출액").number);
        EXPECT_EQ(at(saleRow, "매출액").value, goods.Price());
        EXPECT_TRUE(at(depositRow, "입금액").number);
        EXPECT_EQ(at(depositRow, "입금액").value, 100000);
        // The footer: the totals as numbers under the amounts.
        EXPECT_TRUE(at(totalRow, "입금액").number) << at(totalRow, "입금액").text;
        EXPECT_EQ(at(totalRow, "입금액").value, cash);
        if (G_PosVer == "2") {
            EXPECT_TRUE(at(totalRow, "매출액").number) << at(totalRow, "매출액").text;
            EXPECT_EQ(at(totalRow, "매출액").value, kSale);
            // "현잔액:" and the closing cash on the line below.
            EXPECT_TRUE(at(totalRow + 1, "입금액").number) << at(totalRow + 1, "입금액").text;
            EXPECT_EQ(at(totalRow + 1, "입금액").value, cash);
        }
    }
    EXPECT_EQ(FailedStatements(), "");
}

}  // namespace
}  // namespace sandbox_test
