#include "pos/slips/reprints.h"

#include <exception>

#include "platform/forms/msgbox.h"
#include "platform/printer/printer.h"
#include "platform/vb/error.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/cashier_text.h"
#include "pos/receipts/recept_data_load.h"
#include "pos/slips/slip_messages.h"

namespace Module_Printer {

namespace {

bool HasAmount(const std::string& amount) {
    std::string a = vb::Trim(amount);
    return !a.empty() && vb::IsNumeric(a);
}

// The approval of the copy's family as the slip's stored approval record
// holds it.
SlipApproval CardApproval() {
    const CardAuthRecord& r = G_CardAuth;
    return {.code = r.msg_cd,
            .amount = r.amount,
            .cancelAmount = r.co_amount,
            .txDate = r.tx_Date,
            .authNo = r.Re_AuthNo,
            .cardName = r.CardCompName,
            .cardData = r.Ms_Data,
            // The merchant number, as the slip at the sale prints it (not the terminal id).
            .merchantNo = r.gCompCode,
            .acquirer = r.maeipCompName,
            .instalment = r.ins_mon};
}

SlipApproval CashApproval() {
    const CashAuthRecord& r = G_CashAuth;
    return {.code = r.msg_cd,
            .amount = r.amount,
            .cancelAmount = r.co_amount,
            .txDate = r.tx_Date,
            .authNo = r.Re_AuthNo,
            .receiptKind = r.ReceiptKind,
            .txCode = r.tx_Code,
            // The one field the two sources do not share: a reprint's cash
            // block prints a "가맹점No" line with the terminal id the approval
            // record keeps; the cash block printed at the sale has no such line.
            .cashMerchantNo = r.term_id,
            .msg1 = r.RespMsg_Print1,
            .msg2 = r.RespMsg_Print2,
            .msg3 = r.RespMsg_Print3};
}

void Reprint(SlipCopyId id, const std::string& kind, const std::string& slNo) {
    if (slNo.empty()) return;
    if (!ReceptDataLoad(kind, slNo)) return;
    std::string told;
    try {
        const SlipCopy& copy = SlipCopyOf(id);
        PrintSlipPage(copy, ReprintPage(copy, kind, slNo));
        return;
    } catch (const std::exception& e) {
        told = foundation::UnderHeading(SlipMessage(SlipMsg::ReprintFailed), e);
    }
    try {
        printer::Printer().KillDoc();
    } catch (...) {
        // The next page start discards it again.
    }
    forms::MsgBox(told, forms::vbOKOnly + forms::vbExclamation);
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
    // The member as the copy at the sale printed it: the card number, and the
    // balance the books hold (today's earned and spent points are already in
    // it).
    if (copy.memberBlock && !vb::Trim(first.MName).empty())
        page.member = SlipMember{first.MName, first.Off_ID, vb::CLng(first.Deposit)};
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
