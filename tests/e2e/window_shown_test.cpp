// The till's windows as they show on every desktop: on the bare display,
// under openbox, icewm and fluxbox.
//
// The sale window shows on every start and is shown once. A watcher on the
// root window sees every top-level window unmapped on the bare display, and
// every withdrawal a client announces under a window manager (the
// UnmapNotify it sends to the root): the sale window must have none from the
// till's start until it is viewable. A window unmapped and mapped again at
// once is what a window manager still taking its first map may leave hidden
// for good (icewm did, now and then).
//
// The stock report's PDF export (상품재고, 조  회, 출  력, PDF 전환), its first
// file open held so it works for a while, shows its progress window in front
// of the report viewer it was started from and belonging to it, whatever the
// window manager; the PDF is whole after and the progress window gone.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/stock_report.h"
#include "tests/e2e/till_session.h"

namespace {

using namespace std::chrono_literals;
using e2e::kLookup;
using e2e::kSale;

enum class Desktop { BareDisplay, Openbox, Icewm, Fluxbox };

std::string DesktopName(Desktop d) {
    switch (d) {
        case Desktop::BareDisplay: return "BareDisplay";
        case Desktop::Openbox: return "Openbox";
        case Desktop::Icewm: return "Icewm";
        case Desktop::Fluxbox: return "Fluxbox";
    }
    return "";
}

// The folder of a desktop's pictures and logs.
std::string Folder(Desktop d) {
    switch (d) {
        case Desktop::BareDisplay: return "bare-display";
        case Desktop::Openbox: return "openbox";
        case Desktop::Icewm: return "icewm";
        case Desktop::Fluxbox: return "fluxbox";
    }
    return "";
}

// The window manager a test starts itself on the session's display ("" for
// none: openbox comes with the session).
std::string StartedHere(Desktop d) { return d == Desktop::Icewm ? "icewm" : d == Desktop::Fluxbox ? "fluxbox" : ""; }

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

// A desktop's session (display, doubles, sandbox, window manager), shared by
// the program's cases on that desktop while they run one after the other
// (its CTest tests run one desktop each); a case on another desktop ends it
// and starts its own, as does the program's end. Its logs are in
// <desktop>-till.
struct DesktopSession {
    explicit DesktopSession(Desktop d) : desktop(d), till(Folder(d) + "-till") {}
    Desktop desktop;
    e2e::TillSession till;
    e2e::Child windowManager;  // icewm or fluxbox, started by the test
};

std::unique_ptr<DesktopSession>& Session() {
    static std::unique_ptr<DesktopSession> session;
    return session;
}

// Ends the session before the program's end.
class EndSession : public ::testing::Environment {
public:
    void TearDown() override { Session().reset(); }
};
const auto* const kEndSession = ::testing::AddGlobalTestEnvironment(new EndSession);

// A case on the session of its desktop; its pictures in <desktop><folder>
// ("icewm-export").
class OnDesktop : public ::testing::TestWithParam<Desktop> {
protected:
    explicit OnDesktop(const std::string& folder) : folder_(Folder(GetParam()) + folder) {}

    void SetUp() override {
        if (const std::string why = e2e::TillSession::Unavailable(false); !why.empty()) GTEST_SKIP() << why;
        const std::string wm = StartedHere(GetParam());
        if (!wm.empty() && e2e::PathOf(wm).empty()) GTEST_SKIP() << wm << " not installed";
        std::unique_ptr<DesktopSession>& session = Session();
        if (!session || session->desktop != GetParam()) {
            session.reset();
            session = std::make_unique<DesktopSession>(GetParam());
            StartDesktop(*session, wm);
            if (HasFatalFailure()) session.reset();
            ASSERT_FALSE(HasFatalFailure());
        }
        till_ = &session->till;
        till_->BeginCase(folder_);
    }

    void TearDown() override {
        if (till_) till_->EndCase();
        // A failed case may leave the session unfit for the next.
        if (HasFailure()) Session().reset();
    }

    e2e::TillSession& till() { return *till_; }

private:
    // openbox comes with the session; icewm and fluxbox are started here, on
    // the display the session made. The till is not started.
    void StartDesktop(DesktopSession& session, const std::string& wm) {
        session.till.Start(GetParam() == Desktop::Openbox, /*startTill=*/false);
        ASSERT_FALSE(HasFatalFailure());
        if (wm.empty()) return;
        const std::filesystem::path out = session.till.OutputDir();
        std::vector<std::string> env;
        if (GetParam() == Desktop::Fluxbox) {
            // A home of its own whose style overlay leaves the screen's
            // background alone: otherwise fluxbox asks a wallpaper program
            // to paint it, and the box saying there is none pops up in front.
            std::filesystem::create_directories(out / "fluxbox-home" / ".fluxbox");
            std::ofstream(out / "fluxbox-home" / ".fluxbox" / "overlay") << "background: unset\n";
            env.push_back("HOME=" + (out / "fluxbox-home").string());
        }
        session.windowManager = e2e::Child({e2e::PathOf(wm)}, out / (wm + ".out"), out / (wm + ".log"), env);
        ASSERT_TRUE(session.till.WaitFor(wm + " on the display", [&] {
            return std::system("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'") == 0 ||
                   !session.windowManager.Running();
        }));
        ASSERT_TRUE(session.windowManager.Running());
    }

    std::string folder_;
    e2e::TillSession* till_ = nullptr;
};

class WindowShown : public OnDesktop {
protected:
    WindowShown() : OnDesktop("") {}
};

// After WindowShown on the same desktop, the till it left running is taken
// as it stands.
class ExportProgress : public OnDesktop {
protected:
    ExportProgress() : OnDesktop("-export") {}
};

TEST_P(WindowShown, TheSaleWindowShowsOnEveryStartWithoutBeingHiddenOnTheWay) {
    e2e::TillSession& till = this->till();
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

TEST_P(ExportProgress, TheStockReportsPdfExportShowsItsProgressInFrontOfTheViewer) {
    e2e::TillSession& till = this->till();
    if (!till.TillRunning()) till.StartTill();
    ASSERT_FALSE(HasFatalFailure());
    const unsigned long stock = e2e::SearchTheStock(till);
    ASSERT_NE(stock, 0UL);
    const unsigned long viewer = e2e::PrintTheStock(till, stock);
    ASSERT_NE(viewer, 0UL);
    till.Shot("viewer");
    e2e::ExportShowsItsProgressInFront(till, viewer, till.OutputDir() / "pdf" / "stock_list.PDF", "pdf_progress");
}

const auto kDesktops = ::testing::Values(Desktop::BareDisplay, Desktop::Openbox, Desktop::Icewm, Desktop::Fluxbox);
std::string TestName(const ::testing::TestParamInfo<Desktop>& info) { return DesktopName(info.param); }

INSTANTIATE_TEST_SUITE_P(, WindowShown, kDesktops, TestName);
INSTANTIATE_TEST_SUITE_P(, ExportProgress, kDesktops, TestName);

}  // namespace
