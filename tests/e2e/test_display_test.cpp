// The display the end-to-end tests drive: xdotool presses and releases each
// key, and a display that repeats a key held down would type it twice when
// the machine is too loaded to let the server see the release in time (one
// PageDown in a long list became two). The session's display repeats no key.
// Nor does it start afresh when its last client leaves: a server that resets
// then drops a client that connects during the reset, and the tests' own
// short-lived xdotool calls leave it without clients many times while a till
// starts ("could not connect to display").
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include "tests/e2e/till_session.h"

namespace {

TEST(TestDisplay, RepeatsNoKeyHeldDown) {
    if (const std::string why = e2e::TillSession::Unavailable(false); !why.empty()) GTEST_SKIP() << why;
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


using Connection = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

TEST(TestDisplay, KeepsItsStateWhenItsLastClientLeaves) {
    if (const std::string why = e2e::TillSession::Unavailable(false); !why.empty()) GTEST_SKIP() << why;
    e2e::TillSession session;
    session.StartDisplay();
    ASSERT_FALSE(HasFatalFailure());
    const std::string mark = "kept";
    {
        // The only client: it leaves a property on the root window and goes.
        Connection c(xcb_connect(nullptr, nullptr), &xcb_disconnect);
        ASSERT_EQ(xcb_connection_has_error(c.get()), 0);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c.get())).data->root;
        const xcb_atom_t atom = Atom(c.get(), "MORIQ_E2E_MARK");
        ASSERT_NE(atom, XCB_ATOM_NONE);
        xcb_change_property(c.get(), XCB_PROP_MODE_REPLACE, root, atom, XCB_ATOM_STRING, 8,
                            static_cast<uint32_t>(mark.size()), mark.data());
        std::free(xcb_get_input_focus_reply(c.get(), xcb_get_input_focus(c.get()), nullptr));
    }
    // A server that reset on that leave has forgotten every property (and may
    // drop this very connection while it resets).
    Connection c(xcb_connect(nullptr, nullptr), &xcb_disconnect);
    ASSERT_EQ(xcb_connection_has_error(c.get()), 0) << "the display dropped a client";
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c.get())).data->root;
    const xcb_atom_t atom = Atom(c.get(), "MORIQ_E2E_MARK");
    ASSERT_NE(atom, XCB_ATOM_NONE) << "the display dropped a client";
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> value(
        xcb_get_property_reply(c.get(), xcb_get_property(c.get(), 0, root, atom, XCB_ATOM_STRING, 0, 16), nullptr),
        &std::free);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(xcb_get_property_value(value.get())),
                          static_cast<size_t>(xcb_get_property_value_length(value.get()))),
              mark)
        << "the display started afresh when its last client left";
}

}  // namespace

