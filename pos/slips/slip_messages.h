#pragma once
// The messages of the approval slips, one table.
//   forms::MsgBox(SlipMessage(SlipMsg::PrintFailedSaleSaved) + detail);
#include <string>

enum class SlipMsg {
    PrintFailedSaleSaved,  // a copy at the sale could not be printed; the sale stands
    ReprintFailed,         // a reprint could not be printed
    NoPrinterSaleSaved,    // the settings choose no printer: nothing printed, the sale stands
    NoPrinterReprint,      // the settings choose no printer: no reprint
};

const char* SlipMessage(SlipMsg id);
