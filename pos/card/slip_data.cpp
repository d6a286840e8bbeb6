// What the slips printed at the sale read of the dialog and the sale screen,
// gathered while the dialog is still open.
#include "pos/card/frm_card.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/sale_line.h"

namespace card {

// Only reads the dialog and the sale screen. Both the card and the cash records are copied
// whatever the payment kind, so PayKind and the message codes tell which of them count.
SlipValues Frm_Card::SlipData() const {
    SlipValues v;
    v.Chkrecipt = Chkrecipt.Value() == forms::vbChecked;
    // Cash is tested first and Card is the fallback, so it also results when neither option is
    // set.
    v.PayKind = OptCash.Value() ? SlipPayKind::Cash : Optetc.Value() ? SlipPayKind::CardAndCash : SlipPayKind::Card;
    v.ApprovalCancel = OptApprovalCancel.Value();

    // Values from the send records keep the blanks Put padded them with. OrgAmount is all blanks
    // after an approval is built and holds the cancelled amount after a cancel.
    v.CardMsgCd = CardSendData.AuthGibun;
    v.CardInsMon = CardSendData.InsMon;
    v.CardAmount = CardSendData.Amount;
    v.CardCoAmount = CardSendData.OrgAmount;
    v.CardName = CardRecvData.IssuerName;
    v.CardMerchantNo = CardRecvData.MerchantNo;
    v.CardAcquirer = CardRecvData.AcquirerName;
    v.CardTxDate = CardRecvData.TxDate;
    v.CardAuthNo = CardRecvData.AuthNo;
    v.TxtCardNo = TxtCardNo.Text();

    // After a cash receipt that was not granted, VanApprovalSend leaves AuthGibun as four blanks
    // and AuthNo empty, but does not reset the amounts.
    v.CashMsgCd = CashSendData.AuthGibun;
    v.CashAmount = CashSendData.Amount;
    v.CashCoAmount = CashSendData.OrgAmount;
    v.CashTxDate = CashRecvData.TxDate;
    v.CashTxCode = CashRecvData.TxCode;
    v.CashAuthNo = CashRecvData.AuthNo;
    v.CashReceiptKind = CashRecvData.ReceiptKind;
    v.CashMsg1 = CashRecvData.RespMsgPrint1;
    v.CashMsg2 = CashRecvData.RespMsgPrint2;
    v.CashMsg3 = CashRecvData.RespMsgPrint3;

    v.TxtKelJaeAmt = TxtKelJaeAmt.Text();
    v.TxtMeachul_Dis = TxtMeachul_Dis.Text();
    v.TxtPointAmt = TxtPointAmt.Text();
    v.TxtCardAmt = TxtCardAmt.Text();
    v.TxtCashAmt = TxtCashAmt.Text();
    v.LblPoint = LblPoint.Caption();
    v.TxtPoint_Deposit = TxtPoint_Deposit.Text();

    const Frm_Sale& sale = forms::Instance<Frm_Sale>();
    v.LblSalePlaceMain = sale.LblSalePlaceMain.Caption();
    v.LblSlNo = sale.LblSlNo.Caption();
    v.LblOffName = sale.LblOffName.Caption();
    v.LblOffID = sale.LblOffID.Caption();
    v.LblOffPoint = sale.LblOffPoint.Caption();
    // Rows keep the order in which SaleLines yields them.
    for (const SaleLine& l : SaleLines(sale.sps)) v.Rows.push_back({l.name, l.qty, l.price, l.amount});
    return v;
}

}  // namespace card
