#include "platform/forms/qt/qt_backend.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include <QApplication>
#include <QBackingStore>
#include <QClipboard>
#include <QPalette>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

#include "platform/forms/keys.h"
#include "platform/forms/qt/convert.h"
#include "platform/forms/qt/form_rec.h"
#include "platform/forms/qt/grid_view.h"
#include "platform/forms/qt/views.h"
#include "platform/vb/error.h"

namespace formsqt {

using forms::Control;
using forms::ControlKind;
using forms::Form;
using forms::Prop;
using forms::Runtime;

// ---------------------------------------------------------------------------

namespace {

// Every widget asks, at each activation change of its window, whether its
// palette shows the active and the inactive window alike (it repaints if
// not). The style's palette gives both the same colours, each in a brush of
// its own: the answer compares colour by colour, widget after widget, in
// both windows. The application's palette gets one brush per colour for
// the two, so the same answer comes from comparing the brushes' identity.
// The colours stay as they are. Class palettes of the platform's theme that
// differ from the application's would be dropped by setting it: then it is
// left alone.
void ShareActiveAndInactiveBrushes() {
    const QPalette app = QApplication::palette();
    static const char* const themed[] = {"QToolButton",  "QAbstractButton",   "QCheckBox",        "QRadioButton",
                                         "QHeaderView",  "QAbstractItemView", "QMessageBoxLabel", "QTabBar",
                                         "QLabel",       "QGroupBox",         "QMenu",            "QMenuBar",
                                         "QTextEdit",    "QTextControl",      "QLineEdit"};
    for (const char* name : themed)
        if (QApplication::palette(name) != app) return;
    QPalette shared = app;
    bool changed = false;
    for (int r = 0; r < QPalette::NColorRoles; ++r) {
        const auto role = static_cast<QPalette::ColorRole>(r);
        const QBrush active = app.brush(QPalette::Active, role);
        if (active != app.brush(QPalette::Inactive, role)) continue;
        // A brush equal to the one in place does not replace it: another
        // one goes first.
        const QBrush other(QColor::fromRgba(active.color().rgba() ^ 0xffffffu), Qt::CrossPattern);
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
            shared.setBrush(g, role, other);
            shared.setBrush(g, role, active);
        }
        changed = true;
    }
    if (changed) QApplication::setPalette(shared);
}

// Whether the windows are on an X display (the xcb platform).
bool OnX11() {
    static const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    return x11;
}

// A window manager frames and maps a new top-level window before the X
// server exposes it, and Qt paints a window only once it is exposed: under
// openbox the finder's dialog waited about 5 ms for its frame, and then
// 3-4 ms for its paint. The window paints into its backing store meanwhile,
// once the event loop has done what the showing queued; the expose then
// only puts those pixels on the screen. (X only: on a display that exposes
// a window as it shows there is nothing to wait for.)
void PaintWhileTheWindowIsFramed(QWidget* w) {
    QWindow* handle = w->windowHandle();
    if (!OnX11() || !handle || handle->isExposed()) return;
    // A timer, not a posted call: it comes after the timers the showing
    // started (a table's column and layout updates), so the window paints
    // once.
    auto* turn = new QTimer(w);
    turn->setSingleShot(true);
    QObject::connect(turn, &QTimer::timeout, w, [w, turn] {
        turn->deleteLater();
        QWindow* handle = w->windowHandle();
        if (!w->isVisible() || !handle || handle->isExposed()) return;
        for (GridView* g : w->findChildren<GridView*>()) g->LayOutWaitingRows();
        // Qt paints the widgets of a window it holds mapped: it marks the
        // window so at its expose and clears the mark as it hides.
        w->setAttribute(Qt::WA_Mapped);
        w->repaint();
    });
    turn->start(0);
}

// Qt's X backing store makes the X server finish reading the pixels it put
// on the screen last (a round trip) before it paints over them. A window
// shown again would wait so at its first paint, just as the window manager
// maps it and the server is busiest: a hidden window waits for it at once.
void SettleLastFlush(QWidget* w) {
    QBackingStore* store = OnX11() ? w->backingStore() : nullptr;
    if (!store || store->size().isEmpty()) return;
    store->beginPaint(QRegion(QRect(QPoint(), store->size())));
    store->endPaint();
}

// A form's window hidden: the keyboard goes back to its owner first, and the
// window settles its last flush at once.
void HideWindow(QWidget* window, QWidget* owner) {
    HandKeyboardOn(window, owner);
    window->hide();
    SettleLastFlush(window);
}

}  // namespace

QtBackend::QtBackend() {
    keyPace_ = forms::KeyPace{};  // the keys of this backend's windows only
    ShareActiveAndInactiveBrushes();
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
    for (auto* recs : {&forms_, &kept_}) {
        for (auto& [form, rec] : *recs) Discard(std::move(rec), true);
        recs->clear();
    }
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
        ShowErrorBox(text);
    } catch (const std::exception& e) {
        Fail(e.what());
        ShowErrorBox(e.what());
    }
    if (syncFocus) SyncFocus();
}

void QtBackend::ShowErrorBox(const std::string& text) {
    // A box like any other: a scan typed while it is up does not close it.
    forms::MsgBoxRequest box;
    box.prompt = text;
    box.icon = forms::vbCritical;
    box.title = forms::AppTitle();
    ShowMsgBox(box);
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

QWidget* QtBackend::OwnerWindow() const {
    auto& rt = Runtime::Get();
    Form* f = rt.TopModal() ? rt.TopModal() : rt.ActiveForm();
    FormRec* r = f ? Rec(*f) : nullptr;
    return r && r->window->isVisible() ? r->window : nullptr;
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
    if (be.loops_++ == 0) be.SyncSources();
}

QtBackend::LoopScope::~LoopScope() {
    if (--be.loops_ == 0) be.SyncSources();
}

bool QtBackend::Polling() const {
    return pollTimer_->isActive() || std::any_of(notifiers_.begin(), notifiers_.end(),
                                                 [](const QSocketNotifier* n) { return n->isEnabled(); });
}

void QtBackend::EventSourcesChanged() { SyncSources(); }

void QtBackend::SyncSources() {
    bool timed = false;
    std::vector<int> watched;
    for (const Runtime::Source& s : Runtime::Get().EventSources()) {
        if (s.fd >= 0)
            watched.push_back(s.fd);
        else
            timed = true;
    }
    // A source gone may be the one whose notifier is being handled now: its
    // notifier goes once that is over.
    std::erase_if(notifiers_, [&](QSocketNotifier* n) {
        if (std::find(watched.begin(), watched.end(), static_cast<int>(n->socket())) != watched.end()) return false;
        n->setEnabled(false);
        n->deleteLater();
        return true;
    });
    for (const int fd : watched) {
        if (std::any_of(notifiers_.begin(), notifiers_.end(),
                        [fd](const QSocketNotifier* n) { return n->socket() == fd; }))
            continue;
        auto* n = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        QObject::connect(n, &QSocketNotifier::activated, this, [this] { PollEventSources(); });
        notifiers_.push_back(n);
    }
    const bool running = loops_ > 0 && !ended_;
    for (QSocketNotifier* n : notifiers_) n->setEnabled(running && !inPoll_ && !resting_);
    if (running && timed) {
        if (!pollTimer_->isActive()) pollTimer_->start();
    } else {
        pollTimer_->stop();
    }
}

void QtBackend::PollEventSources() {
    // A handler raised by a poll may wait in a loop of its own (a message
    // box): the sources are not polled again until it has returned.
    if (inPoll_ || ended_) return;
    inPoll_ = true;
    // A readable device stays readable until it is read: its notifier waits
    // while the poll runs (and what it raised, a box say).
    for (QSocketNotifier* n : notifiers_) n->setEnabled(false);
    struct Done {
        QtBackend& be;
        ~Done() {
            be.inPoll_ = false;
            if (be.notifiers_.empty()) {
                be.SyncSources();
                return;
            }
            be.resting_ = true;
            QTimer::singleShot(kRestMs, &be, [b = &be] {
                b->resting_ = false;
                b->SyncSources();
            });
        }
    } done{*this};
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
    lastGrid_ = nullptr;
    std::unique_ptr<FormRec> rec = TakeKept(f);
    if (!rec) {
        rec = std::make_unique<FormRec>();
        rec->form = &f;
        rec->window = new FormWindow(*this, f);
    }
    for (Control* c : f.Controls()) {
        View*& v = rec->views[c];
        if (!v) v = MakeView(*this, *c, rec->window);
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

std::unique_ptr<QtBackend::FormRec> QtBackend::TakeKept(Form& f) {
    auto it = kept_.find(&f);
    if (it == kept_.end()) return nullptr;
    std::unique_ptr<FormRec> r = std::move(it->second);
    kept_.erase(it);
    // Controls added or gone since: a new window.
    const std::vector<Control*>& controls = f.Controls();
    const bool same = controls.size() == r->views.size() &&
                      std::all_of(controls.begin(), controls.end(), [&](Control* c) { return r->views.count(c) != 0; });
    if (!same) {
        Discard(std::move(r), false);
        return nullptr;
    }
    // The window as a new one is before it is first shown; the load applies
    // the form's and every control's properties next.
    FormWindow* w = r->window;
    w->Attach(f);
    if (w->windowState() != Qt::WindowNoState) w->setWindowState(Qt::WindowNoState);
    for (auto v = r->views.begin(); v != r->views.end();) {
        View* view = v->second;
        if (ViewKeptAcrossLoads(v->first->Kind())) {
            if (auto* g = dynamic_cast<GridView*>(view)) {
                g->Attach();
                g->horizontalScrollBar()->setValue(0);
                g->verticalScrollBar()->setValue(0);
            }
            view->Recycle();
            ++v;
            continue;
        }
        // Made anew by the load; what it holds waits in the window until placed.
        QWidget* old = view->Widget();
        for (auto& [c, inner] : r->views)
            if (inner != view && inner->Widget()->parentWidget() == old) inner->Widget()->setParent(w);
        delete old;
        v = r->views.erase(v);
    }
    return r;
}

void QtBackend::Withdraw(FormRec& r) {
    lastGrid_ = nullptr;
    lastGridView_ = nullptr;
    for (auto& [c, v] : r.views) {
        if (auto* g = dynamic_cast<GridView*>(v)) g->Detach();
        if (pressed_ == c) pressed_ = nullptr;
        if (dblClicked_ == c) dblClicked_ = nullptr;
    }
    r.window->Detach();
    HideWindow(r.window, r.owner);
}

void QtBackend::Discard(std::unique_ptr<FormRec> r, bool now) {
    if (!r) return;
    // The controls may be gone already: nothing the widgets signal on their
    // way out reaches them.
    if (now)
        for (auto& [c, v] : r->views) v->Widget()->blockSignals(true);
    Withdraw(*r);
    if (now)
        delete r->window;
    else
        r->window->deleteLater();
}

void QtBackend::FormUnloaded(Form& f) {
    lastGrid_ = nullptr;
    lastGridView_ = nullptr;
    auto it = forms_.find(&f);
    if (it != forms_.end()) {
        std::unique_ptr<FormRec> rec = std::move(it->second);
        forms_.erase(it);
        Withdraw(*rec);
        FormWindow* w = rec->window;
        // Kept for the form's next load, with no widget holding the focus
        // (the window may be in the middle of its own event: the button
        // that unloaded the form).
        if (QWidget* focused = w->focusWidget()) focused->clearFocus();
        if (lastWindow_ == w) lastWindow_ = nullptr;
        Discard(std::exchange(kept_[&f], std::move(rec)), false);
    }
    if (auto loop = modalLoops_.find(&f); loop != modalLoops_.end()) loop->second->quit();
    if (mainLoop_ && Runtime::Get().LoadedForms().empty()) mainLoop_->quit();
}

void QtBackend::FormDestroyed(Form& f) {
    for (auto* recs : {&forms_, &kept_}) {
        auto it = recs->find(&f);
        if (it == recs->end()) continue;
        std::unique_ptr<FormRec> rec = std::move(it->second);
        recs->erase(it);
        Discard(std::move(rec), true);
    }
}

void QtBackend::FormShown(Form& f, bool modal) {
    FormRec* r = Rec(f);
    if (!r) return;
    FormWindow* w = r->window;
    // A modal form is a dialog of the window it opens over, with Qt's own
    // modality: the window system keeps it above its owner, and gives the
    // keyboard back to the owner when it closes.
    r->owner = nullptr;
    if (Form* owner = Runtime::Get().ActiveForm(); modal && owner && owner != &f)
        if (FormRec* o = Rec(*owner); o && o->window->isVisible()) r->owner = o->window;
    ApplyWindowFlags(*r);
    w->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    ApplyFormGeometry(*r);
    // A modal form's window waits for its loop (ShowPendingWindows).
    if (!modal) ShowWindow(*r);
}

void QtBackend::ShowWindow(FormRec& r) {
    FormWindow* w = r.window;
    if (r.owner) {
        w->winId();
        w->windowHandle()->setTransientParent(r.owner->windowHandle());
    } else if (QWindow* handle = w->windowHandle()) {
        handle->setTransientParent(nullptr);  // a kept window may name its last owner
    }
    switch (r.form->WindowState()) {
        case forms::vbMaximized: w->showMaximized(); break;
        case forms::vbMinimized: w->showMinimized(); break;
        default: w->showNormal(); break;
    }
    // A window of its own size; a maximized one takes the screen's as the
    // window manager maps it, and paints then.
    if (r.form->WindowState() == forms::vbNormal) PaintWhileTheWindowIsFramed(w);
    // A window shown again (kept from its form's last load) comes up where
    // it was in the stack: it comes to the front as a new window does.
    RaiseWindow(w);
    // Qt activates a modal window as it shows; any other is asked for.
    if (!w->isModal()) w->activateWindow();
    lastWindow_ = w;
    SchedulePaint(*r.form);
}

void QtBackend::ShowPendingWindows() {
    for (auto& [f, r] : forms_)
        if (f->IsLoaded() && f->Visible() && !r->window->isVisible()) ShowWindow(*r);
}

void QtBackend::FormHidden(Form& f) {
    if (FormRec* r = Rec(f)) HideWindow(r->window, r->owner);
    if (auto loop = modalLoops_.find(&f); loop != modalLoops_.end()) loop->second->quit();
}

void QtBackend::FormActivated(Form& f) {
    // The runtime made the form the active one (a modal form closed over
    // it, or the program turned to it): its window asks for the keyboard.
    FormRec* r = Rec(f);
    if (!r || !r->window->isVisible()) return;
    RaiseWindow(r->window);
    r->window->activateWindow();
    lastWindow_ = r->window;
}

void QtBackend::ApplyWindowFlags(FormRec& r) {
    const Form& f = *r.form;
    const int bs = f.BorderStyle();
    // A modal form's window is a dialog (a transient window to the window
    // system), whatever its border.
    Qt::WindowFlags fl = f.Visible() && f.IsModal() ? Qt::Dialog : Qt::Window;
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
    // A shown window whose kind stays (only its buttons change: the sale
    // screen drops its maximize button as it is first activated) is told in
    // place. Set on the widget, the flags hide the window and show it again
    // at once; a window manager still taking the first showing then takes
    // the hiding for the window's withdrawal and drops the new showing, and
    // the window never shows.
    const Qt::WindowFlags kind = Qt::WindowType_Mask | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
    if (QWindow* handle = r.window->windowHandle();
        shown && handle && (r.window->windowFlags() & kind) == (fl & kind)) {
        r.window->overrideWindowFlags(fl);
        handle->setFlags(fl);
        return;
    }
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
        // The user cannot shrink a window whose content does not follow
        // its size below its design (Form::LeastWidth).
        const QSize least(Px(std::max(f.LeastWidth() - (f.Width() - f.ScaleWidth()), 0.0)),
                          Px(std::max(f.LeastHeight() - (f.Height() - f.ScaleHeight()), 0.0)));
        w->setMinimumSize(least.boundedTo(inner));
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
            PaletteColors colors;
            colors.Add(QPalette::Window, ToQColor(f.BackColor()));
            colors.Add(QPalette::WindowText, ToQColor(f.ForeColor()));
            colors.SetOn(w);
            break;
        }
        case Prop::Font: w->setFont(ToQFont(f.Font())); break;
        case Prop::MousePointer:
            ShowMousePointer(w, f.MousePointer());
            if (f.MousePointer() == forms::vbHourglass && w->isVisible()) PaintBeforeBusyWork();
            break;
        case Prop::Enabled: w->setEnabled(f.Enabled()); break;
        case Prop::Drawing:
        case Prop::AutoRedraw: w->update(); break;
        case Prop::ZOrder:
            if (w->isVisible()) RaiseWindow(w);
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
    // A screen filling a list tells every cell: the grid told last is kept
    // at hand (forgotten when a form is loaded or unloaded).
    if (lastGrid_ != &s || !lastGridView_) {
        lastGrid_ = &s;
        lastGridView_ = dynamic_cast<GridView*>(ViewOf(s));
    }
    if (lastGridView_) lastGridView_->GridChanged(part, col, row);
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

}  // namespace formsqt
