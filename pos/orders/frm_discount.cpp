// The discount dialog (see frm_discount.h).
#include "pos/orders/frm_discount.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/discount_lines.h"
#include "pos/foundation/globals.h"
#include "pos/foundation/screen_modes.h"
#include "pos/orders/orders_messages.h"
#include "pos/orders/posting_calls.h"
#include "pos/sale/form_opening.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"
#include "pos/sale/member_benefits.h"
#include "pos/sale/typed_number.h"

namespace orders {
namespace {

using discount_lines::kPointsDiscountName;
using discount_lines::kSaleDiscountName;

// The largest amount a box takes: as many digits as the pad gives.
constexpr double kMaxAmount = 999999999;

// Removes outer blanks and commas but checks nothing: "1,2a" becomes "12a". Whether the text is a
// number is decided by the callers.
std::string Digits(const std::string& text) { return vb::Replace(vb::Trim(text), ",", ""); }
// Used for amounts inside messages, for example 12000 as "12,000".
std::string Won(std::int64_t v) { return vb::Format(static_cast<double>(v), "#,##0"); }

// A whole number of won from a text written as a figure (the till's one rule
// for typed figures: no exponent, separators only between groups of three),
// nothing else; within the bound on both sides (a negative amount gets its own
// message later).
std::optional<std::int64_t> WholeWon(const std::string& text) {
    // A blank box counts as zero. This returns an optional that holds 0, which callers must tell
    // apart from nullopt, the sign of unusable text.
    if (Digits(text).empty()) return 0;
    // Reads the text as typed, not the result of Digits; with the commas already gone, a misplaced
    // separator could no longer be noticed.
    const typed_number::Reading r = typed_number::Read(text);
    if (!r.Taken() || std::fabs(r.value) > kMaxAmount) return std::nullopt;
    return static_cast<std::int64_t>(r.value);
}

// The room of the two boxes is what is left to pay once the payment dialog
// has taken the member's grade discount off the goods: a sale never pays the
// customer.
std::string DiscountRefusal(std::int64_t goodsTotal, std::int64_t gradeDiscount, std::int64_t discount,
                            std::int64_t points, std::int64_t balance, bool pointsOffered) {
    // With goods of 10,000 and a grade discount of 1,000 the total is 9,000. A discount of 2,000
    // then leaves 7,000, so a balance of 8,000 can spend at most 7,000 points. A negative grade
    // discount counts as 0, and one above the goods total leaves no room.
    const std::int64_t total = std::max<std::int64_t>(goodsTotal - std::max<std::int64_t>(gradeDiscount, 0), 0);
    if (discount < 0 || discount > total)
        return gradeDiscount > 0 ? orders_text::DiscountOverGradeRoom(Won(total), Won(gradeDiscount))
                                 : orders_text::DiscountOutOfRange(Won(total));
    // Zero points pass here, so a sale without a member can still take a plain discount.
    if (points != 0 && !pointsOffered) return orders_text::kPointsNotOffered;
    // The discount has been checked against the total by now, so the difference cannot be
    // negative. The order of the two checks is needed for that.
    const std::int64_t room = std::min(balance, total - discount);
    if (points < 0) return orders_text::PointsBelowZero(Won(std::max<std::int64_t>(room, 0)));
    if (points > room) return orders_text::PointsOverRoom(Won(std::max<std::int64_t>(room, 0)));
    return "";
}

}  // namespace

// One refusal is reported at a time, the discount's text before the points' text. The amounts are
// filled in only when nothing was refused; otherwise both stay 0, so callers must look at the
// refusal first.
DiscountEntry DiscountCheck(std::int64_t goodsTotal, const std::string& discountText, const std::string& pointsText,
                            std::int64_t balance, bool pointsOffered, std::int64_t gradeDiscount) {
    DiscountEntry e;
    const std::optional<std::int64_t> discount = WholeWon(discountText);
    if (!discount) {
        e.refusal = orders_text::DiscountNotWholeWon(Won(static_cast<std::int64_t>(kMaxAmount)));
        return e;
    }
    const std::optional<std::int64_t> points = WholeWon(pointsText);
    if (!points) {
        e.refusal = orders_text::PointsNotWholeWon(Won(static_cast<std::int64_t>(kMaxAmount)));
        return e;
    }
    e.refusal = DiscountRefusal(goodsTotal, gradeDiscount, *discount, *points, balance, pointsOffered);
    if (e.refusal.empty()) {
        e.discount = *discount;
        e.points = *points;
    }
    return e;
}

std::string PadDigit(const std::string& boxText, const std::string& key) {
    // Separators first: "1,000" and 5 are 10005, not 1.
    const double v = vb::Val(Digits(boxText) + key);
    // Formatting the value drops leading zeros: "0" and key 5 give "5", and "0" and key 00 give
    // "0". Eight digits followed by 00 would make ten, which is over the limit and returns "".
    const std::string plain = vb::Format(v, "0");
    if (vb::Len(plain) > Frm_DisCount::kMaxDigits) return "";
    return plain;
}

// Removes the last character, but never leaves a filled box empty: "120" becomes "12" and "7"
// becomes "0".
std::string PadBack(const std::string& boxText) {
    const std::string t = vb::Trim(boxText);
    if (t.empty() || t == "0") return t;
    if (vb::Len(t) == 1) return "0";
    return vb::Left(t, vb::Len(t) - 1);
}

// The clicks and key presses that need own handling are connected here. TxtUsePoint has no KeyDown
// handler, so only a click on it turns the pad towards it.
Frm_DisCount::Frm_DisCount()
    : Form("Frm_DisCount", D().Caption("매출 할인정보")
                               .Size(7305, 4905)
                               .Border(forms::vbFixedSingle)
                               .NoControlBox()
                               .NoMinButton()
                               .NoMaxButton()) {
    Handle(BtnSave.Click, &Frm_DisCount::BtnSave_Click);
    Handle(BtnClose.Click, &Frm_DisCount::BtnClose_Click);
    Handle(BtnCalDel.Click, &Frm_DisCount::BtnCalDel_Click);
    Handle(TxtDisAmt.Click, &Frm_DisCount::TxtDisAmt_Click);
    Handle(TxtDisAmt.KeyDown, &Frm_DisCount::TxtDisAmt_KeyDown);
    Handle(TxtUsePoint.Click, &Frm_DisCount::TxtUsePoint_Click);
    // All digit keys share one handler and differ only by caption. The pointer is captured by
    // value because the loop variable ends with each pass, while the buttons live as long as the
    // form.
    for (forms::CommandButton* b : {&Btn0, &Btn1, &Btn2, &Btn3, &Btn4, &Btn5, &Btn6, &Btn7, &Btn8, &Btn9, &Btn00})
        b->Click += [this, b] { PadKey(*b); };
}

// Request has to be filled before the form loads. It is used once and emptied, so a later opening
// without a hand-off starts with no warehouse instead of the last one.
void Frm_DisCount::Form_Load() {
    FormTopMost(*this, 1);
    Frm_Sale& s = forms::Instance<Frm_Sale>();
    OpenLikeSaleScreen(*this, KeyPreview::Off);  // on at every activation
    ChangGoCode = "";
    if (Request) {
        TxtPoint.SetText(vb::Format(vb::Val(Request->pointBalance), "#,##0"));
        ChangGoCode = Request->warehouse;
    }
    Request.reset();
    PicCal.SetTag("cmd1");
    pointsOffered_ = false;
    balance_ = 0;
    if (!s.LblOffID.Caption().empty()) {
        // The balance that limits the points is taken from the sale screen; the one in Request is
        // only displayed in TxtPoint.
        balance_ = static_cast<std::int64_t>(SpendablePoints(s));
        // The minimum itself is enough: with a setting of 1000, a balance of 1000 opens the points
        // box and 999 does not. The return skips the locking below.
        if (balance_ >= G_PointUse) {
            pointsOffered_ = true;
            TxtDisAmt.SetText("");
            TxtUsePoint.SetText("");
            return;
        }
    } else {
        TxtDisAmt.SetText("");
    }
    // Reached without a member and with a balance below the minimum. TxtDisAmt_KeyDown looks at
    // Enabled before it moves the focus here.
    TxtUsePoint.SetText("0");
    TxtUsePoint.SetEnabled(false);
    TxtUsePoint.SetBackColor(kYellow);
}

void Frm_DisCount::Form_Activate() {
    TxtDisAmt.SetFocus();
    SetKeyPreview(true);
}

void Frm_DisCount::Form_KeyDown(int& KeyCode, int Shift) {
    // Alt must be the only modifier; Alt together with Ctrl or Shift is ignored.
    if (Shift != forms::vbAltMask) return;
    if (KeyCode == forms::vbKeyX) {
        // Setting the code to 0 uses up the key, so the focused box does not handle it as well.
        KeyCode = 0;
        BtnClose_Click();
    } else if (KeyCode == forms::vbKeyS) {
        KeyCode = 0;
        BtnSave_Click();
    }
}

// The pad's tag holds the choice of box. Anything other than "cmd2" means the discount box, which
// is therefore the default.
forms::TextBox& Frm_DisCount::Target() { return PicCal.Tag() == "cmd2" ? TxtUsePoint : TxtDisAmt; }

void Frm_DisCount::PadKey(const forms::CommandButton& key) {
    const std::string next = PadDigit(Target().Text(), key.Caption());
    // An empty result means the key would exceed nine digits; the box then keeps its text.
    if (!next.empty()) Target().SetText(next);
}

void Frm_DisCount::BtnCalDel_Click() { Target().SetText(PadBack(Target().Text())); }

void Frm_DisCount::TxtDisAmt_Click() {
    PicCal.SetTag("cmd1");
    TxtDisAmt.SetFocus();
}

// A key pressed in this box makes it the pad's target again, even after the points box had been
// clicked.
void Frm_DisCount::TxtDisAmt_KeyDown(int& KeyCode, int /*Shift*/) {
    PicCal.SetTag("cmd1");
    if ((KeyCode == forms::vbKeyReturn || KeyCode == forms::vbKeyTab) && TxtUsePoint.Enabled()) TxtUsePoint.SetFocus();
}

void Frm_DisCount::TxtUsePoint_Click() {
    PicCal.SetTag("cmd2");
    TxtUsePoint.SetFocus();
}

// Blank boxes are first shown as "0", then both texts are checked together before any line is
// registered. A refusal leaves the sale and the dialog as they are, ready for correction.
void Frm_DisCount::BtnSave_Click() {
    for (forms::TextBox* box : {&TxtDisAmt, &TxtUsePoint})
        if (vb::Trim(box->Text()).empty()) box->SetText("0");
    const DiscountEntry entry =
        DiscountCheck(GoodsTotal(forms::Instance<Frm_Sale>()), TxtDisAmt.Text(), TxtUsePoint.Text(), balance_,
                      pointsOffered_, static_cast<std::int64_t>(GradeDiscount(forms::Instance<Frm_Sale>())));
    if (!entry.refusal.empty()) {
        forms::MsgBox(entry.refusal, forms::vbInformation, orders_text::kDiscountCheckTitle);
        return;
    }
    // The lines carry the amounts checked. A failed registration has been
    // told; the dialog stays open with the amounts.
    if (entry.discount != 0 && !posting::DisCountGoodsInsert("90001", kSaleDiscountName, "매출할인 적용바코드",
                                                             std::to_string(entry.discount), ChangGoCode))
        return;
    // An amount of 0 registers no line, because the left side of the condition already ends the
    // test.
    if (entry.points != 0 && !posting::DisCountGoodsInsert("90002", kPointsDiscountName, "적립금할인 적용바코드",
                                                           std::to_string(entry.points), ChangGoCode))
        return;
    // Reached only when each non-zero amount has its line, so the new sum includes them before the
    // dialog closes.
    posting::SaleAmtSum();
    Unload();
}

}  // namespace orders
