// A list's cells written in a fill: each as SetText or SetNumberCell and
// SetCellLock leave it, the cell reached once, the changes told once.
#include <string>

#include "platform/forms/spread.h"
#include "platform/forms/spread_numbers.h"

namespace forms {

using namespace cell_numbers;

Spread::CellWriter::~CellWriter() {
    // The cells written are told as a block, before the batch closes.
    if (rows_.Empty()) return;
    s_.Hold(GridPart::Cell, cols_.first, rows_.first);
    s_.Hold(GridPart::Cell, cols_.last, rows_.last);
}

Spread::Cell* Spread::CellWriter::DataCell(int col, int row) {
    if (col < 1 || row < 1 || col > s_.MaxCols() || row > s_.MaxRows()) return nullptr;
    return &s_.WrittenAt(col, row);
}

void Spread::CellWriter::Written(int col, int row, Cell& c, bool lock) {
    rows_.Add(row, row);
    cols_.Add(col, col);
    c.looks.Put(&StyleSet::lock, lock, ++s_.seq_);
}

void Spread::CellWriter::Text(int col, int row, std::string_view text, bool lock) {
    Cell* c = DataCell(col, row);
    if (!c) {
        s_.SetText(col, row, std::string(text));
        s_.SetCellLock(col, row, lock);
        return;
    }
    if (s_.edit_.active && s_.edit_.col == col && s_.edit_.row == row) s_.CancelEdit();
    // A text cell keeps the text as it is; a number cell reads it. A cell
    // and row with no looks of their own (a list's new row) take their
    // column's type.
    static const forms::CellType unset = CellStyle{}.type;
    forms::CellType type = unset;
    if (c->looks.Empty() && s_.rows_[static_cast<size_t>(row)].looks.Empty()) {
        const Slot<forms::CellType>& column = s_.ColumnLook(col, &StyleSet::type);
        if (column.seq > 0) type = column.v;
    } else {
        type = s_.DataLook(col, row, &StyleSet::type, unset);
    }
    if (IsNumeric(type))
        s_.Store(*c, col, row, std::string(text));
    else
        c->raw.assign(text);
    Written(col, row, *c, lock);
}

void Spread::CellWriter::Number(int col, int row, double v, int decimals, bool separator, bool lock) {
    Cell* c = IsWhole(v) ? DataCell(col, row) : nullptr;
    if (!c) {
        s_.SetNumberCell(col, row, v, decimals, separator);
        s_.SetCellLock(col, row, lock);
        return;
    }
    s_.StoreWholeNumberCell(*c, col, row, v, decimals, separator);
    Written(col, row, *c, lock);
}

}  // namespace forms
