// Procedures the sale screen's start-up calls: Sp_POS_Select's modes, the
// walk-in customer insert, the store cash account, the offline card
// information.
#include <cstdio>

#include "erp-sandbox/errors.h"
#include "erp-sandbox/procedures.h"
#include "erp-sandbox/tsql_dates.h"
#include "platform/db/error.h"
#include "platform/sys/clock.h"

namespace erp_sandbox {
namespace {

// Formats the platform clock's date with zero padding, for example 2024-03-05, so that dates held
// as text also sort in date order. PartnerInsert uses it when no open date is given.
std::string Today() {
    const vb::Date d = sys::Now();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

db::ResultSet SystemId(ProcContext& ctx, const ProcArgs& a) {
    return ctx.db.Query("select sp_code from Comm_System_Info where Admin_Code = ?", {a.Named("Admin_Code")});
}

db::ResultSet Stores(ProcContext& ctx, const ProcArgs& a) {
    return ctx.db.Query(
        "select Sale_Place_Code, Sale_Place_Name from "
        "Comm_Sale_Place_M where Admin_Code = ? and stts = '0' "
        "order by Sale_Place_Code",
        {a.Named("Admin_Code")});
}

db::ResultSet Warehouses(ProcContext& ctx, const ProcArgs& a) {
    // The left join keeps a warehouse that has no name entry under Kind '010' and answers '' as
    // its name; an inner join would drop it from the list. A link in use carries Stts '1' here,
    // whereas the stores and partners in this file are selected with stts '0'.
    return ctx.db.Query(
        "select W.ChangGo_Code as CHANGGO_CODE, ifnull(C.Name, "
        "'') as CHANGGO_NAME "
        "from Comm_Sale_Place_ChangGo W left join Comm_CodeX C "
        "on C.Admin_Code = W.Admin_Code and C.Kind = '010' "
        "and C.Code = W.ChangGo_Code "
        "where W.Admin_Code = ? and W.Sale_Place_Code = ? and "
        "W.Stts = '1' order by W.ChangGo_Code",
        {a.Named("Admin_Code"), a.Named("Sale_Place")});
}

db::ResultSet WalkInCustomer(ProcContext& ctx, const ProcArgs& a) {
    // Matches the exact name, so a renamed customer is no longer found and the answer has no rows.
    // Among several with that name, the lowest code wins.
    return ctx.db.Query(
        "select GereaChei_Code from Comm_GereaChei where "
        "Admin_Code = ? and GereaChei_Name = 'POS 일반소비자' "
        "and stts = '0' order by GereaChei_Code limit 1",
        {a.Named("Admin_Code")});
}

db::ResultSet Settings(ProcContext& ctx, const ProcArgs& a) {
    // A store set in Set_SalePlaceCode overrides the row's own Sale_Place_Code. nullif turns ''
    // into null so that ifnull can fall back: 'S2' over 'S1' answers 'S2', while '' or null over
    // 'S1' answers 'S1'.
    return ctx.db.Query(
        "select Goods_DisYul, Point_Yul, SpsColGuBun, GName, Gsano, GCeo, GAddr, "
        "GTel, Remk1, Remk2, Remk3, Remk4, "
        "PointUse, Member_Find_Len, PosButtonGubun, Set_ChangGoCode, CardUSe_YN, "
        "Card_ip, Card_Port, Termid, "
        "TermVersion, Pos_PanDanGu, PrinterKind, PortKind, Point_Gubun, "
        "Point_Location, Point_Search_Url, "
        "Point_Minus_Url, Point_Update, meachulTodayView, "
        "ifnull(nullif(Set_SalePlaceCode, ''), Sale_Place_Code) as Sale_Place_Code, SiJea_Amt "
        "from Comm_Pos_info where Admin_Code = ? and User_ID = ? and stts <> '9'",
        {a.Named("Admin_Code"), a.Named("user")});
}

db::ResultSet CloseTime(ProcContext& ctx, const ProcArgs& a) {
    // A store without a closing time answers one row holding ''; an unknown store answers no row
    // at all.
    return ctx.db.Query(
        "select ifnull(close_time, '') as close_time from "
        "Comm_Sale_Place_M where Admin_Code = ? and "
        "Sale_Place_Code = ?",
        {a.Named("Admin_Code"), a.Named("Sale_Place")});
}

// Today's sales of the store and user: by order date from midnight ('0시'),
// or by business date ('-시', a closing time before midnight).
db::ResultSet TodaySales(ProcContext& ctx, const ProcArgs& a, const char* dateColumn) {
    CheckDateArgument("Sp_POS_Select", a.Named("startDate"));
    // A column name cannot be bound as a parameter, so it is joined into the text; dateColumn must
    // stay one of the literals given at registration. The sum has no group by, so one row comes
    // back even without sales, with a null amount.
    return ctx.db.Query(std::string("select sum(MeaChul_Amt) as MeaChul_Amt from Sale_MeaChulM "
                                    "where Admin_Code = ? "
                                    "and Sale_Place = ? and in_user = ? and stts = '0' and ") +
                            dateColumn + " = ?",
                        {a.Named("Admin_Code"), a.Named("Sale_Place"), a.Named("user"), a.Named("startDate")});
}

// exec Moriq_Sp_Comm_GereaChei_B2B_Insert 'company', 'name', sa_no, ceo, tel, fax, addr, 'gubun', hp, email,
// 'open date', remark: creates a partner under the next free code and answers that code.
db::ResultSet PartnerInsert(ProcContext& ctx, const ProcArgs& a) {
    a.Expect("Moriq_Sp_Comm_GereaChei_B2B_Insert", 12);
    CheckDateArgument("Moriq_Sp_Comm_GereaChei_B2B_Insert", a.Text(10));
    const std::string company = a.Text(0);
    // The cast compares the codes as numbers: as text, G9999 would rank above G10000 and the next
    // code would repeat. Partners of any stts count, so a code still held by an inactive one is
    // not given out again.
    const db::ResultSet last = ctx.db.Query(
        "select ifnull(max(cast(substr(GereaChei_Code, 2) as "
        "integer)), 0) from Comm_GereaChei where Admin_Code = ? "
        "and GereaChei_Code like 'G%'",
        {company});
    // A company without G codes gets 0 from ifnull and so starts at 1; a highest code of G0041
    // gives 42.
    const long long next = last.rows.empty() ? 1 : static_cast<long long>(last.rows[0][0].NumberOrZero()) + 1;
    char code[32];
    // Four digits are a minimum width: 42 becomes G0042, and 10000 becomes G10000 uncut.
    std::snprintf(code, sizeof code, "G%04lld", next);
    // The new row gets stts '0', which WalkInCustomer requires, so a partner inserted under the
    // walk-in name can be found by that mode afterwards.
    ctx.db.Run(
        "insert into Comm_GereaChei (Admin_Code, GereaChei_Code, "
        "GereaChei_Name, Sa_No, Ceo, Tel, Fax, Addr, Gubun, "
        "Hp, Email, Open_Date, Remk, stts) values (?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, '0')",
        {company, std::string(code), a.Text(1), a.Text(2), a.Text(3), a.Text(4), a.Text(5), a.Text(6), a.Text(7),
         a.Text(8), a.Text(9), a.Text(10).empty() ? Today() : a.Text(10), a.Text(11)});
    return ctx.db.Query("select ? as GereaChei_Code", {std::string(code)});
}

// exec sp_POS_CASH_BANK_Check 'company', 'store': the store's cash account.
db::ResultSet CashBank(ProcContext& ctx, const ProcArgs& a) {
    // With several accounts in use the lowest Bank_Code is answered; with none, the result is
    // empty.
    return ctx.db.Query(
        "select Bank_Code, Bank_Name from Comm_Cash_Bank where "
        "Admin_Code = ? and Sale_Place_Code = ? and "
        "stts = '0' order by Bank_Code limit 1",
        {a.Text(0), a.Text(1)});
}

// Exec Moriq_sp_POS_OffLine_Cardinfo_Cretate 'company': prepares the card
// information a till uses without the card host. The sandbox keeps none; it
// checks the company and answers no rows.
db::ResultSet OfflineCardInfo(ProcContext& ctx, const ProcArgs& a) {
    const db::ResultSet known = ctx.db.Query("select 1 from Comm_System_Info where Admin_Code = ?", {a.Text(0)});
    if (known.rows.empty()) Raise(Failure::UnknownCompany, {"Moriq_sp_POS_OffLine_Cardinfo_Cretate", a.Text(0)});
    return {};
}

}  // namespace

void RegisterSaleScreenProcedures() {
    RegisterPosSelectMode("시스템아이디", SystemId);
    RegisterPosSelectMode("사용매장", Stores);
    RegisterPosSelectMode("사용창고", Warehouses);
    RegisterPosSelectMode("POS용거래처", WalkInCustomer);
    RegisterPosSelectMode("설정조회", Settings);
    RegisterPosSelectMode("마감시간", CloseTime);
    // The lambda fixes the date column, since a mode handler takes only the context and the
    // arguments. A sale with Jumun_Date 2024-05-02 and MeaChul_date 2024-05-01 counts here for
    // startDate 2024-05-02, and in the next mode for 2024-05-01.
    RegisterPosSelectMode("금일판매금액0시",
                          [](ProcContext& ctx, const ProcArgs& a) { return TodaySales(ctx, a, "Jumun_Date"); });
    RegisterPosSelectMode("금일판매금액-시",
                          [](ProcContext& ctx, const ProcArgs& a) { return TodaySales(ctx, a, "MeaChul_date"); });
    RegisterProcedure("Moriq_Sp_Comm_GereaChei_B2B_Insert", PartnerInsert);
    RegisterProcedure("sp_POS_CASH_BANK_Check", CashBank);
    RegisterProcedure("Moriq_sp_POS_OffLine_Cardinfo_Cretate", OfflineCardInfo);
}

}  // namespace erp_sandbox
