// Stand-in screens of later areas (see standins.h). REPLACE with the real
// screens; the hand-offs here are what the sale screen relies on.
#include "pos/sale/standins.h"

#include "platform/forms/msgbox.h"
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
    if (G_ReturnValue.empty()) {
        forms::MsgBox(kTillRequestMissing, forms::vbInformation, "정보오류");
        f.Unload();
        return;
    }
    request = vb::Split(G_ReturnValue, ";");
    G_ReturnValue = "";
}
}  // namespace

SaleStandInForm::SaleStandInForm(std::string name, std::string caption, double width, double height)
    : Form(std::move(name), D().Caption(std::move(caption)).Size(width, height)) {
    LblNote.SetCaption(kNotYet);
    Handle(BtnClose.Click, &SaleStandInForm::BtnClose_Click);
}

Frm_Card::Frm_Card() : SaleStandInForm("Frm_Card", "카드결제", 9120, 6240) {}

void Frm_Card::Form_Load() {
    BtnOK.SetCaption(vb::Left(G_ParamStr, 6) == "CANCEL" ? "승인취소" : "승인요청");
    // The dialog works the printer port itself: the sale screen's is closed.
    const std::string kind = vb::Replace(G_PrinterKind, " ", "");
    serial::MSComm* port = G_SaleScreenPorts.MSComm2;
    if ((kind == "KM-1000" || kind == "TM-T88Ⅲ") && port && port->PortOpen()) port->SetPortOpen(false);
}

void Frm_Card::Form_Activate() {
    if (G_ParamStr.empty()) {
        forms::MsgBox("주문에 대한 금액정보가 넘어오지 않았습니다. 주문을 먼저 확인하세요");
        Unload();
        return;
    }
    request = vb::Split(G_ParamStr, ";");
    SetCaption(vb::InStr(G_ParamStr, "CASH") > 0 ? "현금결제" : "카드결제");
    G_ParamStr = "";
}

void Frm_BeforeSale::Form_Unload(int& /*Cancel*/) {
    const std::string kind = vb::Replace(G_PrinterKind, " ", "");
    serial::MSComm* port = G_SaleScreenPorts.MSComm2;
    if ((kind == "KM-1000" || kind == "TM-T88Ⅲ") && port && port->PortOpen()) port->SetPortOpen(false);
}

void Frm_DisCount::Form_Load() {
    if (vb::InStr(G_ReturnValue, ";") == 0) return;
    const std::vector<std::string> parts = vb::Split(G_ReturnValue, ";");
    LblPoint.SetCaption(vb::Format(vb::Val(parts[0]), "#,##0"));
    changGoCode = parts.size() > 1 ? parts[1] : "";
    G_ReturnValue = "";
}

void Frm_Posinfo::Form_Activate() {
    if (G_ParamStr.empty()) {
        forms::MsgBox("매장이 선택되어 있지 않아서 환경설정을 진행할 수 없습니다. 한번 더 확인하세요.");
        return;
    }
    request = vb::Split(G_ParamStr, ";");
    G_ParamStr = "";
}

void Frm_SiJea::Form_Activate() { TillRequest(*this, request); }
void Frm_SiJea_Old::Form_Activate() { TillRequest(*this, request); }

void ShowMemberFind() {
    if (G_ShowMemberFind) G_ShowMemberFind();
    else forms::MsgBox(kNotYet);
}

bool HeldOrderSave() {
    if (G_HeldOrderSave) return G_HeldOrderSave();
    forms::MsgBox(kNotYet);
    return false;
}
