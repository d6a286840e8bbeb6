// Amount entry: the dialog's own number pad and Enter in the cash and card
// boxes. Every entry goes through the split rule (split_rules.h): after an
// accepted entry the other box holds the rest of the settled amount; an
// entry the rule refuses is told and changes nothing.
#include <cmath>

#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/error.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/card/card_messages.h"
#include "pos/card/frm_card.h"
#include "pos/card/split_rules.h"
#include "pos/foundation/amounts.h"
#include "pos/sale/typed_number.h"

namespace card {

namespace {

std::string EntryMoney(std::int32_t v) { return GroupedAmount(v); }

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
    // The pad holds a whole number an amount can be: a key that would take it
    // past the largest is refused, and the pad keeps what it showed.
    double v = 0;
    try {
        v = vb::Val(TxtCal.Text() + key.Caption());
    } catch (const vb::Error&) {  // beyond what a number holds at all
        v = HUGE_VAL;
    }
    if (std::fabs(v) > typed_number::kLargest) {
        forms::MsgBox(card_text::kAmountTooLarge);
        return;
    }
    TxtCal.SetText(vb::CStr(v));
}

void Frm_Card::BtnCalDel_Click() {
    const std::string t = vb::Trim(TxtCal.Text());
    if (t == "0" || t.empty()) return;
    TxtCal.SetText(vb::Len(t) == 1 ? "0" : vb::Left(t, vb::Len(t) - 1));
}

void Frm_Card::BtnCalOK_Click() {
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
    const std::string& tag = PicCal.Tag();
    if (tag != "1" && tag != "2") return true;
    if (SplitEntry(tag == "1" ? split_rules::Part::Cash : split_rules::Part::Card, TxtCal.Text())) return true;
    TxtCal.SetText("0");
    if (TxtCal.IsUsable()) TxtCal.SetFocus();
    return false;
}

bool Frm_Card::InputAmtCheck(const std::string& Kind) {
    if (Kind != "1" && Kind != "2") return true;
    const bool cash = Kind == "1";
    return SplitEntry(cash ? split_rules::Part::Cash : split_rules::Part::Card,
                      (cash ? TxtCashAmt : TxtCardAmt).Text());
}

bool Frm_Card::SplitEntry(split_rules::Part part, const std::string& typed) {
    const typed_number::Reading settled = typed_number::Read(TxtKelJaeAmt.Text());
    const split_rules::SplitDecision d =
        settled.Taken() ? split_rules::Decide(part, typed, static_cast<std::int32_t>(settled.value))
                        : split_rules::SplitDecision{card_text::kNotSettled, {}};
    if (d.Taken()) {
        TxtCashAmt.SetText(EntryMoney(d.split.cash));
        TxtCardAmt.SetText(EntryMoney(d.split.card));
        return true;
    }
    forms::MsgBox(d.refusal);
    // Nothing is taken: the box entered shows again the part it held, the
    // rest of the settled amount after the other box (when that box holds a
    // part the split can carry).
    forms::TextBox& entered = part == split_rules::Part::Cash ? TxtCashAmt : TxtCardAmt;
    const forms::TextBox& other = part == split_rules::Part::Cash ? TxtCardAmt : TxtCashAmt;
    if (settled.Taken()) {
        const split_rules::SplitDecision back = split_rules::Decide(
            part == split_rules::Part::Cash ? split_rules::Part::Card : split_rules::Part::Cash, other.Text(),
            static_cast<std::int32_t>(settled.value));
        if (back.Taken()) entered.SetText(EntryMoney(part == split_rules::Part::Cash ? back.split.cash : back.split.card));
    }
    return false;
}

void Frm_Card::TxtCashAmt_KeyDown(int& KeyCode, int /*Shift*/) {
    if (KeyCode == forms::vbKeyReturn) InputAmtCheck("1");
}

void Frm_Card::TxtCardAmt_KeyDown(int& KeyCode, int /*Shift*/) {
    if (KeyCode == forms::vbKeyReturn) InputAmtCheck("2");
}

}  // namespace card
