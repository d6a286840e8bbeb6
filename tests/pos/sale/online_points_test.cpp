// The one reader of the online shop's point reply, and the request against a
// server on loopback.
#include <gtest/gtest.h>

#include "platform/sys/debug_output.h"
#include "pos/sale/online_points.h"
#include "tests/platform/net/loopback_http.h"

namespace {

// Pins down how the point reply is parsed, how the request address is built and what counts as no
// reply. The parser fills optional fields in a reply object owned by the caller, and the fetch
// joins prefix and encoded number, asks the server and hands over what was read. The parsing and
// address tests need no network, while the last test runs against a loopback server and a closed
// port.
TEST(OnlinePointXml, ReadingRules) {
    struct Case {
        const char* what;
        std::string xml;
        std::optional<std::string> use, pid, mileage, name;
    };
    const Case cases[] = {
        {"declaration skipped, any top name", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><result><use>T</use><pid>on7</pid>"
         "<mileage>1500</mileage><name>김영희</name></result>", "T", "on7", "1500", "김영희"},
        {"missing elements keep the caller's values", "<member><pid>p</pid></member>", "keep", "p", "keep", "keep"},
        {"names are case-sensitive", "<r><Mileage>9</Mileage><USE>T</USE></r>", "keep", "keep", "keep", "keep"},
        {"deeper children are ignored", "<r><x><mileage>9</mileage></x></r>", "keep", "keep", "keep", "keep"},
        {"an element given twice leaves the last", "<r><mileage>1</mileage><mileage>2</mileage></r>", "keep", "keep",
         "2", "keep"},
        {"an empty element reads empty", "<r><pid/><name>F</name></r>", "keep", "", "keep", "F"},
    };
    for (const Case& c : cases) {
        OnlinePointReply r;
        // A filled start value separates absent from empty: in the last case the empty pid element
        // turns "keep" into "", while the missing mileage stays "keep".
        r.use = r.pid = r.mileage = r.name = "keep";
        ASSERT_TRUE(ReadOnlinePointXml(c.xml, r)) << c.what;
        EXPECT_EQ(r.use, c.use) << c.what;
        EXPECT_EQ(r.pid, c.pid) << c.what;
        EXPECT_EQ(r.mileage, c.mileage) << c.what;
        EXPECT_EQ(r.name, c.name) << c.what;
    }
}

TEST(OnlinePointXml, AnUnreadableReplyChangesNothing) {
    // The third text holds a mileage of 1 before its tags stop matching. The 7 must survive, so
    // nothing may be stored until the whole reply has parsed.
    for (const std::string bad : {"", "not xml", "<r><mileage>1</r>", "<?xml version=\"1.0\"?>"}) {
        OnlinePointReply r;
        r.mileage = "7";
        EXPECT_FALSE(ReadOnlinePointXml(bad, r)) << bad;
        EXPECT_EQ(r.mileage, "7");
    }
}

TEST(OnlinePointXml, TheMemberNumberIsEncodedBehindThePrefix) {
    EXPECT_EQ(OnlinePointUrl("http://h/p?id=", "AB-12_x.~"), "http://h/p?id=AB-12_x.~");
    // The ampersand and equals sign become %26 and %3D, so a number cannot add a parameter of its
    // own to the query.
    EXPECT_EQ(OnlinePointUrl("http://h/p?id=", "12 34&x=1"), "http://h/p?id=12%2034%26x%3D1");
    // Encoding works on UTF-8 bytes: this one syllable is three bytes and gives three escapes,
    // with capital hex digits.
    EXPECT_EQ(OnlinePointUrl("http://h/p?id=", "회"), "http://h/p?id=%ED%9A%8C");
}

TEST(OnlinePointXml, TheServiceAnswersAndFailuresAreNoReply) {
    net_test::LoopbackHttp server;
    server.Set("/pt?id=M%201", {200, "<?xml version=\"1.0\"?><r><mileage>2500</mileage></r>"});
    // The body is readable on purpose: the status of 500 alone must reject it, and the mileage of
    // 1 must not reach the caller.
    server.Set("/pt?id=gone", {500, "<r><mileage>1</mileage></r>"});
    server.Set("/pt?id=slow", {200, "", true});
    OnlinePointReply r;
    ASSERT_TRUE(FetchOnlinePoints(server.Url("/pt?id="), "M 1", r));
    EXPECT_EQ(r.mileage, "2500");

    OnlinePointReply none;
    EXPECT_FALSE(FetchOnlinePoints(server.Url("/pt?id="), "gone", none));   // error status
    EXPECT_FALSE(FetchOnlinePoints(server.Url("/pt?id="), "nobody", none)); // 404
    EXPECT_FALSE(FetchOnlinePoints(server.Url("/pt?id="), "slow", none, 1)); // time limit
    EXPECT_FALSE(none.mileage.has_value());
    const int asked = server.Requests();
    // An address of blanks counts as no address, which the unchanged request count confirms.
    EXPECT_FALSE(FetchOnlinePoints("  ", "M 1", none));  // no address: no request
    EXPECT_EQ(server.Requests(), asked);
    // A service that cannot be reached is no reply, and the reason is traced.
    std::vector<std::string> traced;
    // The sink is shared by the process and this one holds a reference to a local vector, so the
    // previous sink must be put back before the test returns.
    const sys::DebugOutputSink previous =
        sys::SetDebugOutputSink([&traced](std::string_view text) { traced.emplace_back(text); });
    EXPECT_FALSE(FetchOnlinePoints("http://127.0.0.1:" + std::to_string(net_test::ClosedPort()) + "/", "1", none));
    sys::SetDebugOutputSink(previous);
    ASSERT_EQ(traced.size(), 1u);
    // Searching from position 0 and expecting 0 is a prefix test; the reason behind the prefix is
    // left open.
    EXPECT_EQ(traced[0].rfind("online points of member '1' not read: ", 0), 0u) << traced[0];
}

}  // namespace
