// The serial printer test (see frm_commtest.h).
#include "pos/receipts/frm_commtest.h"

#include <cstdint>
#include <string>

#include "platform/forms/msgbox.h"
#include "platform/vb/error.h"
#include "pos/receipts/receipt_messages.h"
#include "pos/receipts/sale_screen_ports.h"

namespace {

// Always the first port, whatever the till's printer port setting says.
constexpr std::int16_t kTestedPort = 1;
constexpr const char* kTestedSettings = "9600,n,8,1";

// The pointer may be null, which counts as nothing to close, and a port that is already closed is
// left alone.
void CloseIfOpen(serial::MSComm* port) {
    if (port != nullptr && port->PortOpen()) port->SetPortOpen(false);
}

}  // namespace

Frm_commTest::Frm_commTest() : Form("Frm_commTest", D().Caption("Form1").Size(7155, 4920)) {
    Handle(cmd_conn.Click, &Frm_commTest::cmd_conn_Click);
    Handle(cmdPrint.Click, &Frm_commTest::cmdPrint_Click);
    Handle(cmdClose.Click, &Frm_commTest::cmdClose_Click);
}

void Frm_commTest::cmd_conn_Click() {
    try {
        // All three controls let go before COM1 is opened, since a serial port can be held by only
        // one of them at a time. Closing MSComm3 too lets the button be pressed again, because the
        // port number cannot be changed while the control is open.
        CloseIfOpen(G_SaleScreenPorts.MSComm2);
        CloseIfOpen(G_SaleScreenPorts.MSComm1);
        CloseIfOpen(&MSComm3);
        MSComm3.SetCommPort(kTestedPort);
        MSComm3.SetSettings(kTestedSettings);
        MSComm3.SetPortOpen(true);
        txtinfo.SetText(MSComm3.PortOpen() ? "True" : "False");
    } catch (const vb::Error& e) {
        PortFailed(e.number);
    }
}

void Frm_commTest::cmdPrint_Click() {
    try {
        MSComm3.Output("\x1b@");
        for (int i = 0; i < 4; ++i) MSComm3.Output("\r\n");
        // The 54 characters fill one 42-byte line and leave 12 for the next.
        MSComm3.Output(std::string(54, '8'));  // longer than a 42-byte line: the printer wraps it
        MSComm3.Output("\x1b@");
    } catch (const vb::Error& e) {
        PortFailed(e.number);
    }
}

void Frm_commTest::cmdClose_Click() { Unload(); }

void Frm_commTest::Form_Unload(int& /*Cancel*/) { MSComm3.SetPortOpen(false); }

// Shared by the connect and print handlers, so a failed write also replaces an earlier "True" in
// the box.
void Frm_commTest::PortFailed(long number) {
    txtinfo.SetText("False");
    forms::MsgBox(receipts::PortFailureText(number));
}
