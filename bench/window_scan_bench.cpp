// A scan where the cashier is: the sale screen in its real Qt window on an X
// display under a window manager (scripts/bench.sh starts Xvfb and openbox
// when no display is given; a display without one is refused), on ERP
// sandboxes of 1,000 and of 100,000 goods (WINDOW_GOODS=N for one count).
// - scan: a barcode's digits typed with XTest into the barcode box, the
//   display left to rest; then the Enter sent with XTest, and the clock runs
//   from that key event to the end of the last paint on the display it caused
//   (the X DAMAGE extension reports every drawing; the last is the one after
//   which nothing painted for 150 ms), the new line on the sale grid and the
//   total. At least 50 scans; every 20 lines the grid is emptied (a new sale).
// - the code finder's list: "88010" typed into the barcode box and its Enter,
//   to the last paint of the finder dialog with its 1,000 matches (closed
//   then, out of the count), on the 1,000-goods sandbox, 200 times.
// - scans at the first line of a sale and at its lines 181 to 200 (20 each);
// - idle: the program's wakeups a second with the sale window at rest
//   (voluntary context switches of its main thread over 3 s), target <= 5.
// Printed: median and 95th percentile; target one frame of a 60 Hz screen:
// median <= 16.7 ms and 95th percentile <= 33 ms (two frames). For
// information, the finder's lookup statement of the same barcodes (or of the
// same text) alone on an open connection: how much of a scan is the database.
#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_pairs.h"
#include "bench/pole_display.h"
#include "bench/scratch_folder.h"
#include "bench/x_display.h"
#include "erp-sandbox/sandbox.h"
#include "platform/db/connection.h"
#include "platform/forms/forms.h"
#include "platform/forms/headless.h"
#include "platform/forms/input.h"
#include "platform/forms/qt/qt_backend.h"
#include "platform/sys/clock.h"
#include "platform/sys/config.h"
#include "platform/sys/process.h"
#include "pos/foundation/code_find.h"
#include "pos/foundation/globals.h"
#include "pos/foundation/login.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"

namespace {

using namespace std::chrono_literals;

// 200 finder lists: of 50, the 95th percentile was the third slowest, and
// one slow spell of a shared host (a few lists in a row) decided it.
constexpr int kScans = 60, kFinds = 200, kLinesPerSale = 20;
// Scans timed at the first line of a sale, and at its lines 181 to 200.
constexpr int kEdgeScans = 20, kLongSale = 200;
// Idle, the program wakes no more than this a second (a text cursor's
// blinking), measured over kIdleSeconds.
constexpr double kIdleWakeups = 5;
constexpr int kIdleSeconds = 3;
// How long the display must stay unpainted before its last paint counts as
// the last: far beyond the gap between a scan's paints, short beside a
// cashier's next key.
constexpr std::chrono::milliseconds kQuiet{150};
constexpr double kFrameMs = 16.7, kTwoFramesMs = 33.0;

// Works the windows' events until `done` holds (checked every 2 ms, in any
// loop that runs meanwhile, a modal dialog's too); false when `limit` passes
// first. A box still open then (nothing here answers one) ends the program,
// saying what it asks.
bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
    if (done()) return true;
    const auto deadline = bench::Clock::now() + limit;
    bool met = false;
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(2);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (met) return;
        met = done();
        if (!met && bench::Clock::now() > deadline) {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                const auto* box = qobject_cast<QMessageBox*>(modal);
                std::fprintf(stderr, "a window waits for an answer: %s %s\n", modal->windowTitle().toStdString().c_str(),
                             box ? box->text().toStdString().c_str() : "");
                std::exit(1);
            }
        }
        if (met || bench::Clock::now() > deadline) {
            tick.stop();
            loop.quit();
        }
    });
    tick.start();
    loop.exec();
    return met;
}

double Ms(bench::Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Spread {
    double median = 0, p95 = 0;
};
Spread Of(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    if (ms.empty()) return {};
    const std::size_t at95 = std::min(ms.size() - 1, (ms.size() * 95 + 99) / 100 - 1);
    return {ms[ms.size() / 2], ms[at95]};
}

void Header(const std::string& title) {
    std::printf("== %s\n", title.c_str());
    std::printf("%-34s %10s %10s %6s %14s  %s\n", "line", "median", "p95", "count", "statement", "target");
}

// One line: the times against the frame targets, noted when missed.
void Line(const std::string& name, const std::vector<double>& ms, double statementMs) {
    const Spread s = Of(ms);
    const bool met = s.median <= kFrameMs && s.p95 <= kTwoFramesMs;
    char target[96];
    std::snprintf(target, sizeof target, "median <= %.1f ms, p95 <= %.0f ms", kFrameMs, kTwoFramesMs);
    std::printf("%-34s %7.2f ms %7.2f ms %6zu %11.3f ms  %s %s\n", name.c_str(), s.median, s.p95, ms.size(),
                statementMs, target, met ? "met" : "MISSED");
    std::printf("  (each, ms:");
    for (const double m : ms) std::printf(" %.1f", m);
    std::printf(")\n");
    std::fflush(stdout);
    char what[256];
    std::snprintf(what, sizeof what, "%s: median %.2f ms, p95 %.2f ms, target %s", name.c_str(), s.median, s.p95,
                  target);
    bench::Judge(met, what);
}

// The median time of `work` over `runs` runs, in ms.
double MedianMs(int runs, const std::function<void(int)>& work) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto start = bench::Clock::now();
        work(i);
        ms.push_back(Ms(bench::Clock::now() - start));
    }
    return Of(ms).median;
}

class WindowTill {
public:
    WindowTill(bench::XDisplay& x, int& argc, char** argv) : x_(x) {
        forms::Runtime::Get().ResetForTests();
        formsqt::Install(argc, argv);
        // A blinking text cursor repaints its window now and then: no part
        // of a scan.
        QApplication::setCursorFlashTime(0);
        sale_ = &forms::Instance<Frm_Sale>();
        sale_->Show();
        if (!sale_->IsLoaded()) {
            std::fprintf(stderr, "the sale screen did not start\n");
            std::exit(1);
        }
        // The window manager gives the new window the keyboard; the box has
        // the focus in it.
        if (!RunUntil([this] { return HasKeyboard(); })) {
            std::fprintf(stderr, "the sale window did not get the keyboard\n");
            std::exit(1);
        }
        Rest();
    }

    Frm_Sale& Sale() { return *sale_; }

    // Typed into the barcode box with XTest, the display then at rest.
    bool TypeAndRest(const std::string& text) {
        x_.Type(text);
        const bool shown = RunUntil([&] { return sale_->TxtBarcode.Text() == text; });
        Rest();
        return shown;
    }

    // The Enter of a typed barcode to the last paint of its line: ms, or a
    // negative number when the line did not come.
    // `lines`: the sale is emptied first once it has that many.
    double Scan(const std::string& code, int lines = kLinesPerSale) {
        if (sale_->sps.MaxRows() >= lines) {
            sale_->sps.SetMaxRows(0);
            Rest();
        }
        const int rows = sale_->sps.MaxRows();
        if (!TypeAndRest(code)) return -1;
        const auto sent = x_.Key(bench::XDisplay::kReturn);
        const bool lined = RunUntil([&] {
            return sale_->sps.MaxRows() == rows + 1 && sale_->TxtBarcode.Text().empty() &&
                   x_.QuietAfterPaint(sent, kQuiet);
        });
        if (!lined || sale_->sps.GetText(Col(SaleCol::Barcode), rows + 1) != code) return -1;
        return Ms(x_.LastPaint() - sent);
    }

    // The Enter of a typed text to the last paint of the code finder's list
    // (closed then); ms, or negative when it did not show `rows` rows.
    double Find(const std::string& text, int rows) {
        if (!TypeAndRest(text)) return -1;
        auto& finder = forms::Instance<Frm_Comm_CodeFind>();
        int shown = -1;
        const auto sent = x_.Key(bench::XDisplay::kReturn);
        auto end = sent;
        const bool listed = RunUntil([&] {
            if (shown < 0) {
                QWidget* w = finder.IsLoaded() ? formsqt::Installed()->WindowOf(finder) : nullptr;
                if (!w || !w->isVisible() || !x_.QuietAfterPaint(sent, kQuiet)) return false;
                end = x_.LastPaint();
                shown = finder.sps.MaxRows();
                finder.Unload();
            }
            // Back on the sale screen, with the keyboard.
            return !finder.IsLoaded() && HasKeyboard();
        });
        sale_->TxtBarcode.SetText("");
        Rest();
        return listed && shown == rows ? Ms(end - sent) : -1;
    }

    // A new sale of `lines` lines, one goods each, scanned as the box takes
    // a scanner's Enter (untimed).
    bool SaleOf(const std::vector<std::string>& codes, int lines) {
        sale_->sps.SetMaxRows(0);
        for (std::size_t i = 0; i < codes.size() && sale_->sps.MaxRows() < lines; ++i) {
            sale_->TxtBarcode.SetText(codes[i]);
            forms::user::Press(sale_->TxtBarcode, forms::vbKeyReturn);
        }
        Rest();
        return sale_->sps.MaxRows() == lines;
    }

    // The program's wakeups a second with the sale window at rest: the
    // voluntary context switches of its main thread (each a return from
    // waiting for an event) over kIdleSeconds.
    double IdleWakeupsPerSecond() {
        sale_->TxtBarcode.SetText("");
        Rest();
        const long before = Switches();
        QEventLoop idle;
        QTimer::singleShot(kIdleSeconds * 1000, &idle, &QEventLoop::quit);
        idle.exec();
        return static_cast<double>(Switches() - before - 1) / kIdleSeconds;
    }

private:
    static long Switches() {
        long n = -1;
        if (FILE* f = std::fopen("/proc/thread-self/status", "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, f))
                if (std::sscanf(line, "voluntary_ctxt_switches: %ld", &n) == 1) break;
            std::fclose(f);
        }
        return n;
    }

    // The sale window active for Qt and with X's input focus: the keys
    // XTest sends go to it.
    bool HasKeyboard() {
        QWidget* window = formsqt::Installed()->WindowOf(*sale_);
        return window && QApplication::activeWindow() == window && x_.InputFocus() == window->winId();
    }

    // The display at rest: nothing painted for kQuiet.
    void Rest() {
        if (!RunUntil([this] { return x_.Quiet(kQuiet); })) {
            std::fprintf(stderr, "the display keeps painting\n");
            std::exit(1);
        }
    }

    bench::XDisplay& x_;
    Frm_Sale* sale_ = nullptr;
};

// One sandbox of `goods` goods: its scans (and at 1,000 goods the finder's
// list) in the window. Answers false when a scan did not give its line.
bool RunCount(bench::XDisplay& x, const bench::PoleDisplay& pole, int goods, int& argc, char** argv) {
    const std::filesystem::path dir = bench::ScratchFolder("window-scan-bench");
    const std::filesystem::path manage = dir / "ERP_Manage.sqlite";
    std::printf("making the ERP sandbox with %s goods in %s ...\n", bench::Thousands(goods).c_str(), dir.c_str());
    std::fflush(stdout);
    erp_sandbox::CreateSandbox(manage, {.goods = goods});

    sys::PlatformConfig config;
    config.registryFile = dir / "registry.ini";
    // The demo's printer kind shows the total on the pole display, COM4.
    config.comPorts[4] = pole.Path();
    sys::SetConfig(config);
    sys::SetProgramFolder(dir);
    sys::SetCommand(kTestModeWord);
    sys::SetFixedNow(vb::Date{2026, 12, 12, 10, 0, 0, 0});
    double clock = 0;
    sys::SetElapsedSecondsSource([&clock] { return clock += 1; });  // the start-up's waits pass at once
    sys::SetEndProgramHook(sys::ThrowProgramEnd);
    db::SetDefaultBackend(erp_sandbox::MakeBackend(manage));

    bool right = true;
    {
        WindowTill till(x, argc, argv);
        std::vector<std::string> barcodes;
        for (int i = 0; i < std::max(kScans + 5, kLongSale + kEdgeScans); ++i)
            barcodes.push_back(erp_sandbox::DemoBarcode(1 + static_cast<int>((i * 7919L) % goods)));
        // Five scans first: the finder's connection, fonts and caches warm.
        for (int i = 0; i < 5 && right; ++i) right = till.Scan(barcodes[static_cast<size_t>(kScans + i)]) >= 0;
        std::vector<double> scans;
        for (int i = 0; i < kScans && right; ++i) {
            const double ms = till.Scan(barcodes[static_cast<size_t>(i)]);
            if (ms < 0) {
                std::fprintf(stderr, "the scan of %s gave no line\n", barcodes[static_cast<size_t>(i)].c_str());
                right = false;
            }
            scans.push_back(ms);
        }
        auto& finder = forms::Instance<Frm_Comm_CodeFind>();
        const std::string sQry = finder.sQry, sWhere = finder.sWhere;
        db::Connection bare;
        bare.Open(G_ConnMain);
        auto statement = [&](const std::string& text) {
            db::Recordset rs = bare.Query(CodeFindQuery(sQry, sWhere, "A.Barcode", text), 0);
            int n = 0;
            for (; !rs.Eof(); rs.MoveNext()) ++n;
            return n;
        };
        const double lookupMs = MedianMs(kScans, [&](int i) { statement(barcodes[static_cast<size_t>(i)]); });
        Header("the sale window under a window manager, " + bench::Thousands(goods) +
               " goods: Enter's X key event to the last paint (X DAMAGE)");
        if (right) Line("scan to line painted, " + bench::Thousands(goods), scans, lookupMs);
        // At the first line of a sale, and at the end of a long one.
        std::vector<double> first, last;
        for (int i = 0; i < kEdgeScans && right; ++i) {
            first.push_back(till.Scan(barcodes[static_cast<size_t>(i)], 1));
            right = first.back() >= 0;
        }
        if (right) Line("scan at line 1, " + bench::Thousands(goods), first, lookupMs);
        right = right && till.SaleOf(barcodes, kLongSale - kEdgeScans);
        for (int i = 0; i < kEdgeScans && right; ++i) {
            last.push_back(till.Scan(barcodes[static_cast<size_t>(kLongSale - kEdgeScans + i)], kLongSale));
            right = last.back() >= 0;
        }
        if (right) Line("scan at lines 181-200, " + bench::Thousands(goods), last, lookupMs);
        if (right) {
            const double wakeups = till.IdleWakeupsPerSecond();
            const bool met = wakeups <= kIdleWakeups;
            std::printf("%-34s %7.1f /s  over %d s  <= %.0f /s %s\n", "idle wakeups", wakeups, kIdleSeconds,
                        kIdleWakeups, met ? "met" : "MISSED");
            bench::Judge(met, "idle wakeups " + std::to_string(wakeups) + " a second");
        }

        if (goods == 1000 && right) {
            const std::string text = "88010";
            const int matches = statement(text);
            std::vector<double> finds;
            (void)till.Find(text, matches);  // the dialog's window made once
            for (int i = 0; i < kFinds && right; ++i) {
                const double ms = till.Find(text, matches);
                if (ms < 0) {
                    std::fprintf(stderr, "the code finder did not list the %d matches of %s\n", matches, text.c_str());
                    right = false;
                }
                finds.push_back(ms);
            }
            const double findMs = MedianMs(9, [&](int) { statement(text); });
            if (right) Line("code finder " + text + ", " + bench::Thousands(matches) + " matches", finds, findMs);
        }
        bare.Close();
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return right;
}

}  // namespace

int main(int argc, char** argv) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr, "no display: run this through scripts/bench.sh (it starts Xvfb and openbox), or set DISPLAY\n");
        return 2;
    }
    bench::XDisplay x;
    if (!x.Error().empty()) {
        std::fprintf(stderr, "%s\n", x.Error().c_str());
        return 2;
    }
    // A till's screen has a window manager: it gives the keyboard to the new
    // windows and frames them, which is part of what a scan paints.
    if (!x.HasWindowManager()) {
        std::fprintf(stderr,
                     "no window manager on %s: run this through scripts/bench.sh without DISPLAY (it starts Xvfb "
                     "and openbox), or start one\n",
                     display);
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    std::printf("display %s, under a window manager\n", display);
    std::vector<int> counts = {1000, 100000};
    if (const char* n = std::getenv("WINDOW_GOODS"); n && std::atoi(n) > 0) counts = {std::atoi(n)};
    // One pole display for every till of the run: the serial ports stay open
    // from one till to the next.
    bench::PoleDisplay pole;
    bool right = true;
    for (const int goods : counts) right = RunCount(x, pole, goods, argc, argv) && right;
    // The windows go before the program ends, the forms left on the headless
    // core.
    forms::Runtime::Get().ResetForTests();
    forms::headless::Install();
    return bench::ExitCode(right);
}
