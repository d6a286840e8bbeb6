/*
 * Exports one week of sales to a CSV file. The picked date sets the week, and the two date labels
 * hold it: the query takes its range from their captions. Saving first settles the target path,
 * then runs the query over the shared main connection and writes the recordset to that path. The
 * warehouse comes from the sale screen's instance.
 */
#include "pos/reports/frm_tirlo.h"

#include <filesystem>

#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"
#include "platform/sys/clock.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "pos/foundation/database.h"
#include "pos/foundation/error_path.h"
#include "pos/foundation/globals.h"
#include "pos/foundation/save_file_dialog.h"
#include "pos/reports/frm_sijea_texts.h"
#include "pos/reports/tirlo_export.h"
#include "pos/sale/form_opening.h"
#include "pos/sale/frm_sale.h"

Frm_Tirlo::Frm_Tirlo() : Form("Frm_Tirlo", D().Caption("티를로매출 전송").Size(15360, 11520)) {
    Handle(dtSetExcelMake.Change, &Frm_Tirlo::dtSetExcelMake_Change);
    Handle(btnExcel.Click, &Frm_Tirlo::btnExcel_Click);
    Handle(btnClose.Click, &Frm_Tirlo::btnClose_Click);
}

void Frm_Tirlo::Form_Load() {
    OpenLikeSaleScreen(*this, KeyPreview::Off);
    dtSetExcelMake.SetFormat(forms::dtpCustom);
    dtSetExcelMake.SetCustomFormat("yyyy-MM-dd");
    // The date stored with the screen; not moved to today.
    dtSetExcelMake.SetValue(vb::Date{2008, 10, 6});
    btnExcel.Move(12500, 200, btnExcel.Width(), btnExcel.Height());
    // Placed 200 to the right of the export button: 12500 + 1200 + 200 = 13900.
    btnClose.Move(12500 + btnExcel.Width() + 200, 200, btnClose.Width(), btnClose.Height());
    // Called directly so the labels are filled even if setting the date raised no Change.
    WeekRangeSet();
}

// For 2008-10-06, a Monday, the week runs from 2008-09-28 to 2008-10-04.
void Frm_Tirlo::WeekRangeSet() {
    const auto [from, to] = TirloWeek(dtSetExcelMake.Value());
    skinlblSDate.SetCaption(vb::Format(from, "yyyy-mm-dd"));
    skinlblEDate.SetCaption(vb::Format(to, "yyyy-mm-dd"));
}

bool Frm_Tirlo::TirloFileSave() {
    // A cancelled dialog is told like any failure, with nothing to close.
    foundation::ErrorPathOptions options;
    options.close_main = false;
    return foundation::WithErrorPath(
        [&] {
            tirloFileName = "Tirlo" + vb::Format(sys::Now(), "yyyyMMdd") + ".csv";
            std::string fileName = tirloFileName, fileTitle = tirloFileName;
            if (!SaveFileDialog(fileName, fileTitle, false, "CSV파일(*.csv)", 0, "", "티를로매출 파일저장", "", this,
                                0))
                throw vb::Error(32755, "Cancel was selected.");
            // Cuts the name at its first NUL, as the dialog may pad it; without a NUL, find gives
            // npos and the whole text is kept.
            path_ = fileName.substr(0, fileName.find('\0'));
            if (std::filesystem::exists(path_)) {
                const int answer = forms::MsgBox(report_text::kFileExistsHead + path_ + report_text::kFileExistsTail,
                                                 forms::vbCritical | forms::vbYesNo, report_text::kFileSaveTitle);
                // Declining to overwrite is not a failure: nothing is exported and no error
                // message follows.
                if (answer == forms::vbNo) return true;
                // The old file stays until the new one is complete.
            }
            if (TirloMeachulExport()) return true;
            forms::MsgBox(report_text::kExportFailed, forms::vbCritical, report_text::kExportFailedTitle);
            return false;
        },
        options);
}

bool Frm_Tirlo::TirloMeachulExport() {
    foundation::ErrorPathOptions options;
    // Puts the pointer back when a step throws; the success path does it itself at the end.
    options.on_failure = [] { forms::Screen.SetMousePointer(forms::vbDefault); };
    return foundation::WithErrorPath(
        [&] {
            // Opening an ADO connection that is already open is an error, so a leftover one is
            // closed first.
            if (G_AdoMain.IsOpen()) G_AdoMain.Close();
            forms::Screen.SetMousePointer(forms::vbHourglass);
            G_Sql = TirloSql(G_AdminCode, forms::Instance<Frm_Sale>().G_ChangGoCode, skinlblSDate.Caption(),
                             skinlblEDate.Caption());
            G_AdoMain.Open(G_ConnMain);
            DbSelect(G_Sql, 100);
            // Turns an error left in vb::Err by the query into an exception, so TirloWriteFile is
            // not reached after a failed query.
            if (vb::Err) throw vb::Error(vb::Err.Number, vb::Err.Description);
            TirloWriteFile(path_, G_AdoRs);
            // Closed only after writing, since the rows are read from G_AdoRs during the write.
            G_AdoMain.Close();
            forms::Screen.SetMousePointer(forms::vbDefault);
            return true;
        },
        options);
}
