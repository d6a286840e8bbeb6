/*
 * Carries a form through loading, showing, focus changes, unloading and the return to its design
 * state. Property values live in s_, and a change reaches the backend through Notify only while
 * the form is loaded. Events run the virtual Form_ handler first and then the listeners of the
 * matching Event. Handlers may hide or unload the form they belong to, so steps that follow them
 * test loaded_ and visible_ again. The Runtime holds what forms share: the backend, the active
 * form and the stack of modal forms.
 */
#include "platform/forms/form.h"

#include <algorithm>

#include "platform/forms/error.h"
#include "platform/forms/runtime.h"

namespace forms {

namespace {

// Asked anew on each call rather than kept, because SetBackend can replace the backend.
Backend& Be() { return Runtime::Get().backend(); }

[[noreturn]] void InvalidCall() { Raise(kErrInvalidCall); }

}  // namespace

// ---------------------------------------------------------------------------
// Surface

void Surface::SetAutoRedraw(bool on) {
    AssignAndNotify(autoRedraw_, on, [this] { SurfaceChanged(Prop::AutoRedraw); });
}

void Surface::Cls() {
    drawing_.clear();
    SurfaceChanged(Prop::Drawing);
}

void Surface::Line(double x1, double y1, double x2, double y2, std::optional<Color> color) {
    // The colour is fixed when the line is drawn, so a later change of the fore colour leaves it
    // as it was.
    drawing_.push_back({x1, y1, x2, y2, color ? *color : SurfaceForeColor()});
    SurfaceChanged(Prop::Drawing);
}

// ---------------------------------------------------------------------------
// Form

Form::Form(std::string name, const Design& d) : name_(std::move(name)) {
    // Only what the design sets replaces the defaults of State; a form without a size starts at
    // 4800 by 3600.
    if (d.caption) s_.caption = *d.caption;
    if (d.tag) s_.tag = *d.tag;
    if (d.left) s_.geo.Left = *d.left;
    if (d.top) s_.geo.Top = *d.top;
    if (d.width) s_.geo.Width = *d.width;
    if (d.height) s_.geo.Height = *d.height;
    if (d.borderStyle) s_.borderStyle = *d.borderStyle;
    if (d.noControlBox) s_.controlBox = false;
    if (d.noMinButton) s_.minButton = false;
    if (d.noMaxButton) s_.maxButton = false;
    if (d.keyPreview) s_.keyPreview = true;
    if (d.topMost) s_.topMost = true;
    if (d.disabled) s_.enabled = false;
    if (d.windowState) s_.windowState = *d.windowState;
    if (d.startUpPosition) s_.startUpPosition = *d.startUpPosition;
    if (d.back) s_.back = *d.back;
    if (d.fore) s_.fore = *d.fore;
    if (d.font) s_.font = *d.font;
    if (d.mousePointer) s_.mousePointer = *d.mousePointer;
    autoRedraw_ = d.autoRedraw;
    Runtime::Get().Register(this);
}

Form::~Form() { Runtime::Get().Unregister(this); }

void Form::Notify(Prop p) {
    // Changes made before loading just stay in s_; FormLoaded later hands the backend the whole
    // form to read them from.
    if (loaded_) Be().FormChanged(*this, p);
}

void Form::SurfaceChanged(Prop p) { Notify(p); }

void Form::SetCaption(std::string caption) { SetProp(s_.caption, std::move(caption), Prop::Caption); }

void Form::Move(double left, double top, double width, double height) {
    Moved moved = Place(s_.geo, left, top, width, height);
    if (moved == Moved::Nothing) return;
    // The backend learns the new geometry before the Resize handlers run, and a move that keeps
    // the size raises no Resize.
    Notify(Prop::Geometry);
    if (moved == Moved::Size && loaded_ && visible_) FireResize();
}

// With a design width of 4800, a form the program set to 6000 may shrink to 4800, and one it set
// to 3000 may shrink to 3000.
double Form::LeastWidth() const { return Resize.Empty() ? std::min(design_.geo.Width, s_.geo.Width) : 0; }

double Form::LeastHeight() const { return Resize.Empty() ? std::min(design_.geo.Height, s_.geo.Height) : 0; }

double Form::ScaleWidth() const {
    // The style indexes the frame tables, and the constructor copies the design's style without
    // the range check of SetBorderStyle.
    int bs = std::clamp(s_.borderStyle, 0, 5);
    double w = s_.geo.Width - 2 * Runtime::Get().frame.side[bs];
    return w > 0 ? w : 0;
}

double Form::ScaleHeight() const {
    int bs = std::clamp(s_.borderStyle, 0, 5);
    const auto& fm = Runtime::Get().frame;
    // A window without caption text and without control box has no title bar.
    bool titleBar = bs != vbBSNone && (!s_.caption.empty() || s_.controlBox);
    // The border counts at top and bottom, the title bar once: 3600 high with a border of 60 and a
    // caption of 300 leaves 3180. A window smaller than its frame gives 0, not a negative height.
    double h = s_.geo.Height - 2 * fm.side[bs] - (titleBar ? fm.caption[bs] : 0);
    return h > 0 ? h : 0;
}

void Form::SetBorderStyle(int style) {
    if (style < 0 || style > 5) Raise(kErrInvalidPropertyValue);
    SetProp(s_.borderStyle, style, Prop::BorderStyle);
}

void Form::SetControlBox(bool on) { SetProp(s_.controlBox, on, Prop::ControlBox); }

// The minimize and maximize buttons and the size lock are also reported as Prop::ControlBox, so a
// backend that handles it must read all four properties again.
void Form::SetMinButton(bool on) { SetProp(s_.minButton, on, Prop::ControlBox); }

void Form::SetMaxButton(bool on) { SetProp(s_.maxButton, on, Prop::ControlBox); }

void Form::SetSizeLocked(bool on) { SetProp(s_.sizeLocked, on, Prop::ControlBox); }

void Form::SetKeyPreview(bool on) { SetProp(s_.keyPreview, on, Prop::KeyPreview); }

void Form::SetTopMost(bool on) { SetProp(s_.topMost, on, Prop::TopMost); }

void Form::SetWindowState(int state) {
    if (state < vbNormal || state > vbMaximized) Raise(kErrInvalidPropertyValue);
    if (SetProp(s_.windowState, state, Prop::WindowState) && loaded_ && visible_) FireResize();
}

// On a screen 15360 wide a form of 4800 gets Left 5280; a form wider than the screen gets a
// negative Left.
void Form::CenterOnScreen() { Move((Screen.Width() - s_.geo.Width) / 2, (Screen.Height() - s_.geo.Height) / 2); }

void Form::SetBackColor(Color c) { SetProp(s_.back, c, Prop::BackColor); }

void Form::SetForeColor(Color c) { SetProp(s_.fore, c, Prop::ForeColor); }

void Form::SetFont(const forms::Font& f) { SetProp(s_.font, f, Prop::Font); }

void Form::SetMousePointer(int p) { SetProp(s_.mousePointer, p, Prop::MousePointer); }

void Form::SetEnabled(bool on) { SetProp(s_.enabled, on, Prop::Enabled); }

void Form::SetVisible(bool on) {
    if (on)
        Show();
    else
        Hide();
}

// ---------------------------------------------------------------------------
// Lifecycle

void Form::EndDesign() {
    // The first call wins, so changes made after it never become part of the design.
    if (designSaved_) return;
    // autoRedraw_ belongs to Surface and not to State, so it must be copied in before the
    // snapshot, or RestoreDesign would bring back a stale value.
    s_.autoRedraw = autoRedraw_;
    design_ = s_;
    for (Control* c : controls_) c->SaveDesign();
    designSaved_ = true;
}

void Form::RestoreDesign() {
    // Without a snapshot design_ holds just the defaults of State, and copying it would wipe the
    // constructor's values.
    if (!designSaved_) return;
    s_ = design_;
    autoRedraw_ = s_.autoRedraw;
    drawing_.clear();
    for (Control* c : controls_) c->RestoreDesign();
}

void Form::Load() {
    // loaded_ is set before Form_Load runs, so a handler that touches the form does not load it
    // twice. loading_ covers the case where Form_Load unloads the form and then something asks for
    // it again.
    if (loaded_ || loading_) return;
    EndDesign();
    loaded_ = true;
    loading_ = true;
    // Clears loading_ on every way out, a throwing Form_Load included; left set, it would make
    // later loads return at once.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{loading_};
    Be().FormLoaded(*this);
    Form_Load();
    if (loaded_) LoadEvent();
}

void Form::Show(int modal) {
    auto& rt = Runtime::Get();
    // Both refusals come before Load, so a Show that fails does not run Form_Load. A modeless Show
    // is still accepted behind a modal form when this form is already visible or is itself on the
    // modal stack.
    if (modal != vbModeless) {
        if (loaded_ && visible_) Raise(kErrAlreadyShown);
    } else if (rt.TopModal() && !rt.InModalStack(this) && !visible_) {
        Raise(kErrModelessOverModal);
    }
    Load();
    if (!loaded_) return;  // it unloaded itself in Form_Load

    if (!visible_) {
        // Centring waits until after Load, so a size set in Form_Load counts, and comes before
        // FormShown, so the window appears in its final place.
        if (s_.startUpPosition == vbStartUpScreen) CenterOnScreen();
        visible_ = true;
        modal_ = modal != vbModeless;
        Be().FormShown(*this, modal_);
        FireResize();
    }

    if (modal == vbModeless) {
        // Behind a modal form a window cannot become the active one.
        Form* top = rt.TopModal();
        if (top && top != this) return;
        if (loaded_ && visible_) rt.Activate(this);
        if (loaded_ && visible_) EnsureFocus();
        return;
    }

    // Read before this form is activated; afterwards the active form would be this one and the
    // owner would be lost.
    Form* owner = rt.ActiveForm();
    rt.PushModal(this);
    try {
        if (loaded_ && visible_) rt.Activate(this);
        if (loaded_ && visible_) EnsureFocus();
        if (loaded_ && visible_) Be().RunModal(*this);
    } catch (...) {
        rt.PopModal(this);
        modal_ = false;
        throw;
    }
    rt.PopModal(this);
    modal_ = false;
    // The owner becomes active again when the modal form was closed; its
    // Activate runs once the handler that showed the modal form returned.
    if (owner && owner != this && owner->IsLoaded() && owner->Visible())
        rt.Reactivate(owner);
    else if (rt.ActiveForm() == this || rt.ActiveForm() == nullptr)
        rt.ActivateNext(this);
}

void Form::Hide() {
    // Hiding a form that is not loaded loads it without showing it, so Form_Load runs.
    if (!loaded_) Load();
    if (!visible_) return;
    visible_ = false;
    Be().FormHidden(*this);
    auto& rt = Runtime::Get();
    // A form on the modal stack is left alone here: Show chooses the next active form once
    // RunModal has returned.
    if (rt.ActiveForm() == this && !rt.InModalStack(this)) rt.ActivateNext(this);
}

bool Form::Unload(int reason) {
    // True means that the form is not loaded any more, so unloading twice succeeds. A call from
    // inside the form's own unload handlers answers false instead of starting again.
    if (!loaded_) return true;
    if (unloading_) return false;
    unloading_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{unloading_};

    int cancel = 0;
    Form_QueryUnload(cancel, reason);
    // A Cancel set by the Form_ handler ends the matter; the listeners are then not asked.
    if (cancel == 0) QueryUnload(cancel, reason);
    // A handler can also have dropped the form through DropSilently; the answer is then true,
    // whatever Cancel says.
    if (cancel != 0 || !loaded_) return !loaded_;
    cancel = 0;
    Form_Unload(cancel);
    if (cancel == 0) UnloadEvent(cancel);
    if (cancel != 0 || !loaded_) return !loaded_;

    if (active_) active_->FocusLeaving();
    active_ = nullptr;
    // The flags go down before the calls that follow, so the backend sees a closed form and
    // RestoreDesign cannot send changes through Notify. wasVisible keeps the fact needed for
    // FormHidden.
    bool wasVisible = visible_;
    visible_ = false;
    loaded_ = false;
    if (wasVisible) Be().FormHidden(*this);
    RestoreDesign();
    Runtime::Get().FormGone(this);
    Be().FormUnloaded(*this);
    return true;
}

void Form::DropSilently() {
    // Leaves the backend and the Runtime's modal stack and active form untouched; only the form's
    // own state is reset.
    if (!loaded_ && !visible_) return;
    loaded_ = false;
    visible_ = false;
    modal_ = false;
    active_ = nullptr;
    RestoreDesign();
}

void Form::Refresh() {
    if (!loaded_) return;
    Be().Repaint(*this, nullptr);
    if (!autoRedraw_) FirePaint();
}

void Form::SetFocus() {
    if (!loaded_ || !visible_ || !s_.enabled) InvalidCall();
    Runtime::Get().Activate(this);
}

void Form::ZOrder(int) { Notify(Prop::ZOrder); }

// ---------------------------------------------------------------------------
// Controls and focus

Control* Form::FindControl(const std::string& name) const {
    for (Control* c : controls_)
        if (c->Name() == name) return c;
    return nullptr;
}

void Form::AddControl(Control* c) {
    int tabbed = 0;
    for (Control* o : controls_)
        if (o->TabIndex() >= 0) ++tabbed;
    controls_.push_back(c);
    // The new control goes to the end of the tab order: with indexes 0, 1 and 2 taken it gets 3. A
    // Line is given no index.
    if (c->Kind() != ControlKind::Line) c->SetTabIndexRaw(tabbed);
    c->SetZRaw(NextZ());
}

void Form::RemoveControl(Control* c) {
    std::erase(controls_, c);
    // The pointer must not outlive the control's membership in the form; no focus events are
    // raised here.
    if (active_ == c) active_ = nullptr;
}

void Form::MoveInTabOrder(Control* c, int index) {
    // A negative index means that the control takes no part in the tab order.
    if (c->TabIndex() < 0) return;
    std::vector<Control*> order;
    for (Control* o : controls_)
        if (o->TabIndex() >= 0 && o != c) order.push_back(o);
    std::stable_sort(order.begin(), order.end(), [](Control* a, Control* b) { return a->TabIndex() < b->TabIndex(); });
    // The position counts without the moved control: D moved to 1 in A, B, C, D gives A, D, B, C,
    // renumbered 0 to 3. An index of 9 is clamped to 3, the end, and a negative one to the front.
    index = std::clamp(index, 0, static_cast<int>(order.size()));
    order.insert(order.begin() + index, c);
    for (size_t i = 0; i < order.size(); ++i) order[i]->SetTabIndexRaw(static_cast<int>(i));
}

std::vector<Control*> Form::TabOrder() const {
    std::vector<Control*> order;
    // Usability is not tested here, so callers must check IsUsable themselves.
    for (Control* c : controls_)
        if (c->TabIndex() >= 0 && c->CanTakeFocus()) order.push_back(c);
    std::stable_sort(order.begin(), order.end(), [](Control* a, Control* b) { return a->TabIndex() < b->TabIndex(); });
    return order;
}

bool Form::FocusTo(Control* c) {
    if (c == active_) return true;
    // A null control is accepted and leaves the form without an active control.
    if (c && (!c->CanTakeFocus() || !c->IsUsable())) return false;
    Control* old = active_;
    // FocusLeaving runs while the old control is still the active one; LostFocus and GotFocus run
    // after the switch, so both see the new one.
    if (old) old->FocusLeaving();
    active_ = c;
    if (loaded_) Be().FocusChanged(*this, c);
    if (old) old->LostFocus();
    // LostFocus may have moved the focus on or unloaded the form, and GotFocus must not reach a
    // control that no longer has it.
    if (c && active_ == c && loaded_) c->GotFocus();
    return true;
}

void Form::FocusNext(bool backwards) {
    auto order = TabOrder();
    std::vector<Control*> usable;
    // The active control is kept even when it is no tab stop, because the step starts from its
    // place.
    for (Control* c : order)
        if ((c->TabStop() || c == active_) && c->IsUsable()) usable.push_back(c);
    if (usable.empty()) return;
    auto it = std::find(usable.begin(), usable.end(), active_);
    size_t n = usable.size();
    size_t i;
    if (it == usable.end())
        i = backwards ? n - 1 : 0;
    else {
        size_t cur = static_cast<size_t>(it - usable.begin());
        // Adding n before the remainder keeps the unsigned value from wrapping: from 0 among 4,
        // backwards gives 3, the last.
        i = backwards ? (cur + n - 1) % n : (cur + 1) % n;
    }
    // A control that is not a tab stop keeps the focus only by a click.
    for (size_t k = 0; k < n; ++k) {
        Control* cand = usable[(backwards ? i + n - k : i + k) % n];
        if (cand->TabStop()) {
            FocusTo(cand);
            return;
        }
    }
}

void Form::FocusAwayFrom(Control* c) {
    if (!loaded_ || !active_) return;
    bool inside = false;
    // Walks up the containers, so hiding or disabling a frame also moves the focus off a control
    // inside it.
    for (Control* p = active_; p; p = p->Container())
        if (p == c) inside = true;
    if (!inside) return;
    auto order = TabOrder();
    auto pos = std::find(order.begin(), order.end(), active_);
    size_t n = order.size();
    size_t start = pos == order.end() ? 0 : static_cast<size_t>(pos - order.begin());
    for (size_t k = 1; k <= n; ++k) {
        // Goes once round from the place after the active control: with 4 controls and start 2 it
        // tries 3, 0, 1, 2. An empty order skips the loop, so there is no division by zero.
        Control* cand = order[(start + k) % n];
        if (cand != active_ && cand->TabStop() && cand->IsUsable()) {
            FocusTo(cand);
            return;
        }
    }
    FocusTo(nullptr);
}

void Form::EnsureFocus() {
    if (active_ && active_->IsUsable()) return;
    for (Control* c : TabOrder()) {
        if (c->TabStop() && c->IsUsable()) {
            FocusTo(c);
            return;
        }
    }
    // With no control to take the focus, the form itself receives the event.
    Form_GotFocus();
    GotFocus();
}

// ---------------------------------------------------------------------------
// Events

void Form::FireKeyDown(int& keyCode, int shift) {
    Form_KeyDown(keyCode, shift);
    // A handler that sets the code to 0 swallows the key: listeners do not get it, and the caller
    // sees the 0 through the reference.
    if (keyCode != 0) KeyDown(keyCode, shift);
}

void Form::FireKeyPress(int& keyAscii) {
    Form_KeyPress(keyAscii);
    if (keyAscii != 0) KeyPress(keyAscii);
}

void Form::FireKeyUp(int& keyCode, int shift) {
    Form_KeyUp(keyCode, shift);
    if (keyCode != 0) KeyUp(keyCode, shift);
}

void Form::FireResize() {
    Form_Resize();
    Resize();
}

void Form::FirePaint() {
    Form_Paint();
    Paint();
}

void Form::FireMouse(int which, int button, int shift, double x, double y) {
    switch (which) {
        case 0:
            Form_MouseDown(button, shift, x, y);
            MouseDown(button, shift, x, y);
            break;
        case 1:
            Form_MouseMove(button, shift, x, y);
            MouseMove(button, shift, x, y);
            break;
        default:
            Form_MouseUp(button, shift, x, y);
            MouseUp(button, shift, x, y);
            break;
    }
}

void Form::FireClick() {
    Form_Click();
    Click();
}

void Form::FireDblClick() {
    Form_DblClick();
    DblClick();
}

void Form::FireActivate() {
    Form_Activate();
    // Form_Activate may have unloaded the form, and its listeners are then left out.
    if (loaded_) Activate();
}

void Form::FireDeactivate() {
    Form_Deactivate();
    Deactivate();
}

}  // namespace forms
