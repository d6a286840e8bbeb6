// The discount dialog (see frm_discount.h).
#include "pos/orders/frm_discount.h"

#include <algorithm>
#include <vector>

#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/globals.h"
#include "pos/foundation/screen_modes.h"
#include "pos/orders/posting_calls.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"

using namespace salegrid;

namespace orders {
namespace {

const char* const kDiscountName = "매출할인";
const char* const kPointsName = "적립금할인";

std::string Digits(const std::string& text) { return vb::Replace(vb::Trim(text), ",", ""); }
std::int64_t Amount(const std::string& text) { return static_cast<std::int64_t>(vb::Val(Digits(text))); }
std::string Won(std::int64_t v) { return vb::Format(static_cast<double>(v), "#,##0"); }

// The goods on the sale without the discount lines: what a discount may
// take off. Kinds beginning "22" add, the others subtract.
std::int64_t GoodsTotal() {
    const forms::Spread& g = forms::Instance<Frm_Sale>().sps;
    std::int64_t total = 0;
    for (int row = 1; row <= g.MaxRows(); ++row) {
        const std::string name = vb::Trim(g.GetText(kName, row));
        if (name == kDiscountName || name == kPointsName) continue;
        const auto amount = static_cast<std::int64_t>(vb::Val(Digits(g.GetText(kAmount, row))));
        total += vb::Left(g.GetCellTag(kKind, row), 2) == "22" ? amount : -amount;
    }
    return total;
}

}  // namespace

std::string DiscountRefusal(std::int64_t goodsTotal, std::int64_t discount, std::int64_t points, std::int64_t balance,
                            bool pointsOffered) {
    const std::int64_t total = std::max<std::int64_t>(goodsTotal, 0);
    if (discount < 0 || discount > total)
        return "매출할인은 0원 이상, 상품금액 합계 " + Won(total) + "원 이하로 입력하세요.";
    if (points < 0 || (points > 0 && !pointsOffered)) return "적립금할인을 사용할 수 없습니다.";
    const std::int64_t room = std::min(balance, total - discount);
    if (points > room)
        return "적립금할인은 사용가능 적립금과 할인 후 금액 중 적은 금액(" + Won(std::max<std::int64_t>(room, 0)) +
               "원) 이하로 입력하세요.";
    return "";
}

std::string PadDigit(const std::string& boxText, const std::string& key) {
    // Separators first: "1,000" and 5 are 10005, not 1.
    const double v = vb::Val(Digits(boxText) + key);
    const std::string plain = vb::Format(v, "0");
    if (vb::Len(plain) > Frm_DisCount::kMaxDigits) return "";
    return plain;
}

std::string PadBack(const std::string& boxText) {
    const std::string t = vb::Trim(boxText);
    if (t.empty() || t == "0") return t;
    if (vb::Len(t) == 1) return "0";
    return vb::Left(t, vb::Len(t) - 1);
}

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
    for (forms::CommandButton* b : {&Btn0, &Btn1, &Btn2, &Btn3, &Btn4, &Btn5, &Btn6, &Btn7, &Btn8, &Btn9, &Btn00})
        b->Click += [this, b] { PadKey(*b); };
}

void Frm_DisCount::Form_Load() {
    FormTopMost(*this, 1);
    Frm_Sale& s = forms::Instance<Frm_Sale>();
    s.Skin_Main.ApplySkin(*this);
    Move((forms::Screen.Width() - Width()) / 2, (forms::Screen.Height() - Height()) / 2);
    ChangGoCode = "";
    if (!G_ReturnValue.empty() && vb::InStr(G_ReturnValue, ";") > 0) {
        const std::vector<std::string> parts = vb::Split(G_ReturnValue, ";");
        TxtPoint.SetText(vb::Format(vb::Val(parts[0]), "#,##0"));
        ChangGoCode = parts.size() > 1 ? parts[1] : "";
    }
    G_ReturnValue = "";
    PicCal.SetTag("cmd1");
    pointsOffered_ = false;
    balance_ = 0;
    if (!s.LblOffID.Caption().empty()) {
        balance_ = Amount(s.LblOffPointSum.Caption());
        if (balance_ >= G_PointUse) {
            pointsOffered_ = true;
            TxtDisAmt.SetText("");
            TxtUsePoint.SetText("");
            return;
        }
    } else {
        TxtDisAmt.SetText("");
    }
    TxtUsePoint.SetText("0");
    TxtUsePoint.SetEnabled(false);
    TxtUsePoint.SetBackColor(kYellow);
}

void Frm_DisCount::Form_Activate() {
    TxtDisAmt.SetFocus();
    SetKeyPreview(true);
}

void Frm_DisCount::Form_KeyDown(int& KeyCode, int Shift) {
    if (Shift != forms::vbAltMask) return;
    if (KeyCode == forms::vbKeyX) {
        KeyCode = 0;
        BtnClose_Click();
    } else if (KeyCode == forms::vbKeyS) {
        KeyCode = 0;
        BtnSave_Click();
    }
}

forms::TextBox& Frm_DisCount::Target() { return PicCal.Tag() == "cmd2" ? TxtUsePoint : TxtDisAmt; }

void Frm_DisCount::PadKey(const forms::CommandButton& key) {
    const std::string next = PadDigit(Target().Text(), key.Caption());
    if (!next.empty()) Target().SetText(next);
}

void Frm_DisCount::BtnCalDel_Click() { Target().SetText(PadBack(Target().Text())); }

void Frm_DisCount::TxtDisAmt_Click() {
    PicCal.SetTag("cmd1");
    TxtDisAmt.SetFocus();
}

void Frm_DisCount::TxtDisAmt_KeyDown(int& KeyCode, int /*Shift*/) {
    PicCal.SetTag("cmd1");
    if ((KeyCode == forms::vbKeyReturn || KeyCode == forms::vbKeyTab) && TxtUsePoint.Enabled()) TxtUsePoint.SetFocus();
}

void Frm_DisCount::TxtUsePoint_Click() {
    PicCal.SetTag("cmd2");
    TxtUsePoint.SetFocus();
}

void Frm_DisCount::BtnSave_Click() {
    for (forms::TextBox* box : {&TxtDisAmt, &TxtUsePoint})
        if (vb::Trim(box->Text()).empty()) box->SetText("0");
    const std::int64_t discount = Amount(TxtDisAmt.Text());
    const std::int64_t points = Amount(TxtUsePoint.Text());
    const std::string refusal = DiscountRefusal(GoodsTotal(), discount, points, balance_, pointsOffered_);
    if (!refusal.empty()) {
        forms::MsgBox(refusal, forms::vbInformation, "할인 입력 확인");
        return;
    }
    // A failed registration has been told; the dialog stays open with the amounts.
    if (discount != 0 && !posting::DisCountGoodsInsert("90001", kDiscountName, "매출할인 적용바코드",
                                                       Digits(TxtDisAmt.Text()), ChangGoCode))
        return;
    if (points != 0 && !posting::DisCountGoodsInsert("90002", kPointsName, "적립금할인 적용바코드",
                                                     Digits(TxtUsePoint.Text()), ChangGoCode))
        return;
    posting::SaleAmtSum();
    Unload();
}

}  // namespace orders
