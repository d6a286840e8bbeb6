#include "pos/slips/at_sale.h"

#include <exception>
#include <vector>

#include "platform/forms/msgbox.h"
#include "platform/printer/printer.h"
#include "platform/sys/debug_output.h"
#include "platform/vb/error.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/slips/slip_formats.h"
#include "pos/slips/slip_messages.h"

namespace {

SlipApproval CardApproval(const SlipValues& v) {
    SlipApproval a;
    a.code = v.CardMsgCd;
    a.amount = v.CardMsgCd == "1102" ? v.CardCoAmount : v.CardAmount;
    a.txDate = v.CardTxDate;
    a.authNo = v.CardAuthNo;
    a.cardName = v.CardName;
    a.cardData = v.TxtCardNo;
    a.merchantNo = v.CardMerchantNo;
    a.acquirer = v.CardAcquirer;
    a.instalment = v.CardInsMon;
    return a;
}

SlipApproval CashApproval(const SlipValues& v) {
    SlipApproval a;
    a.code = v.CashMsgCd;
    a.amount = v.CashMsgCd == "7102" ? v.CashCoAmount : v.CashAmount;
    a.txDate = v.CashTxDate;
    a.authNo = v.CashAuthNo;
    a.receiptKind = v.CashReceiptKind;
    a.txCode = v.CashTxCode;
    a.msg1 = v.CashMsg1;
    a.msg2 = v.CashMsg2;
    a.msg3 = v.CashMsg3;
    return a;
}

void PrintCopy(SlipCopyId id, const SlipValues& v) {
    if (!v.Chkrecipt) return;
    const SlipCopy& copy = SlipCopyOf(id);
    PrintSlipPage(copy, SlipPageAtSale(copy, v));
}

}  // namespace

SlipPage SlipPageAtSale(const SlipCopy& copy, const SlipValues& v) {
    SlipPage page;
    page.storeName = v.LblSalePlaceMain;
    page.approval = copy.cash ? CashApproval(v) : CardApproval(v);
    page.rows = v.Rows;
    page.total = v.TxtKelJaeAmt;
    page.discount = v.TxtMeachul_Dis;
    page.points = v.TxtPointAmt;
    page.grandTotal = copy.cash ? v.TxtCashAmt : v.TxtCardAmt;
    if (copy.memberBlock && !vb::Trim(v.LblOffName).empty()) {
        // The balance after this payment: a sale adds what it earns and takes
        // what it spends; a cancellation takes back what was earned (a negative
        // deposit) and gives back what was spent.
        long long before = vb::CLng(v.LblPoint);
        long long earned = vb::CLng(v.TxtPoint_Deposit);
        long long spent = vb::CLng(v.TxtPointAmt);
        page.member = SlipMember{v.LblOffName, v.LblOffID, before + earned + (v.ApprovalCancel ? spent : -spent)};
    }
    page.slipNumber = SlipNumberOfLabel(v.LblSlNo);
    return page;
}

void ReceptPrint(const SlipValues& v) { PrintCopy(SlipCopyId::Card, v); }
void CardReceptPrint_Pan(const SlipValues& v) { PrintCopy(SlipCopyId::Card_Pan, v); }
void CardReceptPrint_Recover(const SlipValues& v) { PrintCopy(SlipCopyId::Card_Recover, v); }
void CashReceptPrint(const SlipValues& v) { PrintCopy(SlipCopyId::Cash, v); }
void CashReceptPrint_Pan(const SlipValues& v) { PrintCopy(SlipCopyId::Cash_Pan, v); }

bool PrintPaymentSlips(const SlipValues& v) {
    std::vector<SlipCopyId> copies;
    if (v.PayKind != SlipPayKind::Cash)
        copies = {SlipCopyId::Card, SlipCopyId::Card_Pan, SlipCopyId::Card_Recover};
    if (v.PayKind != SlipPayKind::Card) {
        copies.push_back(SlipCopyId::Cash);
        copies.push_back(SlipCopyId::Cash_Pan);
    }
    std::string firstFailure;
    bool failed = false;
    for (SlipCopyId id : copies) {
        std::string failure;
        try {
            PrintCopy(id, v);
            continue;
        } catch (const vb::Error& e) {
            failure = e.description;
        } catch (const std::exception& e) {
            failure = e.what();
        }
        if (!failed) firstFailure = failure;
        failed = true;
        try {
            printer::Printer().KillDoc();
        } catch (...) {
            // The next copy's page start discards it again.
        }
    }
    if (!failed) return true;
    try {
        forms::MsgBox(std::string(SlipMessage(SlipMsg::PrintFailedSaleSaved)) + "\n(" + firstFailure + ")",
                      forms::vbOKOnly + forms::vbExclamation);
    } catch (...) {
        // No window to tell it in: the sale stands all the same; the fault is traced.
        sys::DebugOutput(std::string(SlipMessage(SlipMsg::PrintFailedSaleSaved)) + " (" + firstFailure + ")");
    }
    return false;
}
