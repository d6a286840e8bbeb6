// The daily ledger's searches: one procedure call, a grid row per result row
// with the running balance, the summary line and (version 2) the total row.
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/globals.h"
#include "pos/foundation/grid_fill.h"
#include "pos/reports/day_report_print.h"
#include "pos/reports/frm_dayrpt.h"
#include "pos/sale/sale_line.h"
#include "pos/sale/step_errors.h"

namespace reports {

namespace {
constexpr double kRowHeight = 14;
constexpr forms::Color kWhite = forms::RGB(255, 255, 255);

// The report's columns, in the order a row reads them.
enum : size_t { kDate, kUserId, kUserName, kJno, kAcNo, kRemk, kStand, kQty, kPrice, kSales, kPaid };
RowFields ReportFields(const db::Recordset& rs) {
    return RowFields(rs, {"ij_Date", "User_Id", "User_Name", "JNO", "ACNo", "Remk", "G_Stand", "G_Qty", "G_Price",
                          "MeaChul_Amt", "IpKum_Amt"});
}

// The number at the start of the value's text; 0 for none or NULL.
double NumberOf(const db::Field& f) {
    if (f.IsNull()) return 0;
    if (f.IsNumberType()) return f.Number();
    return vb::Val(f.Text());
}

DayReportRow ReadRow(const RowFields& field) {
    DayReportRow r;
    r.ijDate = field[kDate].TextOrEmpty();
    r.userId = field[kUserId].TextOrEmpty();
    r.userName = field[kUserName].TextOrEmpty();
    r.jno = field[kJno].TextOrEmpty();
    r.acNo = field[kAcNo].TextOrEmpty();
    r.remk = field[kRemk].TextOrEmpty();
    r.stand = field[kStand].TextOrEmpty();
    r.qty = NumberOf(field[kQty]);
    r.price = NumberOf(field[kPrice]);
    r.meaChulAmt = NumberOf(field[kSales]);
    r.ipKumAmt = NumberOf(field[kPaid]);
    return r;
}
}  // namespace

bool Frm_DayRpt::DayRptSelect() { return DaySearch(DayReportVersion::V2); }
bool Frm_DayRpt::DayRptSelectVer3() { return DaySearch(DayReportVersion::V3); }

bool Frm_DayRpt::DaySearch(DayReportVersion v) {
    DayReportTotals totals(v);
    LblSiJea.SetCaption("");
    return sale_steps::WithErrorPath([&] {
        G_Sql = SearchCall(v, false);
        sale_steps::OpenMain();
        sale_steps::Select(G_Sql);
        sps.SetMaxRows(0);
        const RowFields field = ReportFields(G_AdoRs);
        auto read = [&] { return ReadRow(field); };
        FillGridRows(sps, G_AdoRs, read, [&](int row, const DayReportRow& r) {
            sps.SetRow(row);
            sps.SetRowHeight(row, kRowHeight);
            SetRowState(sps, row, RowState::Stored);
            sps.SetText(1, row, r.ijDate);
            // A row without a member shows the start of its slip number in
            // white, so equal slips still merge.
            for (const auto& [col, text] : {std::pair{2, r.userId}, std::pair{3, r.userName}}) {
                sps.SetCol(col);
                if (text.empty()) {
                    sps.SetText(col, row, vb::Left(r.jno, 14));
                    sps.SetCellForeColor(kWhite);
                } else {
                    sps.SetText(col, row, text);
                }
            }
            sps.SetText(4, row, r.jno);
            sps.SetText(5, row, r.acNo);
            sps.SetText(6, row, r.remk);
            const DayReportRowResult out = totals.Add(r);
            sps.SetText(7, row, r.stand);
            sps.SetNumber(8, row, r.qty);
            sps.SetNumber(9, row, r.price);
            sps.SetNumber(10, row, r.meaChulAmt);
            sps.SetNumber(11, row, out.ipKumShown);
            sps.SetNumber(12, row, out.balance);
            DayRptFormat(row);  // locks the whole row, the member columns too
        });
        sale_steps::CloseMain();
        LblSiJea.SetCaption(totals.Summary());
        if (v == DayReportVersion::V2) {
            const int row = sps.MaxRows() + 1;
            sps.SetMaxRows(row);
            sps.SetRowHeight(row, kRowHeight);
            SetRowState(sps, row, RowState::Stored);
            sps.SetText(6, row, "총계");
            sps.SetNumber(10, row, totals.RunSalesAmt);
            sps.SetNumber(11, row, totals.RunCashAmt);
            sps.SetNumber(12, row, totals.RunBalance);
            DayRptFormat(row);
        }
        return true;
    });
}

}  // namespace reports
