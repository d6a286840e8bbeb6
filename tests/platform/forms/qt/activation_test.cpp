// Two windows shown without waiting, side by side: the activation the
// program asked for settles on one form, and a user turning to the other
// window still makes that form the active one.
#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QTest>
#include <QWindow>

#include "tests/platform/forms/qt/qt_fixture.h"

namespace qttest {
namespace {

// Counts its Activate events; past a limit it hides itself, which ends any
// round of activations between windows (the test must not hang on one).
class CountingForm : public Form {
public:
    using Form::Form;
    void Form_Activate() override {
        ++activations;
        if (onActivate) onActivate();
        if (activations > kLimit && Visible()) Hide();
    }
    static constexpr int kLimit = 50;
    int activations = 0;
    std::function<void()> onActivate;
};

class Frm_Main : public CountingForm {
public:
    Frm_Main() : CountingForm("Frm_Main", D().Caption("판매").Size(4800, 3600)) {}
    TextBox TxtCode{this, "TxtCode", {120, 120, 2400, 360}};
};

class Frm_Side : public CountingForm {
public:
    Frm_Side() : CountingForm("Frm_Side", D().Caption("점검").Size(3600, 2400)) {}
    CommandButton BtnRun{this, "BtnRun", {120, 120, 1200, 360}, D().Caption("실행")};
};

struct Case {
    const char* name;
    bool sideHandsBack;  // the side window's Activate turns back to the main one
    const char* settlesOn;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class QtActivation : public QtTest, public ::testing::WithParamInterface<Case> {};

// Works the queue a bounded number of rounds; answers the activations seen.
int Rounds(CountingForm& a, CountingForm& b, int rounds) {
    for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents();
    return a.activations + b.activations;
}

TEST_P(QtActivation, SettlesOnTheFormTheProgramActivatedLast) {
    const Case& c = GetParam();
    auto& main = Instance<Frm_Main>();
    auto& side = Instance<Frm_Side>();
    main.activations = side.activations = 0;
    side.onActivate = nullptr;
    if (c.sideHandsBack) side.onActivate = [&main] {
            if (main.Visible()) main.SetFocus();
        };
    main.Show();
    side.Show();
    const int first = Rounds(main, side, 50);
    EXPECT_LE(first, 4) << "activation went round between the windows";
    EXPECT_EQ(Rounds(main, side, 50), first) << "activation keeps going round";
    EXPECT_TRUE(main.Visible() && side.Visible());
    Form* active = Runtime::Get().ActiveForm();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->Name(), c.settlesOn);
    EXPECT_EQ(QApplication::activeWindow(), ui->WindowOf(*active));

    // The user turns to the other window (the window system activates it,
    // no click): that form becomes the active one.
    side.onActivate = nullptr;
    Form& other = active == &main ? static_cast<Form&>(side) : static_cast<Form&>(main);
    ui->WindowOf(other)->activateWindow();
    EXPECT_TRUE(WaitFor([&] { return Runtime::Get().ActiveForm() == &other; }, 5000));
    // A click in the first window takes the activation back.
    QTest::mouseClick(ui->WidgetOf(active == &main ? static_cast<Control&>(main.TxtCode)
                                                   : static_cast<Control&>(side.BtnRun)),
                      Qt::LeftButton);
    EXPECT_EQ(Runtime::Get().ActiveForm(), active);
    const int settled = Rounds(main, side, 50);
    EXPECT_EQ(Rounds(main, side, 50), settled);
    EXPECT_EQ(Runtime::Get().ActiveForm(), active);
    side.Unload();
    main.Unload();
}

// A modal form is a dialog of the window it was opened over (a transient
// window to the window system, which keeps it above its owner and hands the
// keyboard back when it closes). One that closes in its first activation
// (the code finder with its one answer) never becomes a window of the window
// system, so nothing flashes and nothing takes the keyboard.
TEST_F(QtTest, AModalFormIsADialogOfItsOwnerAndOneClosedUnseenMakesNoWindow) {
    auto& f = AllKinds();
    auto& ask = Ask();
    f.Show();
    bool closeUnseen = true;
    bool native = true;
    QWindow* transientParent = nullptr;
    Qt::WindowType type = Qt::Widget;
    Hook<> activated(ask.Activate, [&] {
        if (closeUnseen) {
            native = ui->WindowOf(ask)->testAttribute(Qt::WA_WState_Created);
            ask.Unload();
        }
    });
    Hook<> open(f.BtnFind.Click, [&] { ask.Show(vbModal); });
    QTest::mouseClick(ui->WidgetOf(f.BtnFind), Qt::LeftButton);
    EXPECT_FALSE(native) << "a dialog closed in its first activation became a native window";
    EXPECT_FALSE(ask.IsLoaded());
    EXPECT_EQ(Runtime::Get().ActiveForm(), &f);

    closeUnseen = false;
    WhenModalForm(ask, [&] {
        QWindow* handle = ui->WindowOf(ask)->windowHandle();
        transientParent = handle ? handle->transientParent() : nullptr;
        type = ui->WindowOf(ask)->windowType();
        ask.Unload();
    });
    QTest::mouseClick(ui->WidgetOf(f.BtnFind), Qt::LeftButton);
    EXPECT_EQ(transientParent, ui->WindowOf(f)->windowHandle());
    EXPECT_EQ(type, Qt::Dialog);
    EXPECT_EQ(Runtime::Get().ActiveForm(), &f);
    f.Unload();
}

// Showing and activating windows leaves nothing in the program's log on a
// window system that cannot bring windows to the front (Qt's offscreen
// platform, which the tests and the benchmarks run on).
QStringList warnings;
void KeepWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtDebugMsg && type != QtInfoMsg) warnings << text;
}

TEST_F(QtTest, ShowingAndActivatingWindowsWritesNoWarning) {
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) GTEST_SKIP() << "offscreen platform only";
    auto& f = AllKinds();
    auto& ask = Ask();
    warnings.clear();
    const QtMessageHandler before = qInstallMessageHandler(KeepWarning);
    Hook<> open(f.BtnFind.Click, [&] { ask.Show(vbModal); });
    f.Show();
    WhenModalForm(ask, [&] {
        ui->WindowOf(f)->activateWindow();
        WaitFor([&] { return QApplication::activeWindow() == ui->WindowOf(ask); });
        ask.Unload();
    });
    QTest::mouseClick(ui->WidgetOf(f.BtnFind), Qt::LeftButton);
    f.ZOrder();
    qInstallMessageHandler(before);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
}

// The application's palette (its active and inactive colours sharing their
// brushes) holds every colour of the style's, in every group.
TEST_F(QtTest, TheApplicationPaletteHoldsTheStylesColours) {
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) GTEST_SKIP() << "offscreen platform only";
    const QPalette style = QApplication::style()->standardPalette();
    const QPalette app = QApplication::palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            const auto role = static_cast<QPalette::ColorRole>(r);
            EXPECT_TRUE(app.brush(g, role) == style.brush(g, role)) << "group " << g << " role " << r;
        }
    // A window's widgets show the same colours active and inactive: none
    // repaints when another window takes the activation.
    QWidget* win = ShowExposed(AllKinds());
    ASSERT_NE(win, nullptr);
    for (QWidget* w : win->findChildren<QWidget*>())
        EXPECT_TRUE(w->palette().isEqual(QPalette::Active, QPalette::Inactive)) << w->metaObject()->className();
    AllKinds().Unload();
}

INSTANTIATE_TEST_SUITE_P(Modeless, QtActivation,
                         ::testing::Values(Case{"SecondShown", false, "Frm_Side"},
                                           Case{"SecondHandsBack", true, "Frm_Main"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qttest
