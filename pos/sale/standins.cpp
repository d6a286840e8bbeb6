// Stand-ins until the sale screen's device routines and the number pad land
// (see standins.h). They keep the hand-offs their callers rely on.
#include "pos/sale/standins.h"

#include "platform/forms/msgbox.h"
#include "platform/text/cp949.h"
#include "platform/vb/error.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/globals.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"

namespace {
constexpr long kErrPortNotOpen = 8018;
const char* const kPortFailed = "COM포트를 확인해주세요(프린터포트를 열지 못했습니다)";
const char* const kDisplayClear = "\x1b{2J";

bool SerialPrinterKind(const std::string& kind) { return kind == "KM-1000" || kind == "TM-T88Ⅲ"; }
}  // namespace

void SalePort::Output(const std::string& bytes) {
    if (!open_) throw vb::Error(kErrPortNotOpen, "Operation valid only when the port is open");
    written_.push_back(bytes);
}

// ---- number pad ----

Frm_CalStandIn::Frm_CalStandIn()
    : Form("Frm_Cal", D().Caption("숫자패드").Size(3690, 5565).Border(forms::vbFixedSingle).NoControlBox()) {
    Handle(BtnCalOK.Click, &Frm_CalStandIn::BtnCalOK_Click);
    Handle(BtnCalClose.Click, &Frm_CalStandIn::BtnCalClose_Click);
}

void Frm_CalStandIn::Form_Activate() {
    if (G_CalValue == "pricechange") SetCaption("판가변경");
    if (G_CalValue == "QtyChange") SetCaption("수량변경");
    G_CalValue = "";
}

void Frm_CalStandIn::BtnCalOK_Click() {
    G_CalValue = TxtCal.Text();
    Unload();
}

void Frm_CalStandIn::BtnCalClose_Click() {
    G_CalValue = "";
    Unload();
}

std::string CalPadRequest(const std::string& mode) {
    G_CalValue = mode;
    forms::Instance<Frm_CalStandIn>().Show(forms::vbModal);
    std::string answer = G_CalValue;
    G_CalValue = "";
    return answer;
}

// ---- receipt-printer port and customer display ----

void Frm_Sale::PrinterPortOpen(const std::string& Mode) {
    if (!SerialPrinterKind(vb::Trim(G_PrinterKind))) return;
    try {
        if (Mode == "start") {
            if (MSComm2.PortOpen()) return;
            MSComm2.SetCommPort(vb::CInt(std::string_view(G_PortKind)));
            MSComm2.SetSettings("9600,n,8,1");
            MSComm2.SetPortOpen(true);
        } else if (MSComm2.PortOpen()) {
            MSComm2.SetPortOpen(false);
        }
    } catch (const vb::Error&) {
        forms::MsgBox(kPortFailed);
    }
}

bool Frm_Sale::CustomerDisplay() {
    if (vb::UCase(G_AdminCode) == "HBXW" || G_PrinterKind != "WTP-150") return false;
    try {
        if (!MSComm1.PortOpen()) {
            MSComm1.SetCommPort(4);
            MSComm1.SetInputLen(0);
            MSComm1.SetSettings("9600,n,8,1");
            MSComm1.SetPortOpen(true);
        }
        const std::string total = vb::Trim(TxtAmt.Text());
        const long length = vb::Len(total);
        std::string text;
        if (length >= 1 && length <= 9)
            text = std::string(kDisplayClear) + "   합계금액" + vb::Space(18 - length) + total;
        MSComm1.Output(text::ToCp949Lossy(text));
        return true;
    } catch (const vb::Error& e) {
        forms::MsgBox(e.description);
        return false;
    }
}
