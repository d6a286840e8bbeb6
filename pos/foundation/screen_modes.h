#pragma once
// Screen modes of the list and edit screens, the clearing of marked input
// controls, and the top-most switch of a dialog's window.
//
// A screen that uses modes derives from FormStateScreen beside forms::Form and
// changes its mode only through FormStateChange:
//
//   class Frm_DayRpt : public forms::Form, public FormStateScreen { ... };
//   FormStateChange("R", *this);
//
// The mode switch enables or disables every command button whose Tag is one of
// the button codes I, IN, S, SN, U, UN, D, DN (exact, case-sensitive) by a
// fixed table; buttons with any other Tag are never touched. The editing modes
// "I" and "U" can be entered only on a screen whose own Tag holds a capital S.
#include <string>

namespace forms {
class Form;
}

// The public mode of a screen: "N", "R", "I" or "U" ("" until the first change).
struct FormStateScreen {
    std::string FormState;
};

// Sets the screen's mode (compared upper-cased) and its buttons. A mode other
// than the four, or a screen without a FormState, shows "화면모드 전환 오류발생."
// and answers false; "I" or "U" on a screen whose Tag lacks "S" answers false
// without a message. Answers true when the mode was changed.
bool FormStateChange(const std::string& Mode, forms::Form& Screen);

// Empties every text box (Text ""), check box (unchecked) and grid (no data
// rows) of the screen whose Tag contains the letter C in either case.
void FormControlClear(forms::Form& Screen);

// Keeps the screen's window above all ordinary windows (OnTop 1) or puts it
// back among them (OnTop 0); position and size stay.
void FormTopMost(forms::Form& Screen, int OnTop);
