// The member service's reply as the online check reads it: every node the
// check uses, on strings.
#include <gtest/gtest.h>

#include "pos/sale/online_points.h"

namespace {

// Each row is read by ReadOnlinePointXml and its six fields are compared in one go. The root may
// be member, result or r; of two pid nodes "a" and "b" the second stays, and an empty second hp
// replaces "1".
TEST(MemberReply, TheNodesOfTheCheck) {
    struct Case {
        const char* what;
        std::string xml;
        // use, pid, name, tel, hp, user_barcode; "-" = missing
        std::vector<std::string> values;
    };
    // Keeps a missing node apart from an empty one: without hp the result is "-", with <hp></hp>
    // it is "".
    const auto V = [](const std::optional<std::string>& v) { return v.value_or("-"); };
    // clang-format off
    const Case cases[] = {
        {"every node, declaration and root name skipped",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<member>\n <use>T</use>\n <pid>on7</pid>\n <name>김영희</name>\n"
         " <tel>02-1</tel>\n <hp>010-1</hp>\n <user_barcode>B1</user_barcode>\n</member>\n",
         {"T", "on7", "김영희", "02-1", "010-1", "B1"}},
        {"a missing node reads as missing", "<result><use>T</use></result>", {"T", "-", "-", "-", "-", "-"}},
        {"a repeated node leaves the last", "<r><pid>a</pid><pid>b</pid><hp>1</hp><hp></hp></r>",
         {"-", "b", "-", "-", "", "-"}},
        {"names are exact", "<r><Use>T</Use><PID>x</PID><Name>n</Name></r>", {"-", "-", "-", "-", "-", "-"}},
        {"a comment before the root is no node", "<!-- service v2 --><r><use>T</use></r>", {"T", "-", "-", "-", "-", "-"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new reply for each row, so no value of the row before can pass for a node that is
        // missing here.
        OnlinePointReply r;
        ASSERT_TRUE(ReadOnlinePointXml(c.xml, r));
        EXPECT_EQ((std::vector<std::string>{V(r.use), V(r.pid), V(r.name), V(r.tel), V(r.hp), V(r.user_barcode)}),
                  c.values);
    }
}

}  // namespace
