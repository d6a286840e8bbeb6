/*
 * Decides whether a printer kind prints and tells the cashier when none does; one flag limits the
 * message at a sale to a single showing until it is reset.
 */
#include "pos/slips/printer_kinds.h"

#include "platform/forms/msgbox.h"
#include "platform/vb/strings.h"
#include "pos/slips/slip_messages.h"

namespace {
bool g_toldAtSale = false;
}  // namespace

bool PrinterKindPrints(const std::string& kind) {
    const std::string k = vb::Trim(kind);
    return k == "WTP-150" || k == "KM-1000" || k == "TM-T88Ⅲ";
}

void TellNoPrinterAtSale() {
    if (g_toldAtSale) return;
    // Set before the box is shown, so the message is not repeated even if showing it throws.
    g_toldAtSale = true;
    forms::MsgBox(SlipMessage(SlipMsg::NoPrinterSaleSaved), forms::vbOKOnly + forms::vbInformation);
}

void TellNoPrinterForReprint() {
    forms::MsgBox(SlipMessage(SlipMsg::NoPrinterReprint), forms::vbOKOnly + forms::vbInformation);
}

void ResetNoPrinterTold() { g_toldAtSale = false; }
