#pragma once
// The one clock of the program. Business dates (slip numbers, the business day)
// hang on it, so tests fix "now" here.
#include <functional>

#include "platform/vb/date.h"

namespace sys {

// The local date and time, to the whole second (like Now; millisecond is 0), or the
// fixed time a test set.
vb::Date Now();
// From now on Now() answers this time until ClearFixedNow().
void SetFixedNow(const vb::Date& when);
void ClearFixedNow();

// Seconds on a steady clock, for waits of a given length: it only moves
// forward, at the pace of real time, and does not jump with midnight, the date
// or the time zone (the runtime's Timer, seconds since midnight, falls back to
// 0 at midnight, so a wait measured with it across midnight would never end).
//   const double start = sys::ElapsedSeconds();
//   while (sys::ElapsedSeconds() < start + 2) forms::DoEvents();
// Fixing "now" does not stop this clock. A test that must not really wait
// installs its own source (e.g. one that moves half a second per reading);
// an empty function goes back to the real clock.
double ElapsedSeconds();
void SetElapsedSecondsSource(std::function<double()> source);

}  // namespace sys
