// The OK button: the checks that come before the cash drawer, the discount
// lines and the card host, the split of the amounts first. When they pass,
// PaymentComplete carries the payment on.
#include <algorithm>
#include <cmath>

#include "platform/forms/msgbox.h"
#include "platform/vb/error.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/card/card_messages.h"
#include "pos/card/frm_card.h"
#include "pos/card/split_rules.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"
#include "pos/sale/member_benefits.h"
#include "pos/sale/typed_number.h"

namespace card {

namespace {

// The largest amount the request's eight-digit field carries.
constexpr double kLargestRequestAmount = 99999999;

// The value of a box: the whole text as a number, separators allowed; an
// empty box counts 0 and a text that is no number at all has no value.
bool BoxValue(const forms::TextBox& box, double& value) {
    const std::string t = vb::Trim(box.Text());
    if (t.empty()) {
        value = 0;
        return true;
    }
    if (!vb::IsNumeric(t)) return false;
    value = vb::CDbl(t);
    return true;
}

bool Fits(const forms::TextBox& box) {
    double v = 0;
    if (!BoxValue(box, v)) return true;  // the builder tells a text that is no number
    v = vb::Round(v);
    return v >= 0 && v <= kLargestRequestAmount;
}

}  // namespace

void Frm_Card::BtnOK_Click() {
    CardSendData.Put(&VanSendData::AuthGibun, "");
    BtnOK.SetEnabled(false);
    if (!OkChecks()) {
        BtnOK.SetEnabled(true);
        return;
    }
    PaymentComplete();
}

void Frm_Card::PaymentComplete() {
    if (Completion) {
        Completion(*this);
        return;
    }
    BtnOK.SetEnabled(true);
}

bool Frm_Card::AmountsSettled() {
    if (OptApprovalOk.Value()) {
        // The discounts never take more than the goods: a sale never pays
        // the customer, and a return pays back what its goods come to.
        const typed_number::Reading owed = typed_number::Read(TxtKelJaeAmt.Text());
        const double goods = static_cast<double>(GoodsTotal(forms::Instance<Frm_Sale>()));
        if (owed.Taken() && owed.value < std::min(goods, 0.0)) {
            forms::MsgBox(card_text::kDiscountsOverGoods, forms::vbInformation, card_text::kCompleteTitle);
            return false;
        }
        const split_rules::SplitDecision d =
            split_rules::Check(TxtCashAmt.Text(), TxtCardAmt.Text(), TxtKelJaeAmt.Text());
        if (!d.Taken()) {
            forms::MsgBox(d.refusal, forms::vbInformation, card_text::kCompleteTitle);
            return false;
        }
        // A card part of 0 is no card payment: the sale pays as cash, with no
        // card request, no card entry and no card slips.
        if (d.split.card == 0 && (OptCredit.Value() || Optetc.Value())) SelectPayKind(OptCash);
        return true;
    }
    // A cancellation refunds the amounts its sale was paid with, as the books
    // hold them: they must still make the settled amount and fit a request.
    const typed_number::Reading cash = typed_number::Read(split_rules::BlankAsZero(TxtCashAmt.Text()));
    const typed_number::Reading card = typed_number::Read(split_rules::BlankAsZero(TxtCardAmt.Text()));
    const typed_number::Reading settled = typed_number::Read(TxtKelJaeAmt.Text());
    if (!cash.Taken() || !card.Taken() || !settled.Taken() || cash.value + card.value != settled.value) {
        forms::MsgBox(card_text::kNotSettled, forms::vbInformation, card_text::kCompleteTitle);
        return false;
    }
    if (std::fabs(cash.value) > kLargestRequestAmount || std::fabs(card.value) > kLargestRequestAmount) {
        forms::MsgBox(card_text::kAmountOutOfRange, forms::vbInformation, card_text::kApprovalFailedTitle);
        return false;
    }
    return true;
}

bool Frm_Card::OkChecks() {
    // The amounts first: nothing is asked of the cashier, the drawer or the
    // card host for a split the till cannot carry.
    if (!AmountsSettled()) return false;
    // Points are spent only by the member whose points they are: refused
    // before the drawer and the card host, as the posting would refuse them.
    if (OptApprovalOk.Value()) {
        const Frm_Sale& sale = forms::Instance<Frm_Sale>();
        const std::string refusal = PointsOwnerRefusal(vb::Val(vb::Replace(vb::Trim(TxtPointAmt.Text()), ",", "")),
                                                       sale.LblOffID.Tag(), sale.PointsGivenFor());
        if (!refusal.empty()) {
            forms::MsgBox(refusal, forms::vbInformation, card_text::kCompleteTitle);
            return false;
        }
    }
    const bool cardUse = G_CardUseYN == "Y";
    if (cardUse) {
        if (chkNotCard.Value() == forms::vbChecked && vb::Val(TxtCardAmt.Text()) > 0 && cboCardName.Text().empty()) {
            forms::MsgBox(card_text::kChooseCardCompany);
            return false;
        }
    } else if (G_CardUseYN == "N") {
        chkNotCard.SetValue(forms::vbChecked);
    }
    // Without the card host nothing more is asked before the posting.
    if (chkNotCard.Value() == forms::vbChecked) return true;

    const bool approve = OptApprovalOk.Value();
    const bool card = OptCredit.Value() || Optetc.Value();
    const bool cashReceipt = ChkCashReceipt.Value() == forms::vbChecked && (OptCash.Value() || Optetc.Value());

    if (card && vb::Trim(TxtCardNo.Text()).empty()) {
        forms::MsgBox(card_text::kCardNoRequired, forms::vbInformation, card_text::kRequiredTitle);
        TxtCardNo.SetText("");
        if (TxtCardNo.IsUsable()) TxtCardNo.SetFocus();
        return false;
    }
    if (OptCash.Value() && ChkCashReceipt.Value() == forms::vbChecked && vb::Trim(TxtCardKeyin.Text()).empty() &&
        vb::Trim(TxtCardNo.Text()).empty()) {
        forms::MsgBox(card_text::kIdentityRequired, forms::vbInformation, card_text::kRequiredTitle);
        if (TxtCardKeyin.IsUsable()) TxtCardKeyin.SetFocus();
        return false;
    }

    if (cashReceipt) {
        double cash = 0;
        const bool number = BoxValue(TxtCashAmt, cash);
        // A cash box that holds no number cannot carry a receipt either.
        if (!number || (approve ? cash <= 0 : cash == 0)) {
            forms::MsgBox(card_text::kCashAmountForReceipt, forms::vbInformation, card_text::kApprovalFailedTitle);
            return false;
        }
        if (!approve && vb::Trim(TxtCardNo.Text()).empty() && vb::Trim(TxtCardKeyin.Text()).empty()) {
            forms::MsgBox(card_text::kCancelIdentity, forms::vbInformation, card_text::kCashReceiptRequestTitle);
            if (TxtCardKeyin.IsUsable()) TxtCardKeyin.SetFocus();
            return false;
        }
    }

    // Every amount that goes out must fit its eight-digit field, before the
    // first request: a refusal after an approval would leave that approval
    // at the host, unrecorded.
    if (approve && ((card && !Fits(TxtCardAmt)) || (cashReceipt && !Fits(TxtCashAmt)))) {
        forms::MsgBox(card_text::kAmountOutOfRange, forms::vbInformation, card_text::kApprovalFailedTitle);
        return false;
    }
    return true;
}

}  // namespace card
