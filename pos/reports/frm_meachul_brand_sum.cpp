/*
 * Fills an eight-column grid with summed sale lines and derives the totals line from that grid.
 * Form_Load shapes the grid and resets the state; the first Form_Activate after it reads the
 * user's store and then the store list, because choosing the entry needs both. A search passes
 * BrandSumCheck, runs BrandSumSelect at one of three levels and ends in TotalsLine, which reads
 * the finished rows back. The database steps share the global connections and recordset, so each
 * one reads its rows before it closes its connection, and they run under WithErrorPath.
 */
#include "pos/reports/frm_meachul_brand_sum.h"

#include "platform/db/sql_text.h"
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
#include "pos/reports/frm_sijea_texts.h"
#include "pos/sale/form_opening.h"

namespace {
// The same wording as txtTot's designed text in the form; change the two together.
const char* const kNoRows = "총수량 : 0   평균매출단가 : 0   총매출액 : 0";
}

Frm_MeaChul_Report_Brand_Sum::Frm_MeaChul_Report_Brand_Sum()
    : Form("Frm_MeaChul_Report_Brand_Sum", D().Caption("판매현황집계").Size(14775, 9600)) {
    Handle(btnSearch.Click, &Frm_MeaChul_Report_Brand_Sum::btnSearch_Click);
    Handle(btnClose.Click, &Frm_MeaChul_Report_Brand_Sum::btnClose_Click);
    Handle(cboMf_Name_OR_Brand_Name.Click, &Frm_MeaChul_Report_Brand_Sum::cboMf_Name_OR_Brand_Name_Click);
    Handle(txtMf_Name.Change, &Frm_MeaChul_Report_Brand_Sum::txtMf_Name_Change);
    Handle(txtMf_Name.LostFocus, &Frm_MeaChul_Report_Brand_Sum::txtMf_Name_LostFocus);
    Handle(txtMf_Name.KeyDown, &Frm_MeaChul_Report_Brand_Sum::txtMf_Name_KeyDown);
    Handle(txtBrand_Name.Change, &Frm_MeaChul_Report_Brand_Sum::txtBrand_Name_Change);
    Handle(txtBrand_Name.LostFocus, &Frm_MeaChul_Report_Brand_Sum::txtBrand_Name_LostFocus);
    Handle(txtBrand_Name.KeyDown, &Frm_MeaChul_Report_Brand_Sum::txtBrand_Name_KeyDown);
}

Frm_MeaChul_Report_Brand_Sum::~Frm_MeaChul_Report_Brand_Sum() = default;

// Clearing Activated makes the next Form_Activate run its whole setup again, and an empty
// UserSalePlaceCode stands for a user without a store until the database says otherwise.
void Frm_MeaChul_Report_Brand_Sum::Form_Load() {
    UserSalePlaceCode.clear();
    LastMfName.clear();
    LastBrandName.clear();
    Activated = false;
    OpenLikeSaleScreen(*this);
    // The maker box is designed at top 60 and the brand code box at 440. It moves onto the brand
    // code's place, which works because cboMf_Name_OR_Brand_Name_Click never shows both.
    txtMf_Name.Move(txtBrand_Code.Left(), txtBrand_Code.Top(), txtMf_Name.Width(), txtMf_Name.Height());
    for (forms::DTPicker* p : {&DT_From, &DT_To}) {
        p->SetFormat(forms::dtpCustom);
        p->SetCustomFormat("yyyy-MM-dd");
    }
    sps.SetMaxCols(8);
    sps.SetColHeaders({"제조사", "브랜드", "상품코드", "상품명", "규격", "수량", "평균매출단가", "매출액"});
    // The goods code column holds a 13-digit code whole (11 characters of
    // the designed width cut its last digits).
    const double widths[] = {12, 12, 13, 30.5, 11, 6.25, 10, 10};
    // Grid columns count from 1 and the array from 0: column 3 takes widths[2], which is 13.
    for (int c = 1; c <= 8; ++c) sps.SetColWidth(c, widths[c - 1]);
    // The quantity, the average price and the amount are number cells, as
    // the totals line above shows them.
    WholeNumberColumns(sps, 6, 8);
}

// Activation can come again whenever the window regains the focus. The flag keeps a later one from
// resetting the dates, the filter and the rows found.
void Frm_MeaChul_Report_Brand_Sum::Form_Activate() {
    if (Activated) return;
    RptUserSalePlaceSelect();
    RptSalePlaceComboLoad();
    // The user's store whenever the company has a store at all; a user whose
    // store is not listed gets the unassigned entry.
    if (cboSale_Place.ListCount() >= 2) {
        // Two entries mean the unassigned entry and at least one store. An unknown or empty user
        // code gives the name of entry 0, so the loop then picks the unassigned entry.
        const std::string name = RptSalePlaceName(UserSalePlaceCode);
        for (int i = 0; i < cboSale_Place.ListCount(); ++i)
            if (cboSale_Place.List(i) == name) {
                cboSale_Place.SetListIndex(i);
                break;
            }
    } else if (cboSale_Place.ListCount() == 1) {
        cboSale_Place.SetListIndex(0);
    }
    cboSale_Place.SetEnabled(false);
    BrandSumClear();
    FormStateChange("N", *this);
    cboMf_Name_OR_Brand_Name.SetListIndex(0);
    // Called directly so that the boxes match the chosen entry in any case; entry 0 hides the
    // maker box and both brand boxes.
    cboMf_Name_OR_Brand_Name_Click();
    sps.SetMaxRows(0);
    sps.SetColMerge(1, forms::MergeAlways);
    // Restricted merging joins brand cells only where the maker cells beside them are joined, so
    // one brand name under two makers stays apart.
    sps.SetColMerge(2, forms::MergeRestricted);
    SpreadHeadSet(sps);
    Pic_H.SetTabStop(false);
    Pic_Search.SetTabStop(false);
    mVSplit.SetTabStop(false);

    mVSplit_.Initialize(*this, &mVSplit, &Pic_Search, &sps, -1, forms::vbButtonFace, forms::vbApplicationWorkspace);
    mVSplit_.AddTopControl(&Pic_H, 60);
    mVSplit_.SetMargin(50, 30, 50, 60);
    mVSplit_.SplitPosition(1485);
    mVSplit.SetVisible(false);
    // Only the day is kept, replacing the time of day that BrandSumClear put in. One reading of
    // the clock serves both pickers, so they cannot land on different days around midnight.
    const vb::Date today = sys::Now();
    DT_From.SetValue(vb::Date{today.year, today.month, today.day});
    DT_To.SetValue(vb::Date{today.year, today.month, today.day});
    Activated = true;
}

void Frm_MeaChul_Report_Brand_Sum::Form_Unload(int& /*Cancel*/) {
    sps.SetVisible(false);
    // The last search may have hidden some of columns 2 to 5. They are shown again before the
    // widths are saved, and the grid is hidden first so that this does not flicker on the screen.
    for (int c = 2; c <= 5; ++c) sps.SetColHidden(c, false);
    FormGridColWidthSave(*this);
    FormSizeSave(Name(), static_cast<std::int32_t>(Width()), static_cast<std::int32_t>(Height()));
    mVSplit_.Clear();
}

// Enter moves on like Tab in the input controls. The maker and brand name boxes are left out
// because they have KeyDown handlers of their own, and on a button Enter is not turned into Tab.
void Frm_MeaChul_Report_Brand_Sum::Form_KeyDown(int& KeyCode, int /*Shift*/) {
    if (KeyCode != forms::vbKeyReturn) return;
    forms::Control* active = ActiveControl();
    if (!active || active == &txtMf_Name || active == &txtBrand_Name) return;
    switch (active->Kind()) {
        case forms::ControlKind::TextBox:
        case forms::ControlKind::CheckBox:
        case forms::ControlKind::OptionButton:
        case forms::ControlKind::ComboBox: forms::PostKey(forms::vbKeyTab); break;
        default: break;
    }
}

// This query runs on the manage connection, so the error options name that one for closing instead
// of the main one. Without a row UserSalePlaceCode keeps its earlier value, empty after Form_Load.
bool Frm_MeaChul_Report_Brand_Sum::RptUserSalePlaceSelect() {
    foundation::ErrorPathOptions options;
    options.close_main = false;
    options.close_manage = true;
    return foundation::WithErrorPath(
        [&] {
            G_AdoManage.Open(G_ConnManage);
            G_AdoCmd.ActiveConnection = &G_AdoManage;
            G_AdoCmd.CommandText = BrandSumUserStoreSql(G_AdminCode, G_LoginID);
            G_AdoCmd.CommandTimeout = 100;
            G_AdoCmd.CommandType = db::adCmdText;
            G_AdoRs = G_AdoCmd.Execute();
            if (!G_AdoRs.Eof()) UserSalePlaceCode = G_AdoRs["Sale_Place_Code"].Text();
            G_AdoManage.Close();
            return true;
        },
        options);
}

// The combo entries and the two lists grow together, so one index means the same store in all
// three. Entry 0 must stay the unassigned one, since both lookups below fall back to it.
bool Frm_MeaChul_Report_Brand_Sum::RptSalePlaceComboLoad() {
    return foundation::WithErrorPath([&] {
        G_AdoMain.Open(G_ConnMain);
        DbSelect(BrandSumStoresSql(G_AdminCode), 100);
        // An error left in vb::Err is thrown here so that WithErrorPath handles it before the
        // recordset is read.
        if (vb::Err) throw vb::Error(vb::Err.Number, vb::Err.Description);
        cboSale_Place.Clear();
        RptSalePlaceNames = {"(매장미지정매출 조회)"};
        RptSalePlaceCodes = {"NOT"};
        cboSale_Place.AddItem(RptSalePlaceNames[0]);
        while (!G_AdoRs.Eof()) {
            RptSalePlaceNames.push_back(G_AdoRs["Sale_Place_Name"].Text());
            RptSalePlaceCodes.push_back(G_AdoRs["Sale_Place_Code"].Text());
            cboSale_Place.AddItem(RptSalePlaceNames.back());
            G_AdoRs.MoveNext();
        }
        G_AdoMain.Close();
        return true;
    });
}

// Codes are compared trimmed, so padding does not matter. The name is returned untrimmed, because
// Form_Activate compares it exactly with the combo's entries.
std::string Frm_MeaChul_Report_Brand_Sum::RptSalePlaceName(const std::string& SalePlaceCode) const {
    for (size_t i = 0; i < RptSalePlaceCodes.size() && i < RptSalePlaceNames.size(); ++i)
        if (vb::Trim(RptSalePlaceCodes[i]) == vb::Trim(SalePlaceCode)) return RptSalePlaceNames[i];
    return RptSalePlaceNames.empty() ? std::string() : RptSalePlaceNames[0];
}

// The way back from entry text to code, for the query. Text that matches no name, such as an empty
// choice, gives entry 0's code, "NOT".
std::string Frm_MeaChul_Report_Brand_Sum::RptSalePlaceCode(const std::string& EntryText) const {
    for (size_t i = 0; i < RptSalePlaceNames.size() && i < RptSalePlaceCodes.size(); ++i)
        if (vb::Trim(RptSalePlaceNames[i]) == vb::Trim(EntryText)) return vb::Trim(RptSalePlaceCodes[i]);
    return RptSalePlaceCodes.empty() ? std::string("NOT") : vb::Trim(RptSalePlaceCodes[0]);
}

void Frm_MeaChul_Report_Brand_Sum::BrandSumClear() {
    FormControlClear(*this);
    sps.SetMaxRows(0);
    DT_From.SetValue(sys::Now());
    DT_To.SetValue(sys::Now());
}

// Index 0 is no filter, 1 a maker, 2 a brand. A box that gets hidden keeps its text, and
// BrandSumSelect passes it on together with the index.
void Frm_MeaChul_Report_Brand_Sum::cboMf_Name_OR_Brand_Name_Click() {
    const int i = cboMf_Name_OR_Brand_Name.ListIndex();
    txtMf_Name.SetVisible(i == 1);
    txtBrand_Code.SetVisible(i == 2);
    txtBrand_Name.SetVisible(i == 2);
}

bool Frm_MeaChul_Report_Brand_Sum::BrandSumCheck() {
    // As yyyy-MM-dd text the dates sort in calendar order and the time of day drops out, so a
    // period of a single day passes.
    if (vb::Format(DT_From.Value(), "yyyy-MM-dd") > vb::Format(DT_To.Value(), "yyyy-MM-dd")) {
        forms::MsgBox(report_text::kBadPeriod, forms::vbCritical, report_text::kQueryErrorTitle);
        DT_To.SetFocus();
        return false;
    }
    const int i = cboMf_Name_OR_Brand_Name.ListIndex();
    if (i == 1 && vb::Trim(txtMf_Name.Text()).empty()) {
        forms::MsgBox(report_text::kNoMaker, forms::vbCritical, report_text::kQueryErrorTitle);
        if (txtMf_Name.Visible()) txtMf_Name.SetFocus();
        return false;
    }
    // The code decides, not the name: a typed brand name without a code is refused. The focus goes
    // to the name box because the code box is disabled.
    if (i == 2 && vb::Trim(txtBrand_Code.Text()).empty()) {
        forms::MsgBox(report_text::kNoBrand, forms::vbCritical, report_text::kQueryErrorTitle);
        if (txtBrand_Name.Visible()) txtBrand_Name.SetFocus();
        return false;
    }
    return true;
}

void Frm_MeaChul_Report_Brand_Sum::btnSearch_Click() {
    if (!BrandSumCheck()) return;
    forms::Screen.SetMousePointer(forms::vbHourglass);
    sps.SetVisible(false);
    bool ok;
    if (optSum_Goods.Value())
        ok = BrandSumGoodsSelect();
    else if (optSum_Brand.Value())
        ok = BrandSumBrandSelect();
    else
        ok = BrandSumMfSelect();
    if (ok) {
        FormStateChange(sps.MaxRows() > 0 ? "R" : "N", *this);
    } else {
        // A failed query may leave old or partly read rows. They are removed before TotalsLine
        // runs, so the totals do not count them.
        sps.SetMaxRows(0);
        FormStateChange("N", *this);
    }
    txtTot.SetText(TotalsLine());
    forms::Screen.SetMousePointer(forms::vbDefault);
    sps.SetVisible(true);
}

// The average is the whole amount over the whole quantity, not the mean of column 7: 2 pieces for
// 2,000 and 3 for 6,000 give 8,000 / 5 = 1,600, not 1,500. Quantities that cancel out to 0 show an
// average of 0 instead of dividing by it.
std::string Frm_MeaChul_Report_Brand_Sum::TotalsLine() const {
    if (sps.MaxRows() == 0) return kNoRows;
    double qty = 0, amount = 0;
    for (int r = 1; r <= sps.MaxRows(); ++r) {
        qty += sps.GetNumber(6, r);
        amount += sps.GetNumber(8, r);
    }
    std::string s = "총수량 : " + vb::Format(qty, "#,##0") + "   ";
    if (qty == 0)
        s += "평균매출단가 : 0   ";
    else
        s += "평균매출단가 : " + vb::Format(amount / qty, "#,##0") + "   ";
    return s + "총매출액 : " + vb::Format(amount, "#,##0");
}

bool Frm_MeaChul_Report_Brand_Sum::BrandSumSelect(BrandSumLevel level) {
    const bool goods = level == BrandSumLevel::Goods;
    const bool brand = level != BrandSumLevel::Mf;
    // The brand level hides columns 3 to 5 and the maker level 2 to 5. Hiding keeps the numbering,
    // so quantity, price and amount are 6 to 8 at each level, as TotalsLine expects.
    sps.SetColHidden(2, !brand);
    for (int c = 3; c <= 5; ++c) sps.SetColHidden(c, !goods);
    BrandSumArgs a;
    a.level = level;
    a.adminCode = G_AdminCode;
    a.from = vb::Format(DT_From.Value(), "yyyy-MM-dd");
    a.to = vb::Format(DT_To.Value(), "yyyy-MM-dd");
    a.storeCode = RptSalePlaceCode(cboSale_Place.Text());
    // With nothing chosen ListIndex is -1, which is passed as 0, no filter.
    a.filter = cboMf_Name_OR_Brand_Name.ListIndex() < 0 ? 0 : cboMf_Name_OR_Brand_Name.ListIndex();
    a.mfName = txtMf_Name.Text();
    a.brandCode = txtBrand_Code.Text();
    return foundation::WithErrorPath([&] {
        G_Sql = BrandSumSql(a);
        G_AdoMain.Open(G_ConnMain);
        DbSelect(G_Sql, 100);
        if (vb::Err) throw vb::Error(vb::Err.Number, vb::Err.Description);
        sps.SetMaxRows(0);
        while (!G_AdoRs.Eof()) {
            const int r = sps.MaxRows() + 1;
            sps.SetMaxRows(r);
            sps.SetRowHeight(r, 14);
            auto text = [&](int col, const char* field, bool blank) {
                std::string v = G_AdoRs[field].Text();
                // An empty maker or brand name is stored as one space; the goods fields stay as
                // they were read.
                if (blank && v.empty()) v = " ";
                sps.SetText(col, r, v);
                sps.SetCellLock(col, r, true);
            };
            text(1, "Mf_Name", true);
            if (brand) text(2, "Brand_Name", true);
            if (goods) {
                text(3, "G_Code", false);
                text(4, "G_Name", false);
                text(5, "G_Stand", false);
            }
            // Val turns an empty field into 0. TOT_Price is the row's amount, so the average price
            // is worked out here: 3 pieces for 4,500 show 1,500, and a row with quantity 0 shows
            // 0.
            const double qty = vb::Val(G_AdoRs["G_Qty"].Text());
            const double price = vb::Val(G_AdoRs["TOT_Price"].Text());
            sps.SetNumber(6, r, qty);
            sps.SetNumber(7, r, qty != 0 ? price / qty : 0);
            sps.SetNumber(8, r, price);
            for (int c = 6; c <= 8; ++c) sps.SetCellLock(c, r, true);
            G_AdoRs.MoveNext();
        }
        G_AdoMain.Close();
        return true;
    });
}
