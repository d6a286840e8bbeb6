/*
 * Holds the grid's cells, rows, columns and sheet settings, turns stored cell text into shown
 * text, and restores the grid to its saved design. Writes pass through Store, which picks the
 * stored form from the cell's type, and the public setter then sends one notice through Notify or
 * NotifyLayout. Reads go through the const CellAt or At and format on demand, so no shown text is
 * kept. Index 0 of rows_, cols_ and each column is the header, hence sizes are one more than
 * MaxRows and MaxCols. A column's cell list is either empty or exactly as long as rows_, and code
 * that resizes or moves rows has to keep it so.
 */
#include "platform/forms/spread.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/forms/spread_numbers.h"
#include "platform/text/cp949.h"

namespace forms {

using namespace cell_numbers;

namespace {
// The look of a cell nothing was set on.
const CellStyle& DefaultLook() {
    // Supplies the fallback when neither cell, row, column nor sheet has a setting: an Edit cell
    // with 2 decimals and no separator, from CellStyle's own initialisers. One shared object, so
    // references to it stay good.
    static const CellStyle look;
    return look;
}

}  // namespace

// The four references alias members of data_, which is declared before them and so exists when
// they are bound. They stay valid because data_ is only ever changed in place here.
Spread::Spread(Form* owner, std::string name, Geometry g, const Design& d)
    : Control(owner, ControlKind::Spread, std::move(name), g, d),
      sheet_(data_.sheet),
      cols_(data_.cols),
      rows_(data_.rows),
      cells_(data_.cells) {
    // One entry each is the header alone, so MaxCols and MaxRows start at 0. The single column of
    // cells_ stays without cells until something is written.
    cols_.resize(1);
    cols_[0].width = 4;
    rows_.resize(1);
    cells_.resize(1);
}

Spread::~Spread() = default;

// ---------------------------------------------------------------------------
// Size

namespace {
// Makes room in `v` for `count` items, at least doubling its room: a grid
// filled a row at a time costs little per row.
template <class Vector>
void Reserve(Vector& v, size_t count) {
    // With room for 100 and 101 wanted, this reserves 200. Reserving just the count asked for
    // would move the items again at each added row.
    if (count > v.capacity()) v.reserve(std::max(count, 2 * v.capacity()));
}
// Room kept past what a column needs: a list emptied to be filled again
// keeps it, a long list emptied for good gives it back.
constexpr size_t kKeptCells = 4096;
}  // namespace

// Stands in for cells of columns that hold none, so At can return a reference without making the
// column. It is shared, hence const.
const Spread::Cell& Spread::NoCell() {
    static const Cell none;
    return none;
}

// Brings rows_ and every written column to n + 1 entries together. Expects n to be 0 or more;
// SetMaxRows clamps it and handles the edit, the active cell and the notice.
void Spread::ResizeRows(int n) {
    ++changes_;
    const size_t want = static_cast<size_t>(n) + 1;
    if (want > rows_.size()) Reserve(rows_, want);
    rows_.resize(want);
    for (Column& column : cells_) {
        // WrittenAt makes such a column at the then current rows_.size(), so it needs no resizing
        // here.
        if (column.empty()) continue;  // never written: nothing to keep
        if (want > column.size()) Reserve(column, want);
        column.resize(want);
        // Room for 10000 cells cut to 101 is given back, since 10000 is above both 4096 and 404.
        // Cut to 3001 it is kept, as 4 * 3001 is more than 10000.
        if (column.capacity() > kKeptCells && column.capacity() > 4 * want) column.shrink_to_fit();
    }
    if (rows_.capacity() > kKeptCells && rows_.capacity() > 4 * want) rows_.shrink_to_fit();
}

void Spread::SetMaxRows(int n) {
    if (n < 0) n = 0;
    // Comes before the early return, so a call with 0 on a grid already without rows still makes
    // the column notes valid for a new filling.
    if (n == 0) NoteEmpty();
    if (n == MaxRows()) return;
    // Done while the edited cell still exists; after ResizeRows its row would be gone.
    if (edit_.active && edit_.row > n) CancelEdit();
    ResizeRows(n);
    // Rows dropped under a column's note take their texts with them; rows
    // added count once written.
    for (NotedWidth& noted : noted_)
        if (noted.through > n) noted.valid = false;
    // The active cell stays inside the grid; an emptied grid starts again
    // at its first row (a list filled again begins with row 1 active, and
    // moving to any other row is a move that LeaveCell reports).
    if (n == 0)
        data_.activeRow = 1;
    else if (data_.activeRow > n)
        data_.activeRow = n;
    // Row 0 is no data row, so it serves as "no anchor", the same value RestoreDesign sets.
    if (anchorRow_ > n) anchorRow_ = 0;
    // NotifyLayout leaves the noted widths alone. Notify would forget them, though the loop above
    // has already dropped just those that no longer hold.
    NotifyLayout(GridPart::Size);
}

// Columns past n go with their cells, widths and settings. Column 0 stays in any case, since at
// least one entry is kept.
void Spread::SetMaxCols(int n) {
    if (n < 0) n = 0;
    if (n == MaxCols()) return;
    if (edit_.active && edit_.col > n) CancelEdit();
    if (n == 0)
        data_.activeCol = 1;
    else if (data_.activeCol > n)
        data_.activeCol = n;
    const size_t old = cols_.size(), want = static_cast<size_t>(n) + 1;
    cols_.resize(want);
    // Runs only when the grid grows: from 3 to 5 columns, old is 4 and want is 6, so columns 4 and
    // 5 get width 9 and the others keep theirs.
    for (size_t c = old; c < want; ++c) cols_[c].width = 9;
    // A column added holds no cells until one of them is written.
    cells_.resize(want);
    Notify(GridPart::Size);
}

// Searches from the bottom row up and stops at the first row with a stored text. Looks and hidden
// values do not count, nor do the header row and column. An empty grid is searched whole and gives
// 0.
int Spread::DataRowCnt() const {
    for (int r = MaxRows(); r >= 1; --r)
        for (int c = 1; c <= MaxCols(); ++c)
            if (!At(c, r).raw.empty()) return r;
    return 0;
}

int Spread::DataColCnt() const {
    int last = 0;
    // Each row is searched from the right, and only down to the best column so far: once row 1
    // gives 3, later rows look at columns 4 and up only.
    for (int r = 1; r <= MaxRows(); ++r)
        for (int c = MaxCols(); c > last; --c)
            if (!At(c, r).raw.empty()) {
                last = c;
                break;
            }
    return last;
}

// ---------------------------------------------------------------------------
// Cells

bool Spread::InRange(int col, int row) const { return col >= 0 && row >= 0 && col <= MaxCols() && row <= MaxRows(); }

// This overload is for writing: WrittenAt raises the change count and makes the column's cells
// even if the caller then stores nothing. Code that only reads should use the const one.
Spread::Cell* Spread::CellAt(int col, int row) { return InRange(col, row) ? &WrittenAt(col, row) : nullptr; }

// Reads without making cells: a column never written answers with the shared empty cell, so a
// non-null result does not mean the cell is stored.
const Spread::Cell* Spread::CellAt(int col, int row) const { return InRange(col, row) ? &At(col, row) : nullptr; }

const std::string& Spread::Cell::Tag() const {
    static const std::string none;
    return extra ? extra->tag : none;
}

// Counts in letters without a zero digit: 1 is A, 26 is Z, 27 is AA. Column 0 gives an empty text.
std::string Spread::ColumnLetters(int col) {
    std::string s;
    while (col > 0) {
        // Shifts A..Z to 0..25 before the division. For 28: 27 gives B and leaves 1, then 0 gives
        // A and leaves 0, so the text is AB. Without the shift, 26 would come out as two letters.
        --col;
        s.insert(s.begin(), static_cast<char>('A' + col % 26));
        col /= 26;
    }
    return s;
}

// Makes the shown text of a cell whose look `st` is already resolved. A header without text gets
// its column letters or row number, while the corner cell shows just what was stored in it.
std::string Spread::Display(const Cell& c, const CellStyle& st, int col, int row) const {
    if (row == 0 || col == 0) {
        if (!c.raw.empty() || (row == 0 && col == 0)) return c.raw;
        return row == 0 ? ColumnLetters(col) : std::to_string(row);
    }
    // A button cell shows its caption.
    if (st.type == CellType::Button && c.raw.empty()) return st.buttonText;
    if (!IsNumeric(st.type)) return c.raw;
    double v = 0;
    // A number cell whose stored text is no number, the empty one included, shows nothing.
    if (ParseNumber(c.raw, false, v) != Parsed::Number) return {};
    std::string s = Formatted(v, st.decimals, st.separator);
    // The sign is only appended; the stored number is not scaled.
    if (st.type == CellType::Percent) s += "%";
    return s;
}

// The view points into the cell or into `scratch`, so it holds only until either changes. A
// position outside the grid gives an empty view.
std::string_view Spread::ShownText(int col, int row, std::string& scratch) const {
    const Cell* c = CellAt(col, row);
    if (!c) return {};
    if (row == 0 || col == 0) {
        // A header given an empty text on purpose stays blank, where an untouched one falls
        // through to Display: column 3 then shows nothing instead of C.
        if (c->raw.empty() && c->ExplicitText()) return {};
        scratch = Display(*c, Resolved(col, row), col, row);
        return scratch;
    }
    return ShownData(TextLooksOf(col), col, row, scratch);
}

std::string_view Spread::GetText(int col, int row, const CellStyle& look, std::string& scratch) const {
    const Cell* c = CellAt(col, row);
    if (!c || row == 0 || col == 0) return ShownText(col, row, scratch);
    // This view points into the caller's `look`, which therefore has to outlive the result.
    if (look.type == CellType::Button && c->raw.empty()) return look.buttonText;
    if (!IsNumeric(look.type)) return c->raw;
    double v = 0;
    if (ParseNumber(c->raw, false, v) != Parsed::Number) return {};
    scratch = Formatted(v, look.decimals, look.separator);
    if (look.type == CellType::Percent) scratch += "%";
    return scratch;
}

Spread::TextLooks Spread::TextLooksOf(int col) const {
    // Keeps addresses of settings, not copies, so that a walk down one column looks them up once.
    // Use them only while the columns and their settings stay unchanged.
    return {&ColumnLook(col, &StyleSet::type), &ColumnLook(col, &StyleSet::buttonText),
            &ColumnLook(col, &StyleSet::decimals), &ColumnLook(col, &StyleSet::separator)};
}

std::string_view Spread::ShownData(const TextLooks& looks, int col, int row, std::string& scratch) const {
    // A data cell's text needs its type and number settings only, not the
    // whole look (fonts, colours): reading a filled grid stays cheap.
    const Cell& c = At(col, row);
    const CellStyle& unset = DefaultLook();
    const forms::CellType type = CellLook(*looks.type, col, row, &StyleSet::type, unset.type);
    if (type == CellType::Button && c.raw.empty()) {
        // CellLook returns the caption by value, so it is kept in `scratch`; a view of the
        // temporary would dangle.
        scratch = CellLook(*looks.buttonText, col, row, &StyleSet::buttonText, unset.buttonText);
        return scratch;
    }
    if (!IsNumeric(type)) return c.raw;
    double v = 0;
    if (ParseNumber(c.raw, false, v) != Parsed::Number) return {};
    scratch = Formatted(v, CellLook(*looks.decimals, col, row, &StyleSet::decimals, unset.decimals),
                        CellLook(*looks.separator, col, row, &StyleSet::separator, unset.separator));
    if (type == CellType::Percent) scratch += "%";
    return scratch;
}

std::size_t Spread::ShownDataLength(const TextLooks& looks, const WidthLooks& w, int col, int row,
                                    std::string& scratch) const {
    const CellStyle& unset = DefaultLook();
    // A stamp of 0 means the setting was never made, so its value must not be used and the default
    // applies.
    const forms::CellType type = w.type.seq > 0 ? w.type.v : unset.type;
    const std::string& raw = At(col, row).raw;
    if (IsNumeric(type)) {
        // Tries to tell the length from the stored digits alone. A negative answer falls through
        // to the last line, which makes the text and measures it; a percent cell counts one more
        // for its sign.
        const int length = WholeShownLength(raw, w.decimals.seq > 0 ? w.decimals.v : unset.decimals,
                                            w.separator.seq > 0 ? w.separator.v : unset.separator);
        if (length >= 0) return static_cast<std::size_t>(length) + (type == CellType::Percent ? 1 : 0);
    } else if (type != CellType::Button || !raw.empty()) {
        return StoredLength(raw);  // shown as stored
    }
    return text::Cp949Length(ShownData(looks, col, row, scratch));
}

std::string Spread::GetText(int col, int row) const {
    std::string scratch;
    const std::string_view shown = ShownText(col, row, scratch);
    // When the text was made in `scratch`, that string is itself the result and can be handed over
    // without a second copy. Otherwise the view shows stored text, which has to be copied.
    if (shown.data() == scratch.data()) return scratch;
    return std::string(shown);
}

void Spread::Store(int col, int row, const std::string& text) {
    if (Cell* c = CellAt(col, row)) Store(*c, col, row, text);
}

// Writes the text in the form the cell's type calls for, without any notice: the caller sends
// that, so that many stores can share one.
void Spread::Store(Cell& cell, int col, int row, const std::string& text) {
    Cell* c = &cell;
    if (row == 0 || col == 0) {
        c->raw = text;
        if (!c->extra) c->extra = std::make_unique<CellExtra>();
        // Marks even an empty text as given, which is how ShownText tells a blanked header from an
        // untouched one.
        c->extra->explicitText = true;
        return;
    }
    const forms::CellType type = DataLook(col, row, &StyleSet::type, DefaultLook().type);
    if (!IsNumeric(type)) {
        c->raw = text;
        return;
    }
    double v = 0;
    // Text that is no number empties a number cell instead of leaving the earlier number in place.
    if (ParseNumber(text, type == CellType::Percent, v) != Parsed::Number) {
        c->raw.clear();
        return;
    }
    StoreNumber(*c, col, row, v);
}

void Spread::StoreNumber(Cell& c, int col, int row, double v) {
    StoreNumber(c, col, row, v, DataLook(col, row, &StyleSet::decimals, DefaultLook().decimals));
}

void Spread::StoreNumber(Cell& c, int col, int row, double v, int decimals) {
    // The range is tested on the number as given, before rounding.
    if (!InNumberRange(c, col, row, v)) {
        // A number cell holds numbers in its range only.
        c.raw.clear();
        return;
    }
    // A whole number rounds to itself at no decimals.
    CanonicalInto(c.raw, decimals == 0 && IsWhole(v) ? v : RoundTo(v, decimals), decimals);
}

void Spread::SetText(int col, int row, const std::string& text) {
    // -1 spans data cells only, from 1 on; headers are reached by naming 0, so column -1 with row
    // 0 writes every column header. Store skips positions outside the grid, and one notice covers
    // the whole block.
    if (col == -1 || row == -1) {
        int c0 = col == -1 ? 1 : col, c1 = col == -1 ? MaxCols() : col;
        int r0 = row == -1 ? 1 : row, r1 = row == -1 ? MaxRows() : row;
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) Store(c, r, text);
        Notify(GridPart::Sheet);
        return;
    }
    if (!InRange(col, row)) return;
    // The typed text would no longer belong to what the cell holds. An edit in another cell goes
    // on.
    if (edit_.active && edit_.col == col && edit_.row == row) CancelEdit();
    Store(WrittenAt(col, row), col, row, text);
    Notify(GridPart::Cell, col, row);
}

void Spread::SetText(const std::string& text) { SetText(col_, row_, text); }

// A header answers with the text it shows, so an untouched column 3 gives C. A data cell gives its
// stored text, unformatted.
std::string Spread::GetValue(int col, int row) const {
    const Cell* c = CellAt(col, row);
    if (!c) return {};
    if (row == 0 || col == 0) return GetText(col, row);
    return c->raw;
}

double Spread::GetNumber(int col, int row) const {
    double v = 0;
    const Cell* c = CellAt(col, row);
    if (!c) return 0;
    if (ParseNumber(c->raw, false, v) == Parsed::Number) return v;
    // strtod takes the number a text begins with, so a text like "12 boxes" that ParseNumber
    // refuses still gives 12; a text that starts with no number gives 0.
    return std::strtod(c->raw.c_str(), nullptr);
}

// The short way serves whole numbers in numeric data cells. Headers, -1, fractions and other cell
// types go through SetText, which does its own range check.
void Spread::SetNumber(int col, int row, double v) {
    // A whole number reads back from its digits as the same number: a
    // number cell takes it without the detour through its text.
    if (col < 1 || row < 1 || !InRange(col, row) || !IsWhole(v) ||
        !IsNumeric(DataLook(col, row, &StyleSet::type, DefaultLook().type))) {
        SetText(col, row, Canonical(v, 15));
        return;
    }
    if (edit_.active && edit_.col == col && edit_.row == row) CancelEdit();
    StoreNumber(*CellAt(col, row), col, row, v + 0.0);  // no "-0"
    Notify(GridPart::Cell, col, row);
}

// Sends no notice, as the hidden value is not part of the shown text. The cell is still reached
// for writing, so Changes() grows even when the tag is empty.
void Spread::SetCellTag(int col, int row, const std::string& tag) {
    if (col == -1 || row == -1) {
        int c0 = col == -1 ? 1 : col, c1 = col == -1 ? MaxCols() : col;
        int r0 = row == -1 ? 1 : row, r1 = row == -1 ? MaxRows() : row;
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                if (Cell* cell = CellAt(c, r)) cell->SetTag(tag);
        return;
    }
    if (Cell* c = CellAt(col, row)) c->SetTag(tag);
}

void Spread::SetCellTag(const std::string& tag) { SetCellTag(col_, row_, tag); }

// An empty answer may mean either no tag or a cell outside the grid.
std::string Spread::GetCellTag(int col, int row) const {
    const Cell* c = CellAt(col, row);
    return c ? c->Tag() : std::string();
}

// ---------------------------------------------------------------------------
// Columns and rows

bool Spread::ColHidden(int col) const { return col >= 0 && col <= MaxCols() && cols_[static_cast<size_t>(col)].hidden; }

// -1 covers data columns only; the row header column is hidden by naming 0.
void Spread::SetColHidden(int col, bool hidden) {
    if (col == -1) {
        for (int c = 1; c <= MaxCols(); ++c) cols_[static_cast<size_t>(c)].hidden = hidden;
        NotifyLayout(GridPart::Sheet);
        return;
    }
    if (col < 0 || col > MaxCols()) return;
    cols_[static_cast<size_t>(col)].hidden = hidden;
    NotifyLayout(GridPart::Column, col, 0);
}

bool Spread::RowHidden(int row) const { return row >= 0 && row <= MaxRows() && rows_[static_cast<size_t>(row)].hidden; }

void Spread::SetRowHidden(int row, bool hidden) {
    // Unlike columns, rows have no "all" form here: -1 is ignored.
    if (row < 0 || row > MaxRows()) return;
    rows_[static_cast<size_t>(row)].hidden = hidden;
    NotifyLayout(GridPart::Row, 0, row);
}

// A hidden column still answers its width, so hiding and showing it again loses nothing.
double Spread::ColWidth(int col) const {
    if (col < 0 || col > MaxCols()) return 0;
    return cols_[static_cast<size_t>(col)].width;
}

void Spread::SetColWidth(int col, double width) {
    if (width < 0) width = 0;
    if (col == -1) {
        for (int c = 1; c <= MaxCols(); ++c) cols_[static_cast<size_t>(c)].width = width;
        NotifyLayout(GridPart::Sheet);
        return;
    }
    if (col < 0 || col > MaxCols()) return;
    cols_[static_cast<size_t>(col)].width = width;
    NotifyLayout(GridPart::Column, col, 0);
}

double Spread::RowHeight(int row) const {
    if (row < 0 || row > MaxRows()) return 0;
    double h = rows_[static_cast<size_t>(row)].height;
    // A negative height means the row follows the sheet's default, so a later change of the
    // default reaches it.
    return h < 0 ? sheet_.defaultRowHeight : h;
}

void Spread::SetRowHeight(int row, double height) {
    // A negative value must not be stored, since it would read as "use the default"; -5 becomes 0.
    if (height < 0) height = 0;
    if (row == -1) {
        sheet_.defaultRowHeight = height;
        // Rows with heights of their own go back to the default just set. Row 0 is left out and
        // keeps a height it was given.
        for (size_t r = 1; r < rows_.size(); ++r) rows_[r].height = -1;
        NotifyLayout(GridPart::Sheet);
        return;
    }
    if (row < 0 || row > MaxRows()) return;
    rows_[static_cast<size_t>(row)].height = height;
    NotifyLayout(GridPart::Row, 0, row);
}

int Spread::ColMerge(int col) const {
    if (col < 0 || col > MaxCols()) return MergeNone;
    return cols_[static_cast<size_t>(col)].merge;
}

void Spread::SetColMerge(int col, int mode) {
    // An unknown mode is ignored. The test relies on the merge modes being consecutive, 0 to 2.
    if (mode < MergeNone || mode > MergeRestricted) return;
    if (col == -1) {
        for (int c = 1; c <= MaxCols(); ++c) cols_[static_cast<size_t>(c)].merge = mode;
        NotifyLayout(GridPart::Sheet);
        return;
    }
    if (col < 0 || col > MaxCols()) return;
    cols_[static_cast<size_t>(col)].merge = mode;
    NotifyLayout(GridPart::Column, col, 0);
}

// Grows outwards from `row` over neighbours showing the same text, so number cells merge by what
// they show, not by their stored digits. Empty cells and positions outside the data rows stand
// alone.
std::pair<int, int> Spread::MergedRows(int col, int row) const {
    if (col < 1 || col > MaxCols() || row < 1 || row > MaxRows()) return {row, row};
    int mode = cols_[static_cast<size_t>(col)].merge;
    if (mode == MergeNone) return {row, row};
    std::string text = GetText(col, row);
    if (text.empty()) return {row, row};
    int first = row, last = row;
    while (first > 1 && GetText(col, first - 1) == text) --first;
    while (last < MaxRows() && GetText(col, last + 1) == text) ++last;
    if (mode == MergeRestricted) {
        // Clips the run to that of the column to the left, found by recursion. If column 1 merges
        // rows 1..3 and column 2 shows one text in rows 1..4, row 2 of column 2 gives 1..3. Column
        // 0 answers a single row, so a restricted column 1 never merges.
        auto left = MergedRows(col - 1, row);
        first = std::max(first, left.first);
        last = std::min(last, left.second);
    }
    return {first, last};
}

void Spread::SetColHeaders(const std::vector<std::string>& headers) {
    // The first header goes to column 1. Surplus headers are dropped, and columns beyond the list
    // keep what they have.
    for (size_t i = 0; i < headers.size() && static_cast<int>(i) < MaxCols(); ++i)
        Store(static_cast<int>(i) + 1, 0, headers[i]);
    Notify(GridPart::Row, 0, 0);
}

void Spread::InsertRows(int row, int n) {
    if (row < 1 || row > MaxRows() || n <= 0) return;
    if (edit_.active) CancelEdit();
    const int max = MaxRows();
    // Keeps the blank rows inside the grid: with 5 rows, inserting 10 at row 4 becomes 2.
    n = std::min(n, max - row + 1);
    // Rows row..max-n move down by n; the last n fall off; n blank rows
    // take their place.
    const auto at = static_cast<std::ptrdiff_t>(row), count = static_cast<std::ptrdiff_t>(n),
               end = static_cast<std::ptrdiff_t>(max) + 1;
    // Copying starts from the end because the ranges may overlap. With 5 rows and 2 inserted at
    // row 2, rows 2 and 3 go to 4 and 5, and the old 4 and 5 are overwritten.
    std::move_backward(rows_.begin() + at, rows_.begin() + (end - count), rows_.begin() + end);
    std::fill(rows_.begin() + at, rows_.begin() + at + count, RowInfo{});
    for (Column& column : cells_) {
        if (column.empty()) continue;
        std::move_backward(column.begin() + at, column.begin() + (end - count), column.begin() + end);
        // A moved-from cell still carries its looks number, and its text is unspecified, so it has
        // to be cleared to be blank.
        for (auto i = at; i < at + count; ++i) column[static_cast<size_t>(i)].Clear();
    }
    Notify(GridPart::Size, 0, row);  // the rows from `row` on moved
}

void Spread::DeleteRows(int row, int n) {
    if (row < 1 || row > MaxRows() || n <= 0) return;
    // Any open edit is dropped, whichever row it is in, because its cell may hold another row's
    // content afterwards.
    if (edit_.active) CancelEdit();
    const int max = MaxRows();
    n = std::min(n, max - row + 1);
    // Rows below move up by n; n blank rows fill the end.
    const auto at = static_cast<std::ptrdiff_t>(row), count = static_cast<std::ptrdiff_t>(n),
               end = static_cast<std::ptrdiff_t>(max) + 1;
    // Moves front to back, which is right when the target lies before the source. With 5 rows and
    // 2 deleted at row 2, rows 4 and 5 go to 2 and 3, and rows 4 and 5 turn blank.
    std::move(rows_.begin() + at + count, rows_.end(), rows_.begin() + at);
    std::fill(rows_.begin() + (end - count), rows_.end(), RowInfo{});
    for (Column& column : cells_) {
        if (column.empty()) continue;
        std::move(column.begin() + at + count, column.begin() + end, column.begin() + at);
        for (auto i = end - count; i < end; ++i) column[static_cast<size_t>(i)].Clear();
    }
    Notify(GridPart::Size, 0, row);  // the rows from `row` on moved
}

// ---------------------------------------------------------------------------
// Sheet

void Spread::SetScrollBars(int sb) { SetSheet(sheet_.scrollBars, sb); }
// SetSheet reports through NotifyLayout: a sheet setting of this kind changes no cell's text or
// font, so the noted widths hold.
void Spread::SetScrollBarExtMode(bool on) { SetSheet(sheet_.scrollBarExtMode, on); }
void Spread::SetGridColor(Color c) { SetSheet(sheet_.gridColor, c); }
void Spread::SetGrayAreaBackColor(Color c) { SetSheet(sheet_.grayArea, c); }
void Spread::SetShadowColor(Color c) { SetSheet(sheet_.shadowColor, c); }
void Spread::SetShadowDark(Color c) { SetSheet(sheet_.shadowDark, c); }
void Spread::SetShadowText(Color c) { SetSheet(sheet_.shadowText, c); }
void Spread::SetRetainSelBlock(bool on) { SetSheet(sheet_.retainSelBlock, on); }
void Spread::SetDisplayRowHeaders(bool on) { SetSheet(sheet_.rowHeaders, on); }
void Spread::SetDisplayColHeaders(bool on) { SetSheet(sheet_.colHeaders, on); }

void Spread::SaveDesign() {
    Control::SaveDesign();
    // Copies texts, hidden values and settings in full, but a cell's looks are only a number into
    // looks_, which is not copied. Those numbers must therefore stay good for design_ too whenever
    // the table is renumbered.
    design_ = data_;
}

void Spread::RestoreDesign() {
    Control::RestoreDesign();
    // The grid goes back to the design's, and what a list took beyond it
    // is given back: the cells are the design's anew, not copied into the
    // room the list grew.
    data_.sheet = design_.sheet;
    data_.cols = design_.cols;
    // Builds a fresh copy and moves it in, so the grown storage is released; assigning
    // design_.rows directly could keep the old room.
    data_.rows = LargeVector<RowInfo>(design_.rows);
    data_.cells = std::vector<Column>(design_.cells);
    data_.activeCol = design_.activeCol;
    data_.activeRow = design_.activeRow;
    // The notes describe the cells just replaced. seq_ is not set back, so settings made from now
    // on still carry later stamps than the restored ones and win over them.
    noted_.clear();
    // Counts up instead of going back to an earlier value, which a caller could mistake for
    // unchanged cells.
    ++changes_;
    // Typed text not yet stored is discarded.
    edit_ = {};
    row_ = col_ = 1;
    anchorRow_ = 0;
}

}  // namespace forms
