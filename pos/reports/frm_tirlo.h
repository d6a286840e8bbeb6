#pragma once
// The customer sales export "티를로매출 전송": one week of sales and stock of
// the user's warehouse into a CSV file for the customer.
//
//   forms::Instance<Frm_Tirlo>().Show(forms::vbModal);   // nothing handed over
//
// The week shown is the Sunday-to-Saturday week holding the day seven days
// before the picked date. "엑셀저장" asks for the file and writes it whole:
// the lines go to a temporary file beside it that replaces the chosen file
// only when every line is written.
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class Frm_Tirlo : public forms::Form {
public:
    Frm_Tirlo();

    // clang-format off
    forms::PictureBox FrameTop{this, "FrameTop", {0, 0, 15360, 880}, D().Border(0)};
    forms::Label lblDate{this, "lblDate", {120, 300, 500, 270}, D().In(FrameTop).Caption("날짜")};
    forms::DTPicker dtSetExcelMake{this, "dtSetExcelMake", {640, 240, 1600, 330}, D().In(FrameTop)};
    forms::Label lblTerm{this, "lblTerm", {2400, 300, 500, 270}, D().In(FrameTop).Caption("기간")};
    forms::Label skinlblSDate{this, "skinlblSDate", {2950, 300, 1200, 270}, D().In(FrameTop)};
    forms::Label lblTilde{this, "lblTilde", {4180, 300, 200, 270}, D().In(FrameTop).Caption("~")};
    forms::Label skinlblEDate{this, "skinlblEDate", {4400, 300, 1200, 270}, D().In(FrameTop)};
    forms::Label lblCheck{this, "lblCheck", {5700, 300, 1500, 270}, D().In(FrameTop).Caption("기간확인필수")};
    forms::CommandButton btnExcel{this, "btnExcel", {12500, 200, 1200, 480}, D().In(FrameTop).Caption("엑셀저장")};
    forms::CommandButton btnClose{this, "btnClose", {13900, 200, 1200, 480}, D().In(FrameTop).Caption("닫  기")};
    // clang-format on

    // The proposed file name of the last press of "엑셀저장".
    std::string tirloFileName;

    void Form_Load() override;
    void dtSetExcelMake_Change() { WeekRangeSet(); }
    void btnExcel_Click() { TirloFileSave(); }
    void btnClose_Click() { Unload(); }

    void WeekRangeSet();
    bool TirloFileSave();
    bool TirloMeachulExport();

private:
    std::string path_;  // the chosen file
};
