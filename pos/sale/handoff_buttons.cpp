// The hand-offs to other screens: payment (card, cash, approval cancel),
// discount, settings and till, the screens that are only opened, hold and
// earlier sales. Each request goes into a shared value before the screen
// opens; the answer is read and reset after it has closed.
#include <exception>

#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"
#include "platform/sys/process.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"
#include "pos/foundation/globals.h"
#include "pos/foundation/lookups.h"
#include "pos/receipts/frm_commtest.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"
#include "pos/sale/standins.h"

namespace {
const char* const kNotOnFinishedSlip = "취소화면에서는 변경이 불가능합니다";
}  // namespace

void Frm_Sale::PaymentClick(const std::string& word, const std::string& title) {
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
    G_ParamStr = word + ";" + std::to_string(*due);
    PaymentDialog();
}

void Frm_Sale::PaymentDialog() {
    forms::Form* dialog = PaymentDialogForm();
    if (!dialog) {
        G_ParamStr = "";
        return;
    }
    forms::Form& card = *dialog;
    card.Show(forms::vbModal);
    if (G_ReturnValue == "S") {
        G_ReturnValue = "";
        SaleClear();
        LblSlNo.SetCaption("");
    } else {
        G_ReturnValue = "";
    }
    // A request the dialog did not take is not left for another screen.
    G_ParamStr = "";
    TodaySumSelect();
    if (card.IsLoaded()) card.Unload();
}

void Frm_Sale::BtnCard_Click() { PaymentClick("CARD", "카드"); }
void Frm_Sale::BtnCash_Click() { PaymentClick("CASH", "현금"); }

void Frm_Sale::BtnCardCancel_Click() {
    if (sps.MaxRows() == 0 || LblSlNo.Caption().empty()) {
        BtnCardCancel.SetVisible(false);
        return;
    }
    G_ParamStr = "CANCELCARD;" + vb::Trim(LblSlNo.Caption()) + ";" + vb::Replace(vb::Trim(TxtAmt.Text()), ",", "");
    PaymentDialog();
}

void Frm_Sale::BtnDiscount_Click() {
    if (!vb::Trim(LblSlNo.Tag()).empty()) {
        forms::MsgBox(kNotOnFinishedSlip);
        return;
    }
    G_ReturnValue = vb::Replace(LblOffPointSum.Caption(), ",", "") + ";" + G_UserChangGoCode;
    if (G_ShowDisCount)
        G_ShowDisCount();
    else
        forms::Instance<Frm_DisCount>().Show(forms::vbModal);
}

void Frm_Sale::BtnPOSinfo_Click() {
    try {
        G_PosinfoResult = "";
        const std::string name = LblSalePlaceMain.Caption();
        G_ParamStr = GetSalePlaceCode(name) + ";" + name + ";" + LblAdminCode.Caption() + ";" + LblAdminName.Caption();
        ShowPosinfo();
        if (G_PosinfoResult == "S") {
            PosinfoReload();
            G_PosinfoResult = "";
        }
    } catch (const vb::Error&) {
        forms::MsgBox("Moriq 에서 사용자 및 매장정보 등록을 먼저 셋팅하세요. 프로그램을 종료합니다.");
        sys::EndProgram(0);
    }
}

void Frm_Sale::BtnSJea_Click() {
    G_ReturnValue = G_SalePlaceCode + ";" + LblSalePlaceMain.Caption() + ";" + G_UserID + " ;" + G_UserName;
    if (G_PosVer == "3")
        ShowSiJea();
    else
        ShowSiJeaOld();
}

void Frm_Sale::BtnDay_Click() { ShowDayRpt(); }
void Frm_Sale::BtnGoods_Click() { ShowJeGoState(); }
void Frm_Sale::Command1_Click() { ShowBrandSum(); }
void Frm_Sale::btnTirlo_Click() { ShowTirlo(); }
void Frm_Sale::btnOpenCommTest_Click() { forms::Instance<Frm_commTest>().Show(); }
void Frm_Sale::BtnBefore_Click() {
    if (G_ShowBeforeSale)
        G_ShowBeforeSale();
    else
        forms::Instance<Frm_BeforeSale>().Show(forms::vbModal);
}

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
        if (G_ShowBoRyu)
            G_ShowBoRyu();
        else
            forms::Instance<Frm_BoRyu>().Show(forms::vbModal);
    }
}
