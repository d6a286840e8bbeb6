// The daily ledger's searches: one procedure call, a grid row per result row
// with the running balance, the summary line and (version 2) the total row.
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/globals.h"
#include "pos/reports/day_report_print.h"
#include "pos/reports/frm_dayrpt.h"
#include "pos/sale/sale_line.h"
#include "pos/sale/step_errors.h"

namespace reports {

namespace {
constexpr double kRowHeight = 14;
constexpr forms::Color kWhite = forms::RGB(255, 255, 255);

std::string TextOf(const db::Recordset& rs, const char* column) { return rs[column].TextOrEmpty(); }
// The number at the start of the value's text; 0 for none or NULL.
double NumberOf(const db::Recordset& rs, const char* column) {
    const db::Field f = rs[column];
    if (f.IsNull()) return 0;
    if (f.IsNumberType()) return f.Number();
    return vb::Val(f.Text());
}

DayReportRow ReadRow(const db::Recordset& rs) {
    DayReportRow r;
    r.ijDate = TextOf(rs, "ij_Date");
    r.userId = TextOf(rs, "User_Id");
    r.userName = TextOf(rs, "User_Name");
    r.jno = TextOf(rs, "JNO");
    r.acNo = TextOf(rs, "ACNo");
    r.remk = TextOf(rs, "Remk");
    r.stand = TextOf(rs, "G_Stand");
    r.qty = NumberOf(rs, "G_Qty");
    r.price = NumberOf(rs, "G_Price");
    r.meaChulAmt = NumberOf(rs, "MeaChul_Amt");
    r.ipKumAmt = NumberOf(rs, "IpKum_Amt");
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
        for (; !G_AdoRs.Eof(); G_AdoRs.MoveNext()) {
            const DayReportRow r = ReadRow(G_AdoRs);
            const int row = sps.MaxRows() + 1;
            sps.SetMaxRows(row);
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
        }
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
