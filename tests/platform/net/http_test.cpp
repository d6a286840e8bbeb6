/*
 * Runs net::HttpGet and net::OpenURL against a loopback server, so replies, statuses and failures
 * are set by the test itself. HttpGet hands back an error status as a reply, while OpenURL raises
 * on it; failed transfers raise a vb::Error whose number tells the cause.
 */
#include <gtest/gtest.h>

#include "platform/net/http.h"
#include "platform/net/net_error.h"
#include "platform/vb/error.h"
#include "tests/platform/net/loopback_http.h"

namespace {

using net_test::LoopbackHttp;

// Gives 0 when f raises nothing, so a missing error shows up as a number mismatch. Exceptions
// other than vb::Error pass through to gtest.
long ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const vb::Error& e) {
        return e.number;
    }
    return 0;
}

TEST(HttpGet, AnswersThePageAsSentWithItsStatus) {
    LoopbackHttp server;
    server.Set("/down/first_prglogin.htm", {200, "a;;b;;sa;;pw\r\n"});
    server.Set("/missing", {404, "gone"});
    net::HttpReply page = net::HttpGet(server.Url("/down/first_prglogin.htm"), 5);
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.body, "a;;b;;sa;;pw\r\n");
    net::HttpReply missing = net::HttpGet(server.Url("/missing"), 5);
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body, "gone");
}

TEST(HttpGet, OpenUrlRaisesOnAStatusOutsideSuccess) {
    LoopbackHttp server;
    server.Set("/ok", {200, "text"});
    server.Set("/err", {500, "boom"});
    EXPECT_EQ(net::OpenURL(server.Url("/ok"), 5), "text");
    EXPECT_EQ(ErrorOf([&] { net::OpenURL(server.Url("/err"), 5); }), net::kErrNetRequest);
}

TEST(HttpGet, FailedTransfersRaiseTheirOwnNumbers) {
    struct Case {
        const char* what;
        std::string url;
        // Expected vb::Error number; a refused connection and an unsupported scheme must stay
        // distinguishable.
        long number;
    } cases[] = {
        {"nobody listens", "http://127.0.0.1:" + std::to_string(net_test::ClosedPort()) + "/", net::kErrNetConnect},
        {"not a URL", "nothing://here", net::kErrNetBadUrl},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf([&] { net::HttpGet(c.url, 2); }), c.number) << c.what;
}

TEST(HttpGet, AServerThatNeverAnswersRunsOutOfTime) {
    LoopbackHttp server;
    // The third field makes the server hold back its answer, so the limit of 1 passed below has to
    // end the call.
    server.Set("/slow", {200, "", true});
    EXPECT_EQ(ErrorOf([&] { net::HttpGet(server.Url("/slow"), 1); }), net::kErrNetTimeout);
    // One request shows that the connection was made before time ran out, and that the timeout was
    // not retried.
    EXPECT_EQ(server.Requests(), 1);
}

}  // namespace
