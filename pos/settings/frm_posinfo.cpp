// The settings screen: its load, the user switch, the keys, the check-box
// handlers and the close.
#include "pos/settings/frm_posinfo.h"

#include "pos/sale/form_opening.h"
#include "pos/sale/screen_hooks.h"

#include "platform/db/sql_text.h"
#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"
#include "pos/foundation/database.h"
#include "pos/foundation/globals.h"
#include "pos/foundation/lookups.h"
#include "pos/settings/posinfo_steps.h"
#include "pos/settings/settings_messages.h"

using namespace posinfo_steps;

namespace {

// The store of a user in the management database.
std::string UserStoreSql(const std::string& UserID) {
    // A null store or warehouse comes back as an empty text. The opening and the user switch share
    // this statement, so both look up the same row.
    return std::string(
               "Select isnull(sale_place_code, '') as sale_place_code, isnull(ChangGo_Code, '') as ChangGo_Code ") +
           " From Cominfo_T Where Com_Code='" + db::SqlText(G_AdminCode) + "' and User_ID='" + db::SqlText(UserID) +
           "' ";
}

}  // namespace

Frm_Posinfo::Frm_Posinfo()
    : Form("Frm_Posinfo", D().Caption("Moriq POS 환경설정")
                              .Size(8445, 10620)
                              .Border(forms::vbFixedSingle)
                              .NoControlBox()
                              .NoMinButton()
                              .NoMaxButton()) {
    Handle(CboUserID.Click, &Frm_Posinfo::CboUserID_Click);
    Handle(CboSalePlace.Click, &Frm_Posinfo::CboSalePlace_Click);
    Handle(ChkCardYN.Click, &Frm_Posinfo::ChkCardYN_Click);
    Handle(Chk_Point_Location.Click, &Frm_Posinfo::Chk_Point_Location_Click);
    Handle(BtnSave.Click, &Frm_Posinfo::BtnSave_Click);
    Handle(BtnClose.Click, &Frm_Posinfo::BtnClose_Click);
}

std::vector<forms::CheckBox*> Frm_Posinfo::ColumnBoxes() {
    return {&Chk1, &Chk2, &Chk3, &Chk4, &Chk5, &Chk6, &Chk7, &Chk8, &Chk9, &Chk10, &Chk11, &Chk12, &Chk13, &chk14};
}
std::vector<forms::CheckBox*> Frm_Posinfo::ButtonBoxes() {
    return {&ChkB1,  &ChkB2,  &ChkB3,  &ChkB4,  &ChkB5,  &ChkB6,  &ChkB7,  &ChkB8, &ChkB9,
            &ChkB10, &ChkB11, &ChkB12, &ChkB13, &ChkB14, &ChkB15, &ChkB16, &ChkB17};
}

void Frm_Posinfo::Form_Load() {
    // While this is false, Form_Unload puts the logged-in user's values back itself.
    restored_ = false;
    // A first opening: the window is skinned, centred and sees every key first.
    OpenLikeSaleScreen(*this);
    LoadScreen({});
}

// Fills the screen in one of two ways: an opening passes no store, loads the user list and shows
// the store of the request; a user switch passes the store it has already read and keeps the list.
// Both need Request to be set and empty it once the captions stand.
void Frm_Posinfo::LoadScreen(const std::optional<UserStore>& switchTo) {
    PosVerPending = false;
    HeaderFromCominfo = false;
    recordShown_ = false;
    LblSalePlaceCode.SetVisible(false);
    LblAdminID.SetVisible(false);

    // Nothing is loaded without a request, and recordShown_ stays false, so the screen does not
    // count as showing a record.
    if (!Request) {
        LblSalePlaceCode.SetCaption("");
        LblSalePlaceName.SetCaption("");
        forms::MsgBox(SettingsText(SettingsMsg::NoHandOff));
        return;
    }
    // A copy, because Request is emptied further down.
    Shown = *Request;
    LblAdminID.SetCaption(Shown.userId);
    LblAdminName.SetCaption(Shown.userName);

    if (switchTo) {
        // The picked user's store, read by the switch before anything changed.
        LblSalePlaceCode.SetCaption(switchTo->code);
        LblSalePlaceName.SetCaption(switchTo->name);
    } else {
        // The user's row is read as on every opening; its failure belongs to
        // the caller of the screen, with the connection closed.
        CloseManage();
        try {
            G_AdoManage.Open(G_ConnManage);
            ManageDbSelect(UserStoreSql(LblAdminID.Caption()), 100);
        } catch (...) {
            CloseManage();
            throw;
        }
        CloseManage();
        // The store captions are written only after the user list has loaded.
        if (!UserComboLoad()) return;
        LblSalePlaceCode.SetCaption(Shown.storeCode);
        LblSalePlaceName.SetCaption(Shown.storeName);
    }
    CloseManage();
    // Until this point a set Request makes CboUserID_Click ignore selections; from here on a pick
    // counts as the cashier's own.
    Request.reset();

    if (!SalePlaceComboLoad(LblSalePlaceCode.Caption())) return;
    chk14.SetVisible(false);
    PosinfoLoad();

    // These come after PosinfoLoad, so a control the load may have enabled still ends up disabled.
    ChkB17.SetEnabled(false);
    ChkServeYN.SetEnabled(false);
    cboMaH.SetEnabled(false);
    cboMaM.SetEnabled(false);
    // The code is compared in capitals, so its letter case does not matter. For other codes the
    // two point boxes are locked.
    if (vb::UCase(G_AdminCode) != "LUTAVERCO") {
        Chk_Point_Gubun.SetEnabled(false);
        Chk_Point_Location.SetEnabled(false);
    }
}

void Frm_Posinfo::CboUserID_Click() {
    if (selectingUser_ || Request) return;  // a selection made while loading
    const std::string picked = CboUserID.Text();
    // The user shown already: the edits stay (a record that could not be read
    // is read again).
    if (recordShown_ && picked == LblAdminID.Caption()) return;
    // The new store is collected in a local first, so a failed read leaves the captions and
    // Request as they were.
    UserStore store;
    const bool found = WithErrorPath([&] {
        CloseManage();
        G_AdoManage.Open(G_ConnManage);
        ManageDbSelect(UserStoreSql(picked), 100);
        // A missing row is raised as an error, so it takes the same way out as a failed read and
        // ends in the branch that puts the old user back.
        if (G_AdoRs.Eof()) throw vb::Error(vb::kErrInvalidCall, SettingsText(SettingsMsg::UserNotFound, picked));
        store.code = G_AdoRs["sale_place_code"].TextOrEmpty();
        CloseManage();
        store.name = GetSalePlaceName(store.code);
        return true;
    });
    if (!found) {
        // The screen keeps the user it showed.
        selectingUser_ = true;
        // Looks up the list position of the user still shown. With "u1", "u2", "u3" listed, "u2"
        // shown and a failed pick of "u3", keep becomes 1; if the user is not listed it stays -1,
        // which selects nothing.
        int keep = -1;
        for (int i = 0; i < CboUserID.ListCount(); ++i)
            if (CboUserID.List(i) == LblAdminID.Caption()) {
                keep = i;
                break;
            }
        // selectingUser_ is set around this line so that a click raised by the selection does not
        // start another switch.
        CboUserID.SetListIndex(keep);
        selectingUser_ = false;
        return;
    }
    // The store fields carry the store shown until now; LoadScreen takes the new captions from the
    // store passed beside the request.
    Request = PosinfoRequest{LblSalePlaceCode.Caption(), LblSalePlaceName.Caption(), picked, GetPosUserName(picked)};
    LoadScreen(store);
}

void Frm_Posinfo::CboSalePlace_Click() {
    const int i = CboSalePlace.ListIndex();
    // ListIndex is -1 with nothing selected. The codes are matched to the list entries by
    // position, so an index beyond them is ignored too.
    if (i < 0 || i >= static_cast<int>(SalePlaceCodeList.size())) return;
    ChangGoComboLoad(SalePlaceCodeList[static_cast<size_t>(i)]);
}

void Frm_Posinfo::ChkCardYN_Click() {
    const bool on = ChkCardYN.Value() == forms::vbChecked;
    for (forms::Control* c :
         std::initializer_list<forms::Control*>{&TxtCardIP, &TxtCardPort, &TxtCardTermid, &TxtCardTermVer, &ChkServeYN})
        c->SetEnabled(on);
}

void Frm_Posinfo::Chk_Point_Location_Click() {
    // Ticking the box sets both figures to "0"; clearing it does not bring the earlier ones back.
    if (Chk_Point_Location.Value() != forms::vbChecked) return;
    TxtUSePoint.SetText("0");
    TxtPointYul.SetText("0");
}

void Frm_Posinfo::Form_KeyDown(int& KeyCode, int Shift) {
    // Shift must equal the Alt mask exactly, so Ctrl+Alt+X does nothing here. Zeroing KeyCode uses
    // the key up before the handler runs.
    if (Shift == forms::vbAltMask && KeyCode == forms::vbKeyX) {
        KeyCode = 0;
        BtnClose_Click();
    } else if (Shift == forms::vbAltMask && KeyCode == forms::vbKeyS) {
        KeyCode = 0;
        BtnSave_Click();
    } else if (Shift == 0 && KeyCode == forms::vbKeyReturn && !dynamic_cast<forms::CommandButton*>(ActiveControl())) {
        // Enter moves on to the next field; on a button it presses it.
        KeyCode = 0;
        forms::PostKey(forms::vbKeyTab);
    }
}

void Frm_Posinfo::BtnClose_Click() {
    // The question appears only while HeaderFromCominfo is set. No keeps the screen open with its
    // entries; Yes goes on to close without saving.
    if (HeaderFromCominfo && forms::MsgBox(SettingsText(SettingsMsg::SaveFirst), forms::vbYesNo + forms::vbInformation,
                                           SettingsText(SettingsMsg::SaveFirstTitle)) == forms::vbNo)
        return;
    PosinfoRestore();
    // Set before Unload, so that Form_Unload does not read and restore the values a second time.
    restored_ = true;
    Unload();
}

void Frm_Posinfo::Form_Unload(int& /*Cancel*/) {
    // However the window goes, the logged-in user's values are back in force.
    if (!restored_) PosinfoRestore();
    restored_ = false;
}

bool Frm_Posinfo::PosinfoRestore() {
    return WithErrorPath([] {
        // Reads by G_UserID and not by the user shown, who may be another one after a switch.
        PosinfoValuesTake(PosinfoRead(G_UserID));
        return true;
    });
}

void Frm_Posinfo::CheckRefresh() {
    for (forms::CheckBox* c : {&Chk_Point_Gubun, &Chk_Point_Location, &chkTirloMeachul, &ChkCardYN,
                               &chkMeachulTodayView, &chkPointYN, &ChkServeYN})
        c->Refresh();
    for (forms::CheckBox* c : ColumnBoxes()) c->Refresh();
    for (forms::CheckBox* c : ButtonBoxes()) c->Refresh();
}

void InstallPosinfo() {
    G_ShowPosinfo = [](const PosinfoRequest& request) {
        Frm_Posinfo& f = forms::Instance<Frm_Posinfo>();
        // The request has to be in place before Show, because Form_Load reads it. Saved is cleared
        // first, so an answer from an earlier showing is not returned again; the modal Show comes
        // back once the screen has closed, and only then is Saved read.
        f.Request = request;
        f.Saved = false;
        f.Show(forms::vbModal);
        // A request the screen did not take is not left for its next opening.
        f.Request.reset();
        return f.Saved;
    };
}
