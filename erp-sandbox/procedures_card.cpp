// The payment dialog's approval record: SP_POS_CardinfoM_Save with its 50
// positional arguments fills one Card_infoM and one Card_infoT row.
#include "erp-sandbox/errors.h"
#include "erp-sandbox/procedures.h"

#include <string>

namespace erp_sandbox {
namespace {

// Arguments 1 to 4 and 48 to 50 go into both rows; 5 to 29 belong to Card_infoM alone and 30 to 47
// to Card_infoT alone.
db::ResultSet CardInfoSave(ProcContext& ctx, const ProcArgs& a) {
    a.Expect("SP_POS_CardinfoM_Save", 50);
    // Here n counts from 1, as the procedure's argument list does, while ProcArgs counts from 0.
    // NULL is stored as "".
    auto t = [&](int n) { return db::Value(a.Text(static_cast<size_t>(n - 1))); };
    // The leading "0" lets an empty amount through: "" becomes "0", where std::stod would throw on
    // empty text, and "1500" becomes "01500", still 1500.
    auto money = [&](int n) { return db::Value(std::stod("0" + a.Text(static_cast<size_t>(n - 1)))); };
    // The values must stay in the order of the column list. Saving a row with the same key again
    // replaces it.
    ctx.db.Run(
        "insert or replace into Card_infoM (admin_code, sl_no, re_authno, auth_gibun, version, msg_cd, term_id, "
        "tx_type, ms_data, filler32, ins_mon, amount, svcAmt, taxAmt, otx_dt, re_auth_no, org_flag, org_code, "
        "org_term_id, org_tx_type, org_ms_data, org_filler32, org_ins_mon, co_amount, co_svcAmt, co_taxAmt, "
        "org_otx_dt, org_re_authno, org_filler2, stts, in_date, in_user) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {t(1),      t(2),      t(3),      t(4),      t(5),  t(6),  t(7),  t(8),  t(9),  t(10), t(11),
         money(12), money(13), money(14), t(15),     t(16), t(17), t(18), t(19), t(20), t(21), t(22),
         t(23),     money(24), money(25), money(26), t(27), t(28), t(29), t(48), t(49), t(50)});
    ctx.db.Run(
        "insert or replace into Card_infoT (Admin_code, sl_no, Re_AuthNo, auth_gibun, StrRespMsgCode, Aux1, "
        "CardCompName, gCompCode, maeipCompName, tx_Date, tx_Code, Aux2, Aux3, Etc1, Etc2, RespMsg, Aux4, "
        "RespMsg_Print1, RespMsg_Print2, RespMsg_Print3, Aux5, Etc3, stts, in_date, in_user) values (?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {t(1),  t(2),  t(3),  t(4),  t(30), t(31), t(32), t(33), t(34), t(35), t(36), t(37), t(38),
         t(39), t(40), t(41), t(42), t(43), t(44), t(45), t(46), t(47), t(48), t(49), t(50)});
    // The caller gets a result without columns or rows.
    return {};
}

// SP_POS_CardinfoM_Save: ms_data (9) and org_ms_data (21).
constexpr text::CardField kCardDataArguments[] = {{"SP_POS_CardinfoM_Save", 9}, {"SP_POS_CardinfoM_Save", 21}};

}  // namespace

// The positions count from 1 like t(n) above, so a change in the argument order has to be made in
// both places. The array is static, so the span stays valid.
std::span<const text::CardField> CardDataArguments() { return kCardDataArguments; }

std::string MaskedStatement(std::string_view text) {
    return text::MaskPersonalNumbers(text, kCardDataArguments, text::BareCardNumbers::Keep);
}

void RegisterCardProcedures() { RegisterProcedure("SP_POS_CardinfoM_Save", CardInfoSave); }

}  // namespace erp_sandbox
