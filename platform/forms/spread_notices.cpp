// What the grid tells the backend about its changes, and when: at once, or
// gathered while a batch is open and told together when it closes.
#include <algorithm>
#include <utility>

#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/forms/spread.h"

namespace forms {

Spread::ChangeBatch::ChangeBatch(Spread& s) : s_(s) {
    if (s_.held_.depth++ > 0) return;
    s_.held_.rowsAtStart = s_.held_.rowsKept = s_.MaxRows();
}

Spread::ChangeBatch::~ChangeBatch() {
    if (--s_.held_.depth == 0) s_.TellHeld();
}

void Spread::Notify(GridPart part, int col, int row) {
    if (part != GridPart::Active && part != GridPart::Selection) ++changes_;
    switch (part) {
        case GridPart::Cell:
            // A header cell (a column's caption) is measured on its own: the
            // notes cover data rows only. A list's screen sets its captions
            // after filling it.
            if (row == 0) break;
            [[fallthrough]];
        case GridPart::Column:
            // One column's cells or looks.
            if (col >= 0 && static_cast<std::size_t>(col) < noted_.size())
                noted_[static_cast<std::size_t>(col)].valid = false;
            else
                noted_.clear();
            break;
        case GridPart::Row:
        case GridPart::Sheet:
        case GridPart::Size: noted_.clear(); break;
        case GridPart::Active:
        case GridPart::Selection: break;
    }
    NotifyLayout(part, col, row);
}

void Spread::NotifyLayout(GridPart part, int col, int row) {
    if (held_.depth > 0)
        Hold(part, col, row);
    else
        Tell(part, col, row);
}

void Spread::Tell(GridPart part, int col, int row) {
    if (Parent().IsLoaded()) Runtime::Get().backend().GridChanged(*this, part, col, row);
}

void Spread::Hold(GridPart part, int col, int row) {
    Held& h = held_;
    switch (part) {
        case GridPart::Cell:
            if (row == 0)
                h.headerCols.Add(col, col);
            else if (col == 0)
                h.headerRows.Add(row, row);
            else {
                h.cellRows.Add(row, row);
                h.cellCols.Add(col, col);
            }
            break;
        case GridPart::Row: h.rows.Add(row, row); break;
        case GridPart::Column: h.cols.Add(col, col); break;
        case GridPart::Sheet: h.sheet = true; break;
        case GridPart::Size:
            // Rows dropped, or moved from `row` on: the rows after those
            // kept are not the rows the backend was told of.
            h.size = true;
            h.rowsKept = std::min(h.rowsKept, MaxRows());
            if (row > 0) h.rowsKept = std::min(h.rowsKept, row - 1);
            break;
        case GridPart::Active: h.active = true; break;
        case GridPart::Selection: h.selection = true; break;
    }
}

void Spread::TellHeld() {
    Held h = std::exchange(held_, Held{});
    if (!Parent().IsLoaded()) return;
    const int rows = MaxRows(), cols = MaxCols();
    // The size first: the backend follows the grid's new rows (rows past
    // those it had come as new rows, laid out as they come).
    if (h.size) Tell(GridPart::Size);
    if (h.sheet) {
        Tell(GridPart::Sheet);
    } else {
        for (int c = std::max(h.cols.first, 0); c <= std::min(h.cols.last, cols); ++c) Tell(GridPart::Column, c, 0);
        // Rows the backend had, whose place now holds other rows.
        const int had = std::min(h.rowsAtStart, rows);
        if (h.rowsKept < had) {
            h.rows.Add(h.rowsKept + 1, had);
            h.headerRows.Add(h.rowsKept + 1, had);
            h.cellRows.Add(h.rowsKept + 1, had);
            h.cellCols.Add(1, cols);
        }
        for (int r = std::max(h.rows.first, 0); r <= std::min(h.rows.last, had); ++r) Tell(GridPart::Row, 0, r);
        // A block of cells is told by its corners.
        auto corners = [&](IndexRange across, IndexRange down, int maxCol, int maxRow) {
            across.last = std::min(across.last, maxCol);
            down.last = std::min(down.last, maxRow);
            if (across.Empty() || down.Empty()) return;
            Tell(GridPart::Cell, across.first, down.first);
            if (across.last != across.first || down.last != down.first)
                Tell(GridPart::Cell, across.last, down.last);
        };
        corners(h.cellCols, h.cellRows, cols, rows);
        corners(h.headerCols, IndexRange{0, 0}, cols, rows);
        corners(IndexRange{0, 0}, h.headerRows, cols, rows);
    }
    if (h.active) Tell(GridPart::Active);
    if (h.selection) Tell(GridPart::Selection);
}

}  // namespace forms
