/*
 * Holds the text and selection of an edit box and turns keys into changes of them. The text is
 * stored as UTF-8 while positions and lengths count decoded characters, so edits work on a decoded
 * copy that Edit encodes again. Typing, Delete, SetSelText and UserSetText end in Edit, which
 * stores text and caret before it notifies. Shift selection goes through SelectTo, where
 * caretAtStart_ tells which end of the selection moves.
 */
#include "platform/forms/controls.h"

#include <algorithm>
#include <cstdlib>

#include "platform/forms/error.h"
#include "platform/forms/keys.h"

namespace forms {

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
    // The caret starts behind the text, counted in decoded characters: "확인" gives 2, not its 6
    // bytes.
    s_.selStart = static_cast<int>(DecodeUtf8(s_.text).size());
}

void TextBox::SetText(std::string text) {
    // Equal text keeps the caret and fires no Change, so a Change handler that writes the same
    // text back does not recurse.
    if (s_.text == text) return;
    s_.text = std::move(text);
    s_.selStart = static_cast<int>(DecodeUtf8(s_.text).size());
    s_.selLength = 0;
    caretAtStart_ = false;
    Changed(Prop::Text);
    Change();
}

void TextBox::SetMaxLength(int n) {
    if (n < 0) Raise(kErrInvalidPropertyValue);
    SetProp(s_.maxLength, n, Prop::MaxLength);
}

void TextBox::SetAlignment(int a) {
    if (a < 0 || a > 2) Raise(kErrInvalidPropertyValue);
    SetProp(s_.alignment, a, Prop::Alignment);
}

void TextBox::SetPasswordChar(std::string ch) { SetProp(s_.passwordChar, std::move(ch), Prop::PasswordChar); }

void TextBox::SetLocked(bool on) { SetProp(s_.locked, on, Prop::Locked); }

void TextBox::SetSelStart(int pos) {
    int len = static_cast<int>(DecodeUtf8(s_.text).size());
    if (pos < 0) Raise(kErrInvalidPropertyValue);
    s_.selStart = std::min(pos, len);
    // Placing the caret drops the selection, so a caller that wants a range sets the start first
    // and the length after it.
    s_.selLength = 0;
    caretAtStart_ = false;
    Changed(Prop::Selection);
}

void TextBox::SetSelLength(int n) {
    int len = static_cast<int>(DecodeUtf8(s_.text).size());
    if (n < 0) Raise(kErrInvalidPropertyValue);
    // Limited to what follows the start: with 5 characters and a start of 3, a length of 10
    // becomes 2.
    s_.selLength = std::min(n, len - s_.selStart);
    Changed(Prop::Selection);
}

std::string TextBox::SelText() const {
    auto t = DecodeUtf8(s_.text);
    return EncodeUtf8(t.substr(static_cast<size_t>(s_.selStart), static_cast<size_t>(s_.selLength)));
}

void TextBox::SetSelText(const std::string& text) {
    auto t = DecodeUtf8(s_.text);
    auto ins = DecodeUtf8(text);
    t.replace(static_cast<size_t>(s_.selStart), static_cast<size_t>(s_.selLength), ins);
    Edit(t, s_.selStart + static_cast<int>(ins.size()));
}

std::string TextBox::DisplayText() const {
    if (s_.passwordChar.empty()) return s_.text;
    std::string out;
    // One mask per decoded character, so the number of bytes behind a character does not show.
    for (size_t i = 0, n = DecodeUtf8(s_.text).size(); i < n; ++i) out += s_.passwordChar;
    return out;
}

void TextBox::Edit(const std::u32string& text, int caret) {
    std::string utf8 = EncodeUtf8(text);
    s_.selStart = caret;
    s_.selLength = 0;
    caretAtStart_ = false;
    // Delete at the end of the text arrives here with nothing changed; it reports the selection
    // but fires no Change.
    if (utf8 == s_.text) {
        Changed(Prop::Selection);
        return;
    }
    s_.text = std::move(utf8);
    Changed(Prop::Text);
    Change();
}

void TextBox::SelectTo(int caret) {
    // The anchor is the end that stays put. With the caret at 3, Shift+Left gives start 2, length
    // 1 and caretAtStart_ true; the next one finds the anchor again as 2 + 1 = 3 and gives start
    // 1, length 2.
    const int anchor = caretAtStart_ ? s_.selStart + s_.selLength : s_.selStart;
    s_.selStart = std::min(anchor, caret);
    s_.selLength = std::abs(caret - anchor);
    caretAtStart_ = caret < anchor;
    Changed(Prop::Selection);
}

void TextBox::DefaultKeyDown(int keyCode, int shift) {
    auto t = DecodeUtf8(s_.text);
    int len = static_cast<int>(t.size());
    const int mods = shift & (vbShiftMask | vbCtrlMask | vbAltMask);
    if (keyCode == vbKeyA && mods == vbCtrlMask) {
        // Ctrl+A: all of it.
        SetSelStart(0);
        SetSelLength(len);
        return;
    }
    if (mods == vbShiftMask) {
        // Shift selects as the caret moves, from where it was anchored.
        const int caret = caretAtStart_ ? s_.selStart : s_.selStart + s_.selLength;
        switch (keyCode) {
            case vbKeyLeft: SelectTo(std::max(0, caret - 1)); return;
            case vbKeyRight: SelectTo(std::min(len, caret + 1)); return;
            case vbKeyHome: SelectTo(0); return;
            case vbKeyEnd: SelectTo(len); return;
            // Other keys go on to the plain handling below, so Shift+Delete deletes just as Delete
            // does.
            default: break;
        }
    }
    switch (keyCode) {
        case vbKeyDelete:
            if (s_.locked || (shift & (vbCtrlMask | vbAltMask))) return;
            if (s_.selLength > 0)
                t.erase(static_cast<size_t>(s_.selStart), static_cast<size_t>(s_.selLength));
            else if (s_.selStart < len)
                t.erase(static_cast<size_t>(s_.selStart), 1);
            Edit(t, s_.selStart);
            break;
        case vbKeyLeft: SetSelStart(std::max(0, s_.selStart - 1)); break;
        case vbKeyRight: SetSelStart(std::min(len, s_.selStart + s_.selLength + 1)); break;
        case vbKeyHome: SetSelStart(0); break;
        case vbKeyEnd: SetSelStart(len); break;
        default: break;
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
    // Control codes insert nothing, apart from Enter in a multi-line box.
    if (keyAscii < 32) {
        if (keyAscii == vbKeyReturn && s_.multiLine) {
            // Enter starts a new line in a multi-line box.
        } else {
            return;
        }
    }
    std::u32string ins = keyAscii == vbKeyReturn ? U"\r\n" : std::u32string(1, static_cast<char32_t>(keyAscii));
    // Length once the selection is replaced; Enter counts as two characters. With a limit of 10
    // and 9 characters unselected, a letter gives 10 and fits, while Enter gives 11 and is
    // dropped.
    int after = static_cast<int>(t.size()) - s_.selLength + static_cast<int>(ins.size());
    if (s_.maxLength > 0 && after > s_.maxLength) return;
    t.replace(static_cast<size_t>(s_.selStart), static_cast<size_t>(s_.selLength), ins);
    Edit(t, s_.selStart + static_cast<int>(ins.size()));
}

void TextBox::UserSetText(const std::string& text) {
    if (s_.locked) return;
    auto t = DecodeUtf8(text);
    // Overlong text is cut to the limit, where typing refuses the key instead. A limit of 0 means
    // none.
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

}  // namespace forms
