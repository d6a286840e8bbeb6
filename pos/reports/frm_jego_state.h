#pragma once
// The stock state screen: the stock of the sale screen's store in the POS
// user's warehouse, a total row, the movements of the selected row beside it,
// and a printed stock list.
//
//   forms::Instance<Frm_JeGo_State>().Show(forms::vbModal);   // nothing handed over
//
// The store and warehouse lists are filled at load and stay disabled; the
// filters narrow the search (Alt+F or Enter), Alt+P prints, Alt+X closes.
// The warehouse codes are kept in their own list beside the entries
// "<code>.<name>", so a code of any length goes whole into the statements.
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/splitter_bars.h"
#include "platform/forms/spread.h"
#include "pos/foundation/screen_modes.h"
#include "pos/reports/ar_jego_state.h"
#include "pos/reports/frm_rptprint.h"
#include "pos/reports/jego_sql.h"

class Frm_JeGo_State : public forms::Form, public FormStateScreen {
public:
    Frm_JeGo_State();
    ~Frm_JeGo_State() override;
    static D List() { return D().Style(forms::vbComboDropdownList); }

    // clang-format off
    forms::Label lblSalePlace{this, "lblSalePlace", {120, 150, 600, 270}, D().Caption("매 장")};
    forms::ComboBox cboSale_Place{this, "cboSale_Place", {720, 100, 2000, 300}, List()};
    forms::ComboBox cboChangGo{this, "cboChangGo", {2800, 100, 2200, 300}, List()};
    forms::CheckBox chkMeaChul{this, "chkMeaChul", {5100, 130, 700, 270}, D().Caption("최근")};
    forms::ComboBox cboMonth{this, "cboMonth", {5820, 100, 600, 300},
        List().Items({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"})};
    forms::Label lblMonth{this, "lblMonth", {6460, 150, 2000, 270}, D().Caption("개월 동안 매출내역이")};
    forms::ComboBox cboMeaChul_Exists{this, "cboMeaChul_Exists", {8480, 100, 1000, 300}, List().Items({"존재", "미존재"})};
    forms::CheckBox chkG_Code{this, "chkG_Code", {120, 530, 1100, 270}, D().Caption("상품코드")};
    forms::TextBox txtG_Code{this, "txtG_Code", {1240, 500, 1400, 300}, D().Disabled().Back(0x00C0FFFF)};
    forms::TextBox txtG_Name{this, "txtG_Name", {2680, 500, 2600, 300}};
    forms::CheckBox chkG_Name_Like{this, "chkG_Name_Like", {5400, 530, 900, 270}, D().Caption("상품명")};
    forms::TextBox txtG_Name_Like{this, "txtG_Name_Like", {6320, 500, 2000, 300}};
    forms::CheckBox chk_DaiPyo_Apply{this, "chk_DaiPyo_Apply", {120, 900, 5200, 270},
        D().Caption("동기화된 상품을 하나의 상품으로 간주하여 집계합니다.").Value(1)};
    forms::CheckBox chkNotZero{this, "chkNotZero", {5400, 900, 2400, 270}, D().Caption("재고수량이 '0'제외").Value(1)};
    forms::CommandButton btnSearch{this, "btnSearch", {10200, 100, 1200, 500}, D().Caption("조  회")};
    forms::CommandButton Btn_Print{this, "Btn_Print", {11500, 100, 1200, 500}, D().Caption("출  력")};
    forms::CommandButton btnClose{this, "btnClose", {12800, 100, 1200, 500}, D().Caption("닫  기")};
    forms::PictureBox Pic_Main{this, "Pic_Main", {0, 1300, 14760, 7800}, D().Border(0)};
    forms::Spread sps{this, "sps", {30, 30, 7440, 7740}, D().In(Pic_Main)};
    forms::PictureBox mHSplit{this, "mHSplit", {7470, 30, 90, 7740}, D().In(Pic_Main).Border(0)};
    forms::Spread spsSuBul{this, "spsSuBul", {7560, 30, 7170, 7740}, D().In(Pic_Main)};
    // clang-format on

    // The store list's own codes and names, parallel to cboSale_Place's
    // entries: the shared store lists as the sale screen filled them, headed
    // by "(전체매장 조회)" ("ALL") and "(매장미지정매입 조회)" ("NOT") for a
    // user without a store of their own.
    const std::vector<std::string>& SalePlaceCodes() const { return salePlaceCodes_; }
    const std::vector<std::string>& SalePlaceNames() const { return salePlaceNames_; }
    // The code of the store list's entry ("" when none is chosen).
    std::string SalePlaceCode() const;
    // The warehouse codes parallel to cboChangGo's entries (entry 0 " " has "").
    const std::vector<std::string>& ChangGoCodes() const { return changGoCodes_; }
    // The report layout of the last print (nullptr before the first).
    AR_JeGo_State* Report() const { return rpt_.get(); }
    Frm_RptPrint* Viewer() const { return rptView_.get(); }

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void btnSearch_Click();
    void Btn_Print_Click();
    void btnClose_Click() { Unload(); }
    void cboSale_Place_Click();
    void txtG_Name_Change();
    void txtG_Name_Click();
    void txtG_Name_LostFocus();
    void txtG_Name_KeyDown(int& KeyCode, int Shift);
    void sps_LeaveCell(int Col, int Row, int NewCol, int NewRow, bool& Cancel);

    bool JeGoSalePlaceComboLoad();
    bool JeGoChangGoComboLoad();
    void JeGoGridClear();
    bool JeGoSearchCheck();
    bool JeGoStateSelect();
    void JeGoStateFormat(int Row);
    bool JeGoSuBulSelect(int Row);
    void JeGoSuBulFormat(int Row);

private:
    // The statement arguments from the screen's filters (cost method aside).
    JeGoStateArgs Args() const;
    std::string SelectedChangGoCode() const;
    std::string goodsName_;  // the name last chosen in the finder
    bool splitSet_ = false;
    std::vector<std::string> changGoCodes_;
    std::vector<std::string> salePlaceCodes_, salePlaceNames_;
    CSplitHorizontal mHSplit_;
    std::unique_ptr<AR_JeGo_State> rpt_;
    std::unique_ptr<Frm_RptPrint> rptView_;
};
