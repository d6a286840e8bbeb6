// The member search dialog: its window, keys, search kinds and pad (see
// frm_member_find.h). The searches are in member_search.cpp.
#include "pos/members/frm_member_find.h"

#include "platform/forms/keys.h"
#include "platform/forms/runtime.h"
#include "platform/vb/strings.h"
#include "pos/members/frm_member.h"
#include "pos/sale/form_opening.h"
#include "pos/sale/screen_hooks.h"

Frm_MemberFind::Frm_MemberFind()
    : Form("Frm_MemberFind", D().Caption("회원")
                                 .Size(7695, 5400)
                                 .Border(forms::vbFixedSingle)
                                 .NoControlBox()
                                 .NoMinButton()
                                 .NoMaxButton()
                                 .Font(kFont)) {
    Handle(TxtSearch.KeyDown, &Frm_MemberFind::TxtSearch_KeyDown);
    Handle(TxtSearch.KeyUp, &Frm_MemberFind::TxtSearch_KeyUp);
    Handle(OptBarcode.Click, &Frm_MemberFind::OptBarcode_Click);
    Handle(Opt1.Click, &Frm_MemberFind::Opt1_Click);
    Handle(Opt2.Click, &Frm_MemberFind::Opt2_Click);
    Handle(Opt3.Click, &Frm_MemberFind::Opt3_Click);
    Handle(Opt4.Click, &Frm_MemberFind::Opt4_Click);
    Handle(BtnSearch.Click, &Frm_MemberFind::BtnSearch_Click);
    Handle(BtnClose.Click, &Frm_MemberFind::BtnClose_Click);
    Handle(BtnRegist.Click, &Frm_MemberFind::BtnRegist_Click);
    Handle(Btn0.Click, &Frm_MemberFind::Btn0_Click);
    Handle(Btn1.Click, &Frm_MemberFind::Btn1_Click);
    Handle(Btn2.Click, &Frm_MemberFind::Btn2_Click);
    Handle(Btn3.Click, &Frm_MemberFind::Btn3_Click);
    Handle(Btn4.Click, &Frm_MemberFind::Btn4_Click);
    Handle(Btn5.Click, &Frm_MemberFind::Btn5_Click);
    Handle(Btn6.Click, &Frm_MemberFind::Btn6_Click);
    Handle(Btn7.Click, &Frm_MemberFind::Btn7_Click);
    Handle(Btn8.Click, &Frm_MemberFind::Btn8_Click);
    Handle(Btn9.Click, &Frm_MemberFind::Btn9_Click);
    Handle(Btn00.Click, &Frm_MemberFind::Btn00_Click);
    Handle(BtnCalDel.Click, &Frm_MemberFind::BtnCalDel_Click);
}

void Frm_MemberFind::Form_Load() {
    chosenMember_.clear();
    OpenLikeSaleScreen(*this);
}

// At the first showing and whenever the dialog is active again (after the
// code finder or the register closed without a member): an empty box with
// the focus.
void Frm_MemberFind::Form_Activate() {
    PicCal.SetTabStop(false);
    TxtSearch.SetText("");
    TxtSearch.SetFocus();
}

// Keys of the form, seen before the focused control.
void Frm_MemberFind::Form_KeyDown(int& KeyCode, int Shift) {
    const bool digit = (KeyCode >= forms::vbKey0 && KeyCode <= forms::vbKey9) ||
                       (KeyCode >= forms::vbKeyNumpad0 && KeyCode <= forms::vbKeyNumpad0 + 9);
    if (KeyCode == forms::vbKeyReturn) {
        forms::Control* active = ActiveControl();
        if (active && active != &TxtSearch &&
            (active->Kind() == forms::ControlKind::TextBox || active->Kind() == forms::ControlKind::OptionButton))
            TxtSearch.SetFocus();
    } else if (KeyCode == forms::vbKeyX && Shift == forms::vbAltMask) {
        KeyCode = 0;
        BtnClose_Click();
    } else if (digit || KeyCode == forms::vbKeyDelete || KeyCode == forms::vbKeyBack) {
        if (ActiveControl() != &TxtSearch) TxtSearch.SetFocus();
    }
}

void Frm_MemberFind::TxtSearch_KeyDown(int& KeyCode, int /*Shift*/) {
    const bool blank = vb::Trim(TxtSearch.Text()).empty();
    switch (KeyCode) {
        case forms::vbKeyReturn:
            if (!blank) BtnSearch_Click();
            break;
        case forms::vbKeyF1:
            // The online-id kind has no search and nothing on screen shows
            // it: F1 leaves the kind and the text as they are.
            break;
        case forms::vbKeyF2:
            if (blank) break;
            SelectByKey(Opt2);
            BtnSearch_Click();
            break;
        case forms::vbKeyF3:
            if (blank) break;
            SelectByKey(Opt3);
            BtnSearch_Click();
            break;
        case forms::vbKeyF10: BtnRegist_Click(); break;
        default: break;
    }
}

void Frm_MemberFind::TxtSearch_KeyUp(int& KeyCode, int /*Shift*/) {
    if ((KeyCode >= forms::vbKey0 && KeyCode <= forms::vbKey9) ||
        (KeyCode >= forms::vbKeyNumpad0 && KeyCode <= forms::vbKeyNumpad0 + 9))
        SearchLenCheck();
}

void Frm_MemberFind::OptionChosen() {
    if (selectingByKey_) return;
    TxtSearch.SetText("");
    TxtSearch.SetFocus();
}

void Frm_MemberFind::SelectByKey(forms::OptionButton& option) {
    selectingByKey_ = true;
    option.SetValue(true);
    selectingByKey_ = false;
}

void Frm_MemberFind::BtnSearch_Click() {
    if (Opt2.Value())
        MemberFind();
    else if (Opt3.Value())
        MemberTelFind();
    else if (OptBarcode.Value())
        MemberNoFind();
    else if (Opt4.Value())
        MemberTelFind();
}

// The member register answers a chosen member itself: it hands the key to
// TakeMember and unloads itself and this dialog. Otherwise this dialog is
// active again, with an empty box.
void Frm_MemberFind::BtnRegist_Click() { forms::Instance<Frm_Member>().Show(forms::vbModal); }

void Frm_MemberFind::PadKey(const forms::CommandButton& key) {
    TxtSearch.SetText(TxtSearch.Text() + key.Caption());
    SearchLenCheck();
}

void Frm_MemberFind::BtnCalDel_Click() {
    const std::string text = vb::Trim(TxtSearch.Text());
    if (text == "0" || text.empty()) return;
    TxtSearch.SetText(vb::Len(text) == 1 ? "" : vb::Left(text, vb::Len(text) - 1));
    SearchLenCheck();
}

void Frm_MemberFind::TakeMember(const std::string& key) {
    chosenMember_ = key;
    Unload();
}

void InstallMemberFind() {
    G_MemberSearch = [] {
        Frm_MemberFind& f = forms::Instance<Frm_MemberFind>();
        f.Show(forms::vbModal);
        return f.ChosenMember();
    };
}
