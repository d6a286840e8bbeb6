// A list's cells written in a fill: each as SetText or SetNumberCell and
// SetCellLock leave it, the cell reached once, the changes told once.
#include <algorithm>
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
    s_.PutLook(c, &StyleSet::lock, lock, s_.CellStamp());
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
    const bool plain = c->looks == 0 && s_.rows_[static_cast<size_t>(row)].looks.Empty();
    if (plain) {
        const Slot<forms::CellType>& column = s_.ColumnLook(col, &StyleSet::type);
        if (column.seq > 0) type = column.v;
    } else {
        type = s_.DataLook(col, row, &StyleSet::type, unset);
    }
    const bool asStored = !IsNumeric(type);
    if (asStored)
        c->raw.assign(text);
    else
        s_.Store(*c, col, row, std::string(text));
    Written(col, row, *c, lock);
    // A text shown as stored, in the column's font (the cell and its row
    // set nothing but the lock), is noted for the widest-text walk; one no
    // longer in bytes than the longest so far cannot be longer shown.
    if (NotedWidth* n = s_.NextNoted(col, row))
        n->NoteText(text, plain && asStored && (type != CellType::Button || !text.empty()));
}

void Spread::CellWriter::Number(int col, int row, double v, int decimals, bool separator, bool lock) {
    Cell* c = IsWhole(v) ? DataCell(col, row) : nullptr;
    if (!c) {
        s_.SetNumberCell(col, row, v, decimals, separator);
        s_.SetCellLock(col, row, lock);
        return;
    }
    const bool plain = c->looks == 0 && s_.rows_[static_cast<size_t>(row)].looks.Empty();
    const bool editing = s_.edit_.active && s_.edit_.col == col && s_.edit_.row == row;
    decimals = std::clamp(decimals, 0, 15);
    const std::uint32_t numberLooks =
        plain && !editing ? s_.looks_.NumberCell(decimals, separator, lock, s_.CellStamp()) : 0;
    if (numberLooks != 0) {
        // The cell and its row set no range: the column's (or the sheet's)
        // is the cell's, as InNumberRange finds it.
        c->looks = numberLooks;
        if (s_.looks_.Crowded()) s_.CompactLooks();
        rows_.Add(row, row);
        cols_.Add(col, col);
        static const CellStyle unset;
        const Slot<double>& low = s_.ColumnLook(col, &StyleSet::floatMin);
        const Slot<double>& high = s_.ColumnLook(col, &StyleSet::floatMax);
        if (v < (low.seq > 0 ? low.v : unset.floatMin) || v > (high.seq > 0 ? high.v : unset.floatMax))
            c->raw.clear();
        else
            CanonicalInto(c->raw, decimals == 0 ? v + 0.0 : RoundTo(v + 0.0, decimals), decimals);
    } else {
        s_.StoreWholeNumberCell(*c, col, row, v, decimals, separator);
        Written(col, row, *c, lock);
    }
    // Its own type, decimals and separator are the newest settings of the
    // cell; its font is the column's where the cell and its row had no look.
    if (NotedWidth* n = s_.NextNoted(col, row)) n->NoteShown(plain ? WholeShownLength(c->raw, decimals, separator) : -1);
}

void Spread::CellWriter::Emphasize(int col, int row) {
    Cell* c = DataCell(col, row);
    if (!c) {
        const int saveRow = s_.row_, saveCol = s_.col_;
        s_.row_ = row;
        s_.col_ = col;
        s_.SetFontBold(true);
        s_.SetFontUnderline(true);
        s_.row_ = saveRow;
        s_.col_ = saveCol;
        return;
    }
    rows_.Add(row, row);
    cols_.Add(col, col);
    const std::uint64_t stamp = s_.CellStamp();
    s_.PutLook(*c, &StyleSet::bold, true, stamp);
    s_.PutLook(*c, &StyleSet::underline, true, stamp);
    // The row just noted shows bold: its length counts among the bold ones.
    if (NotedWidth* n = s_.NotedAt(col)) {
        if (row != n->through)
            n->valid = false;
        else
            n->NoteBold(c->raw);
    }
}

void Spread::NotedWidth::NoteText(std::string_view text, bool counted) {
    if (counted)
        last = text.size() <= longest ? kShorter : StoredLength(text);
    else
        valid = false;
}

void Spread::NotedWidth::NoteShown(int length) {
    if (length >= 0)
        last = static_cast<std::size_t>(length);
    else
        valid = false;
}

void Spread::NotedWidth::NoteBold(std::string_view raw) {
    if (last == kShorter) last = StoredLength(raw);
    lastBold = true;
}

}  // namespace forms
