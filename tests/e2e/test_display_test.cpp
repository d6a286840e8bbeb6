// The display the end-to-end tests drive: xdotool presses and releases each
// key, and a display that repeats a key held down would type it twice when
// the machine is too loaded to let the server see the release in time (one
// PageDown in a long list became two). The session's display repeats no key.
#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include "tests/e2e/till_session.h"

namespace {

TEST(TestDisplay, RepeatsNoKeyHeldDown) {
    if (const std::string missing = e2e::TillSession::MissingTools(); !missing.empty())
        GTEST_SKIP() << "no real window here: " << missing << " not installed";
    e2e::TillSession session;
    session.StartDisplay();
    ASSERT_FALSE(HasFatalFailure());
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> display(xcb_connect(nullptr, nullptr),
                                                                         &xcb_disconnect);
    ASSERT_EQ(xcb_connection_has_error(display.get()), 0);
    std::unique_ptr<xcb_get_keyboard_control_reply_t, decltype(&std::free)> keyboard(
        xcb_get_keyboard_control_reply(display.get(), xcb_get_keyboard_control(display.get()), nullptr), &std::free);
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->global_auto_repeat, XCB_AUTO_REPEAT_MODE_OFF);
}

}  // namespace
