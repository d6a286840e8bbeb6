#pragma once
// The report viewer: the preview window of every printed report. A report
// screen builds a layout, binds it, hands it over and shows the window:
//
//   if (!rptView_) rptView_ = std::make_unique<Frm_RptPrint>();
//   auto rpt = std::make_unique<AR_JeGo_State>();
//   rpt->ADOctrl.ConnectionString = G_ConnMain;
//   rpt->ADOctrl.Source = "exec Moriq_Sp_JeGo_State_POS ...";
//   rptView_->RunReport(*rpt, "재고현황표");   // runs the report, shows its pages
//   rptView_->Show(forms::vbModal);
//
// The window runs the report when it becomes the viewer's source; a failing
// query or an error inside a format event shows its message and an empty
// report. Six buttons export (Excel, HTML, PDF), print, set up the printer
// and close. The report stays the caller's; the window only shows it.
#include <memory>
#include <string>
#include <utility>

#include "platform/forms/forms.h"
#include "platform/forms/splitter_bars.h"
#include "platform/report/layout.h"
#include "platform/report/print.h"

class Frm_RptPrint : public forms::Form {
public:
    Frm_RptPrint();
    ~Frm_RptPrint() override;

    // clang-format off
    forms::PictureBox Pic{this, "Pic", {0, 0, 14900, 810}, D().Back(forms::vbWhite).Border(0)};
    forms::PageView ARV{this, "ARV", {0, 810, 14900, 8400}};
    forms::PictureBox mVSplit{this, "mVSplit", {0, 810, 14900, 75}, D().Border(0)};
    forms::CommandButton Btn_Excel{this, "Btn_Excel", {180, 90, 1095, 555}, D().In(Pic).Caption("엑셀전환").Font(ButtonFont())};
    forms::CommandButton Btn_Html{this, "Btn_Html", {1350, 90, 1095, 555}, D().In(Pic).Caption("Html 전환").Font(ButtonFont())};
    forms::CommandButton Btn_Pdf{this, "Btn_Pdf", {2520, 90, 1095, 555}, D().In(Pic).Caption("PDF 전환").Font(ButtonFont())};
    forms::CommandButton Btn_Print{this, "Btn_Print", {3690, 90, 1095, 555}, D().In(Pic).Caption("출  력").Font(ButtonFont())};
    forms::CommandButton Btn_PrintSetup{this, "Btn_PrintSetup", {4860, 90, 1095, 555}, D().In(Pic).Caption("설  정").Font(ButtonFont())};
    forms::CommandButton Btn_Close{this, "Btn_Close", {6030, 90, 1095, 555}, D().In(Pic).Caption("닫  기").Font(ButtonFont())};
    // clang-format on

    // The screen mode every list screen carries; nothing sets it here, so
    // closing never asks.
    std::string FormState;

    // Makes `rpt` the viewer's report source (which runs it), shows its pages
    // and sets the caption. Loads the window first when it is not loaded.
    void RunReport(report::Report& rpt, const std::string& Name);

    // The viewer's report source (nullptr before RunReport).
    report::Report* ReportSource() const { return source_; }
    // The printer set-up object, once the set-up button was pressed.
    const report::PrinterSetup* PrinterSetupObject() const { return setup_.get(); }
    const CSplitVertical* Splitter() const { return split_.get(); }

    void Form_Load() override;
    void Btn_Excel_Click();
    void Btn_Html_Click();
    void Btn_Pdf_Click();
    void Btn_Print_Click();
    void Btn_PrintSetup_Click();
    void Btn_Close_Click();

    // The HTML filter's target from the dialog's answers (texts padded with
    // NULs): the chosen file's folder with its closing "/" ("" when the path
    // has none) and the file's name without folder.
    static std::pair<std::string, std::string> HtmlTarget(const std::string& FileName, const std::string& FileTitle);

    // Resolution of the pages on the screen.
    static constexpr double kViewDpi = 110;

private:
    static forms::Font ButtonFont() { return {"굴림", 9.75, true}; }
    void ShowPages();
    // The pages to export: the viewer's, else the source's; nullptr for none.
    const std::vector<report::Page>* PagesToExport() const;
    enum class Format { Excel, Html, Pdf };
    void Export(Format format);

    report::Report* source_ = nullptr;
    std::unique_ptr<CSplitVertical> split_;
    std::unique_ptr<report::PrinterSetup> setup_;
};
