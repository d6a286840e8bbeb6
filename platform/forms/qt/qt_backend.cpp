#include "platform/forms/qt/qt_backend.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "platform/forms/keys.h"
#include "platform/forms/qt/convert.h"
#include "platform/forms/qt/grid_view.h"
#include "platform/forms/qt/views.h"
#include "platform/vb/error.h"

namespace formsqt {

using forms::Control;
using forms::ControlKind;
using forms::Form;
using forms::Prop;
using forms::Runtime;

struct QtBackend::FormRec {
    Form* form = nullptr;
    FormWindow* window = nullptr;
    std::map<const Control*, View*> views;

    View* ViewOf(const Control* c) const {
        auto it = views.find(c);
        return it == views.end() ? nullptr : it->second;
    }
};

namespace {

// Makes a form the active one when the user turns to its window.
void ActivateIfNeeded(Form& f) {
    auto& rt = Runtime::Get();
    if (rt.ActiveForm() == &f || !f.IsLoaded() || !f.Visible() || !f.Enabled()) return;
    if (rt.TopModal() && rt.TopModal() != &f) return;
    f.SetFocus();
}

int ButtonOf(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton: return forms::vbLeftButton;
        case Qt::RightButton: return forms::vbRightButton;
        case Qt::MiddleButton: return forms::vbMiddleButton;
        default: return 0;
    }
}

int ButtonsOf(Qt::MouseButtons b) {
    int mask = 0;
    if (b & Qt::LeftButton) mask |= forms::vbLeftButton;
    if (b & Qt::RightButton) mask |= forms::vbRightButton;
    if (b & Qt::MiddleButton) mask |= forms::vbMiddleButton;
    return mask;
}

// Controls whose click the window itself reports (no clicked signal).
bool ClickedOnRelease(ControlKind k) {
    return k == ControlKind::Label || k == ControlKind::Frame || k == ControlKind::PictureBox ||
           k == ControlKind::TextBox;
}

// Keys a date picker handles itself after the runtime saw them.
bool PickerEditingKey(int code, int shift) {
    if (shift & (forms::vbCtrlMask | forms::vbAltMask)) return false;
    return (code >= forms::vbKey0 && code <= forms::vbKey9) ||
           (code >= forms::vbKeyNumpad0 && code <= forms::vbKeyNumpad9) ||
           (code >= forms::vbKeyPageUp && code <= forms::vbKeyDown) || code == forms::vbKeyBack ||
           code == forms::vbKeyDelete;
}

}  // namespace

// ---------------------------------------------------------------------------

QtBackend::QtBackend() {
    qApp->installEventFilter(this);
    QClipboard* clip = QGuiApplication::clipboard();
    Runtime::Get().clipboard = S(clip->text());
    QObject::connect(clip, &QClipboard::dataChanged, this, [this] {
        // Text copied in another program is what Clipboard.GetText answers.
        if (!settingClipboard_) Runtime::Get().clipboard = S(QGuiApplication::clipboard()->text());
    });
    pollTimer_ = new QTimer(this);
    pollTimer_->setInterval(kPollIntervalMs);
    QObject::connect(pollTimer_, &QTimer::timeout, this, [this] { PollEventSources(); });
}

QtBackend::~QtBackend() {
    qApp->removeEventFilter(this);
    if (busyCursor_) QGuiApplication::restoreOverrideCursor();
    QuitLoops();
    for (auto& [form, rec] : forms_) {
        for (auto& [c, v] : rec->views)
            if (auto* g = dynamic_cast<GridView*>(v)) g->Detach();
        rec->window->Detach();
        delete rec->window;
    }
    forms_.clear();
}

QtBackend::FormRec* QtBackend::Rec(const Form& f) const {
    auto it = forms_.find(&f);
    return it == forms_.end() ? nullptr : it->second.get();
}

QWidget* QtBackend::WindowOf(const Form& f) const {
    FormRec* r = Rec(f);
    return r ? r->window : nullptr;
}

View* QtBackend::ViewOf(const Control& c) const {
    FormRec* r = Rec(c.Parent());
    return r ? r->ViewOf(&c) : nullptr;
}

QWidget* QtBackend::WidgetOf(const Control& c) const {
    View* v = ViewOf(c);
    return v ? v->Widget() : nullptr;
}

void QtBackend::Fail(const std::string& text) {
    failures_.push_back(text);
    qWarning("forms: %s", text.c_str());
}

void QtBackend::Route(const std::function<void()>& action, bool syncFocus) {
    try {
        action();
    } catch (const forms::ProgramEnded& e) {
        if (!ended_) ended_ = e.code;
        QuitLoops();
    } catch (const forms::UnexpectedUi& e) {
        Fail(e.what());
    } catch (const vb::Error& e) {
        // An error no handler took care of: the user sees it, the program
        // goes on with the next thing the user does.
        std::string text = "Run-time error '" + std::to_string(e.number) + "':\n\n" + e.description;
        Fail(text);
        QMessageBox box(QMessageBox::Critical, Q(forms::AppTitle()), Q(text), QMessageBox::NoButton,
                        lastWindow_.data());
        box.addButton(QStringLiteral("확인"), QMessageBox::AcceptRole);
        LoopScope running(*this);
        box.exec();
    } catch (const std::exception& e) {
        Fail(e.what());
        QMessageBox box(QMessageBox::Critical, Q(forms::AppTitle()), Q(e.what()), QMessageBox::NoButton,
                        lastWindow_.data());
        box.addButton(QStringLiteral("확인"), QMessageBox::AcceptRole);
        LoopScope running(*this);
        box.exec();
    }
    if (syncFocus) SyncFocus();
}

void QtBackend::SyncFocus() {
    if (ended_) return;
    auto& rt = Runtime::Get();
    Form* f = rt.TopModal() ? rt.TopModal() : rt.ActiveForm();
    if (!f) return;
    FormRec* r = Rec(*f);
    if (!r || !r->window->isVisible()) return;
    lastWindow_ = r->window;
    Control* c = f->ActiveControl();
    View* v = c ? r->ViewOf(c) : nullptr;
    if (!v) return;
    QWidget* w = v->Widget();
    if (w->isVisible() && w->isEnabled() && !w->hasFocus()) w->setFocus(Qt::OtherFocusReason);
}

void QtBackend::QuitLoops() {
    for (auto& [f, loop] : modalLoops_) loop->quit();
    if (mainLoop_) mainLoop_->quit();
}

// ---------------------------------------------------------------------------
// Event sources: devices (the serial-port control) raise their events when
// polled. The core polls them in DoEvents; while the windows wait for the
// user, a timer polls them, so a card swiped into the reader fills the
// payment dialog without anybody calling DoEvents.

QtBackend::LoopScope::LoopScope(QtBackend& b) : be(b) {
    if (be.loops_++ == 0) be.pollTimer_->start();
}

QtBackend::LoopScope::~LoopScope() {
    if (--be.loops_ == 0) be.pollTimer_->stop();
}

bool QtBackend::Polling() const { return pollTimer_->isActive(); }

void QtBackend::PollEventSources() {
    // A handler raised by a poll may wait in a loop of its own (a message
    // box): the sources are not polled again until it has returned.
    if (inPoll_ || ended_) return;
    inPoll_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{inPoll_};
    // The events raised are one action: keys their handlers post run once
    // they returned (or once the handler the poll interrupted returned).
    Route(
        [] {
            auto& rt = Runtime::Get();
            int& depth = rt.InputDepth();
            ++depth;
            try {
                rt.PollEventSources();
            } catch (...) {
                --depth;
                throw;
            }
            --depth;
            if (depth == 0) forms::user::DrainPosted();
        },
        false);
}

// ---------------------------------------------------------------------------
// Forms

void QtBackend::FormLoaded(Form& f) {
    if (Rec(f)) FormUnloaded(f);
    auto rec = std::make_unique<FormRec>();
    rec->form = &f;
    rec->window = new FormWindow(*this, f);
    for (Control* c : f.Controls()) {
        View* v = MakeView(*this, *c, rec->window);
        rec->views[c] = v;
        v->Widget()->setMouseTracking(!c->MouseMove.Empty());
    }
    FormRec& r = *rec;
    forms_[&f] = std::move(rec);
    for (Control* c : f.Controls()) PlaceControl(r, *c);
    for (Control* c : f.Controls()) r.ViewOf(c)->ApplyAll();
    Restack(r, nullptr);
    for (Control* c : f.Controls())
        if (c->IsContainer()) Restack(r, c);
    ApplyTabOrder(r);
    static const Prop formProps[] = {Prop::Caption, Prop::BackColor, Prop::Font, Prop::MousePointer, Prop::Enabled};
    for (Prop p : formProps) ApplyForm(r, p);
    ApplyWindowFlags(r);
    ApplyFormGeometry(r);
}

void QtBackend::FormUnloaded(Form& f) {
    auto it = forms_.find(&f);
    if (it != forms_.end()) {
        FormRec& r = *it->second;
        for (auto& [c, v] : r.views) {
            if (auto* g = dynamic_cast<GridView*>(v)) g->Detach();
            if (pressed_ == c) pressed_ = nullptr;
            if (dblClicked_ == c) dblClicked_ = nullptr;
        }
        r.window->Detach();
        r.window->hide();
        // The window may be in the middle of its own event (the button that
        // unloaded the form): it goes once that is over.
        r.window->deleteLater();
        forms_.erase(it);
    }
    if (auto loop = modalLoops_.find(&f); loop != modalLoops_.end()) loop->second->quit();
    if (mainLoop_ && Runtime::Get().LoadedForms().empty()) mainLoop_->quit();
}

void QtBackend::FormShown(Form& f, bool modal) {
    FormRec* r = Rec(f);
    if (!r) return;
    FormWindow* w = r->window;
    w->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    if (Form* owner = Runtime::Get().ActiveForm(); owner && owner != &f) {
        if (FormRec* o = Rec(*owner); o && o->window->isVisible()) {
            w->winId();
            if (w->windowHandle() && o->window->windowHandle())
                w->windowHandle()->setTransientParent(o->window->windowHandle());
        }
    }
    ApplyFormGeometry(*r);
    switch (f.WindowState()) {
        case forms::vbMaximized: w->showMaximized(); break;
        case forms::vbMinimized: w->showMinimized(); break;
        default: w->showNormal(); break;
    }
    w->raise();
    w->activateWindow();
    lastWindow_ = w;
    SchedulePaint(f);
}

void QtBackend::FormHidden(Form& f) {
    if (FormRec* r = Rec(f)) r->window->hide();
    if (auto loop = modalLoops_.find(&f); loop != modalLoops_.end()) loop->second->quit();
}

void QtBackend::FormActivated(Form& f) {
    FormRec* r = Rec(f);
    if (!r || !r->window->isVisible()) return;
    r->window->raise();
    r->window->activateWindow();
    lastWindow_ = r->window;
}

void QtBackend::ApplyWindowFlags(FormRec& r) {
    const Form& f = *r.form;
    const int bs = f.BorderStyle();
    Qt::WindowFlags fl = Qt::Window;
    if (bs == forms::vbBSNone) {
        fl |= Qt::FramelessWindowHint;
    } else {
        if (bs == forms::vbFixedToolWindow || bs == forms::vbSizableToolWindow) fl = Qt::Tool;
        if (bs == forms::vbFixedDialog) fl = Qt::Dialog;
        fl |= Qt::CustomizeWindowHint;
        if (!f.Caption().empty() || f.ControlBox()) fl |= Qt::WindowTitleHint;
        if (f.ControlBox()) {
            fl |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (bs == forms::vbFixedSingle || bs == forms::vbSizable) {
                if (f.MinButton()) fl |= Qt::WindowMinimizeButtonHint;
                if (f.MaxButton()) fl |= Qt::WindowMaximizeButtonHint;
            }
        }
    }
    if (f.TopMost()) fl |= Qt::WindowStaysOnTopHint;
    if (r.window->windowFlags() == fl) return;
    const bool shown = r.window->isVisible();
    r.window->setWindowFlags(fl);  // hides the window
    if (shown) r.window->show();
}

void QtBackend::ApplyFormGeometry(FormRec& r) {
    const Form& f = *r.form;
    FormWindow* w = r.window;
    w->applying = true;
    // The window's own area is the form's inner area (ScaleWidth x ScaleHeight);
    // its position is that of the frame.
    const QSize inner(Px(f.ScaleWidth()), Px(f.ScaleHeight()));
    const int bs = f.BorderStyle();
    if ((bs == forms::vbSizable || bs == forms::vbSizableToolWindow) && !f.SizeLocked()) {
        w->setMinimumSize(0, 0);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        if (f.WindowState() == forms::vbNormal) w->resize(inner);
    } else {
        w->setFixedSize(inner);
    }
    w->move(Px(f.Left()), Px(f.Top()));
    w->applying = false;
}

void QtBackend::ApplyForm(FormRec& r, Prop p) {
    Form& f = *r.form;
    FormWindow* w = r.window;
    switch (p) {
        case Prop::Caption:
            w->setWindowTitle(Q(f.Caption()));
            ApplyWindowFlags(r);
            ApplyFormGeometry(r);
            break;
        case Prop::Geometry: ApplyFormGeometry(r); break;
        case Prop::BorderStyle:
        case Prop::ControlBox:
        case Prop::TopMost:
            ApplyWindowFlags(r);
            ApplyFormGeometry(r);
            break;
        case Prop::WindowState:
            if (!w->isVisible()) break;
            if (f.WindowState() == forms::vbMaximized)
                w->showMaximized();
            else if (f.WindowState() == forms::vbMinimized)
                w->showMinimized();
            else
                w->showNormal();
            break;
        case Prop::BackColor:
        case Prop::ForeColor: {
            QPalette pal = w->palette();
            pal.setColor(QPalette::Window, ToQColor(f.BackColor()));
            pal.setColor(QPalette::WindowText, ToQColor(f.ForeColor()));
            w->setPalette(pal);
            break;
        }
        case Prop::Font: w->setFont(ToQFont(f.Font())); break;
        case Prop::MousePointer: ShowMousePointer(w, f.MousePointer()); break;
        case Prop::Enabled: w->setEnabled(f.Enabled()); break;
        case Prop::Drawing:
        case Prop::AutoRedraw: w->update(); break;
        case Prop::ZOrder:
            if (w->isVisible()) w->raise();
            break;
        default: break;
    }
}

void QtBackend::FormChanged(Form& f, Prop p) {
    if (FormRec* r = Rec(f)) ApplyForm(*r, p);
}

// ---------------------------------------------------------------------------
// Controls

void QtBackend::PlaceControl(FormRec& r, Control& c) {
    View* v = r.ViewOf(&c);
    if (!v) return;
    QWidget* parent = r.window;
    QPoint origin;
    if (Control* box = c.Container()) {
        if (View* bv = r.ViewOf(box)) {
            parent = bv->Widget();
            origin = bv->ChildOrigin();
        }
    }
    QWidget* w = v->Widget();
    if (w->parentWidget() != parent) {
        w->setParent(parent);  // hides it
        v->Apply(Prop::Visible);
    }
    v->Place(origin);
}

void QtBackend::Restack(FormRec& r, const Control* container) {
    std::vector<Control*> inside;
    for (Control* c : r.form->Controls())
        if (c->Container() == container) inside.push_back(c);
    // Labels and lines are drawn on their container, beneath every control
    // that has a window of its own; ZOrder orders each layer.
    auto layer = [](const Control* c) {
        return c->Kind() == ControlKind::Label || c->Kind() == ControlKind::Line ? 0 : 1;
    };
    std::stable_sort(inside.begin(), inside.end(), [&](Control* a, Control* b) {
        return layer(a) != layer(b) ? layer(a) < layer(b) : a->ZIndex() < b->ZIndex();
    });
    for (Control* c : inside)
        if (View* v = r.ViewOf(c)) v->Widget()->raise();
}

void QtBackend::ApplyTabOrder(FormRec& r) {
    QWidget* prev = nullptr;
    for (Control* c : r.form->TabOrder()) {
        View* v = r.ViewOf(c);
        if (!v) continue;
        if (prev) QWidget::setTabOrder(prev, v->Widget());
        prev = v->Widget();
    }
}

void QtBackend::ControlChanged(Control& c, Prop p) {
    FormRec* r = Rec(c.Parent());
    if (!r) return;
    View* v = r->ViewOf(&c);
    if (!v) return;
    switch (p) {
        case Prop::Geometry: PlaceControl(*r, c); break;
        case Prop::Container:
            PlaceControl(*r, c);
            Restack(*r, c.Container());
            break;
        case Prop::ZOrder: Restack(*r, c.Container()); break;
        case Prop::TabIndex: ApplyTabOrder(*r); break;
        case Prop::TabStop:
            v->Apply(p);
            ApplyTabOrder(*r);
            break;
        case Prop::BorderStyle:
        case Prop::Appearance:
            v->Apply(p);
            // A picture box's border moves what it holds.
            for (Control* inner : c.Parent().Controls())
                if (inner->Container() == &c) PlaceControl(*r, *inner);
            break;
        default: v->Apply(p); break;
    }
}

void QtBackend::GridChanged(forms::Spread& s, forms::GridPart part, int col, int row) {
    if (auto* g = dynamic_cast<GridView*>(ViewOf(s))) g->GridChanged(part, col, row);
}

void QtBackend::FocusChanged(Form& f, Control* c) {
    FormRec* r = Rec(f);
    if (!r) return;
    if (!c) {
        r->window->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (View* v = r->ViewOf(c); v && !v->Widget()->hasFocus()) v->Widget()->setFocus(Qt::OtherFocusReason);
}

void QtBackend::Repaint(Form& f, Control* c) {
    FormRec* r = Rec(f);
    if (!r) return;
    View* v = c ? r->ViewOf(c) : nullptr;
    QWidget* w = v ? v->Widget() : r->window;
    if (w->isVisible()) w->repaint();
}

void QtBackend::SchedulePaint(Form& f) {
    // The window system asks a newly shown window to paint itself.
    Form* fp = &f;
    QTimer::singleShot(0, this, [this, fp] {
        FormRec* r = Rec(*fp);
        if (!r || !fp->Visible()) return;
        Route([&] {
            if (!fp->AutoRedraw()) forms::user::Paint(*fp);
            for (Control* c : fp->Controls()) {
                auto* pic = c->As<forms::PictureBox>();
                if (pic && !pic->AutoRedraw() && !pic->Paint.Empty() && pic->IsShown() && fp->IsLoaded())
                    forms::user::Paint(*pic);
            }
        });
    });
}

// ---------------------------------------------------------------------------
// Services

void QtBackend::ScreenPointerChanged(int pointer) {
    Qt::CursorShape shape;
    if (CursorShapeOf(pointer, shape)) {
        if (busyCursor_) {
            QGuiApplication::changeOverrideCursor(QCursor(shape));
        } else {
            QGuiApplication::setOverrideCursor(QCursor(shape));
            busyCursor_ = true;
        }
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
        }
    } restore{this, &f, depth, saved};
    LoopScope running(*this);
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
    QWidget* parent = nullptr;
    auto& rt = Runtime::Get();
    if (Form* top = rt.TopModal() ? rt.TopModal() : rt.ActiveForm())
        if (FormRec* fr = Rec(*top); fr && fr->window->isVisible()) parent = fr->window;

    QMessageBox box(icon, Q(r.title), Q(r.prompt), QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    if (r.flags & forms::vbSystemModal) box.setWindowFlag(Qt::WindowStaysOnTopHint);
    std::vector<QAbstractButton*> made;
    for (const Button& b : buttons) made.push_back(box.addButton(Q(b.text), b.role));
    size_t def = r.defaultButton == forms::vbDefaultButton3 ? 2 : r.defaultButton == forms::vbDefaultButton2 ? 1 : 0;
    box.setDefaultButton(static_cast<QPushButton*>(made[std::min(def, made.size() - 1)]));
    // Esc: Cancel where the box has it, OK on a box with OK alone; a box
    // with Yes/No or Abort/Retry/Ignore can only be answered.
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].answer == forms::vbCancel || buttons.size() == 1) box.setEscapeButton(made[i]);

    LoopScope running(*this);
    for (;;) {
        box.exec();
        QAbstractButton* clicked = box.clickedButton();
        for (size_t i = 0; i < made.size(); ++i)
            if (made[i] == clicked) return buttons[i].answer;
        if (ended_) return buttons.front().answer;
    }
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
        filters << Q(f.description) + " (" + pattern + ")";
    }
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        int i = std::clamp(r.filterIndex - 1, 0, static_cast<int>(filters.size()) - 1);
        dlg.selectNameFilter(filters[i]);
    }
    if (!r.fileName.empty()) dlg.selectFile(Q(r.fileName));
    LoopScope running(*this);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    return S(dlg.selectedFiles().front());
}

void QtBackend::ProcessEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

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
    for (auto& [form, rec] : forms_) {
        for (auto& [c, v] : rec->views)
            if (auto* g = dynamic_cast<GridView*>(v)) g->Detach();
        rec->window->Detach();
        rec->window->hide();
        rec->window->deleteLater();
    }
    forms_.clear();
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

// ---------------------------------------------------------------------------
// Input from the windows

void QtBackend::ClickedByMouse(Control& c) {
    if (dblClicked_ == &c) {
        dblClicked_ = nullptr;
        return;
    }
    Route([&] { forms::user::Click(c); });
    if (View* v = ViewOf(c)) v->Apply(Prop::Value);
}

void QtBackend::WindowCloseRequested(Form& f) {
    if (!f.ControlBox()) return;  // a window without close button stays
    Route([&] { forms::user::CloseForm(f); });
}

void QtBackend::WindowResized(Form& f, int width, int height) {
    if (Px(f.ScaleWidth()) == width && Px(f.ScaleHeight()) == height) return;
    const int bs = std::clamp(f.BorderStyle(), 0, 5);
    const auto& fm = Runtime::Get().frame;
    const bool titleBar = bs != forms::vbBSNone && (!f.Caption().empty() || f.ControlBox());
    const double w = width * forms::kTwipsPerPixel + 2 * fm.side[bs];
    const double h = height * forms::kTwipsPerPixel + 2 * fm.side[bs] + (titleBar ? fm.caption[bs] : 0);
    Route([&] { forms::user::ResizeForm(f, w, h); });
}

void QtBackend::WindowMoved(Form& f, int x, int y) {
    if (Px(f.Left()) == x && Px(f.Top()) == y) return;
    // The user moved the window: Left and Top follow (no event fires for it).
    Route([&] { f.Move(x * forms::kTwipsPerPixel, y * forms::kTwipsPerPixel); });
}

void QtBackend::WindowActivated(Form& f) {
    auto& rt = Runtime::Get();
    if (rt.ActiveForm() == &f || !f.IsLoaded() || !f.Visible() || !f.Enabled()) return;
    if (rt.TopModal() && rt.TopModal() != &f) return;
    Route([&] { f.SetFocus(); });
}

View* QtBackend::ViewAt(QObject* o, FormWindow** window) const {
    *window = nullptr;
    auto* w = static_cast<QWidget*>(o);
    auto* fw = dynamic_cast<FormWindow*>(w->window());
    if (!fw) return nullptr;
    *window = fw;
    for (QWidget* p = w; p && p != fw; p = p->parentWidget())
        if (auto* v = dynamic_cast<View*>(p)) return v;
    return nullptr;
}

bool QtBackend::eventFilter(QObject* o, QEvent* e) {
    switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu: break;
        default: return false;
    }
    if (!o->isWidgetType()) return false;
    FormWindow* w = nullptr;
    View* v = ViewAt(o, &w);
    if (!w) return false;           // a message box, a drop-down list, a dialog
    if (!w->FormOf()) return true;  // an unloaded form's window on its way out
    switch (e->type()) {
        case QEvent::ShortcutOverride:
            // Keys are the runtime's: no widget shortcut (mnemonics) takes them.
            e->accept();
            return true;
        case QEvent::KeyPress: return HandleKey(*w, v, e);
        case QEvent::KeyRelease: {
            // A date picker handles its editing keys itself.
            auto* ke = static_cast<QKeyEvent*>(e);
            KeyStroke k = TranslateKey(ke->key(), ke->modifiers(), ke->text());
            return !(v && v->Ctl().Kind() == ControlKind::DTPicker && PickerEditingKey(k.code, k.shift));
        }
        case QEvent::InputMethod: return HandleInputMethod(*w, v, e);
        case QEvent::Wheel:
            // The wheel scrolls grids and lists; it does not pick combo entries.
            return v && v->Ctl().Kind() == ControlKind::ComboBox;
        case QEvent::ContextMenu: return true;
        default: return HandleMouse(*w, v, o, e);
    }
}

bool QtBackend::HandleKey(FormWindow& w, View* v, QEvent* e) {
    auto* ke = static_cast<QKeyEvent*>(e);
    Form* f = w.FormOf();
    const KeyStroke k = TranslateKey(ke->key(), ke->modifiers(), ke->text());
    if (k.code == 0 && k.text.isEmpty()) return true;
    Control* target = f->ActiveControl();
    // Copy, cut and paste of a text box happen where the edit control of the
    // system does them: on the character the key types (KeyPress 3, 24,
    // 22), unless a handler took it.
    forms::TextBox* box = target ? target->As<forms::TextBox>() : nullptr;
    int clipChar = 0;
    forms::Subscription watch;
    if (box && (k.shift & forms::vbCtrlMask) && !(k.shift & forms::vbAltMask) &&
        (k.code == forms::vbKeyC || k.code == forms::vbKeyX || k.code == forms::vbKeyV))
        watch = box->KeyPress.Add([&clipChar](int& a) { clipChar = a; });
    Route([&] {
        ActivateIfNeeded(*f);
        if (!k.text.isEmpty())
            forms::user::Type(S(k.text));
        else
            forms::user::Press(k.code, k.shift);
    });
    if (watch) {
        watch.Reset();
        if (clipChar == 3 || clipChar == 24 || clipChar == 22) {
            Route([&] {
                if (!box->IsUsable()) return;
                auto text = forms::DecodeUtf8(box->Text());
                const int start = box->SelStart(), len = box->SelLength();
                if (clipChar != 22) {
                    if (len > 0 && box->PasswordChar().empty()) forms::Clipboard.SetText(box->SelText());
                    if (clipChar == 3 || len == 0 || box->Locked() || !box->PasswordChar().empty()) return;
                    text.erase(static_cast<size_t>(start), static_cast<size_t>(len));
                    forms::user::SetText(*box, forms::EncodeUtf8(text));
                    box->SetSelStart(start);
                    return;
                }
                if (box->Locked()) return;
                std::string clip = forms::Clipboard.GetText();
                if (!box->MultiLine()) clip = clip.substr(0, clip.find_first_of("\r\n"));
                auto ins = forms::DecodeUtf8(clip);
                if (box->MaxLength() > 0) {
                    // As much of the clipboard as the box still takes.
                    int room = box->MaxLength() - (static_cast<int>(text.size()) - len);
                    ins.resize(static_cast<size_t>(std::clamp(room, 0, static_cast<int>(ins.size()))));
                }
                text.replace(static_cast<size_t>(start), static_cast<size_t>(len), ins);
                forms::user::SetText(*box, forms::EncodeUtf8(text));
                box->SetSelStart(start + static_cast<int>(ins.size()));
            });
        }
    }
    if (ended_ || !Rec(*f) || !target || f->ActiveControl() != target) return true;
    if (auto* combo = target->As<forms::ComboBox>()) {
        // F4 and Alt+Down open the list.
        bool open = (k.code == forms::vbKeyF4 && k.shift == 0) ||
                    ((k.code == forms::vbKeyDown || k.code == forms::vbKeyUp) && k.shift == forms::vbAltMask);
        if (open && combo->IsUsable())
            if (auto* cv = dynamic_cast<ComboView*>(ViewOf(*combo))) cv->showPopup();
        return true;
    }
    if (target->Kind() == ControlKind::DTPicker && v && &v->Ctl() == target && PickerEditingKey(k.code, k.shift))
        return false;  // the picker moves between its fields and changes the date itself
    return true;
}

bool QtBackend::HandleInputMethod(FormWindow& w, View* v, QEvent* e) {
    auto* ime = static_cast<QInputMethodEvent*>(e);
    Form* f = w.FormOf();
    const QString commit = ime->commitString();
    const QString pre = ime->preeditString();
    const bool wasComposing = composing_;
    composing_ = !pre.isEmpty();
    if (!commit.isEmpty() && v) {
        QInputMethodEvent clear;
        v->ShowPreedit(&clear);
    }
    // Every stroke while the input method composes is key 229; a committed
    // syllable comes as 229 with the character as KeyPress.
    Route([&] {
        ActivateIfNeeded(*f);
        if (!commit.isEmpty())
            forms::user::Type(S(commit));
        else if (!pre.isEmpty() || wasComposing)
            forms::user::Press(forms::vbKeyImeProcess, 0);
    });
    if (v && Rec(*f)) v->ShowPreedit(ime);
    return true;
}

bool QtBackend::HandleMouse(FormWindow& w, View* v, QObject* target, QEvent* e) {
    auto* me = static_cast<QMouseEvent*>(e);
    Form* f = w.FormOf();
    if (!v) {
        // The form's own area.
        if (e->type() == QEvent::MouseButtonPress) {
            pressedForm_ = f;
            Route([&] { ActivateIfNeeded(*f); });
        } else if (e->type() == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton) {
            bool clicked = pressedForm_ == f && w.rect().contains(me->position().toPoint());
            pressedForm_ = nullptr;
            if (clicked) Route([&] { forms::user::ClickForm(*f); });
        }
        return false;
    }
    Control& c = v->Ctl();
    QWidget* cw = v->Widget();
    auto* from = static_cast<QWidget*>(target);  // the control's widget or one inside it
    const QPoint pos = from == cw ? me->position().toPoint() : from->mapTo(cw, me->position().toPoint());
    const double x = pos.x() * forms::kTwipsPerPixel, y = pos.y() * forms::kTwipsPerPixel;
    const int shift = ShiftMask(me->modifiers());
    auto& rt = Runtime::Get();
    switch (e->type()) {
        case QEvent::MouseButtonPress: {
            pressed_ = &c;
            const int button = ButtonOf(me->button());
            Route([&] {
                ActivateIfNeeded(*f);
                if (c.CanTakeFocus() && c.IsUsable() && !c.HasFocus()) forms::user::Focus(c);
                if (!c.MouseDown.Empty() && c.IsUsable()) forms::user::MouseDown(c, button, shift, x, y);
            });
            // No X11 middle-button paste into a text box.
            return me->button() == Qt::MiddleButton && c.Kind() == ControlKind::TextBox;
        }
        case QEvent::MouseButtonRelease: {
            const int button = ButtonOf(me->button());
            const bool wasPressed = pressed_ == &c;
            pressed_ = nullptr;
            if (rt.Capture() || !c.MouseUp.Empty()) Route([&] { forms::user::MouseUp(c, button, shift, x, y); });
            if (ClickedOnRelease(c.Kind()) && me->button() == Qt::LeftButton) {
                if (dblClicked_ == &c) {
                    dblClicked_ = nullptr;
                } else if (wasPressed && cw->rect().contains(pos) && Rec(*f)) {
                    Route([&] {
                        if (c.IsUsable()) forms::user::Click(c);
                    });
                }
            }
            return me->button() == Qt::MiddleButton && c.Kind() == ControlKind::TextBox;
        }
        case QEvent::MouseButtonDblClick: {
            if (me->button() != Qt::LeftButton || c.Kind() == ControlKind::Spread) return false;
            // A button or check box takes the second click as a click; the
            // other controls get DblClick instead.
            if (c.Kind() != ControlKind::CommandButton && c.Kind() != ControlKind::CheckBox) {
                dblClicked_ = &c;
                pressed_ = &c;
                Route([&] {
                    if (c.IsUsable()) c.DblClick();
                });
            }
            return false;
        }
        case QEvent::MouseMove: {
            const int buttons = ButtonsOf(me->buttons());
            if (rt.Capture() || !c.MouseMove.Empty()) Route([&] { forms::user::MouseMove(c, buttons, shift, x, y); });
            return false;
        }
        default: return false;
    }
}

// ---------------------------------------------------------------------------

namespace {

char g_arg0[] = "Moriq_POS";
char* g_argv[] = {g_arg0, nullptr};

}  // namespace

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* v = std::getenv(name);
        if (v && *v) return true;
    }
    return false;
}

QtBackend& Install(int& argc, char** argv) {
    if (!QApplication::instance()) {
        // The application object lives as long as the program (never deleted:
        // windows may still be torn down while the program exits).
        if (argc < 1 || !argv) {
            static int fallbackArgc = 1;
            new QApplication(fallbackArgc, g_argv);
        } else {
            new QApplication(argc, argv);
        }
    }
    InstallFontSubstitutes();
    auto backend = std::make_unique<QtBackend>();
    QtBackend& b = *backend;
    Runtime::Get().SetBackend(std::move(backend));
    // The windows go before the application object's world does.
    static const bool registered = (std::atexit([] {
                                        if (Installed()) Runtime::Get().SetBackend(nullptr);
                                    }),
                                    true);
    (void)registered;
    return b;
}

namespace {

// Whether the X server of a local display (":0", "unix:1.0") takes a
// connection; Qt ends the program when it cannot reach its display. Other
// displays (another host, Wayland, a platform given) are Qt's to judge.
bool LocalXServerAnswers(const std::string& display) {
    size_t colon = display.rfind(':');
    if (colon == std::string::npos) return true;
    std::string host = display.substr(0, colon);
    if (!host.empty() && host != "unix") return true;
    std::string number = display.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return true;
    const std::string path = "/tmp/.X11-unix/X" + number;
    for (bool abstract : {true, false}) {
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return true;
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        size_t at = abstract ? 1 : 0;  // the abstract name has a leading NUL
        std::memcpy(a.sun_path + at, path.c_str(), path.size());
        socklen_t len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + at + path.size() + (abstract ? 0 : 1));
        bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), len) == 0;
        close(fd);
        if (ok) return true;
    }
    return false;
}

}  // namespace

bool InstallIfDisplay(int& argc, char** argv) {
    if (!HasDisplay()) return false;
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* display = std::getenv("DISPLAY");
    if (!(platform && *platform) && !(wayland && *wayland) && display && !LocalXServerAnswers(display)) {
        std::fprintf(stderr, "Moriq_POS: the display %s does not answer; the forms run without windows.\n", display);
        return false;
    }
    Install(argc, argv);
    return true;
}

QtBackend* Installed() { return dynamic_cast<QtBackend*>(&Runtime::Get().backend()); }

int Run() {
    QtBackend* b = Installed();
    return b ? b->Run() : 0;
}

}  // namespace formsqt
