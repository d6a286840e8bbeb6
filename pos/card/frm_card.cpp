// The payment dialog's frame: load and activation, the reset of its fields,
// the payment-kind options, the cash-receipt box, Alt+X and closing.
#include "pos/card/frm_card.h"

#include <unistd.h>

#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/card/card_messages.h"
#include "pos/card/grant_recovery.h"
#include "pos/foundation/globals.h"
#include "pos/sale/form_opening.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"
#include "pos/sale/member_benefits.h"
#include "pos/sale/screen_hooks.h"

namespace card {

namespace {

// The design size: the window is centred at this size and only then given its
// working size.
constexpr double kDesignWidth = 9210, kDesignHeight = 6330;
constexpr double kWidth = 9120, kHeight = 6240;

Frm_Sale& SaleScreen() { return forms::Instance<Frm_Sale>(); }
// Only "Y" counts as card use. Form_Load and Form_Activate test for "N" on its own, so a setting
// that is neither "Y" nor "N" gets neither treatment there and counts as no card use here.
bool CardUse() { return G_CardUseYN == "Y"; }

// Focus where the control can take it (a hidden or disabled one cannot).
void FocusIfUsable(forms::Control& c) {
    if (c.IsUsable()) c.SetFocus();
}

}  // namespace

Frm_Card::Frm_Card()
    : Form("Frm_Card", D().Caption(card_text::kCaptionCard)
                           .Size(kDesignWidth, kDesignHeight)
                           .Border(forms::vbFixedSingle)
                           .NoControlBox()
                           .NoMinButton()
                           .NoMaxButton()) {
    Handle(BtnClose.Click, &Frm_Card::BtnClose_Click);
    Handle(BtnOK.Click, &Frm_Card::BtnOK_Click);
    Handle(OptCredit.Click, &Frm_Card::OptCredit_Click);
    Handle(OptCash.Click, &Frm_Card::OptCash_Click);
    Handle(Optetc.Click, &Frm_Card::Optetc_Click);
    Handle(ChkCashReceipt.Click, &Frm_Card::ChkCashReceipt_Click);
    Handle(chkNotCard.Click, &Frm_Card::chkNotCard_Click);
    Handle(BtnSelect_Cash.Click, &Frm_Card::BtnSelect_Cash_Click);
    Handle(BtnCard_Select.Click, &Frm_Card::BtnCard_Select_Click);
    Handle(Btn0.Click, &Frm_Card::Btn0_Click);
    Handle(Btn1.Click, &Frm_Card::Btn1_Click);
    Handle(Btn2.Click, &Frm_Card::Btn2_Click);
    Handle(Btn3.Click, &Frm_Card::Btn3_Click);
    Handle(Btn4.Click, &Frm_Card::Btn4_Click);
    Handle(Btn5.Click, &Frm_Card::Btn5_Click);
    Handle(Btn6.Click, &Frm_Card::Btn6_Click);
    Handle(Btn7.Click, &Frm_Card::Btn7_Click);
    Handle(Btn8.Click, &Frm_Card::Btn8_Click);
    Handle(Btn9.Click, &Frm_Card::Btn9_Click);
    Handle(Btn00.Click, &Frm_Card::Btn00_Click);
    Handle(BtnCalDel.Click, &Frm_Card::BtnCalDel_Click);
    Handle(BtnCalOK.Click, &Frm_Card::BtnCalOK_Click);
    Handle(BtnCalClose.Click, &Frm_Card::BtnCalClose_Click);
    Handle(TxtCashAmt.KeyDown, &Frm_Card::TxtCashAmt_KeyDown);
    Handle(TxtCardAmt.KeyDown, &Frm_Card::TxtCardAmt_KeyDown);
    Handle(MSComm2.OnComm, &Frm_Card::MSComm2_OnComm);
}

void Frm_Card::Form_Load() {
    // Each opening marks the grants it gets: only those are reused by a
    // second press, or released when it closes.
    static long openings = 0;
    // The mark is process id, dot, counter: the second opening in process 4120 is "4120.2". The
    // counter restarts at 1 with each run, so the process id is what keeps marks of different runs
    // apart.
    Opening = std::to_string(::getpid()) + "." + std::to_string(++openings);
    Held.clear();
    Released.clear();
    // The request record outlives an opening, so the kind of an earlier cash-receipt request is
    // blanked here before anything can take it for one of this opening.
    CashSendData.Put(&VanSendData::AuthGibun, "");

    OpenLikeSaleScreen(*this);
    SetHeight(kHeight);
    SetWidth(kWidth);

    // Without a request the caption stays as designed; Form_Activate then tells the cashier and
    // unloads.
    if (Request)
        BtnOK.SetCaption(Request->kind == PaymentKind::CancelCard ? card_text::kOkCancel : card_text::kOkApprove);

    // Without card use the payment can only be booked without approval, so that tick is set and
    // locked. FormClear does not touch it, so it survives the clearing at activation.
    if (G_CardUseYN == "N") {
        TxtCardMonth.SetEnabled(false);
        chkNotCard.SetValue(forms::vbChecked);
        chkNotCard.SetEnabled(false);
        ChkCashReceipt.SetValue(forms::vbUnchecked);
        ChkCashReceipt.SetEnabled(false);
    }

    // Points may be spent only from the minimum balance on.
    Frm_Sale& sale = SaleScreen();
    // An empty member label means there is no balance to spend from. With a minimum of 1000, a
    // balance of 999 zeroes and locks the box, while 1000 passes. FormClear later disables the box
    // in any case but leaves its text alone.
    if (!sale.LblOffID.Caption().empty()) {
        if (SpendablePoints(sale) < G_PointUse) {
            TxtPointAmt.SetText("0");
            TxtPointAmt.SetEnabled(false);
        }
    } else {
        TxtPointAmt.SetText("0");
        TxtPointAmt.SetEnabled(false);
    }

    if (G_AdminCode == "pmz4170") {
        for (forms::Control* c :
             std::initializer_list<forms::Control*>{&TxtPointAmt, &BtnPoint_Select, &TxtPoint_Deposit,
                                                    &Btn_WeSang_Select, &TxtMeachul_Dis, &BtnCuPon_Select})
            c->SetEnabled(false);
    }

    PrinterPortOpen("start");

    // This follows the no-approval tick above, so the card company list starts hidden even when
    // that tick was just set.
    cboCardName.SetEnabled(false);
    cboCardName.SetVisible(false);
    lblCardName.SetVisible(false);
}

void Frm_Card::Form_Activate() {
    PicCal.SetVisible(false);
    // Picture boxes and frames are no stops of the tab order.
    for (forms::Control* c : Controls())
        if (c->IsContainer()) c->SetTabStop(false);

    // This must run before CancelDataLoad and PayAmtSetting: it zeroes the amounts and empties the
    // slip labels and cancel values, and would wipe what they fill in.
    FormClear();

    // Unloading from here still goes through Form_Unload, which balances the printer port call
    // made in Form_Load.
    if (!Request) {
        forms::MsgBox(card_text::kNoRequest);
        Unload();
        return;
    }

    OptApprovalOk.SetEnabled(false);
    OptApprovalCancel.SetEnabled(false);

    const PaymentKind kind = Request->kind;
    // Starting locks by kind: card payments and cancellations fix the receipt switches, and cash
    // closes the card-only fields. The option handlers change these locks when another payment
    // kind is chosen.
    if (kind == PaymentKind::Card || kind == PaymentKind::CancelCard) {
        Chkrecipt.SetEnabled(false);
        ChkCashReceipt.SetEnabled(false);
    } else {
        chkNotCard.SetEnabled(false);
        TxtCardMonth.SetEnabled(false);
    }

    if (kind == PaymentKind::CancelCard) {
        // On false the rest of the activation is skipped too: no focus, no placing of the number
        // pad, no repaint.
        if (!CancelDataLoad()) return;
        // A cancellation repeats what its sale stored, so kind, amounts and switches are locked.
        // TxtCardNo is not in the list, so a card can still be entered where cards are in use.
        for (forms::Control* c : std::initializer_list<forms::Control*>{
                 &OptCredit, &OptCash, &Optetc, &OptApprovalOk, &OptApprovalCancel, &Chkrecipt, &ChkCashReceipt,
                 &chkVat, &TxtCardMonth, &chkNotCard, &BtnSelect_Cash, &BtnCard_Select, &TxtCashAmt, &TxtCardAmt,
                 &optCashCompany, &optCashCustomer})
            c->SetEnabled(false);
        if (SaleScreen().LblOffName.Caption().empty()) TxtPoint_Deposit.SetText("0");
        // InStr counts from 1 and gives 0 when nothing is found, so the mark may stand anywhere in
        // the slip label. The value can be set although the box was disabled just above.
        if (vb::InStr(SaleScreen().LblSlNo.Caption(), "비") > 0) chkVat.SetValue(forms::vbUnchecked);
    } else {
        SetCaption(kind == PaymentKind::Cash ? card_text::kCaptionCash : card_text::kCaptionCard);
        PayAmtSetting();
    }

    // OptCredit_Click ticks Chkrecipt, so this has to come after the opening amounts and any kind
    // selected with them; done earlier, the tick could come back.
    if (SaleDirectM()) Chkrecipt.SetValue(forms::vbUnchecked);

    // Runs last because it overrides the locks set above: with "N" the receipt switch is opened
    // again even for a card payment or a cancellation, and the cash receipt is switched off
    // whatever the kind.
    if (G_CardUseYN == "Y") {
        FocusIfUsable(TxtCardNo);
    } else if (G_CardUseYN == "N") {
        ChkCashReceipt.SetEnabled(false);
        ChkCashReceipt.SetValue(forms::vbUnchecked);
        Chkrecipt.SetEnabled(true);
    }

    PicCal.Move(5040, 170);
    OptionRefresh();
}

void Frm_Card::FormClear() {
    for (forms::TextBox* t :
         {&TxtChengGuAmt, &TxtKelJaeAmt, &TxtCashAmt, &TxtCardAmt, &TxtPoint_Deposit, &TxtMeachul_Dis})
        t->SetText("0");
    LblPoint.SetCaption("0");
    LblSlNo.SetCaption("");
    LblAcno.SetCaption("");
    TxtCardNo.SetText("");
    TxtCardKeyin.SetText("");
    TxtCardMonth.SetText("00");

    // These records keep their values between openings. An approval number left from the previous
    // sale would otherwise be written to the approval record as if it belonged to this one.
    CardRecvData.AuthNo.clear();
    CardRecvData.Aux1.clear();
    CardRecvData.IssuerName.clear();
    CardRecvData.MerchantNo.clear();
    CashRecvData.AuthNo.clear();
    CancelCardName.clear();
    CancelCardCode.clear();
    CancelCardGaNo.clear();

    // Points and discounts reach the dialog only from the sale's lines.
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &TxtCardKeyin, &TxtMsg, &BtnSelect_Cash, &BtnCard_Select, &TxtCashAmt, &TxtCardAmt, &TxtPointAmt,
             &BtnPoint_Select, &TxtPoint_Deposit, &Btn_WeSang_Select, &TxtMeachul_Dis, &BtnCuPon_Select})
        c->SetEnabled(false);

    // The two receipt holder options stay hidden until ChkCashReceipt is ticked; its handler shows
    // and enables them. The consumer option is the starting choice each time.
    for (forms::OptionButton* o : {&optCashCustomer, &optCashCompany}) {
        o->SetVisible(false);
        o->SetEnabled(false);
    }
    optCashCustomer.SetValue(true);
    optCashCompany.SetValue(false);

    if (G_CardUseYN == "N") TxtCardNo.SetEnabled(false);
}

// Setting an option that is already on would not run its Click, so the handler is called directly
// in that case. OptCredit is on by design: selecting it with 15000 billed takes the direct call
// and puts 15000 into the card box. The early return keeps the handler from running twice, and an
// option outside these three gets no direct call.
void Frm_Card::SelectPayKind(forms::OptionButton& option) {
    if (!option.Value()) {
        option.SetValue(true);  // runs its Click
        return;
    }
    if (&option == &OptCredit)
        OptCredit_Click();
    else if (&option == &OptCash)
        OptCash_Click();
    else if (&option == &Optetc)
        Optetc_Click();
}

// The whole billed amount goes to the card and cash becomes 0, so TxtChengGuAmt must be filled
// before this runs. Both part boxes are locked, since there is nothing to split.
void Frm_Card::OptCredit_Click() {
    TxtCardAmt.SetText(TxtChengGuAmt.Text());
    TxtCashAmt.SetText("0");
    for (forms::Control* c :
         std::initializer_list<forms::Control*>{&BtnSelect_Cash, &BtnCard_Select, &TxtCashAmt, &TxtCardAmt})
        c->SetEnabled(false);
    SetCaption(card_text::kCaptionCard);
    // A card payment prints its receipt: the tick is set and then locked. The cash receipt below
    // is switched off because no cash part remains.
    Chkrecipt.SetValue(forms::vbChecked);
    Chkrecipt.SetEnabled(false);
    ChkCashReceipt.SetValue(forms::vbUnchecked);
    ChkCashReceipt.SetEnabled(false);
    if (CardUse()) TxtCardMonth.SetEnabled(true);
}

// The mirror of OptCredit_Click: 15000 billed gives 15000 cash and 0 card. The receipt becomes the
// cashier's choice, and a cash receipt is offered only where cards are in use.
void Frm_Card::OptCash_Click() {
    TxtCashAmt.SetText(TxtChengGuAmt.Text());
    TxtCardAmt.SetText("0");
    for (forms::Control* c :
         std::initializer_list<forms::Control*>{&BtnSelect_Cash, &BtnCard_Select, &TxtCashAmt, &TxtCardAmt})
        c->SetEnabled(false);
    SetCaption(card_text::kCaptionCash);
    Chkrecipt.SetEnabled(true);
    chkNotCard.SetEnabled(false);  // its tick stays
    if (CardUse()) ChkCashReceipt.SetEnabled(true);
    TxtCardMonth.SetEnabled(false);
}

// The amounts are left as the previous kind set them. Coming from card with 15000 billed, the
// split starts at card 15000 and cash 0 until the cashier enters a part.
void Frm_Card::Optetc_Click() {
    for (forms::Control* c :
         std::initializer_list<forms::Control*>{&BtnSelect_Cash, &BtnCard_Select, &TxtCashAmt, &TxtCardAmt})
        c->SetEnabled(true);
    SetCaption(card_text::kCaptionCardCash);
    chkNotCard.SetEnabled(true);
    Chkrecipt.SetEnabled(true);
    if (CardUse()) {
        ChkCashReceipt.SetEnabled(true);
        TxtCardMonth.SetEnabled(true);
    }
}

void Frm_Card::ChkCashReceipt_Click() {
    const bool on = ChkCashReceipt.Value() == forms::vbChecked;
    Label6.Move(5230, 3170, 720, on ? 300 : 165);
    Label6.SetCaption(on ? card_text::kCashReceiptIdentity : card_text::kCashReceiptInfo);
    // The box is enabled before the focus is tried, because FocusIfUsable passes over a disabled
    // control. Unticking only disables it; the typed identity stays until FormClear.
    TxtCardKeyin.SetEnabled(on);
    if (on) FocusIfUsable(TxtCardKeyin);
    for (forms::OptionButton* o : {&optCashCustomer, &optCashCompany}) {
        o->SetVisible(on);
        o->SetEnabled(on);
    }
}

void Frm_Card::Form_KeyDown(int& KeyCode, int Shift) {
    // The shift state is compared as a whole, so Alt+Shift+X does not close the dialog.
    if (KeyCode == forms::vbKeyX && Shift == forms::vbAltMask) BtnClose_Click();
}

// Repaints the options after their states were changed. A standard exception becomes false, which
// Form_Activate ignores, so a failed repaint does not stop the opening.
bool Frm_Card::OptionRefresh() {
    try {
        for (forms::Control* c : std::initializer_list<forms::Control*>{&OptCredit, &OptCash, &Optetc, &OptApprovalOk,
                                                                        &OptApprovalCancel, &Chkrecipt, &ChkCashReceipt,
                                                                        &chkVat, &optCashCompany, &optCashCustomer})
            c->Refresh();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void Frm_Card::BtnClose_Click() { Unload(); }

void Frm_Card::Form_Unload(int& /*Cancel*/) {
    // Runs before Held and Replies are cut down, while it can still be seen which grants a posted
    // sale holds. The test is needed because calling an empty std::function throws.
    if (ReleaseGrants) ReleaseGrants(*this);
    Held.clear();
    // The replies of approvals are needed only within their opening; a
    // cancel's reply is kept until its cancellation is posted.
    std::erase_if(Replies, [](const auto& r) {
        const std::string kind = vb::Trim(r.second.send.AuthGibun);
        // True means erase: only entries whose trimmed kind is 1102 or 7102 stay, and a blank kind
        // goes with the approvals.
        return kind != "1102" && kind != "7102";
    });
    PrinterPortOpen("End");
}

}  // namespace card

void InstallPaymentDialog() {
    // The sale screen calls this through the hook and waits: the modal Show returns once the
    // dialog is closed or hidden, and Saved then tells whether something was posted.
    G_PaymentDialog = [](const PaymentRequest& request) {
        card::Frm_Card& d = forms::Instance<card::Frm_Card>();
        d.Request = request;
        // The single instance is reused, so a true left by the previous payment would otherwise be
        // returned as the answer to this one.
        d.Saved = false;
        d.Show(forms::vbModal);
        // A request the dialog did not take is not left for its next opening.
        d.Request.reset();
        // The answer is taken before the unload below. That unload covers a dialog that was only
        // hidden, so that Form_Unload still releases its grants.
        const PaymentAnswer answer{d.Saved};
        if (d.IsLoaded()) d.Unload();
        return answer;
    };
    // This only installs the recovery; nothing is recovered until the hook is called.
    G_StartUpRecovery = [] { card::RecoverGrants(); };
}
