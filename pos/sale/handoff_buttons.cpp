// The hand-offs to other screens: payment (card, cash, approval cancel),
// discount, settings and till, the screens that are only opened, hold and
// earlier sales. Each screen gets its request as a value and gives its
// answer back as one (screen_hooks.h).
#include <exception>

#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"
#include "platform/sys/process.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/globals.h"
#include "pos/foundation/lookups.h"
#include "pos/receipts/frm_commtest.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"
#include "pos/sale/member_benefits.h"
#include "pos/sale/sale_messages.h"
#include "pos/sale/screen_hooks.h"

void Frm_Sale::PaymentClick(PaymentKind kind, const std::string& title) {
    if (sps.MaxRows() == 0) {
        forms::MsgBox(sale_text::kNoOrder, forms::vbInformation, title);
        return;
    }
    if (!vb::Trim(LblSlNo.Caption()).empty()) {
        forms::MsgBox(sale_text::kCancelThroughCardCancel);
        return;
    }
    // No payment starts from a total or an amount that could not be worked
    // out (the error has been shown).
    if (!AmtSum()) return;
    const std::optional<std::int32_t> due = PayAmtCalc();
    if (!due) return;
    PaymentDialog({kind, *due, ""});
}

void Frm_Sale::PaymentDialog(const PaymentRequest& request) {
    const std::optional<PaymentAnswer> answer = ShowPaymentDialog(request);
    if (!answer) return;
    if (answer->saved) {
        SaleClear();
        LblSlNo.SetCaption("");
    }
    TodaySumSelect();
}

void Frm_Sale::BtnCard_Click() { PaymentClick(PaymentKind::Card, sale_text::kCardTitle); }
void Frm_Sale::BtnCash_Click() { PaymentClick(PaymentKind::Cash, sale_text::kCashTitle); }

void Frm_Sale::BtnCardCancel_Click() {
    if (sps.MaxRows() == 0 || LblSlNo.Caption().empty()) {
        BtnCardCancel.SetVisible(false);
        return;
    }
    const std::string total = vb::Replace(vb::Trim(TxtAmt.Text()), ",", "");
    PaymentDialog({PaymentKind::CancelCard, static_cast<std::int64_t>(vb::Val(total)), vb::Trim(LblSlNo.Caption())});
}

void Frm_Sale::BtnDiscount_Click() {
    if (!vb::Trim(LblSlNo.Tag()).empty()) {
        forms::MsgBox(sale_text::kNotOnFinishedSlip);
        return;
    }
    // The balance shown is what the points box may spend.
    ShowDisCount({vb::Format(SpendablePoints(*this), "###0"), G_UserChangGoCode});
}

void Frm_Sale::BtnPOSinfo_Click() {
    try {
        const std::string name = LblSalePlaceMain.Caption();
        if (ShowPosinfo({GetSalePlaceCode(name), name, LblAdminCode.Caption(), LblAdminName.Caption()}))
            PosinfoReload();
    } catch (const vb::Error&) {
        forms::MsgBox(sale_text::kSetUpInMoriqFirst);
        sys::EndProgram(0);
    }
}

void Frm_Sale::BtnSJea_Click() {
    // The user id goes over with a blank after it, as the older screen shows it.
    const TillRequest request{G_SalePlaceCode, LblSalePlaceMain.Caption(), G_UserID + " ", G_UserName};
    if (G_PosVer == "3")
        ShowSiJea(request);
    else
        ShowSiJeaOld(request);
}

void Frm_Sale::BtnDay_Click() { ShowDayRpt(); }
void Frm_Sale::BtnGoods_Click() { ShowJeGoState(); }
void Frm_Sale::Command1_Click() { ShowBrandSum(); }
void Frm_Sale::btnTirlo_Click() { ShowTirlo(); }
void Frm_Sale::btnOpenCommTest_Click() { forms::Instance<Frm_commTest>().Show(); }
void Frm_Sale::BtnBefore_Click() { ShowBeforeSale(); }

void Frm_Sale::BtnBoRyu_Click() {
    // 아니요 is the default: a held Enter or a scan's Enter puts no sale aside.
    const int answer =
        forms::MsgBox(sale_text::kHoldAsk, forms::vbYesNoCancel + forms::vbDefaultButton2, sale_text::kHoldAskTitle);
    if (answer == forms::vbYes) {
        if (sps.MaxRows() == 0) {
            forms::MsgBox(sale_text::kNothingToHold);
            return;
        }
        if (!vb::Trim(LblSlNo.Tag()).empty()) {
            forms::MsgBox(sale_text::kAlreadySaved);
            return;
        }
        if (!HeldOrderSave()) return;
        forms::MsgBox(sale_text::kHoldSaved);
        SaleClear();
    } else if (answer == forms::vbNo) {
        ShowBoRyu();
    }
}
