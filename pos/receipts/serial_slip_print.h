#pragma once
// The serial slip copies at the sale and as reprints.
//
// At the sale the payment dialog, its port open on the printer, hands over its
// values once the sale (or its cancellation) is saved:
//
//   if (!PrintSerialSlips(values, MSComm2)) { /* told the cashier once; the sale stands */ }
//
// which prints the copies of the payment kind (card: "Card", "Card_Pan",
// "Card_Recover"; cash: "Cash", "Cash_Pan"; card and cash: all five). A reprint
// loads the stored slip again for every copy and writes on the sale screen's
// printer port, which the earlier-sales list opened:
//
//   Module_Printer::ReceptPrintCom("ReCard", "OT202612120001");
//   Module_Printer::ReceptPrintCom("ReCash", "OT202612120001");
#include <string>

#include "platform/serial/mscomm.h"
#include "pos/receipts/serial_slip.h"
#include "pos/slip_values/slip_values.h"

// One copy at the sale from the dialog's values; nothing when "영수증출력" is
// not ticked. A failing port ends the copy with serial::Error.
void ReceptPrintCom(const std::string& Kind, const SlipValues& v, serial::MSComm& port);

// The copies of the payment kind in order. A port that fails (closed, missing,
// not taking bytes) ends the run: the cashier is told once that the receipt was
// not printed and the sale is saved; the answer is then false. Never throws.
bool PrintSerialSlips(const SlipValues& v, serial::MSComm& port);

// The values of one copy at the sale and at a reprint (after ReceptDataLoad).
SerialSlip SerialSlipAtSale(const SlipValues& v);
SerialSlip SerialSlipOfReprint(const std::string& SlNo);

namespace Module_Printer {

// One copy of a finished sale on the sale screen's printer port. Nothing when
// the slip number is empty or the load fails (the load told the user). A port
// that is missing or fails is told once; nothing reaches the caller.
void ReceptPrintCom(const std::string& Kind, const std::string& SlNo);

}  // namespace Module_Printer
