/*
 * Checks the two ways debug texts leave the program: a sink function, which gets them whether or
 * not output is enabled, and stderr, which gets them when the setter or MORIQ_DEBUG_OUTPUT says
 * so. Both receive the text after masking. Sink and switch belong to the process, so the tests
 * reset them at their end.
 */
#include "platform/sys/debug_output.h"
#include "tests/platform/sys/helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

TEST(SysDebugOutputTest, SinkCapturesEveryText) {
    std::vector<std::string> seen;
    auto previous = sys::SetDebugOutputSink([&](std::string_view t) { seen.emplace_back(t); });
    // No sink was in place before; one left behind by another test would show here.
    EXPECT_FALSE(previous);
    sys::SetDebugOutputEnabled(false);
    CaptureStderr();
    sys::DebugOutput("\n\rIO Pending");
    sys::DebugOutput("");
    EXPECT_EQ(GetCapturedStderr(), "");
    // An empty text is passed on too, and the sink gets the texts without an added line feed.
    EXPECT_EQ(seen, (std::vector<std::string>{"\n\rIO Pending", ""}));
    // The sink refers to the local vector, so it must not outlive the test.
    sys::SetDebugOutputSink(nullptr);
    sys::SetDebugOutputEnabled(std::nullopt);
}

TEST(SysDebugOutputTest, StderrOnlyWhenEnabled) {
    // The setter outranks the environment, and without it "1" turns the output on while "yes" does
    // not.
    struct Case {
        std::optional<std::string> env;
        std::optional<bool> setter;
        bool enabled;
    } cases[] = {
        {std::nullopt, std::nullopt, false}, {"1", std::nullopt, true}, {"0", std::nullopt, false},
        {"yes", std::nullopt, false},        {"1", false, false},       {std::nullopt, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env.value_or("(unset)") + " / " + (c.setter ? (*c.setter ? "on" : "off") : "(env)"));
        sys_test::ScopedEnv env("MORIQ_DEBUG_OUTPUT", c.env);
        sys::SetDebugOutputEnabled(c.setter);
        EXPECT_EQ(sys::DebugOutputEnabled(), c.enabled);
        CaptureStderr();
        sys::DebugOutput("connect 127.0.0.1:9000");
        sys::DebugOutput("done\n");
        // A line feed is added where the text has none; "done\n" does not get a second one.
        EXPECT_EQ(GetCapturedStderr(), c.enabled ? "connect 127.0.0.1:9000\ndone\n" : "");
    }
    sys::SetDebugOutputEnabled(std::nullopt);
}

// The debugger output is a log like any other: personal numbers never reach it.
TEST(SysDebugOutputTest, PersonalNumbersAreMaskedOnStderrAndInTheSink) {
    sys::SetDebugOutputEnabled(true);
    CaptureStderr();
    sys::DebugOutput("member 900101-1234567 card ;4111111111111111=2512101?");
    // The card number keeps its first six and last four digits, 6 + 6 masked + 4 = 16, and what
    // follows the '=' is dropped.
    EXPECT_EQ(GetCapturedStderr(), "member ******-******* card ;411111******1111=\n");
    std::vector<std::string> seen;
    sys::SetDebugOutputSink([&](std::string_view t) { seen.emplace_back(t); });
    sys::DebugOutput("pin 3A5F0C1B2D4E6F70");
    EXPECT_EQ(seen, (std::vector<std::string>{"pin [hex block]"}));
    sys::SetDebugOutputSink(nullptr);
    sys::SetDebugOutputEnabled(std::nullopt);
}

}  // namespace
