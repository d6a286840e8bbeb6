// Stand-in screens of later areas (see standins.h). REPLACE with the real
// screens; the hand-offs here are what the sale screen relies on.
#include "pos/sale/standins.h"

#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/globals.h"
#include "pos/receipts/sale_screen_ports.h"
#include "pos/sale/globals.h"

namespace {
const char* const kNotYet = "이 화면은 아직 준비되지 않았습니다.";
const char* const kTillRequestMissing = "매장정보 및 사용자 정보가 정확치가 않습니다. 한번더 확인하세요.";

// Reads a till request from G_ReturnValue; an empty one is told and closes
// the screen.
void TillRequest(forms::Form& f, std::vector<std::string>& request) {
    // Only a wholly empty text is refused here; the number of parts is not checked, so code
    // reading the request must check its size.
    if (G_ReturnValue.empty()) {
        forms::MsgBox(kTillRequestMissing, forms::vbInformation, "정보오류");
        f.Unload();
        return;
    }
    // A request such as "S1;Main;u1 ;Name" becomes four parts, the third keeping its trailing
    // blank. The split comes before the emptying, which would otherwise lose the text.
    request = vb::Split(G_ReturnValue, ";");
    G_ReturnValue = "";
}
}  // namespace

SaleStandInForm::SaleStandInForm(std::string name, std::string caption, double width, double height)
    : Form(std::move(name), D().Caption(std::move(caption)).Size(width, height)) {
    LblNote.SetCaption(kNotYet);
    Handle(BtnClose.Click, &SaleStandInForm::BtnClose_Click);
}

void Frm_BeforeSale::Form_Unload(int& /*Cancel*/) {
    const std::string kind = vb::Replace(G_PrinterKind, " ", "");
    serial::MSComm* port = G_SaleScreenPorts.MSComm2;
    // Blanks are already out of the kind, so "KM - 1000" matches as well. The port is tested for
    // null before it is asked anything, and only an open one is closed.
    if ((kind == "KM-1000" || kind == "TM-T88Ⅲ") && port && port->PortOpen()) port->SetPortOpen(false);
}

void Frm_DisCount::Form_Load() {
    // Without a ";" the text is no request for this dialog and stays in G_ReturnValue untouched.
    if (vb::InStr(G_ReturnValue, ";") == 0) return;
    const std::vector<std::string> parts = vb::Split(G_ReturnValue, ";");
    // For "12500;101" the label shows "12,500" and changGoCode becomes "101".
    LblPoint.SetCaption(vb::Format(vb::Val(parts[0]), "#,##0"));
    changGoCode = parts.size() > 1 ? parts[1] : "";
    G_ReturnValue = "";
}

void Frm_SiJea::Form_Activate() { TillRequest(*this, request); }
void Frm_SiJea_Old::Form_Activate() { TillRequest(*this, request); }

void ShowMemberFind() {
    // An empty std::function throws when called, so the hook is tested first.
    if (G_ShowMemberFind) G_ShowMemberFind();
    else forms::MsgBox(kNotYet);
}

forms::Form* PaymentDialogForm() {
    // The hook answers a reference, handed on here as a pointer the caller does not own and must
    // test for null before showing.
    if (G_PaymentDialog) return &G_PaymentDialog();
    forms::MsgBox(kNotYet);
    return nullptr;
}

void ShowPosinfo() {
    if (G_ShowPosinfo) G_ShowPosinfo();
    else forms::MsgBox(kNotYet);
}

void ShowSiJea() {
    if (G_ShowSiJea)
        G_ShowSiJea();
    else
        forms::Instance<Frm_SiJea>().Show(forms::vbModal);
}
void ShowSiJeaOld() {
    if (G_ShowSiJeaOld)
        G_ShowSiJeaOld();
    else
        forms::Instance<Frm_SiJea_Old>().Show(forms::vbModal);
}
void ShowDayRpt() {
    if (G_ShowDayRpt)
        G_ShowDayRpt();
    else
        forms::Instance<Frm_DayRpt>().Show(forms::vbModal);
}

void ShowJeGoState() {
    if (G_ShowJeGoState) G_ShowJeGoState();
    else forms::MsgBox(kNotYet);
}

void ShowBrandSum() {
    if (G_ShowBrandSum) G_ShowBrandSum();
    else forms::MsgBox(kNotYet);
}

void ShowTirlo() {
    if (G_ShowTirlo) G_ShowTirlo();
    else forms::MsgBox(kNotYet);
}

bool HeldOrderSave() {
    // The hook's answer goes back unchanged; without a hook the answer is false, so the caller
    // does not take the order as held.
    if (G_HeldOrderSave) return G_HeldOrderSave();
    forms::MsgBox(kNotYet);
    return false;
}
