// PosinfoLoad: the shown user's settings record onto the settings screen,
// the receipt header from the company record when the user has none, and
// the store's closing time. A stored value that a list cannot show leaves
// that list without a selection; the load goes on.
#include "platform/db/sql_text.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/database.h"
#include "pos/foundation/globals.h"
#include "pos/settings/frm_posinfo.h"
#include "pos/settings/posinfo_steps.h"
#include "pos/settings/settings_messages.h"

using namespace posinfo_steps;

namespace {

const char* const kUnset = "(미지정)";
const char* const kPrinters[] = {"(미지정)", "WTP-150", "KM-1000", "TM-T88Ⅲ"};
constexpr int kPorts = 7;  // COM1 to COM7

// Flags "1,0,..." onto boxes: a flag of exactly "1" checks its box, any other
// unchecks it; a box without a flag keeps its state.
void FlagsOnto(const std::string& flags, const std::vector<forms::CheckBox*>& boxes) {
    const std::vector<std::string> parts = vb::Split(flags, ",");
    for (size_t i = 0; i < boxes.size() && i < parts.size(); ++i)
        boxes[i]->SetValue(parts[i] == "1" ? forms::vbChecked : forms::vbUnchecked);
}

// A "0"/"1" digit as a box state; anything else unchecks.
int Digit(const std::string& text) { return vb::Val(text) == 1 ? forms::vbChecked : forms::vbUnchecked; }

// The entry of a number list whose value equals the part's leading number.
void SelectNumber(forms::ComboBox& list, const std::string& part) {
    const double want = vb::Val(part);
    int pick = -1;
    for (int i = 0; i < list.ListCount(); ++i)
        if (vb::Val(list.List(i)) == want) pick = i;
    list.SetListIndex(pick);
}

}  // namespace

void Frm_Posinfo::SelectOrNone(forms::ComboBox& list, const std::string& text) {
    int pick = -1;
    for (int i = 0; i < list.ListCount(); ++i)
        if (list.List(i) == text) {
            pick = i;
            break;
        }
    list.SetListIndex(pick);
}

void Frm_Posinfo::FillPrinterAndPortLists() {
    cboPrinterKind.Clear();
    for (const char* p : kPrinters) cboPrinterKind.AddItem(p);
    cboPortKind.Clear();
    cboPortKind.AddItem(kUnset);
    for (int i = 1; i <= kPorts; ++i) cboPortKind.AddItem(std::to_string(i));
}

bool Frm_Posinfo::PosinfoLoad() {
    return WithErrorPath([&] {
        const std::optional<PosinfoRecord> r = PosinfoRead(LblAdminID.Caption());
        // The values are in force before the screen shows them, so a value the
        // screen cannot show still takes effect.
        PosinfoValuesTake(r);
        if (r)
            ShowRecord(*r);
        else
            ShowNewUser();
        recordShown_ = true;
        CloseMain();
        if (vb::Trim(TxtGName.Text()).empty()) HeaderFallback();
        ShowCloseTime();
        if (CboPanDanGu.ListIndex() < 0 && CboPanDanGu.ListCount() > 3) CboPanDanGu.SetListIndex(3);
        CheckRefresh();
        CloseMain();
        return true;
    });
}

void Frm_Posinfo::ShowNewUser() {
    forms::MsgBox(SettingsText(SettingsMsg::NewUser));
    TxtGoodsYul.SetText("0.0");
    TxtPointYul.SetText("0.0");
    FlagsOnto(kDefaultColumnFlags, ColumnBoxes());
    FlagsOnto(kDefaultButtonFlags, ButtonBoxes());
    TxtCashSiJea.SetText("0");
    TxtUSePoint.SetText("0");
    FillPrinterAndPortLists();
    cboPrinterKind.SetListIndex(0);
    cboPortKind.SetListIndex(0);
    if (CboPanDanGu.ListCount() > 0) CboPanDanGu.SetListIndex(0);
    if (CboSalePlace.ListCount() > 0) CboSalePlace.SetListIndex(0);
    if (CboChangGo.ListCount() > 0) CboChangGo.SetListIndex(0);
    chkPointYN.SetValue(forms::vbUnchecked);
    chkMeachulTodayView.SetValue(forms::vbChecked);
    chkTirloMeachul.SetValue(forms::vbUnchecked);
}

void Frm_Posinfo::ShowRecord(const PosinfoRecord& r) {
    TxtGoodsYul.SetText(vb::Format(r.Goods_DisYul, "#0.#0"));
    TxtPointYul.SetText(vb::Format(r.Point_Yul, "#0.#0"));
    FlagsOnto(r.SpsColGuBun, ColumnBoxes());
    FlagsOnto(r.PosButtonGubun, ButtonBoxes());
    TxtCashSiJea.SetText(vb::Format(r.PosSiJeainfo, "#,##0"));
    TxtUSePoint.SetText(vb::Format(r.PointUse, "#,##0"));
    TxtGName.SetText(r.GName);
    TxtGCeo.SetText(r.GCeo);
    TxtGsano.SetText(r.GSano);
    TxtAddr.SetText(r.GAddr);
    TxtTel.SetText(r.GTel);
    TxtUpRemk1.SetText(r.Remk1);
    TxtUpRemk2.SetText(r.Remk2);
    TxtDownRemk1.SetText(r.Remk3);
    TxtDwonRemk2.SetText(r.Remk4);
    TxtMember_Find_Len.SetText(r.Member_Find_Len);

    // The card section: "N" shows the stored terminal disabled, "Y" enabled;
    // any other spelling leaves the section as it was.
    if (r.CardUSe_YN == "N" || r.CardUSe_YN == "Y") {
        const bool on = r.CardUSe_YN == "Y";
        ChkCardYN.SetValue(on ? forms::vbChecked : forms::vbUnchecked);
        TxtCardIP.SetText(r.Card_ip);
        TxtCardPort.SetText(r.Card_port);
        TxtCardTermid.SetText(r.Termid);
        TxtCardTermVer.SetText(r.TermVersion);
        ChkServeYN.SetValue(vb::Trim(r.ServeAmt_YN) == "N" ? forms::vbUnchecked : forms::vbChecked);
        for (forms::Control* c : std::initializer_list<forms::Control*>{&TxtCardIP, &TxtCardPort, &TxtCardTermid,
                                                                        &TxtCardTermVer, &ChkServeYN})
            c->SetEnabled(on);
    }

    FillPrinterAndPortLists();
    SelectOrNone(cboPrinterKind, vb::Trim(r.PrinterKind).empty() ? kUnset : vb::Trim(r.PrinterKind));
    SelectOrNone(cboPortKind, vb::Trim(r.PortKind).empty() ? kUnset : vb::Trim(r.PortKind));

    const double kind = vb::Round(vb::Val(r.Pos_PanDanGu));
    CboPanDanGu.SetListIndex(kind >= 0 && kind < CboPanDanGu.ListCount() ? static_cast<int>(kind) : -1);

    Chk_Point_Gubun.SetValue(Digit(r.Point_Gubun));
    Chk_Point_Location.SetValue(Digit(r.Point_Location));
    chkPointYN.SetValue(r.Point_Update == "Y" ? forms::vbChecked : forms::vbUnchecked);
    chkMeachulTodayView.SetValue(r.meachulTodayView == "Y" ? forms::vbChecked : forms::vbUnchecked);
    chkTirloMeachul.SetValue(r.tirloMeachul == "Y" ? forms::vbChecked : forms::vbUnchecked);

    // The store (its handler rebuilds the warehouses), then the warehouse.
    const int store = SalePlaceIndexOf(r.Set_PlaceCode);
    CboSalePlace.SetListIndex(store < CboSalePlace.ListCount() ? store : -1);
    const int warehouse = ChangGoIndexOf(r.Set_ChangGoCode);
    CboChangGo.SetListIndex(warehouse < CboChangGo.ListCount() ? warehouse : -1);
}

void Frm_Posinfo::HeaderFallback() {
    HeaderFromCominfo = true;
    G_Sql = std::string("Select   isnull(Name, '') as GName ,") + "   isnull(Ceo, '') as GCeo," +
            "   isnull(Com_No, '') as GSano," + "   isnull(Addr, '') as Gaddr," + "   isnull(Tel,'') as Gtel " +
            " From Comm_Cominfo where admin_Code = '" + db::SqlText(G_AdminCode) + "'";
    OpenMain();
    Select(G_Sql);
    if (!G_AdoRs.Eof()) {
        TxtGName.SetText(G_AdoRs["GName"].TextOrEmpty());
        TxtGCeo.SetText(G_AdoRs["GCeo"].TextOrEmpty());
        TxtAddr.SetText(G_AdoRs["Gaddr"].TextOrEmpty());
        TxtTel.SetText(G_AdoRs["Gtel"].TextOrEmpty());
        TxtGsano.SetText(G_AdoRs["GSano"].TextOrEmpty());
    }
    CloseMain();
}

void Frm_Posinfo::ShowCloseTime() {
    cboMaH.Clear();
    for (int h = 0; h < 24; ++h) cboMaH.AddItem(vb::Format(static_cast<double>(h), "00"));
    cboMaM.Clear();
    for (int m = 0; m < 60; ++m) cboMaM.AddItem(vb::Format(static_cast<double>(m), "00"));

    G_Sql = std::string("Select isnull(close_time, '00:00') as close_time From Comm_Sale_Place_M ") +
            "Where admin_code='" + db::SqlText(G_AdminCode) + "' and sale_place_code='" +
            db::SqlText(LblSalePlaceCode.Caption()) + "' ";
    OpenMain();
    Select(G_Sql);
    if (G_AdoRs.Eof()) {
        CloseMain();
        return;
    }
    std::string time = G_AdoRs["Close_Time"].TextOrEmpty();
    CloseMain();
    if (time.empty()) time = "22:00";
    const std::vector<std::string> parts = vb::Split(time, ":");
    SelectNumber(cboMaH, parts[0]);
    // A time without ":" has no minutes: the minute list stays unselected.
    if (parts.size() > 1) SelectNumber(cboMaM, parts[1]);
}
