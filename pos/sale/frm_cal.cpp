// The number pad (see frm_cal.h).
#include "pos/sale/frm_cal.h"

#include <string>

#include "platform/forms/keys.h"
#include "platform/forms/runtime.h"
#include "platform/sys/debug_output.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"
#include "pos/foundation/globals.h"

Frm_Cal::Frm_Cal()
    : Form("Frm_Cal", D().Caption("숫자패드")
                          .Size(3690, 5565)
                          .Border(forms::vbFixedSingle)
                          .NoControlBox()
                          .NoMinButton()
                          .NoMaxButton()
                          .Back(forms::RGB(0xF4, 0xF4, 0xF4))) {
    Handle(Btn0.Click, &Frm_Cal::Btn0_Click);
    Handle(Btn1.Click, &Frm_Cal::Btn1_Click);
    Handle(Btn2.Click, &Frm_Cal::Btn2_Click);
    Handle(Btn3.Click, &Frm_Cal::Btn3_Click);
    Handle(Btn4.Click, &Frm_Cal::Btn4_Click);
    Handle(Btn5.Click, &Frm_Cal::Btn5_Click);
    Handle(Btn6.Click, &Frm_Cal::Btn6_Click);
    Handle(Btn7.Click, &Frm_Cal::Btn7_Click);
    Handle(Btn8.Click, &Frm_Cal::Btn8_Click);
    Handle(Btn9.Click, &Frm_Cal::Btn9_Click);
    Handle(Btn00.Click, &Frm_Cal::Btn00_Click);
    Handle(BtnCalDel.Click, &Frm_Cal::BtnCalDel_Click);
    Handle(BtnCalOK.Click, &Frm_Cal::BtnCalOK_Click);
    Handle(BtnCalClose.Click, &Frm_Cal::BtnCalClose_Click);
}

void Frm_Cal::Form_Load() {
    // Half the leftover space goes on each side: on a screen 15360 twips wide, a 3690 wide pad
    // starts at 5835.
    Move((forms::Screen.Width() - Width()) / 2, (forms::Screen.Height() - Height()) / 2);
    SetKeyPreview(true);
}

void Frm_Cal::Form_Activate() {
    // G_CalValue arrives holding the mode; any other value leaves the caption as it was.
    if (G_CalValue == "pricechange") SetCaption("판가변경");
    else if (G_CalValue == "QtyChange") SetCaption("수량변경");
    // The same global carries the answer out, so the mode is wiped before it could be read back as
    // an entry.
    G_CalValue = "";
}

// Joins text, not numbers: "12" followed by the 00 button gives "1200".
void Frm_Cal::AppendDigits(const forms::CommandButton& button) { TxtCal.SetText(TxtCal.Text() + button.Caption()); }

forms::CommandButton* Frm_Cal::DigitButton(int digit) {
    // Indexed by digit, whereas the members are declared in tab order.
    forms::CommandButton* buttons[] = {&Btn0, &Btn1, &Btn2, &Btn3, &Btn4, &Btn5, &Btn6, &Btn7, &Btn8, &Btn9};
    return digit >= 0 && digit <= 9 ? buttons[digit] : nullptr;
}

void Frm_Cal::BtnCalDel_Click() {
    const std::string text = vb::Trim(TxtCal.Text());
    // An empty box or a lone "0" is left as it is.
    if (text == "0" || text.empty()) return;
    // "125" becomes "12", and "5" becomes empty. The shortened text comes from the trimmed copy.
    if (vb::Len(text) == 1) TxtCal.SetText("");
    else TxtCal.SetText(vb::Left(text, vb::Len(text) - 1));
}

void Frm_Cal::BtnCalOK_Click() {
    // Stored before unloading, because the caller reads it once the modal Show returns. An empty
    // box answers "", the same as closing.
    G_CalValue = TxtCal.Text();
    Unload();
}

void Frm_Cal::BtnCalClose_Click() {
    G_CalValue = "";
    Unload();
}

// The pad's keys act whichever control has the focus. A key handled here does
// nothing more: the focused button is not pressed by Enter, and the focused
// number box neither types the keypad digit nor deletes a character itself
// (the digit would otherwise come twice, the deletion happen twice).
void Frm_Cal::Form_KeyDown(int& KeyCode, int /*Shift*/) {
    // KeyCode is zeroed before the handlers run, so the trace needs this copy.
    const int key = KeyCode;
    handledKeyAscii_ = 0;
    try {
        if (KeyCode == forms::vbKeyEscape) {
            KeyCode = 0;
            handledKeyAscii_ = forms::vbKeyEscape;
            BtnCalClose_Click();
        } else if (KeyCode == forms::vbKeyReturn) {
            KeyCode = 0;
            handledKeyAscii_ = forms::vbKeyReturn;
            BtnCalOK_Click();
        } else if (KeyCode >= forms::vbKeyNumpad0 && KeyCode <= forms::vbKeyNumpad0 + 9) {
            const int digit = KeyCode - forms::vbKeyNumpad0;
            KeyCode = 0;
            // Keypad 7 gives '0' + 7 = 55, the character Form_KeyPress then compares.
            handledKeyAscii_ = '0' + digit;
            // The range test above keeps the digit within 0 to 9, so the pointer is never null.
            AppendDigits(*DigitButton(digit));
        } else if (KeyCode == forms::vbKeyDelete || KeyCode == forms::vbKeyBack) {
            // Backspace also produces a character, Delete does not; this test must precede the
            // zeroing of KeyCode.
            if (KeyCode == forms::vbKeyBack) handledKeyAscii_ = forms::vbKeyBack;
            KeyCode = 0;
            BtnCalDel_Click();
        }
    } catch (const vb::Error& e) {
        // The pad's keys go on working; the failure is only traced.
        sys::DebugOutput("Frm_Cal key " + std::to_string(key) + ": " + e.description);
    }
}

void Frm_Cal::Form_KeyPress(int& KeyAscii) {
    // Only the matching character is swallowed; digits from the main keyboard row still reach the
    // focused control.
    if (handledKeyAscii_ != 0 && KeyAscii == handledKeyAscii_) KeyAscii = 0;
    handledKeyAscii_ = 0;
}

std::string CalPadRequest(const std::string& mode) {
    // Set before Show, since Form_Activate picks the caption from it.
    G_CalValue = mode;
    forms::Instance<Frm_Cal>().Show(forms::vbModal);
    std::string answer = G_CalValue;
    G_CalValue = "";
    return answer;
}
