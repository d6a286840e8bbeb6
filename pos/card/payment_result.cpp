// The payment dialog's answer read off its boxes, options and host records
// once, for the posting.
#include "pos/card/payment_result.h"

#include "platform/db/sql_text.h"
#include "pos/card/frm_card.h"
#include "pos/foundation/globals.h"
#include "pos/sale/step_errors.h"

namespace card {

// Copies the boxes into a value, so later changes to the dialog do not reach a result already
// taken. The amounts stay text as typed or formatted, separators included; converting them is left
// to the reader.
PaymentResult Frm_Card::Result() const {
    PaymentResult r;
    r.cashAmt = TxtCashAmt.Text();
    r.cardAmt = TxtCardAmt.Text();
    r.settledAmt = TxtKelJaeAmt.Text();
    r.pointAmt = TxtPointAmt.Text();
    r.pointDeposit = TxtPoint_Deposit.Text();
    r.vat = chkVat.Value() != 0;
    r.cancel = OptApprovalCancel.Value();
    r.notCard = chkNotCard.Value() == 1;
    r.notCardName = cboCardName.Text();
    // The name is looked up in the lists chkNotCard_Click filled; one that is not there gives an
    // empty number, and of equal names the last wins.
    if (!r.notCardName.empty()) r.notCardMerchantNo = CardGaNoByName(r.notCardName);
    r.merchantNo = CardRecvData.MerchantNo;
    r.acquirerName = CardRecvData.AcquirerName;
    r.cancelSlNo = CancelSlNo;
    r.cancelCardCode = CancelCardCode;
    r.cancelCardName = CancelCardName;
    r.cancelCardMerchantNo = CancelCardGaNo;
    r.slNo = LblSlNo.Caption();
    return r;
}

// Both functions hold this dialog's pointer, so they may be called only while the dialog exists.
PaymentCaptions Frm_Card::Captions() {
    return {[this](const std::string& slip) { LblSlNo.SetCaption(slip); },
            [this](const std::string& voucher) { LblAcno.SetCaption(voucher); }};
}

std::string CardGaNoOfCode(const std::string& Code) {
    sale_steps::OpenMain();
    sale_steps::Select("Select isnull(c_gaNo, '') as c_gaNo From Comm_Card Where admin_code='" +
                       db::SqlText(G_AdminCode) + "' and c_code='" + db::SqlText(Code) + "' ");
    // A code without a row and a row whose number is null both come back as an empty string.
    return G_AdoRs.Eof() ? "" : G_AdoRs["c_gaNo"].TextOrEmpty();
}

std::string Frm_Card::CardGaNoByCode(const std::string& Code) { return CardGaNoOfCode(Code); }

}  // namespace card
