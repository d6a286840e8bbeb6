// Tab 2 of the member register: a member's sales history with the day and
// month subtotal rows the procedure returns, a running balance of sales less
// payments and a grand-total row.
#include "platform/db/recordset.h"
#include "platform/db/sql_text.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/database.h"
#include "pos/foundation/error_path.h"
#include "pos/members/frm_member.h"
#include "pos/members/member_db.h"
#include "pos/sale/sale_line.h"

namespace {
// Fills the member's sales sheet from a stored procedure and dresses each row by its kind. The
// button handler calls the select method, which adds one grid row per record, sums the amounts and
// hands each filled row to the format method; the grand-total row follows once the read has
// succeeded. The methods share the grid itself: the kind is read back from column 6, so a row must
// be marked Stored and have its cells written before it is formatted.
constexpr forms::Color kSubtotalBack = forms::RGB(224, 224, 224);
constexpr forms::Color kNavy = forms::RGB(0, 0, 128);

// Compares the whole remark, so one with extra text or blanks counts as an ordinary row and enters
// the totals.
bool Subtotal(const std::string& remk) { return remk == "일계" || remk == "월계"; }
}  // namespace

void Frm_Member::Btn_MemberMeaChul_Click() {
    if (vb::Trim(TxtMid.Text()).empty()) return;
    // The tab changes only after a successful read; a failed one leaves the cashier on the current
    // tab.
    if (MemberMeaChulSelect(TxtMid.Text())) Tab1.SetSelectedIndex(2);
}

bool Frm_Member::MemberMeaChulSelect(const std::string& Mid) {
    G_Sql = "Moriq_SP_MeaChul_Member_POS_SELECT '" + db::SqlText(G_AdminCode) + "','" + db::SqlText(Mid) + "'";
    // Declared outside the lambda because the grand-total row needs them after the read has ended.
    double sales = 0, payments = 0, balance = 0;
    const bool ok = foundation::WithErrorPath([&] {
        MainOpen();
        DbSelect(G_Sql, 100);
        RaisePending();
        // Cleared after the query, so an error thrown before this point leaves the former rows in
        // the grid.
        Sps_Member.SetMaxRows(0);
        db::Recordset rs = G_AdoRs;
        // The procedure's first row is a heading of its own, never shown.
        if (!rs.Eof()) rs.MoveNext();
        while (!rs.Eof()) {
            const int row = Sps_Member.MaxRows() + 1;
            Sps_Member.SetMaxRows(row);
            Sps_Member.SetRowHeight(row, 14);
            SetRowState(Sps_Member, row, RowState::Stored);
            const std::string userId = rs["User_Id"].TextOrEmpty();
            const std::string userName = rs["User_Name"].TextOrEmpty();
            Sps_Member.SetText(1, row, rs["ij_Date"].TextOrEmpty());
            // A user id of "a일계" is shown as "일계" and "b월계" as "월계"; an empty id becomes a single
            // blank.
            Sps_Member.SetText(
                2, row, userId.empty() ? " " : vb::Replace(vb::Replace(userId, "a일계", "일계"), "b월계", "월계"));
            Sps_Member.SetText(3, row, userName.empty() ? " " : userName);
            Sps_Member.SetText(4, row, rs["JNO"].TextOrEmpty());
            Sps_Member.SetText(5, row, rs["ACNo"].TextOrEmpty());
            Sps_Member.SetText(6, row, rs["Remk"].TextOrEmpty());
            Sps_Member.SetText(7, row, rs["G_Stand"].TextOrEmpty());
            const double amt = vb::Val(rs["MeaChul_Amt"].TextOrEmpty());
            const double paid = vb::Val(rs["IpKum_Amt"].TextOrEmpty());
            Sps_Member.SetNumber(8, row, vb::Val(rs["G_Qty"].TextOrEmpty()));
            Sps_Member.SetNumber(9, row, vb::Val(rs["G_Price"].TextOrEmpty()));
            Sps_Member.SetNumber(10, row, amt);
            Sps_Member.SetNumber(11, row, paid);
            // Day and month rows repeat amounts already counted: they stay
            // out of the totals and of the running balance.
            if (!Subtotal(Sps_Member.GetText(6, row))) {
                sales += amt;
                payments += paid;
                // A sale of 10000 with 4000 paid leaves 6000; a later payment of 6000 without a
                // sale brings it to 0. A 전기이월 row counts here too, although its amounts are
                // blanked on screen.
                balance += amt - paid;
            }
            Sps_Member.SetNumber(12, row, balance);
            MemberMeaChulFormat(row);
            rs.MoveNext();
        }
        G_AdoMain.Close();
        return true;
    });
    if (!ok) return false;
    const int row = Sps_Member.MaxRows() + 1;
    Sps_Member.SetMaxRows(row);
    Sps_Member.SetRowHeight(row, 14);
    SetRowState(Sps_Member, row, RowState::Stored);
    Sps_Member.SetText(6, row, "총계");
    Sps_Member.SetNumber(10, row, sales);
    Sps_Member.SetNumber(11, row, payments);
    Sps_Member.SetNumber(12, row, balance);
    MemberMeaChulFormat(row);
    return true;
}

// Decides from the cell values already in the row, so it must run last. Column 2 is left out of
// both the locking and the grey background.
void Frm_Member::MemberMeaChulFormat(int Row) {
    if (RowStateOf(Sps_Member, Row) != RowState::Stored) return;
    const std::string kind = Sps_Member.GetText(6, Row);
    for (int c = 1; c <= 12; ++c)
        if (c != 2) Sps_Member.SetCellLock(c, Row, true);
    auto grey = [&] {
        // The colour call works on the current cell, so row and column are set before it.
        Sps_Member.SetRow(Row);
        for (int c = 1; c <= 12; ++c) {
            if (c == 2) continue;
            Sps_Member.SetCol(c);
            Sps_Member.SetCellBackColor(kSubtotalBack);
        }
    };
    auto empty = [&](std::initializer_list<int> cols) {
        for (int c : cols) Sps_Member.SetText(c, Row, "");
    };
    if (kind == "전기이월") {
        // Column 12 stays, because the balance there already includes the carried-over amounts.
        empty({3, 8, 9, 10, 11});
    } else if (kind == "일계") {
        grey();
        // The sums in columns 10 and 11 stay; the running balance is blanked, as this row did not
        // change it.
        empty({3, 4, 5, 8, 9, 12});
    } else if (kind == "월계") {
        grey();
        empty({1, 3, 4, 5, 8, 9, 12});
    } else if (kind == "총계") {
        grey();
        empty({1, 3, 4, 5, 8, 9});
        // A settled account shows an empty balance instead of 0.
        if (Sps_Member.GetNumber(12, Row) == 0) empty({12});
    } else {
        // Zeros are blanked cell by cell: a pure payment row shows no sales amount, and a balance
        // of exactly 0 shows as empty.
        for (int c = 8; c <= 12; ++c)
            if (Sps_Member.GetNumber(c, Row) == 0) empty({c});
        // The first two characters of JNO are compared without regard to case, so "ot12" also gets
        // the navy, bold remark.
        if (vb::UCase(vb::Left(Sps_Member.GetText(4, Row), 2)) == "OT") {
            Sps_Member.SetRow(Row);
            Sps_Member.SetCol(6);
            Sps_Member.SetCellForeColor(kNavy);
            Sps_Member.SetFontBold(true);
        }
    }
}
