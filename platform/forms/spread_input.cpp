/*
 * Keeps the grid's active cell, its row selection and the open cell edit, and turns clicks and
 * keys into changes to them. Clicks and movement keys go through MoveActive: SetActiveCell first
 * commits the open edit and asks LeaveCell, then the selection is updated as the operation mode
 * wants. Typed characters gather in edit_ until CommitEdit stores them in the cell or CancelEdit
 * drops them. A move can be refused, so callers read ActiveCol and ActiveRow back before they go
 * on.
 */
#include "platform/forms/spread.h"

#include <algorithm>

#include "platform/forms/form.h"
#include "platform/forms/keys.h"
#include "platform/forms/spread_numbers.h"

namespace forms {

using namespace cell_numbers;

// ---------------------------------------------------------------------------
// Active cell and selection

int Spread::ActiveRow() const {
    if (MaxRows() == 0) return 0;
    // The stored row may lie outside the grid, so it is clamped on each read: a stored 9 in a grid
    // of 5 rows reads as 5. A result of 0 means there are no rows.
    return std::clamp(data_.activeRow, 1, MaxRows());
}

int Spread::ActiveCol() const {
    if (MaxCols() == 0) return 0;
    return std::clamp(data_.activeCol, 1, MaxCols());
}

void Spread::SetActiveCell(int col, int row) {
    if (col < 1 || col > MaxCols() || row < 1 || row > MaxRows()) return;
    int oldCol = ActiveCol(), oldRow = ActiveRow();
    // The stored numbers are compared as well as the clamped ones, since a stored 9 can already
    // read as row 5. When all agree, nothing happens and an open edit stays open.
    if (oldCol == col && oldRow == row && data_.activeCol == col && data_.activeRow == row) return;
    CommitEdit();
    // Only the stored numbers were out of range: the active cell stays where it was seen, so
    // LeaveCell is not asked and nothing is told.
    if (oldCol == col && oldRow == row) {
        data_.activeCol = col;
        data_.activeRow = row;
        return;
    }
    bool cancel = false;
    // The edit is stored before LeaveCell runs, so a handler there reads the new text. Cancelling
    // keeps the old active cell but does not undo the stored edit.
    if (oldCol > 0 && oldRow > 0) LeaveCell(oldCol, oldRow, col, row, cancel);
    if (cancel) return;
    data_.activeCol = col;
    data_.activeRow = row;
    Notify(GridPart::Active, col, row);
}

void Spread::SetOperationMode(int mode) {
    if (mode < OperationModeNormal || mode > OperationModeExtended) return;
    SetSheet(sheet_.operationMode, mode);
}

bool Spread::IsRowSelected(int row) const {
    return row >= 1 && row <= MaxRows() && rows_[static_cast<size_t>(row)].selected;
}

void Spread::SetRowSelected(int row, bool on) {
    if (row < 1 || row > MaxRows()) return;
    rows_[static_cast<size_t>(row)].selected = on;
    Notify(GridPart::Selection, 0, row);
}

int Spread::SelectedRowCount() const { return static_cast<int>(SelectedRows().size()); }

std::vector<int> Spread::SelectedRows() const {
    std::vector<int> out;
    for (int r = 1; r <= MaxRows(); ++r)
        if (rows_[static_cast<size_t>(r)].selected) out.push_back(r);
    return out;
}

void Spread::ClearSelection() {
    for (auto& r : rows_) r.selected = false;
    Notify(GridPart::Selection);
}

// ---------------------------------------------------------------------------
// User input

bool Spread::CanEdit(int col, int row) const {
    if (col < 1 || row < 1 || col > MaxCols() || row > MaxRows()) return false;
    if (sheet_.operationMode != OperationModeNormal) return false;
    if (ColHidden(col) || RowHidden(row)) return false;
    // Only the lock and the type count: the cell's whole look (its font
    // above all) is not worked out for every cell a grid paints.
    static const CellStyle unset;
    if (DataLook(col, row, &StyleSet::lock, unset.lock)) return false;
    const forms::CellType type = DataLook(col, row, &StyleSet::type, unset.type);
    return type != CellType::StaticText && type != CellType::Button;
}

// The operation mode is not asked, unlike in CanEdit: a button can be pressed in a grid whose
// cells cannot be edited.
bool Spread::CanPress(int col, int row) const {
    if (col < 1 || row < 1 || col > MaxCols() || row > MaxRows()) return false;
    if (ColHidden(col) || RowHidden(row)) return false;
    CellStyle st = Resolved(col, row);
    return st.type == CellType::Button && !st.lock;
}

void Spread::MoveActive(int col, int row, int shift) {
    // The arrow and page keys may pass a row of 0 or one past the end; clamping here makes them
    // stop at the edge.
    col = std::clamp(col, 1, std::max(1, MaxCols()));
    row = std::clamp(row, 1, std::max(1, MaxRows()));
    if (MaxRows() == 0 || MaxCols() == 0) return;
    SetActiveCell(col, row);
    if (ActiveCol() != col || ActiveRow() != row) return;  // LeaveCell cancelled the move
    int mode = sheet_.operationMode;
    bool ctrl = shift & vbCtrlMask, extend = shift & vbShiftMask;
    auto selectOnly = [&](int r) {
        for (size_t i = 1; i < rows_.size(); ++i) rows_[i].selected = static_cast<int>(i) == r;
    };
    auto selectRange = [&](int a, int b) {
        // With no anchor yet, the range is the clicked row alone. The anchor is not moved by
        // extending: from anchor 3, a shift-click on 7 selects 3 to 7, and one on 1 then selects 1
        // to 3.
        if (a < 1) a = b;
        int lo = std::min(a, b), hi = std::max(a, b);
        for (size_t i = 1; i < rows_.size(); ++i)
            rows_[i].selected = static_cast<int>(i) >= lo && static_cast<int>(i) <= hi;
    };
    switch (mode) {
        case OperationModeMulti: break;  // rows are toggled by clicks only
        case OperationModeExtended:
            if (extend)
                selectRange(anchorRow_, row);
            else if (ctrl)
                anchorRow_ = row;
            else {
                // A plain move starts afresh: this row alone is selected, and later shift moves
                // reach from it. With Ctrl only the anchor moves, and UserClickCell toggles the
                // row.
                selectOnly(row);
                anchorRow_ = row;
            }
            break;
        case OperationModeNormal:
            if (extend) {
                selectRange(anchorRow_, row);
            } else {
                // No row has the number -1, so this clears the selection: in normal mode, rows are
                // selected only by extending.
                selectOnly(-1);
                anchorRow_ = row;
            }
            break;
        default:  // read-only, row and single-selection modes select the active row
            selectOnly(row);
            anchorRow_ = row;
            break;
    }
    Notify(GridPart::Selection);
}

int Spread::ShownCol(int col, int step) const {
    // The keys never put the active cell where the user cannot see it: they
    // pass over hidden columns (the code finder hides the columns it reads
    // but does not show). With no shown column that way, the nearest the
    // other way; a grid with none shown keeps `col`.
    for (int dir : {step, -step})
        for (int c = std::clamp(col, 1, std::max(1, MaxCols())); c >= 1 && c <= MaxCols(); c += dir)
            if (!ColHidden(c)) return c;
    return col;
}

void Spread::UserClickCell(int col, int row, int shift) {
    // A click on the column headers moves nothing, but still ends the open edit before Click is
    // raised.
    if (row == 0 || (col == 0 && MaxCols() == 0)) {
        CommitEdit();
        Click(col, row);
        return;
    }
    if (!InRange(col, row)) return;
    // A row header stands for its row: the active cell moves to that row
    // in the active column, and the row is selected as a cell click would.
    int target = col == 0 ? ActiveCol() : col;
    MoveActive(target, row, shift);
    // When LeaveCell refused the move, the click ends here: no row is toggled and neither Click
    // nor ButtonClicked is raised.
    if (ActiveCol() != target || ActiveRow() != row) return;
    int mode = sheet_.operationMode;
    // MoveActive left the selection alone in these two cases, so the toggle here is the only
    // change to it.
    if (mode == OperationModeMulti || (mode == OperationModeExtended && (shift & vbCtrlMask))) {
        SetRowSelected(row, !IsRowSelected(row));
    }
    Click(col, row);
    // The col of the click is asked, not target: a click on a row header has col 0 and presses no
    // button, even if the active column holds one.
    if (CanPress(col, row) && Parent().IsLoaded()) ButtonClicked(col, row, 0);
}

void Spread::UserDblClickCell(int col, int row) {
    UserClickCell(col, row, 0);
    DblClick(col, row);
}

void Spread::UserEditCell(int col, int row, const std::string& text) {
    SetActiveCell(col, row);
    if (ActiveCol() != col || ActiveRow() != row) return;
    if (!CanEdit(col, row)) return;
    // The text is read before and after storing, so Change is raised only when what the cell reads
    // as has changed.
    std::string old = GetText(col, row);
    Store(col, row, text);
    Notify(GridPart::Cell, col, row);
    if (GetText(col, row) != old) Change(col, row);
}

void Spread::UserClick() {
    if (ActiveRow() > 0) Click(ActiveCol(), ActiveRow());
}

void Spread::CommitEdit() {
    if (!edit_.active) return;
    // The edit is closed before anything is stored or raised: a Change handler that moves the
    // active cell comes back here and must find nothing left to commit.
    edit_.active = false;
    int col = edit_.col, row = edit_.row;
    std::string old = GetText(col, row);
    Store(col, row, EncodeUtf8(edit_.buffer));
    edit_.buffer.clear();
    Notify(GridPart::Cell, col, row);
    if (GetText(col, row) != old) Change(col, row);
}

void Spread::CancelEdit() {
    edit_.active = false;
    edit_.buffer.clear();
}

void Spread::FocusLeaving() { CommitEdit(); }

// Counts the rows that fit whole from `row` on, itself included, going up or down; hidden rows
// take no room. With 1000 twips left and rows of 300, three fit and the fourth would leave -200.
int Spread::RowsShown(int row, bool up) const {
    // A window's frame takes 2 pixels a side and a scroll bar 16 (15 twips a
    // pixel).
    constexpr double kFrame = 2 * 2 * 15.0, kScrollBar = 16 * 15.0;
    double room = Height() - kFrame;
    if (DisplayColHeaders()) room -= RowHeightToTwips(RowHeight(0));
    double wide = DisplayRowHeaders() && !ColHidden(0) ? ColWidthToTwips(ColWidth(0)) : 0;
    for (int col = 1; col <= MaxCols(); ++col)
        if (!ColHidden(col)) wide += ColWidthToTwips(ColWidth(col));
    // The horizontal scroll bar takes height only when the columns shown, with the row headers,
    // are wider than the grid.
    if (ScrollBars() & ScrollBarsHorizontal && wide > Width() - kFrame) room -= kScrollBar;
    int shown = 0;
    for (int r = std::clamp(row, 1, std::max(MaxRows(), 1)); r >= 1 && r <= MaxRows(); r += up ? -1 : 1) {
        if (RowHidden(r)) continue;
        room -= RowHeightToTwips(RowHeight(r));
        if (room < 0) break;
        ++shown;
    }
    // At least 1, so a page key still moves on when not even one row fits.
    return std::max(shown, 1);
}

void Spread::DefaultKeyDown(int keyCode, int shift) {
    int col = ActiveCol(), row = ActiveRow();
    if (row == 0) return;
    switch (keyCode) {
        case vbKeyReturn: CommitEdit(); break;
        case vbKeyEscape:
            CancelEdit();
            Notify(GridPart::Cell, col, row);
            break;
        case vbKeyUp: MoveActive(col, row - 1, shift); break;
        case vbKeyDown: MoveActive(col, row + 1, shift); break;
        // With column 1 hidden and column 2 active, ShownCol finds nothing to the left, turns back
        // and gives 2, so the active cell stays.
        case vbKeyLeft: MoveActive(ShownCol(col - 1, -1), row, shift); break;
        case vbKeyRight: MoveActive(ShownCol(col + 1, +1), row, shift); break;
        // Home and End go to the first or last column of the row; with Ctrl
        // to the first or last row as well.
        case vbKeyHome: MoveActive(ShownCol(1, +1), (shift & vbCtrlMask) ? 1 : row, shift); break;
        case vbKeyEnd: MoveActive(ShownCol(MaxCols(), -1), (shift & vbCtrlMask) ? MaxRows() : row, shift); break;
        // A page is what the grid shows.
        case vbKeyPageUp: MoveActive(col, row - RowsShown(row, true), shift); break;
        case vbKeyPageDown: MoveActive(col, row + RowsShown(row), shift); break;
        case vbKeySpace:
            // The space bar presses the button of the active cell.
            if (shift == 0 && CanPress(col, row)) ButtonClicked(col, row, 0);
            break;
        default: break;
    }
}

void Spread::DefaultKeyPress(int keyAscii) {
    int col = ActiveCol(), row = ActiveRow();
    if (keyAscii == vbKeyBack) {
        // Backspace shortens an open edit only; it neither starts one nor changes the stored text.
        if (edit_.active && !edit_.buffer.empty()) edit_.buffer.pop_back();
        return;
    }
    if (keyAscii < 32 || !CanEdit(col, row)) return;
    CellStyle st = Resolved(col, row);
    char32_t ch = static_cast<char32_t>(keyAscii);
    if (IsNumeric(st.type) && !((ch >= U'0' && ch <= U'9') || ch == U'-' || ch == U'.' || ch == U',')) return;
    // Typing starts with an empty buffer, so the first character replaces the cell's text. An edit
    // still open in another cell is stored first.
    if (!edit_.active || edit_.col != col || edit_.row != row) {
        CommitEdit();
        edit_ = {true, col, row, {}};
    }
    // The buffer holds one char32_t per character, so the limit counts characters and not UTF-8
    // bytes; a limit of 0 means none.
    if (st.type == CellType::Edit && st.maxEditLen > 0 && static_cast<int>(edit_.buffer.size()) >= st.maxEditLen)
        return;
    edit_.buffer.push_back(ch);
    Notify(GridPart::Cell, col, row);
}

std::string Spread::EditText() const { return edit_.active ? EncodeUtf8(edit_.buffer) : std::string(); }

void Spread::SetEditMode(bool on) {
    if (!on) {
        CommitEdit();
        return;
    }
    int col = ActiveCol(), row = ActiveRow();
    if (edit_.active || !CanEdit(col, row)) return;
    // Unlike typing, this starts from the cell's present value, so it can be added to or
    // shortened.
    edit_ = {true, col, row, DecodeUtf8(GetValue(col, row))};
    Notify(GridPart::Cell, col, row);
}

}  // namespace forms
