// The lookup dialog's search without the dialog: the statement, the grid
// filled from its rows.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/sql_text.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/code_find.h"
#include "pos/foundation/grid_fill.h"

using vb::InStr;
using vb::Trim;
using vb::UCase;

namespace {

// Result columns of these types are shown as text; every other column as a
// whole number with thousands separators.
bool IsTextColumn(db::DataType type) { return type == db::adChar || type == db::adVarChar || type == db::adVarWChar; }

constexpr double kRowHeight = 24;

// Whether UCase(text) == upper (`upper` in capitals), without the copy.
bool IsInCapitals(std::string_view text, std::string_view upper) {
    if (text.size() != upper.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) != upper[i]) return false;
    }
    return true;
}

// The number a number field's text reads as (vb::Val of its text), taken
// from the value itself where the text spells the number whole: a whole
// number below 1e15 held as a number. False for any other value (a text, a
// fraction, NULL), which takes the road through its text.
bool WholeNumber(const db::Value& value, double& out) {
    if (value.kind() != db::Value::Kind::Integer && value.kind() != db::Value::Kind::Double) return false;
    const double v = value.Number();
    if (!(std::fabs(v) < 1e15) || v != std::trunc(v)) return false;
    out = v;
    return true;
}

// The value's text as Value::Text gives it (NULL raises), without a copy
// for a text: a number's text is written into `numberText`.
const std::string& TextOf(const db::Value& value, std::string& numberText) {
    if (value.IsNull()) (void)value.Text();
    return value.TextOrEmptyIn(numberText);
}

// What each result column is, read once for the whole fill.
struct ResultColumn {
    db::Field field;
    bool text;   // shown as text, else as a whole number
    bool marks;  // "Y" here marks a representative row
};

// From this many rows on, a list is written column by column; a shorter
// one is written in well under a frame either way.
constexpr int kColumnFillRows = 2000;

// A long answer written column by column, a few columns at once
// (Spread::CellWriter::AppendRows), with every cell, look and the grid's
// cursor as the row-by-row fill leaves them, and `rs` at its end. False,
// with nothing written, where a value takes that fill's own road (NULL, a
// number not whole).
bool FillByColumns(forms::Spread& sps, db::Recordset& rs, const std::vector<ResultColumn>& columns) {
    const int count = rs.RecordsLeft();
    if (count < kColumnFillRows) return false;
    std::vector<int> marks;
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].marks) marks.push_back(static_cast<int>(i));
    // A representative row's columns 1 to 3 are made bold, result columns or not.
    const int colCount = static_cast<int>(columns.size());
    if (!marks.empty() && colCount < 3) return false;
    std::vector<forms::Spread::CellWriter::ListColumn> list(columns.size());
    for (int i = 0; i < colCount; ++i) {
        forms::Spread::CellWriter::ListColumn& l = list[static_cast<size_t>(i)];
        l.col = i + 1;
        l.number = !columns[static_cast<size_t>(i)].text;
        l.emphasis = !marks.empty() && l.col <= 3;
        if (l.number)
            l.value = [&rs, i](int k, double& v) {
                const db::Value* value = rs.ValueAhead(static_cast<size_t>(k), i);
                return value && WholeNumber(*value, v);
            };
        else
            l.text = [&rs, i](int k, std::string_view& text, std::string& scratch) {
                const db::Value* value = rs.ValueAhead(static_cast<size_t>(k), i);
                if (!value || value->IsNull()) return false;
                text = value->TextOrEmptyIn(scratch);
                return true;
            };
    }
    // Which rows are representative, read once a row (the three bold
    // columns ask it of every row).
    std::vector<char> representative(static_cast<size_t>(count), 0);
    if (!marks.empty()) {
        std::string scratch;
        auto marked = [&rs, &scratch](int k, int i) {
            const db::Value* value = rs.ValueAhead(static_cast<size_t>(k), i);
            return value && !value->IsNull() && IsInCapitals(value->TextOrEmptyIn(scratch), "Y");
        };
        for (int k = 0; k < count; ++k)
            representative[static_cast<size_t>(k)] =
                std::any_of(marks.begin(), marks.end(), [&](int i) { return marked(k, i); });
    }
    const int first = sps.MaxRows() + 1;
    {
        forms::Spread::CellWriter cells(sps);
        if (!cells.AppendRows(count, list,
                              [&representative](int k) { return representative[static_cast<size_t>(k)] != 0; }))
            return false;
        for (int row = first; row < first + count; ++row) sps.SetRowHeight(row, kRowHeight);
    }
    sps.SetRow(first + count - 1);
    sps.SetCol(representative.back() ? 3 : colCount);
    for (int k = 0; k < count; ++k) rs.MoveNext();
    return true;
}

}  // namespace

std::string CodeFindQuery(const std::string& sQry, const std::string& sWhere, const std::string& column,
                          const std::string& typed) {
    const std::string text = Trim(vb::Replace(typed, "[", "[[]"));
    const std::string value = db::SqlText(text);

    std::string q = sQry + " where " + sWhere + " ";
    if (!Trim(sWhere).empty()) q += " and ";
    if (InStr(UCase(sQry), "COMM_GOODS") > 0) {
        // Goods: the text anywhere in the column or in the maker's name.
        q += "(" + column + " like '" + "%" + value + "%' " + "or " + "G_JeaJoChe like '%" + value + "%' " + ") ";
    } else {
        q += "(" + column + " like '" + value + "%'" + ") ";
    }
    q += " order by " + column;
    return q;
}

int FillCodeFindGrid(forms::Spread& sps, db::Recordset& rs, int headerCount) {
    sps.SetMaxRows(0);
    const int colCount = rs.FieldCount();
    if (colCount > sps.MaxCols()) {
        const int first = sps.MaxCols() + 1;
        sps.SetMaxCols(colCount);
        for (int col = std::max(first, headerCount + 1); col <= colCount; ++col) sps.SetColHidden(col, true);
    }
    std::vector<ResultColumn> columns;
    columns.reserve(static_cast<size_t>(colCount));
    for (int i = 0; i < colCount; ++i) {
        const db::Field field = rs[i];
        columns.push_back({field, IsTextColumn(field.Type()), IsInCapitals(field.Name(), "DAIPYO_YN")});
    }
    if (FillByColumns(sps, rs, columns)) return colCount;
    // Each cell is written and locked in one step.
    forms::Spread::CellWriter cells(sps);
    std::string numberText;
    FillGridRows(sps, rs, [&](int row) {
        sps.SetRowHeight(row, kRowHeight);
        bool representative = false;
        for (int col = 1; col <= colCount; ++col) {
            const ResultColumn& column = columns[static_cast<size_t>(col - 1)];
            sps.SetRow(row);
            sps.SetCol(col);
            double number = 0;
            if (column.text) {
                cells.Text(col, row, TextOf(column.field.Value(), numberText), true);
            } else if (WholeNumber(column.field.Value(), number)) {
                cells.Number(col, row, number, 0, true, true);
            } else {
                sps.SetCellType(forms::CellType::Number);
                sps.SetTypeFloatDecimalPlaces(0);
                sps.SetTypeFloatSeparator(true);
                sps.SetNumber(col, row, vb::Val(column.field.Text()));
                sps.SetLock(true);
            }
            if (column.marks && IsInCapitals(column.field.Text(), "Y")) representative = true;
        }
        if (representative) {
            sps.SetRow(row);
            for (int col = 1; col <= 3; ++col) {
                sps.SetCol(col);
                cells.Emphasize(col, row);
            }
        }
    });
    return colCount;
}
