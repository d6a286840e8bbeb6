#pragma once
// The errors the form runtime raises, one table of numbers and texts:
//   if (a < 0 || a > 2) forms::Raise(forms::kErrInvalidPropertyValue);
#include <string>

#include "platform/vb/error.h"

namespace forms {

constexpr long kErrInvalidCall = vb::kErrInvalidCall;  // 5: a call that does not fit the object's state
constexpr long kErrInvalidPropertyValue = 380;         // a property set outside its range
constexpr long kErrTextReadOnly = 383;                 // a drop-down list's Text set to no entry
constexpr long kErrAlreadyShown = 400;                 // showing modally a form already shown
constexpr long kErrModelessOverModal = 401;            // showing modelessly behind a modal form

// The text of one of the numbers above.
const char* ErrorText(long number);
// Throws vb::Error with the number and its text.
[[noreturn]] void Raise(long number);
// A control declared inside something that cannot hold it (error 5, naming it).
[[noreturn]] void RaiseInvalidContainer(const std::string& controlName);

}  // namespace forms
