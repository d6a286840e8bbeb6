// Events and their subscriptions: a handler added with Add lives exactly as
// long as its subscription; one added with += lives as long as the event.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/forms/types.h"

namespace forms {
namespace {

TEST(EventTest, ASubscriptionRemovesItsHandlerWhenItGoes) {
    Event<int> e;
    std::vector<std::string> log;
    e += [&](int v) { log.push_back("kept " + std::to_string(v)); };
    {
        Subscription link = e.Add([&](int v) { log.push_back("linked " + std::to_string(v)); });
        EXPECT_TRUE(link);
        e(1);
    }
    e(2);
    EXPECT_EQ(log, (std::vector<std::string>{"kept 1", "linked 1", "kept 2"}));
    EXPECT_EQ(e.Count(), 1u);
}

TEST(EventTest, MovingASubscriptionKeepsOneLinkAndAssigningOverOneRemovesTheOldHandler) {
    Event<> e;
    int a = 0, b = 0;
    Subscription first = e.Add([&] { ++a; });
    Subscription moved = std::move(first);
    EXPECT_FALSE(first);  // NOLINT(bugprone-use-after-move): the moved-from link is empty
    EXPECT_TRUE(moved);
    e();
    moved = e.Add([&] { ++b; });  // the first handler goes
    e();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(e.Count(), 1u);
}

TEST(EventTest, ResetAndReleaseAreExplicit) {
    Event<> e;
    int n = 0;
    Subscription gone = e.Add([&] { ++n; });
    gone.Reset();
    EXPECT_FALSE(gone);
    Subscription kept = e.Add([&] { ++n; });
    kept.Release();
    EXPECT_FALSE(kept);
    e();
    EXPECT_EQ(n, 1);  // only the released handler ran
    EXPECT_EQ(e.Count(), 1u);
}

TEST(EventTest, ASubscriptionThatOutlivesItsEventIsHarmless) {
    Subscription link;
    {
        auto e = std::make_unique<Event<>>();
        link = e->Add([] {});
        EXPECT_TRUE(link);
    }
    EXPECT_FALSE(link);
    link.Reset();  // no event to reach: nothing happens
}

TEST(EventTest, AHandlerRemovedWhileTheEventFiresDoesNotRunInThatFiring) {
    Event<> e;
    std::vector<std::string> log;
    Subscription second;
    e += [&] {
        log.push_back("first");
        second.Reset();
    };
    second = e.Add([&] { log.push_back("second"); });
    e();
    e();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "first"}));
}

TEST(EventTest, AHandlerMayRemoveItselfOrClearTheEventWhileItRuns) {
    Event<int> e;
    std::vector<std::string> log;
    Subscription self;
    self = e.Add([&](int n) {
        self.Reset();  // its own closure stays alive until it returns
        log.push_back("once " + std::to_string(n));
    });
    e += [&](int n) {
        log.push_back("clears " + std::to_string(n));
        e.Clear();
    };
    e += [&](int n) { log.push_back("after clear " + std::to_string(n)); };
    e(1);
    e(2);
    EXPECT_EQ(log, (std::vector<std::string>{"once 1", "clears 1"}));
    EXPECT_TRUE(e.Empty());
}

}  // namespace
}  // namespace forms
