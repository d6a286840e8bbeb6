// Payment entries: one cash and one card entry at most, under one voucher
// number, through the accounting procedure.
#include "platform/db/sql_text.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/card/frm_card.h"
#include "pos/foundation/globals.h"
#include "pos/posting/posting.h"
#include "pos/posting/posting_db.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"

namespace posting {

namespace {

std::string Q(const std::string& v) { return "'" + db::SqlText(v) + "'"; }

struct Entry {
    bool card = false;
    std::string amountText;  // the box's text
};

std::string Description(bool card, double amount) {
    Frm_Sale& sale = detail::Sale();
    const std::string member = vb::Trim(sale.LblOffID.Caption());
    if (member.empty()) return amount > 0 ? "POS 고객매출" : "POS 고객매출에 의한 지불(환불)";
    const char* suffix = card ? (amount > 0 ? " POS 고객 카드입금" : " POS 고객 카드취소/환불")
                              : (amount > 0 ? " POS 고객 현금입금" : " POS 고객 현금지급/환불");
    return member + ":" + vb::Trim(sale.LblOffName.Caption()) + suffix;
}

void Book(const Entry& e, const std::string& acNo) {
    card::Frm_Card& dlg = detail::Card();
    const double a = vb::Val(vb::Format(e.amountText, "###0"));
    const double supply = dlg.chkVat.Value() != 0 ? vb::Round(a / 1.1) : a;
    const double vat = a - supply;
    std::string merchant, company;
    if (e.card && G_PosVer == "3") {
        const bool notCard = dlg.chkNotCard.Value() == 1;
        if (a > 0 && notCard && !dlg.cboCardName.Text().empty()) {
            merchant = dlg.CardGaNoByName(dlg.cboCardName.Text());
            company = dlg.cboCardName.Text();
        } else if (a < 0 && notCard && !dlg.CancelCardCode.empty()) {
            merchant = dlg.CardGaNoByCode(dlg.CancelCardCode);
            company = dlg.CancelCardName;
        } else {
            merchant = dlg.CardRecvData.MerchantNo;
            company = dlg.CardRecvData.AcquirerName;
        }
    }
    const bool bank = !G_CashBankCode.empty();
    const std::string kind = e.card ? "723" : (bank ? "722" : "721");
    auto n = [](double v) { return vb::Format(v, "###0"); };
    detail::Query("Moriq_SP_ACCT_IPJI_INFO_POS_INSERT " + Q(vb::Trim(G_AdminCode)) + "," + Q(acNo) + "," +
                  Q(vb::Format(BusinessDate(), "yyyy-mm-dd")) + "," + Q(vb::Trim(dlg.LblSlNo.Caption())) + "," +
                  Q(G_PosGereaCheCode) + "," + Q(kind) + "," + Q(Description(e.card, a)) + "," +
                  Q(e.card ? "" : G_CashBankCode) + "," + Q(e.card ? "" : G_CashBankName) + ",''," + Q(merchant) + "," +
                  Q(company) + ",''," + n(vat) + "," + n(supply) + "," + n(a) + "," + Q(vb::Trim(G_UserID)) + ",0");
    if (!G_AdoRs.Eof()) dlg.LblAcno.SetCaption(G_AdoRs["AC_NO"].Value().TextOrEmpty());
}

}  // namespace

bool IpjiInfoInsert() {
    return detail::AsStep([] {
        card::Frm_Card& dlg = detail::Card();
        const std::string acNo = MakeAcNo();
        const double c = detail::Amount(dlg.TxtCashAmt.Text());
        const double k = detail::Amount(dlg.TxtCardAmt.Text());
        if (c != 0) Book({false, dlg.TxtCashAmt.Text()}, acNo);
        if (k != 0) Book({true, dlg.TxtCardAmt.Text()}, acNo);
        detail::CloseMain();
    });
}

}  // namespace posting
