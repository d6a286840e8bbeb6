/*
 * Unpacks the flags of a message box into a request for the backend, and tells which answers such
 * a box can give; both take the button set from the low four bits.
 */
#include "platform/forms/msgbox.h"

#include "platform/forms/runtime.h"

namespace forms {

int MsgBox(const std::string& prompt, int buttons, const std::string& title) {
    MsgBoxRequest r;
    r.prompt = prompt;
    r.flags = buttons;
    // With 292 (4 + 32 + 256) the masks give buttons 4, icon 32 and default button 256.
    r.buttons = buttons & 0x0F;
    r.icon = buttons & 0x70;
    r.defaultButton = buttons & 0x300;
    r.title = title.empty() ? AppTitle() : title;
    return Runtime::Get().backend().ShowMsgBox(r);
}

bool IsAnswerOf(int buttons, int answer) {
    switch (buttons & 0x0F) {
        case vbOKOnly: return answer == vbOK;
        case vbOKCancel: return answer == vbOK || answer == vbCancel;
        case vbAbortRetryIgnore: return answer == vbAbort || answer == vbRetry || answer == vbIgnore;
        case vbYesNoCancel: return answer == vbYes || answer == vbNo || answer == vbCancel;
        case vbYesNo: return answer == vbYes || answer == vbNo;
        case vbRetryCancel: return answer == vbRetry || answer == vbCancel;
        default: return false;
    }
}

}  // namespace forms
