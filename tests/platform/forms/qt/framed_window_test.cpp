// A new window paints while the window manager frames it: on X a window
// manager takes every top-level window's map request, frames the window and
// maps it, and only then does the X server expose it. The window's pixels are
// ready by then; its exposure only puts them on the screen. A window shown
// again paints so without asking the X server anything first.
//
// Runs on a real X display (MORIQ_QT_TEST_PLATFORM=xcb, under xvfb-run); the
// test's own connection takes the window manager's part, so it holds a map
// request for as long as the test wants.
#include <xcb/xcb.h>

#include <QApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QImage>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "qt_fixture.h"

namespace qttest {
namespace {

// A window manager that carries out what a client asks of its windows (size,
// place) but maps a window only when told to.
class HoldingWindowManager {
public:
    HoldingWindowManager() : c_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(c_)) return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
        // Only one client of a display may redirect its windows: another
        // window manager makes this fail.
        std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
            xcb_request_check(c_, xcb_change_window_attributes_checked(c_, root_, XCB_CW_EVENT_MASK, &mask)),
            &std::free);
        ok_ = !error;
    }
    ~HoldingWindowManager() { xcb_disconnect(c_); }
    HoldingWindowManager(const HoldingWindowManager&) = delete;
    HoldingWindowManager& operator=(const HoldingWindowManager&) = delete;
    bool Ok() const { return ok_; }

    // Takes the requests that came in: sizes and places as asked, maps held.
    void Serve() {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
            switch (e->response_type & 0x7f) {
                case XCB_MAP_REQUEST: held_.push_back(reinterpret_cast<xcb_map_request_event_t*>(e)->window); break;
                case XCB_CONFIGURE_REQUEST: Configure(*reinterpret_cast<xcb_configure_request_event_t*>(e)); break;
                default: break;
            }
            std::free(e);
        }
        xcb_flush(c_);
    }
    // While the server is held, it serves this connection only: any other
    // client asking it something waits until it is let go.
    void HoldServer() {
        xcb_grab_server(c_);
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    }
    void LetServerGo() {
        xcb_ungrab_server(c_);
        xcb_flush(c_);
    }
    bool Holds(xcb_window_t w) {
        Serve();
        for (xcb_window_t h : held_)
            if (h == w) return true;
        return false;
    }
    void MapHeld() {
        for (xcb_window_t w : held_) xcb_map_window(c_, w);
        held_.clear();
        xcb_flush(c_);
    }
    // Maps the windows held, then waits until `win` is exposed and its
    // paints are done.
    bool MapHeldAndSettle(QWidget* win) {
        MapHeld();
        return WaitFor([&] {
                   Serve();
                   return win->windowHandle()->isExposed();
               }) &&
               WaitForQuiet(win);
    }
    // What the screen shows of window `w` (its own pixels, 24 bits).
    QImage Pixels(xcb_window_t w, QSize size) {
        std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
            xcb_get_image_reply(c_,
                                xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, 0, static_cast<uint16_t>(size.width()),
                                              static_cast<uint16_t>(size.height()), ~0u),
                                nullptr),
            &std::free);
        if (!reply || reply->depth != 24) return {};
        const QImage view(xcb_get_image_data(reply.get()), size.width(), size.height(), size.width() * 4,
                          QImage::Format_RGB32);
        return view.copy();
    }

private:
    void Configure(const xcb_configure_request_event_t& r) {
        std::vector<uint32_t> values;
        const uint16_t m = r.value_mask;
        if (m & XCB_CONFIG_WINDOW_X) values.push_back(static_cast<uint32_t>(r.x));
        if (m & XCB_CONFIG_WINDOW_Y) values.push_back(static_cast<uint32_t>(r.y));
        if (m & XCB_CONFIG_WINDOW_WIDTH) values.push_back(r.width);
        if (m & XCB_CONFIG_WINDOW_HEIGHT) values.push_back(r.height);
        if (m & XCB_CONFIG_WINDOW_BORDER_WIDTH) values.push_back(r.border_width);
        if (m & XCB_CONFIG_WINDOW_SIBLING) values.push_back(r.sibling);
        if (m & XCB_CONFIG_WINDOW_STACK_MODE) values.push_back(r.stack_mode);
        xcb_configure_window(c_, r.window, m, values.data());
    }
    xcb_connection_t* c_;
    xcb_window_t root_ = 0;
    bool ok_ = false;
    std::vector<xcb_window_t> held_;
};

// Paints of a window as a whole (over its whole extent; the opaque views in
// it left out), before and after its exposure. A text box's blinking caret
// repaints the window's background under the box only.
struct WholePaints : QObject {
    explicit WholePaints(QWidget* w) : win(w) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == win && e->type() == QEvent::Paint &&
            static_cast<QPaintEvent*>(e)->region().boundingRect() == win->rect()) {
            const bool exposed = win->windowHandle() && win->windowHandle()->isExposed();
            ++(exposed ? afterExposure : beforeExposure);
        }
        return false;
    }
    QWidget* win;
    int beforeExposure = 0;
    int afterExposure = 0;
};

// The tests below run on an X display whose windows no other window manager
// takes: the test's own connection holds their maps (`wm`).
class FramedWindowTest : public QtTest {
protected:
    void SetUp() override {
        QtTest::SetUp();
        if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X display";
        wm.emplace();
        if (!wm->Ok()) GTEST_SKIP() << "another window manager runs on this display";
    }
    void TearDown() override {
        wm.reset();
        QtTest::TearDown();
    }
    // The form of every kind of control loaded, its grid filled: its window.
    QWidget* LoadWithRows(Frm_AllKinds& f) {
        f.Load();
        FillGrid(f.sps);
        return ui->WindowOf(f);
    }
    std::optional<HoldingWindowManager> wm;
};

TEST_F(FramedWindowTest, ANewWindowIsPaintedWhileTheWindowManagerFramesIt) {
    auto& f = AllKinds();
    QWidget* win = LoadWithRows(f);
    ASSERT_NE(win, nullptr);
    WholePaints paints(win);
    win->installEventFilter(&paints);
    f.Show();
    const auto id = static_cast<xcb_window_t>(win->winId());
    // The map waits with the window manager; the window paints meanwhile.
    ASSERT_TRUE(WaitFor([&] { return wm->Holds(id) && paints.beforeExposure > 0; }))
        << "held: " << wm->Holds(id) << ", paints before the exposure: " << paints.beforeExposure;
    EXPECT_FALSE(win->windowHandle()->isExposed());
    ASSERT_TRUE(wm->MapHeldAndSettle(win));
    win->removeEventFilter(&paints);
    EXPECT_EQ(paints.afterExposure, 0) << "the window was painted again once exposed";
    // What the screen shows is the window as painted.
    const QImage screen = wm->Pixels(id, win->size());
    ASSERT_FALSE(screen.isNull());
    const QImage painted = win->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(screen.size(), painted.size());
    int differ = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if ((screen.pixel(x, y) & 0xffffffu) != (painted.pixel(x, y) & 0xffffffu)) ++differ;
    // The text box's blinking caret may be on in one and off in the other.
    EXPECT_LT(differ, screen.width() * screen.height() / 100) << differ << " pixels differ";
}

// A window shown again (a dialog closed and opened anew) paints while the
// window manager frames it without asking the X server anything first: the
// server is busiest then, with the window manager's work. Held by another
// client, the server answers nobody else, so a paint that asks it something
// ends only once the server is let go.
TEST_F(FramedWindowTest, AWindowShownAgainPaintsWithoutWaitingForTheXServer) {
    auto& f = AllKinds();
    QWidget* win = LoadWithRows(f);
    ASSERT_NE(win, nullptr);
    f.Show();
    const auto id = static_cast<xcb_window_t>(win->winId());
    ASSERT_TRUE(WaitFor([&] { return wm->Holds(id); }));
    // Its pixels on the screen, as a closed dialog leaves them.
    ASSERT_TRUE(wm->MapHeldAndSettle(win));
    f.Unload();
    ASSERT_TRUE(WaitFor([&] { return !win->windowHandle()->isExposed(); }));
    ASSERT_EQ(LoadWithRows(f), win) << "the window is kept from one load to the next";
    WholePaints paints(win);
    win->installEventFilter(&paints);
    f.Show();
    // The showing is sent; the server is held before the window paints.
    wm->HoldServer();
    std::mutex m;
    std::condition_variable cv;
    bool waited = false, letGo = false;
    // Let go once the window painted, or after a while when its paint waits
    // for the server: it can end then.
    std::thread holder([&] {
        std::unique_lock lock(m);
        cv.wait_for(lock, std::chrono::seconds(20), [&] { return waited; });
        letGo = true;
        wm->LetServerGo();
    });
    bool paintedWhileHeld = false;
    const bool paintedAtAll = WaitFor(
        [&] {
            if (paints.beforeExposure == 0) return false;
            std::lock_guard lock(m);
            paintedWhileHeld = !letGo;
            return true;
        },
        60000);
    {
        std::lock_guard lock(m);
        waited = true;
        cv.notify_all();
    }
    holder.join();
    win->removeEventFilter(&paints);
    ASSERT_TRUE(paintedAtAll) << "the window did not paint before its exposure";
    EXPECT_TRUE(paintedWhileHeld) << "the window waited for the X server before it painted";
    ASSERT_TRUE(WaitFor([&] { return wm->Holds(id); }));
    ASSERT_TRUE(wm->MapHeldAndSettle(win));
}

}  // namespace
}  // namespace qttest
