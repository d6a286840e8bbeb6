// The sale window shows on every start and is shown once: on the bare display,
// under openbox and under icewm. A watcher on the root window sees every
// top-level window unmapped on the bare display, and every withdrawal a
// client announces under a window manager (the UnmapNotify it sends to the
// root): the sale window must have none from the till's start until it is
// viewable. A window unmapped and mapped again at once is what a window
// manager still taking its first map may leave hidden for good (icewm did,
// now and then).
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/till_session.h"

namespace {

using namespace std::chrono_literals;
using e2e::kLookup;
using e2e::kSale;

enum class Desktop { BareDisplay, Openbox, Icewm };

// Every UnmapNotify the root window is told of, from its making on.
class RootWatch {
public:
    RootWatch() : c_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(c_)) return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c_);
    }
    ~RootWatch() { xcb_disconnect(c_); }
    RootWatch(const RootWatch&) = delete;
    RootWatch& operator=(const RootWatch&) = delete;
    bool Ok() const { return !xcb_connection_has_error(c_); }
    // How many times `window` was unmapped or withdrawn so far.
    int Unmaps(xcb_window_t window) {
        // A round trip first: every event of the requests the server took
        // before it has come in.
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
        while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
            if ((e->response_type & 0x7f) == XCB_UNMAP_NOTIFY)
                unmapped_.push_back(reinterpret_cast<xcb_unmap_notify_event_t*>(e)->window);
            std::free(e);
        }
        int n = 0;
        for (xcb_window_t w : unmapped_) n += w == window;
        return n;
    }
    bool Viewable(xcb_window_t window) {
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window), nullptr);
        const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(a);
        return viewable;
    }

private:
    xcb_connection_t* c_;
    xcb_window_t root_ = 0;
    std::vector<xcb_window_t> unmapped_;
};

class WindowShown : public ::testing::TestWithParam<Desktop> {
protected:
    WindowShown()
        : till(GetParam() == Desktop::Icewm     ? "icewm"
               : GetParam() == Desktop::Openbox ? "openbox"
                                                : "bare-display") {}

    void SetUp() override {
        if (const std::string why = e2e::TillSession::Unavailable(false); !why.empty()) GTEST_SKIP() << why;
        if (GetParam() == Desktop::Icewm && e2e::PathOf("icewm").empty()) GTEST_SKIP() << "icewm not installed";
        // openbox comes with the session; icewm is started here, on the
        // display the session made. The test starts the till itself.
        till.Start(GetParam() == Desktop::Openbox, /*startTill=*/false);
        ASSERT_FALSE(HasFatalFailure());
        if (GetParam() == Desktop::Icewm) {
            icewm = e2e::Child({e2e::PathOf("icewm")}, till.OutputDir() / "icewm.out", till.OutputDir() / "icewm.log");
            ASSERT_TRUE(till.WaitFor("icewm on the display", [&] {
                return std::system("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'") == 0 ||
                       !icewm.Running();
            }));
            ASSERT_TRUE(icewm.Running());
        }
    }

    e2e::TillSession till;
    e2e::Child icewm;
};

TEST_P(WindowShown, TheSaleWindowShowsOnEveryStartWithoutBeingHiddenOnTheWay) {
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        till.StopTill();
        RootWatch watch;
        ASSERT_TRUE(watch.Ok());
        till.StartTill();
        ASSERT_FALSE(HasFatalFailure());
        const auto sale = static_cast<xcb_window_t>(till.FindWindow(kSale));
        ASSERT_NE(sale, 0U);
        EXPECT_TRUE(till.WaitFor(
            "the sale window viewable", [&] { return watch.Viewable(sale); }, 60s));
        // A scan looked up: the start-up is over, its first activation too
        // (which changes the window's buttons).
        const size_t lookups = till.StatementCount(kLookup);
        till.TypeText(e2e::kWater);
        till.Key("Return");
        EXPECT_TRUE(till.WaitFor(
            "the scan looked up", [&] { return till.StatementCount(kLookup) > lookups; }, 60s));
        EXPECT_TRUE(watch.Viewable(sale));
        EXPECT_EQ(watch.Unmaps(sale), 0) << "the sale window was hidden while the till started";
        till.Shot("start_" + std::to_string(start));
    }
}

INSTANTIATE_TEST_SUITE_P(, WindowShown, ::testing::Values(Desktop::BareDisplay, Desktop::Openbox, Desktop::Icewm),
                         [](const ::testing::TestParamInfo<Desktop>& info) {
                             return info.param == Desktop::Icewm     ? "Icewm"
                                    : info.param == Desktop::Openbox ? "Openbox"
                                                                     : "BareDisplay";
                         });

}  // namespace
