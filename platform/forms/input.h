#pragma once
// User input: what a person does to the forms. A window backend calls these
// when its widgets are used; tests call them to drive a screen. Each action
// fires the events the runtime fires for it, in the runtime's order, and
// afterwards handles keys posted meanwhile (PostKey).
//
// An action on a form the user cannot reach (not loaded, hidden, or behind a
// modal form) or on a hidden or disabled control throws UnexpectedUi.
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/spread.h"

namespace forms::user {

// A mouse click: the focus moves to the control when it can take it, then
// the control's click action (a check box toggles, an option is selected).
void Click(Control& c);
void DblClick(Control& c);
// Moves the focus into a control (Tab or a click that does nothing else).
void Focus(Control& c);

// A key stroke (KeyDown, KeyPress when it types a character, KeyUp) to the
// focused control of the form the user works in; the form sees it first when
// its KeyPreview is on. Alt+letter also presses the control whose caption
// carries that access key.
void Press(int keyCode, int shift = 0);
// The same after moving the focus to `c`.
void Press(Control& c, int keyCode, int shift = 0);
// Types text key by key. ASCII characters are typed with their keys; other
// characters (Korean) come from the input method: KeyDown and KeyUp carry
// vbKeyImeProcess (229) and KeyPress the character.
void Type(const std::string& text);
void Type(Control& c, const std::string& text);

// Replaces the text of a text box at once (paste).
void SetText(TextBox& t, const std::string& text);
void SelectItem(ComboBox& c, int index);
void SelectTab(TabStrip& t, int index);
void SetDate(DTPicker& p, const vb::Date& d);

void ClickCell(Spread& s, int col, int row, int shift = 0);
void DblClickCell(Spread& s, int col, int row);
void EditCell(Spread& s, int col, int row, const std::string& text);

// The window's close button (QueryUnload with vbFormControlMenu).
void CloseForm(Form& f);
void ResizeForm(Form& f, double width, double height);
void ClickForm(Form& f);

// Mouse buttons on a control. Between a MouseDown and the MouseUp the
// control that got the MouseDown captures the mouse: moves and the release
// over other controls reach it, in its own coordinates.
void MouseDown(Control& c, int button, int shift, double x, double y);
void MouseMove(Control& c, int button, int shift, double x, double y);
void MouseUp(Control& c, int button, int shift, double x, double y);
// The window system asks for a repaint.
void Paint(Control& c);
void Paint(Form& f);

// Handles the keys posted with PostKey.
void DrainPosted();

}  // namespace forms::user
