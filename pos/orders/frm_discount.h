#pragma once
// orders::Frm_DisCount ("매출 할인정보"): a slip discount in won and, for a
// member whose balance has reached the settings' minimum, spent points, each
// added to the sale as a pseudo-goods line on OK.
//
//   orders::Frm_DisCount& d = forms::Instance<orders::Frm_DisCount>();
//   d.Request = DiscountRequest{"3500", "W01"};   // point balance, warehouse of the lines
//   d.Show(forms::vbModal);
//
// OK requires each amount in whole won (separators aside, at most 999,999,999),
// 0 <= discount <= goods total and 0 <= points <= the smaller of the balance
// and what the discount leaves; the goods total leaves out the discount lines
// already on the sale, whose amounts a new entry replaces. The lines are
// registered with exactly the amounts checked.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "pos/sale/screen_hooks.h"

namespace orders {

// The checks of OK, apart from the dialog, on the two boxes' texts: the
// message for amounts that may not be taken ("" when both are taken) and the
// amounts in won that the lines then carry.
struct DiscountEntry {
    std::string refusal;
    std::int64_t discount = 0;
    std::int64_t points = 0;
};
// `gradeDiscount` is what the payment dialog will take off for the member's
// grade: the two boxes may take off only what is left after it.
DiscountEntry DiscountCheck(std::int64_t goodsTotal, const std::string& discountText, const std::string& pointsText,
                            std::int64_t balance, bool pointsOffered, std::int64_t gradeDiscount = 0);
// A pad key on a box's text: the digits typed so far followed by the key, as
// a plain number; "" when the key would make the amount too long.
std::string PadDigit(const std::string& boxText, const std::string& key);
// The backspace key on a box's text.
std::string PadBack(const std::string& boxText);

class Frm_DisCount : public forms::Form {
public:
    Frm_DisCount();
    static inline const forms::Font kBoxFont{"굴림", 15.75, true};
    static inline const forms::Font kPadFont{"굴림", 18, true};
    static constexpr forms::Color kGrey = 0xF4F4F4;
    static constexpr forms::Color kYellow = 0xC0FFFF;  // red 255, green 255, blue 192
    // Digits an amount may have (whole won, within what the total can carry).
    static constexpr int kMaxDigits = 9;

    forms::PictureBox PicLeft{this, "PicLeft", {90, 90, 3300, 4200}, D().Back(kGrey)};
    forms::Label Label1{this, "Label1", {120, 120, 3000, 330}, D().In(PicLeft).Caption("매출할인")};
    forms::TextBox TxtDisAmt{this,
                             "TxtDisAmt",
                             {120, 480, 3000, 600},
                             D().In(PicLeft).Font(kBoxFont).Align(forms::vbRightJustify).Text("0")};
    forms::Label Label2{this, "Label2", {120, 1320, 3000, 330}, D().In(PicLeft).Caption("적립금할인")};
    forms::TextBox TxtUsePoint{this,
                               "TxtUsePoint",
                               {120, 1680, 3000, 600},
                               D().In(PicLeft).Font(kBoxFont).Align(forms::vbRightJustify).Text("0")};
    forms::Label Label3{this, "Label3", {120, 2520, 3000, 330}, D().In(PicLeft).Caption("사용가능 적립금")};
    forms::TextBox TxtPoint{
        this,
        "TxtPoint",
        {120, 2880, 3000, 600},
        D().In(PicLeft).Font(kBoxFont).Align(forms::vbRightJustify).Text("0").Back(kYellow).Disabled()};

    forms::PictureBox PicCal{this, "PicCal", {3480, 90, 3700, 4200}, D().Back(kGrey)};
    forms::CommandButton Btn7{this, "Btn7", {90, 90, 1150, 720}, D().In(PicCal).Caption("7").Font(kPadFont)};
    forms::CommandButton Btn8{this, "Btn8", {1270, 90, 1150, 720}, D().In(PicCal).Caption("8").Font(kPadFont)};
    forms::CommandButton Btn9{this, "Btn9", {2450, 90, 1150, 720}, D().In(PicCal).Caption("9").Font(kPadFont)};
    forms::CommandButton Btn4{this, "Btn4", {90, 870, 1150, 720}, D().In(PicCal).Caption("4").Font(kPadFont)};
    forms::CommandButton Btn5{this, "Btn5", {1270, 870, 1150, 720}, D().In(PicCal).Caption("5").Font(kPadFont)};
    forms::CommandButton Btn6{this, "Btn6", {2450, 870, 1150, 720}, D().In(PicCal).Caption("6").Font(kPadFont)};
    forms::CommandButton Btn1{this, "Btn1", {90, 1650, 1150, 720}, D().In(PicCal).Caption("1").Font(kPadFont)};
    forms::CommandButton Btn2{this, "Btn2", {1270, 1650, 1150, 720}, D().In(PicCal).Caption("2").Font(kPadFont)};
    forms::CommandButton Btn3{this, "Btn3", {2450, 1650, 1150, 720}, D().In(PicCal).Caption("3").Font(kPadFont)};
    forms::CommandButton Btn0{this, "Btn0", {90, 2430, 1150, 720}, D().In(PicCal).Caption("0").Font(kPadFont)};
    forms::CommandButton Btn00{this, "Btn00", {1270, 2430, 1150, 720}, D().In(PicCal).Caption("00").Font(kPadFont)};
    forms::CommandButton BtnCalDel{
        this, "BtnCalDel", {2450, 2430, 1150, 720}, D().In(PicCal).Caption("←").Font(kPadFont)};
    forms::CommandButton BtnSave{
        this, "BtnSave", {90, 3300, 1750, 780}, D().In(PicCal).Caption("확 인").Font(kPadFont)};
    forms::CommandButton BtnClose{
        this, "BtnClose", {1850, 3300, 1750, 780}, D().In(PicCal).Caption("닫 기").Font(kPadFont)};

    // The warehouse of the lines, from the hand-off.
    std::string ChangGoCode;
    std::optional<DiscountRequest> Request;  // the balance and warehouse of the coming load, emptied once taken

    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void BtnSave_Click();
    void BtnClose_Click() { Unload(); }
    void BtnCalDel_Click();
    void TxtDisAmt_Click();
    void TxtDisAmt_KeyDown(int& KeyCode, int Shift);
    void TxtUsePoint_Click();

private:
    forms::TextBox& Target();
    void PadKey(const forms::CommandButton& key);
    bool pointsOffered_ = false;
    std::int64_t balance_ = 0;
};

}  // namespace orders
