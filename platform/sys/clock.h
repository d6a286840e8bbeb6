#pragma once
// The one clock of the program. Business dates (slip numbers, the business day)
// hang on it, so tests fix "now" here.
#include "platform/vb/date.h"

namespace sys {

// The local date and time, to the whole second (like Now; millisecond is 0), or the
// fixed time a test set.
vb::Date Now();
// From now on Now() answers this time until ClearFixedNow().
void SetFixedNow(const vb::Date& when);
void ClearFixedNow();

}  // namespace sys
