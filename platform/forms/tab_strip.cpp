/*
 * Keeps a list of tabs and a 1-based selection, where 0 stands for an empty strip. A selection set
 * by code or by the user passes through SetSelectedIndex when it moves, and that fires Click.
 * Saving and restoring the design copies the whole state at once.
 */
#include "platform/forms/controls.h"

#include "platform/forms/error.h"

namespace forms {

// ---------------------------------------------------------------------------
// TabStrip

TabStrip::TabStrip(Form* owner, std::string name, Geometry g, const Design& d)
    : Control(owner, ControlKind::TabStrip, std::move(name), g, d) {
    for (const auto& caption : d.items) s_.tabs.push_back({caption, ""});
    if (!s_.tabs.empty()) s_.selected = 1;
}

void TabStrip::AddTab(const std::string& caption, const std::string& key) {
    s_.tabs.push_back({caption, key});
    // The first tab becomes the selection without a Click; later ones leave the selection alone.
    if (s_.selected == 0) s_.selected = 1;
    Changed(Prop::Tabs);
}

void TabStrip::ClearTabs() {
    s_.tabs.clear();
    s_.selected = 0;
    Changed(Prop::Tabs);
}

// Index 1 reads element 0. The returned reference holds only until the tab list changes.
const std::string& TabStrip::TabCaption(int index) const {
    if (index < 1 || index > TabCount()) Raise(kErrInvalidCall);
    return s_.tabs[static_cast<size_t>(index - 1)].caption;
}

void TabStrip::SetTabCaption(int index, const std::string& caption) {
    if (index < 1 || index > TabCount()) Raise(kErrInvalidCall);
    s_.tabs[static_cast<size_t>(index - 1)].caption = caption;
    Changed(Prop::Tabs);
}

const std::string& TabStrip::TabKey(int index) const {
    if (index < 1 || index > TabCount()) Raise(kErrInvalidCall);
    return s_.tabs[static_cast<size_t>(index - 1)].key;
}

void TabStrip::SetSelectedIndex(int index) {
    if (index < 1 || index > TabCount()) Raise(kErrInvalidPropertyValue);
    // SetProp answers false for an unchanged index, so assigning the current tab again fires
    // nothing.
    if (SetProp(s_.selected, index, Prop::SelectedTab)) Click();
}

void TabStrip::UserSelect(int index) {
    // Choosing the current tab still clicks, which SetSelectedIndex alone would not do.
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
    s_ = design_;
}

}  // namespace forms
