// The receive event under the window system's loop: a card swiped while a
// dialog waits for the cashier reaches the dialog's handler without anybody
// calling DoEvents.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "platform/forms/forms.h"
#include "platform/forms/headless.h"
#include "platform/forms/qt/qt_backend.h"
#include "platform/serial/mscomm.h"
#include "platform/sys/config.h"
#include "tests/support/pty_pair.h"

// Fontconfig keeps its caches to the end of the process on purpose; so does
// D-Bus with the connection Qt's X11 platform opens (runs under xvfb-run).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }

namespace {

class Frm_Swipe : public forms::Form {
public:
    Frm_Swipe() : Form("Frm_Swipe", D().Caption("카드").Size(4800, 2400)) {
        Handle(MSComm1.OnComm, &Frm_Swipe::MSComm1_OnComm);
    }
    forms::TextBox TxtCardNo{this, "TxtCardNo", {120, 120, 4000, 360}};
    serial::MSComm MSComm1;

    void Form_Load() override {
        MSComm1.SetCommPort(2);
        MSComm1.SetRThreshold(1);
        MSComm1.SetPortOpen(true);
    }
    void Form_Unload(int&) override { MSComm1.SetPortOpen(false); }
    void MSComm1_OnComm() {
        if (MSComm1.CommEvent() != serial::comEvReceive) return;
        TxtCardNo.SetText(TxtCardNo.Text() + MSComm1.Input());
        if (TxtCardNo.Text().find('?') != std::string::npos) Unload();
    }
};

TEST(SerialControlUnderQt, ReceiveEventReachesAModalDialog) {
    QByteArray platform = qgetenv("MORIQ_QT_TEST_PLATFORM");
    qputenv("QT_QPA_PLATFORM", platform.isEmpty() ? QByteArray("offscreen") : platform);
    static int argc = 1;
    static char arg0[] = "test_platform_serial_qt";
    static char* argv[] = {arg0, nullptr};
    forms::Runtime::Get().ResetForTests();
    formsqt::Install(argc, argv);

    test_support::PtyPair line;
    line.MapAsComPort(2);
    Frm_Swipe& f = forms::Instance<Frm_Swipe>();
    std::string seen;
    f.TxtCardNo.Change += [&] { seen = f.TxtCardNo.Text(); };
    // The track arrives in two pieces while the dialog waits; a guard closes
    // the dialog should the event never come.
    QTimer::singleShot(0, [&] { line.Write(";9410"); });
    QTimer::singleShot(0, [&] { line.Write("123412341234=2912?"); });
    bool guardFired = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        guardFired = true;
        f.Unload();
    });
    guard.start(10000);
    f.Show(forms::vbModal);
    guard.stop();

    EXPECT_FALSE(guardFired);
    EXPECT_EQ(seen, ";9410123412341234=2912?");
    EXPECT_FALSE(f.MSComm1.PortOpen());
    forms::headless::Install();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    sys::ResetConfig();
}

}  // namespace
