#pragma once
// The Qt 6 Widgets backend of the form runtime: every loaded form is a real
// window and every control a widget at its twips geometry (15 twips per
// pixel). The core keeps all state; the windows mirror it, and what the user
// does goes back through forms::user, the same calls the tests make.
//
//   int main(int argc, char** argv) {
//       formsqt::InstallIfDisplay(argc, argv);   // else the headless core stays
//       frm_main.Show();
//       return formsqt::Run();
//   }
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QString>

#include "platform/forms/box_keys.h"
#include "platform/forms/forms.h"
#include "platform/forms/input.h"

class QEventLoop;
class QKeyEvent;
class QMessageBox;
class QTimer;
class QWidget;

namespace formsqt {

class FormWindow;
class GridView;
class View;

class QtBackend : public QObject, public forms::Backend {
public:
    QtBackend();
    ~QtBackend() override;

    // ---- forms::Backend ----
    void FormLoaded(forms::Form& f) override;
    void FormUnloaded(forms::Form& f) override;
    void FormDestroyed(forms::Form& f) override;
    void FormShown(forms::Form& f, bool modal) override;
    void FormHidden(forms::Form& f) override;
    void FormActivated(forms::Form& f) override;
    void FormChanged(forms::Form& f, forms::Prop p) override;
    void ControlChanged(forms::Control& c, forms::Prop p) override;
    void GridChanged(forms::Spread& s, forms::GridPart part, int col, int row) override;
    void FocusChanged(forms::Form& f, forms::Control* c) override;
    void Repaint(forms::Form& f, forms::Control* c) override;
    void ScreenPointerChanged(int pointer) override;
    void ClipboardChanged(const std::string& text) override;
    void RunModal(forms::Form& f) override;
    int ShowMsgBox(const forms::MsgBoxRequest& r) override;
    std::optional<std::string> ShowSaveFile(const forms::SaveFileRequest& r) override;
    std::optional<forms::PrintDialogAnswer> ShowPrintDialog(const forms::PrintDialogRequest& r) override;
    void ProcessEvents() override;
    void WaitForEvents(double seconds) override;
    void InputPosted() override;
    forms::ScreenSize Screen() const override;
    void ProgramEnding(int code) override;

    // ---- what the windows show ----
    // The window of a loaded form, the widget of one of its controls.
    QWidget* WindowOf(const forms::Form& f) const;
    QWidget* WidgetOf(const forms::Control& c) const;
    View* ViewOf(const forms::Control& c) const;
    // The shown window of the form the user works in (the top modal form's,
    // else the active form's), which boxes and progress displays show over
    // and belong to; nullptr when it is not shown.
    QWidget* OwnerWindow() const;

    // Runs the windows until every form is unloaded or the program ends;
    // answers the code End gave (0 otherwise).
    int Run();
    std::optional<int> EndedWith() const { return ended_; }
    // Actions the runtime refused (a click it found on a control it considers
    // hidden or disabled...), kept for the tests.
    const std::vector<std::string>& Failures() const { return failures_; }

    // Runs one thing the user did: runtime errors that no handler caught are
    // shown in a box, End stops the windows, and afterwards the keyboard
    // focus follows the runtime's (unless `syncFocus` is false: the action
    // came from no widget, so Qt's focus has not moved on its own).
    void Route(const std::function<void()>& action, bool syncFocus = true);

    // How often the event sources without a file descriptor are polled
    // while one of the backend's loops runs; those with one (serial ports)
    // are polled when it turns readable, so an idle program is not woken.
    static constexpr int kPollIntervalMs = 30;
    // Whether the event sources are being watched now (a loop runs).
    bool Polling() const;
    void EventSourcesChanged() override;

    // ---- from the windows ----
    // A mouse click on a button, check box or option button.
    void ClickedByMouse(forms::Control& c);
    void WindowCloseRequested(forms::Form& f);
    void WindowResized(forms::Form& f, int width, int height);
    void WindowMoved(forms::Form& f, int x, int y);
    // The window system made `w` the active window: once the events it
    // came with are handled, the user turned to it and its form becomes the
    // active one (a window behind a modal one stays blocked: Qt hands the
    // keyboard on to the modal window).
    void WindowActivated(FormWindow& w);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct FormRec;
    FormRec* Rec(const forms::Form& f) const;
    // A form's window and views are kept when it is unloaded (forms are
    // single instances, loaded again and again with the same controls): its
    // next load shows them again instead of building the window anew.
    std::unique_ptr<FormRec> TakeKept(forms::Form& f);
    // A window no form shows any more: its grids show nothing, no press or
    // double click waits on its controls, and it is hidden.
    void Withdraw(FormRec& r);
    // A window that goes for good: hidden at once, deleted once the event
    // it may be in the middle of is over (or at once: `now`).
    void Discard(std::unique_ptr<FormRec> r, bool now);
    View* ViewAt(QObject* o, FormWindow** window) const;
    void ApplyForm(FormRec& r, forms::Prop p);
    void ApplyWindowFlags(FormRec& r);
    void ApplyFormGeometry(FormRec& r);
    void PlaceControl(FormRec& r, forms::Control& c);
    void Restack(FormRec& r, const forms::Control* container);
    void ApplyTabOrder(FormRec& r);
    void SyncFocus();
    // Shows the window of a shown form. A modal form's window shows when its
    // loop starts (or when something must be seen over it first: a box, a
    // DoEvents), so a dialog that closes in its first activation never
    // becomes a window of the window system.
    void ShowWindow(FormRec& r);
    // Shows the windows of the forms shown whose windows are not yet.
    void ShowPendingWindows();
    void GiveKeyboardBack(QWidget* owner);
    void SchedulePaint(forms::Form& f);
    void DrainWhenIdle();
    bool HandleKey(FormWindow& w, View* v, QEvent* e);
    // A modal form's loop that is ending (its form unloaded or hidden): the
    // action that opened the form has not yet gone on.
    bool ModalLoopEnding() const;
    // A key typed into a window on its way out, or while its loop ends:
    // kept, in order, for the window that takes the keyboard next.
    bool KeepStrayKey(QEvent* e);
    // The kept keys go to the runtime's queue of posted keys: handled once
    // the action in progress is over, by the form that has the keyboard then.
    void PostStrayKeys();
    // A key press at the message box or dialog shown: whether it is given it.
    bool TakeBoxKey(QObject* receiver, const QKeyEvent& ke);
    // A box or one of Qt's own dialogs (print, save) while it is up: it
    // takes deliberate keys only (forms::BoxKeys), and the keys typed while
    // the program worked before it came (a card host's wait) are typed at it.
    // `textEntry`: the dialog has a name to type; characters go to it.
    // Afterwards the box before it (a box over a dialog) again.
    struct DeliberateScope {
        DeliberateScope(QtBackend& be, QWidget& window, bool textEntry);
        ~DeliberateScope();
        DeliberateScope(const DeliberateScope&) = delete;
        DeliberateScope& operator=(const DeliberateScope&) = delete;
        // Once the window is answered: a box tells the code typed at it.
        void TellTyped();
        QtBackend& be;
        forms::BoxKeys keys;
        QWidget* window;
        QWidget* before;
        forms::BoxKeys* keysBefore;
        bool textEntryBefore;
    };
    // The keys typed meanwhile and not yet handled: typed at the box shown.
    void TakeKeysTypedMeanwhile();
    // The wait after a button's letter is over: it answers unless a key
    // followed it.
    void ReleaseHeldLetter(std::uint64_t serial);
    bool HandleInputMethod(FormWindow& w, View* v, QEvent* e);
    bool HandleMouse(FormWindow& w, View* v, QObject* target, QEvent* e);
    void ClipboardKeys(int code, int shift);
    void Fail(const std::string& text);
    // The box that shows an error no handler took care of.
    void ShowErrorBox(const std::string& text);
    void QuitLoops();
    void PollEventSources();
    // Marks a loop of the backend (the main loop, a modal form's, a box's or
    // dialog's) as running: event sources are polled while any runs.
    struct LoopScope {
        explicit LoopScope(QtBackend& be);
        ~LoopScope();
        LoopScope(const LoopScope&) = delete;
        LoopScope& operator=(const LoopScope&) = delete;
        QtBackend& be;
    };

    std::map<const forms::Form*, std::unique_ptr<FormRec>> forms_;
    std::map<const forms::Form*, std::unique_ptr<FormRec>> kept_;  // windows of unloaded forms, hidden
    std::map<const forms::Form*, QEventLoop*> modalLoops_;
    QEventLoop* mainLoop_ = nullptr;
    std::optional<int> ended_;
    std::vector<std::string> failures_;
    bool settingClipboard_ = false;
    bool busyCursor_ = false;
    bool drainScheduled_ = false;
    QTimer* pollTimer_ = nullptr;              // polls the event sources while a loop runs
    int loops_ = 0;                            // loops of the backend running now
    bool inPoll_ = false;                      // a poll (and what it raised) is running
    // One per event source with a file descriptor: enabled while a loop
    // runs and no poll is running.
    std::vector<QSocketNotifier*> notifiers_;
    // A few milliseconds after each poll the notifiers wait on: a device
    // that stays readable (one hung up) wakes the loop now and then, not
    // without end.
    static constexpr int kRestMs = 5;
    bool resting_ = false;
    // The timer and the notifiers made to follow the sources and the loops.
    void SyncSources();
    forms::Control* pressed_ = nullptr;        // the control a mouse button went down on
    forms::Control* dblClicked_ = nullptr;     // its double click: the release makes no click
    forms::Form* pressedForm_ = nullptr;       // a mouse button went down on the form's own area
    bool composing_ = false;                   // the input method is composing a syllable
    QPointer<QWidget> lastWindow_;             // the window the user works in (owner of error boxes)
    std::vector<std::pair<int, int>> strayKeys_;  // KeepStrayKey: key code and shift of each
    forms::KeyPace& keyPace_ = forms::KeyPaceOfProgram();  // every key press, for the boxes
    QWidget* box_ = nullptr;                   // the message box or dialog shown (DeliberateScope),
    forms::BoxKeys* boxKeys_ = nullptr;        // the keys typed at it,
    bool boxTextEntry_ = false;                // whether it has a name to type
    std::uint64_t boxSerial_ = 0;              // counts the boxes shown
    bool meanwhile_ = false;                   // TakeKeysTypedMeanwhile runs
    bool replaying_ = false;                   // a held letter goes to its box
    struct HeldLetter {
        QPointer<QObject> to;
        int key = 0;
        int modifiers = 0;
        QString text;
    } heldLetter_;
    const forms::Spread* lastGrid_ = nullptr;  // the grid told of a change last, and its view
    GridView* lastGridView_ = nullptr;
};

// Whether the program has a screen: DISPLAY or WAYLAND_DISPLAY is set, or
// QT_QPA_PLATFORM names a platform.
bool HasDisplay();
// Creates the application object (once) and installs the backend.
QtBackend& Install(int& argc, char** argv);
// Installs the backend when there is a screen; else the headless core stays.
bool InstallIfDisplay(int& argc, char** argv);
// The installed backend, or nullptr when the runtime runs headless.
QtBackend* Installed();
// Runs the windows of the installed backend (0 at once without one).
int Run();
// Brings a window to the front where the window system can (Qt's
// offscreen and minimal platforms cannot, and print a warning at each try).
void RaiseWindow(QWidget* w);
// Window `from`, about to be hidden, gives the keyboard to `to` (a shown
// window of ours) at once when it has it; else nothing changes.
void HandKeyboardOn(const QWidget* from, QWidget* to);
// A dialog of ours (a box, a progress display) at least as wide as its
// title needs in a window manager's title bar beside its buttons, so a short
// text does not cut the title ("Mori... POS").
void KeepTitleWhole(QWidget& dialog);

}  // namespace formsqt
