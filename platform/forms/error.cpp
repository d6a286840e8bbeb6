/*
 * Pairs an error number with its text and throws both as a vb::Error; numbers particular to forms
 * get their text here, and the others fall through to vb::ErrorText.
 */
#include "platform/forms/error.h"

namespace forms {

const char* ErrorText(long number) {
    switch (number) {
        case kErrInvalidPropertyValue: return "Invalid property value";
        case kErrTextReadOnly: return "'Text' property is read-only";
        case kErrAlreadyShown: return "Form already displayed; can't show modally";
        case kErrModelessOverModal: return "Can't show non-modal form when modal form is displayed";
        default: return vb::ErrorText(number);
    }
}

void Raise(long number) { throw vb::Error(number, ErrorText(number)); }

void RaiseInvalidContainer(const std::string& controlName) {
    throw vb::Error(kErrInvalidCall, "Invalid container for " + controlName);
}

}  // namespace forms
