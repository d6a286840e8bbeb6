/*
 * Shows the stock of one warehouse in a main grid, with a second grid for the stock movements, and
 * prints the stock list. Loading fixes the store from the sale screen and the warehouse from the
 * user's settings; both combos are then disabled, so they act as preset conditions. Each combo has
 * a code list parallel to its entries, and the chosen index is turned into a code through it.
 * Search and print both pass the same input check first, then the search fills the grids while the
 * print binds a fresh report to its own query.
 */
#include "pos/reports/frm_jego_state.h"

#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"
#include "platform/sys/clock.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/code_find.h"
#include "pos/foundation/database.h"
#include "pos/foundation/error_path.h"
#include "pos/foundation/globals.h"
#include "pos/foundation/grid_look.h"
#include "pos/foundation/layout_file.h"
#include "pos/foundation/lookups.h"
#include "pos/foundation/screen_modes.h"
#include "pos/reports/frm_sijea_texts.h"
#include "pos/sale/form_opening.h"
#include "pos/sale/frm_sale.h"

Frm_JeGo_State::Frm_JeGo_State() : Form("Frm_JeGo_State", D().Caption("재고현황 조회").Size(14880, 9600)) {
    Handle(btnSearch.Click, &Frm_JeGo_State::btnSearch_Click);
    Handle(Btn_Print.Click, &Frm_JeGo_State::Btn_Print_Click);
    Handle(btnClose.Click, &Frm_JeGo_State::btnClose_Click);
    Handle(cboSale_Place.Click, &Frm_JeGo_State::cboSale_Place_Click);
    Handle(txtG_Name.Change, &Frm_JeGo_State::txtG_Name_Change);
    Handle(txtG_Name.Click, &Frm_JeGo_State::txtG_Name_Click);
    Handle(txtG_Name.LostFocus, &Frm_JeGo_State::txtG_Name_LostFocus);
    Handle(txtG_Name.KeyDown, &Frm_JeGo_State::txtG_Name_KeyDown);
    Handle(sps.LeaveCell, &Frm_JeGo_State::sps_LeaveCell);
}

Frm_JeGo_State::~Frm_JeGo_State() = default;

// Stores are loaded before warehouses because the warehouse query needs a store code, and the
// user's warehouse is picked last, once that list exists.
void Frm_JeGo_State::Form_Load() {
    goodsName_.clear();
    splitSet_ = false;
    OpenLikeSaleScreen(*this);
    SetTag("SDP");
    Btn_Print.SetTag("P");

    JeGoSalePlaceComboLoad();
    // With exactly two entries the second is taken as a default; the sale screen's store name,
    // looked up next, overrides it when it is in the list.
    if (cboSale_Place.ListCount() == 2) cboSale_Place.SetListIndex(1);
    const std::string mainStore = forms::Instance<Frm_Sale>().LblSalePlaceMain.Caption();
    if (!mainStore.empty()) {
        for (int i = 0; i < cboSale_Place.ListCount(); ++i)
            if (cboSale_Place.List(i) == mainStore) {
                cboSale_Place.SetListIndex(i);
                break;
            }
    }
    cboSale_Place.SetEnabled(false);
    // The selection above already loaded the list when it changed; a store
    // chosen by neither rule still gets its (empty) list.
    if (cboChangGo.ListCount() == 0) {
        JeGoChangGoComboLoad();
        if (cboChangGo.ListCount() > 0) cboChangGo.SetListIndex(0);
    }

    JeGoGridClear();
    SpreadHeadSet(sps);
    FormStateChange("N", *this);

    sps.SetMaxCols(12);
    sps.SetColHeaders({"상품코드", "상품명", "규격", "제조처", "창고코드", "창고", "재고수량", "출고대기", "기준재고",
                       "구매예정", "재고단가", "재고총액"});
    sps.SetMaxRows(0);
    // Counted from 1, these are 제조처, 창고코드 and 출고대기.
    for (int c : {4, 5, 8}) sps.SetColHidden(c, true);
    spsSuBul.SetMaxCols(9);
    spsSuBul.SetColHeaders(
        {"수불일자", "수불구분", "전표번호", "거래처", "창고코드", "창고", "입고수량", "출고수량", "배송수량"});
    spsSuBul.SetMaxRows(0);
    // Column 0 is the row header, before the first caption; the others are 전표번호, 창고코드 and 배송수량.
    for (int c : {0, 3, 5, 9}) spsSuBul.SetColHidden(c, true);
    // Quantities, costs and totals are number cells: right-aligned, in whole
    // numbers grouped by thousands, as the printed list shows them.
    WholeNumberColumns(sps, 7, 12);
    WholeNumberColumns(spsSuBul, 7, 9);

    Pic_Main.SetTabStop(false);
    mHSplit.SetTabStop(false);

    // The POS user's warehouse, by its whole code; the last entry stays
    // chosen when none matches.
    for (int i = 0; i < cboChangGo.ListCount(); ++i) {
        // Each entry is selected before it is tested, which is how the last one stays chosen
        // without a match. Entry 0 has an empty code, so a user with no warehouse code stops there
        // at once, and JeGoSearchCheck then refuses the blank choice.
        cboChangGo.SetListIndex(i);
        if (i < static_cast<int>(changGoCodes_.size()) && changGoCodes_[i] == vb::Trim(G_UserChangGoCode)) break;
    }
    cboChangGo.SetEnabled(false);
}

// The splitter is set up on the first activation after a load, and Form_Unload clears it. The flag
// keeps later activations from moving a bar the user has dragged back to the stored position,
// which defaults to 7470.
void Frm_JeGo_State::Form_Activate() {
    if (splitSet_) return;
    splitSet_ = true;
    mHSplit_.Initialize(Pic_Main, &mHSplit, &sps, &spsSuBul, 0, forms::vbButtonFace, forms::vbApplicationWorkspace);
    mHSplit_.SetMargin(30, 30, 30, 30);
    mHSplit_.LeftLimit(1800);
    mHSplit_.RightLimit(1800);
    mHSplit_.SplitPosition(static_cast<float>(GridIniValueGet(Name(), "cHSplit", 7470)));
}

void Frm_JeGo_State::Form_Unload(int& /*Cancel*/) {
    FormGridColWidthSave(*this);
    mHSplit_.Clear();
}

// The goods name box has a key handler of its own, so nothing here applies while it has the focus,
// the Alt shortcuts included. Elsewhere Enter does two things: in an input control it posts a Tab,
// and since KeyCode is not zeroed it also reaches the search at the end.
void Frm_JeGo_State::Form_KeyDown(int& KeyCode, int Shift) {
    forms::Control* active = ActiveControl();
    if (active == &txtG_Name) return;
    if (KeyCode == forms::vbKeyReturn && active) {
        switch (active->Kind()) {
            case forms::ControlKind::TextBox:
            case forms::ControlKind::CheckBox:
            case forms::ControlKind::OptionButton:
            case forms::ControlKind::ComboBox: forms::PostKey(forms::vbKeyTab); break;
            default: break;
        }
    }
    if (Shift == forms::vbAltMask) {
        if (KeyCode == forms::vbKeyX) {
            Unload();
            // Returns at once so that no further key test runs on a form already told to unload.
            return;
        }
        if (KeyCode == forms::vbKeyP) Btn_Print_Click();
        if (KeyCode == forms::vbKeyF) btnSearch_Click();
    }
    if (KeyCode == forms::vbKeyReturn) btnSearch_Click();
}

// Fills the combo from the program's shared store lists, with codes and names kept in step with
// its entries. A name without a code gets an empty one.
bool Frm_JeGo_State::JeGoSalePlaceComboLoad() {
    cboSale_Place.Clear();
    salePlaceCodes_.clear();
    salePlaceNames_.clear();
    const bool allStores = vb::Trim(G_SalePlaceCode) == "ALL";
    if (allStores) {
        salePlaceCodes_ = {"ALL", "NOT"};
        salePlaceNames_ = {"(전체매장 조회)", "(매장미지정매입 조회)"};
    }
    for (size_t i = 0; i < G_SalePlaceNames.size(); ++i) {
        const std::string code = i < G_SalePlaceCodes.size() ? vb::Trim(G_SalePlaceCodes[i]) : std::string();
        // For an all-stores user the two entries above already cover these codes. Shared codes "",
        // "ALL", "NOT" and "001" thus give ALL, NOT and 001, with no doubles.
        if (allStores && (code.empty() || code == "ALL" || code == "NOT")) continue;
        salePlaceCodes_.push_back(code);
        salePlaceNames_.push_back(vb::Trim(G_SalePlaceNames[i]));
    }
    for (const std::string& name : salePlaceNames_) cboSale_Place.AddItem(name);
    return true;
}

// Gives an empty string both for no selection (index -1) and for an entry without a code; callers
// take either as no store chosen.
std::string Frm_JeGo_State::SalePlaceCode() const {
    const int i = cboSale_Place.ListIndex();
    return i >= 0 && i < static_cast<int>(salePlaceCodes_.size()) ? salePlaceCodes_[i] : std::string();
}

// Every change of store reloads the warehouses and falls back to the blank first entry, so a
// warehouse of the former store cannot stay selected.
void Frm_JeGo_State::cboSale_Place_Click() {
    JeGoChangGoComboLoad();
    if (cboChangGo.ListCount() > 0) cboChangGo.SetListIndex(0);
}

// Without a store the list is emptied and false returned, with no query run. Otherwise the combo
// and changGoCodes_ are rebuilt together, entry by entry, as their indexes must agree.
bool Frm_JeGo_State::JeGoChangGoComboLoad() {
    const std::string store = SalePlaceCode();
    if (store.empty()) {
        cboChangGo.Clear();
        changGoCodes_.clear();
        return false;
    }
    return foundation::WithErrorPath([&] {
        G_Sql = JeGoChangGoSql(G_AdminCode, store);
        G_AdoMain.Open(G_ConnMain);
        DbSelect(G_Sql, 100);
        // Turns an error left in vb::Err into an exception for the error path, before the old list
        // is cleared.
        if (vb::Err) throw vb::Error(vb::Err.Number, vb::Err.Description);
        cboChangGo.Clear();
        changGoCodes_.clear();
        cboChangGo.AddItem(" ");
        changGoCodes_.push_back("");
        while (!G_AdoRs.Eof()) {
            const std::string code = G_AdoRs["CHANGGO_CODE"].Text();
            // The combo shows code and name joined, as in "01.본사"; the trimmed code is stored
            // apart so that it never has to be cut out of that text.
            cboChangGo.AddItem(code + "." + G_AdoRs["CHANGGO_NAME"].Text());
            changGoCodes_.push_back(vb::Trim(code));
            G_AdoRs.MoveNext();
        }
        G_AdoMain.Close();
        return true;
    });
}

void Frm_JeGo_State::JeGoGridClear() {
    FormControlClear(*this);
    sps.SetMaxRows(0);
    spsSuBul.SetMaxRows(0);
}

// Stops at the first failing condition with one message. Goods code and name are required only
// when their check box is on, a warehouse in every case. The warehouse combo is disabled, so no
// focus is set there.
bool Frm_JeGo_State::JeGoSearchCheck() {
    if (chkG_Code.Value() != 0 && vb::Trim(txtG_Code.Text()).empty()) {
        forms::MsgBox(report_text::kEnterGoodsCode, forms::vbCritical, report_text::kQueryErrorTitle);
        txtG_Name.SetFocus();
        return false;
    }
    if (chkG_Name_Like.Value() != 0 && vb::Trim(txtG_Name_Like.Text()).empty()) {
        forms::MsgBox(report_text::kEnterGoodsName, forms::vbCritical, report_text::kQueryErrorTitle);
        txtG_Name_Like.SetFocus();
        return false;
    }
    if (vb::Trim(cboChangGo.Text()).empty()) {
        forms::MsgBox(report_text::kChooseWarehouse, forms::vbCritical, report_text::kQueryErrorTitle);
        return false;
    }
    return true;
}

std::string Frm_JeGo_State::SelectedChangGoCode() const {
    const int i = cboChangGo.ListIndex();
    return i >= 0 && i < static_cast<int>(changGoCodes_.size()) ? changGoCodes_[i] : std::string();
}

// Gathers the conditions as they stand on the screen. The code and name texts are copied even when
// their boxes are off, with byCode and byName carrying the choice.
JeGoStateArgs Frm_JeGo_State::Args() const {
    JeGoStateArgs a;
    a.daiPyo = chk_DaiPyo_Apply.Value() != 0;
    a.adminCode = G_AdminCode;
    a.salePlaceCode = SalePlaceCode();
    a.byCode = chkG_Code.Value() != 0;
    a.goodsCode = txtG_Code.Text();
    a.byName = chkG_Name_Like.Value() != 0;
    a.nameLike = txtG_Name_Like.Text();
    a.changGoCode = SelectedChangGoCode();
    a.meaChul = chkMeaChul.Value() != 0;
    // The first entry means 1 month and the third 3; no selection gives 0.
    a.months = cboMonth.ListIndex() + 1;
    a.meaChulExists = cboMeaChul_Exists.ListIndex() == 0;
    a.notZero = chkNotZero.Value() != 0;
    return a;
}

void Frm_JeGo_State::btnSearch_Click() {
    if (!JeGoSearchCheck()) return;
    // Emptied before the query, so that a failed search does not leave the movements of an earlier
    // one on view.
    spsSuBul.SetMaxRows(0);
    if (!JeGoStateSelect()) return;
    FormStateChange("R", *this);
    JeGoSuBulSelect(1);
    sps.SetFocus();
}

void Frm_JeGo_State::Btn_Print_Click() {
    if (!JeGoSearchCheck()) return;
    rpt_ = std::make_unique<AR_JeGo_State>();
    JeGoStateArgs a = Args();
    if (a.salePlaceCode.empty()) {
        forms::MsgBox(report_text::kChooseStoreFirst);
        return;
    }
    rpt_->ADOctrl.ConnectionString = G_ConnMain;
    // The list is queried anew from the present conditions, not taken from the grid, so a print
    // needs no search before it. Connection and source must be set before RunReport.
    rpt_->ADOctrl.Source = JeGoStatePrintSql(a);
    const std::string today = vb::Format(sys::Now(), "yyyy-MM-dd");
    rpt_->lblYMD.SetCaption(today);
    rpt_->lblPrintDate.SetCaption(today);
    rpt_->lblChangGo.SetCaption("0");
    if (!rptView_) rptView_ = std::make_unique<Frm_RptPrint>();
    rptView_->RunReport(*rpt_, "재고현황표");
    rptView_->Show(forms::vbModal);
}
