// Procedures of the members area: keeping a member of the online service
// locally (sp_POS_ID_Save) and a member's sales history
// (Moriq_SP_MeaChul_Member_POS_SELECT).
#include <cstdio>

#include "erp-sandbox/errors.h"
#include "erp-sandbox/procedures.h"
#include "platform/db/error.h"
#include "platform/sys/clock.h"

namespace erp_sandbox {
namespace {

// Whether `mid` names a member of the company ("" names none).
bool KnownMember(ProcContext& ctx, const std::string& company, const std::string& mid) {
    return !mid.empty() &&
           !ctx.db.Query("select 1 from Comm_Member where Admin_Code = ? and MID = ?", {company, mid}).rows.empty();
}

// The company's next number of a kind: `highest` answers the highest number
// it has used (null for none), `format` writes the next one.
std::string NextCode(ProcContext& ctx, const char* highest, const std::string& company, const char* format) {
    const db::ResultSet top = ctx.db.Query(highest, {company});
    char buf[16];
    std::snprintf(buf, sizeof buf, format, static_cast<int>(top.rows[0][0].NumberOrZero()) + 1);
    return buf;
}

// The company's next member number: "M" and six digits, one past the highest.
std::string NextMemberId(ProcContext& ctx, const std::string& company) {
    return NextCode(ctx,
                    "select max(cast(substr(MID, 2) as integer)) from Comm_Member where Admin_Code = ? and MID glob "
                    "'M[0-9]*'",
                    company, "M%06d");
}

// @Admin_code, @Mid ('' = a member not known here yet), @Off_ID, @On_ID,
// @MName, @Mtel, @Mhp, @in_user. A new member gets the next "M" number; a
// known one its number, name and contacts updated.
db::ResultSet MemberIdSave(ProcContext& ctx, const ProcArgs& a) {
    const std::string company = a.Named("Admin_code");
    std::string mid = a.Named("Mid");
    const bool known = KnownMember(ctx, company, mid);
    if (!known) {
        if (mid.empty()) mid = NextMemberId(ctx, company);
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
    a.Expect("Moriq_SP_MeaChul_Member_POS_SELECT", 2);
    return ctx.db.Query(
        "select '일자' as ij_Date, '회원' as User_Id, '회원명' as User_Name, '전표' as JNO, '입금' as ACNo, "
        "'품명' as Remk, '규격' as G_Stand, '' as G_Qty, '' as G_Price, '' as MeaChul_Amt, '' as IpKum_Amt, "
        "'' as k1, 0 as k2 "
        "union all "
        "select M.MeaChul_date, M.user_id, ifnull(M.User_name, ''), M.Sl_No, "
        "case when T.Seq = (select min(Seq) from Sale_MeaChulT X where X.Admin_Code = T.Admin_Code and X.Sl_No = "
        "T.Sl_No) then ifnull((select min(ac_no) from Acct_IpJi_Info A where A.Admin_Code = M.Admin_Code and "
        "A.sl_no = M.Sl_No), '') else '' end, "
        "ifnull(T.G_name, ''), ifnull(T.G_Stand, ''), " + SignedByKind("T.G_Qty", "T.subul_kind") + ", T.G_Price, " +
        SignedByKind("ifnull(T.Amt, T.G_Price * T.G_Qty)", "T.subul_kind") + ", "
        "case when T.Seq = (select min(Seq) from Sale_MeaChulT X where X.Admin_Code = T.Admin_Code and X.Sl_No = "
        "T.Sl_No) then ifnull((select sum(hap_amt) from Acct_IpJi_Info A where A.Admin_Code = M.Admin_Code and "
        "A.sl_no = M.Sl_No), 0) else 0 end, M.Sl_No, T.Seq "
        "from Sale_MeaChulM M inner join Sale_MeaChulT T on T.Admin_Code = M.Admin_Code and T.Sl_No = M.Sl_No "
        "where M.Admin_Code = ? and M.user_id = ? "
        "order by k1, k2",
        {a.Text(0), a.Text(1)});
}

// The company's next free grade code: two digits (more when needed), one past
// the highest numeric code it has ever used, deleted grades included.
std::string NextGradeCode(ProcContext& ctx, const std::string& company) {
    return NextCode(ctx,
                    "select max(cast(member_grade as integer)) from Comm_MemberGrade where Admin_Code = ? and "
                    "member_grade <> '' and member_grade not glob '*[^0-9]*'",
                    company, "%02d");
}

// company, grade code ('' = a new grade), grade name, discount percent, time,
// user name: a new grade stored under the next free code, a named one
// updated (or added under that code when the company has none of it).
db::ResultSet GradeSave(ProcContext& ctx, const ProcArgs& a) {
    a.Expect("SP_Pos_MemberGradeSave", 6);
    const std::string company = a.Text(0);
    std::string code = a.Text(1);
    if (code.empty()) code = NextGradeCode(ctx, company);
    ctx.db.Run(
        "insert into Comm_MemberGrade (Admin_Code, member_grade, Member_GradeName, dispercent, stts) values (?, ?, ?, "
        "?, '0') on conflict (Admin_Code, member_grade) do update set Member_GradeName = excluded.Member_GradeName, "
        "dispercent = excluded.dispercent, stts = '0'",
        {company, code, a.Text(2), a.Text(3).empty() ? db::Value(0.0) : a.positional[3]});
    return {};
}

// A typed part inside a like pattern, taken as written: "[" would open a
// character class, so it stands in one of its own (as the code finder sends it).
std::string LikeText(const std::string& typed) {
    std::string out;
    for (char c : typed) out += c == '[' ? std::string("[[]") : std::string(1, c);
    return out;
}

// company, '', name part, contact part (telephone or mobile), '': the live
// members that match, by name.
db::ResultSet MemberList(ProcContext& ctx, const ProcArgs& a) {
    a.Expect("Moriq_Sp_Comm_Member_Select", 5);
    const std::string contact = LikeText(a.Text(3));
    return ctx.db.Query(
        "select M.MID, ifnull(M.MName, '') as MName, ifnull(M.MTel, '') as MTEL, ifnull(M.MHp, '') as Mhp, "
        "ifnull(M.Off_ID, '') as OffID, ifnull(M.MSalePlaceCode, '') as MSALEPLACE, ifnull(S.Sale_Place_Name, '') "
        "as Sale_Place_Name, ifnull(M.in_date, '') as in_Date from Comm_Member M left join Comm_Sale_Place_M S on "
        "S.Admin_Code = M.Admin_Code and S.Sale_Place_Code = M.MSalePlaceCode where M.Admin_Code = ? and M.STTS <> "
        "'9' and ifnull(M.MName, '') like '%' || ? || '%' and (? = '' or ifnull(M.MTel, '') like '%' || ? || '%' "
        "or ifnull(M.MHp, '') like '%' || ? || '%') order by M.MName, M.MID",
        {a.Text(0), LikeText(a.Text(2)), contact, contact, contact});
}

// company, member number or card number: the live member with its points.
db::ResultSet MemberDetail(ProcContext& ctx, const ProcArgs& a) {
    a.Expect("Moriq_Sp_Comm_Member_Select_Detail", 2);
    return ctx.db.Query(
        "select M.MID as Mid, ifnull(M.Off_ID, '') as OffID, ifnull(M.MName, '') as Mname, ifnull(M.MHp, '') as "
        "Mhp, ifnull(M.MTel, '') as Mtel, M.MjuminNo, M.MPost, M.MAddr, M.MSex as Msex, M.MEmail as Memail, "
        "ifnull((select sum(D.DEPOSIT) from Comm_MeMber_Deposit_info D where D.Admin_Code = M.Admin_Code and "
        "D.MID = M.MID), 0) as DEPOSIT, M.Remk as REMK, ifnull(M.MSalePlaceCode, '') as MSALEPLACE, "
        "ifnull(S.Sale_Place_Name, '') as SALE_PLACE_NAME, ifnull(M.membergrade, '') as MemberGrade "
        "from Comm_Member M left join Comm_Sale_Place_M S on S.Admin_Code = M.Admin_Code and S.Sale_Place_Code = "
        "M.MSalePlaceCode where M.Admin_Code = ? and (M.MID = ? or M.Off_ID = ?) and M.STTS <> '9' "
        "order by M.MID limit 1",
        {a.Text(0), a.Text(1), a.Text(1)});
}

// 24 arguments: company, '', store, member ('' = new), card, '', name,
// resident number, birth date, calendar, sex, '', telephone, mobile, e-mail,
// post code, address, points, '0', date, user, '0', remark, grade. Answers
// the member's number.
db::ResultSet MemberSave(ProcContext& ctx, const ProcArgs& a) {
    a.Expect("Moriq_Sp_Comm_Member_SAVE", 24);
    const std::string company = a.Text(0);
    std::string mid = a.Text(3);
    // One card, one member: the ERP's key refuses a card number another live
    // member holds.
    const std::string card = a.Text(4);
    if (!card.empty() && !ctx.db.Query("select 1 from Comm_Member where Admin_Code = ? and Off_ID = ? and "
                                       "ifnull(STTS, '0') <> '9' and MID <> ?",
                                       {company, card, mid})
                              .rows.empty())
        throw db::Error(db::kErrIntegrityViolation,
                        "[ERP sandbox] Moriq_Sp_Comm_Member_SAVE: card number " + card + " is held by another member");
    const bool known = KnownMember(ctx, company, mid);
    if (!known) {
        if (mid.empty()) mid = NextMemberId(ctx, company);
        ctx.db.Run(
            "insert into Comm_Member (Admin_Code, MID, MSalePlaceCode, in_date, in_user, STTS) values (?, ?, "
            "?, ?, ?, '0')",
            {company, mid, a.Text(2), a.Text(19), a.Text(20)});
    }
    ctx.db.Run(
        "update Comm_Member set Off_ID = ?, MName = ?, MjuminNo = ?, MBirth = ?, MSex = ?, MTel = ?, MHp = ?, "
        "MEmail = ?, MPost = ?, MAddr = ?, Remk = ?, membergrade = ?, STTS = '0' where Admin_Code = ? and MID = ?",
        {a.Text(4), a.Text(6), a.Text(7), a.Text(8), a.Text(10), a.Text(12), a.Text(13), a.Text(14), a.Text(15),
         a.Text(16), a.Text(22), a.Text(23), company, mid});
    ctx.db.Run(
        "insert into Comm_MeMber_Deposit_info (Admin_Code, MID, GUBUN, DEPOSIT, RESENT_DATE) values (?, ?, '1', ?, ?) "
        "on conflict (Admin_Code, MID, GUBUN) do update set DEPOSIT = excluded.DEPOSIT",
        {company, mid, a.Text(17).empty() ? db::Value(0.0) : a.positional[17], a.Text(19)});
    return ctx.db.Query("select ? as MID", {mid});
}

}  // namespace

void RegisterMemberProcedures() {
    RegisterProcedure("Moriq_Sp_Comm_Member_Select", MemberList);
    RegisterProcedure("Moriq_Sp_Comm_Member_Select_Detail", MemberDetail);
    RegisterProcedure("Moriq_Sp_Comm_Member_SAVE", MemberSave);
    RegisterProcedure("SP_Pos_MemberGradeSave", GradeSave);
    RegisterProcedure("sp_POS_ID_Save", MemberIdSave);
    RegisterProcedure("Moriq_SP_MeaChul_Member_POS_SELECT", MemberHistory);
}

}  // namespace erp_sandbox
