// The list screens in real Qt windows on an X display (DISPLAY; under a
// window manager, as a till's screen is: scripts/bench.sh starts Xvfb and
// openbox when no display is given; a display without one is refused)
// against the statement or procedure alone on the same ERP sandbox:
// - ours: the screen's search, from the X input event of the click on its
//   button (or of the barcode box's Enter), sent with XTest as a mouse or a
//   keyboard sends it, to the end of the window's last paint (an event filter
//   times every paint
//   of the window; the clock stops at the last one once no paint followed it
//   for a while: the code finder, a modal dialog, is closed then, which the
//   cashier asks for later and is not counted);
// - reference: the screen's statement on an open connection to the same
//   database, its rows walked.
// The stock lines have a floor pair too (bench/stock_floor.h): the
// procedure on the open connection against the same figures by one plain
// SQLite statement, rows compared first; target within 2x.
// Two sandboxes: the demo's 1,000 goods with 10,000 members and 12 days of
// 2,500 slips of four lines (the daily report's day: about 12,500 rows; the
// earlier sales of two days: 5,000 slips), and one of 100,000 goods (the
// demo's and 99,000 more written by the bench).
// Then, for information, the same screens on the headless forms against their
// statements, and each screen in the window against the headless forms.
// Target: every screen within 1.5x its statement or within 16 ms of it (one
// frame of the screen), whichever is looser; the code finder listing all
// 100,000 goods (`88010`) within 100 ms of the Enter or, where its statement
// takes longer, within 1.2x of it, then Ctrl+End painted within 100 ms, and
// the program's resident memory after ten such lists, each closed, within
// 30 MB of what it was before them. A screen is judged round by round: a
// round runs it and its statement one right after the other, and the median
// over the rounds of how far it came over its limit against its own round's
// statement must be 0 or less (on a shared host, work on memory runs up to
// three times slower in spells of a fraction of a second or more: the
// medians of the two sides taken apart could each come from another spell).
// FILL_SCREENS='member;finder 1,000' runs only the screens whose names hold one
// of those texts, FILL_SIDES=window (or headless) only that side: for profiling.
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_pairs.h"
#include "bench/day_sales.h"
#include "bench/scratch_folder.h"
#include "bench/stock_floor.h"
#include "bench/x_display.h"
#include "erp-sandbox/sandbox.h"
#include "erp-sandbox/sqlite.h"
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
#include "pos/members/frm_member.h"
#include "pos/members/member_rules.h"
#include "pos/orders/frm_before_sale.h"
#include "pos/reports/frm_dayrpt.h"
#include "pos/reports/frm_jego_state.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"

namespace {

constexpr const char* kCompany = "pelmardoxi";
constexpr int kMembers = 10000, kDays = 12, kSlipsPerDay = 2500, kLinesPerSlip = 4;

struct Sandbox {
    std::filesystem::path dir, manage;
};

Sandbox Make(const std::string& tag, int goods) {
    Sandbox s;
    s.dir = bench::ScratchFolder(tag);
    s.manage = s.dir / "ERP_Manage.sqlite";
    std::printf("making the ERP sandbox with %d goods in %s ...\n", goods, s.dir.c_str());
    std::fflush(stdout);
    const auto start = bench::Clock::now();
    erp_sandbox::CreateSandbox(s.manage, {.goods = goods});
    std::printf("made in %.1f s\n", std::chrono::duration<double>(bench::Clock::now() - start).count());
    return s;
}

void AddMembers(const std::filesystem::path& company) {
    erp_sandbox::SqliteDb db(company, false);
    db.Script("begin");
    bench::Insert member(db.Handle(),
                         "insert into Comm_Member (Admin_Code, MID, MName, Off_ID, MHp, MTel, MSalePlaceCode, in_date, "
                         "STTS) values (?1, ?2, ?3, ?4, ?5, '', '001', '2026-01-02', '0')");
    for (int i = 1; i <= kMembers; ++i) {
        char mid[16], hp[20];
        std::snprintf(mid, sizeof mid, "M%07d", 900000 + i);
        std::snprintf(hp, sizeof hp, "010-%04d-%04d", 7000 + i / 10000, i % 10000);
        member.Text(1, kCompany).Text(2, mid).Text(3, "회원 " + std::to_string(i)).Text(4, std::string("C") + mid);
        member.Text(5, hp).Run();
    }
    db.Script("commit");
}

// Goods `from`..`to` beyond the demo's, with codes in the shop's own range
// (prefix and five digits) and barcodes numbered as the sandbox numbers them,
// each with its stock received in warehouse 101.
void AddGoods(const std::filesystem::path& company, int from, int to) {
    erp_sandbox::SqliteDb db(company, false);
    db.Script("begin");
    bench::Insert goods(db.Handle(),
                        "insert into Comm_Goods (Admin_Code, G_Code, G_OnCode, G_Name, G_Stand, G_JeaJoChe, G_dn1, "
                        "G_dn2, G_dn3, G_dn4, G_dn5, DaiPyo_YN, Point, stts, in_date, G_Brand) values (?1, ?2, ?3, ?4, "
                        "'1L', '한빛식품', ?5, ?6, ?7, ?7, ?7, 'N', 0, '0', '2026-01-02 09:00:00', '00001')");
    bench::Insert barcode(db.Handle(),
                          "insert into Comm_Goods_interCode (Admin_Code, G_Code, Barcode) values (?1, ?2, ?3)");
    bench::Insert stock(db.Handle(),
                        "insert into JeGo_IpGo (Admin_Code, IpGo_No, Seq, IpGo_Date, ChangGo_Code, G_Code, Qty, DanGa) "
                        "values (?1, 'IP202601020001', ?2, '2026-01-02', '101', ?3, ?4, ?5)");
    for (int i = from; i <= to; ++i) {
        char seq[8], body[16];
        std::snprintf(seq, sizeof seq, "%05d", i % 100000);
        const std::string codeBody = std::string("9801234") + seq;
        const std::string code = codeBody + erp_sandbox::Ean13CheckDigit(codeBody);
        std::snprintf(body, sizeof body, "880%04d%05d", 1000 + i / 100000, i % 100000);
        const std::string bar = std::string(body) + erp_sandbox::Ean13CheckDigit(body);
        const double price = 500 + (i * 37 % 300) * 100.0;
        goods.Text(1, kCompany).Text(2, code).Text(3, std::string("A") + seq).Text(4, "상품 " + std::to_string(i));
        goods.Number(5, price * 0.8).Number(6, price * 0.9).Number(7, price).Run();
        barcode.Text(1, kCompany).Text(2, code).Text(3, bar).Run();
        stock.Text(1, kCompany).Number(2, i).Text(3, code).Number(4, 10 + i % 90).Number(5, price * 0.8).Run();
    }
    db.Script("commit");
    db.Script("analyze");
}

// One screen: opening it (its first search done, answering the statement it
// sent), the click that fills its grid, the grid's rows after it, closing it.
// The list screens show beside the sale screen, one at a time, as in the
// program; the finder is its own dialog over the sale screen.
struct Screen {
    std::string name;
    std::function<std::string()> open;
    std::function<void()> click;
    std::function<int()> rows;
    std::function<void()> close;
    // For a screen that times itself (the finder): the click's nanoseconds
    // up to the filled grid on screen.
    std::function<double()> timedClick = {};
    // For the stock screen: its company file, for the floor pair.
    std::filesystem::path floorFile = {};
    // A limit of its own against its statement's time (else Limit's), and its
    // text.
    std::function<double(double)> limit = {};
    std::string limitText = {};
    // For a finder whose last list is then run through with Ctrl+End: the
    // nanoseconds from that key to the last paint it caused, each list.
    std::shared_ptr<std::vector<double>> ctrlEnd = {};
};

// The paints of one window: it sees every event the program hands out. A
// window paints when it handles its update request (the widgets whose
// content changed, posted by them) or an expose from the display; those it
// hands to the window itself and notes when they end, if they painted. An
// expose always counts: a window painted while the window manager framed it
// reaches the screen only then, its backing store put on the display
// without a paint. A paint outside them counts from its start.
class PaintClock : public QObject {
public:
    explicit PaintClock(std::function<QWidget*()> window) : window_(std::move(window)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~PaintClock() override { QCoreApplication::instance()->removeEventFilter(this); }
    int Paints() const { return paints_; }
    bench::Clock::time_point LastPaint() const { return last_; }
    // Called after every paint (for a quiet timer).
    std::function<void()> onPaint;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::Paint && type != QEvent::UpdateRequest && type != QEvent::Expose) return false;
        if (!Ours(watched)) return false;
        if (type == QEvent::Paint) {
            ++paints_;
            if (handing_ == 0) Painted();
            return false;
        }
        if (handing_ > 0) return false;
        const int before = paints_;
        ++handing_;
        watched->event(event);
        --handing_;
        if (paints_ != before || type == QEvent::Expose) Painted();
        return true;
    }

private:
    bool Ours(QObject* watched) const {
        QWidget* window = window_();
        if (!window) return false;
        if (watched->isWidgetType()) return static_cast<QWidget*>(watched)->window() == window;
        return watched == window->windowHandle();
    }
    void Painted() {
        last_ = bench::Clock::now();
        if (onPaint) onPaint();
    }
    std::function<QWidget*()> window_;
    int paints_ = 0, handing_ = 0;
    bench::Clock::time_point last_{};
};

// How long a window must stay unpainted before its last paint counts as the
// last: far beyond the gap between a fill's paints (layouts and updates the
// fill posted), short beside a cashier's next key.
constexpr std::chrono::milliseconds kQuiet{150};

// Works the window system's queue once: the views' pending layouts and paints.
void Settle() {
    if (formsqt::Installed()) QCoreApplication::processEvents();
}

// The nanoseconds from the start of `act` (it answers when it started: the
// X input event it sent) to the end of the last paint of `window` it caused
// (to its end, when it caused none): the events are worked until the window
// has not painted for kQuiet.
double TimeToLastPaint(const std::function<QWidget*()>& window, const std::function<bench::Clock::time_point()>& act) {
    PaintClock paints(window);
    QEventLoop loop;
    QTimer quiet;
    quiet.setSingleShot(true);
    quiet.setInterval(kQuiet);
    QObject::connect(&quiet, &QTimer::timeout, &loop, &QEventLoop::quit);
    paints.onPaint = [&quiet] { quiet.start(); };
    const auto start = act();
    const auto acted = bench::Clock::now();
    quiet.start();
    loop.exec();
    const auto end = paints.Paints() > 0 ? std::max(paints.LastPaint(), acted) : acted;
    return std::chrono::duration<double, std::nano>(end - start).count();
}

// The window active and with X's input focus (the window manager gives a
// new window the keyboard, and the last one back when a window closes; asked
// for again while it has not): what the X input goes to. Qt may call a
// window active before the window system has moved the keyboard to it.
void Activate(QWidget* w, bench::XDisplay& x) {
    auto ready = [&] { return QApplication::activeWindow() == w && x.InputFocus() == w->winId(); };
    for (int i = 0; i < 2000 && !ready(); ++i) {
        if (i % 100 == 0) w->activateWindow();
        QEventLoop wait;
        QTimer::singleShot(5, &wait, &QEventLoop::quit);
        wait.exec();
    }
    if (!ready()) {
        std::fprintf(stderr, "the window %s did not get the keyboard\n", w->windowTitle().toStdString().c_str());
        std::exit(1);
    }
}

class Till {
public:
    // `x`: the display's input, for the window side (null for the headless
    // forms).
    explicit Till(bench::XDisplay* x, int& argc, char** argv) : qt_(x != nullptr), x_(x) {
        forms::Runtime::Get().ResetForTests();
        if (qt_) {
            formsqt::Install(argc, argv);
            // A blinking text cursor repaints its window now and then: no
            // part of a fill.
            QApplication::setCursorFlashTime(0);
        } else
            headless_ = &forms::headless::Install();
        sale_ = &forms::Instance<Frm_Sale>();
        sale_->Show();
        if (!sale_->IsLoaded()) {
            std::fprintf(stderr, "the sale screen did not start\n");
            std::exit(1);
        }
    }

    // A list screen beside the sale screen: in a window timed from the click
    // to its window's last paint.
    Screen List(const std::string& name, forms::Form& f, std::function<std::string()> first, forms::Spread& grid,
                forms::Control& search) {
        auto click = [&search] { forms::user::Click(search); };
        std::function<double()> timedClick;
        if (qt_)
            timedClick = [this, &f, &search] {
                // The button's middle on the screen, clicked as a mouse would.
                Activate(formsqt::Installed()->WindowOf(f), *x_);
                QWidget* button = formsqt::Installed()->WidgetOf(search);
                const QPoint at = button->mapToGlobal(button->rect().center());
                return TimeToLastPaint([&f] { return formsqt::Installed()->WindowOf(f); },
                                       [this, at] { return x_->Click(at.x(), at.y()); });
            };
        return {name,
                [&f, first] {
                    f.Show();
                    return first();
                },
                click,
                [&grid] { return grid.MaxRows(); },
                [&f] { f.Unload(); },
                timedClick};
    }

    Screen Stock(const std::string& name, const std::filesystem::path& company) {
        auto& f = forms::Instance<Frm_JeGo_State>();
        Screen s = List(
            name, f,
            [&f] {
                f.JeGoStateSelect();
                return G_Sql;
            },
            f.sps, f.btnSearch);
        s.floorFile = company;
        return s;
    }

    // `ctrlEnd`: once the list is painted, Ctrl+End is sent too and timed
    // to its last paint (the window side only).
    Screen Finder(const std::string& name, const std::string& typed, bool ctrlEnd = false) {
        auto& finder = forms::Instance<Frm_Comm_CodeFind>();
        auto ends = ctrlEnd && qt_ ? std::make_shared<std::vector<double>>() : nullptr;
        // The time from the Enter to the end of the dialog's last paint with
        // its rows; it is closed then, out of the count.
        auto timedClick = [this, typed, &finder, ends] {
            foundRows_ = -1;
            // Typed first, as a cashier types before the Enter: the box shows
            // its text before the clock starts.
            sale_->TxtBarcode.SetText(typed);
            Settle();
            auto start = bench::Clock::now();
            auto shown = start;
            if (qt_) {
                // Closed once its window has not painted for kQuiet: the
                // paints of its show and fill are over.
                PaintClock paints([&finder] { return formsqt::Installed()->WindowOf(finder); });
                QTimer closer;
                closer.setSingleShot(true);
                closer.setInterval(kQuiet);
                paints.onPaint = [&closer] { closer.start(); };
                QEventLoop closed;
                QObject::connect(&closer, &QTimer::timeout, [&] {
                    QWidget* w = formsqt::Installed()->WindowOf(finder);
                    if (!finder.IsLoaded() || !w || !w->isVisible() || paints.Paints() == 0) return closer.start();
                    shown = paints.LastPaint();
                    foundRows_ = finder.sps.MaxRows();
                    // The list is shown: later paints are no longer its own.
                    paints.onPaint = nullptr;
                    if (ends) {
                        // The grid has the keyboard: Ctrl+End to its last row.
                        ends->push_back(TimeToLastPaint([w] { return w; }, [this] {
                            return x_->CtrlKey(bench::XDisplay::kEnd);
                        }));
                        if (finder.sps.ActiveRow() != foundRows_) {
                            std::fprintf(stderr, "Ctrl+End left the finder on row %d of %d\n",
                                         finder.sps.ActiveRow(), foundRows_);
                            std::exit(1);
                        }
                    }
                    finder.Unload();
                    closed.quit();
                });
                // The Enter as the keyboard sends it, to the sale window,
                // which has the keyboard.
                GiveSaleTheKeyboard();
                closer.start();
                // A finder that never opens ends the program, not the bench.
                QTimer stuck;
                stuck.setSingleShot(true);
                QObject::connect(&stuck, &QTimer::timeout, [] {
                    std::fprintf(stderr, "the Enter did not open the code finder\n");
                    std::exit(1);
                });
                stuck.start(60000);
                start = x_->Key(bench::XDisplay::kReturn);
                closed.exec();
            } else {
                headless_->OnModal("Frm_Comm_CodeFind", [this, &shown](forms::Form& f) {
                    shown = bench::Clock::now();
                    foundRows_ = static_cast<Frm_Comm_CodeFind&>(f).sps.MaxRows();
                    f.Unload();
                });
                PressEnter();
            }
            Settle();
            return std::chrono::duration<double, std::nano>(shown - start).count();
        };
        Screen s{name,
                 [timedClick, &finder] {
                     timedClick();
                     return finder.LastQuery();
                 },
                 [timedClick] { timedClick(); },
                 [this] { return foundRows_; },
                 [] {},
                 timedClick};
        s.ctrlEnd = ends;
        return s;
    }

    Screen DayReport() {
        auto& f = forms::Instance<reports::Frm_DayRpt>();
        return List(
            "daily report", f,
            [&f] {
                f.DT_From.SetValue(vb::Date{2026, 12, 12, 0, 0, 0, 0});
                forms::user::Click(f.btnSearch);
                return G_Sql;
            },
            f.sps, f.btnSearch);
    }

    Screen Members() {
        auto& f = forms::Instance<Frm_Member>();
        return List(
            "member list", f,
            [&f] {
                f.TxtSHp.SetText("010-");
                forms::user::Click(f.BtnSearch);
                return MemberListSql(G_AdminCode, "", "010-");
            },
            f.sps, f.BtnSearch);
    }

    Screen EarlierSales() {
        auto& f = forms::Instance<orders::Frm_BeforeSale>();
        return List(
            "earlier sales", f,
            [&f] {
                f.DT_Sdate.SetValue(vb::Date{2026, 12, 11, 0, 0, 0, 0});
                f.DT_Edate.SetValue(vb::Date{2026, 12, 12, 0, 0, 0, 0});
                forms::user::Click(f.BtnSearch);
                return f.ListCall();
            },
            f.Sps, f.BtnSearch);
    }

private:
    void PressEnter() { forms::user::Press(sale_->TxtBarcode, forms::vbKeyReturn); }
    void GiveSaleTheKeyboard() { Activate(formsqt::Installed()->WindowOf(*sale_), *x_); }
    bool qt_;
    bench::XDisplay* x_;
    forms::headless::Headless* headless_ = nullptr;
    Frm_Sale* sale_ = nullptr;
    int foundRows_ = -1;
};

// Whether FILL_SCREENS (texts separated by semicolons) lets a screen run.
bool Chosen(const std::string& name) {
    const char* env = std::getenv("FILL_SCREENS");
    if (!env || !*env) return true;
    const std::string words = env;
    for (std::size_t at = 0; at <= words.size();) {
        std::size_t end = words.find(';', at);
        if (end == std::string::npos) end = words.size();
        const std::string word = words.substr(at, end - at);
        if (!word.empty() && name.find(word) != std::string::npos) return true;
        at = end + 1;
    }
    return false;
}

bool SideChosen(bool qt) {
    const char* env = std::getenv("FILL_SIDES");
    if (!env || !*env) return true;
    return std::string(env) == (qt ? "window" : "headless");
}

int Walk(db::Connection& bare, const std::string& sql) {
    db::Recordset rs = bare.Query(sql, 0);
    int n = 0;
    for (; !rs.Eof(); rs.MoveNext()) ++n;
    return n;
}

// The target of a screen against its statement: 1.5 times the statement, or
// the statement and 16 ms, whichever is more.
double Limit(double statementNs) { return std::max(1.5 * statementNs, statementNs + 16e6); }
constexpr const char* kLimitText = "<= 1.5x or +16 ms";
// A list far longer than a screen: painted within 100 ms of the Enter, or
// where its statement alone takes longer, within 1.2 times the statement.
double LongListLimit(double statementNs) { return std::max(100e6, 1.2 * statementNs); }
constexpr const char* kLongListText = "<= 100 ms or 1.2x";
constexpr double kCtrlEndLimitMs = 100;
constexpr double kTenListsLimitMb = 30;

// The program's resident memory, in MB.
double ResidentMb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

struct Measured {
    std::map<std::string, bench::PairResult> results;
    std::map<std::string, int> rows;
};

// Times each screen against its statement, judged in the window (`judged`;
// the headless forms are information, their floor pairs not run again);
// answers false when a screen did not fill its grid.
bool RunScreens(const std::string& title, std::vector<Screen> screens, Measured& m, bool judged) {
    db::Connection bare;
    bare.Open(G_ConnMain);
    // Nine rounds where the screen is judged: a slow spell of the host that
    // falls on the screens' side in three rounds of five decided the median.
    bench::PairTable table(title, judged ? 9 : 5);
    bool right = true;
    for (Screen& s : screens) {
        if (!Chosen(s.name)) continue;
        const std::string statement = s.open();
        Settle();
        int rows = 0, walked = 0;
        auto ours = [&] {
            s.click();
            Settle();
            rows = s.rows();
        };
        auto reference = [&] { walked = Walk(bare, statement); };
        auto timedOurs = [&] {
            const double ns = s.timedClick();
            rows = s.rows();
            return ns;
        };
        // (The headless side: from the click to its return.)
        const std::function<double(double)> limit = s.limit ? s.limit : Limit;
        // Each round's screen against its own round's statement: how far over
        // its limit it came, the median of the rounds (the machine's speed
        // changes in spells; the two runs of a round share one).
        auto over = [limit](const bench::PairResult& r) {
            return r.RoundsMedian([&limit](double ours, double statement) { return ours - limit(statement); });
        };
        const bench::Target target =
            judged ? bench::Target{s.limit ? s.limitText : kLimitText,
                                   [over](const bench::PairResult& r) { return over(r) <= 0; }}
                   : bench::Target::Information();
        const bench::PairResult r = s.timedClick
                                        ? table.RunSelfTimed(s.name + " vs statement", timedOurs, reference, target)
                                        : table.Run(s.name + " vs statement", 1, 0, ours, reference, target);
        m.results[s.name] = r;
        m.rows[s.name] = rows;
        std::printf("  (grid rows: %d; statement rows: %d; each round against its own statement: %.2fx, %+.2f ms "
                    "from its limit, medians of the rounds)\n",
                    rows, walked, r.RoundsMedian([](double ours, double statement) { return ours / statement; }),
                    over(r) / 1e6);
        if (s.ctrlEnd && !s.ctrlEnd->empty()) {
            std::vector<double> ends = *s.ctrlEnd;
            std::sort(ends.begin(), ends.end());
            const double median = ends[ends.size() / 2] / 1e6;
            const bool met = median <= kCtrlEndLimitMs;
            std::printf("%-40s %11.2f ms (median of %zu)  <= %.0f ms%s\n", (s.name + ", Ctrl+End").c_str(), median,
                        ends.size(), kCtrlEndLimitMs, judged ? (met ? " met" : " MISSED") : "");
            if (judged) bench::Judge(met, title + ": " + s.name + ", Ctrl+End to the last row painted");
        }
        if (rows < 1 || walked < 1 || rows + 2 < walked) right = false;
        if (judged && !s.floorFile.empty())
            right = bench::StockFloor(table, s.name, statement, bare, s.floorFile) && right;
        s.close();
        Settle();
    }
    bare.Close();
    return right;
}

// The resident memory before a list and after ten of them, each closed: the
// grid and the answer of a closed list give their memory back.
void TenLists(const std::string& title, Screen finder, bool judged) {
    if (!Chosen(finder.name + ", ten lists")) return;
    Settle();
    const double before = ResidentMb();
    for (int i = 0; i < 10; ++i) {
        finder.click();
        Settle();
    }
    const double after = ResidentMb(), grown = after - before;
    const bool met = grown <= kTenListsLimitMb;
    std::printf("%-40s %+9.1f MB (%.1f MB before, %.1f after, %d rows each)  <= +%.0f MB%s\n",
                (finder.name + ", memory after ten lists").c_str(), grown, before, after, finder.rows(),
                kTenListsLimitMb, judged ? (met ? " met" : " MISSED") : "");
    if (judged) bench::Judge(met, title + ": " + finder.name + ", memory after ten lists");
}

void Compare(const Measured& window, const Measured& headless) {
    std::printf("== the same screens: Qt window (ours) against the headless forms (reference), information\n");
    std::printf("%-34s %14s %14s %9s  %s\n", "pair", "ours", "reference", "ours/ref", "target");
    for (const auto& [name, w] : window.results) {
        auto h = headless.results.find(name);
        if (h == headless.results.end()) continue;
        const double ratio = h->second.ours_ns > 0 ? w.ours_ns / h->second.ours_ns : 0;
        std::printf("%-34s %11.2f ms %11.2f ms %8.2fx  %s\n", (name + " window vs headless").c_str(), w.ours_ns / 1e6,
                    h->second.ours_ns / 1e6, ratio, "information");
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The figures that count are those of an X display under a window
    // manager, the input sent as the X server's own events.
    const char* display = std::getenv("DISPLAY");
    std::unique_ptr<bench::XDisplay> x;
    if (SideChosen(true)) {
        if (!display || !*display) {
            std::fprintf(stderr,
                         "no display: run this through scripts/bench.sh (it starts Xvfb and openbox), or set "
                         "DISPLAY\n");
            return 2;
        }
        x = std::make_unique<bench::XDisplay>();
        if (!x->Error().empty()) {
            std::fprintf(stderr, "%s\n", x->Error().c_str());
            return 2;
        }
        if (!x->HasWindowManager()) {
            std::fprintf(stderr,
                         "no window manager on %s: run this through scripts/bench.sh without DISPLAY (it starts "
                         "Xvfb and openbox), or start one\n",
                         display);
            return 2;
        }
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        std::printf("window platform: xcb, DISPLAY=%s, under a window manager\n", display);
    }
    const Sandbox demo = Make("screen-fill-bench", 1000);
    bench::FillSales(demo.dir / "Moriq_pelmardoxi.sqlite", kCompany, kDays, kSlipsPerDay, kLinesPerSlip);
    AddMembers(demo.dir / "Moriq_pelmardoxi.sqlite");
    const Sandbox large = Make("screen-fill-bench-large", 1000);
    AddGoods(large.dir / "Moriq_pelmardoxi.sqlite", 1001, 100000);

    sys::PlatformConfig config;
    config.registryFile = demo.dir / "registry.ini";
    sys::SetConfig(config);
    sys::SetProgramFolder(demo.dir);
    sys::SetCommand(kTestModeWord);
    sys::SetFixedNow(vb::Date{2026, 12, 12, 22, 0, 0, 0});
    double clock = 0;
    sys::SetElapsedSecondsSource([&clock] { return clock += 1; });  // the start-up's waits pass at once
    sys::SetEndProgramHook(sys::ThrowProgramEnd);

    bool right = true;
    Measured window, headless;
    for (bool qt : {true, false}) {
        if (!SideChosen(qt)) continue;
        Measured& m = qt ? window : headless;
        const std::string where = qt ? "Qt window" : "headless forms";
        {
            db::SetDefaultBackend(erp_sandbox::MakeBackend(demo.manage));
            Till till(qt ? x.get() : nullptr, argc, argv);
            std::vector<Screen> screens = {till.Stock("stock state 1,000 goods", demo.dir / "Moriq_pelmardoxi.sqlite"),
                                           till.Finder("code finder 1,000 matches", "88010"), till.DayReport(),
                                           till.Members(), till.EarlierSales()};
            right = RunScreens(where + ", 1,000 goods, " + std::to_string(kMembers) + " members", screens, m, qt) && right;
        }
        {
            db::SetDefaultBackend(erp_sandbox::MakeBackend(large.manage));
            Till till(qt ? x.get() : nullptr, argc, argv);
            Screen every = till.Finder("code finder 100,000 matches", "88010", /*ctrlEnd=*/true);
            every.limit = LongListLimit;
            every.limitText = kLongListText;
            // Before any other list: the memory before the first.
            TenLists(where + ", 100,000 goods", till.Finder("code finder 100,000 matches", "88010"), qt);
            std::vector<Screen> screens = {
                till.Stock("stock state 100,000 goods", large.dir / "Moriq_pelmardoxi.sqlite"),
                till.Finder("code finder 10,000 matches", "88010000"), every};
            right = RunScreens(where + ", 100,000 goods", screens, m, qt) && right;
        }
    }
    Compare(window, headless);
    forms::Runtime::Get().ResetForTests();
    forms::headless::Install();
    std::error_code ec;
    std::filesystem::remove_all(demo.dir, ec);
    std::filesystem::remove_all(large.dir, ec);
    if (!right) std::fprintf(stderr, "a screen did not fill its grid with the statement's rows\n");
    return bench::ExitCode(right);
}
