#pragma once
// Which printer kinds of the settings (G_PrinterKind) print anything, and
// what the cashier is told when the settings choose none. The kinds that
// print: "WTP-150" (slips and receipts through the Windows printers) and
// "KM-1000" / "TM-T88Ⅲ" (slips as ESC/POS on the serial port); blanks around
// the kind do not count. Any other kind, the blank one too, prints nothing.
//
//   if (!PrinterKindPrints(G_PrinterKind)) { if (wouldPrint) TellNoPrinterAtSale(); return; }
#include <string>

bool PrinterKindPrints(const std::string& kind);

// At a sale that would print: told once per run (later sales print nothing
// without a word). The sale is saved either way; the text says so.
void TellNoPrinterAtSale();
// At a reprint asked for: told every time.
void TellNoPrinterForReprint();
// Forgets that the cashier was told at a sale. For tests.
void ResetNoPrinterTold();
