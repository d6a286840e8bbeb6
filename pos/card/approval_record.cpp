// The approval record of a payment: the card and the cash-receipt approval
// (or cancel), each one call of SP_POS_CardinfoM_Save.
#include "pos/card/approval_record.h"

#include <cmath>
#include <vector>

#include "platform/db/sql_text.h"
#include "platform/sys/clock.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/card/card_messages.h"
#include "pos/card/frm_card.h"
#include "pos/foundation/database.h"
#include "pos/foundation/globals.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"
#include "pos/sale/step_errors.h"

namespace card {

namespace {

using vb::Trim;

// An 8-digit amount field as a plain decimal integer (blank gives 0).
std::string Number(const std::string& field) {
    // Val reads the leading number and gives 0 when there is none, so "00001500" becomes "1500"
    // and a blank field "0".
    const double v = vb::Val(Trim(field));
    return std::to_string(static_cast<long long>(std::nearbyint(v)));
}

// Semicolons go first and blanks second, so a blank that stood beside a semicolon at either end is
// trimmed too.
std::string NoSemicolons(const std::string& text) { return Trim(vb::Replace(text, ";", "")); }

}  // namespace

// Builds the text of one procedure call from the request sent, the answer received and the
// dialog's boxes; it runs nothing. The flag picks the cash or the card pair of records, and both
// kinds fill the same argument list.
std::string CardInfoStatement(const Frm_Card& d, bool cash, const std::string& slNo, const std::string& now) {
    const VanSendData& s = cash ? d.CashSendData : d.CardSendData;
    std::string authNo, respCode, aux1, issuer, merchant, acquirer, txDate, txCode, aux2, aux3, respMsg, aux4, p1, p2,
        p3, aux5;
    // The cash branch leaves aux1, issuer, merchant, acquirer and aux3 empty; the list below also
    // sends "" in their places.
    if (cash) {
        const CashRecvRecord& r = d.CashRecvData;
        authNo = r.AuthNo, respCode = r.RespCode, txDate = r.TxDate, txCode = r.TxCode, aux2 = r.Aux2;
        respMsg = r.RespMsg, aux4 = r.Aux4, p1 = r.RespMsgPrint1, p2 = r.RespMsgPrint2, p3 = r.RespMsgPrint3;
        aux5 = r.Aux5;
    } else {
        const CardRecvRecord& r = d.CardRecvData;
        authNo = r.AuthNo, respCode = r.RespCode, aux1 = r.Aux1, issuer = r.IssuerName, merchant = r.MerchantNo;
        acquirer = r.AcquirerName, txDate = r.TxDate, txCode = r.TxCode, aux2 = r.Aux2, aux3 = r.Aux3;
        respMsg = r.RespMsg, aux4 = r.Aux4, p1 = r.RespMsgPrint1, p2 = r.RespMsgPrint2, p3 = r.RespMsgPrint3;
        aux5 = r.Aux5;
    }
    // Starting value for both kinds. A cash receipt keeps it when nothing was keyed or when the
    // request went out with the card.
    std::string cardData = NoSemicolons(d.TxtCardNo.Text());
    // A cash receipt keeps the identity it went out with: the keyed one,
    // unless the request carried the swiped card's number (kind "20" from a
    // card box holding "="), which a later cancel must name again.
    const bool wentWithCard = Trim(s.TxType) == "20" && vb::InStr(d.TxtCardNo.Text(), "=") > 0;
    // With kind "20" and a card box of "1234=99", the card box wins even if something was keyed.
    // With the same kind and a box of "1234", a keyed value replaces it, as it does for every
    // other kind.
    if (cash && Trim(d.TxtCardKeyin.Text()) != "" && !wentWithCard) cardData = Trim(d.TxtCardKeyin.Text());

    // The call names no parameters, so a value's place in this list is its only meaning: the order
    // must match the procedure, and an entry added or dropped shifts all those after it. The fixed
    // "" and "0" entries hold such places. Values are trimmed on the way in, except a cash
    // receipt's InsMon, the administrator code, the time and the user name, which go in as they
    // stand.
    const std::vector<std::string> args = {G_AdminCode,
                                           Trim(slNo),
                                           Trim(authNo),
                                           Trim(s.AuthGibun),
                                           Trim(s.Version),
                                           Trim(s.AuthGibun),
                                           Trim(s.TermId),
                                           Trim(s.TxType),
                                           cardData,
                                           cash ? "" : Trim(s.Filler32),
                                           cash ? s.InsMon : Trim(s.InsMon),
                                           Number(s.Amount),
                                           Number(s.SvcAmt),
                                           Number(s.TaxAmt),
                                           Trim(s.OtxDt),
                                           Trim(s.ReAuthNo),
                                           Trim(s.OrgFlag),
                                           Trim(s.OrgCode),
                                           Trim(s.OrgTermId),
                                           Trim(s.OrgTxType),
                                           Trim(s.OrgMsData),
                                           Trim(s.OrgFiller32),
                                           Trim(s.OrgInsMon),
                                           Number(s.OrgAmount),
                                           Number(s.OrgSvcAmt),
                                           Number(s.OrgTaxAmt),
                                           Trim(s.OrgOtxDt),
                                           Trim(s.OrgReAuthNo),
                                           Trim(s.OrgFiller2),
                                           Trim(respCode),
                                           cash ? "" : Trim(aux1),
                                           cash ? "" : Trim(issuer),
                                           cash ? "" : Trim(merchant),
                                           cash ? "" : Trim(acquirer),
                                           Trim(txDate),
                                           Trim(txCode),
                                           Trim(aux2),
                                           cash ? "" : Trim(aux3),
                                           "",
                                           "",
                                           Trim(respMsg),
                                           Trim(aux4),
                                           Trim(p1),
                                           Trim(p2),
                                           Trim(p3),
                                           Trim(vb::Replace(aux5, "'", "")),
                                           "",
                                           "0",
                                           now,
                                           G_UserName};
    std::string sql = "exec SP_POS_CardinfoM_Save ";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) sql += ", ";
        // Each value, amounts included, goes out as quoted text, as in '1500'. The quotes are
        // added here, after SqlText has handled the value itself.
        sql += "'" + db::SqlText(args[i]) + "'";
    }
    return sql;
}

std::vector<std::string> Frm_Card::CardInfoStatements() const {
    std::vector<std::string> out;
    const std::string slNo = Trim(LblSlNo.Caption());
    // An empty list can mean no slip number or no approval, so both callers test the slip number
    // themselves before asking for the statements.
    if (slNo.empty()) return out;
    // Read once, so that a card row and a cash row of the same payment carry the same time.
    const std::string now = vb::Format(sys::Now(), "yyyy-mm-dd hh:nn:ss");
    // An approval number in the answer decides whether a row is due. The list therefore holds
    // none, one or two statements, the card's before the cash receipt's.
    if (CardRecvData.AuthNo != "") out.push_back(CardInfoStatement(*this, false, slNo, now));
    if (CashRecvData.AuthNo != "") out.push_back(CardInfoStatement(*this, true, slNo, now));
    return out;
}

// Reports failure in two ways, and a caller has to handle both: a missing slip number sets Err and
// returns false, while a failed statement throws. True also covers a payment without any approval,
// where nothing is written.
bool Frm_Card::CardInfoWrite() {
    if (Trim(LblSlNo.Caption()).empty()) {
        vb::Err.Set(vb::kErrGeneralFailure, card_text::kNoSlipForApproval);
        return false;
    }
    for (const std::string& sql : CardInfoStatements()) {
        // The global keeps the statement last tried, so after a failure it still holds the one
        // that failed.
        G_Sql = sql;
        if (!DbExecute(G_Sql, 100)) {
            // Err may still hold 0 after a failed call; the general failure number keeps the
            // exception from carrying "no error". The throw also ends the loop, so when the card
            // row fails the cash row is not tried.
            const long number = vb::Err.Number ? vb::Err.Number : vb::kErrGeneralFailure;
            throw vb::Error(number, vb::Err.Description);
        }
    }
    return true;
}

// Writes the same rows as CardInfoWrite, but manages the main connection itself and runs inside
// the sale steps' error path instead of throwing its own error. Without a slip number it returns
// false and leaves Err alone.
bool Frm_Card::CardInfoSave() {
    if (Trim(LblSlNo.Caption()).empty()) return false;
    return sale_steps::WithErrorPath([&] {
        for (const std::string& sql : CardInfoStatements()) {
            // Open, execute and close are repeated for each statement, so no connection is opened
            // when there is no approval to write.
            sale_steps::OpenMain();
            sale_steps::Execute(sql);
            sale_steps::CloseMain();
        }
        return true;
    });
}

std::string Frm_Card::MemberJuminHpSelect(std::string OffId) {
    // The member shown on the sale form stands in when the caller names none; if that is empty
    // too, the database is not asked.
    if (OffId.empty()) OffId = forms::Instance<Frm_Sale>().LblOffID.Caption();
    if (OffId.empty()) return "";
    // Text with a parenthesis is taken as an id with something after it, and only its first six
    // characters are kept: "A00001(x)" gives "A00001". Without one, the whole text is the id.
    if (OffId.find('(') != std::string::npos) OffId = vb::Left(Trim(OffId), 6);
    // Lives outside the lambda so that it outlasts a failed read. The result of WithErrorPath is
    // not used, so "" can mean no such member, no numbers stored or a read that failed.
    std::string answer;
    // A member whose numbers cannot be read is told with the database's
    // reason; the cashier types the number instead.
    sale_steps::WithErrorPath(
        [&] {
            sale_steps::OpenMain();
            sale_steps::Select(
                std::string("select isnull(MjuminNo,'') as jumin, isnull(Mhp, '') Hp From comm_Member ") +
                " where Admin_code = '" + db::SqlText(G_AdminCode) + "' and " + "       Off_id = '" +
                db::SqlText(OffId) + "'");
            // Fields may be read only when a row came back; just the first row is used.
            if (!G_AdoRs.Eof()) {
                const std::string hp = G_AdoRs["Hp"].TextOrEmpty();
                const std::string jumin = G_AdoRs["jumin"].TextOrEmpty();
                // Hp comes first, and jumin is returned only when Hp is empty.
                answer = hp != "" ? hp : jumin;
            }
            sale_steps::CloseMain();
            return true;
        },
        card_text::kMemberNumbersUnread);
    return answer;
}

}  // namespace card
