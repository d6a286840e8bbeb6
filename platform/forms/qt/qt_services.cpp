#include "platform/forms/qt/qt_backend.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QMimeDatabase>
#include <QTreeView>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTimer>

#ifdef MORIQ_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

#include "platform/forms/qt/convert.h"
#include "platform/forms/qt/form_rec.h"
#include "platform/forms/qt/grid_view.h"
#include "platform/forms/qt/views.h"

namespace formsqt {

using forms::Control;
using forms::ControlKind;
using forms::Form;
using forms::Prop;
using forms::Runtime;

// ---------------------------------------------------------------------------
// Services

namespace {

// The kind of each entry of a file dialog by the platform's name of its
// type (shared-mime-info, in the default locale's language): a folder too,
// which Qt's provider calls "Folder" in any language. Kinds and icons go by
// the entry's name alone: the dialog draws itself on the window thread, and
// a file's contents may never come (a file of /proc, a slow network folder,
// a file another program holds), which would hold the whole till.
class PlatformFileTypes : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override { return KindOf(info).comment(); }
    QIcon icon(const QFileInfo& info) const override {
        if (info.isRoot()) return QFileIconProvider::icon(Drive);
        if (info.isDir()) return QFileIconProvider::icon(Folder);
        const QIcon themed = QIcon::fromTheme(KindOf(info).iconName());
        return themed.isNull() ? QFileIconProvider::icon(File) : themed;
    }

private:
    QMimeType KindOf(const QFileInfo& info) const {
        if (info.isDir()) return mimes_.mimeTypeForName(QStringLiteral("inode/directory"));
        return mimes_.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    }
    QMimeDatabase mimes_;
};

// The file dialog's list of details shows each column whole (kind, size,
// date), the names taking the rest of the width as the dialog grows; its
// entries are named in the till's language.
void ShowWholeColumns(QFileDialog& dlg) {
    static PlatformFileTypes types;
    dlg.setIconProvider(&types);
    if (auto* details = dlg.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = details->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
}
// Sends what waits in the connection to the window system (on X11, a new
// pointer is a request that otherwise waits for the event loop), without
// running the event loop.
void FlushWindowSystem() {
#ifdef MORIQ_HAVE_XCB
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && x11->connection()) xcb_flush(x11->connection());
#endif
}
}  // namespace

void KeepTitleWhole(QWidget& dialog) {
    // What a window manager's title bar takes beside a title: its buttons
    // (close, maximise, minimise) and margins, in pixels.
    constexpr int kTitleBarRoom = 160;
    const int width = dialog.fontMetrics().horizontalAdvance(dialog.windowTitle()) + kTitleBarRoom;
    // A message box sizes itself from its layout, not its minimum width.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()); grid && qobject_cast<QMessageBox*>(&dialog))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(), 0,
                      1, grid->columnCount());
    else
        dialog.setMinimumWidth(std::max(dialog.minimumWidth(), width));
}

void PaintBeforeBusyWork() {
    // A screen asks for the hourglass and goes on with its long work without
    // coming back to the event loop. What changed on the windows is painted
    // now, so the hourglass is seen over the screen as it is (the grids tell
    // their views what changed first); a grid that shows what it showed is
    // left for later (the work is about to change it, and a list's repaint
    // costs what its visible cells cost). Only paints run here; no input, no
    // timers. Then the pointer and the paints go out to the window system
    // at once, not when the event loop next waits.
    SpreadModel::FlushAll();
    GridView::HoldUnchangedPaints();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    FlushWindowSystem();
}

void QtBackend::ScreenPointerChanged(int pointer) {
    Qt::CursorShape shape;
    if (CursorShapeOf(pointer, shape)) {
        if (busyCursor_) {
            QGuiApplication::changeOverrideCursor(QCursor(shape));
        } else {
            QGuiApplication::setOverrideCursor(QCursor(shape));
            busyCursor_ = true;
        }
        PaintBeforeBusyWork();
    } else if (busyCursor_) {
        QGuiApplication::restoreOverrideCursor();
        busyCursor_ = false;
    }
}

void QtBackend::ClipboardChanged(const std::string& text) {
    settingClipboard_ = true;
    if (text.empty())
        QGuiApplication::clipboard()->clear();
    else
        QGuiApplication::clipboard()->setText(Q(text));
    settingClipboard_ = false;
}

void QtBackend::RunModal(Form& f) {
    if (!Rec(f)) return;
    QEventLoop loop;
    modalLoops_[&f] = &loop;
    // The modal loop is a new top level of input: keys posted by the
    // dialog's handlers are handled as each action ends.
    int& depth = Runtime::Get().InputDepth();
    const int saved = depth;
    depth = 0;
    struct Restore {
        QtBackend* be;
        Form* f;
        int& depth;
        int saved;
        ~Restore() {
            be->modalLoops_.erase(f);
            depth = saved;
            // Keys typed into the form's window as it closed go on after the
            // action that opened it, to the form that has the keyboard then.
            be->PostStrayKeys();
        }
    } restore{this, &f, depth, saved};
    LoopScope running(*this);
    ShowPendingWindows();
    SyncFocus();
    forms::user::DrainPosted();
    while (!ended_ && f.IsLoaded() && f.Visible() && Rec(f)) loop.exec();
    if (ended_) throw forms::ProgramEnded{*ended_};
}

int QtBackend::ShowMsgBox(const forms::MsgBoxRequest& r) {
    struct Button {
        int answer;
        const char* text;
        QMessageBox::ButtonRole role;
    };
    // The buttons as the system labels them.
    static const Button ok{forms::vbOK, "확인", QMessageBox::AcceptRole};
    static const Button cancel{forms::vbCancel, "취소", QMessageBox::RejectRole};
    static const Button abort{forms::vbAbort, "중단(&A)", QMessageBox::RejectRole};
    static const Button retry{forms::vbRetry, "다시 시도(&R)", QMessageBox::AcceptRole};
    static const Button ignore{forms::vbIgnore, "무시(&I)", QMessageBox::AcceptRole};
    static const Button yes{forms::vbYes, "예(&Y)", QMessageBox::YesRole};
    static const Button no{forms::vbNo, "아니요(&N)", QMessageBox::NoRole};
    std::vector<Button> buttons;
    switch (r.buttons) {
        case forms::vbOKCancel: buttons = {ok, cancel}; break;
        case forms::vbAbortRetryIgnore: buttons = {abort, retry, ignore}; break;
        case forms::vbYesNoCancel: buttons = {yes, no, cancel}; break;
        case forms::vbYesNo: buttons = {yes, no}; break;
        case forms::vbRetryCancel: buttons = {retry, cancel}; break;
        default: buttons = {ok}; break;
    }
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (r.icon) {
        case forms::vbCritical: icon = QMessageBox::Critical; break;
        case forms::vbQuestion: icon = QMessageBox::Question; break;
        case forms::vbExclamation: icon = QMessageBox::Warning; break;
        case forms::vbInformation: icon = QMessageBox::Information; break;
        default: break;
    }
    // The box shows over the windows of the forms shown so far.
    ShowPendingWindows();
    QWidget* parent = OwnerWindow();

    // The answered box gives the keyboard to its owner before it goes.
    struct Box : QMessageBox {
        using QMessageBox::QMessageBox;
        void done(int answer) override {
            HandKeyboardOn(this, parentWidget());
            QMessageBox::done(answer);
        }
    } box(icon, Q(r.title), Q(r.prompt), QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    KeepTitleWhole(box);
    if (r.flags & forms::vbSystemModal) box.setWindowFlag(Qt::WindowStaysOnTopHint);
    std::vector<QAbstractButton*> made;
    for (const Button& b : buttons) made.push_back(box.addButton(Q(b.text), b.role));
    size_t def = r.defaultButton == forms::vbDefaultButton3 ? 2 : r.defaultButton == forms::vbDefaultButton2 ? 1 : 0;
    box.setDefaultButton(static_cast<QPushButton*>(made[std::min(def, made.size() - 1)]));
    // Esc: Cancel where the box has it, OK on a box with OK alone; a box
    // with Yes/No or Abort/Retry/Ignore can only be answered.
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].answer == forms::vbCancel || buttons.size() == 1) box.setEscapeButton(made[i]);

    // Only a deliberate key or a click answers the box: a scan typed while
    // it is up presses none of its buttons (TakeBoxKey).
    int answer = buttons.front().answer;
    DeliberateScope deliberate(*this, box, /*textEntry=*/false);
    {
        LoopScope running(*this);
        for (bool answered = false; !answered && !ended_;) {
            box.exec();
            QAbstractButton* clicked = box.clickedButton();
            for (size_t i = 0; i < made.size(); ++i)
                if (made[i] == clicked) {
                    answer = buttons[i].answer;
                    answered = true;
                }
        }
    }
    GiveKeyboardBack(parent);
    // A code typed at the box was not taken: the cashier is told so.
    deliberate.TellTyped();
    return answer;
}

void HandKeyboardOn(const QWidget* from, QWidget* to) {
    if (!from || !from->isActiveWindow() || !to || !to->isVisible()) return;
#ifdef MORIQ_HAVE_XCB
    // X11: the window that has the keyboard moves it to the other window of
    // ours itself, before it goes. Left to the window manager, the keyboard
    // is nobody's from the moment the window is unmapped until the manager
    // has picked the next window (openbox parks it on a window of its own
    // meanwhile): keys typed in that moment, the next customer's code right
    // behind a payment's confirm, are lost.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && x11->connection() && to->windowHandle()) {
        xcb_set_input_focus(x11->connection(), XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(to->winId()),
                            XCB_CURRENT_TIME);
        xcb_flush(x11->connection());
        return;
    }
#endif
    to->activateWindow();
}

void QtBackend::GiveKeyboardBack(QWidget* owner) {
    // A box or dialog closed: the window it was shown over takes the
    // keyboard again, as a window manager hands it to the owner of a
    // transient window (on a display without one, nobody else would).
    if (owner && owner->isVisible() && !ended_) owner->activateWindow();
}

std::optional<std::string> QtBackend::ShowSaveFile(const forms::SaveFileRequest& r) {
    QWidget* parent = nullptr;
    if (r.owner)
        if (FormRec* fr = Rec(*r.owner); fr && fr->window->isVisible()) parent = fr->window;
    QFileDialog dlg(parent, Q(r.title.empty() ? std::string("다른 이름으로 저장") : r.title), Q(r.initialDir));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    if (!r.overwritePrompt) dlg.setOption(QFileDialog::DontConfirmOverwrite);
    QStringList filters;
    for (const auto& f : r.filters) {
        QString pattern = Q(f.pattern);
        pattern.replace(';', ' ');
        // Qt reads the patterns from the parentheses at the label's end; a
        // description that already ends with them is shown as it is.
        const QString description = Q(f.description);
        if (description.endsWith(")") && description.contains("(" + pattern + ")", Qt::CaseInsensitive))
            filters << description;
        else
            filters << description + " (" + pattern + ")";
    }
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        int i = std::clamp(r.filterIndex - 1, 0, static_cast<int>(filters.size()) - 1);
        dlg.selectNameFilter(filters[i]);
    }
    if (!r.fileName.empty()) dlg.selectFile(Q(r.fileName));
    ShowWholeColumns(dlg);
    DeliberateScope deliberate(*this, dlg, /*textEntry=*/true);
    LoopScope running(*this);
    const bool accepted = dlg.exec() == QDialog::Accepted;
    GiveKeyboardBack(parent);
    deliberate.TellTyped();
    if (!accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    return S(dlg.selectedFiles().front());
}

std::optional<forms::PrintDialogAnswer> QtBackend::ShowPrintDialog(const forms::PrintDialogRequest& r) {
    QWidget* parent = nullptr;
    if (r.owner)
        if (FormRec* fr = Rec(*r.owner); fr && fr->window->isVisible()) parent = fr->window;
    QDialog dlg(parent);
    dlg.setObjectName(r.setup ? "PrinterSetupDialog" : "PrintDialog");
    dlg.setWindowTitle(Q(r.title.empty() ? std::string(r.setup ? "프린터 설정" : "인쇄") : r.title));
    auto* form = new QFormLayout(&dlg);
    auto* printers = new QComboBox(&dlg);
    printers->setObjectName("printer");
    for (const auto& name : r.printers) printers->addItem(Q(name));
    printers->setCurrentIndex(std::clamp(r.current, 0, static_cast<int>(r.printers.size()) - 1));
    form->addRow("프린터", printers);
    QSpinBox* copies = nullptr;
    if (!r.setup) {
        copies = new QSpinBox(&dlg);
        copies->setObjectName("copies");
        copies->setRange(1, 99);
        form->addRow("매수", copies);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    form->addRow(buttons);
    DeliberateScope deliberate(*this, dlg, /*textEntry=*/false);
    LoopScope running(*this);
    const bool accepted = dlg.exec() == QDialog::Accepted;
    GiveKeyboardBack(parent);
    deliberate.TellTyped();
    if (!accepted) return std::nullopt;
    return forms::PrintDialogAnswer{printers->currentIndex(), copies ? copies->value() : 1};
}

// DoEvents and the program's waits let the windows catch up (paints, the
// window system's notices, timers) but run none of the user's input: a key or
// click that comes while the program works on another stays queued, in order,
// and is handled once that work has returned to the event loop. The keys of
// the next barcode land whole in the emptied box, and F7 pressed right after
// a scan finds the sale with its line.
constexpr QEventLoop::ProcessEventsFlags kCatchUp = QEventLoop::ExcludeUserInputEvents;

void QtBackend::ProcessEvents() {
    ShowPendingWindows();
    QCoreApplication::processEvents(kCatchUp);
}

// Sleeps in the event loop until an event comes (the timer's at the latest)
// and handles it: the windows paint, nothing spins.
void QtBackend::WaitForEvents(double seconds) {
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(std::max(1, static_cast<int>(seconds * 1000)));
    ShowPendingWindows();
    QCoreApplication::processEvents(kCatchUp | QEventLoop::WaitForMoreEvents);
}

void QtBackend::InputPosted() {
    if (drainScheduled_) return;
    drainScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        drainScheduled_ = false;
        DrainWhenIdle();
    });
}

void QtBackend::DrainWhenIdle() {
    // Inside a handler the keys wait until it returns (the action drains them).
    auto& rt = Runtime::Get();
    if (rt.InputDepth() != 0 || rt.Posted().empty()) return;
    Route([] { forms::user::DrainPosted(); });
}

forms::ScreenSize QtBackend::Screen() const {
    if (QScreen* s = QGuiApplication::primaryScreen()) return {s->size().width(), s->size().height()};
    return {};
}

void QtBackend::ProgramEnding(int code) {
    ended_ = code;
    // Every form goes without its unload events; so do the windows.
    for (auto* recs : {&forms_, &kept_}) {
        for (auto& [form, rec] : *recs) Discard(std::move(rec), false);
        recs->clear();
    }
    pressed_ = dblClicked_ = nullptr;
    lastWindow_ = nullptr;
    if (busyCursor_) {
        QGuiApplication::restoreOverrideCursor();
        busyCursor_ = false;
    }
    QuitLoops();
}

int QtBackend::Run() {
    QEventLoop loop;
    mainLoop_ = &loop;
    LoopScope running(*this);
    while (!ended_ && !Runtime::Get().LoadedForms().empty()) loop.exec();
    mainLoop_ = nullptr;
    return ended_.value_or(0);
}

}  // namespace formsqt
