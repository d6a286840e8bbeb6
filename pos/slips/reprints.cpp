#include "pos/slips/reprints.h"

#include <exception>

#include "platform/forms/msgbox.h"
#include "platform/printer/printer.h"
#include "platform/vb/error.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/receipts/recept_data_load.h"
#include "pos/slips/slip_messages.h"

namespace Module_Printer {

namespace {

bool HasAmount(const std::string& amount) {
    std::string a = vb::Trim(amount);
    return !a.empty() && vb::IsNumeric(a);
}

SlipApproval CardApproval() {
    const CardAuthRecord& r = G_CardAuth;
    SlipApproval a;
    a.code = r.msg_cd;
    a.amount = r.msg_cd == "1102" ? r.co_amount : r.amount;
    a.txDate = r.tx_Date;
    a.authNo = r.Re_AuthNo;
    a.cardName = r.CardCompName;
    a.cardData = r.Ms_Data;
    // The merchant number, as the slip at the sale prints it (not the terminal id).
    a.merchantNo = r.gCompCode;
    a.acquirer = r.maeipCompName;
    a.instalment = r.ins_mon;
    return a;
}

SlipApproval CashApproval() {
    const CashAuthRecord& r = G_CashAuth;
    SlipApproval a;
    a.code = r.msg_cd;
    a.amount = r.msg_cd == "7102" ? r.co_amount : r.amount;
    a.txDate = r.tx_Date;
    a.authNo = r.Re_AuthNo;
    a.receiptKind = r.ReceiptKind;
    a.txCode = r.tx_Code;
    a.cashMerchantNo = r.term_id;
    a.msg1 = r.RespMsg_Print1;
    a.msg2 = r.RespMsg_Print2;
    a.msg3 = r.RespMsg_Print3;
    return a;
}

void Reprint(SlipCopyId id, const std::string& kind, const std::string& slNo) {
    if (slNo.empty()) return;
    if (!ReceptDataLoad(kind, slNo)) return;
    std::string failure;
    try {
        const SlipCopy& copy = SlipCopyOf(id);
        PrintSlipPage(copy, ReprintPage(copy, kind, slNo));
        return;
    } catch (const vb::Error& e) {
        failure = e.description;
    } catch (const std::exception& e) {
        failure = e.what();
    }
    try {
        printer::Printer().KillDoc();
    } catch (...) {
        // The next page start discards it again.
    }
    forms::MsgBox(std::string(SlipMessage(SlipMsg::ReprintFailed)) + "\n(" + failure + ")",
                  forms::vbOKOnly + forms::vbExclamation);
}

}  // namespace

SlipPage ReprintPage(const SlipCopy& copy, const std::string& kind, const std::string& slNo) {
    const ReceptLine& first = G_ReceptLines.at(0);
    SlipPage page;
    page.storeName = first.Sale_Place_Name;
    page.approval = copy.cash ? CashApproval() : CardApproval();
    for (const ReceptLine& l : G_ReceptLines) page.rows.push_back({l.G_Name, l.G_Qty, l.G_Price, l.Amt});
    // "합계" is the sale's total; "총합계" the approval's amount, or the sale's
    // total when the slip has no approval of this family.
    std::string approved = copy.cash ? G_CashAuth.amount : G_CardAuth.amount;
    page.total = first.meachul_amt;
    page.grandTotal = HasAmount(approved) ? approved : first.meachul_amt;
    page.discount = first.TxtMeachul_Dis;
    page.points = first.TxtPointAmt;
    if (copy.memberBlock && !vb::Trim(first.MName).empty()) {
        long long balance = static_cast<long long>(vb::CLng(first.Deposit)) + vb::CLng(first.Deposit_Today) -
                            vb::CLng(first.Use_Deposit);
        page.member = SlipMember{first.MName, first.User_id, balance};
    }
    page.slipNumber = slNo;
    page.reprintMark = vb::Left(kind, 2) == "Re";
    return page;
}

void ReceptPrint(const std::string& kind, const std::string& slNo) { Reprint(SlipCopyId::Card, kind, slNo); }
void CardReceptPrint_Pan(const std::string& kind, const std::string& slNo) {
    Reprint(SlipCopyId::Card_Pan, kind, slNo);
}
void CardReceptPrint_Recover(const std::string& kind, const std::string& slNo) {
    Reprint(SlipCopyId::Card_Recover, kind, slNo);
}
void CashReceptPrint(const std::string& kind, const std::string& slNo) { Reprint(SlipCopyId::Cash, kind, slNo); }
void CashReceptPrint_Pan(const std::string& kind, const std::string& slNo) {
    Reprint(SlipCopyId::Cash_Pan, kind, slNo);
}

}  // namespace Module_Printer
