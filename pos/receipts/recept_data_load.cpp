/*
 * Reads one stored slip back from the database into the process-wide approval records and line
 * list that the reprints use. ReceptDataLoad runs two queries in turn, the approvals first and the
 * sale lines second. Both arrive through the shared recordset G_AdoRs, so the first result has to
 * be read before the second select replaces it. A failed select is thrown as an error inside the
 * guarded block, and a slip without lines also ends with the records cleared.
 */
#include "pos/receipts/recept_data_load.h"

#include <exception>

#include "platform/db/sql_text.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/database.h"
#include "pos/foundation/error_path.h"
#include "pos/foundation/globals.h"
#include "pos/receipts/receipt_messages.h"
#include "pos/foundation/discount_lines.h"

namespace {

// A fixed-width field: left-aligned, blanks behind, cut to the width.
std::string Fixed(const std::string& value, long width) {
    // Blanks go on before the cut, so short and long values both come out at exactly the width:
    // for width 4, "AB" becomes "AB  " and "ABCDE" becomes "ABCD".
    return vb::Left(value + vb::Space(width), width);
}

// An amount field: 8 wide, blanks behind, never cut (a cancel of 10,000,000 keeps
// its last digit).
std::string AmountField(const std::string& value) {
    // Eight or more characters pass unchanged: "-10000000" keeps all 9, while "5000" gets four
    // blanks.
    return vb::Len(value) >= 8 ? value : Fixed(value, 8);
}

// A column as text; a NULL reads as "" so one empty reply text does not stop
// the whole reprint.
std::string Col(const char* name) { return G_AdoRs[name].TextOrEmpty(); }

// Turns the sign of a numeric text, so "5000" becomes "-5000". Empty or non-numeric text comes
// back trimmed only, because CDbl would raise an error on it.
std::string Negated(const std::string& value) {
    std::string v = vb::Trim(value);
    if (v.empty() || !vb::IsNumeric(v)) return v;
    return vb::CStr(-vb::CDbl(v));
}

bool IsCancel(const std::string& authGibun) {
    // Val gives 0 for an empty text, so a row without a kind counts as an approval, not a cancel.
    double kind = vb::Val(vb::Trim(authGibun));
    return kind == 1102 || kind == 7102;
}

void FillCard(const std::string& gibun) {
    bool cancel = IsCancel(gibun);
    // The record is filled locally and assigned whole at the end, so an error while reading a
    // column leaves G_CardAuth as it was.
    CardAuthRecord r;
    r.term_id = Fixed(Col("term_id"), 15);
    r.StrRespMsgCode = Col("StrRespMsgCode");
    r.CardCompName = Col("CardCompName");
    r.gCompCode = Col("gCompCode");
    r.maeipCompName = Col("maeipCompName");
    r.tx_Date = Col("tx_Date");
    r.Re_AuthNo = Col("Re_AuthNo");
    r.msg_cd = Fixed(Col("msg_cd"), 4);
    r.Ms_Data = Fixed(Col("Ms_Data"), 40);
    // A single digit gets its leading zero: "3" becomes "03".
    r.ins_mon = Fixed(vb::Format(Col("ins_mon"), "00"), 2);
    // The sign is turned before the padding, since Negated trims its value and would take the
    // blanks off again.
    r.amount = AmountField(cancel ? Negated(Col("amount")) : Col("amount"));
    r.co_amount = AmountField(cancel ? Negated(Col("co_amount")) : Col("co_amount"));
    G_CardAuth = r;
}

void FillCash(const std::string& gibun) {
    bool cancel = IsCancel(gibun);
    CashAuthRecord r;
    r.term_id = Fixed(Col("term_id"), 15);
    r.StrRespMsgCode = Col("StrRespMsgCode");
    r.tx_Date = Col("tx_Date");
    r.tx_Code = Col("tx_Code");
    r.Re_AuthNo = Col("Re_AuthNo");
    r.ReceiptKind = std::string(1, '0');  // every stored cash receipt reprints as income deduction
    r.RespMsg_Print1 = Col("RespMsg_Print1");
    r.RespMsg_Print2 = Col("RespMsg_Print2");
    r.RespMsg_Print3 = Col("RespMsg_Print3");
    r.msg_cd = Fixed(Col("msg_cd"), 4);
    r.Ms_Data = Fixed(Col("Ms_Data"), 40);
    r.amount = AmountField(cancel ? Negated(Col("amount")) : Col("amount"));
    r.co_amount = AmountField(cancel ? Negated(Col("co_amount")) : Col("co_amount"));
    G_CashAuth = r;
}

// The slip's first approval by time; a cancel only when the slip holds no
// approval (a cancelling slip).
void LoadApproval() {
    bool haveRow = false, haveApproval = false;
    while (!G_AdoRs.Eof() && !haveApproval) {
        std::string gibun = vb::Trim(Col("Auth_Gibun"));
        bool cancel = IsCancel(gibun);
        // The first row is taken whatever it is, and a later one only if it is an approval. With
        // rows 1102, 1102, 1100 the first cancel is stored, the second skipped, and the approval
        // then overwrites the record and ends the loop.
        if (!haveRow || !cancel) {
            // The leading digit chooses the record to fill; the other one keeps its blanks from
            // ClearReprintRecords.
            if (vb::Left(gibun, 1) == "1")
                FillCard(gibun);
            else if (vb::Left(gibun, 1) == "7")
                FillCash(gibun);
            haveRow = true;
            haveApproval = !cancel;
        }
        G_AdoRs.MoveNext();
    }
}

// Appends in the order of the query and does not empty the list itself, so ClearReprintRecords has
// to run first.
void LoadLines() {
    while (!G_AdoRs.Eof()) {
        ReceptLine l;
        l.Sl_No = Col("Sl_No");
        l.Sale_Place = Col("Sale_Place");
        l.Sale_Place_Name = Col("Sale_Place_Name");
        l.G_Code = Col("G_Code");
        l.G_Name = Col("G_Name");
        l.G_Price = Col("G_Price");
        l.G_Qty = Col("G_Qty");
        l.Amt = Col("Amt");
        l.User_id = Col("User_id");
        l.MName = Col("MName");
        l.Off_ID = Col("Off_ID");
        l.Deposit = Col("Deposit");
        l.Use_Deposit = Col("Use_Deposit");
        l.Deposit_Today = Col("Deposit_Today");
        l.TxtMeachul_Dis = Col("TxtMeachul_Dis");
        l.TxtPointAmt = Col("TxtPointAmt");
        l.meachul_amt = Col("meachul_amt");
        G_ReceptLines.push_back(std::move(l));
        G_AdoRs.MoveNext();
    }
}

// An error while closing is swallowed, so it cannot turn a finished load into a failed one.
void CloseMain() {
    try {
        if (G_AdoMain.IsOpen()) G_AdoMain.Close();
    } catch (const vb::Error&) {
    }
}

}  // namespace

// The blank fields have the same widths that FillCard and FillCash produce, so a layout finds
// full-width fields even when the slip has no approval.
void ClearReprintRecords() {
    CardAuthRecord card;
    card.term_id = vb::Space(15);
    card.msg_cd = vb::Space(4);
    card.Ms_Data = vb::Space(40);
    card.ins_mon = vb::Space(2);
    card.amount = card.co_amount = vb::Space(8);
    G_CardAuth = card;
    CashAuthRecord cash;
    cash.term_id = vb::Space(15);
    cash.msg_cd = vb::Space(4);
    cash.Ms_Data = vb::Space(40);
    cash.amount = cash.co_amount = vb::Space(8);
    G_CashAuth = cash;
    G_ReceptLines.clear();
}

std::string ReprintApprovalSql(const std::string& Kind, const std::string& SlNo) {
    // The search ignores case: "ReCard" selects kinds beginning with 1, and any text without
    // "card", the empty one included, selects those beginning with 7.
    bool card = vb::InStr(vb::LCase(Kind), "card") > 0;
    // The join includes the approval number, so on a slip with several approvals each row meets
    // its own counterpart. LoadApproval relies on the ordering by tx_Date to find the earliest
    // approval first.
    return std::string("select M.Re_AuthNo, ") + " M.Auth_Gibun, " + " M.term_id , " + " T.CardCompName, " +
           " T.maeipCompName, " + " T.tx_Code, " + " T.tx_Date, " + " T.StrRespMsgCode , " + " M.ins_mon, " +
           " M.amount, " + " M.msg_cd, " + " M.co_amount, " + " M.msg_cd, " + " T.RespMsg_Print1 ," +
           " T.RespMsg_Print2," + " T.RespMsg_Print3," + " M.Ms_Data ," + " T.gCompCode " +
           " from Card_infoM M inner join Card_infoT T On" + "     M.Admin_code = T.Admin_code and " +
           "     m.sl_no = T.sl_no and " + "     M.Re_AuthNo = T.Re_AuthNo " + " Where   M.Admin_Code = '" +
           db::SqlText(G_AdminCode) + "' and" + "     M.Sl_No = '" + db::SqlText(SlNo) + "' " +
           (card ? " and left(M.Auth_Gibun, 1) = '1' " : " and left(M.Auth_Gibun, 1) = '7' ") +
           "order by T.tx_Date, M.Re_AuthNo";
}

std::string ReprintLinesSql(const std::string& SlNo) {
    // Member and points come through outer joins, so a sale without a member still returns its
    // lines, with '' and 0 in those columns. The store is an inner join: a slip whose store code
    // has no match returns no lines. The two discount sums cover the whole slip and repeat on
    // every line, whereas Amt belongs to the line, 1500 x 2 giving 3000.
    return std::string("select M.Sl_No, ") + " M.Sale_Place, " + " M.subul_kind, " + " M.meachul_amt, " +
           " S.Sale_Place_Name, " + " T.G_Code , " + " T.G_Name, " + " T.G_Price , " + " T.G_Qty , " +
           " T.G_Price * T.G_Qty as Amt , " + " isnull(M.User_id , '') as User_id ," +
           " isnull(B.MName, '') as MName, " + " isnull(B.Off_ID, '') as Off_ID, " +
           " isnull(D.Deposit, 0) as Deposit, " +
           " isnull(D.Use_Deposit, 0) as Use_Deposit, " + " isnull(D.Deposit_Today, 0) as Deposit_Today, " +
           "  isnull((Select sum(G_Price) From Sale_MeachulT Where T.Admin_Code = Admin_Code and T.Sl_No = Sl_No "
           "and rtrim(ltrim(G_Name)) = '" + discount_lines::kPointsDiscountName + "' ) , 0) as TxtPointAmt ," +
           "  isnull((Select sum(G_Price) From Sale_MeachulT Where T.Admin_Code = Admin_Code and T.Sl_No = Sl_No "
           "and rtrim(ltrim(G_Name)) = '" + discount_lines::kSaleDiscountName + "' ) , 0) as TxtMeachul_Dis " +
           " from sale_meachulM M inner join Sale_MeachulT T  on" + "    M.admin_code = T.Admin_code and" +
           "    m.Sl_No = T.Sl_No" + " inner join Comm_Sale_Place_M S On " + "    M.Sale_Place = S.Sale_Place_Code and" +
           "    m.Admin_Code = s.Admin_Code " + " Left Outer Join comm_Member B On" +
           "    M.Admin_code = B.Admin_Code and " + "    M.User_Id = B.MID " +
           " Left Outer Join Comm_MeMber_Deposit_info D On " + "    B.Admin_Code = D.Admin_Code and " +
           "    B.Mid = D.Mid " + " where m.admin_code = '" + db::SqlText(G_AdminCode) + "' and m.sl_no = '" +
           db::SqlText(SlNo) + "'" + " order by T.Seq";
}

bool ReceptDataLoad(const std::string& Kind, const std::string& SlNo) {
    ClearReprintRecords();
    foundation::ErrorPathOptions options;
    options.on_failure = ClearReprintRecords;
    const bool loaded = foundation::WithErrorPath(
        [&] {
            G_Sql = ReprintApprovalSql(Kind, SlNo);
            // DbSelect reports failure by its answer, so the details are taken from vb::Err and
            // thrown to reach the error path.
            if (!DbSelect(G_Sql, 100)) throw vb::Error(vb::Err.Number, vb::Err.Description);
            LoadApproval();
            G_Sql = ReprintLinesSql(SlNo);
            if (!DbSelect(G_Sql, 100)) throw vb::Error(vb::Err.Number, vb::Err.Description);
            LoadLines();
            // Closed only after both results have been read, as the recordset may still need the
            // connection until then.
            CloseMain();
            return true;
        },
        options);
    if (!loaded) return false;
    // An approval may have been loaded even though no line was found, so the records are cleared
    // again here; this case raises no error and does not pass through on_failure.
    if (G_ReceptLines.empty()) {
        ClearReprintRecords();
        forms::MsgBox(receipts::kNothingToReprint, forms::vbOKOnly);
        return false;
    }
    return true;
}
