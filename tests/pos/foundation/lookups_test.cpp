// Code/name lookups with their defaults, the window lock, the machine
// address and the goods-code check digit.
#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/forms/form.h"
#include "platform/sys/mac_address.h"
#include "pos/foundation/check_digit.h"
#include "pos/foundation/lookups.h"
#include "pos/foundation/mac_address.h"

using foundation_test::FoundationTest;

namespace {

class FoundationLookup : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        // As the sale screen loads them: an empty element 0, then the stores.
        G_SalePlaceCodes = {"", "S01", " S02 ", "S03"};
        G_SalePlaceNames = {"", "본점 ", "역전점", "시장점"};
        G_ChangGoCodes = {"01", "02", " 01"};
        G_ChangGoNames = {"A", "B", "C"};
        G_PosUserIDs = {"kim", " lee "};
        G_PosUserNames = {"김", "이 "};
    }
};

TEST_F(FoundationLookup, SalePlaceName) {
    const std::pair<std::string, std::string> cases[] = {
        {"S01", "본점 "},                  // names come back as stored
        {" S02", "역전점"},                // compared trimmed
        {"", "본점 "},                     // "" and "ALL": the first real store
        {"ALL", "본점 "},   {" ALL", ""},  // not "ALL": looked up, not listed -> element 0
        {"S99", ""},
    };
    for (const auto& [code, name] : cases) EXPECT_EQ(GetSalePlaceName(code), name) << "code [" << code << "]";

    G_SalePlaceNames[0] = "(없음)";
    EXPECT_EQ(GetSalePlaceName("S99"), "(없음)");

    G_SalePlaceCodes = {""};
    G_SalePlaceNames = {""};
    EXPECT_EQ(GetSalePlaceName("S01"), "No_Place");
    EXPECT_EQ(GetSalePlaceName("ALL"), "No_Place");
}

TEST_F(FoundationLookup, SalePlaceCode) {
    EXPECT_EQ(GetSalePlaceCode("  역전점 "), "S02");  // found without blanks, code trimmed
    EXPECT_EQ(GetSalePlaceCode("본점"), "S01");
    EXPECT_EQ(GetSalePlaceCode("없는점"), "");  // element 0
    G_SalePlaceCodes[0] = " ALL ";
    EXPECT_EQ(GetSalePlaceCode("없는점"), "ALL");
}

TEST_F(FoundationLookup, ChangGoNameTakesTheLastMatch) {
    EXPECT_EQ(GetChangGoName("01"), "C");
    EXPECT_EQ(GetChangGoName("02 "), "B");
    EXPECT_EQ(GetChangGoName("09"), "A");  // element 0 when not listed
}

TEST_F(FoundationLookup, PosUserName) {
    EXPECT_EQ(GetPosUserName("lee"), "이 ");
    EXPECT_EQ(GetPosUserName(" kim"), "김");
    EXPECT_EQ(GetPosUserName("park"), "");
    G_PosUserIDs.clear();
    G_PosUserNames.clear();
    EXPECT_EQ(GetPosUserName("kim"), "");
}

TEST_F(FoundationLookup, ListsNeverFilledRaiseSubscriptError) {
    G_SalePlaceCodes.clear();
    G_SalePlaceNames.clear();
    G_ChangGoCodes.clear();
    G_ChangGoNames.clear();
    for (auto lookup : {&GetSalePlaceName, &GetSalePlaceCode, &GetChangGoName}) {
        try {
            lookup("S01");
            ADD_FAILURE() << "no error";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number, vb::kErrSubscript);
        }
    }
    EXPECT_THROW(GetSalePlaceName("ALL"), vb::Error);
}

TEST_F(FoundationLookup, FormResizeLockRemovesTheMaximizeBoxAndLocksTheSize) {
    forms::Form form("Frm_Lock");
    ASSERT_TRUE(form.MaxButton());
    ASSERT_FALSE(form.SizeLocked());
    FormResizeLock(form);
    EXPECT_FALSE(form.MaxButton());
    EXPECT_TRUE(form.SizeLocked());
}

class FoundationMacAddress : public ::testing::Test {
protected:
    void TearDown() override { sys::ClearFakeNetworkAdapters(); }
    static sys::NetworkAdapter Adapter(std::string name, std::optional<sys::MacAddress> mac, bool ip,
                                       bool loopback = false) {
        sys::NetworkAdapter a;
        a.name = std::move(name);
        a.mac = mac;
        a.ipEnabled = ip;
        a.loopback = loopback;
        return a;
    }
};

TEST_F(FoundationMacAddress, PicksTheFirstAddressedAdapterThenAnyAdapter) {
    const sys::MacAddress zero{}, a{0x00, 0x0C, 0x29, 0x0A, 0x1B, 0xFF}, b{0xde, 0xad, 0xbe, 0xef, 0x00, 0x01};
    struct Case {
        std::vector<sys::NetworkAdapter> adapters;
        std::string want;
    };
    const Case cases[] = {
        {{Adapter("lo", zero, true, true), Adapter("eth0", a, true)}, "00 0C 29 0A 1B FF"},
        // The first IP adapter has no hardware address: the next one counts.
        {{Adapter("wg0", std::nullopt, true), Adapter("eth1", b, true), Adapter("eth0", a, true)}, "DE AD BE EF 00 01"},
        // No adapter with an IP address: the first adapter with an address.
        {{Adapter("lo", zero, true, true), Adapter("eth0", a, false), Adapter("eth1", b, false)}, "00 0C 29 0A 1B FF"},
        // An IP adapter is preferred over an earlier one without.
        {{Adapter("eth0", a, false), Adapter("eth1", b, true)}, "DE AD BE EF 00 01"},
        // Nothing readable: the all-zero address, which still takes part in the check.
        {{Adapter("lo", zero, true, true), Adapter("dummy0", zero, true)}, "00 00 00 00 00 00"},
        {{}, "00 00 00 00 00 00"},
    };
    for (const Case& c : cases) {
        sys::SetFakeNetworkAdapters(c.adapters);
        EXPECT_EQ(GetMacAddress(), c.want);
    }
}

class FoundationCheckDigit : public FoundationTest {};

TEST_F(FoundationCheckDigit, KnownCodes) {
    // clang-format off
    const std::pair<std::string, std::string> cases[] = {
        {"400638133393", "4006381333931"}, {"590123412345", "5901234123457"},
        {"978030640615", "9780306406157"}, {"880123456789", "8801234567893"},
        {"123456789012", "1234567890128"}, {"000000000000", "0000000000000"},
    };
    // clang-format on
    for (const auto& [body, code] : cases) {
        EXPECT_TRUE(BarCodeCheckDigit(body));
        EXPECT_EQ(G_NewGoodsCode, code);
    }
}

TEST_F(FoundationCheckDigit, BadBodyClearsTheCode) {
    for (const char* body :
         {"40063813339", "4006381333931", "40063813339 ", "4006381333a3", " 400638133393", "", "４00638133393"}) {
        ASSERT_TRUE(BarCodeCheckDigit("590123412345"));
        EXPECT_FALSE(BarCodeCheckDigit(body)) << body;
        EXPECT_EQ(G_NewGoodsCode, "") << body;
    }
}

}  // namespace
