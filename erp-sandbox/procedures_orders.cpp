// Procedures of the held orders and of the earlier-sales list: the held
// order's master (answers its number) and lines, the list of held orders, and
// Sp_POS_Select's "매출조회".
#include <cstdio>
#include <cstdlib>

#include "erp-sandbox/errors.h"
#include "erp-sandbox/procedures.h"
#include "erp-sandbox/tsql_dates.h"
#include "platform/sys/clock.h"

namespace erp_sandbox {
namespace {

// A new held number of the day: "BR" yyyymmdd and a 4-digit sequence.
std::string NewHeldNumber(ProcContext& ctx, const std::string& company) {
    const vb::Date d = sys::Now();
    char day[16];
    std::snprintf(day, sizeof day, "BR%04d%02d%02d", d.year, d.month, d.day);
    const db::ResultSet max =
        ctx.db.Query("select ifnull(max(Br_No), '') from Sale_MeaChulM_POS_BoRyu where Admin_Code = ? and Br_No like ?",
                     {company, std::string(day) + "%"});
    const std::string top = max.rows[0][0].TextOrEmpty();
    char seq[16];
    std::snprintf(seq, sizeof seq, "%04d", top.size() >= 4 ? std::atoi(top.substr(top.size() - 4).c_str()) + 1 : 1);
    return day + std::string(seq);
}

// 15 arguments: company, held number ('' for a new order), store, user, date,
// time, route, member id, member name, amount, '', '', remark, '', status.
// An order held before keeps its number; answers Br_No.
db::ResultSet HeldMaster(ProcContext& ctx, const ProcArgs& a) {
    a.Expect("Moriq_Sp_SALE_MEACHULM_POS_BORYU_SAVE", 15);
    CheckDateArgument("Moriq_Sp_SALE_MEACHULM_POS_BORYU_SAVE", a.Text(4));
    const std::string company = a.Text(0);
    std::string brNo = a.Text(1);
    const bool known = !brNo.empty() && !ctx.db
                                             .Query(
                                                 "select 1 from Sale_MeaChulM_POS_BoRyu where Admin_Code = ? and "
                                                 "Br_No = ?",
                                                 {company, brNo})
                                             .rows.empty();
    if (!known) {
        if (brNo.empty()) brNo = NewHeldNumber(ctx, company);
        ctx.db.Run("insert into Sale_MeaChulM_POS_BoRyu (Admin_Code, Br_No) values (?, ?)", {company, brNo});
    }
    ctx.db.Run(
        "update Sale_MeaChulM_POS_BoRyu set Sale_Place = ?, In_User = ?, Br_Date = ?, MeaChul_Date = ?, "
        "MeaChul_Time = ?, Jumun_Route = ?, User_ID = ?, User_Name = ?, MeaChul_Amt = ?, Remk = ?, stts = ?, "
        "in_date = ? where Admin_Code = ? and Br_No = ?",
        {a.Text(2), a.Text(3), a.Text(4), a.Text(4), a.Text(5), a.Text(6), a.Text(7), a.Text(8), a.Text(9), a.Text(12),
         a.Text(14), NowText(), company, brNo});
    return ctx.db.Query("select ? as Br_No", {brNo});
}

// 18 arguments: company, held number, store, user, date, warehouse code and
// name, kind code and name, barcode, goods code, name, standard, maker, price,
// list price, quantity, status. The line goes after the order's last one.
db::ResultSet HeldLine(ProcContext& ctx, const ProcArgs& a) {
    a.Expect("Moriq_Sp_SALE_MEACHULT_POS_BORYU_SAVE", 18);
    CheckDateArgument("Moriq_Sp_SALE_MEACHULT_POS_BORYU_SAVE", a.Text(4));
    ctx.db.Run(
        "insert into Sale_MeaChulT_POS_BoRyu (Admin_Code, Br_No, Seq, Sale_Place, in_User, in_Date, ChangGo_Code, "
        "ChangGo_name, subul_kind, subul_kind_name, G_Oncode, G_Code, G_name, G_Stand, G_Mfname, G_Price, "
        "PanMeaDanGa, G_Qty, stts) select ?, ?, ifnull(max(Seq), 0) + 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ? from Sale_MeaChulT_POS_BoRyu where Admin_Code = ? and "
        "Br_No = ?",
        {a.Text(0),  a.Text(1),  a.Text(2),  a.Text(3),  a.Text(4),  a.Text(5),  a.Text(6),
         a.Text(7),  a.Text(8),  a.Text(9),  a.Text(10), a.Text(11), a.Text(12), a.Text(13),
         a.Text(14), a.Text(15), a.Text(16), a.Text(17), a.Text(0),  a.Text(1)});
    return {};
}

// 7 arguments: company, store, user, from, to, goods name part, 'Y' to list
// the completed orders too. One row per held order with its first goods and
// the number of lines.
db::ResultSet HeldList(ProcContext& ctx, const ProcArgs& a) {
    a.Expect("Moriq_Sp_SALE_MEACHUL_POS_BORYU_SELECT", 7);
    for (size_t i : {3, 4}) CheckDateArgument("Moriq_Sp_SALE_MEACHUL_POS_BORYU_SELECT", a.Text(i));
    return ctx.db.Query(
        "select M.Br_No as BR_No, ifnull(M.OffSet_Sl_No, '') as Offset_Sl_No, ifnull(M.MeaChul_Date, '') as "
        "MEACHUL_DATE, ifnull(M.MeaChul_Time, '') as MEACHUL_Time, (select count(*) from Sale_MeaChulT_POS_BoRyu T "
        "where T.Admin_Code = M.Admin_Code and T.Br_No = M.Br_No) as Cnt, ifnull((select T.G_name from "
        "Sale_MeaChulT_POS_BoRyu T where T.Admin_Code = M.Admin_Code and T.Br_No = M.Br_No order by T.Seq limit 1), "
        "'') as GName, M.MeaChul_Amt as MEACHUL_AMT, ifnull(M.In_User, '') as In_user, ifnull(M.User_ID, '') as "
        "USER_ID, ifnull(M.User_Name, '') as User_Name from Sale_MeaChulM_POS_BoRyu M where M.Admin_Code = ? and "
        "ifnull(M.Sale_Place, '') = ? and M.MeaChul_Date between ? and ? and (? = 'Y' or ifnull(M.OffSet_Sl_No, "
        "'') = '') and (? = '' or exists (select 1 from Sale_MeaChulT_POS_BoRyu T where T.Admin_Code = "
        "M.Admin_Code and T.Br_No = M.Br_No and T.G_name like '%' || ? || '%')) and M.stts <> '9' "
        "order by M.Br_No",
        {a.Text(0), a.Text(1), a.Text(3), a.Text(4), a.Text(6), a.Text(5), a.Text(5)});
}

// Sp_POS_Select "매출조회": the store's sales between @startDate and
// @endDate, of one member (@user) or all, or the one slip @Sl_No; with the
// goods name of the slip's first line, the kind's name, the first payment
// entry and how many card, cash and points entries the slip has.
db::ResultSet EarlierSales(ProcContext& ctx, const ProcArgs& a) {
    for (const char* date : {"startDate", "endDate"}) CheckDateArgument("Sp_POS_Select 매출조회", a.Named(date));
    return ctx.db.Query(
        "select M.Sl_No, ifnull(M.User_name, '') as User_Name, ifnull(M.user_id, '') as USer_ID, M.MeaChul_date "
        "as MeaChul_Date, ifnull(M.Jumun_Time, '') as Jumun_time, "
        "ifnull((select T.G_name from Sale_MeaChulT T where T.Admin_Code = M.Admin_Code and T.Sl_No = M.Sl_No "
        "order by T.Seq limit 1), '') as S_name, "
        "M.MeaChul_Amt, ifnull(K.Name, '') as Subul_Kind_Name, ifnull(M.Subul_kind, '') as Subul_Kind, "
        "ifnull((select min(A.ac_no) from Acct_IpJi_Info A where A.Admin_Code = M.Admin_Code and A.sl_no = "
        "M.Sl_No), '') as AC_No, "
        "(select count(*) from Acct_IpJi_Info A where A.Admin_Code = M.Admin_Code and A.sl_no = M.Sl_No and "
        "A.subul_kind = '723') as Card_Cnt, "
        "(select count(*) from Acct_IpJi_Info A where A.Admin_Code = M.Admin_Code and A.sl_no = M.Sl_No and "
        "A.subul_kind in ('721', '722')) as Cash_Cnt, "
        "(select count(*) from Sale_MeaChulT T where T.Admin_Code = M.Admin_Code and T.Sl_No = M.Sl_No and "
        "T.G_name like '%적립금%') as Point_Cnt, "
        "case when ifnull(M.OffSet_Sl_No, '') <> '' then 'C' else '' end as i_cancel "
        "from Sale_MeaChulM M left join Comm_CodeX K on K.Admin_Code = M.Admin_Code and K.Kind = '002' "
        "and K.Code = M.Subul_kind where M.Admin_Code = ? and ifnull(M.Sale_Place, '') = ? and (? = '' or "
        "M.user_id = ?) and ((? <> '' and M.Sl_No = ?) or (? = '' and M.MeaChul_date between ? and ?)) "
        "order by M.Sl_No desc",
        {a.Named("Admin_Code"), a.Named("Sale_Place"), a.Named("user"), a.Named("user"), a.Named("Sl_No"),
         a.Named("Sl_No"), a.Named("Sl_No"), a.Named("startDate"), a.Named("endDate")});
}

}  // namespace

void RegisterOrderProcedures() {
    RegisterProcedure("Moriq_Sp_SALE_MEACHULM_POS_BORYU_SAVE", HeldMaster);
    RegisterProcedure("Moriq_Sp_SALE_MEACHULT_POS_BORYU_SAVE", HeldLine);
    RegisterProcedure("Moriq_Sp_SALE_MEACHUL_POS_BORYU_SELECT", HeldList);
    RegisterPosSelectMode("매출조회", EarlierSales);
}

}  // namespace erp_sandbox
