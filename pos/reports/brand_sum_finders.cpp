// The maker and brand boxes of the sales summary: only a name taken from the
// code finder stays in a box.
#include "platform/db/sql_text.h"
#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/code_find.h"
#include "pos/foundation/globals.h"
#include "pos/reports/frm_meachul_brand_sum.h"
#include "pos/reports/frm_sijea_texts.h"

void Frm_MeaChul_Report_Brand_Sum::txtMf_Name_Change() {
    if (vb::Trim(txtMf_Name.Text()).empty()) LastMfName.clear();
}

void Frm_MeaChul_Report_Brand_Sum::txtMf_Name_LostFocus() {
    if (!txtMf_Name.Text().empty() && txtMf_Name.Text() != LastMfName) txtMf_Name.SetText(LastMfName);
}

void Frm_MeaChul_Report_Brand_Sum::txtMf_Name_KeyDown(int& KeyCode, int /*Shift*/) {
    if (KeyCode != forms::vbKeyReturn) return;
    forms::DoEvents();
    auto& f = forms::Instance<Frm_Comm_CodeFind>();
    f.sQry = "select distinct(Mf_Name) ";
    f.sQry += " from Comm_Brand ";
    f.sWhere = "Admin_Code='" + db::SqlText(vb::Trim(G_AdminCode)) + "' and stts <> '9' and Mf_Name is not null ";
    f.arrOption = "제조사명;Mf_Name;S";
    f.arrHeader = "제조사명";
    f.OptionPos = 0;
    f.OptionStr = vb::Trim(txtMf_Name.Text());
    f.SetCaption("제조사명조회");
    f.Show(forms::vbModal);
    if (!f.Answer().Chosen()) return;
    txtMf_Name.SetText(f.Answer().Value(0));
    LastMfName = txtMf_Name.Text();
}

void Frm_MeaChul_Report_Brand_Sum::txtBrand_Name_Change() {
    if (vb::Trim(txtBrand_Name.Text()).empty()) {
        txtBrand_Code.SetText("");
        LastBrandName.clear();
    }
}

void Frm_MeaChul_Report_Brand_Sum::txtBrand_Name_LostFocus() {
    if (!txtBrand_Name.Text().empty() && txtBrand_Name.Text() != LastBrandName) txtBrand_Name.SetText(LastBrandName);
}

void Frm_MeaChul_Report_Brand_Sum::txtBrand_Name_KeyDown(int& KeyCode, int /*Shift*/) {
    if (KeyCode != forms::vbKeyReturn) return;
    const std::string typed = vb::Trim(txtBrand_Name.Text());
    if (typed.empty()) {
        forms::MsgBox(report_text::kEnterBrandCondition, forms::vbInformation, report_text::kBrandQueryTitle);
        return;
    }
    forms::DoEvents();
    auto& f = forms::Instance<Frm_Comm_CodeFind>();
    f.sQry = "select Brand_Code, isnull(Brand_Name,''), isnull(Mf_Name,'') ";
    f.sQry += " from Comm_Brand ";
    f.sWhere = "Admin_Code='" + db::SqlText(vb::Trim(G_AdminCode)) + "' and stts <> '9' and Brand_Code<>'' ";
    f.arrOption = "코드;Brand_Code;S|브랜드명;Brand_Name;S";
    f.arrHeader = "코드, 브랜드명, 제조사명 ";
    f.OptionPos = vb::IsNumeric(typed) ? 0 : 1;
    f.OptionStr = typed;
    f.SetCaption("브랜드조회");
    f.Show(forms::vbModal);
    if (!f.Answer().Chosen()) return;
    txtBrand_Code.SetText(f.Answer().Value(0));
    txtBrand_Name.SetText(f.Answer().Value(1));
    LastBrandName = txtBrand_Name.Text();
}
