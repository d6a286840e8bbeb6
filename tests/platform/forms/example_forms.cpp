/*
 * Builds a main window and a modal dialog that hand a selection over through form-level data. The
 * open button's handler waits in Show while the dialog fills its grid, takes more names from its
 * text box and, on a confirmed OK, writes the chosen names into the main window before unloading.
 * The handler then shows their count. Both accessors return one lasting instance per form, so
 * form-level fields outlive an unload while controls return to their design.
 */
#include "example_forms.h"

namespace example {

Frm_Main& MainForm() { return forms::Instance<Frm_Main>(); }
Frm_Child& ChildForm() { return forms::Instance<Frm_Child>(); }

// ---------------------------------------------------------------------------

Frm_Main::Frm_Main() : Form("Frm_Main", D().Caption("Moriq POS").Size(9000, 6000).Tag("S")) {
    Handle(BtnOpen.Click, &Frm_Main::BtnOpen_Click);
    Handle(BtnClose.Click, &Frm_Main::BtnClose_Click);
}

void Frm_Main::Form_Load() { ++loads; }

void Frm_Main::Form_Activate() { ++activations; }

// Any answer but Yes keeps the window; the unload mode is ignored, so the button and the window's
// own close both ask.
void Frm_Main::Form_QueryUnload(int& Cancel, int) {
    if (MsgBox("종료하시겠습니까?", vbYesNo + vbQuestion, "닫기") != vbYes) Cancel = 1;
}

void Frm_Main::BtnOpen_Click() {
    Frm_Child& child = ChildForm();
    child.Show(vbModal);
    // The dialog is unloaded by now; what it handed back is form-level data.
    LblResult.SetCaption(std::to_string(picked.size()) + "건");
}

void Frm_Main::BtnClose_Click() { Unload(); }

// ---------------------------------------------------------------------------

Frm_Child::Frm_Child()
    : Form("Frm_Child", D().Caption("상품선택").Size(7400, 5400).Border(vbFixedDialog).NoControlBox().KeyPreview()) {
    sps.SetMaxCols(3);
    sps.SetColHeaders({"상품명", "수량", "금액"});
    // Row -1 addresses every row, so the types set below hold for whole columns, including rows
    // added later.
    sps.SetRow(-1);
    sps.SetCol(2);
    sps.SetCellType(CellType::Number);
    sps.SetTypeFloatDecimalPlaces(0);
    sps.SetCol(3);
    sps.SetCellType(CellType::Number);
    sps.SetTypeFloatDecimalPlaces(0);
    sps.SetTypeFloatSeparator(true);
    sps.SetLock(true);
    sps.SetColWidth(1, 20);
    sps.SetOperationMode(OperationModeExtended);

    Handle(TxtName.KeyDown, &Frm_Child::TxtName_KeyDown);
    Handle(TxtName.Change, &Frm_Child::TxtName_Change);
    Handle(OptCash.Click, &Frm_Child::OptCash_Click);
    Handle(BtnOK.Click, &Frm_Child::BtnOK_Click);
    Handle(BtnDelete.Click, &Frm_Child::BtnDelete_Click);
    Handle(BtnClose.Click, &Frm_Child::BtnClose_Click);
    Handle(sps.LeaveCell, &Frm_Child::sps_LeaveCell);
}

void Frm_Child::Form_Load() {
    ++loads;
    log.push_back("Load");
    CenterOnScreen();
    AddLine("사과");
    AddLine("배");
}

void Frm_Child::Form_Activate() {
    log.push_back("Activate");
    // Focus can't be set before the form is shown, so this can't move to Form_Load.
    TxtName.SetFocus();
}

void Frm_Child::Form_KeyDown(int& KeyCode, int Shift) {
    log.push_back("Form_KeyDown " + std::to_string(KeyCode) + "/" + std::to_string(Shift));
    if (KeyCode == vbKeyX && Shift == vbAltMask) {
        KeyCode = 0;
        BtnClose_Click();
    } else if (KeyCode == vbKeyF2) {
        KeyCode = 0;
        sps.SetFocus();
    }
}

void Frm_Child::Form_KeyPress(int& KeyAscii) {
    log.push_back("Form_KeyPress " + std::to_string(KeyAscii));
    // For example 'p', 112, becomes 80, 'P', and the text box receives the changed code.
    if (KeyAscii >= 'a' && KeyAscii <= 'z') KeyAscii -= 32;  // names in capitals
    if (KeyAscii == '\'') KeyAscii = 0;                      // no apostrophes
}

void Frm_Child::Form_Unload(int&) { log.push_back("Unload"); }

void Frm_Child::TxtName_KeyDown(int& KeyCode, int Shift) {
    log.push_back("TxtName_KeyDown " + std::to_string(KeyCode) + "/" + std::to_string(Shift));
    if (KeyCode == vbKeyReturn && !TxtName.Text().empty()) {
        AddLine(TxtName.Text());
        TxtName.SetText("");
    }
}

void Frm_Child::TxtName_Change() { ++changes; }

void Frm_Child::OptCash_Click() {
    ++optCashClicks;
    ChkVat.SetValue(vbUnchecked);
}

void Frm_Child::AddLine(const std::string& name) {
    // After the two lines from the load, the next name goes to row 3; the grid grows before the
    // cells are written.
    int row = sps.DataRowCnt() + 1;
    sps.SetMaxRows(row);
    sps.SetText(1, row, name);
    sps.SetText(2, row, "1");
    sps.SetText(3, row, "1000");
    sps.SetCellTag(0, row, "I");
    sps.SetRowHeight(row, 25);
    Recalc();
}

void Frm_Child::Recalc() {
    double sum = 0;
    for (int r = 1; r <= sps.DataRowCnt(); ++r) sum += sps.GetNumber(3, r);
    // Three lines of 1000 give "3000": the cells' thousands separator isn't used, and a fraction
    // would be cut off.
    LblTotal.SetCaption(std::to_string(static_cast<long>(sum)));
}

void Frm_Child::BtnOK_Click() {
    auto rows = sps.SelectedRows();
    if (rows.empty()) {
        MsgBox("선택된 상품이 없습니다.", vbInformation);
        return;
    }
    if (MsgBox(std::to_string(rows.size()) + " 개의 상품을 선택하시겠습니까?", vbYesNo + vbQuestion, "선택") != vbYes)
        return;
    // The names are copied before Unload, which resets the grid; answering No leaves the earlier
    // picks untouched.
    Frm_Main& main = MainForm();
    main.picked.clear();
    for (int r : rows) main.picked.push_back(sps.GetText(1, r));
    Unload();
}

void Frm_Child::BtnDelete_Click() {
    int r = sps.ActiveRow();
    if (r == 0) return;
    // Rows below move up, so the last row is cut next: deleting row 2 of 3 leaves 2.
    sps.DeleteRows(r, 1);
    sps.SetMaxRows(sps.MaxRows() - 1);
    Recalc();
}

void Frm_Child::BtnClose_Click() { Unload(); }

// Moves within the row stay allowed, so a missing name can still be filled in.
void Frm_Child::sps_LeaveCell(int Col, int Row, int NewCol, int NewRow, bool& Cancel) {
    log.push_back("LeaveCell " + std::to_string(Col) + "," + std::to_string(Row) + "->" + std::to_string(NewCol) + "," +
                  std::to_string(NewRow));
    // A line without a name cannot be left.
    if (Row >= 1 && Row <= sps.MaxRows() && sps.GetText(1, Row).empty() && NewRow != Row) Cancel = true;
}

}  // namespace example
