/*
 * Implements the controls of a form on a common base: buttons, labels, text and combo boxes,
 * frames, pictures, lines, date pickers and tab strips. A typical setter checks its value, stores
 * it, tells the backend through Changed and then fires the control's event, so handlers find the
 * new state in place. User input enters through the Default key methods and the User methods.
 * Classes with their own state save and restore it after calling their base, and a restore is
 * silent. Text is stored as UTF-8 but edited as decoded characters.
 */
#include "platform/forms/controls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/forms/keys.h"
#include "platform/forms/runtime.h"
#include "platform/forms/error.h"

namespace forms {

namespace {

Backend& Be() { return Runtime::Get().backend(); }

// These serve as guards: the code after a failed check is not reached, so the setters that check
// first leave the state as it was.
[[noreturn]] void InvalidCall() { Raise(kErrInvalidCall); }
[[noreturn]] void InvalidValue() { Raise(kErrInvalidPropertyValue); }

// Folds ASCII letters only: 'a' (97) becomes 65, while other characters, accented or Korean, come
// back unchanged.
char32_t Upper(char32_t c) { return (c >= U'a' && c <= U'z') ? c - 32 : c; }

}  // namespace

// ---------------------------------------------------------------------------
// Control

Control::Control(Form* owner, ControlKind kind, std::string name, Geometry g, const Design& d)
    : form_(owner), kind_(kind), name_(std::move(name)) {
    s_.geo = g;
    s_.font = owner->Font();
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
        case ControlKind::Line:
            s_.tabStop = false;
            break;
        default:
            break;
    }
    if (d.tag) s_.tag = *d.tag;
    if (d.font) s_.font = *d.font;
    if (d.fore) s_.fore = *d.fore;
    if (d.back) s_.back = *d.back;
    if (d.hidden) s_.visible = false;
    if (d.disabled) s_.enabled = false;
    // The design can take the tab stop away but not give it to a kind that starts without one.
    if (d.noTabStop) s_.tabStop = false;
    if (d.mousePointer) s_.mousePointer = *d.mousePointer;
    if (d.container) {
        // Containers are declared before the controls they hold.
        if (!d.container->IsContainer() || &d.container->Parent() != owner)
            RaiseInvalidContainer(name_);
        s_.container = d.container;
    }
    // The form sees a finished base state here, but the object is still just a Control, so
    // overrides in derived classes are not yet in effect.
    owner->AddControl(this);
}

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
    }
    return "Control";
}

void Control::Changed(Prop p) {
    if (form_->IsLoaded()) Be().ControlChanged(*this, p);
}

void Control::SetTag(std::string tag) { SetProp(s_.tag, std::move(tag), Prop::Tag); }

void Control::SetEnabled(bool on) {
    if (SetProp(s_.enabled, on, Prop::Enabled) && !on) form_->FocusAwayFrom(this);
}

void Control::SetVisible(bool on) {
    if (SetProp(s_.visible, on, Prop::Visible) && !on) form_->FocusAwayFrom(this);
}

void Control::Move(double left, double top, double width, double height) {
    // Negative sizes become 0 before the comparison, so a width of -5 on a control of width 0
    // counts as no change.
    Geometry g{left, top, width < 0 ? 0 : width, height < 0 ? 0 : height};
    bool sized = g.Width != s_.geo.Width || g.Height != s_.geo.Height;
    if (g.Left == s_.geo.Left && g.Top == s_.geo.Top && !sized) return;
    s_.geo = g;
    Changed(Prop::Geometry);
    if (sized) Resized();
}

void Control::SetFont(const forms::Font& f) { SetProp(s_.font, f, Prop::Font); }

// These setters build a full font from the current one with one part replaced, so SetFont compares
// whole fonts and drops a change that alters nothing.
void Control::SetFontName(const std::string& name) { SetFontPart(&Font::Name, name); }
void Control::SetFontSize(double size) { SetFontPart(&Font::Size, size); }
void Control::SetFontBold(bool on) { SetFontPart(&Font::Bold, on); }
void Control::SetFontItalic(bool on) { SetFontPart(&Font::Italic, on); }
void Control::SetFontUnderline(bool on) { SetFontPart(&Font::Underline, on); }

void Control::SetForeColor(Color c) { SetProp(s_.fore, c, Prop::ForeColor); }

void Control::SetBackColor(Color c) { SetProp(s_.back, c, Prop::BackColor); }

void Control::SetTabStop(bool on) { SetProp(s_.tabStop, on, Prop::TabStop); }

void Control::SetTabIndex(int index) {
    if (s_.tabIndex < 0) InvalidCall();
    if (index < 0) InvalidValue();
    form_->MoveInTabOrder(this, index);
    Changed(Prop::TabIndex);
}

void Control::SetMousePointer(int pointer) { SetProp(s_.mousePointer, pointer, Prop::MousePointer); }

void Control::SetContainer(Control* container) {
    if (container) {
        if (!container->IsContainer() || &container->Parent() != form_) InvalidCall();
        // Climbs from the new container towards the form. If this control is met, as when a frame
        // is put into a picture box it holds, the chain would become a loop and IsShown, IsUsable,
        // FormX and FormY could run without end.
        for (Control* p = container; p; p = p->Container())
            if (p == this) InvalidCall();
    }
    SetProp(s_.container, container, Prop::Container);
}

void Control::ZOrder(int position) {
    s_.z = position == vbSendToBack ? form_->FirstZ() : form_->NextZ();
    Changed(Prop::ZOrder);
}

void Control::SetFocus() {
    if (!form_->IsLoaded() || !form_->Visible() || !CanTakeFocus() || !IsUsable()) InvalidCall();
    form_->FocusTo(this);
}

void Control::Refresh() {
    if (form_->IsLoaded()) Be().Repaint(*form_, this);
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
    for (const Control* c = Container(); c; c = c->Container()) x += c->Left() + c->InsetX();
    return x;
}

double Control::FormY() const {
    double y = Top();
    for (const Control* c = Container(); c; c = c->Container()) y += c->Top() + c->InsetY();
    return y;
}

// Copies the whole state, including container, tab index and drawing order. tabEndsCode_ lies
// outside it.
void Control::SaveDesign() { design_ = s_; }
void Control::RestoreDesign() { s_ = design_; }
void Control::DefaultKeyDown(int, int) {}
void Control::DefaultKeyPress(int) {}
void Control::DefaultKeyUp(int, int) {}
void Control::UserClick() { Click(); }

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
    auto text = DecodeUtf8(caption_);
    // Testing i + 1 keeps a trailing ampersand from being read as a key. It also covers an empty
    // caption, where size - 1 would wrap around.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != U'&') continue;
        // Two ampersands stand for a literal one, so both are skipped: "R&&D &x" gives 'X'.
        if (text[i + 1] == U'&') {
            ++i;
            continue;
        }
        return Upper(text[i + 1]);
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
    // Enter and Space click on key down, with or without Shift; Ctrl or Alt blocks it.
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
    if (a < 0 || a > 2) InvalidValue();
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
// TextBox

TextBox::TextBox(Form* owner, std::string name, Geometry g, const Design& d)
    : Control(owner, ControlKind::TextBox, std::move(name), g, d) {
    if (d.text) s_.text = *d.text;
    if (d.maxLength) s_.maxLength = *d.maxLength;
    if (d.alignment) s_.alignment = *d.alignment;
    if (d.passwordChar) s_.passwordChar = *d.passwordChar;
    s_.locked = d.locked;
    s_.multiLine = d.multiLine;
    // The caret starts at the end. Positions in this class count characters, not bytes: "가나" takes
    // 6 bytes but gives 2.
    s_.selStart = static_cast<int>(DecodeUtf8(s_.text).size());
}

// Text set by code ignores Locked and MaxLength, which bind user input. The selection is reset
// with the text, since old positions could lie beyond the new end and break SelText.
void TextBox::SetText(std::string text) {
    if (s_.text == text) return;
    s_.text = std::move(text);
    s_.selStart = static_cast<int>(DecodeUtf8(s_.text).size());
    s_.selLength = 0;
    Changed(Prop::Text);
    Change();
}

void TextBox::SetMaxLength(int n) {
    if (n < 0) InvalidValue();
    // Text already longer is left as it is; the limit applies to later user input, and 0 means
    // none.
    SetProp(s_.maxLength, n, Prop::MaxLength);
}

void TextBox::SetAlignment(int a) {
    if (a < 0 || a > 2) InvalidValue();
    SetProp(s_.alignment, a, Prop::Alignment);
}

void TextBox::SetPasswordChar(std::string ch) { SetProp(s_.passwordChar, std::move(ch), Prop::PasswordChar); }

void TextBox::SetLocked(bool on) { SetProp(s_.locked, on, Prop::Locked); }

void TextBox::SetSelStart(int pos) {
    int len = static_cast<int>(DecodeUtf8(s_.text).size());
    if (pos < 0) InvalidValue();
    // Positions past the end go to the end. The selection is dropped here, so set the start before
    // the length.
    s_.selStart = std::min(pos, len);
    s_.selLength = 0;
    Changed(Prop::Selection);
}

void TextBox::SetSelLength(int n) {
    int len = static_cast<int>(DecodeUtf8(s_.text).size());
    if (n < 0) InvalidValue();
    // Keeps selStart + selLength within the text: 5 characters, start 3 and a request of 10 give
    // 2.
    s_.selLength = std::min(n, len - s_.selStart);
    Changed(Prop::Selection);
}

// Relies on selStart not exceeding the text length, as substr throws otherwise. For that reason
// the methods that change the text set the selection with it.
std::string TextBox::SelText() const {
    auto t = DecodeUtf8(s_.text);
    return EncodeUtf8(t.substr(static_cast<size_t>(s_.selStart), static_cast<size_t>(s_.selLength)));
}

void TextBox::SetSelText(const std::string& text) {
    auto t = DecodeUtf8(s_.text);
    auto ins = DecodeUtf8(text);
    // Replaces the selection, or inserts when it is empty. In "abcd" with start 1 and length 2,
    // "X" gives "aXd" and the caret at 2.
    t.replace(static_cast<size_t>(s_.selStart), static_cast<size_t>(s_.selLength), ins);
    Edit(t, s_.selStart + static_cast<int>(ins.size()));
}

std::string TextBox::DisplayText() const {
    if (s_.passwordChar.empty()) return s_.text;
    std::string out;
    // Repeats the password string once per character, so a multi-byte character still shows as one
    // mark.
    for (size_t i = 0, n = DecodeUtf8(s_.text).size(); i < n; ++i) out += s_.passwordChar;
    return out;
}

// Common end of user edits and SetSelText. The caret is an index into the new text and is stored
// before the events, so a Change handler can read or move it. Text that comes out the same reports
// just the selection and fires no Change.
void TextBox::Edit(const std::u32string& text, int caret) {
    std::string utf8 = EncodeUtf8(text);
    s_.selStart = caret;
    s_.selLength = 0;
    if (utf8 == s_.text) {
        Changed(Prop::Selection);
        return;
    }
    s_.text = std::move(utf8);
    Changed(Prop::Text);
    Change();
}

void TextBox::DefaultKeyDown(int keyCode, int shift) {
    auto t = DecodeUtf8(s_.text);
    int len = static_cast<int>(t.size());
    switch (keyCode) {
        case vbKeyDelete:
            // Locked stops Delete alone here; the cursor keys below still work.
            if (s_.locked || (shift & (vbCtrlMask | vbAltMask))) return;
            if (s_.selLength > 0)
                t.erase(static_cast<size_t>(s_.selStart), static_cast<size_t>(s_.selLength));
            else if (s_.selStart < len)
                t.erase(static_cast<size_t>(s_.selStart), 1);
            // With the caret at the end and nothing selected, nothing was erased; Edit then sees
            // equal text and fires no Change.
            Edit(t, s_.selStart);
            break;
        case vbKeyLeft:
            SetSelStart(std::max(0, s_.selStart - 1));
            break;
        case vbKeyRight:
            SetSelStart(std::min(len, s_.selStart + s_.selLength + 1));
            break;
        case vbKeyHome:
            SetSelStart(0);
            break;
        case vbKeyEnd:
            SetSelStart(len);
            break;
        default:
            break;
    }
}

void TextBox::DefaultKeyPress(int keyAscii) {
    if (s_.locked) return;
    auto t = DecodeUtf8(s_.text);
    if (keyAscii == vbKeyBack) {
        if (s_.selLength > 0) {
            t.erase(static_cast<size_t>(s_.selStart), static_cast<size_t>(s_.selLength));
            Edit(t, s_.selStart);
        } else if (s_.selStart > 0) {
            t.erase(static_cast<size_t>(s_.selStart - 1), 1);
            Edit(t, s_.selStart - 1);
        }
        return;
    }
    if (keyAscii < 32) {
        if (keyAscii == vbKeyReturn && s_.multiLine) {
            // Enter starts a new line in a multi-line box.
        } else {
            return;
        }
    }
    // Other control codes were turned away above, so Enter gets here just in a multi-line box. It
    // adds two characters, and both count towards MaxLength.
    std::u32string ins = keyAscii == vbKeyReturn ? U"\r\n" : std::u32string(1, static_cast<char32_t>(keyAscii));
    // Length after the edit, with the replaced selection taken off: 5 characters, 2 selected and 1
    // typed give 4, so typing over a selection works in a full box.
    int after = static_cast<int>(t.size()) - s_.selLength + static_cast<int>(ins.size());
    if (s_.maxLength > 0 && after > s_.maxLength) return;
    t.replace(static_cast<size_t>(s_.selStart), static_cast<size_t>(s_.selLength), ins);
    Edit(t, s_.selStart + static_cast<int>(ins.size()));
}

void TextBox::UserSetText(const std::string& text) {
    if (s_.locked) return;
    auto t = DecodeUtf8(text);
    // Input that is too long is cut here, not refused as a typed character is.
    if (s_.maxLength > 0 && static_cast<int>(t.size()) > s_.maxLength) t.resize(static_cast<size_t>(s_.maxLength));
    Edit(t, static_cast<int>(t.size()));
}

void TextBox::SaveDesign() {
    Control::SaveDesign();
    design_ = s_;
}

void TextBox::RestoreDesign() {
    Control::RestoreDesign();
    s_ = design_;
}

// ---------------------------------------------------------------------------
// CheckBox

CheckBox::CheckBox(Form* owner, std::string name, Geometry g, const Design& d)
    : CaptionControl(owner, ControlKind::CheckBox, std::move(name), g, d) {
    if (d.value) {
        if (*d.value < 0 || *d.value > 2) InvalidValue();
        value_ = *d.value;
    }
}

void CheckBox::SetValue(int v) {
    if (v < 0 || v > 2) InvalidValue();
    // Click fires for a change made by code too, so a Click handler that sets its own box to a
    // different value runs again.
    if (SetProp(value_, v, Prop::Value)) Click();
}

// From either of the other two values a click leads to checked, so a user's click can't produce
// the value 2.
void CheckBox::UserClick() { SetValue(value_ == vbChecked ? vbUnchecked : vbChecked); }

void CheckBox::DefaultKeyUp(int keyCode, int shift) {
    // Acts when the key is released, unlike CommandButton, which clicks on key down.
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
        // The base constructor has already set the container, so the group is known. Within a
        // group the button built last as on wins.
        SelectExclusive();
    }
}

void OptionButton::SelectExclusive() {
    for (Control* c : Parent().Controls()) {
        // A group is the option buttons with the same container; a null container groups those
        // placed directly on the form.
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
    // Clears the rest first, so that the group has one choice by the time this button's Click
    // runs.
    if (on) SelectExclusive();
    value_ = on;
    Changed(Prop::Value);
    if (on) Click();
}

void OptionButton::UserClick() {
    // SetValue ignores an unchanged value, so a click on the chosen button fires Click directly.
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
    value_ = design_;
}

// ---------------------------------------------------------------------------
// ComboBox

ComboBox::ComboBox(Form* owner, std::string name, Geometry g, const Design& d)
    : Control(owner, ControlKind::ComboBox, std::move(name), g, d) {
    if (d.style) {
        if (*d.style != vbComboDropdown && *d.style != vbComboSimple && *d.style != vbComboDropdownList)
            InvalidValue();
        s_.style = *d.style;
    }
    s_.items = d.items;
    // itemData has one entry per item. AddItem, RemoveItem and Clear must change both, or indexes
    // checked against the items would run past the item data.
    s_.itemData.assign(s_.items.size(), 0);
    if (d.text && s_.style != vbComboDropdownList) s_.text = *d.text;
    s_.locked = d.locked;
}

void ComboBox::AddItem(const std::string& item, int index) {
    int n = ListCount();
    if (index < -1 || index > n) InvalidCall();
    if (index == -1) index = n;
    s_.items.insert(s_.items.begin() + index, item);
    s_.itemData.insert(s_.itemData.begin() + index, 0);
    if (s_.listIndex >= index) ++s_.listIndex;
    Changed(Prop::List);
}

void ComboBox::RemoveItem(int index) {
    if (index < 0 || index >= ListCount()) InvalidCall();
    s_.items.erase(s_.items.begin() + index);
    s_.itemData.erase(s_.itemData.begin() + index);
    // Losing the chosen row leaves none chosen and fires no Click. Removing a row before it moves
    // the index down by one: 3 becomes 2.
    if (s_.listIndex == index) {
        s_.listIndex = -1;
        if (s_.style == vbComboDropdownList) s_.text.clear();
    } else if (s_.listIndex > index) {
        --s_.listIndex;
    }
    Changed(Prop::List);
}

void ComboBox::Clear() {
    s_.items.clear();
    s_.itemData.clear();
    s_.listIndex = -1;
    s_.text.clear();
    Changed(Prop::List);
}

const std::string& ComboBox::List(int index) const {
    static const std::string empty;
    if (index < 0 || index >= ListCount()) return empty;
    return s_.items[static_cast<size_t>(index)];
}

void ComboBox::SetList(int index, const std::string& item) {
    if (index < 0 || index >= ListCount()) InvalidCall();
    s_.items[static_cast<size_t>(index)] = item;
    // Keeps the shown text in step with the chosen row; neither Change nor Click is fired.
    if (index == s_.listIndex) s_.text = item;
    Changed(Prop::List);
}

long ComboBox::ItemData(int index) const {
    if (index < 0 || index >= ListCount()) InvalidCall();
    return s_.itemData[static_cast<size_t>(index)];
}

void ComboBox::SetItemData(int index, long data) {
    if (index < 0 || index >= ListCount()) InvalidCall();
    s_.itemData[static_cast<size_t>(index)] = data;
}

void ComboBox::SetListIndex(int index) {
    if (index < -1 || index >= ListCount()) InvalidValue();
    // Also ends the recursion when a Click handler sets the same row again.
    if (s_.listIndex == index) return;
    s_.listIndex = index;
    s_.text = index >= 0 ? s_.items[static_cast<size_t>(index)] : std::string();
    Changed(Prop::ListIndex);
    Click();
}

void ComboBox::SetText(const std::string& text) {
    if (s_.style == vbComboDropdownList) {
        auto it = std::find(s_.items.begin(), s_.items.end(), text);
        if (it == s_.items.end()) Raise(kErrTextReadOnly);
        SetListIndex(static_cast<int>(it - s_.items.begin()));
        return;
    }
    if (s_.text == text) return;
    s_.text = text;
    auto it = std::find(s_.items.begin(), s_.items.end(), text);
    // An exact match sets the row by itself, the first one if there are duplicates; otherwise none
    // is chosen. Click is not fired for this.
    s_.listIndex = it == s_.items.end() ? -1 : static_cast<int>(it - s_.items.begin());
    Changed(Prop::Text);
    Change();
}

void ComboBox::SetLocked(bool on) { SetProp(s_.locked, on, Prop::Locked); }

void ComboBox::UserSelect(int index) {
    if (s_.locked) return;
    if (index == s_.listIndex)
        Click();
    else
        SetListIndex(index);
}

void ComboBox::DefaultKeyPress(int keyAscii) {
    if (s_.locked) return;
    if (s_.style == vbComboDropdownList) {
        if (keyAscii < 32) return;
        char32_t want = Upper(static_cast<char32_t>(keyAscii));
        int n = ListCount();
        for (int k = 1; k <= n; ++k) {
            // The search starts after the chosen row and wraps, so repeating a letter steps
            // through its rows. With row 2 of 3 chosen the order is 0, 1, 2. An empty list skips
            // the loop, which keeps % n from dividing by zero.
            int i = (std::max(s_.listIndex, -1) + k) % n;
            auto item = DecodeUtf8(s_.items[static_cast<size_t>(i)]);
            if (!item.empty() && Upper(item[0]) == want) {
                SetListIndex(i);
                return;
            }
        }
        return;
    }
    auto t = DecodeUtf8(s_.text);
    if (keyAscii == vbKeyBack) {
        if (t.empty()) return;
        // There is no caret here, so typing and Backspace work at the end of the text. On decoded
        // characters Backspace takes a whole one, not a single UTF-8 byte.
        t.pop_back();
    } else if (keyAscii >= 32) {
        t.push_back(static_cast<char32_t>(keyAscii));
    } else {
        return;
    }
    std::string utf8 = EncodeUtf8(t);
    s_.text = utf8;
    auto it = std::find(s_.items.begin(), s_.items.end(), utf8);
    s_.listIndex = it == s_.items.end() ? -1 : static_cast<int>(it - s_.items.begin());
    Changed(Prop::Text);
    Change();
}

void ComboBox::DefaultKeyDown(int keyCode, int shift) {
    if (s_.locked || shift != 0) return;
    int n = ListCount();
    if (n == 0) return;
    if (keyCode == vbKeyDown) SetListIndex(std::min(n - 1, s_.listIndex + 1));
    if (keyCode == vbKeyUp && s_.listIndex > 0) SetListIndex(s_.listIndex - 1);
}

void ComboBox::SaveDesign() {
    Control::SaveDesign();
    design_ = s_;
}

void ComboBox::RestoreDesign() {
    Control::RestoreDesign();
    s_ = design_;
}

// ---------------------------------------------------------------------------
// Frame, PictureBox, Line

Frame::Frame(Form* owner, std::string name, Geometry g, const Design& d)
    : CaptionControl(owner, ControlKind::Frame, std::move(name), g, d) {}

PictureBox::PictureBox(Form* owner, std::string name, Geometry g, const Design& d)
    : Control(owner, ControlKind::PictureBox, std::move(name), g, d) {
    if (d.borderStyle) s_.borderStyle = *d.borderStyle;
    if (d.appearance) s_.appearance = *d.appearance;
    // autoRedraw_ belongs to Surface; the copy in s_ serves saving and restoring the design.
    autoRedraw_ = d.autoRedraw;
}

void PictureBox::SetBorderStyle(int b) {
    if (b < 0 || b > 1) InvalidValue();
    // The border takes room from the inner area, so ScaleWidth and ScaleHeight change though the
    // outer size doesn't.
    if (SetProp(s_.borderStyle, b, Prop::BorderStyle)) Resize();
}

void PictureBox::SetAppearance(int a) {
    if (a < 0 || a > 1) InvalidValue();
    SetProp(s_.appearance, a, Prop::Appearance);
}

double PictureBox::Border() const {
    if (s_.borderStyle == 0) return 0;
    // Appearance 1 has a border two pixels wide, otherwise it is one; the result is in twips.
    return s_.appearance == 1 ? 2.0 * kTwipsPerPixel : 1.0 * kTwipsPerPixel;
}

// Takes off the border on both sides: two pixels each make the inner area four pixels narrower.
// max keeps a box smaller than its borders from a negative size.
double PictureBox::ScaleWidth() const { return std::max(0.0, Width() - 2 * Border()); }
double PictureBox::ScaleHeight() const { return std::max(0.0, Height() - 2 * Border()); }
double PictureBox::InsetX() const { return Border(); }
double PictureBox::InsetY() const { return Border(); }

void PictureBox::SaveDesign() {
    Control::SaveDesign();
    // Must come before the copy, or the design would keep an old autoRedraw.
    s_.autoRedraw = autoRedraw_;
    design_ = s_;
}

void PictureBox::RestoreDesign() {
    Control::RestoreDesign();
    s_ = design_;
    autoRedraw_ = s_.autoRedraw;
    // What was drawn at run time isn't part of the design.
    drawing_.clear();
}

// For a line, g.Width and g.Height hold the second end point, not a size. The base gets the
// bounding box instead: 100, 200, 40, 260 gives Left 40, Top 200, Width 60 and Height 60, while s_
// keeps the points and so the direction.
Line::Line(Form* owner, std::string name, Geometry g, const Design& d)
    : Control(owner, ControlKind::Line, std::move(name),
              {std::min(g.Left, g.Width), std::min(g.Top, g.Height), std::abs(g.Width - g.Left),
               std::abs(g.Height - g.Top)},
              d) {
    s_.x1 = g.Left;
    s_.y1 = g.Top;
    s_.x2 = g.Width;
    s_.y2 = g.Height;
    if (d.fore) s_.color = *d.fore;
}

void Line::SetPoints(double x1, double y1, double x2, double y2) {
    s_ = {x1, y1, x2, y2, s_.color, s_.width};
    Control::Move(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1));
    // Move is silent when the box is unchanged, as when (0,0)-(10,10) becomes (0,10)-(10,0), so
    // the new points are reported here as well.
    Changed(Prop::Geometry);
}

void Line::SetBorderColor(Color c) { SetProp(s_.color, c, Prop::ForeColor); }

void Line::SetBorderWidth(int w) {
    if (w < 1) InvalidValue();
    SetProp(s_.width, w, Prop::BorderStyle);
}

void Line::SaveDesign() {
    Control::SaveDesign();
    design_ = s_;
}

void Line::RestoreDesign() {
    Control::RestoreDesign();
    s_ = design_;
}

// ---------------------------------------------------------------------------
// DTPicker

std::string FormatPickerDate(const vb::Date& d, const std::string& pattern) {
    // Walks the pattern run by run: a run of one letter is one field, and its length picks the
    // width. 2024-03-05 with "yy/M/dd" gives "24/3/05". Case matters: M is the month and m the
    // minute, H the 24-hour clock and h the 12-hour one.
    std::string out;
    char buf[16];
    size_t i = 0;
    // Counts the equal letters from i. The letter at i itself matches, so the result is at least 1
    // and the outer loop moves on.
    auto run = [&](char c) {
        size_t n = 0;
        while (i + n < pattern.size() && pattern[i + n] == c) ++n;
        return n;
    };
    while (i < pattern.size()) {
        char c = pattern[i];
        size_t n = 0;
        switch (c) {
            case 'y':
                n = run('y');
                // Three or more y give four digits. For 2005, "yy" gives 05 and "y" gives 5.
                if (n >= 3)
                    std::snprintf(buf, sizeof buf, "%04d", d.year);
                else
                    std::snprintf(buf, sizeof buf, n == 2 ? "%02d" : "%d", d.year % 100);
                break;
            case 'M':
                n = run('M');
                std::snprintf(buf, sizeof buf, n >= 2 ? "%02d" : "%d", d.month);
                break;
            case 'd':
                n = run('d');
                std::snprintf(buf, sizeof buf, n >= 2 ? "%02d" : "%d", d.day);
                break;
            case 'H':
                n = run('H');
                std::snprintf(buf, sizeof buf, n >= 2 ? "%02d" : "%d", d.hour);
                break;
            case 'h': {
                n = run('h');
                // Midnight and noon both read 12; 13 becomes 1.
                int h12 = d.hour % 12 == 0 ? 12 : d.hour % 12;
                std::snprintf(buf, sizeof buf, n >= 2 ? "%02d" : "%d", h12);
                break;
            }
            case 'm':
                n = run('m');
                std::snprintf(buf, sizeof buf, n >= 2 ? "%02d" : "%d", d.minute);
                break;
            case 's':
                n = run('s');
                std::snprintf(buf, sizeof buf, n >= 2 ? "%02d" : "%d", d.second);
                break;
            case 't':
                n = run('t');
                // The run length doesn't matter: "t" and "tt" both give AM or PM.
                std::snprintf(buf, sizeof buf, "%s", d.hour < 12 ? "AM" : "PM");
                break;
            default:
                // Other bytes are copied one at a time, which passes multi-byte UTF-8 characters
                // through whole, as their bytes never equal an ASCII letter. There is no quoting,
                // so a field letter can't appear as plain text.
                n = 1;
                buf[0] = c;
                buf[1] = 0;
                break;
        }
        out += buf;
        i += n;
    }
    return out;
}

DTPicker::DTPicker(Form* owner, std::string name, Geometry g, const Design& d)
    : Control(owner, ControlKind::DTPicker, std::move(name), g, d) {
    if (d.format) {
        s_.format = dtpCustom;
        s_.customFormat = *d.format;
    }
}

void DTPicker::SetValue(const vb::Date& v) {
    // Change fires for values set by code as well as by the user, since UserSetValue comes through
    // here too.
    if (SetProp(s_.value, v, Prop::Value)) Change();
}

void DTPicker::UserSetValue(const vb::Date& v) { SetValue(v); }

void DTPicker::SetFormat(int f) {
    if (f < dtpLongDate || f > dtpCustom) InvalidValue();
    SetProp(s_.format, f, Prop::Format);
}

// The pattern is stored whatever the format is, but Text uses it just with dtpCustom.
void DTPicker::SetCustomFormat(std::string f) { SetProp(s_.customFormat, std::move(f), Prop::Format); }

std::string DTPicker::Text() const {
    switch (s_.format) {
        case dtpLongDate: return FormatPickerDate(s_.value, "yyyy년 M월 d일");
        case dtpTime: return FormatPickerDate(s_.value, "HH:mm:ss");
        case dtpCustom: return FormatPickerDate(s_.value, s_.customFormat);
        default: return FormatPickerDate(s_.value, "yyyy-MM-dd");
    }
}

void DTPicker::SaveDesign() {
    Control::SaveDesign();
    design_ = s_;
}

void DTPicker::RestoreDesign() {
    Control::RestoreDesign();
    s_ = design_;
}

// ---------------------------------------------------------------------------
// TabStrip

TabStrip::TabStrip(Form* owner, std::string name, Geometry g, const Design& d)
    : Control(owner, ControlKind::TabStrip, std::move(name), g, d) {
    for (const auto& caption : d.items) s_.tabs.push_back({caption, ""});
    // Tab indexes count from 1, and a selected index of 0 means there is no selected tab.
    if (!s_.tabs.empty()) s_.selected = 1;
}

void TabStrip::AddTab(const std::string& caption, const std::string& key) {
    s_.tabs.push_back({caption, key});
    // The first tab added becomes the selected one without a Click.
    if (s_.selected == 0) s_.selected = 1;
    Changed(Prop::Tabs);
}

void TabStrip::ClearTabs() {
    s_.tabs.clear();
    s_.selected = 0;
    Changed(Prop::Tabs);
}

const std::string& TabStrip::TabCaption(int index) const {
    if (index < 1 || index > TabCount()) InvalidCall();
    // Turns the 1-based index into a position in s_.tabs. The reference points into that storage,
    // so copy the string before tabs are added or cleared.
    return s_.tabs[static_cast<size_t>(index - 1)].caption;
}

void TabStrip::SetTabCaption(int index, const std::string& caption) {
    if (index < 1 || index > TabCount()) InvalidCall();
    s_.tabs[static_cast<size_t>(index - 1)].caption = caption;
    Changed(Prop::Tabs);
}

const std::string& TabStrip::TabKey(int index) const {
    if (index < 1 || index > TabCount()) InvalidCall();
    return s_.tabs[static_cast<size_t>(index - 1)].key;
}

void TabStrip::SetSelectedIndex(int index) {
    // 0 is refused, and with no tabs every index is.
    if (index < 1 || index > TabCount()) InvalidValue();
    if (SetProp(s_.selected, index, Prop::SelectedTab)) Click();
}

void TabStrip::UserSelect(int index) {
    // A click on the selected tab still fires Click, which SetSelectedIndex would leave out.
    if (index == s_.selected)
        Click();
    else
        SetSelectedIndex(index);
}

void TabStrip::SaveDesign() {
    Control::SaveDesign();
    design_ = s_;
}

void TabStrip::RestoreDesign() {
    Control::RestoreDesign();
    // Tabs and selection return together, so the selected index fits the restored tabs.
    s_ = design_;
}

}  // namespace forms
