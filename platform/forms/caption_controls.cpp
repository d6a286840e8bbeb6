/*
 * Gives captioned controls their value changes, key handling and the saving and restoring of
 * design values. Setters store through SetProp or report with Changed; for check boxes and option
 * buttons a change can then run Click, whether it came from code or from the user. Option buttons
 * in one container also switch each other off. SaveDesign and RestoreDesign call the base class
 * first and then copy the fields directly, so these copies report no change and run no Click.
 */
#include "platform/forms/controls.h"

#include "platform/forms/error.h"
#include "platform/forms/internal.h"
#include "platform/forms/keys.h"

namespace forms {

// ---------------------------------------------------------------------------
// CaptionControl

CaptionControl::CaptionControl(Form* owner, ControlKind kind, std::string name, Geometry g, const Design& d)
    : Control(owner, kind, std::move(name), g, d) {
    if (d.caption) caption_ = *d.caption;
}

void CaptionControl::SetCaption(std::string caption) {
    if (SetProp(caption_, std::move(caption), Prop::Caption)) CaptionChanged();
}

char32_t CaptionControl::AccessKey() const {
    // Decoded first so that a letter of several bytes after the ampersand counts as one character.
    auto text = DecodeUtf8(caption_);
    // Stops one short of the end, so a lone ampersand there gives no key. In A&&B&Save the pair is
    // skipped and S is the answer.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != U'&') continue;
        if (text[i + 1] == U'&') {
            ++i;
            continue;
        }
        return UpperAscii(text[i + 1]);
    }
    return 0;
}

void CaptionControl::SaveDesign() {
    Control::SaveDesign();
    designCaption_ = caption_;
}

void CaptionControl::RestoreDesign() {
    Control::RestoreDesign();
    caption_ = designCaption_;
}

// ---------------------------------------------------------------------------
// CommandButton

CommandButton::CommandButton(Form* owner, std::string name, Geometry g, const Design& d)
    : CaptionControl(owner, ControlKind::CommandButton, std::move(name), g, d) {}

void CommandButton::DefaultKeyDown(int keyCode, int shift) {
    // Shift alone does not stop the click; Ctrl or Alt does.
    if ((keyCode == vbKeyReturn || keyCode == vbKeySpace) && (shift & (vbCtrlMask | vbAltMask)) == 0) Click();
}

// ---------------------------------------------------------------------------
// Label

Label::Label(Form* owner, std::string name, Geometry g, const Design& d)
    : CaptionControl(owner, ControlKind::Label, std::move(name), g, d) {
    if (d.alignment) s_.alignment = *d.alignment;
    if (d.borderStyle) s_.borderStyle = *d.borderStyle;
}

void Label::SetAlignment(int a) {
    if (a < 0 || a > 2) Raise(kErrInvalidPropertyValue);
    SetProp(s_.alignment, a, Prop::Alignment);
}

void Label::SetBorderStyle(int b) { SetProp(s_.borderStyle, b, Prop::BorderStyle); }

void Label::SaveDesign() {
    CaptionControl::SaveDesign();
    design_ = s_;
}

void Label::RestoreDesign() {
    CaptionControl::RestoreDesign();
    s_ = design_;
}

// ---------------------------------------------------------------------------
// CheckBox

CheckBox::CheckBox(Form* owner, std::string name, Geometry g, const Design& d)
    : CaptionControl(owner, ControlKind::CheckBox, std::move(name), g, d) {
    if (d.value) {
        if (*d.value < 0 || *d.value > 2) Raise(kErrInvalidPropertyValue);
        // Stored directly, so a design value runs no Click.
        value_ = *d.value;
    }
}

void CheckBox::SetValue(int v) {
    if (v < 0 || v > 2) Raise(kErrInvalidPropertyValue);
    if (SetProp(value_, v, Prop::Value)) Click();
}

// Value 2 also goes to checked: 0 gives 1, 1 gives 0, 2 gives 1.
void CheckBox::UserClick() { SetValue(value_ == vbChecked ? vbUnchecked : vbChecked); }

void CheckBox::DefaultKeyUp(int keyCode, int shift) {
    if (keyCode == vbKeySpace && shift == 0) UserClick();
}

void CheckBox::SaveDesign() {
    CaptionControl::SaveDesign();
    design_ = value_;
}

void CheckBox::RestoreDesign() {
    CaptionControl::RestoreDesign();
    value_ = design_;
}

// ---------------------------------------------------------------------------
// OptionButton

OptionButton::OptionButton(Form* owner, std::string name, Geometry g, const Design& d)
    : CaptionControl(owner, ControlKind::OptionButton, std::move(name), g, d) {
    if (d.value && *d.value != 0) {
        value_ = true;
        SelectExclusive();
    }
}

// Turns off the other option buttons of the same form and container. They report the changed value
// but get no Click.
void OptionButton::SelectExclusive() {
    for (Control* c : Parent().Controls()) {
        if (c == this || c->Kind() != ControlKind::OptionButton || c->Container() != Container()) continue;
        auto* o = static_cast<OptionButton*>(c);
        if (o->value_) {
            o->value_ = false;
            o->Changed(Prop::Value);
        }
    }
}

void OptionButton::SetValue(bool on) {
    if (value_ == on) return;
    // The others go off first, so a Click handler finds them already cleared. Turning a button off
    // selects no other and runs no Click.
    if (on) SelectExclusive();
    value_ = on;
    Changed(Prop::Value);
    if (on) Click();
}

// A click on the selected button still runs Click, which SetValue would skip because the value
// stays the same.
void OptionButton::UserClick() {
    if (value_)
        Click();
    else
        SetValue(true);
}

void OptionButton::SaveDesign() {
    CaptionControl::SaveDesign();
    design_ = value_;
}

void OptionButton::RestoreDesign() {
    CaptionControl::RestoreDesign();
    // Leaves the other buttons alone, as each one restores its own saved value.
    value_ = design_;
}

// ---------------------------------------------------------------------------
// Frame

Frame::Frame(Form* owner, std::string name, Geometry g, const Design& d)
    : CaptionControl(owner, ControlKind::Frame, std::move(name), g, d) {}

}  // namespace forms
