#pragma once
// The messages of the approval slips, one table.
//   forms::MsgBox(SlipMessage(SlipMsg::PrintFailedSaleSaved) + detail);
#include <string>

enum class SlipMsg {
    PrintFailedSaleSaved,  // a copy at the sale could not be printed; the sale stands
    ReprintFailed,         // a reprint could not be printed
};

const char* SlipMessage(SlipMsg id);
