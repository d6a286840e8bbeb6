// Amount entry: the dialog's own number pad and Enter in the cash and card
// boxes. After every accepted entry the other box holds the rest of the
// settled amount; an entry above the settled amount is refused.
#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/card/card_messages.h"
#include "pos/card/frm_card.h"
#include "pos/sale/step_errors.h"

namespace card {

namespace {

std::string Money(std::int64_t v) { return vb::Format(static_cast<double>(v), "#,##0"); }
std::int32_t Whole(const forms::TextBox& box) { return vb::CLng(std::string_view(box.Text())); }

}  // namespace

void Frm_Card::BtnSelect_Cash_Click() {
    PicCal.SetTag("1");
    TxtCal.SetText("0");
    PicCal.SetVisible(true);
    Frame1.SetVisible(false);
}

void Frm_Card::BtnCard_Select_Click() {
    PicCal.SetTag("2");
    TxtCal.SetText("0");
    PicCal.SetVisible(true);
    Frame1.SetVisible(false);
}

void Frm_Card::CalDigits(const forms::CommandButton& key) {
    TxtCal.SetText(vb::CStr(vb::Val(TxtCal.Text() + key.Caption())));
}

void Frm_Card::BtnCalDel_Click() {
    const std::string t = vb::Trim(TxtCal.Text());
    if (t == "0" || t.empty()) return;
    TxtCal.SetText(vb::Len(t) == 1 ? "0" : vb::Left(t, vb::Len(t) - 1));
}

void Frm_Card::BtnCalOK_Click() {
    forms::TextBox* box = PicCal.Tag() == "1" ? &TxtCashAmt : PicCal.Tag() == "2" ? &TxtCardAmt : nullptr;
    if (box) box->SetText(vb::Format(TxtCal.Text(), "#,##0"));
    if (CalAmtCheck()) CalClose();
}

void Frm_Card::BtnCalClose_Click() { CalClose(); }

void Frm_Card::CalClose() {
    PicCal.SetVisible(false);
    TxtCal.SetText("0");
    PicCal.SetTag("");
    Frame1.SetVisible(true);
}

bool Frm_Card::CalAmtCheck() {
    return sale_steps::WithErrorPath([&] {
        const std::int64_t s = Whole(TxtKelJaeAmt);
        const std::int64_t pad = Whole(TxtCal);
        const std::int64_t c = Whole(TxtCashAmt);
        const std::int64_t k = Whole(TxtCardAmt);
        const std::string& tag = PicCal.Tag();
        if (s < c || s < k) {
            forms::MsgBox(card_text::kOverPayment);
            if (tag == "1") TxtCashAmt.SetText(Money(s - k));
            if (tag == "2") TxtCardAmt.SetText(Money(s - c));
            TxtCal.SetText("0");
            if (TxtCal.IsUsable()) TxtCal.SetFocus();
            return false;
        }
        if (tag == "1") {
            TxtCashAmt.SetText(Money(pad));
            TxtCardAmt.SetText(Money(s - c));
        } else if (tag == "2") {
            TxtCardAmt.SetText(Money(pad));
            TxtCashAmt.SetText(Money(s - k));
        }
        return true;
    });
}

bool Frm_Card::InputAmtCheck(const std::string& Kind) {
    return sale_steps::WithErrorPath([&] {
        const std::int64_t s = Whole(TxtKelJaeAmt);
        const std::int64_t c = Whole(TxtCashAmt);
        const std::int64_t k = Whole(TxtCardAmt);
        if (s >= c && s >= k) {
            if (Kind == "1") {
                TxtCashAmt.SetText(Money(c));
                TxtCardAmt.SetText(Money(s - c));
            } else if (Kind == "2") {
                TxtCardAmt.SetText(Money(k));
                TxtCashAmt.SetText(Money(s - k));
            }
            return true;
        }
        forms::MsgBox(card_text::kOverPayment);
        if (Kind == "1") TxtCashAmt.SetText(Money(s - k));
        if (Kind == "2") TxtCardAmt.SetText(Money(s - c));
        return false;
    });
}

void Frm_Card::TxtCashAmt_KeyDown(int& KeyCode, int /*Shift*/) {
    if (KeyCode == forms::vbKeyReturn) InputAmtCheck("1");
}

void Frm_Card::TxtCardAmt_KeyDown(int& KeyCode, int /*Shift*/) {
    if (KeyCode == forms::vbKeyReturn) InputAmtCheck("2");
}

}  // namespace card
