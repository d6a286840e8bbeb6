// Tab 3 of the member register: the member grades with their discount
// percent, and the grade combo of the detail pane.
#include "platform/db/recordset.h"
#include "platform/db/sql_text.h"
#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"
#include "platform/sys/clock.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/database.h"
#include "pos/foundation/error_path.h"
#include "pos/members/frm_member.h"
#include "pos/members/member_db.h"
#include "pos/members/member_texts.h"
#include "pos/sale/sale_line.h"

namespace {
// The percent as typed, without "%".
std::string PercentText(const forms::Spread& grid, int row) {
    // GradeRowsCheck and GradeSave both read the percent through here, so what is checked is what
    // is stored: "10%" becomes "10".
    return vb::Trim(vb::Replace(grid.GetText(3, row), "%", ""));
}
}  // namespace

// Fills the combo and GradeCodeList in step, so the position chosen in one gives the code in the
// other. Entry 0 is the prompt, paired with a blank code that MemberSave stores as no grade.
bool Frm_Member::GradeComboLoad() {
    CboGrade.Clear();
    CboGrade.AddItem("[등급선택]");
    GradeCodeList = {" "};
    G_Sql = "Select * from Comm_MemberGrade where Admin_code = '" + db::SqlText(G_AdminCode) +
            "' and stts <> '9' order by Member_Grade ";
    const bool ok = foundation::WithErrorPath([&] {
        MainOpen();
        DbSelect(G_Sql, 100);
        RaisePending();
        db::Recordset rs = G_AdoRs;
        while (!rs.Eof()) {
            CboGrade.AddItem(rs["Member_GradeName"].TextOrEmpty());
            GradeCodeList.push_back(rs["Member_Grade"].TextOrEmpty());
            rs.MoveNext();
        }
        G_AdoMain.Close();
        return true;
    });
    if (!ok) {
        // A failure may come after some rows were added, so both lists go back to the prompt alone
        // and stay the same length.
        CboGrade.Clear();
        CboGrade.AddItem("[등급선택]");
        GradeCodeList = {" "};
    }
    CboGrade.SetListIndex(0);
    return ok;
}

bool Frm_Member::GradeListSelect() {
    G_Sql = std::string("Select * from Comm_MemberGrade ") + " where Admin_code = '" + db::SqlText(G_AdminCode) +
            "' and stts <> '9' order by Member_Grade ";
    const bool ok = foundation::WithErrorPath([&] {
        MainOpen();
        DbSelect(G_Sql, 100);
        RaisePending();
        // The grid is emptied only after the select has succeeded, so a failed load leaves the
        // rows on screen untouched.
        Sps_Grade.SetMaxRows(0);
        db::Recordset rs = G_AdoRs;
        while (!rs.Eof()) {
            const int row = Sps_Grade.MaxRows() + 1;
            Sps_Grade.SetMaxRows(row);
            Sps_Grade.SetRowHeight(row, 14);
            Sps_Grade.SetText(1, row, rs["Member_Grade"].TextOrEmpty());
            // The code tells GradeSave and GradeDelete which stored grade a row stands for, so it
            // cannot be typed over.
            Sps_Grade.SetCellLock(1, row, true);
            Sps_Grade.SetText(2, row, rs["Member_GradeName"].TextOrEmpty());
            // A grade stored without a percent reads as 0.
            Sps_Grade.SetNumber(3, row, vb::Val(rs["DisPercent"].TextOrEmpty()));
            rs.MoveNext();
        }
        G_AdoMain.Close();
        return true;
    });
    if (!ok) return false;
    return true;
}

// Every row is checked, not only the last: a name, unique among the rows,
// and a percent from 0 to 100. The first fault is told and its row made
// active.
bool Frm_Member::GradeRowsCheck() {
    for (int row = 1; row <= Sps_Grade.MaxRows(); ++row) {
        const std::string name = vb::Trim(Sps_Grade.GetText(2, row));
        const std::string percent = PercentText(Sps_Grade, row);
        const char* fault = nullptr;
        // IsNumeric comes before the range because Val reads text such as "abc" as 0, which would
        // pass as a percent. Both 0 and 100 are accepted.
        if (name.empty())
            fault = members_text::kGradeNameMissing;
        else if (percent.empty())
            fault = members_text::kGradePercentMissing;
        else if (!vb::IsNumeric(percent) || vb::Val(percent) < 0 || vb::Val(percent) > 100)
            fault = members_text::kGradePercentRange;
        if (fault) {
            forms::MsgBox(fault);
            Sps_Grade.SetActiveCell(name.empty() ? 2 : 3, row);
            return false;
        }
        // Only the rows above are compared, which still covers each pair once; the later of two
        // equal names is the one made active.
        for (int other = 1; other < row; ++other)
            if (vb::Trim(Sps_Grade.GetText(2, other)) == name) {
                forms::MsgBox(members_text::kGradeDuplicate, forms::vbInformation, members_text::kGradeDuplicateTitle);
                Sps_Grade.SetActiveCell(2, row);
                return false;
            }
    }
    return true;
}

// All rows in one transaction: a row the database refuses leaves none of
// them written.
bool Frm_Member::GradeSave() {
    const std::string when = vb::Format(sys::Now(), "yyyy-mm-dd hh:nn:ss");
    // Without XACT_ABORT, some SQL Server errors end only the failing statement, and the batch
    // would run on to COMMIT with the other rows.
    std::string batch = "SET XACT_ABORT ON; BEGIN TRAN; ";
    // A row not saved before goes in with an empty code. Text passes through db::SqlText because
    // the values stand inside quotes.
    for (int row = 1; row <= Sps_Grade.DataRowCnt(); ++row)
        batch += "exec SP_Pos_MemberGradeSave '" + db::SqlText(G_AdminCode) + "','" +
                 db::SqlText(vb::Trim(Sps_Grade.GetText(1, row))) + "','" +
                 db::SqlText(vb::Trim(Sps_Grade.GetText(2, row))) + "','" + db::SqlText(PercentText(Sps_Grade, row)) +
                 "','" + when + "','" + db::SqlText(G_UserName) + "'; ";
    batch += "COMMIT TRAN;";
    return ExecuteOrShow(batch);
}

void Frm_Member::GradeSaveClick() {
    if (Sps_Grade.MaxRows() == 0 || Sps_Grade.DataRowCnt() == 0) {
        forms::MsgBox(members_text::kGradeNothingToSave);
        return;
    }
    if (!GradeRowsCheck()) return;
    // The reload replaces the typed rows with the stored ones. If the save fails it is skipped, so
    // the cashier's entries stay on screen for another try.
    if (GradeSave() && GradeListSelect())
        forms::MsgBox(members_text::kGradeSaved, forms::vbInformation, members_text::kSavedTitle);
}

// True only when a stored grade was marked deleted. Removing an unsaved row answers false, so a
// caller that reloads on true does not wipe the other typed rows.
bool Frm_Member::GradeDelete() {
    if (Sps_Grade.MaxRows() == 0) {
        forms::MsgBox(members_text::kNoGradeToDelete);
        return false;
    }
    const int row = Sps_Grade.ActiveRow();
    const std::string code = vb::Trim(Sps_Grade.GetText(1, row));
    const std::string name = Sps_Grade.GetText(2, row);
    if (forms::MsgBox(members_text::GradeDeleteAsk(name), forms::vbYesNo + forms::vbQuestion,
                      members_text::kDeleteTitle) != forms::vbYes)
        return false;
    if (code.empty()) {
        // A row never saved: it leaves the grid only, the other rows typed
        // on screen stay.
        Sps_Grade.DeleteRows(row, 1);
        Sps_Grade.SetMaxRows(Sps_Grade.MaxRows() - 1);
        return false;
    }
    // The row stays in the table with stts '9', which both grade selects leave out. A member who
    // still has the grade then loads it through unlistedGrade_.
    G_Sql = "Update Comm_MemberGrade Set stts='9' Where admin_code='" + db::SqlText(G_AdminCode) +
            "' and member_grade='" + db::SqlText(code) + "' ";
    return ExecuteOrShow(G_Sql);
}

// True means the name is free. Row is left out so that a row does not clash with itself, and Name
// must come trimmed, since only the grid's side is trimmed here.
bool Frm_Member::GradeDupCheck(const std::string& Name, int Row) {
    for (int row = 1; row <= Sps_Grade.DataRowCnt(); ++row)
        if (row != Row && vb::Trim(Sps_Grade.GetText(2, row)) == Name) return false;
    return true;
}

// The new row goes right after the last one with data: with three filled rows the grid gets four.
// Its code cell is locked and empty, which is how GradeDelete knows an unsaved row.
void Frm_Member::GradeRegist() {
    const int row = Sps_Grade.DataRowCnt() + 1;
    Sps_Grade.SetMaxRows(row);
    Sps_Grade.SetCellLock(1, row, true);
}

void Frm_Member::Sps_Grade_KeyDown(int& KeyCode, int /*Shift*/) {
    const int row = Sps_Grade.ActiveRow();
    if (row < 1) return;
    if (KeyCode == forms::vbKeyReturn) {
        // Enter tests only the name against the other rows; the percent waits for GradeRowsCheck
        // at the save.
        if (GradeDupCheck(vb::Trim(Sps_Grade.GetText(2, row)), row)) return;
        forms::MsgBox(members_text::kGradeDuplicate, forms::vbInformation, members_text::kGradeDuplicateTitle);
        // The code stays: a stored grade reset here is still that grade.
        SetRowState(Sps_Grade, row, RowState::Filling);
        Sps_Grade.SetText(2, row, "");
        Sps_Grade.SetNumber(3, row, 0);
        Sps_Grade.SetMaxRows(Sps_Grade.DataRowCnt() + 1);
    } else if (KeyCode == forms::vbKeyDelete) {
        // Off the screen only: the stored grade comes back with the next load.
        Sps_Grade.DeleteRows(row, 1);
        // The row count is lowered along with the deletion, since GradeRowsCheck goes up to
        // MaxRows and would refuse a blank row left at the end.
        Sps_Grade.SetMaxRows(Sps_Grade.MaxRows() - 1);
    }
}
