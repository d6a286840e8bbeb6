#pragma once
// Runs the Qt backend on Qt's offscreen platform (no X server needed), with
// two small screens: one control of every kind, and a dialog.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <QWidget>

#include "platform/forms/forms.h"
#include "platform/forms/headless.h"
#include "platform/forms/input.h"
#include "platform/forms/qt/grid_view.h"
#include "platform/forms/qt/qt_backend.h"

namespace qttest {

using namespace forms;

// A screen with one control of every kind and a grid.
class Frm_AllKinds : public Form {
public:
    Frm_AllKinds();

    Label LblTitle{this, "LblTitle", {120, 120, 3600, 360}, D().Caption("상품 조회(&S)").Font({"굴림", 12, true})};
    TextBox TxtCode{this, "TxtCode", {120, 600, 2400, 360}, D().Font({"굴림체", 11})};
    CommandButton BtnFind{this, "BtnFind", {2640, 600, 1200, 360}, D().Caption("조회(&F)")};
    CheckBox ChkStock{this, "ChkStock", {3960, 600, 1700, 360}, D().Caption("재고만")};
    Frame FraKind{this, "FraKind", {120, 1080, 3600, 900}, D().Caption("결제 구분")};
    OptionButton OptCard{this, "OptCard", {120, 360, 1400, 360}, D().In(FraKind).Caption("카드").Value(1)};
    OptionButton OptCash{this, "OptCash", {1680, 360, 1400, 360}, D().In(FraKind).Caption("현금")};
    ComboBox CboKind{
        this, "CboKind", {3840, 1080, 1830, 360}, D().Style(vbComboDropdownList).Items({"매출출고", "매출반품"})};
    PictureBox PicPad{this, "PicPad", {3840, 1560, 1830, 900}, D().Back(RGB(244, 244, 244))};
    CommandButton BtnSeven{this, "BtnSeven", {90, 90, 900, 600}, D().In(PicPad).Caption("7")};
    forms::Line LinSep{this, "LinSep", {120, 2100, 5640, 2100}, D().Fore(vbBlue)};
    DTPicker DtpDate{this, "DtpDate", {120, 2220, 2400, 360}};
    TabStrip TabKind{this, "TabKind", {2640, 2220, 3030, 600}, D().Items({"일반", "회원"})};
    Spread sps{this, "sps", {120, 2940, 5550, 2400}};
    Label LblTotal{this, "LblTotal", {120, 5460, 3600, 360}, D().Caption("합계 0원").Align(vbRightJustify)};

    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

    std::vector<std::string> log;
    bool refuseClose = false;
};

// A small dialog the screen opens modally.
class Frm_Ask : public Form {
public:
    Frm_Ask();
    Label LblAsk{this, "LblAsk", {120, 120, 3000, 360}, D().Caption("수량을 입력하세요")};
    TextBox TxtQty{this, "TxtQty", {120, 600, 1500, 360}, D().Align(vbRightJustify)};
    CommandButton BtnOK{this, "BtnOK", {1800, 600, 1200, 360}, D().Caption("확  인")};
    TextBox TxtNote{this, "TxtNote", {120, 1080, 2880, 720}, D().MultiLine()};
    void Form_Load() override { log.push_back("Ask Load"); }
    void Form_Unload(int&) override { log.push_back("Ask Unload"); }
    std::vector<std::string> log;
};

Frm_AllKinds& AllKinds();
Frm_Ask& Ask();
// Fills the grid of the screen: headers, a number column, rows.
void FillGrid(Spread& s);

// The fixture: a fresh backend and fresh screens for every test; the
// backend must not have met an action it could not carry out.
class QtTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    formsqt::QtBackend* ui = nullptr;
    // Shows `f` and waits until the window system shows its window: the
    // window, or nullptr when it never came.
    QWidget* ShowExposed(forms::Form& f);
    // The Qt view of grid `s` (nullptr when it has none).
    formsqt::GridView* GridViewOf(const forms::Spread& s) const;
    bool failuresExpected = false;
};

// A handler a test adds to a screen that lives for the whole run, removed
// again when the hook goes out of scope.
template <class... A>
struct Hook {
    Subscription link;
    Hook(Event<A...>& e, typename Event<A...>::Handler h) : link(e.Add(std::move(h))) {}
};

// Handles window events until `done` answers true (false after `ms`).
bool WaitFor(const std::function<bool()>& done, int ms = 3000);
// Handles window events until a turn of the event loop brings `win` and its
// widgets nothing to paint or lay out (false after `ms`): what a fill, a
// pointer change or a view's deferred layout left waiting has been done.
// WaitFor returns as soon as its state holds, and on a loaded machine the
// work that state's own paint set off may still wait.
bool WaitForQuiet(QWidget* win, int ms = 3000);
// For a test about to enter a modal loop (a dialog's exec, Show(vbModal)):
// runs `act` inside that loop as soon as `ready` answers true, checking on
// every pass of the event loop, never after a fixed delay. When the state
// has not come after `ms`, the test fails and `act` does not run.
void WhenReady(std::function<bool()> ready, std::function<void()> act, int ms = 10000);
// The same for the active modal window being a shown `W` (a QMessageBox, a
// QFileDialog...), handed to `act`.
template <class W>
void WhenModal(std::function<void(W*)> act, int ms = 10000) {
    auto shown = [] {
        auto* w = dynamic_cast<W*>(QApplication::activeModalWidget());
        return w && w->isVisible() ? w : nullptr;
    };
    WhenReady([shown] { return shown() != nullptr; }, [shown, act] { act(shown()); }, ms);
}
// The same for a form's window being the active modal window.
void WhenModalForm(const Form& f, std::function<void()> act, int ms = 10000);
// Saves a picture of the widget as `name`.png in the test's build folder (a
// CI artifact) and answers the path.
QString SaveShot(QWidget* w, const QString& name);

// Keys as the window system stamps them (milliseconds), sent to the widget
// with the keyboard in `box`.
void KeyAt(QWidget* box, int key, const QString& text, unsigned long ms);
// A key the cashier presses after a pause (QTest stamps its keys 0): a
// window that takes only deliberate keys takes it.
void CashierKey(QWidget* to, int key, const QString& text = {});
// The pixel rectangle of a control's twips geometry inside its parent widget.
QRect TwipsRect(const Control& c);

}  // namespace qttest
