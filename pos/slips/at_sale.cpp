/*
 * Turns the payment dialog's values into slip pages and prints them copy by copy.
 * PrintPaymentSlips picks the copies by payment kind and runs each through PrintCopy, which looks
 * up the copy's layout, has SlipPageAtSale fill the page and passes both to PrintSlipPage. The
 * five single-copy functions take the same path but let a failure out to their caller, whereas the
 * run catches it, goes on and tells the cashier at the end.
 */
#include "pos/slips/at_sale.h"

#include <exception>
#include <vector>

#include "platform/forms/msgbox.h"
#include "platform/printer/printer.h"
#include "platform/sys/debug_output.h"
#include "platform/vb/error.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/cashier_text.h"
#include "pos/slip_values/printed_values.h"
#include "pos/slips/slip_formats.h"
#include "pos/slips/slip_messages.h"

namespace {

// The approval of the copy's family as the payment dialog holds it: its
// request record and its last reply.
SlipApproval CardApproval(const SlipValues& v) {
    // Designated initialisers must follow the member order of SlipApproval or they do not compile;
    // members not named here keep their defaults.
    return {.code = v.CardMsgCd,
            .amount = v.CardAmount,
            .cancelAmount = v.CardCoAmount,
            .txDate = v.CardTxDate,
            .authNo = v.CardAuthNo,
            .cardName = v.CardName,
            .cardData = v.TxtCardNo,
            .merchantNo = v.CardMerchantNo,
            .acquirer = v.CardAcquirer,
            .instalment = v.CardInsMon};
}

SlipApproval CashApproval(const SlipValues& v) {
    return {.code = v.CashMsgCd,
            .amount = v.CashAmount,
            .cancelAmount = v.CashCoAmount,
            .txDate = v.CashTxDate,
            .authNo = v.CashAuthNo,
            .receiptKind = v.CashReceiptKind,
            .txCode = v.CashTxCode,
            .msg1 = v.CashMsg1,
            .msg2 = v.CashMsg2,
            .msg3 = v.CashMsg3};
}

void PrintCopy(SlipCopyId id, const SlipValues& v) {
    // Tested before any value is converted, so an unreadable figure cannot fail a copy that would
    // not print. PrintPaymentSlips counts such a copy as a success.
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
    // With 10,000 by card and 5,000 in cash, card copies show 10,000 here and cash copies 5,000;
    // the total above is the same on both.
    page.grandTotal = copy.cash ? v.TxtCashAmt : v.TxtCardAmt;
    // The balance is worked out only for a copy with a member block and a named member, so point
    // boxes that hold no number cannot fail the other copies.
    if (copy.memberBlock && !vb::Trim(v.LblOffName).empty())
        page.member = SlipMember{v.LblOffName, v.LblOffID, MemberBalanceAfter(v)};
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
    std::string told;  // the first failure, as the cashier reads it
    bool failed = false;
    for (SlipCopyId id : copies) {
        try {
            PrintCopy(id, v);
            continue;
        } catch (const std::exception& e) {
            // Later failures leave the first text in place, so one message is shown however many
            // copies fail.
            if (!failed) told = foundation::UnderHeading(SlipMessage(SlipMsg::PrintFailedSaleSaved), e);
        }
        failed = true;
        // Discarding the document can throw as well; its own guard keeps the remaining copies
        // going.
        try {
            printer::Printer().KillDoc();
        } catch (...) {
            // The next copy's page start discards it again.
        }
    }
    if (!failed) return true;
    try {
        forms::MsgBox(told, forms::vbOKOnly + forms::vbExclamation);
    } catch (...) {
        // No window to tell it in: the sale stands all the same; the fault is traced.
        sys::DebugOutput(told);
    }
    return false;
}
