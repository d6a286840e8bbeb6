#include "platform/forms/spread.h"

#include "platform/forms/spread_numbers.h"

namespace forms {

using namespace cell_numbers;

// ---------------------------------------------------------------------------
// Looks

template <class T>
T Spread::DataLook(int col, int row, Slot<T> StyleSet::*slot, const T& fallback) const {
    const Slot<T>* best = &(sheet_.style.*slot);
    auto consider = [&best](const StyleSet& s, Slot<T> StyleSet::*sl) {
        const Slot<T>& candidate = s.*sl;
        if (candidate.seq > best->seq) best = &candidate;
    };
    const Cell& c = rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(col)];
    if (c.style) consider(*c.style, slot);
    consider(rows_[static_cast<size_t>(row)].style, slot);
    consider(cols_[static_cast<size_t>(col)].style, slot);
    return best->seq > 0 ? best->v : fallback;
}

template forms::CellType Spread::DataLook(int, int, Slot<forms::CellType> StyleSet::*, const forms::CellType&) const;
template int Spread::DataLook(int, int, Slot<int> StyleSet::*, const int&) const;
template double Spread::DataLook(int, int, Slot<double> StyleSet::*, const double&) const;
template bool Spread::DataLook(int, int, Slot<bool> StyleSet::*, const bool&) const;
template std::string Spread::DataLook(int, int, Slot<std::string> StyleSet::*, const std::string&) const;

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

}  // namespace forms
