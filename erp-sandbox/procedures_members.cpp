// Procedures of the members area: keeping a member of the online service
// locally (sp_POS_ID_Save) and a member's sales history
// (Moriq_SP_MeaChul_Member_POS_SELECT).
#include <cstdio>

#include "erp-sandbox/errors.h"
#include "erp-sandbox/procedures.h"
#include "platform/sys/clock.h"

namespace erp_sandbox {
namespace {

void ExpectArgs(const char* name, const ProcArgs& a, size_t n) {
    if (a.positional.size() != n)
        Raise(Failure::ArgumentCount, {name, std::to_string(n), std::to_string(a.positional.size())});
}

// @Admin_code, @Mid ('' = a member not known here yet), @Off_ID, @On_ID,
// @MName, @Mtel, @Mhp, @in_user. A new member gets the next "M" number; a
// known one its number, name and contacts updated.
db::ResultSet MemberIdSave(ProcContext& ctx, const ProcArgs& a) {
    const std::string company = a.Named("Admin_code");
    std::string mid = a.Named("Mid");
    const bool known =
        !mid.empty() &&
        !ctx.db.Query("select 1 from Comm_Member where Admin_Code = ? and MID = ?", {company, mid}).rows.empty();
    if (!known) {
        if (mid.empty()) {
            const db::ResultSet top = ctx.db.Query(
                "select ifnull(max(cast(substr(MID, 2) as integer)), 0) + 1 from Comm_Member where Admin_Code = ? "
                "and MID glob 'M[0-9]*'",
                {company});
            char buf[16];
            std::snprintf(buf, sizeof buf, "M%06d", static_cast<int>(top.rows[0][0].NumberOrZero()));
            mid = buf;
        }
        const vb::Date d = sys::Now();
        char day[16];
        std::snprintf(day, sizeof day, "%04d-%02d-%02d", d.year, d.month, d.day);
        ctx.db.Run("insert into Comm_Member (Admin_Code, MID, in_date, membergrade, STTS) values (?, ?, ?, '01', '0')",
                   {company, mid, std::string(day)});
    }
    ctx.db.Run(
        "update Comm_Member set Off_ID = ?, ON_ID = ?, MName = ?, MTel = ?, MHp = ? where Admin_Code = ? and MID = ?",
        {a.Named("Off_ID"), a.Named("On_ID"), a.Named("MName"), a.Named("Mtel"), a.Named("Mhp"), company, mid});
    return ctx.db.Query("select ? as MID", {mid});
}

// company, member: a heading row, then the member's sale lines by date with
// the payments of each slip on its first line.
db::ResultSet MemberHistory(ProcContext& ctx, const ProcArgs& a) {
    ExpectArgs("Moriq_SP_MeaChul_Member_POS_SELECT", a, 2);
    return ctx.db.Query(
        "select '일자' as ij_Date, '회원' as User_Id, '회원명' as User_Name, '전표' as JNO, '입금' as ACNo, "
        "'품명' as Remk, '규격' as G_Stand, '' as G_Qty, '' as G_Price, '' as MeaChul_Amt, '' as IpKum_Amt, "
        "'' as k1, 0 as k2 "
        "union all "
        "select M.MeaChul_date, M.user_id, ifnull(M.User_name, ''), M.Sl_No, "
        "case when T.Seq = (select min(Seq) from Sale_MeaChulT X where X.Admin_Code = T.Admin_Code and X.Sl_No = "
        "T.Sl_No) then ifnull((select min(ac_no) from Acct_IpJi_Info A where A.Admin_Code = M.Admin_Code and "
        "A.sl_no = M.Sl_No), '') else '' end, "
        "ifnull(T.G_name, ''), ifnull(T.G_Stand, ''), T.G_Qty, T.G_Price, ifnull(T.Amt, T.G_Price * T.G_Qty), "
        "case when T.Seq = (select min(Seq) from Sale_MeaChulT X where X.Admin_Code = T.Admin_Code and X.Sl_No = "
        "T.Sl_No) then ifnull((select sum(hap_amt) from Acct_IpJi_Info A where A.Admin_Code = M.Admin_Code and "
        "A.sl_no = M.Sl_No), 0) else 0 end, M.Sl_No, T.Seq "
        "from Sale_MeaChulM M inner join Sale_MeaChulT T on T.Admin_Code = M.Admin_Code and T.Sl_No = M.Sl_No "
        "where M.Admin_Code = ? and M.user_id = ? "
        "order by k1, k2",
        {a.Text(0), a.Text(1)});
}

// company, grade code, grade name, discount percent, time, user name: the
// grade written, a new one added.
db::ResultSet GradeSave(ProcContext& ctx, const ProcArgs& a) {
    ExpectArgs("SP_Pos_MemberGradeSave", a, 6);
    ctx.db.Run(
        "insert into Comm_MemberGrade (Admin_Code, member_grade, Member_GradeName, dispercent, stts) values (?, ?, ?, "
        "?, '0') on conflict (Admin_Code, member_grade) do update set Member_GradeName = excluded.Member_GradeName, "
        "dispercent = excluded.dispercent, stts = '0'",
        {a.Text(0), a.Text(1), a.Text(2), a.Text(3).empty() ? db::Value(0.0) : a.positional[3]});
    return {};
}

}  // namespace

void RegisterMemberProcedures() {
    RegisterProcedure("SP_Pos_MemberGradeSave", GradeSave);
    RegisterProcedure("sp_POS_ID_Save", MemberIdSave);
    RegisterProcedure("Moriq_SP_MeaChul_Member_POS_SELECT", MemberHistory);
}

}  // namespace erp_sandbox
