/*
 * Keeps the rows, chosen row, text and lock of a drop-down or editable list box in one state
 * struct, and turns calls from code and input from the user into changes of it. Rows and their
 * item data are parallel arrays, changed together, and the chosen row is -1 when there is none.
 * Choosing a row runs through SetListIndex and ends in Click, while new text in the editable
 * styles looks up a matching row and ends in Change. The state is complete before the backend and
 * the handlers hear of it.
 */
#include "platform/forms/controls.h"

#include <algorithm>

#include "platform/forms/error.h"
#include "platform/forms/internal.h"
#include "platform/forms/keys.h"

namespace forms {

// ---------------------------------------------------------------------------
// ComboBox

ComboBox::ComboBox(Form* owner, std::string name, Geometry g, const Design& d)
    : Control(owner, ControlKind::ComboBox, std::move(name), g, d) {
    if (d.style) {
        if (*d.style != vbComboDropdown && *d.style != vbComboSimple && *d.style != vbComboDropdownList)
            Raise(kErrInvalidPropertyValue);
        s_.style = *d.style;
    }
    s_.items = d.items;
    s_.itemData.assign(s_.items.size(), 0);
    // Needs the style settled first: a drop-down list takes no design text, because its text has
    // to come from a row.
    if (d.text && s_.style != vbComboDropdownList) s_.text = *d.text;
    s_.locked = d.locked;
}

void ComboBox::AddItem(const std::string& item, int index) {
    int n = ListCount();
    if (index < -1 || index > n) Raise(kErrInvalidCall);
    if (index == -1) index = n;
    s_.items.insert(s_.items.begin() + index, item);
    s_.itemData.insert(s_.itemData.begin() + index, 0);
    // Keeps the same row chosen after the shift: with row 2 chosen, inserting at 1 makes it 3.
    // With none chosen, -1 is below every valid index and stays.
    if (s_.listIndex >= index) ++s_.listIndex;
    Changed(Prop::List);
}

void ComboBox::RemoveItem(int index) {
    if (index < 0 || index >= ListCount()) Raise(kErrInvalidCall);
    s_.items.erase(s_.items.begin() + index);
    s_.itemData.erase(s_.itemData.begin() + index);
    if (s_.listIndex == index) {
        s_.listIndex = -1;
        // The editable styles keep the text, which may stand without a matching row.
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
    // The returned reference needs a string that outlives the call when the index is out of range.
    static const std::string empty;
    if (index < 0 || index >= ListCount()) return empty;
    return s_.items[static_cast<size_t>(index)];
}

void ComboBox::SetList(int index, const std::string& item) {
    if (index < 0 || index >= ListCount()) Raise(kErrInvalidCall);
    s_.items[static_cast<size_t>(index)] = item;
    if (index == s_.listIndex) s_.text = item;
    Changed(Prop::List);
}

long ComboBox::ItemData(int index) const {
    if (index < 0 || index >= ListCount()) Raise(kErrInvalidCall);
    return s_.itemData[static_cast<size_t>(index)];
}

void ComboBox::SetItemData(int index, long data) {
    if (index < 0 || index >= ListCount()) Raise(kErrInvalidCall);
    s_.itemData[static_cast<size_t>(index)] = data;
}

void ComboBox::SetListIndex(int index) {
    if (index < -1 || index >= ListCount()) Raise(kErrInvalidPropertyValue);
    if (s_.listIndex == index) return;
    s_.listIndex = index;
    s_.text = index >= 0 ? s_.items[static_cast<size_t>(index)] : std::string();
    Changed(Prop::ListIndex);
    Click();
}

void ComboBox::SetText(const std::string& text) {
    if (s_.style == vbComboDropdownList) {
        // A list-only box can't hold free text, so assigning text means choosing the first row
        // equal to it. This fires Click, not Change.
        auto it = std::find(s_.items.begin(), s_.items.end(), text);
        if (it == s_.items.end()) Raise(kErrTextReadOnly);
        SetListIndex(static_cast<int>(it - s_.items.begin()));
        return;
    }
    if (s_.text == text) return;
    s_.text = text;
    auto it = std::find(s_.items.begin(), s_.items.end(), text);
    s_.listIndex = it == s_.items.end() ? -1 : static_cast<int>(it - s_.items.begin());
    Changed(Prop::Text);
    Change();
}

void ComboBox::SetLocked(bool on) { SetProp(s_.locked, on, Prop::Locked); }

void ComboBox::UserSelect(int index) {
    if (s_.locked) return;
    // SetListIndex returns early for the current row, so Click is fired here to let a repeated
    // choice be heard.
    if (index == s_.listIndex)
        Click();
    else
        SetListIndex(index);
}

void ComboBox::DefaultKeyPress(int keyAscii) {
    if (s_.locked) return;
    if (s_.style == vbComboDropdownList) {
        if (keyAscii < 32) return;
        char32_t want = UpperAscii(static_cast<char32_t>(keyAscii));
        int n = ListCount();
        for (int k = 1; k <= n; ++k) {
            // Starts after the current row and wraps: with row 1 of 4 chosen it tries 2, 3, 0,
            // then 1. From -1 the first try is row 0.
            int i = (std::max(s_.listIndex, -1) + k) % n;
            auto item = DecodeUtf8(s_.items[static_cast<size_t>(i)]);
            if (!item.empty() && UpperAscii(item[0]) == want) {
                SetListIndex(i);
                return;
            }
        }
        return;
    }
    auto t = DecodeUtf8(s_.text);
    if (keyAscii == vbKeyBack) {
        if (t.empty()) return;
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
    // From -1 Down gives row 0. On the last row min gives that same row and SetListIndex does
    // nothing.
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

}  // namespace forms
