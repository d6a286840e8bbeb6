/*
 * Walks a fully loaded query answer row by row and hands out fields that read from it. Recordset
 * copies and the Field objects made from them point at one shared data block, so moving or closing
 * through one shows in the rest. Methods that need the data check first that the block is there
 * and open, then look at position and index. A Field keeps its column index but no row, so one
 * kept across MoveNext reads the new row.
 */
#include "platform/db/recordset.h"

#include <algorithm>

#include "platform/db/error.h"

namespace db {
namespace {

[[noreturn]] void Closed() { Raise(kErrObjectClosed); }
[[noreturn]] void NoCurrentRecord() { Raise(kErrNoCurrentRecord); }
[[noreturn]] void ItemNotFound() { Raise(kErrItemNotFound); }

// Folds only ASCII A to Z; the bytes of other letters must match exactly.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

const detail::RecordsetData& OpenedData(const std::shared_ptr<const detail::RecordsetData>& d) {
    if (!d || !d->open) Closed();
    return *d;
}

}  // namespace

const std::string& Field::Name() const { return OpenedData(d_).result.columns[index_].name; }

DataType Field::Type() const { return OpenedData(d_).result.columns[index_].type; }

const db::Value& Field::ValueOrRaise() const {
    const detail::RecordsetData& d = OpenedData(d_);
    if (d.position >= d.result.rows.size()) NoCurrentRecord();
    const std::vector<db::Value>& row = d.result.rows[d.position];
    // Fields checked the index against the columns, not against the length of this row.
    if (static_cast<size_t>(index_) >= row.size()) {
        static const db::Value kNull;  // a short row reads as NULL
        return kNull;
    }
    return row[index_];
}

Recordset::Recordset(ResultSet rows) : d_(std::make_shared<detail::RecordsetData>()) { d_->result = std::move(rows); }

detail::RecordsetData& Recordset::Opened() const {
    if (!d_ || !d_->open) Closed();
    return *d_;
}

ObjectState Recordset::State() const { return d_ && d_->open ? adStateOpen : adStateClosed; }

bool Recordset::Eof() const {
    const detail::RecordsetData& d = Opened();
    return d.position >= d.result.rows.size();
}

bool Recordset::Bof() const { return Opened().result.rows.empty(); }

void Recordset::MoveNext() {
    detail::RecordsetData& d = Opened();
    // The step off the last row is allowed and gives EOF; only a further step raises.
    if (d.position >= d.result.rows.size()) NoCurrentRecord();
    ++d.position;
}

void Recordset::Close() {
    detail::RecordsetData& d = Opened();
    d.open = false;
    // Drops the rows for all copies at once, so references from Value and pointers from ValueAhead
    // end here.
    d.result = ResultSet{};
    d.position = 0;
}

int Recordset::RecordCount() const { return static_cast<int>(Opened().result.rows.size()); }

int Recordset::RecordsLeft() const {
    const detail::RecordsetData& d = Opened();
    return static_cast<int>(d.result.rows.size() - std::min(d.position, d.result.rows.size()));
}

const Value* Recordset::ValueAhead(std::size_t ahead, int index) const {
    const detail::RecordsetData& d = Opened();
    // Compares with the rows left instead of adding first, so a huge ahead cannot overflow. With
    // 10 rows and position 7, ahead 2 reads row 9 and ahead 3 gives null.
    if (index < 0 || d.position >= d.result.rows.size() || ahead >= d.result.rows.size() - d.position) return nullptr;
    const std::vector<Value>& row = d.result.rows[d.position + ahead];
    return static_cast<std::size_t>(index) < row.size() ? &row[static_cast<std::size_t>(index)] : nullptr;
}

int Recordset::FieldCount() const { return static_cast<int>(Opened().result.columns.size()); }

Field Recordset::Fields(int index) const {
    const detail::RecordsetData& d = Opened();
    if (index < 0 || static_cast<size_t>(index) >= d.result.columns.size()) ItemNotFound();
    return Field(d_, index);
}

Field Recordset::Fields(std::string_view name) const {
    const detail::RecordsetData& d = Opened();
    const std::vector<Column>& columns = d.result.columns;
    const size_t count = columns.size();
    // Worked out at the first lookup by name and then kept, since the columns stay the same while
    // the recordset is open.
    if (d.distinctNames < 0) {
        d.distinctNames = 1;
        for (size_t i = 0; i < count && d.distinctNames; ++i)
            for (size_t j = i + 1; j < count; ++j)
                if (SameName(columns[i].name, columns[j].name)) {
                    d.distinctNames = 0;
                    break;
                }
    }
    // With a name twice the first of them answers: the search starts at the
    // first column.
    const size_t start = d.distinctNames ? d.nextField : 0;
    // Goes once round the columns from start. With 3 columns and start 2 the order is 2, 0, 1, so
    // names read in column order match on the first try.
    for (size_t k = 0; k < count; ++k) {
        const size_t i = start + k < count ? start + k : start + k - count;
        if (SameName(columns[i].name, name)) {
            // After the last column the next row's first field is expected, so the hint wraps to
            // 0.
            d.nextField = i + 1 < count ? i + 1 : 0;
            return Field(d_, static_cast<int>(i));
        }
    }
    ItemNotFound();
}

}  // namespace db
