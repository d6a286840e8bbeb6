/*
 * Sends one trace text to a sink or to stderr, or drops it. A single mutex guards the switch and
 * the sink, held only while they are read or replaced, so masking and output run outside it.
 */
#include "platform/sys/debug_output.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>

#include "platform/text/personal_numbers.h"

namespace sys {

namespace {
std::mutex gMutex;
std::optional<bool> gEnabled;
DebugOutputSink gSink;

// The caller must hold gMutex. Only the exact value "1" enables the output.
bool EnabledLocked() {
    if (gEnabled) return *gEnabled;
    const char* env = std::getenv("MORIQ_DEBUG_OUTPUT");
    return env && std::strcmp(env, "1") == 0;
}
}  // namespace

void DebugOutput(std::string_view text) {
    DebugOutputSink sink;
    {
        std::lock_guard lock(gMutex);
        // Calling a copy after the lock is gone lets a sink call SetDebugOutputSink without
        // deadlocking.
        sink = gSink;
        if (!sink && !EnabledLocked()) return;
    }
    std::string line = text::MaskPersonalNumbers(text);
    if (sink) {
        sink(line);
        return;
    }
    if (line.empty() || line.back() != '\n') line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

bool DebugOutputEnabled() {
    std::lock_guard lock(gMutex);
    return EnabledLocked();
}

void SetDebugOutputEnabled(std::optional<bool> enabled) {
    std::lock_guard lock(gMutex);
    gEnabled = enabled;
}

DebugOutputSink SetDebugOutputSink(DebugOutputSink sink) {
    std::lock_guard lock(gMutex);
    return std::exchange(gSink, std::move(sink));
}

}  // namespace sys
