#pragma once
// The machine's network adapters with their hardware (MAC) addresses.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sys {

using MacAddress = std::array<std::uint8_t, 6>;

struct NetworkAdapter {
    std::string name;               // interface name, e.g. "eth0"
    unsigned index = 0;             // interface index
    std::optional<MacAddress> mac;  // none for interfaces without a 6-byte hardware address
    bool loopback = false;
    bool ipEnabled = false;  // has an IPv4 or IPv6 address and is not loopback
    bool operator==(const NetworkAdapter&) const = default;
};

// The adapters of this machine (getifaddrs), in the order of their interface index;
// empty when they cannot be read. When a test has set a fake list, that list, in
// the order given.
std::vector<NetworkAdapter> NetworkAdapters();
void SetFakeNetworkAdapters(std::vector<NetworkAdapter> adapters);
void ClearFakeNetworkAdapters();

// The address as six two-digit upper-case hexadecimal bytes joined by single
// blanks, 17 characters: "00 0C 29 0A 1B FF".
std::string FormatMacAddress(const MacAddress& mac);

}  // namespace sys
