/*
 * Shuts the till down in a fixed order: serial ports, database connections, then the forms. Each
 * close has its own try block, so one failure does not keep the rest open.
 */
#include "pos/sale/program_end.h"

#include <exception>

#include "platform/forms/runtime.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/process.h"
#include "pos/foundation/globals.h"
#include "pos/sale/frm_sale.h"

// Connections already closed are passed over, so a repeated call does no harm.
void CloseTillConnections() {
    for (db::Connection* c : {&G_AdoMain, &G_AdoManage}) {
        try {
            if (c->IsOpen()) c->Close();
        } catch (const std::exception& e) {
            sys::DebugOutput(std::string("connection not closed: ") + e.what());
        }
    }
}

void PosProgramEnd(int code) {
    Frm_Sale& sale = forms::Instance<Frm_Sale>();
    for (serial::MSComm* port : {&sale.MSComm1, &sale.MSComm2}) {
        try {
            if (port->PortOpen()) port->SetPortOpen(false);
        } catch (const std::exception& e) {
            sys::DebugOutput(std::string("port not closed at the end: ") + e.what());
        }
    }
    CloseTillConnections();
    // Must stay last, because it leaves by throwing.
    forms::End(code);
}

void InstallPosProgramEnd() {
    sys::SetEndProgramHook([](int code) { PosProgramEnd(code); });
}
