// The serial receipt printer's port while the payment dialog is open: the
// dialog takes the port over from the sale screen, and card-reader data that
// arrives on it is appended to the card-number box.
#include "platform/forms/msgbox.h"
#include "platform/printer/printer.h"
#include "platform/serial/serial_error.h"
#include "platform/vb/error.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/card/card_messages.h"
#include "pos/card/frm_card.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"

namespace card {

namespace {
// In the order the MSComm control reads it: baud rate, parity (none), data bits, stop bits.
const char* const kPortSettings = "9600,n,8,1";
// The length is given because the third byte is zero: built from the bare literal, the string
// would end after two bytes.
const std::string kDrawerKick("\x1b\x70\x00\x01\x01", 5);
bool SerialPrinterKind(const std::string& kind) { return kind == "KM-1000" || kind == "TM-T88Ⅲ"; }
}  // namespace

// In either mode the sale screen's port is closed first, so "start" does not collide with it. Any
// other Mode only closes the dialog's own port; the sale screen's stays closed. A vb::Error ends
// in a message box, so callers learn the result from MSComm2.PortOpen().
void Frm_Card::PrinterPortOpen(const std::string& Mode) {
    if (!SerialPrinterKind(PrinterKind())) return;
    try {
        serial::MSComm& salePort = forms::Instance<Frm_Sale>().MSComm2;
        if (salePort.PortOpen()) salePort.SetPortOpen(false);
        if (Mode == "start") {
            if (MSComm2.PortOpen()) return;
            MSComm2.SetCommPort(vb::CInt(std::string_view(vb::Trim(G_PortKind))));
            MSComm2.SetSettings(kPortSettings);
            // At 0 the control would raise no receive event, and MSComm2_OnComm would get no card
            // data.
            MSComm2.SetRThreshold(1);
            MSComm2.SetPortOpen(true);
        } else if (MSComm2.PortOpen()) {
            MSComm2.SetPortOpen(false);
        }
    } catch (const vb::Error& e) {
        forms::MsgBox(e.number == serial::kErrPortAlreadyOpen ? card_text::kPortInUse : card_text::kPortFailed);
    }
}

bool Frm_Card::CashDrawerOpen() {
    try {
        const std::string kind = PrinterKind();
        if (SerialPrinterKind(kind)) {
            if (!MSComm2.PortOpen()) PrinterPortOpen("start");
            if (!MSComm2.PortOpen()) return false;  // the port routine told the cashier
            MSComm2.OutputBytes(kDrawerKick);
        } else if (kind == "WTP-150") {
            printer::SelectPrinter({"SEWOO WTP-150", "VENDOR THERMAL PRINTER"});
        }
        return true;
    } catch (const vb::Error& e) {
        forms::MsgBox(e.description);
    } catch (const std::exception& e) {
        forms::MsgBox(e.what());
    }
    return false;
}

void Frm_Card::MSComm2_OnComm() {
    if (MSComm2.CommEvent() != serial::comEvReceive) return;
    // One swipe may arrive over several events, so each piece is appended: "1234" and then "56\r"
    // leave "123456".
    TxtCardNo.SetText(TxtCardNo.Text() + vb::Replace(MSComm2.Input(), "\r", ""));
    if (TxtCardNo.IsUsable()) TxtCardNo.SetFocus();
}

}  // namespace card

// Trimmed because SerialPrinterKind compares whole strings, and a trailing blank would make a
// serial printer go unrecognised.
std::string PrinterKind() { return vb::Trim(G_PrinterKind); }
