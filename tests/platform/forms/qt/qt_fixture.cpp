/*
 * Builds two screens whose handlers write what they receive into a log, and runs them on a real Qt
 * event loop. SetUp installs the backend and starts a watchdog timer; a test then shows a form,
 * sends keys or waits for a state, and reads the log or the widgets. The waiting helpers turn the
 * event loop themselves, while the WhenReady family leaves a polling timer behind that acts inside
 * a modal loop the test enters afterwards. Both kinds of timer hang on qApp under a fixed object
 * name, by which TearDown finds and deletes them before the backend is replaced.
 */
#include "qt_fixture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPixmap>
#include <QTimer>
#include <QWindow>
#include <memory>

#include "platform/forms/qt/convert.h"
#include "platform/forms/qt/views.h"

// Fontconfig keeps its caches to the end of the process on purpose; so does
// D-Bus with the connection Qt's X11 platform opens (runs under xvfb-run).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }

namespace qttest {

Frm_AllKinds::Frm_AllKinds()
    : Form("Frm_AllKinds", D().Caption("모든 컨트롤").Size(6000, 6400).Border(vbFixedSingle).KeyPreview()) {
    // The grid, tab and date are preset before any handler is added, so nothing these setters
    // raise can land in the log.
    FillGrid(sps);
    TabKind.SetSelectedIndex(1);
    DtpDate.SetValue({2024, 3, 15});
    // These handlers and the Form_ overrides below write to one log, so the order of its entries
    // shows which of them ran first.
    TxtCode.KeyDown +=
        [this](int& k, int s) { log.push_back("TxtCode_KeyDown " + std::to_string(k) + "/" + std::to_string(s)); };
    TxtCode.KeyPress += [this](int& a) { log.push_back("TxtCode_KeyPress " + std::to_string(a)); };
    BtnFind.Click += [this] { log.push_back("BtnFind_Click"); };
    LblTitle.Click += [this] { log.push_back("LblTitle_Click"); };
    LblTitle.DblClick += [this] { log.push_back("LblTitle_DblClick"); };
    ChkStock.Click += [this] { log.push_back("ChkStock_Click " + std::to_string(ChkStock.Value())); };
    OptCash.Click += [this] { log.push_back("OptCash_Click"); };
    CboKind.Click += [this] { log.push_back("CboKind_Click " + std::to_string(CboKind.ListIndex())); };
    TabKind.Click += [this] { log.push_back("TabKind_Click " + std::to_string(TabKind.SelectedIndex())); };
    sps.Click += [this](int c, int r) { log.push_back("sps_Click " + std::to_string(c) + "," + std::to_string(r)); };
    sps.DblClick +=
        [this](int c, int r) { log.push_back("sps_DblClick " + std::to_string(c) + "," + std::to_string(r)); };
    sps.Change += [this](int c, int r) { log.push_back("sps_Change " + std::to_string(c) + "," + std::to_string(r)); };
}

void Frm_AllKinds::Form_KeyDown(int& KeyCode, int Shift) {
    log.push_back("Form_KeyDown " + std::to_string(KeyCode) + "/" + std::to_string(Shift));
    // Logged before it is cleared, so the log holds the real key code while whoever reads the
    // reference afterwards finds 0.
    if (KeyCode == vbKeyF5) KeyCode = 0;  // the screen keeps F5 for itself
}

void Frm_AllKinds::Form_KeyPress(int& KeyAscii) { log.push_back("Form_KeyPress " + std::to_string(KeyAscii)); }

void Frm_AllKinds::Form_QueryUnload(int& Cancel, int UnloadMode) {
    log.push_back("QueryUnload " + std::to_string(UnloadMode));
    // The attempt is in the log even when it is refused, so a test can tell a refused close from
    // one that was never asked.
    if (refuseClose) Cancel = 1;
}

Frm_Ask::Frm_Ask() : Form("Frm_Ask", D().Caption("수량").Size(3300, 2400).Border(vbFixedDialog)) {
    BtnOK.Click += [this] {
        // The text is read and logged before Unload, so this entry comes ahead of the "Ask Unload"
        // that Form_Unload writes.
        log.push_back("Ask OK " + TxtQty.Text());
        Unload();
    };
}

Frm_AllKinds& AllKinds() { return Instance<Frm_AllKinds>(); }
Frm_Ask& Ask() { return Instance<Frm_Ask>(); }

// Works through a current cell: SetRow and SetCol choose the target, and the format calls after
// them apply to it. The order of the calls is therefore part of the result.
void FillGrid(Spread& s) {
    s.SetMaxCols(4);
    s.SetColHeaders({"분류", "상품명", "금액", "비고"});
    s.SetColWidth(1, 6);
    s.SetColWidth(2, 14);
    s.SetColWidth(3, 10);
    s.SetColHidden(4, true);
    // Row -1 stands for the whole column, and it stays current through the settings of columns 3
    // and 1 below.
    s.SetRow(-1);
    s.SetCol(3);
    s.SetCellType(CellType::Number);
    s.SetTypeFloatDecimalPlaces(0);
    s.SetTypeFloatSeparator(true);
    s.SetCol(1);
    s.SetLock(true);
    s.SetColMerge(1, MergeAlways);
    const char* rows[][3] = {{"과일", "사과", "1200"},
                             {"과일", "배", "15000"},
                             {"채소", "배추", "3500"},
                             {"채소", "무", "1234567"},
                             {"음료", "생수", "800"}};
    s.SetMaxRows(5);
    // The grid counts from 1 and the array from 0: column 3 of row 4 takes rows[3][2], "1234567".
    // The hidden column 4 gets a header but no text.
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 3; ++c) s.SetText(c, r, rows[r - 1][c - 1]);
    s.SetRowHeight(2, 24);
    // Leaves row -1, so bold and red reach the single cell at column 2, row 2 ("배").
    s.SetRow(2);
    s.SetCol(2);
    s.SetFontBold(true);
    s.SetCellForeColor(vbRed);
}

void QtTest::SetUp() {
    // Qt's offscreen platform needs no X server; MORIQ_QT_TEST_PLATFORM=xcb
    // runs the same tests on a real one (under xvfb-run).
    QByteArray platform = qgetenv("MORIQ_QT_TEST_PLATFORM");
    // Set before Install, because Qt reads the platform's name once, when the application object
    // is created.
    qputenv("QT_QPA_PLATFORM", platform.isEmpty() ? QByteArray("offscreen") : platform);
    // Static because Qt keeps referring to argc and argv for as long as the application object
    // lives.
    static int argc = 1;
    static char arg0[] = "test_platform_forms_qt";
    static char* argv[] = {arg0, nullptr};
    Runtime::Get().ResetForTests();
    ui = &formsqt::Install(argc, argv);
    // The screens outlive a single test, so the log and the refusal of the last one are cleared
    // here.
    AllKinds().log.clear();
    Ask().log.clear();
    AllKinds().refuseClose = false;
    // A dialog nobody closes would hang the test: after a few seconds it is
    // closed and the test fails.
    auto* watchdog = new QTimer(qApp);
    watchdog->setObjectName("watchdog");
    QObject::connect(watchdog, &QTimer::timeout, [watchdog] {
        static int ticks = 0;
        QWidget* modal = QApplication::activeModalWidget();
        // A form's own modal window is left alone, however long it stays; it also sets the count
        // back, so only an unbroken run of ticks with another kind of dialog adds up.
        if (!modal || dynamic_cast<formsqt::FormWindow*>(modal)) {
            ticks = 0;
            return;
        }
        // At 100 ms a tick, the 50th in a row closes the dialog, after about five seconds.
        if (++ticks < 50) return;
        ADD_FAILURE() << "a dialog stayed open: " << modal->windowTitle().toStdString();
        modal->close();
        ticks = 0;
        (void)watchdog;
    });
    watchdog->start(100);
}

void QtTest::TearDown() {
    // Read first, since the backend that holds the failures is replaced further down.
    if (!failuresExpected)
        for (const auto& f : ui->Failures()) ADD_FAILURE() << "backend: " << f;
    // A poll still waiting would fire in a later test, with references to locals of this one.
    for (QTimer* t : qApp->findChildren<QTimer*>("watchdog")) delete t;
    for (QTimer* t : qApp->findChildren<QTimer*>("whenReady")) delete t;
    headless::Install();  // the Qt backend and its windows go
    // Carries out every pending deleteLater now, so no object of this test is left for the next
    // one to delete.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The state is asked before the first turn and before the clock, so one that already holds returns
// true without handling any event.
bool WaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

namespace {
// Counts what reaches a window's widgets that paints them or lays them out:
// paints and their requests, layout requests, and the timers with which
// the item views put off their layouts.
struct WindowWork : QObject {
    QWidget* win;
    int events = 0;
    explicit WindowWork(QWidget* w) : win(w) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
            case QEvent::Paint:
            case QEvent::UpdateRequest:
            case QEvent::UpdateLater:
            case QEvent::LayoutRequest:
            case QEvent::Timer:
                // The filter sits on the application and sees every object's events, hence the
                // check for this window. A QTimer's tick goes to the QTimer, not to a widget, so
                // the watchdog does not count as work.
                if (auto* w = qobject_cast<QWidget*>(o); w && (w == win || win->isAncestorOf(w))) ++events;
                break;
            default:
                break;
        }
        return false;
    }
};
}  // namespace

QWidget* QtTest::ShowExposed(forms::Form& f) {
    f.Show();
    QWidget* win = ui->WindowOf(f);
    // Asked anew on each turn, because the native window can appear later than the widget, and be
    // exposed later still.
    if (!win || !WaitFor([&] { return win->windowHandle() && win->windowHandle()->isExposed(); })) return nullptr;
    return win;
}

formsqt::GridView* QtTest::GridViewOf(const forms::Spread& s) const {
    return dynamic_cast<formsqt::GridView*>(ui->WidgetOf(s));
}

bool WaitForQuiet(QWidget* win, int ms) {
    WindowWork work(win);
    qApp->installEventFilter(&work);
    // One turn at a time, so a turn that did nothing for the window is seen.
    const bool quiet = WaitFor(
        [&] {
            // Compares the count around one turn: 3 before and 5 after means work was done and
            // another turn follows; 5 and 5 means quiet. Events WaitFor handles in between fall
            // before the next reading.
            const int before = work.events;
            QCoreApplication::processEvents();
            return work.events == before;
        },
        ms);
    // The filter lives on this stack frame and must be off the application before it goes.
    qApp->removeEventFilter(&work);
    return quiet;
}

void WhenReady(std::function<bool()> ready, std::function<void()> act, int ms) {
    auto* poll = new QTimer(qApp);
    poll->setObjectName("whenReady");
    // Shared with the lambda, which goes on using the clock after this function has returned.
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    QObject::connect(poll, &QTimer::timeout, [poll, since, ready = std::move(ready), act = std::move(act), ms] {
        if (ready()) {
            // Stopped before act runs: act may turn the event loop itself, and a running poll
            // would then call it a second time.
            poll->stop();
            poll->deleteLater();
            act();
        } else if (since->elapsed() > ms) {
            poll->stop();
            poll->deleteLater();
            ADD_FAILURE() << "the state the test waited for never came";
            // A modal window nobody will answer would hold the test for
            // good: it is closed, so the test ends with its failure.
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        }
    });
    poll->start(2);
}

// Keeps a reference to the form, which must live until the poll ends. The window is looked up at
// each poll, since it may not exist before the form is shown.
void WhenModalForm(const Form& f, std::function<void()> act, int ms) {
    formsqt::QtBackend* ui = formsqt::Installed();
    WhenReady(
        [ui, &f] {
            QWidget* win = ui ? ui->WindowOf(f) : nullptr;
            return win && win->isVisible() && QApplication::activeModalWidget() == win;
        },
        std::move(act), ms);
}

void KeyAt(QWidget* box, int key, const QString& text, unsigned long ms) {
    // Chosen once, so the release goes to the widget that got the press even if the press moves
    // the focus.
    QWidget* to = box->focusWidget() ? box->focusWidget() : box;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    press.setTimestamp(ms);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    release.setTimestamp(ms + 2);
    QApplication::sendEvent(to, &release);
}

void CashierKey(QWidget* to, int key, const QString& text) {
    static unsigned long ms = 10'000'000;
    // Only the stamps move on, with no real waiting: the first key is stamped 10,010,000 and the
    // next 10,020,000, ten seconds apart.
    ms += 10'000;
    KeyAt(to, key, text, ms);
}

QString SaveShot(QWidget* w, const QString& name) {
    QString path = QDir(QStringLiteral(MORIQ_SCREENSHOT_DIR)).absoluteFilePath(name + ".png");
    w->grab().save(path, "PNG");
    return path;
}

QRect TwipsRect(const Control& c) {
    using formsqt::Px;
    QPoint origin;
    if (const Control* box = c.Container())
        if (auto* pic = dynamic_cast<const PictureBox*>(box)) origin = {Px(pic->InsetX()), Px(pic->InsetY())};
    return {origin.x() + Px(c.Left()), origin.y() + Px(c.Top()), Px(c.Width()), Px(c.Height())};
}

}  // namespace qttest
