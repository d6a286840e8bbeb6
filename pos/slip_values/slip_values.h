#pragma once
// What the slips printed at the sale read of the payment dialog (Frm_Card) and
// of the sale screen (Frm_Sale): exactly these values and nothing else. The
// payment dialog fills one SlipValues from its controls, its request records and
// its last replies while it is still open, and hands it to PrintPaymentSlips:
//
//   SlipValues v;
//   v.Chkrecipt = chkRecipt.Value != 0;
//   v.PayKind = SlipPayKind::Card;               // OptCredit
//   v.CardMsgCd = "1100"; v.CardAmount = "00015000"; ...
//   v.Rows = {{"아메리카노", "2", "4,500", "9,000"}, ...};
//   PrintPaymentSlips(v);
//
// The settings the slips print (store header, remark lines) come through
// SlipSettingsSource(), which the settings loader installs.
#include <functional>
#include <string>
#include <vector>

// The payment kind option of the dialog: OptCredit, OptCash, Optetc.
enum class SlipPayKind { Card, Cash, CardAndCash };

// One row of the sale grid sps as it shows: columns 4, 9, 10 and 12.
struct SlipGridRow {
    std::string Name;    // column 4, goods name
    std::string Qty;     // column 9, quantity
    std::string Price;   // column 10, charged unit price as displayed
    std::string Amount;  // column 12, line amount
};

struct SlipValues {
    // ---- payment dialog ----
    bool Chkrecipt = true;         // "영수증출력" ticked: otherwise no slip prints
    SlipPayKind PayKind = SlipPayKind::Card;
    bool ApprovalCancel = false;   // OptApprovalCancel (cancel mode)

    // Card request record CardSendData (fixed width, as built in this OK click).
    std::string CardMsgCd = "    ";         // 4: "1100", "1102", else blank
    std::string CardInsMon = "00";          // 2: instalment months
    std::string CardAmount = "        ";    // 8: first block, approved amount
    std::string CardCoAmount = "        ";  // 8: second block, cancelled amount
    // Fields of the last card reply.
    std::string CardName;        // field 3, card name (issuer)
    std::string CardMerchantNo;  // field 4, merchant number
    std::string CardAcquirer;    // field 5, acquirer
    std::string CardTxDate;      // field 6, transaction date and time digits
    std::string CardAuthNo;      // field 8, approval number
    std::string TxtCardNo;       // card data as read or typed

    // Cash-receipt request record CashSendData.
    std::string CashMsgCd = "    ";         // 4: "7100", "7102", else blank
    std::string CashAmount = "        ";    // 8: first block
    std::string CashCoAmount = "        ";  // 8: second block, cancelled amount
    // Fields of the last cash-receipt reply.
    std::string CashTxDate;         // field 2
    std::string CashTxCode;         // field 3, transaction unique number
    std::string CashAuthNo;         // field 4, approval number
    std::string CashReceiptKind;    // field 6, "0" income deduction, else expense proof
    std::string CashMsg1, CashMsg2, CashMsg3;  // fields 9, 10, 11

    // Amount boxes and labels (texts as they show).
    std::string TxtKelJaeAmt;      // settled amount, "합계"
    std::string TxtMeachul_Dis;    // sales discount
    std::string TxtPointAmt;       // points spent
    std::string TxtCardAmt;        // card amount
    std::string TxtCashAmt;        // cash amount
    std::string LblPoint;          // member's point balance before the sale
    std::string TxtPoint_Deposit;  // points this sale earns (negative in a cancel)

    // ---- sale screen ----
    std::string LblSalePlaceMain;  // store name
    std::string LblSlNo;           // slip number, maybe with "(과)" / "(비)"
    std::string LblOffName;        // member name, "" without a member
    std::string LblOffID;          // member's card number
    std::string LblOffPoint;       // member's local point balance before the sale

    // ---- payment dialog, after a cancellation ----
    std::string CancelSlNo;        // the dialog's LblSlNo: the cancelling sale's slip
    std::vector<SlipGridRow> Rows;  // rows 1 to the last row holding data
};

// The settings values the slips print: business name, registration number,
// representative, address, telephone and the four remark lines of receipts,
// and the receipt printer's model (the serial slips' barcode block).
struct SlipSettings {
    std::string GName, Gsano, GCeo, GAddr, GTel;
    std::string Remk1, Remk2, Remk3, Remk4;
    std::string PrinterKind;  // receipt-printer model: "WTP-150", "KM-1000", "TM-T88Ⅲ"
};

// Where the slips read the settings from; until a source is installed, every
// value is empty. The settings loader installs one that copies its G_ values.
void SetSlipSettingsSource(std::function<SlipSettings()> source);
SlipSettings SlipSettingsSource();
