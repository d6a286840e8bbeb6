/*
 * Holds the behaviour shared by the controls on a form: a state struct filled at construction,
 * setters that store a change and tell the backend, and queries that climb the chain of
 * containers. Notifications pass through Changed, which stays quiet until the form is loaded.
 * Focus, tab order and drawing order belong to the form, so those calls are handed to it. Saving
 * the design copies the whole state, and restoring puts it back without notifications or events.
 */
#include "platform/forms/controls.h"

#include <algorithm>

#include "platform/forms/error.h"
#include "platform/forms/runtime.h"

namespace forms {

// ---------------------------------------------------------------------------
// Control

Control::Control(Form* owner, ControlKind kind, std::string name, Geometry g, const Design& d)
    : form_(owner), kind_(kind), name_(std::move(name)) {
    s_.geo = g;
    s_.font = owner->Font();
    // Defaults by kind come before the design values, so that a design colour wins over them.
    switch (kind) {
        case ControlKind::TextBox:
        case ControlKind::ComboBox:
        case ControlKind::Spread:
        case ControlKind::DTPicker:
            s_.fore = vbWindowText;
            s_.back = vbWindowBackground;
            break;
        case ControlKind::Label:
        case ControlKind::Frame:
        case ControlKind::Line: s_.tabStop = false; break;
        default: break;
    }
    if (d.tag) s_.tag = *d.tag;
    if (d.font) s_.font = *d.font;
    if (d.fore) s_.fore = *d.fore;
    if (d.back) s_.back = *d.back;
    if (d.hidden) s_.visible = false;
    if (d.disabled) s_.enabled = false;
    if (d.noTabStop) s_.tabStop = false;
    if (d.mousePointer) s_.mousePointer = *d.mousePointer;
    // A container must be a frame or picture box of the same form. The check runs before
    // AddControl, so a refused control is not registered.
    if (d.container) {
        // Containers are declared before the controls they hold.
        if (!d.container->IsContainer() || &d.container->Parent() != owner) RaiseInvalidContainer(name_);
        s_.container = d.container;
    }
    // Comes last, when the base state is complete. The derived part isn't built yet, so virtual
    // calls made on the control from here reach Control's own versions.
    owner->AddControl(this);
}

// The form must outlive its controls, since it is called here.
Control::~Control() { form_->RemoveControl(this); }

std::string Control::TypeName() const {
    switch (kind_) {
        case ControlKind::CommandButton: return "CommandButton";
        case ControlKind::TextBox: return "TextBox";
        case ControlKind::Label: return "Label";
        case ControlKind::CheckBox: return "CheckBox";
        case ControlKind::OptionButton: return "OptionButton";
        case ControlKind::ComboBox: return "ComboBox";
        case ControlKind::Frame: return "Frame";
        case ControlKind::PictureBox: return "PictureBox";
        case ControlKind::Line: return "Line";
        case ControlKind::Spread: return "vaSpread";
        case ControlKind::DTPicker: return "DTPicker";
        case ControlKind::TabStrip: return "TabStrip";
        case ControlKind::PageView: return "ARViewer2";
    }
    return "Control";
}

void Control::Changed(Prop p) {
    if (form_->IsLoaded()) Runtime::Get().backend().ControlChanged(*this, p);
}

void Control::SetTag(std::string tag) { SetProp(s_.tag, std::move(tag), Prop::Tag); }

void Control::SetEnabled(bool on) {
    // The new value is stored before the focus is moved, so IsUsable already answers false for
    // this control.
    if (SetProp(s_.enabled, on, Prop::Enabled) && !on) form_->FocusAwayFrom(this);
}

void Control::SetVisible(bool on) {
    if (SetProp(s_.visible, on, Prop::Visible) && !on) form_->FocusAwayFrom(this);
}

void Control::Move(double left, double top, double width, double height) {
    Moved moved = Place(s_.geo, left, top, width, height);
    if (moved == Moved::Nothing) return;
    Changed(Prop::Geometry);
    // A pure move tells the backend but skips Resized.
    if (moved == Moved::Size) Resized();
}

void Control::SetFont(const forms::Font& f) { SetProp(s_.font, f, Prop::Font); }

void Control::SetFontName(const std::string& name) { SetFontPart(&Font::Name, name); }
void Control::SetFontSize(double size) { SetFontPart(&Font::Size, size); }
void Control::SetFontBold(bool on) { SetFontPart(&Font::Bold, on); }
void Control::SetFontItalic(bool on) { SetFontPart(&Font::Italic, on); }
void Control::SetFontUnderline(bool on) { SetFontPart(&Font::Underline, on); }

void Control::SetForeColor(Color c) { SetProp(s_.fore, c, Prop::ForeColor); }

void Control::SetBackColor(Color c) { SetProp(s_.back, c, Prop::BackColor); }

void Control::SetTabStop(bool on) { SetProp(s_.tabStop, on, Prop::TabStop); }

void Control::SetTabIndex(int index) {
    // A negative stored index marks a control outside the tab order, which can't be given a place
    // here.
    if (s_.tabIndex < 0) Raise(kErrInvalidCall);
    if (index < 0) Raise(kErrInvalidPropertyValue);
    form_->MoveInTabOrder(this, index);
    Changed(Prop::TabIndex);
}

void Control::SetMousePointer(int pointer) { SetProp(s_.mousePointer, pointer, Prop::MousePointer); }

void Control::SetContainer(Control* container) {
    if (container) {
        if (!container->IsContainer() || &container->Parent() != form_) Raise(kErrInvalidCall);
        // Climbs from the new container to the form. Meeting this control would close a loop, and
        // walks such as IsShown and FormX would never end.
        for (Control* p = container; p; p = p->Container())
            if (p == this) Raise(kErrInvalidCall);
    }
    SetProp(s_.container, container, Prop::Container);
}

void Control::ZOrder(int position) {
    // Values other than vbSendToBack bring the control to the front.
    s_.z = position == vbSendToBack ? form_->FirstZ() : form_->NextZ();
    Changed(Prop::ZOrder);
}

void Control::SetFocus() {
    if (!form_->IsLoaded() || !form_->Visible() || !CanTakeFocus() || !IsUsable()) Raise(kErrInvalidCall);
    form_->FocusTo(this);
}

void Control::Refresh() {
    if (form_->IsLoaded()) Runtime::Get().backend().Repaint(*form_, this);
    // Without AutoRedraw the Paint handlers are run as well, whether or not the form is loaded.
    if (auto* pic = dynamic_cast<PictureBox*>(this); pic && !pic->AutoRedraw()) pic->Paint();
}

bool Control::HasFocus() const { return form_->ActiveControl() == this; }

bool Control::CanTakeFocus() const {
    return kind_ != ControlKind::Label && kind_ != ControlKind::Frame && kind_ != ControlKind::Line;
}

bool Control::IsShown() const {
    for (const Control* c = this; c; c = c->Container())
        if (!c->Visible()) return false;
    return form_->IsLoaded() && form_->Visible();
}

bool Control::IsUsable() const {
    if (!IsShown() || !form_->Enabled()) return false;
    for (const Control* c = this; c; c = c->Container())
        if (!c->Enabled()) return false;
    return true;
}

double Control::FormX() const {
    double x = Left();
    // Adds up the container chain: a control at 100 in a picture box at 500 with an inset of 30
    // gives 630. The control's own inset is left out.
    for (const Control* c = Container(); c; c = c->Container()) x += c->Left() + c->InsetX();
    return x;
}

double Control::FormY() const {
    double y = Top();
    for (const Control* c = Container(); c; c = c->Container()) y += c->Top() + c->InsetY();
    return y;
}

void Control::SaveDesign() { design_ = s_; }
// tabEndsCode_ isn't part of the state, so it keeps its run-time value after a restore.
void Control::RestoreDesign() { s_ = design_; }
void Control::DefaultKeyDown(int, int) {}
void Control::DefaultKeyPress(int) {}
void Control::DefaultKeyUp(int, int) {}
void Control::UserClick() { Click(); }

}  // namespace forms
