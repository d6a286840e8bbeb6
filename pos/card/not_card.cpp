// Card payment without approval: the card-company list offered when the
// cashier ticks "카드승인처리안함(불통시)", and the merchant-number lookups the
// payment entries use.
#include "platform/db/sql_text.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/card/card_messages.h"
#include "pos/card/frm_card.h"
#include "pos/foundation/globals.h"
#include "pos/sale/globals.h"
#include "pos/sale/step_errors.h"

namespace card {

namespace {

std::string CardCompanyQuery() {
    return std::string("Select c_code, isnull(c_gaNo,'') as c_gaNo, c_name From Comm_Card ") + "Where admin_code='" +
           db::SqlText(G_AdminCode) + "' and Left(c_code,1)='2' and c_remk='POS 신용카드' and stts='0' " +
           " and c_name is not null and isnull(c_gaNo,'') <> '' ";
}

}  // namespace

void Frm_Card::chkNotCard_Click() {
    if (G_CardUseYN == "N") return;
    cboCardName.Clear();
    if (chkNotCard.Value() != forms::vbChecked || vb::Val(TxtCardAmt.Text()) <= 0) {
        cboCardName.SetVisible(false);
        cboCardName.SetEnabled(false);
        lblCardName.SetVisible(false);
        return;
    }

    std::string names, gaNos;
    std::int16_t rows = 0;
    // A list that cannot be read is told with the database's reason, and the
    // box is unticked: no company can be chosen, so the card goes through the
    // host or waits until the list can be read.
    const bool read = sale_steps::WithErrorPath(
        [&] {
            sale_steps::OpenMain();
            sale_steps::Select(CardCompanyQuery());
            cboCardName.AddItem("");
            while (!G_AdoRs.Eof()) {
                const std::string name =
                    vb::Trim(vb::Replace(vb::Replace(G_AdoRs["c_name"].TextOrEmpty(), "POS ", ""), "(매입사)", ""));
                cboCardName.AddItem(name);
                names += "^" + name;
                gaNos += "^" + vb::Trim(G_AdoRs["c_gaNo"].TextOrEmpty());
                ++rows;
                G_AdoRs.MoveNext();
            }
            return true;
        },
        card_text::kCardCompaniesUnread);
    if (!read) {
        chkNotCard.SetValue(forms::vbUnchecked);
        return;
    }

    if (rows > 0) {
        NotCardNameList = vb::Split(names, "^");
        NotCardGaNoList = vb::Split(gaNos, "^");
        sale_steps::CloseMain();
        cboCardName.SetVisible(true);
        cboCardName.SetEnabled(true);
        lblCardName.SetVisible(true);
        cboCardName.SetListIndex(0);
        return;
    }
    forms::MsgBox(card_text::kNoCardCompany);
    chkNotCard.SetValue(forms::vbUnchecked);
    lblCardName.SetVisible(false);
    cboCardName.SetVisible(false);
    sale_steps::CloseMain();
}

std::string Frm_Card::CardGaNoByName(const std::string& Name) const {
    std::string gaNo;
    for (std::size_t i = 0; i < NotCardNameList.size(); ++i)
        if (NotCardNameList[i] == Name && i < NotCardGaNoList.size()) gaNo = NotCardGaNoList[i];
    return gaNo;
}

}  // namespace card
