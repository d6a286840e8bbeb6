/*
 * Holds the one settings source in a function-local static, ready on first use, and calls it
 * afresh for each read.
 */
#include "pos/slip_values/slip_values.h"

namespace {
std::function<SlipSettings()>& Source() {
    static std::function<SlipSettings()> source;
    return source;
}
}  // namespace

void SetSlipSettingsSource(std::function<SlipSettings()> source) { Source() = std::move(source); }

SlipSettings SlipSettingsSource() { return Source() ? Source()() : SlipSettings{}; }
