// The window benches' own connection to the X display their windows are on:
// - keys and clicks sent with XTest, as a keyboard or a mouse sends them: the
//   X server makes the input event when it takes the request, so a clock
//   started at the send counts the whole path of the input (the server, Qt's
//   connection, its event loop) as a cashier's key goes;
// - every paint on the display seen through the DAMAGE extension (raw
//   rectangles on the root window: a drawing into any window reports), each
//   noted when it arrives by a thread of its own, so the end of the last paint
//   is known without the painting program's help;
// - whether a window manager runs on the display (_NET_SUPPORTING_WM_CHECK).
//
//   bench::XDisplay x;                       // DISPLAY; x.Error() says what failed
//   const auto sent = x.Key(bench::XDisplay::kReturn);
//   ... work the windows' events until x.QuietSince(sent, 150ms) ...
//   x.LastPaint() - sent;                   // Enter to the last paint
#pragma once

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_pairs.h"

namespace bench {

class XDisplay {
public:
    static constexpr uint32_t kReturn = 0xff0d, kEscape = 0xff1b, kEnd = 0xff57, kControl = 0xffe3;

    XDisplay() {
        int screenNumber = 0;
        c_ = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(c_)) {
            Fail("cannot connect to the X display (DISPLAY)");
            return;
        }
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c_));
        for (int i = 0; i < screenNumber && it.rem; ++i) xcb_screen_next(&it);
        root_ = it.data->root;

        auto* xtest = xcb_get_extension_data(c_, &xcb_test_id);
        if (!xtest || !xtest->present) {
            Fail("the X display has no XTEST extension");
            return;
        }
        xcb_discard_reply(c_, xcb_test_get_version(c_, 2, 2).sequence);
        auto* damage = xcb_get_extension_data(c_, &xcb_damage_id);
        if (!damage || !damage->present) {
            Fail("the X display has no DAMAGE extension");
            return;
        }
        damageEvent_ = damage->first_event + XCB_DAMAGE_NOTIFY;
        free(xcb_damage_query_version_reply(c_, xcb_damage_query_version(c_, 1, 1), nullptr));
        ReadKeyboardMap();

        // A window of our own that no one sees: the watcher's stop message
        // is sent to it.
        own_ = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, own_, root_, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        damage_ = xcb_generate_id(c_);
        xcb_damage_create(c_, damage_, root_, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        xcb_flush(c_);
        watcher_ = std::thread([this] { Watch(); });
    }
    ~XDisplay() {
        if (watcher_.joinable()) {
            xcb_client_message_event_t stop{};
            stop.response_type = XCB_CLIENT_MESSAGE;
            stop.format = 32;
            stop.window = own_;
            stop.type = XCB_ATOM_NONE;
            xcb_send_event(c_, 0, own_, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&stop));
            xcb_flush(c_);
            watcher_.join();
        }
        if (c_) xcb_disconnect(c_);
    }
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    // What failed ("" when the display is usable).
    const std::string& Error() const { return error_; }

    // Whether a window manager runs: the root window names its check window,
    // and that window names itself.
    bool HasWindowManager() {
        const xcb_atom_t check = Atom("_NET_SUPPORTING_WM_CHECK");
        const xcb_window_t named = WindowProperty(root_, check);
        return named != XCB_NONE && WindowProperty(named, check) == named;
    }

    // A key press and release (the keysym's key on the display's keyboard);
    // answers when the press was sent.
    Clock::time_point Key(uint32_t keysym) {
        const xcb_keycode_t code = KeyCode(keysym);
        const auto sent = Clock::now();
        xcb_test_fake_input(c_, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(c_, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(c_);
        return sent;
    }
    // A key pressed while Control is held (Ctrl+End, say); answers when the
    // press was sent.
    Clock::time_point CtrlKey(uint32_t keysym) {
        const xcb_keycode_t ctrl = KeyCode(kControl), code = KeyCode(keysym);
        xcb_test_fake_input(c_, XCB_KEY_PRESS, ctrl, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        const auto sent = Clock::now();
        xcb_test_fake_input(c_, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(c_, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(c_, XCB_KEY_RELEASE, ctrl, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(c_);
        return sent;
    }
    // The keys of a text of digits and plain letters, one after the other.
    void Type(const std::string& text) {
        for (const char ch : text) {
            const xcb_keycode_t code = KeyCode(static_cast<unsigned char>(ch));
            xcb_test_fake_input(c_, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
            xcb_test_fake_input(c_, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        }
        xcb_flush(c_);
    }
    // The pointer moved to (x, y) on the screen, then a press and release of
    // its first button; answers when the press was sent.
    Clock::time_point Click(int x, int y) {
        xcb_test_fake_input(c_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, static_cast<int16_t>(x),
                            static_cast<int16_t>(y), 0);
        // The move reaches the program before the press, as a hand's would.
        free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
        const auto sent = Clock::now();
        xcb_test_fake_input(c_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(c_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(c_);
        return sent;
    }

    // The window that has the keyboard (X's input focus); what XTest's keys
    // go to.
    uint32_t InputFocus() {
        xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr);
        const uint32_t focus = reply ? reply->focus : XCB_NONE;
        free(reply);
        return focus;
    }

    // Paints seen so far, and when the last one arrived.
    long Paints() const { return paints_.load(); }
    Clock::time_point LastPaint() const { return Clock::time_point(Clock::duration(lastPaint_.load())); }
    // Whether the display has painted since `since` and not for `quiet` after it.
    bool QuietAfterPaint(Clock::time_point since, std::chrono::milliseconds quiet) const {
        const Clock::time_point last = LastPaint();
        return last > since && Clock::now() - last >= quiet;
    }
    // Whether nothing painted for `quiet` (the display at rest).
    bool Quiet(std::chrono::milliseconds quiet) const { return Clock::now() - LastPaint() >= quiet; }

private:
    void Fail(const char* why) { error_ = why; }

    void Watch() {
        while (xcb_generic_event_t* event = xcb_wait_for_event(c_)) {
            const uint8_t type = event->response_type & 0x7f;
            const bool stop = type == XCB_CLIENT_MESSAGE &&
                              reinterpret_cast<xcb_client_message_event_t*>(event)->window == own_;
            if (type == damageEvent_) {
                lastPaint_.store(Clock::now().time_since_epoch().count());
                ++paints_;
            }
            free(event);
            if (stop) return;
        }
    }

    xcb_atom_t Atom(const char* name) {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 1, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
        free(reply);
        return atom;
    }
    xcb_window_t WindowProperty(xcb_window_t window, xcb_atom_t property) {
        if (property == XCB_NONE) return XCB_NONE;
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, window, property, XCB_ATOM_WINDOW, 0, 1), nullptr);
        xcb_window_t value = XCB_NONE;
        if (reply && reply->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(reply) >= 4)
            std::memcpy(&value, xcb_get_property_value(reply), 4);
        free(reply);
        return value;
    }

    void ReadKeyboardMap() {
        const xcb_setup_t* setup = xcb_get_setup(c_);
        first_ = setup->min_keycode;
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
            c_, xcb_get_keyboard_mapping(c_, first_, static_cast<uint8_t>(count)), nullptr);
        if (!reply) {
            Fail("the X display gave no keyboard map");
            return;
        }
        perCode_ = reply->keysyms_per_keycode;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
        keysyms_.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(reply));
        free(reply);
    }
    // The key whose first (unshifted) symbol is `keysym`.
    xcb_keycode_t KeyCode(uint32_t keysym) {
        for (std::size_t i = 0; perCode_ > 0 && i < keysyms_.size(); i += perCode_)
            if (keysyms_[i] == keysym) return static_cast<xcb_keycode_t>(first_ + i / perCode_);
        std::fprintf(stderr, "no key on the display's keyboard gives the symbol 0x%x\n", keysym);
        std::exit(1);
    }

    std::string error_;
    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = XCB_NONE, own_ = XCB_NONE;
    xcb_damage_damage_t damage_ = 0;
    uint8_t damageEvent_ = 0;
    xcb_keycode_t first_ = 8;
    std::size_t perCode_ = 0;
    std::vector<xcb_keysym_t> keysyms_;
    std::thread watcher_;
    std::atomic<long> paints_{0};
    std::atomic<Clock::rep> lastPaint_{0};
};

}  // namespace bench
