// The serial slip copies at the sale and as reprints (see serial_slip_print.h).
#include "pos/receipts/serial_slip_print.h"

#include <exception>

#include "platform/forms/msgbox.h"
#include "platform/sys/debug_output.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"
#include "pos/foundation/cashier_text.h"
#include "pos/foundation/globals.h"
#include "pos/receipts/receipt_messages.h"
#include "pos/receipts/recept_data_load.h"
#include "pos/receipts/sale_screen_ports.h"
#include "pos/slip_values/printed_values.h"

namespace {

// The copies of a payment kind, in their order.
std::vector<const char*> CopiesOf(SlipPayKind kind) {
    switch (kind) {
        case SlipPayKind::Card: return {"Card", "Card_Pan", "Card_Recover"};
        case SlipPayKind::Cash: return {"Cash", "Cash_Pan"};
        case SlipPayKind::CardAndCash: return {"Card", "Card_Pan", "Card_Recover", "Cash", "Cash_Pan"};
    }
    return {};
}

void TellSlipFault(const char* message, const std::exception& e) {
    const std::string told = foundation::UnderHeading(message, e);
    try {
        forms::MsgBox(told, forms::vbOKOnly + forms::vbExclamation);
    } catch (...) {
        // No window to tell it in: the sale stands all the same; the fault is traced.
        sys::DebugOutput(told);
    }
}

}  // namespace

SerialSlip SerialSlipAtSale(const SlipValues& v) {
    SerialSlip s;
    s.storeName = v.LblSalePlaceMain;
    s.card.code = v.CardMsgCd;
    s.card.companyName = v.CardName;
    s.card.cardData = v.TxtCardNo;
    s.card.keyedWithoutEquals = true;
    s.card.merchantNo = v.CardMerchantNo;
    s.card.authNo = v.CardAuthNo;
    s.card.acquirer = v.CardAcquirer;
    s.card.txDate = v.CardTxDate;
    s.card.instalment = v.CardInsMon;
    s.card.amount = v.CardAmount;
    s.cash.code = v.CashMsgCd;
    s.cash.authNo = v.CashAuthNo;
    s.cash.txDate = v.CashTxDate;
    s.cash.amount = v.CashAmount;
    s.cash.txCode = v.CashTxCode;
    s.rows = v.Rows;
    s.total = v.TxtKelJaeAmt;
    s.discount = v.TxtMeachul_Dis;
    s.points = v.TxtPointAmt;
    s.cardTotal = v.TxtCardAmt;
    s.cashTotal = v.TxtCashAmt;
    if (!vb::Trim(v.LblOffName).empty())
        s.member = SerialMember{v.LblOffName, v.LblOffID, std::to_string(MemberBalanceAfter(v))};
    s.slipNumber = SlipNumberOfCaption(v.LblSlNo);
    s.barcodeAmount = v.TxtKelJaeAmt;
    return s;
}

SerialSlip SerialSlipOfReprint(const std::string& SlNo) {
    const CardAuthRecord& c = G_CardAuth;
    const CashAuthRecord& k = G_CashAuth;
    SerialSlip s;
    s.card = {c.msg_cd,        c.CardCompName, c.Ms_Data, false,    c.gCompCode, c.Re_AuthNo,
              c.maeipCompName, c.tx_Date,      c.ins_mon, c.amount, ""};
    // A blank card record prints the mask alone.
    if (vb::Trim(s.card.cardData).empty()) s.card.cardData = "=";
    s.cash.code = k.msg_cd;
    s.cash.authNo = k.Re_AuthNo;
    s.cash.txDate = k.tx_Date;
    s.cash.amount = k.amount;
    s.cash.txCode = k.tx_Code;
    s.cardTotal = c.amount;
    s.cashTotal = k.amount;
    for (const ReceptLine& line : G_ReceptLines) {
        if (line.Sl_No.empty()) break;
        s.rows.push_back({line.G_Name, line.G_Qty, line.G_Price, line.Amt});
    }
    if (!G_ReceptLines.empty()) {
        const ReceptLine& first = G_ReceptLines.front();
        s.storeName = first.Sale_Place_Name;
        s.total = first.meachul_amt;
        s.discount = first.TxtMeachul_Dis;
        s.points = first.TxtPointAmt;
        // The member's card number and the balance the books hold, as the
        // copy at the sale printed them.
        if (!vb::Trim(first.User_id).empty()) s.member = SerialMember{first.MName, first.Off_ID, first.Deposit};
        // The sale's settled amount as the sale record keeps it, on the card
        // and the cash-receipt copies alike: the copy at the sale carries the
        // same amount (the dialog's settled amount), so a reprint's barcode is
        // the original's, whichever way the sale was paid.
        s.barcodeAmount = first.meachul_amt;
    }
    s.slipNumber = SlNo;
    return s;
}

void ReceptPrintCom(const std::string& Kind, const SlipValues& v, serial::MSComm& port) {
    if (!v.Chkrecipt) return;
    WriteSerialSlip(SerialSlipWrites(Kind, SerialSlipAtSale(v), SlipSettingsSource()), port);
}

bool PrintSerialSlips(const SlipValues& v, serial::MSComm& port) {
    try {
        for (const char* kind : CopiesOf(v.PayKind)) ReceptPrintCom(kind, v, port);
        return true;
    } catch (const std::exception& e) {
        TellSlipFault(receipts::kReceiptNotPrinted, e);
    }
    return false;
}

namespace Module_Printer {

void ReceptPrintCom(const std::string& Kind, const std::string& SlNo) {
    if (SlNo.empty()) return;
    if (!ReceptDataLoad(Kind, SlNo)) return;
    try {
        serial::MSComm* port = G_SaleScreenPorts.MSComm2;
        if (port == nullptr) serial::Raise(serial::kErrPortNotOpen);
        WriteSerialSlip(SerialSlipWrites(Kind, SerialSlipOfReprint(SlNo), SlipSettingsSource()), *port);
    } catch (const std::exception& e) {
        TellSlipFault(receipts::kReprintNotPrinted, e);
    }
}

}  // namespace Module_Printer
