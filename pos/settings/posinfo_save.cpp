// The save button and PosinfoSave: the checks, the numbers converted before
// anything is sent, then the settings row with the closing time (one
// transaction on the company database) and the user's store and warehouse on
// the management database; each statement's answer is tested and the first
// refusal ends the save with its message. The settings values in force change
// only when every step went through.
#include "pos/settings/posinfo_save.h"

#include "platform/forms/msgbox.h"
#include "platform/sys/clock.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/cash_bank.h"
#include "pos/foundation/database.h"
#include "pos/foundation/globals.h"
#include "pos/sale/globals.h"
#include "pos/settings/frm_posinfo.h"
#include "pos/settings/posinfo_steps.h"
#include "pos/settings/settings_globals.h"
#include "pos/settings/settings_messages.h"

using namespace posinfo_steps;

namespace {

std::string Flags(const std::vector<forms::CheckBox*>& boxes) {
    std::string s;
    for (size_t i = 0; i < boxes.size(); ++i) s += (i ? "," : "") + std::string(boxes[i]->Value() == 1 ? "1" : "0");
    return s;
}
bool Ticked(const forms::CheckBox& c) { return c.Value() == forms::vbChecked; }
std::string NumberText(const forms::TextBox& t) { return vb::Trim(vb::Replace(t.Text(), ",", "")); }
std::string Entry(const std::vector<std::string>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : std::string();
}

}  // namespace

PosinfoInput PosinfoInputFrom(Frm_Posinfo& f) {
    PosinfoInput in;
    in.shownUser = f.LblAdminID.Caption();
    in.storeCode = Entry(f.SalePlaceCodeList, f.CboSalePlace.ListIndex());
    in.warehouseCode = Entry(f.ChangGoCodeList, f.CboChangGo.ListIndex());
    in.goodsYul = NumberText(f.TxtGoodsYul);
    in.pointYul = NumberText(f.TxtPointYul);
    in.cashSiJea = NumberText(f.TxtCashSiJea);
    in.usePoint = NumberText(f.TxtUSePoint);
    in.memberFindLen = f.TxtMember_Find_Len.Text();
    in.columnFlags = Flags(f.ColumnBoxes());
    in.buttonFlags = Flags(f.ButtonBoxes());
    in.gName = vb::Trim(f.TxtGName.Text());
    in.gCeo = vb::Trim(f.TxtGCeo.Text());
    in.gSano = vb::Trim(f.TxtGsano.Text());
    in.addr = vb::Trim(f.TxtAddr.Text());
    in.tel = vb::Trim(f.TxtTel.Text());
    in.remk1 = vb::Trim(f.TxtUpRemk1.Text());
    in.remk2 = vb::Trim(f.TxtUpRemk2.Text());
    in.remk3 = vb::Trim(f.TxtDownRemk1.Text());
    in.remk4 = vb::Trim(f.TxtDwonRemk2.Text());
    in.cardIP = vb::Trim(f.TxtCardIP.Text());
    in.cardPort = vb::Trim(f.TxtCardPort.Text());
    in.termID = vb::Trim(f.TxtCardTermid.Text());
    in.termVer = vb::Trim(f.TxtCardTermVer.Text());
    in.cardUse = Ticked(f.ChkCardYN);
    in.serve = Ticked(f.ChkServeYN);
    in.priceKind = std::to_string(f.CboPanDanGu.ListIndex());
    in.printerKind = vb::Trim(f.cboPrinterKind.Text());
    in.portKind = vb::Trim(f.cboPortKind.Text());
    in.pointGubun = Ticked(f.Chk_Point_Gubun) ? "1" : "0";
    in.pointLocation = Ticked(f.Chk_Point_Location) ? "1" : "0";
    in.pointUpdate = Ticked(f.chkPointYN);
    in.todayView = Ticked(f.chkMeachulTodayView);
    in.tirlo = Ticked(f.chkTirloMeachul);
    in.closeStore = f.LblSalePlaceCode.Caption();
    if (f.cboMaH.ListIndex() >= 0 && f.cboMaM.ListIndex() >= 0)
        in.closeTime = vb::Format(static_cast<double>(f.cboMaH.ListIndex()), "00") + ":" +
                       vb::Format(static_cast<double>(f.cboMaM.ListIndex()), "00");
    return in;
}

namespace {

// Each number box converted as the settings values hold it (whole numbers,
// halves to even, the points rate with its decimals); the first box that
// holds no number is named and focused.
std::optional<PosinfoNumbers> CheckNumbers(Frm_Posinfo& f, const PosinfoInput& in) {
    PosinfoNumbers n;
    struct Box {
        const std::string& text;
        std::int32_t* whole;  // null: the number keeps its decimals, in `decimal`
        double* decimal;
        forms::TextBox& box;
        const char* caption;
    };
    const std::string memberLen = vb::Trim(in.memberFindLen);
    const Box boxes[] = {{in.goodsYul, &n.goodsYul, nullptr, f.TxtGoodsYul, "상품할인율"},
                         {in.pointYul, nullptr, &n.pointYul, f.TxtPointYul, "적립금율"},
                         {in.cashSiJea, &n.cashSiJea, nullptr, f.TxtCashSiJea, "기본 현금시제"},
                         {in.usePoint, &n.usePoint, nullptr, f.TxtUSePoint, "적립금 시작점수"},
                         {memberLen, &n.memberFindLen, nullptr, f.TxtMember_Find_Len, "회원바코드길이"}};
    for (const Box& b : boxes) {
        try {
            if (b.whole)
                *b.whole = vb::CLng(std::string_view(b.text));
            else
                *b.decimal = vb::CDbl(std::string_view(b.text));
        } catch (const vb::Error&) {
            forms::MsgBox(SettingsText(SettingsMsg::NotANumber, b.caption));
            if (f.Visible() && b.box.Enabled() && b.box.Visible()) b.box.SetFocus();
            return std::nullopt;
        }
    }
    return n;
}

// The settings values from what was just written.
void RefreshValues(const PosinfoInput& in, const PosinfoNumbers& n) {
    G_GoodsDisYul = n.goodsYul;
    G_Point_Yul = n.pointYul;
    G_SpsColGuBun = in.columnFlags;
    G_PosSiJeainfo = n.cashSiJea;
    G_PosButtonGubun = in.buttonFlags;
    G_GName = in.gName;
    G_Gsano = in.gSano;
    G_GCeo = in.gCeo;
    G_GAddr = in.addr;
    G_GTel = in.tel;
    G_Remk1 = in.remk1;
    G_Remk2 = in.remk2;
    G_Remk3 = in.remk3;
    G_Remk4 = in.remk4;
    G_Img_Up.clear();
    G_Img_Down.clear();
    G_PointUse = n.usePoint;
    G_Member_Find_Len = n.memberFindLen;
    G_CardIP = in.cardIP;
    G_CardPort = in.cardPort;
    G_CardUseYN = in.cardUse ? "Y" : "N";
    G_TermID = in.termID;
    G_TermVersion = in.termVer;
    G_ServeAmt_YN = in.serve ? "Y" : "N";
    G_Pos_PanDanGu = in.priceKind;
    G_PointGubun = in.pointGubun;
    G_PointLocation = in.pointLocation;
    G_meachulTodayView = in.todayView ? "Y" : "N";
    G_tirloMeachul = in.tirlo ? "Y" : "N";
}

}  // namespace

bool Frm_Posinfo::PosinfoSave() {
    if (vb::Trim(TxtMember_Find_Len.Text()).empty()) TxtMember_Find_Len.SetText("0");
    const PosinfoInput in = PosinfoInputFrom(*this);
    const std::optional<PosinfoNumbers> numbers = CheckNumbers(*this, in);
    if (!numbers) return false;
    const std::string today = vb::Format(sys::Now(), "yyyy-mm-dd");
    // The running till follows only its own user's record: another user's
    // saved values must not stay in force after the screen has closed.
    const bool ownRecord = vb::Trim(in.shownUser) == vb::Trim(G_UserID);

    return WithErrorPath([&] {
        OpenMain();
        G_Sql = PosinfoCountSql(in);
        Select(G_Sql);
        const bool insert = G_AdoRs.Eof() || vb::Val(G_AdoRs[0].TextOrEmpty()) == 0;
        bool revive = false;
        if (insert) {
            // A deleted row holds the user's key: it is made live again.
            G_Sql = PosinfoDeletedCountSql(in);
            Select(G_Sql);
            revive = !G_AdoRs.Eof() && vb::Val(G_AdoRs[0].TextOrEmpty()) > 0;
        }
        // The settings row and the store's closing time are written together
        // or not at all.
        G_AdoMain.BeginTrans();
        try {
            G_Sql = !insert  ? PosinfoUpdateSql(in, today)
                    : revive ? PosinfoReviveSql(in, today)
                             : PosinfoInsertSql(in, today);
            Execute(G_Sql);
            if (in.closeTime) {
                G_Sql = CloseTimeUpdateSql(in);
                Execute(G_Sql);
            }
            G_AdoMain.CommitTrans();
        } catch (...) {
            G_AdoMain.RollbackTrans();
            throw;
        }
        // The header shown is the user's own now: nothing left to save first.
        HeaderFromCominfo = false;
        // A new row moves its user to version 3; until the management
        // database has taken it, the next save tries again.
        if (insert) PosVerPending = true;
        CloseMain();

        // The management database: the user's store and warehouse, and the
        // version. A failure here leaves the company database written; the
        // next save writes it all again.
        const std::string userSql = UserStoreUpdateSql(in);
        CloseManage();
        G_AdoManage.Open(G_ConnManage);
        ManageDbExecute(userSql, 100);
        bool movedToVersion3 = false;
        if (PosVerPending) {
            ManageDbExecute(PosVerUpdateSql(in), 100);
            PosVerPending = false;
            movedToVersion3 = true;
        }
        CloseManage();

        // Every step went through: the running till follows its own user's
        // saved values, the version included.
        if (ownRecord) {
            RefreshValues(in, *numbers);
            if (movedToVersion3) G_PosVer = "3";
            G_SalePlaceCode = in.storeCode;
        }
        return true;
    });
}

void Frm_Posinfo::BtnSave_Click() {
    auto refuse = [](SettingsMsg m) {
        forms::MsgBox(SettingsText(m));
        return;
    };
    const std::string store = vb::Trim(CboSalePlace.Text());
    const std::string warehouse = vb::Trim(CboChangGo.Text());
    if (store.empty() || store == "(매장미지정)") return refuse(SettingsMsg::StoreRequired);
    if (warehouse.empty() || warehouse == "(창고미지정)") return refuse(SettingsMsg::WarehouseRequired);
    if (Entry(SalePlaceCodeList, CboSalePlace.ListIndex()).empty()) return refuse(SettingsMsg::StoreRequired);
    if (Entry(ChangGoCodeList, CboChangGo.ListIndex()).empty()) return refuse(SettingsMsg::WarehouseRequired);
    // No price kind chosen is no price kind either.
    if (CboPanDanGu.ListIndex() <= 0) return refuse(SettingsMsg::PriceKindRequired);
    if (vb::Trim(cboPrinterKind.Text()).empty()) return refuse(SettingsMsg::PrinterRequired);
    // After a load that failed the screen may still show the previous user's
    // settings: they must not be written as this user's.
    if (!recordShown_) {
        forms::MsgBox(SettingsText(SettingsMsg::RecordNotRead, vb::Trim(LblAdminID.Caption())));
        return;
    }

    if (!PosinfoSave()) return;
    if (vb::UCase(G_AdminCode) == "HBXW") {
        if (!SaleScreenApply(Entry(SalePlaceCodeList, CboSalePlace.ListIndex()))) {
            forms::MsgBox(SettingsText(SettingsMsg::ApplyFailed));
            return;
        }
    } else {
        Saved = true;
    }
    forms::MsgBox(SettingsText(SettingsMsg::Saved));
    if (G_PosVer == "3") CashBankCheck(G_SalePlaceCode);
}
