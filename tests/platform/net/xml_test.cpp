/*
 * Checks net::XmlDocument on one small reply, first parsed from a string, then fetched over HTTP
 * from the loopback server, and last on four inputs that must fail to load. The tests share only
 * the reply text; each has its own document and, where needed, its own server.
 */
#include <gtest/gtest.h>

#include "platform/net/xml.h"
#include "tests/platform/net/loopback_http.h"

namespace {

const char* const kPointReply =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<member><use>T</use><pid>shop01</pid><mileage>1500</mileage><name>홍길동</name><tel/></member>";

TEST(XmlDocument, ReadsTheTopElementsChildrenByName) {
    net::XmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(kPointReply));
    EXPECT_EQ(doc.RootName(), "member");
    EXPECT_EQ(doc.ChildText("mileage"), "1500");
    EXPECT_EQ(doc.ChildText("name"), "홍길동");
    EXPECT_EQ(doc.ChildText("tel"), "");              // present, empty
    EXPECT_EQ(doc.ChildText("hp"), std::nullopt);     // missing
}

TEST(XmlDocument, LoadsFromAnAddressOverHttp) {
    net_test::LoopbackHttp server;
    server.Set("/point?id=77", {200, kPointReply});
    net::XmlDocument doc;
    ASSERT_TRUE(doc.Load(server.Url("/point?id=77"), 5));
    EXPECT_EQ(doc.ChildText("pid"), "shop01");
}

TEST(XmlDocument, AnythingThatIsNotADocumentLeavesItEmpty) {
    net_test::LoopbackHttp server;
    server.Set("/html", {200, "<html><body>oops"});
    net::XmlDocument doc;
    // A good load comes first, so the failing ones have something to clear: "use" was "T" and must
    // then have no value.
    ASSERT_TRUE(doc.LoadXml(kPointReply));
    struct Case {
        const char* what;
        std::function<bool()> load;
    } cases[] = {
        {"broken text", [&] { return doc.LoadXml("<member><use>T</member>"); }},
        {"empty text", [&] { return doc.LoadXml(""); }},
        {"broken page", [&] { return doc.Load(server.Url("/html"), 5); }},
        {"missing page", [&] { return doc.Load(server.Url("/none"), 5); }},
    };
    // The cases share one document, so the first clears the good reply and the later ones must
    // keep it empty and still give a parse error.
    for (const Case& c : cases) {
        EXPECT_FALSE(c.load()) << c.what;
        EXPECT_FALSE(doc.Loaded()) << c.what;
        EXPECT_FALSE(doc.ParseError().empty()) << c.what;
        EXPECT_EQ(doc.ChildText("use"), std::nullopt) << c.what;
    }
}

}  // namespace
