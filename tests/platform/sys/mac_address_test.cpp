/*
 * Checks the text form of a MAC address and the list of network adapters. The real list is
 * compared with the kernel's files under /sys/class/net, so the test fits whatever machine it runs
 * on; a fake list then replaces the real one until it is cleared.
 */
#include "platform/sys/mac_address.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

using sys::MacAddress;
using sys::NetworkAdapter;

// getline leaves out the line feed that ends these files. A file that cannot be opened gives an
// empty text.
std::string ReadTrimmed(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string s;
    std::getline(in, s);
    return s;
}

TEST(SysMacAddressTest, FormatsSixUpperCaseBytesWithBlanks) {
    struct Case {
        MacAddress mac;
        const char* want;
    } cases[] = {
        {{0x00, 0x0C, 0x29, 0x0A, 0x1B, 0xFF}, "00 0C 29 0A 1B FF"},
        {{0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e}, "00 1A 2B 3C 4D 5E"},
        {{0, 0, 0, 0, 0, 0}, "00 00 00 00 00 00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sys::FormatMacAddress(c.mac), c.want);
        // Six pairs of digits and five blanks: 12 + 5 = 17.
        EXPECT_EQ(sys::FormatMacAddress(c.mac).size(), 17u);
    }
}

// The list agrees with what the kernel shows under /sys/class/net.
TEST(SysMacAddressTest, AdaptersMatchSysClassNet) {
    if (!std::filesystem::exists("/sys/class/net")) GTEST_SKIP() << "no /sys/class/net here";
    std::map<std::string, std::filesystem::path> kernel;
    // The folder can also hold entries that are no adapters, such as bonding_masters; those have
    // no ifindex and would spoil the count.
    for (const auto& e : std::filesystem::directory_iterator("/sys/class/net"))
        if (std::filesystem::exists(e.path() / "ifindex")) kernel[e.path().filename().string()] = e.path();

    const auto adapters = sys::NetworkAdapters();
    ASSERT_EQ(adapters.size(), kernel.size());
    EXPECT_TRUE(std::is_sorted(adapters.begin(), adapters.end(),
                               [](const auto& a, const auto& b) { return a.index < b.index; }));
    for (const NetworkAdapter& a : adapters) {
        SCOPED_TRACE(a.name);
        ASSERT_TRUE(kernel.count(a.name));
        const auto& dir = kernel[a.name];
        EXPECT_EQ(std::to_string(a.index), ReadTrimmed(dir / "ifindex"));
        // Adapters with another address length, such as tunnels, must come without a MAC address
        // instead of a cut or padded one.
        const bool sixBytes = ReadTrimmed(dir / "addr_len") == "6";
        ASSERT_EQ(a.mac.has_value(), sixBytes);
        if (sixBytes) {
            // The kernel writes lower-case digits with colons; the text is brought to the form of
            // FormatMacAddress before comparing.
            std::string text = ReadTrimmed(dir / "address");  // "00:1a:2b:..."
            std::replace(text.begin(), text.end(), ':', ' ');
            std::transform(text.begin(), text.end(), text.begin(), ::toupper);
            EXPECT_EQ(sys::FormatMacAddress(*a.mac), text);
        }
        // The flags file holds a hexadecimal number, in which bit 0x8 is IFF_LOOPBACK.
        const bool loopback = (std::stoul(ReadTrimmed(dir / "flags"), nullptr, 16) & 0x8) != 0;
        EXPECT_EQ(a.loopback, loopback);
        if (a.loopback) {
            EXPECT_FALSE(a.ipEnabled);
        }
    }
}

TEST(SysMacAddressTest, FakeListIsReturnedAsGiven) {
    // The indexes run 5, 3, 1 on purpose: a fake list is not sorted.
    const std::vector<NetworkAdapter> fake = {
        {"tun0", 5, std::nullopt, false, true},
        {"eth1", 3, MacAddress{0x00, 0x0C, 0x29, 0x0A, 0x1B, 0xFF}, false, true},
        {"lo", 1, MacAddress{}, true, false},
    };
    sys::SetFakeNetworkAdapters(fake);
    EXPECT_EQ(sys::NetworkAdapters(), fake);
    // An empty fake list means a machine without adapters, which is not the same as having no fake
    // list.
    sys::SetFakeNetworkAdapters({});
    EXPECT_TRUE(sys::NetworkAdapters().empty());
    sys::ClearFakeNetworkAdapters();
    EXPECT_NE(sys::NetworkAdapters(), fake);
}

}  // namespace
