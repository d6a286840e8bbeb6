/*
 * Builds the adapter list from getifaddrs, which reports an interface once per address. The
 * entries are merged by interface name: packet entries supply index and hardware address, IP
 * entries only mark the name as having an address. The merged adapters are then completed and
 * sorted by index. A fake list, when set, bypasses all of this.
 */
#include "platform/sys/mac_address.h"

#include <algorithm>
#include <cstdio>
#include <ifaddrs.h>
#include <map>
#include <net/if.h>
#include <netpacket/packet.h>
#include <sys/socket.h>

namespace sys {

namespace {
// An empty list set here still counts as a fake and yields no adapters.
std::optional<std::vector<NetworkAdapter>> gFake;
}

std::vector<NetworkAdapter> NetworkAdapters() {
    if (gFake) return *gFake;

    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return {};
    std::map<std::string, NetworkAdapter> byName;
    std::map<std::string, bool> withIp;
    for (ifaddrs* ifa = list; ifa; ifa = ifa->ifa_next) {
        if (!ifa->ifa_name) continue;
        // An IPv4 alias is reported under a label such as "eth0:1".
        std::string name = ifa->ifa_name;
        // Cutting "eth0:1" to "eth0" merges the alias into its adapter.
        if (auto colon = name.find(':'); colon != std::string::npos) name.resize(colon);
        NetworkAdapter& a = byName[name];
        a.name = name;
        if (ifa->ifa_flags & IFF_LOOPBACK) a.loopback = true;
        // The address may be null; the adapter stays listed with its name and loopback flag.
        if (!ifa->ifa_addr) continue;
        switch (ifa->ifa_addr->sa_family) {
            case AF_PACKET: {
                const auto* ll = reinterpret_cast<const sockaddr_ll*>(ifa->ifa_addr);
                if (ll->sll_ifindex > 0) a.index = static_cast<unsigned>(ll->sll_ifindex);
                if (ll->sll_halen == 6) {
                    MacAddress mac{};
                    std::copy(ll->sll_addr, ll->sll_addr + 6, mac.begin());
                    a.mac = mac;
                }
                break;
            }
            case AF_INET:
            case AF_INET6: withIp[name] = true; break;
            default: break;
        }
    }
    freeifaddrs(list);

    std::vector<NetworkAdapter> adapters;
    for (auto& [name, a] : byName) {
        // Covers an adapter that had no packet entry; if the lookup fails too, the index stays 0
        // and sorts first.
        if (a.index == 0) a.index = if_nametoindex(name.c_str());
        a.ipEnabled = withIp[name] && !a.loopback;
        adapters.push_back(std::move(a));
    }
    // The map yields name order, which the stable sort keeps among equal indexes.
    std::stable_sort(adapters.begin(), adapters.end(),
                     [](const NetworkAdapter& x, const NetworkAdapter& y) { return x.index < y.index; });
    return adapters;
}

void SetFakeNetworkAdapters(std::vector<NetworkAdapter> adapters) { gFake = std::move(adapters); }

void ClearFakeNetworkAdapters() { gFake.reset(); }

std::string FormatMacAddress(const MacAddress& mac) {
    // Six pairs of digits, five blanks and the closing NUL make 18.
    char buf[18];
    std::snprintf(buf, sizeof buf, "%02X %02X %02X %02X %02X %02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    return buf;
}

}  // namespace sys
