#include "platform/forms/spread.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/forms/form.h"
#include "platform/forms/keys.h"
#include "platform/forms/runtime.h"
#include "platform/text/cp949.h"

namespace forms {

namespace {

enum class Parsed { Empty, Number, Bad };

// Reads a number as a number cell takes it: an optional sign, digits and one
// decimal point; thousands separators and blanks are ignored; anything else
// (letters, exponents, hexadecimal) makes it no number.
Parsed ParseNumber(const std::string& text, bool percent, double& out) {
    std::string s;
    for (char c : text)
        if (c != ',' && c != ' ' && c != '\t') s += c;
    if (percent && !s.empty() && s.back() == '%') s.pop_back();
    if (s.empty()) return Parsed::Empty;
    size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    bool digits = false, dot = false;
    for (size_t k = i; k < s.size(); ++k) {
        if (s[k] >= '0' && s[k] <= '9')
            digits = true;
        else if (s[k] == '.' && !dot)
            dot = true;
        else
            return Parsed::Bad;
    }
    if (!digits) return Parsed::Bad;
    out = std::strtod(s.c_str(), nullptr);
    if (!std::isfinite(out)) return Parsed::Bad;
    return Parsed::Number;
}

double RoundTo(double v, int decimals) {
    double f = std::pow(10.0, decimals);
    double r = std::round(v * f) / f;
    return r == 0 ? 0 : r;  // no "-0"
}

// Plain digits with a "." and no trailing zeros.
std::string Canonical(double v, int decimals) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", std::clamp(decimals, 0, 15), v);
    std::string s = buf;
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return s;
}

std::string Formatted(double v, int decimals, bool separator) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", std::clamp(decimals, 0, 15), v);
    std::string s = buf;
    if (!separator) return s;
    bool neg = !s.empty() && s[0] == '-';
    std::string digits = neg ? s.substr(1) : s;
    size_t dot = digits.find('.');
    std::string intPart = digits.substr(0, dot);
    std::string rest = dot == std::string::npos ? "" : digits.substr(dot);
    std::string grouped;
    int count = 0;
    for (auto it = intPart.rbegin(); it != intPart.rend(); ++it) {
        if (count > 0 && count % 3 == 0) grouped.insert(grouped.begin(), ',');
        grouped.insert(grouped.begin(), *it);
        ++count;
    }
    return (neg ? "-" : "") + grouped + rest;
}

bool IsNumeric(CellType t) { return t == CellType::Number || t == CellType::Percent; }

}  // namespace

Spread::Spread(Form* owner, std::string name, Geometry g, const Design& d)
    : Control(owner, ControlKind::Spread, std::move(name), g, d),
      sheet_(data_.sheet),
      cols_(data_.cols),
      rows_(data_.rows) {
    cols_.resize(1);
    cols_[0].width = 4;
    rows_.resize(1);
    rows_[0].cells.resize(1);
}

Spread::~Spread() = default;

void Spread::Notify(GridPart part, int col, int row) {
    if (Parent().IsLoaded()) Runtime::Get().backend().GridChanged(*this, part, col, row);
}

// ---------------------------------------------------------------------------
// Size

void Spread::ResizeRows(int n) {
    size_t cols = cols_.size();
    size_t old = rows_.size();
    rows_.resize(static_cast<size_t>(n) + 1);
    for (size_t r = old; r < rows_.size(); ++r) rows_[r].cells.resize(cols);
}

void Spread::SetMaxRows(int n) {
    if (n < 0) n = 0;
    if (n == MaxRows()) return;
    if (edit_.active && edit_.row > n) CancelEdit();
    ResizeRows(n);
    // The active cell stays inside the grid; an emptied grid starts again
    // at its first row (a list filled again begins with row 1 active, and
    // moving to any other row is a move that LeaveCell reports).
    if (n == 0)
        data_.activeRow = 1;
    else if (data_.activeRow > n)
        data_.activeRow = n;
    if (anchorRow_ > n) anchorRow_ = 0;
    Notify(GridPart::Size);
}

void Spread::SetMaxCols(int n) {
    if (n < 0) n = 0;
    if (n == MaxCols()) return;
    if (edit_.active && edit_.col > n) CancelEdit();
    if (n == 0)
        data_.activeCol = 1;
    else if (data_.activeCol > n)
        data_.activeCol = n;
    size_t old = cols_.size();
    cols_.resize(static_cast<size_t>(n) + 1);
    for (size_t c = old; c < cols_.size(); ++c) cols_[c].width = 9;
    for (auto& r : rows_) r.cells.resize(cols_.size());
    Notify(GridPart::Size);
}

int Spread::DataRowCnt() const {
    for (int r = MaxRows(); r >= 1; --r)
        for (int c = 1; c <= MaxCols(); ++c)
            if (!rows_[static_cast<size_t>(r)].cells[static_cast<size_t>(c)].raw.empty()) return r;
    return 0;
}

int Spread::DataColCnt() const {
    int last = 0;
    for (int r = 1; r <= MaxRows(); ++r)
        for (int c = MaxCols(); c > last; --c)
            if (!rows_[static_cast<size_t>(r)].cells[static_cast<size_t>(c)].raw.empty()) {
                last = c;
                break;
            }
    return last;
}

// ---------------------------------------------------------------------------
// Cells

bool Spread::InRange(int col, int row) const {
    return col >= 0 && row >= 0 && col <= MaxCols() && row <= MaxRows();
}

Spread::Cell* Spread::CellAt(int col, int row) {
    if (!InRange(col, row)) return nullptr;
    return &rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(col)];
}

const Spread::Cell* Spread::CellAt(int col, int row) const {
    if (!InRange(col, row)) return nullptr;
    return &rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(col)];
}

std::string Spread::ColumnLetters(int col) {
    std::string s;
    while (col > 0) {
        --col;
        s.insert(s.begin(), static_cast<char>('A' + col % 26));
        col /= 26;
    }
    return s;
}

std::string Spread::Display(const Cell& c, const CellStyle& st, int col, int row) const {
    if (row == 0 || col == 0) {
        if (!c.raw.empty() || (row == 0 && col == 0)) return c.raw;
        return row == 0 ? ColumnLetters(col) : std::to_string(row);
    }
    // A button cell shows its caption.
    if (st.type == CellType::Button && c.raw.empty()) return st.buttonText;
    if (!IsNumeric(st.type)) return c.raw;
    double v = 0;
    if (ParseNumber(c.raw, false, v) != Parsed::Number) return {};
    std::string s = Formatted(v, st.decimals, st.separator);
    if (st.type == CellType::Percent) s += "%";
    return s;
}

std::string Spread::GetText(int col, int row) const {
    const Cell* c = CellAt(col, row);
    if (!c) return {};
    if ((row == 0 || col == 0) && c->raw.empty() && c->explicitText) return {};
    return Display(*c, Resolved(col, row), col, row);
}

void Spread::Store(int col, int row, const std::string& text) {
    Cell* c = CellAt(col, row);
    if (!c) return;
    if (row == 0 || col == 0) {
        c->raw = text;
        c->explicitText = true;
        return;
    }
    CellStyle st = Resolved(col, row);
    if (!IsNumeric(st.type)) {
        c->raw = text;
        return;
    }
    double v = 0;
    Parsed p = ParseNumber(text, st.type == CellType::Percent, v);
    if (p != Parsed::Number || v < st.floatMin || v > st.floatMax) {
        // A number cell holds numbers in its range only.
        c->raw.clear();
        return;
    }
    c->raw = Canonical(RoundTo(v, st.decimals), st.decimals);
}

void Spread::SetText(int col, int row, const std::string& text) {
    if (col == -1 || row == -1) {
        int c0 = col == -1 ? 1 : col, c1 = col == -1 ? MaxCols() : col;
        int r0 = row == -1 ? 1 : row, r1 = row == -1 ? MaxRows() : row;
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) Store(c, r, text);
        Notify(GridPart::Sheet);
        return;
    }
    if (!InRange(col, row)) return;
    if (edit_.active && edit_.col == col && edit_.row == row) CancelEdit();
    Store(col, row, text);
    Notify(GridPart::Cell, col, row);
}

void Spread::SetText(const std::string& text) { SetText(col_, row_, text); }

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
    return std::strtod(c->raw.c_str(), nullptr);
}

void Spread::SetNumber(int col, int row, double v) { SetText(col, row, Canonical(v, 15)); }

void Spread::SetCellTag(int col, int row, const std::string& tag) {
    if (col == -1 || row == -1) {
        int c0 = col == -1 ? 1 : col, c1 = col == -1 ? MaxCols() : col;
        int r0 = row == -1 ? 1 : row, r1 = row == -1 ? MaxRows() : row;
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                if (Cell* cell = CellAt(c, r)) cell->tag = tag;
        return;
    }
    if (Cell* c = CellAt(col, row)) c->tag = tag;
}

void Spread::SetCellTag(const std::string& tag) { SetCellTag(col_, row_, tag); }

std::string Spread::GetCellTag(int col, int row) const {
    const Cell* c = CellAt(col, row);
    return c ? c->tag : std::string();
}

// ---------------------------------------------------------------------------
// Looks

CellStyle Spread::Resolved(int col, int row) const {
    CellStyle st;
    st.font = Font();
    bool header = row == 0 || col == 0;
    const StyleSet* levels[4] = {nullptr, nullptr, nullptr, &sheet_.style};
    if (row >= 0 && col >= 0) {
        const Cell* c = CellAt(col, row);
        if (c && c->style) levels[0] = c->style.get();
    }
    if (row >= 0 && row <= MaxRows()) levels[1] = &rows_[static_cast<size_t>(row)].style;
    if (col >= 0 && col <= MaxCols()) levels[2] = &cols_[static_cast<size_t>(col)].style;

    auto pick = [&](auto StyleSet::*slot, auto& target, bool headerColors) {
        std::uint64_t best = 0;
        for (int i = 0; i < 4; ++i) {
            const StyleSet* s = levels[i];
            if (!s) continue;
            if (headerColors) {
                // Header colours come from the header cell itself, the header
                // row or column, or the sheet's shadow colours.
                bool own = i == 0 || (i == 1 && row == 0) || (i == 2 && col == 0);
                if (!own) continue;
            }
            const auto& sl = s->*slot;
            if (sl.seq > best) {
                best = sl.seq;
                target = sl.v;
            }
        }
    };
    if (header) {
        st.fore = sheet_.shadowText;
        st.back = sheet_.shadowColor;
        st.type = CellType::StaticText;
        st.lock = true;
        st.hAlign = TypeHAlignCenter;
    }
    pick(&StyleSet::fore, st.fore, header);
    pick(&StyleSet::back, st.back, header);
    pick(&StyleSet::fontName, st.font.Name, false);
    pick(&StyleSet::fontSize, st.font.Size, false);
    pick(&StyleSet::bold, st.font.Bold, false);
    pick(&StyleSet::italic, st.font.Italic, false);
    pick(&StyleSet::underline, st.font.Underline, false);
    if (!header) {
        pick(&StyleSet::lock, st.lock, false);
        pick(&StyleSet::type, st.type, false);
        pick(&StyleSet::maxEditLen, st.maxEditLen, false);
        pick(&StyleSet::floatMin, st.floatMin, false);
        pick(&StyleSet::floatMax, st.floatMax, false);
        pick(&StyleSet::decimals, st.decimals, false);
        pick(&StyleSet::separator, st.separator, false);
        st.hAlign = IsNumeric(st.type) ? TypeHAlignRight : TypeHAlignLeft;
        pick(&StyleSet::hAlign, st.hAlign, false);
        pick(&StyleSet::buttonText, st.buttonText, false);
    }
    return st;
}

template <class T>
void Spread::SetStyleAtCursor(Slot<T> StyleSet::*slot, const T& value) {
    std::uint64_t stamp = ++seq_;
    auto put = [&](StyleSet& s) {
        (s.*slot).v = value;
        (s.*slot).seq = stamp;
    };
    if (row_ == -1 && col_ == -1) {
        put(sheet_.style);
        Notify(GridPart::Sheet);
    } else if (row_ == -1) {
        if (col_ < 0 || col_ > MaxCols()) return;
        put(cols_[static_cast<size_t>(col_)].style);
        Notify(GridPart::Column, col_, 0);
    } else if (col_ == -1) {
        if (row_ < 0 || row_ > MaxRows()) return;
        put(rows_[static_cast<size_t>(row_)].style);
        Notify(GridPart::Row, 0, row_);
    } else {
        Cell* c = CellAt(col_, row_);
        if (!c) return;
        if (!c->style) c->style = std::make_unique<StyleSet>();
        put(*c->style);
        Notify(GridPart::Cell, col_, row_);
    }
}

void Spread::SetLock(bool on) { SetStyleAtCursor(&StyleSet::lock, on); }
void Spread::SetCellForeColor(Color c) { SetStyleAtCursor(&StyleSet::fore, c); }
void Spread::SetCellBackColor(Color c) { SetStyleAtCursor(&StyleSet::back, c); }
void Spread::SetFontName(const std::string& name) { SetStyleAtCursor(&StyleSet::fontName, name); }
void Spread::SetFontSize(double size) { SetStyleAtCursor(&StyleSet::fontSize, size); }
void Spread::SetFontBold(bool on) { SetStyleAtCursor(&StyleSet::bold, on); }
void Spread::SetFontItalic(bool on) { SetStyleAtCursor(&StyleSet::italic, on); }
void Spread::SetFontUnderline(bool on) { SetStyleAtCursor(&StyleSet::underline, on); }
void Spread::SetCellType(forms::CellType t) { SetStyleAtCursor(&StyleSet::type, t); }
void Spread::SetTypeMaxEditLen(int n) { SetStyleAtCursor(&StyleSet::maxEditLen, n); }
void Spread::SetTypeFloatMin(double v) { SetStyleAtCursor(&StyleSet::floatMin, v); }
void Spread::SetTypeFloatMax(double v) { SetStyleAtCursor(&StyleSet::floatMax, v); }
void Spread::SetTypeFloatDecimalPlaces(int n) { SetStyleAtCursor(&StyleSet::decimals, std::clamp(n, 0, 15)); }
void Spread::SetTypeFloatSeparator(bool on) { SetStyleAtCursor(&StyleSet::separator, on); }
void Spread::SetTypeHAlign(int a) { SetStyleAtCursor(&StyleSet::hAlign, a); }
void Spread::SetTypeButtonText(const std::string& text) { SetStyleAtCursor(&StyleSet::buttonText, text); }

void Spread::SetCellLock(int col, int row, bool on) {
    int saveRow = row_, saveCol = col_;
    row_ = row;
    col_ = col;
    SetLock(on);
    row_ = saveRow;
    col_ = saveCol;
}

// ---------------------------------------------------------------------------
// Columns and rows

bool Spread::ColHidden(int col) const {
    return col >= 0 && col <= MaxCols() && cols_[static_cast<size_t>(col)].hidden;
}

void Spread::SetColHidden(int col, bool hidden) {
    if (col == -1) {
        for (int c = 1; c <= MaxCols(); ++c) cols_[static_cast<size_t>(c)].hidden = hidden;
        Notify(GridPart::Sheet);
        return;
    }
    if (col < 0 || col > MaxCols()) return;
    cols_[static_cast<size_t>(col)].hidden = hidden;
    Notify(GridPart::Column, col, 0);
}

bool Spread::RowHidden(int row) const {
    return row >= 0 && row <= MaxRows() && rows_[static_cast<size_t>(row)].hidden;
}

void Spread::SetRowHidden(int row, bool hidden) {
    if (row < 0 || row > MaxRows()) return;
    rows_[static_cast<size_t>(row)].hidden = hidden;
    Notify(GridPart::Row, 0, row);
}

double Spread::ColWidth(int col) const {
    if (col < 0 || col > MaxCols()) return 0;
    return cols_[static_cast<size_t>(col)].width;
}

void Spread::SetColWidth(int col, double width) {
    if (width < 0) width = 0;
    if (col == -1) {
        for (int c = 1; c <= MaxCols(); ++c) cols_[static_cast<size_t>(c)].width = width;
        Notify(GridPart::Sheet);
        return;
    }
    if (col < 0 || col > MaxCols()) return;
    cols_[static_cast<size_t>(col)].width = width;
    Notify(GridPart::Column, col, 0);
}

double Spread::RowHeight(int row) const {
    if (row < 0 || row > MaxRows()) return 0;
    double h = rows_[static_cast<size_t>(row)].height;
    return h < 0 ? sheet_.defaultRowHeight : h;
}

void Spread::SetRowHeight(int row, double height) {
    if (height < 0) height = 0;
    if (row == -1) {
        sheet_.defaultRowHeight = height;
        for (size_t r = 1; r < rows_.size(); ++r) rows_[r].height = -1;
        Notify(GridPart::Sheet);
        return;
    }
    if (row < 0 || row > MaxRows()) return;
    rows_[static_cast<size_t>(row)].height = height;
    Notify(GridPart::Row, 0, row);
}

double Spread::MaxTextColWidth(int col) const {
    if (col < 0 || col > MaxCols()) return 0;
    double widest = 0;
    for (int r = 0; r <= MaxRows(); ++r) {
        std::string t = GetText(col, r);
        double w = static_cast<double>(text::Cp949Length(t));
        CellStyle st = Resolved(col, r);
        if (st.font.Size > 0) w = w * st.font.Size / 9.0;
        if (st.font.Bold) w *= 1.1;
        widest = std::max(widest, w);
    }
    return widest;
}

int Spread::ColMerge(int col) const {
    if (col < 0 || col > MaxCols()) return MergeNone;
    return cols_[static_cast<size_t>(col)].merge;
}

void Spread::SetColMerge(int col, int mode) {
    if (mode < MergeNone || mode > MergeRestricted) return;
    if (col == -1) {
        for (int c = 1; c <= MaxCols(); ++c) cols_[static_cast<size_t>(c)].merge = mode;
        Notify(GridPart::Sheet);
        return;
    }
    if (col < 0 || col > MaxCols()) return;
    cols_[static_cast<size_t>(col)].merge = mode;
    Notify(GridPart::Column, col, 0);
}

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
        auto left = MergedRows(col - 1, row);
        first = std::max(first, left.first);
        last = std::min(last, left.second);
    }
    return {first, last};
}

void Spread::SetColHeaders(const std::vector<std::string>& headers) {
    for (size_t i = 0; i < headers.size() && static_cast<int>(i) < MaxCols(); ++i)
        Store(static_cast<int>(i) + 1, 0, headers[i]);
    Notify(GridPart::Row, 0, 0);
}

void Spread::InsertRows(int row, int n) {
    if (row < 1 || row > MaxRows() || n <= 0) return;
    if (edit_.active) CancelEdit();
    int max = MaxRows();
    n = std::min(n, max - row + 1);
    RowInfo blank;
    blank.cells.resize(cols_.size());
    rows_.insert(rows_.begin() + row, static_cast<size_t>(n), blank);
    rows_.resize(static_cast<size_t>(max) + 1);
    Notify(GridPart::Size);
}

void Spread::DeleteRows(int row, int n) {
    if (row < 1 || row > MaxRows() || n <= 0) return;
    if (edit_.active) CancelEdit();
    int max = MaxRows();
    n = std::min(n, max - row + 1);
    rows_.erase(rows_.begin() + row, rows_.begin() + row + n);
    ResizeRows(max);
    Notify(GridPart::Size);
}

// ---------------------------------------------------------------------------
// Active cell and selection

int Spread::ActiveRow() const {
    if (MaxRows() == 0) return 0;
    return std::clamp(data_.activeRow, 1, MaxRows());
}

int Spread::ActiveCol() const {
    if (MaxCols() == 0) return 0;
    return std::clamp(data_.activeCol, 1, MaxCols());
}

void Spread::SetActiveCell(int col, int row) {
    if (col < 1 || col > MaxCols() || row < 1 || row > MaxRows()) return;
    int oldCol = ActiveCol(), oldRow = ActiveRow();
    if (oldCol == col && oldRow == row && data_.activeCol == col && data_.activeRow == row) return;
    CommitEdit();
    if (oldCol == col && oldRow == row) {
        data_.activeCol = col;
        data_.activeRow = row;
        return;
    }
    bool cancel = false;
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
// Sheet

void Spread::SetScrollBars(int sb) { SetSheet(sheet_.scrollBars, sb); }
void Spread::SetScrollBarExtMode(bool on) { SetSheet(sheet_.scrollBarExtMode, on); }
void Spread::SetGridColor(Color c) { SetSheet(sheet_.gridColor, c); }
void Spread::SetGrayAreaBackColor(Color c) { SetSheet(sheet_.grayArea, c); }
void Spread::SetShadowColor(Color c) { SetSheet(sheet_.shadowColor, c); }
void Spread::SetShadowDark(Color c) { SetSheet(sheet_.shadowDark, c); }
void Spread::SetShadowText(Color c) { SetSheet(sheet_.shadowText, c); }
void Spread::SetRetainSelBlock(bool on) { SetSheet(sheet_.retainSelBlock, on); }
void Spread::SetDisplayRowHeaders(bool on) { SetSheet(sheet_.rowHeaders, on); }
void Spread::SetDisplayColHeaders(bool on) { SetSheet(sheet_.colHeaders, on); }

// ---------------------------------------------------------------------------
// User input

bool Spread::CanEdit(int col, int row) const {
    if (col < 1 || row < 1 || col > MaxCols() || row > MaxRows()) return false;
    if (sheet_.operationMode != OperationModeNormal) return false;
    if (ColHidden(col) || RowHidden(row)) return false;
    CellStyle st = Resolved(col, row);
    return !st.lock && st.type != CellType::StaticText && st.type != CellType::Button;
}

bool Spread::CanPress(int col, int row) const {
    if (col < 1 || row < 1 || col > MaxCols() || row > MaxRows()) return false;
    if (ColHidden(col) || RowHidden(row)) return false;
    CellStyle st = Resolved(col, row);
    return st.type == CellType::Button && !st.lock;
}

void Spread::MoveActive(int col, int row, int shift) {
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
        if (a < 1) a = b;
        int lo = std::min(a, b), hi = std::max(a, b);
        for (size_t i = 1; i < rows_.size(); ++i)
            rows_[i].selected = static_cast<int>(i) >= lo && static_cast<int>(i) <= hi;
    };
    switch (mode) {
        case OperationModeMulti:
            break;  // rows are toggled by clicks only
        case OperationModeExtended:
            if (extend)
                selectRange(anchorRow_, row);
            else if (ctrl)
                anchorRow_ = row;
            else {
                selectOnly(row);
                anchorRow_ = row;
            }
            break;
        case OperationModeNormal:
            if (extend) {
                selectRange(anchorRow_, row);
            } else {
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

void Spread::UserClickCell(int col, int row, int shift) {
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
    if (ActiveCol() != target || ActiveRow() != row) return;
    int mode = sheet_.operationMode;
    if (mode == OperationModeMulti || (mode == OperationModeExtended && (shift & vbCtrlMask))) {
        SetRowSelected(row, !IsRowSelected(row));
    }
    Click(col, row);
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

void Spread::DefaultKeyDown(int keyCode, int shift) {
    int col = ActiveCol(), row = ActiveRow();
    if (row == 0) return;
    switch (keyCode) {
        case vbKeyReturn:
            CommitEdit();
            break;
        case vbKeyEscape:
            CancelEdit();
            Notify(GridPart::Cell, col, row);
            break;
        case vbKeyUp: MoveActive(col, row - 1, shift); break;
        case vbKeyDown: MoveActive(col, row + 1, shift); break;
        case vbKeyLeft: MoveActive(col - 1, row, shift); break;
        case vbKeyRight: MoveActive(col + 1, row, shift); break;
        case vbKeyHome: MoveActive(1, row, shift); break;
        case vbKeyEnd: MoveActive(MaxCols(), row, shift); break;
        case vbKeyPageUp: MoveActive(col, row - 10, shift); break;
        case vbKeyPageDown: MoveActive(col, row + 10, shift); break;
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
        if (edit_.active && !edit_.buffer.empty()) edit_.buffer.pop_back();
        return;
    }
    if (keyAscii < 32 || !CanEdit(col, row)) return;
    CellStyle st = Resolved(col, row);
    char32_t ch = static_cast<char32_t>(keyAscii);
    if (IsNumeric(st.type) && !((ch >= U'0' && ch <= U'9') || ch == U'-' || ch == U'.' || ch == U',')) return;
    if (!edit_.active || edit_.col != col || edit_.row != row) {
        CommitEdit();
        edit_ = {true, col, row, {}};
    }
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
    edit_ = {true, col, row, DecodeUtf8(GetValue(col, row))};
    Notify(GridPart::Cell, col, row);
}

void Spread::SaveDesign() {
    Control::SaveDesign();
    design_ = data_;
}

void Spread::RestoreDesign() {
    Control::RestoreDesign();
    data_ = design_;
    edit_ = {};
    row_ = col_ = 1;
    anchorRow_ = 0;
}

}  // namespace forms
