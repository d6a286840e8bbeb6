#pragma once
// The debugger output (what OutputDebugString feeds on Windows): trace lines that
// nobody sees unless asked for.
#include <functional>
#include <optional>
#include <string_view>

namespace sys {

// Hands one trace text over, personal numbers masked (text::MaskPersonalNumbers):
// to the sink when one is set (tests capture this way),
// else to stderr when the output is enabled, else nowhere. On stderr a text that
// does not end in a line break gets one.
void DebugOutput(std::string_view text);

// Enabled by the environment variable MORIQ_DEBUG_OUTPUT=1, or by the setter, which
// takes precedence (nullopt goes back to the environment).
bool DebugOutputEnabled();
void SetDebugOutputEnabled(std::optional<bool> enabled);

// Sets the sink (an empty function removes it); returns the previous one.
using DebugOutputSink = std::function<void(std::string_view text)>;
DebugOutputSink SetDebugOutputSink(DebugOutputSink sink);

}  // namespace sys
