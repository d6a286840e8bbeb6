// The hand-offs to other screens: payment (card, cash, approval cancel),
// discount, settings and till, the screens that are only opened, hold and
// earlier sales. Each screen gets its request as a value and gives its
// answer back as one (screen_hooks.h).
#include <exception>

#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"
#include "platform/sys/process.h"
#include "platform/vb/error.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/globals.h"
#include "pos/foundation/lookups.h"
#include "pos/receipts/frm_commtest.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"
#include "pos/sale/screen_hooks.h"

namespace {
const char* const kNotOnFinishedSlip = "취소화면에서는 변경이 불가능합니다";
}  // namespace

void Frm_Sale::PaymentClick(PaymentKind kind, const std::string& title) {
    if (sps.MaxRows() == 0) {
        forms::MsgBox("처리할 주문건이 존재하지 않습니다.", forms::vbInformation, title);
        return;
    }
    if (!vb::Trim(LblSlNo.Caption()).empty()) {
        forms::MsgBox("취소를 하시려면 승인취소 버튼을 눌러주세요");
        return;
    }
    // No payment starts from an amount that could not be worked out (the
    // error has been shown).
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

void Frm_Sale::BtnCard_Click() { PaymentClick(PaymentKind::Card, "카드"); }
void Frm_Sale::BtnCash_Click() { PaymentClick(PaymentKind::Cash, "현금"); }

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
        forms::MsgBox(kNotOnFinishedSlip);
        return;
    }
    ShowDisCount({vb::Replace(LblOffPointSum.Caption(), ",", ""), G_UserChangGoCode});
}

void Frm_Sale::BtnPOSinfo_Click() {
    try {
        const std::string name = LblSalePlaceMain.Caption();
        if (ShowPosinfo({GetSalePlaceCode(name), name, LblAdminCode.Caption(), LblAdminName.Caption()}))
            PosinfoReload();
    } catch (const vb::Error&) {
        forms::MsgBox("Moriq 에서 사용자 및 매장정보 등록을 먼저 셋팅하세요. 프로그램을 종료합니다.");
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
    const int answer = forms::MsgBox(std::string("현재의 주문정보를 보류로 전환 하시려면  YES을 클릭하시고") + "\r\n" +
                                         "보류를 조회하시려면 NO클릭하시고 취소하시려면 CANCEL을 크릭하세요.",
                                     forms::vbYesNoCancel, "보류전환 및 조회");
    if (answer == forms::vbYes) {
        if (sps.MaxRows() == 0) {
            forms::MsgBox("보류로 전환할 자료가 없습니다. 한번더 확인하시고 전환하세요.");
            return;
        }
        if (!vb::Trim(LblSlNo.Tag()).empty()) {
            forms::MsgBox("현재의 주문정보는 이미 저장되어 있습니다. 보류로 전환하실 수 없습니다.");
            return;
        }
        if (!HeldOrderSave()) return;
        forms::MsgBox("보류주문건 저장이 완료되었습니다.");
        SaleClear();
    } else if (answer == forms::vbNo) {
        ShowBoRyu();
    }
}
