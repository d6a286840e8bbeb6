/*
 * Switches a screen's mode with its command buttons, clears marked input controls and sets a
 * window's top-most state. A mode change passes its checks first and only then stores the mode and
 * walks the controls, so a refused change leaves both as they were. Buttons are matched by their
 * whole Tag, controls to clear by a letter anywhere in it.
 */
#include "pos/foundation/screen_modes.h"

#include <array>
#include <string_view>

#include "platform/forms/controls.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/spread.h"
#include "platform/vb/strings.h"
#include "pos/foundation/foundation_messages.h"

namespace {

// Enabled state of each button code in the modes N, R, I, U (in that order).
struct ButtonRule {
    std::string_view tag;
    std::array<bool, 4> enabled;
};
constexpr ButtonRule kButtonRules[] = {
    {"I", {true, true, false, true}},     {"IN", {false, false, false, false}}, {"S", {false, false, true, true}},
    {"SN", {false, false, false, false}}, {"U", {false, true, false, false}},   {"UN", {false, false, false, false}},
    {"D", {false, true, false, false}},   {"DN", {false, false, false, false}},
};

// The result is the column in each rule's enabled array; -1 must be turned away before it is used
// as a subscript.
int ModeIndex(const std::string& mode) {
    if (mode == "N") return 0;
    if (mode == "R") return 1;
    if (mode == "I") return 2;
    if (mode == "U") return 3;
    return -1;
}

bool ModeChangeFailed() {
    forms::MsgBox(foundation_text::kScreenModeFailed, forms::vbCritical + forms::vbOKOnly,
                  foundation_text::kErrorTitle);
    return false;
}

bool HasLetterC(const std::string& tag) { return tag.find_first_of("Cc") != std::string::npos; }

}  // namespace

bool FormStateChange(const std::string& Mode, forms::Form& Screen) {
    const std::string mode = vb::UCase(Mode);
    const int index = ModeIndex(mode);
    if (index < 0) return ModeChangeFailed();
    // The permission is looked at before the screen's mode: an editing mode
    // refused here fails quietly even on a screen without a FormState.
    if ((mode == "I" || mode == "U") && Screen.Tag().find('S') == std::string::npos) return false;
    // Casts sideways to the second base class; null when the screen does not derive from it.
    auto* state = dynamic_cast<FormStateScreen*>(&Screen);
    if (!state) return ModeChangeFailed();

    state->FormState = mode;
    for (forms::Control* c : Screen.Controls()) {
        if (c->Kind() != forms::ControlKind::CommandButton) continue;
        for (const ButtonRule& rule : kButtonRules) {
            if (c->Tag() == rule.tag) {
                // For "R" the index is 1, so buttons tagged I, U and D are enabled and S is
                // disabled.
                c->SetEnabled(rule.enabled[static_cast<size_t>(index)]);
                break;
            }
        }
    }
    return true;
}

void FormControlClear(forms::Form& Screen) {
    for (forms::Control* c : Screen.Controls()) {
        // A marked control of another kind, such as a button, fails all three casts below and
        // stays unchanged.
        if (!HasLetterC(c->Tag())) continue;
        if (auto* text = c->As<forms::TextBox>()) {
            text->SetText("");
        } else if (auto* check = c->As<forms::CheckBox>()) {
            check->SetValue(forms::vbUnchecked);
        } else if (auto* grid = c->As<forms::Spread>()) {
            grid->SetMaxRows(grid->ColHeaderRows() - 1);
        }
    }
}

void FormTopMost(forms::Form& Screen, int OnTop) { Screen.SetTopMost(OnTop != 0); }
