#pragma once
// The sales summary "판매현황집계": the sale lines of a date range in the
// user's store summed per goods and slip, per maker and brand, or per maker,
// optionally for one maker or one brand, with a totals line above the grid.
//
//   forms::Instance<Frm_MeaChul_Report_Brand_Sum>().Show(forms::vbModal);
//
// The store box lists "(매장미지정매출 조회)" (sales without a store) and the
// company's stores; the user's own store is chosen whenever the company has
// at least one store, and the box stays disabled. The store codes and names
// are kept as two parallel lists of the screen's own.
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/splitter_bars.h"
#include "platform/forms/spread.h"
#include "pos/foundation/screen_modes.h"
#include "pos/reports/brand_sum_sql.h"

class Frm_MeaChul_Report_Brand_Sum : public forms::Form, public FormStateScreen {
public:
    Frm_MeaChul_Report_Brand_Sum();
    ~Frm_MeaChul_Report_Brand_Sum() override;

    // clang-format off
    forms::PictureBox Pic_H{this, "Pic_H", {0, 0, 14205, 570}, D().Border(0)};
    forms::TextBox txtTot{this, "txtTot", {120, 150, 9000, 300},
        D().In(Pic_H).Locked().Border(0).Fore(0x00FF0000).Text("총수량 : 0   평균매출단가 : 0   총매출액 : 0")};
    forms::CommandButton btnSearch{this, "btnSearch", {11400, 60, 1300, 450}, D().In(Pic_H).Caption("조회(&F)")};
    forms::CommandButton btnClose{this, "btnClose", {12800, 60, 1300, 450}, D().In(Pic_H).Caption("닫기(&X)")};
    forms::PictureBox Pic_Search{this, "Pic_Search", {30, 600, 14640, 840}, D().Border(0)};
    forms::Label lblTerm{this, "lblTerm", {120, 120, 900, 270}, D().In(Pic_Search).Caption("조회기간")};
    forms::DTPicker DT_From{this, "DT_From", {1040, 60, 1500, 300}, D().In(Pic_Search)};
    forms::Label lblTilde{this, "lblTilde", {2580, 120, 200, 270}, D().In(Pic_Search).Caption("~")};
    forms::DTPicker DT_To{this, "DT_To", {2800, 60, 1500, 300}, D().In(Pic_Search)};
    forms::Label lblStore{this, "lblStore", {4500, 120, 900, 270}, D().In(Pic_Search).Caption("매장선택")};
    forms::ComboBox cboSale_Place{this, "cboSale_Place", {5420, 60, 2400, 300},
        D().In(Pic_Search).Style(forms::vbComboDropdownList).Disabled()};
    forms::OptionButton optSum_Goods{this, "optSum_Goods", {120, 480, 1600, 270}, D().In(Pic_Search).Caption("상품단위 집계").Value(1)};
    forms::OptionButton optSum_Brand{this, "optSum_Brand", {1800, 480, 2400, 270}, D().In(Pic_Search).Caption("제조사/브랜드단위 집계")};
    forms::OptionButton optSum_Mf_Name{this, "optSum_Mf_Name", {4300, 480, 1800, 270}, D().In(Pic_Search).Caption("제조사단위 집계")};
    forms::ComboBox cboMf_Name_OR_Brand_Name{this, "cboMf_Name_OR_Brand_Name", {6300, 440, 2200, 300},
        D().In(Pic_Search).Style(forms::vbComboDropdownList).Items({"제조사/브랜드 미지정", "제조사 지정", "브랜드 지정"})};
    forms::TextBox txtMf_Name{this, "txtMf_Name", {8600, 60, 2400, 300}, D().In(Pic_Search)};
    forms::TextBox txtBrand_Code{this, "txtBrand_Code", {8600, 440, 1000, 300},
        D().In(Pic_Search).Disabled().Align(forms::vbCenter).Back(0x00C0FFFF)};
    forms::TextBox txtBrand_Name{this, "txtBrand_Name", {9640, 440, 2400, 300}, D().In(Pic_Search)};
    forms::PictureBox mVSplit{this, "mVSplit", {15, 1485, 13305, 90}, D().Border(0)};
    forms::Spread sps{this, "sps", {15, 1755, 14580, 7515}};
    // clang-format on

    std::string UserSalePlaceCode;
    std::vector<std::string> RptSalePlaceNames;
    std::vector<std::string> RptSalePlaceCodes;
    std::string LastMfName;
    std::string LastBrandName;
    bool Activated = false;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;
    void btnSearch_Click();
    void btnClose_Click() { Unload(); }
    void cboMf_Name_OR_Brand_Name_Click();
    void txtMf_Name_Change();
    void txtMf_Name_LostFocus();
    void txtMf_Name_KeyDown(int& KeyCode, int Shift);
    void txtBrand_Name_Change();
    void txtBrand_Name_LostFocus();
    void txtBrand_Name_KeyDown(int& KeyCode, int Shift);

    bool RptUserSalePlaceSelect();
    bool RptSalePlaceComboLoad();
    std::string RptSalePlaceName(const std::string& SalePlaceCode) const;
    std::string RptSalePlaceCode(const std::string& EntryText) const;
    void BrandSumClear();
    bool BrandSumCheck();
    bool BrandSumGoodsSelect() { return BrandSumSelect(BrandSumLevel::Goods); }
    bool BrandSumBrandSelect() { return BrandSumSelect(BrandSumLevel::Brand); }
    bool BrandSumMfSelect() { return BrandSumSelect(BrandSumLevel::Mf); }

    // The totals line for the grid's rows.
    std::string TotalsLine() const;

private:
    bool BrandSumSelect(BrandSumLevel level);
    CSplitVertical mVSplit_;
};
