#include "pos/foundation/mac_address.h"

#include <algorithm>

#include "platform/sys/mac_address.h"

std::string GetMacAddress() {
    try {
        const std::vector<sys::NetworkAdapter> adapters = sys::NetworkAdapters();
        auto usable = [](const sys::NetworkAdapter& a) {
            return !a.loopback && a.mac &&
                   std::any_of(a.mac->begin(), a.mac->end(), [](std::uint8_t b) { return b != 0; });
        };
        for (const auto& a : adapters)
            if (a.ipEnabled && usable(a)) return sys::FormatMacAddress(*a.mac);
        for (const auto& a : adapters)
            if (usable(a)) return sys::FormatMacAddress(*a.mac);
    } catch (...) {
        // The adapter list could not be read: fall through to the all-zero address.
    }
    // No adapter answered: the all-zero address, which takes part in the machine
    // check like any other address (a restricted company keeps such a till out).
    return "00 00 00 00 00 00";
}
