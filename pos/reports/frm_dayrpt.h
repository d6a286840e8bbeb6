#pragma once
// Frm_DayRpt ("일일 매출현황"): the daily sales ledger of the user's store.
// The search runs the version-2 or version-3 query procedure and fills the
// grid with its row styling, running balance and totals and writes the
// summary line; the store shown is the user's and cannot be changed. The
// print button runs the same call into a new printed ledger of the version
// (AR_MeaChul_Report_Tot or AR_MeaChul_Report_Tot_Ver3) and shows it in the
// screen's report viewer.
//
//   InstallDayReport();   // once: the sale screen's daily-sales button shows it
//   forms::Instance<reports::Frm_DayRpt>().Show(forms::vbModal);
//
// The screen keeps its store lists to itself (stores): the program's shared
// store lists stay as the sale screen filled them.
#include <memory>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/spread.h"
#include "pos/foundation/screen_modes.h"
#include "pos/reports/ar_meachul_report_tot.h"
#include "pos/reports/day_report.h"
#include "pos/reports/day_report_print.h"
#include "pos/reports/frm_rptprint.h"

namespace reports {

class Frm_DayRpt : public forms::Form, public FormStateScreen {
public:
    Frm_DayRpt();
    using Font = forms::Font;
    static inline const Font kButtonFont{"굴림", 9.75, true};
    static inline const Font kStoreFont{"돋움", 14.25, true};

    forms::Frame Frame1{this, "Frame1", {0, 0, 14745, 1155}, D().Back(forms::RGB(238, 238, 238))};
    forms::Label SkinLabel1{this, "SkinLabel1", {330, 390, 660, 255}, D().In(Frame1).Caption("조회일")};
    forms::DTPicker DT_From{this, "DT_From", {1020, 270, 2160, 435}, D().In(Frame1).Format("yyyy-MM-dd")};
    forms::CheckBox chk_DayTot{
        this, "chk_DayTot", {3330, 360, 1215, 315}, D().In(Frame1).Caption("일계포함").Value(forms::vbChecked)};
    forms::Label SkinLabel2{this, "SkinLabel2", {4800, 390, 720, 255}, D().In(Frame1).Caption("매장명")};
    forms::ComboBox cboSale_Place{this,
                                  "cboSale_Place",
                                  {5550, 270, 2505, 420},
                                  D().In(Frame1).Style(forms::vbComboDropdownList).Font(kStoreFont)};
    forms::Label SkinLabel3{this, "SkinLabel3", {8200, 390, 1200, 255}, D().In(Frame1).Caption("사용자아이디")};
    forms::Label LblId{this, "LblId", {9450, 390, 1200, 255}, D().In(Frame1).Caption("아이디")};
    forms::Label LblUserId{this, "LblUserId", {9450, 700, 1200, 255}, D().In(Frame1)};
    forms::CommandButton btnSearch{
        this, "btnSearch", {11340, 330, 1095, 555}, D().In(Frame1).Caption("조 회").Font(kButtonFont)};
    forms::CommandButton Btn_Print{
        this, "Btn_Print", {12480, 330, 1095, 555}, D().In(Frame1).Caption("출 력").Font(kButtonFont)};
    forms::CommandButton btnClose{
        this, "btnClose", {13620, 330, 1095, 555}, D().In(Frame1).Caption("닫 기").Font(kButtonFont)};
    forms::Label LblSiJea{this, "LblSiJea", {330, 810, 10875, 255}, D().In(Frame1)};
    forms::PictureBox mVSplit{this, "mVSplit", {0, 975, 14625, 60}};
    forms::Spread sps{this, "sps", {0, 990, 14775, 7260}};

    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;
    void btnSearch_Click();
    void Btn_Print_Click();
    void btnClose_Click() { Unload(); }

    // The user's store ("ALL" for every store) and the store lists.
    bool RptUserSalePlaceSelect();
    bool RptSalePlaceComboLoad();
    // The searches of the two versions (frm_dayrpt_query.cpp).
    bool DayRptSelect();
    bool DayRptSelectVer3();
    // Styles one grid row by its kind (frm_dayrpt_format.cpp).
    void DayRptFormat(int Row);

    // The query procedure's call for the screen's day, day-total choice and
    // store: the search's (forPrint false) or the print's.
    std::string SearchCall(DayReportVersion v, bool forPrint);

    // Shows the printed ledger of `job` in the screen's viewer: a new layout
    // of the job's version, bound to its call and dates, run and shown
    // modally. The print button's way unless G_ShowDayReportPrint is set.
    void PrintLedger(const DayReportPrintJob& job);

    std::string UserSalePlaceCode;
    DayReportStores stores;
    // The last print's call and captions.
    std::string lastPrintCall, lastPrintYMD, lastPrintDate;

    // The viewer (created on the first print, kept) and the layout of the
    // last print of each version.
    Frm_RptPrint* Viewer() const { return rptView_.get(); }
    const AR_MeaChul_Report_Tot* LastPrintVer2() const { return rptTot_.get(); }
    const AR_MeaChul_Report_Tot_Ver3* LastPrintVer3() const { return rptTotVer3_.get(); }

private:
    bool DaySearch(DayReportVersion v);
    DayReportVersion Version() const;
    bool activated_ = false;
    // The layouts before the viewer: the viewer, which shows a layout's
    // pages, goes first.
    std::unique_ptr<AR_MeaChul_Report_Tot> rptTot_;
    std::unique_ptr<AR_MeaChul_Report_Tot_Ver3> rptTotVer3_;
    std::unique_ptr<Frm_RptPrint> rptView_;
};

}  // namespace reports

// Makes the sale screen's daily-sales button show the screen above.
void InstallDayReport();
