// The till's devices besides the Windows printers: the serial receipt
// printer's port (MSComm2), the cash drawer behind it and the customer pole
// display on COM4 (MSComm1).
#include <string>
#include <string_view>

#include "platform/forms/msgbox.h"
#include "platform/printer/printer.h"
#include "platform/serial/serial_error.h"
#include "platform/text/cp949.h"
#include "platform/vb/error.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/globals.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"
#include "pos/sale/sale_messages.h"

namespace {

const char* const kPortSettings = "9600,n,8,1";
constexpr std::int16_t kDisplayPort = 4;
// ESC p 0 1 1: a short pulse on the drawer kick-out connector, pin 2.
const std::string_view kDrawerPulse{"\x1b\x70\x00\x01\x01", 5};
const char* const kDisplayClear = "\x1b{2J";
// The display line after the clear code: three blanks and the four-character
// label leave 18 characters for blanks and the total.
constexpr long kDisplayTotalMax = 18;

bool SerialPrinterKind(const std::string& kind) { return kind == "KM-1000" || kind == "TM-T88Ⅲ"; }

}  // namespace

void Frm_Sale::PrinterPortOpen(const std::string& Mode) {
    if (!SerialPrinterKind(vb::Trim(G_PrinterKind))) return;
    try {
        if (Mode == "start") {
            if (MSComm2.PortOpen()) return;
            MSComm2.SetCommPort(vb::CInt(std::string_view(vb::Trim(G_PortKind))));
            MSComm2.SetSettings(kPortSettings);
            MSComm2.SetPortOpen(true);
        } else if (MSComm2.PortOpen()) {
            MSComm2.SetPortOpen(false);
        }
    } catch (const vb::Error& e) {
        forms::MsgBox(e.number == serial::kErrPortAlreadyOpen ? sale_text::kPortInUse : sale_text::kPortFailed);
    }
}

bool Frm_Sale::CashDrawerOpen() {
    // The kind is read as the port routine reads it, blanks around it removed.
    const std::string kind = vb::Trim(G_PrinterKind);
    try {
        if (SerialPrinterKind(kind)) {
            if (!MSComm2.PortOpen()) PrinterPortOpen("start");
            if (!MSComm2.PortOpen()) return false;  // the port routine told the cashier
            MSComm2.OutputBytes(kDrawerPulse);
        } else if (kind == "WTP-150") {
            // No drawer command: the slip printer becomes the current printer.
            printer::SelectPrinter({"SEWOO WTP-150", "VENDOR THERMAL PRINTER"});
        }
        return true;
    } catch (const vb::Error& e) {
        // The pulse did not go out: the cashier opens the drawer by hand.
        forms::MsgBox(e.description);
        return false;
    }
}

bool Frm_Sale::CustomerDisplay() {
    // The kind is read as the port and drawer routines read it, blanks around it removed.
    if (vb::UCase(G_AdminCode) == "HBXW" || vb::Trim(G_PrinterKind) != "WTP-150") return false;
    return CustomerDisplayWrite();
}

void Frm_Sale::TotalShow(const std::string& total) {
    const bool changed = vb::Trim(total) != vb::Trim(TxtAmt.Text());
    TxtAmt.SetText(total);
    if (changed) CustomerDisplay();
}

bool Frm_Sale::CustomerDisplayWrite() {
    try {
        if (!MSComm1.PortOpen()) {
            MSComm1.SetCommPort(kDisplayPort);
            MSComm1.SetInputLen(0);
            MSComm1.SetSettings(kPortSettings);
            MSComm1.SetPortOpen(true);
        }
        // 25 characters after the clear code: the label padded so that the
        // total ends the line. Every total the sale can reach fits (up to 18
        // characters, the label's blanks shrink to none); nothing longer is
        // written, so the display would keep what it shows.
        const std::string total = vb::Trim(TxtAmt.Text());
        const long length = vb::Len(total);
        // The frame in the display's code page: the label encoded once.
        static const std::string label = text::ToCp949Lossy("   합계금액");
        std::string frame;
        if (length >= 1 && length <= kDisplayTotalMax)
            frame = std::string(kDisplayClear) + label + vb::Space(kDisplayTotalMax - length) + text::ToCp949Lossy(total);
        MSComm1.OutputBytes(frame);
        G_DisplayFailureTold = false;
        return true;
    } catch (const vb::Error& e) {
        // Told once: the cashier goes on selling without the display, and the
        // next change of the total tries again without a box of its own.
        if (!G_DisplayFailureTold) {
            G_DisplayFailureTold = true;
            forms::MsgBox(e.description);
        }
        return false;
    }
}
