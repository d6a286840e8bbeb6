// Procedures the sale posting calls: the sale line, the payment entry, the
// cancellation of a slip and the registration of a pseudo-goods.
#include <cstdio>
#include <cstdlib>

#include "erp-sandbox/errors.h"
#include "erp-sandbox/procedures.h"
#include "erp-sandbox/tsql_dates.h"
#include "platform/db/error.h"
#include "platform/sys/clock.h"

namespace erp_sandbox {
namespace {

// This area's own failures (besides the shared table of errors.h).
// The stock-movement kind of a sale return ("매출반품").
constexpr const char* kSaleReturn = "212";

enum class PostingFailure { NoSlip, AlreadyCancelled };
[[noreturn]] void Fail(PostingFailure f, const std::string& slip) {
    static const char* const texts[] = {"slip %s does not exist", "slip %s is already cancelled"};
    char buf[160];
    std::snprintf(buf, sizeof buf, texts[static_cast<int>(f)], slip.c_str());
    throw db::Error(db::kErrErrorsInCommand, std::string("[ERP sandbox] ") + buf);
}

// The clock's day as "yyyymmdd".
std::string DayText() {
    const vb::Date d = sys::Now();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.year, d.month, d.day);
    return buf;
}

// 16 arguments: company, slip, warehouse, kind, goods, barcode, name,
// standard, price, quantity, '', '', '1', price, user, time.
db::ResultSet SaleLine(ProcContext& ctx, const ProcArgs& a) {
    a.Expect("Moriq_Sp_Sale_MeaChulT_POS_Insert", 16);
    CheckDateArgument("Moriq_Sp_Sale_MeaChulT_POS_Insert", a.Text(15));
    const db::ResultSet head =
        ctx.db.Query("select 1 from Sale_MeaChulM where Admin_Code = ? and Sl_No = ?", {a.Text(0), a.Text(1)});
    if (head.rows.empty()) Fail(PostingFailure::NoSlip, a.Text(1));
    ctx.db.Run(
        "insert into Sale_MeaChulT (Admin_Code, Sl_No, Seq, ChangGo_Code, Subul_kind, G_Code, Barcode, G_Name, "
        "G_Stand, G_Price, G_Qty, Amt, Dis_Gu, in_user, in_date, PanMeaDanGa, stts) select ?, ?, ifnull(max(Seq), 0) + 1, "
        "?, ?, ?, ?, ?, ?, ?, ?, ? * ?, ?, ?, ?, ?, '0' from Sale_MeaChulT where Admin_Code = ? and Sl_No = ?",
        {a.Text(0), a.Text(1), a.Text(2), a.Text(3), a.Text(4), a.Text(5), a.Text(6), a.Text(7), a.positional[8],
         a.positional[9], a.positional[8], a.positional[9], a.Text(12), a.Text(14), a.Text(15), a.positional[13], a.Text(0),
         a.Text(1)});
    return {};
}

// 18 arguments, see the posting's payment entries; answers AC_NO.
db::ResultSet PaymentEntry(ProcContext& ctx, const ProcArgs& a) {
    a.Expect("Moriq_SP_ACCT_IPJI_INFO_POS_INSERT", 18);
    CheckDateArgument("Moriq_SP_ACCT_IPJI_INFO_POS_INSERT", a.Text(2));
    ctx.db.Run(
        "insert into Acct_IpJi_Info (Admin_Code, ac_no, ac_date, sl_no, comp_no, subul_kind, remk, bank_code, "
        "bank_name, card_code, card_gano, card_name, etc, vat_amt, supply_amt, hap_amt, in_user, stts, in_date) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {a.Text(0), a.Text(1), a.Text(2), a.Text(3), a.Text(4), a.Text(5), a.Text(6), a.Text(7), a.Text(8), a.Text(9),
         a.Text(10), a.Text(11), a.Text(12), a.positional[13], a.positional[14], a.positional[15], a.Text(16),
         a.Text(17), NowText()});
    return ctx.db.Query("select ? as AC_NO", {a.Text(1)});
}

// company, slip, 'POS': writes the cancelling slip, marks the cancelled header
// and answers the new slip. The slip is a return of the sale, as the ERP books
// one: its header and every line of kind 212 (sale return), the lines with
// the quantities and amounts sold (the kind says they come back), the header
// with the amount turned negative, dated and timed when the refund was made.
db::ResultSet CancelSlip(ProcContext& ctx, const ProcArgs& a) {
    a.Expect("Moriq_Sp_Sale_MeaChulMT_Cancel", 3);
    const std::string company = a.Text(0), slip = a.Text(1);
    const db::ResultSet head = ctx.db.Query(
        "select ifnull(OffSet_Sl_No, '') from Sale_MeaChulM where Admin_Code = ? and Sl_No = ?", {company, slip});
    if (head.rows.empty()) Fail(PostingFailure::NoSlip, slip);
    if (!head.rows[0][0].TextOrEmpty().empty()) Fail(PostingFailure::AlreadyCancelled, slip);
    const std::string day = DayText();
    const db::ResultSet max =
        ctx.db.Query("select ifnull(max(Sl_No), '') from Sale_MeaChulM where Admin_Code = ? and Sl_No like ?",
                     {company, "OT" + day + "%"});
    const std::string top = max.rows[0][0].TextOrEmpty();
    char seq[16];
    std::snprintf(seq, sizeof seq, "%04d", top.size() >= 4 ? std::atoi(top.substr(top.size() - 4).c_str()) + 1 : 1);
    const std::string fresh = "OT" + day + seq;
    const std::string now = NowText();
    ctx.db.Run(
        "insert into Sale_MeaChulM (Admin_Code, Sl_No, Site_Code, MeaChul_date, Jumun_Gu, Comp_no, user_id, "
        "User_name, MeaChul_Amt, Beasong_Stts, Beasong_date, ipKum_Stts, ipKum_Gu, ipkum_date, Subul_kind, "
        "Pakage_Gu, Jumun_Route, stts, Remk, Sale_Place, vatYN, Jumun_Date, Jumun_Time, in_user, in_date, "
        "OffSet_Sl_No) select Admin_Code, ?, Site_Code, substr(?, 1, 10), Jumun_Gu, Comp_no, user_id, User_name, "
        "-MeaChul_Amt, Beasong_Stts, Beasong_date, ipKum_Stts, ipKum_Gu, ipkum_date, ?, Pakage_Gu, "
        "Jumun_Route, stts, 'POS 매출취소', Sale_Place, vatYN, substr(?, 1, 10), substr(?, 12, 8), in_user, ?, Sl_No "
        "from Sale_MeaChulM where Admin_Code = ? and Sl_No = ?",
        {fresh, now, kSaleReturn, now, now, now, company, slip});
    ctx.db.Run(
        "insert into Sale_MeaChulT (Admin_Code, Sl_No, Seq, ChangGo_Code, Subul_kind, G_Code, Barcode, G_Name, "
        "G_Stand, G_Price, G_Qty, Amt, Dis_Gu, in_user, in_date, PanMeaDanGa, stts) select Admin_Code, ?, Seq, "
        "ChangGo_Code, ?, G_Code, Barcode, G_Name, G_Stand, G_Price, G_Qty, Amt, Dis_Gu, in_user, ?, "
        "PanMeaDanGa, '0' from Sale_MeaChulT "
        "where Admin_Code = ? and Sl_No = ?",
        {fresh, kSaleReturn, now, company, slip});
    ctx.db.Run("update Sale_MeaChulM set OffSet_Sl_No = ? where Admin_Code = ? and Sl_No = ?", {fresh, company, slip});
    return ctx.db.Query("select ? as Sl_No", {fresh});
}

// 17 arguments: company, code, pseudo code, name, ... Answers the goods code
// to use: the existing one for a name already registered, so a second
// registration never makes a second goods.
db::ResultSet RegisterGoods(ProcContext& ctx, const ProcArgs& a) {
    a.Expect("Moriq_Sp_Comm_Goods_Mall_Insert_Power", 17);
    CheckDateArgument("Moriq_Sp_Comm_Goods_Mall_Insert_Power", a.Text(9));
    const db::ResultSet known =
        ctx.db.Query("select G_Code from Comm_Goods where Admin_Code = ? and G_Name = ? order by G_Code limit 1",
                     {a.Text(0), a.Text(3)});
    if (!known.rows.empty()) return known;
    ctx.db.Run(
        "insert into Comm_Goods (Admin_Code, G_Code, G_OnCode, G_Name, G_Stand, DaiPyo_YN, Point, stts, in_date) "
        "values (?, ?, ?, ?, ?, ?, 0, '0', ?)",
        {a.Text(0), a.Text(1), a.Text(2), a.Text(3), a.Text(7), a.Text(15), a.Text(9)});
    return ctx.db.Query("select ? as G_Code", {a.Text(1)});
}

}  // namespace

void RegisterPostingProcedures() {
    RegisterProcedure("Moriq_Sp_Sale_MeaChulT_POS_Insert", SaleLine);
    RegisterProcedure("Moriq_SP_ACCT_IPJI_INFO_POS_INSERT", PaymentEntry);
    RegisterProcedure("Moriq_Sp_Sale_MeaChulMT_Cancel", CancelSlip);
    RegisterProcedure("Moriq_Sp_Comm_Goods_Mall_Insert_Power", RegisterGoods);
}

}  // namespace erp_sandbox
