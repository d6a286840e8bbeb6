#pragma once
// The number pad: a small modal pad for typing a number by touch or on the
// numeric keypad. The caller puts the mode in G_CalValue, shows the pad and
// reads the entry back from G_CalValue ("" = closed without OK):
//
//   G_CalValue = "QtyChange";                    // or "pricechange"; sets the caption
//   forms::Instance<Frm_Cal>().Show(forms::vbModal);
//   std::string entry = G_CalValue;              // "" when cancelled
//   G_CalValue = "";
//
// The pad unloads itself on OK, close and Esc, so its number box is empty at
// every opening. CalPadRequest does the round trip:
//
//   std::string n = CalPadRequest("QtyChange");  // "" = closed without a number
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class Frm_Cal : public forms::Form {
public:
    Frm_Cal();
    using Font = forms::Font;
    static inline const Font kPadFont{"굴림", 18, true};

    // In tab order: the panel first, so the focus is not in the number box
    // when the pad opens.
    forms::PictureBox PicCal{this, "PicCal", {45, 45, 3615, 5490}};
    forms::CommandButton Btn00{this, "Btn00", {1260, 3510, 1050, 870}, D().In(PicCal).Caption("00").Font(kPadFont)};
    forms::CommandButton Btn0{this, "Btn0", {135, 3510, 1050, 870}, D().In(PicCal).Caption("0").Font(kPadFont)};
    forms::CommandButton Btn3{this, "Btn3", {2385, 2580, 1050, 870}, D().In(PicCal).Caption("3").Font(kPadFont)};
    forms::CommandButton Btn2{this, "Btn2", {1260, 2580, 1050, 870}, D().In(PicCal).Caption("2").Font(kPadFont)};
    forms::CommandButton Btn1{this, "Btn1", {135, 2580, 1050, 870}, D().In(PicCal).Caption("1").Font(kPadFont)};
    forms::CommandButton Btn6{this, "Btn6", {2385, 1650, 1050, 870}, D().In(PicCal).Caption("6").Font(kPadFont)};
    forms::CommandButton Btn5{this, "Btn5", {1260, 1650, 1050, 870}, D().In(PicCal).Caption("5").Font(kPadFont)};
    forms::CommandButton Btn4{this, "Btn4", {135, 1650, 1050, 870}, D().In(PicCal).Caption("4").Font(kPadFont)};
    forms::CommandButton Btn9{this, "Btn9", {2385, 720, 1050, 870}, D().In(PicCal).Caption("9").Font(kPadFont)};
    forms::CommandButton Btn8{this, "Btn8", {1260, 720, 1050, 870}, D().In(PicCal).Caption("8").Font(kPadFont)};
    forms::CommandButton Btn7{this, "Btn7", {135, 720, 1050, 870}, D().In(PicCal).Caption("7").Font(kPadFont)};
    forms::TextBox TxtCal{
        this, "TxtCal", {135, 135, 3345, 480}, D().In(PicCal).Align(forms::vbRightJustify).Font(kPadFont)};
    forms::CommandButton BtnCalDel{this, "BtnCalDel", {2385, 3510, 1050, 870}, D().In(PicCal).Caption("←").Font(kPadFont)};
    forms::CommandButton BtnCalOK{this, "BtnCalOK", {135, 4440, 1590, 870}, D().In(PicCal).Caption("확 인").Font(kPadFont)};
    forms::CommandButton BtnCalClose{
        this, "BtnCalClose", {1800, 4440, 1635, 870}, D().In(PicCal).Caption("닫 기").Font(kPadFont)};

    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;

    void Btn0_Click() { AppendDigits(Btn0); }
    void Btn1_Click() { AppendDigits(Btn1); }
    void Btn2_Click() { AppendDigits(Btn2); }
    void Btn3_Click() { AppendDigits(Btn3); }
    void Btn4_Click() { AppendDigits(Btn4); }
    void Btn5_Click() { AppendDigits(Btn5); }
    void Btn6_Click() { AppendDigits(Btn6); }
    void Btn7_Click() { AppendDigits(Btn7); }
    void Btn8_Click() { AppendDigits(Btn8); }
    void Btn9_Click() { AppendDigits(Btn9); }
    void Btn00_Click() { AppendDigits(Btn00); }
    void BtnCalDel_Click();
    void BtnCalOK_Click();
    void BtnCalClose_Click();

private:
    // Appends the button's caption to the number box.
    void AppendDigits(const forms::CommandButton& button);
    forms::CommandButton* DigitButton(int digit);
    // The character of a key the pad has handled in KeyDown: the key must not
    // type it into a focused number box as well.
    int handledKeyAscii_ = 0;
};

// Shows the pad modally in `mode` ("pricechange" or "QtyChange") and answers
// the entry ("" when it was closed without one). G_CalValue is "" afterwards.
std::string CalPadRequest(const std::string& mode);
