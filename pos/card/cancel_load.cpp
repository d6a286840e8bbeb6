// Cancel mode's start: the slip of a "CANCELCARD;<slip>;<total>" request.
#include "platform/vb/strings.h"
#include "pos/card/frm_card.h"
#include "pos/foundation/globals.h"

namespace card {

bool Frm_Card::CancelDataLoad() {
    const std::vector<std::string> parts = vb::Split(G_ParamStr, ";");
    G_ParamStr = "";
    if (parts.size() < 2) return false;
    // The caption carries "(과)" or "(비)" after the 14-character slip number.
    CancelSlNo = vb::Left(parts[1], 14);
    OptApprovalCancel.SetValue(true);
    return true;
}

}  // namespace card
