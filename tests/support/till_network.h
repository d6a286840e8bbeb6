#pragma once
// The till's one network adapter in place of the machine's own: eth0 with
// the MAC address 00-1A-2B-3C-4D-5E, the one the program reads and reports.
#include "platform/sys/mac_address.h"

namespace test_support {

inline void UseTheTillsNetworkAdapter() {
    sys::NetworkAdapter eth;
    eth.name = "eth0";
    eth.index = 2;
    eth.mac = sys::MacAddress{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    eth.ipEnabled = true;
    sys::SetFakeNetworkAdapters({eth});
}

}  // namespace test_support
