#include "platform/db/recordset.h"

#include "platform/db/error.h"

namespace db {
namespace detail {

struct RecordsetData {
    ResultSet result;
    size_t position = 0;  // index of the current row; rows.size() = EOF
    bool open = true;
};

}  // namespace detail

namespace {

[[noreturn]] void Closed() { Raise(kErrObjectClosed); }
[[noreturn]] void NoCurrentRecord() { Raise(kErrNoCurrentRecord); }
[[noreturn]] void ItemNotFound() { Raise(kErrItemNotFound); }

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

const db::Value& Field::Value() const {
    const detail::RecordsetData& d = OpenedData(d_);
    if (d.position >= d.result.rows.size()) NoCurrentRecord();
    const std::vector<db::Value>& row = d.result.rows[d.position];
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
    if (d.position >= d.result.rows.size()) NoCurrentRecord();
    ++d.position;
}

void Recordset::Close() {
    detail::RecordsetData& d = Opened();
    d.open = false;
    d.result = ResultSet{};
    d.position = 0;
}

int Recordset::FieldCount() const { return static_cast<int>(Opened().result.columns.size()); }

Field Recordset::Fields(int index) const {
    const detail::RecordsetData& d = Opened();
    if (index < 0 || static_cast<size_t>(index) >= d.result.columns.size()) ItemNotFound();
    return Field(d_, index);
}

Field Recordset::Fields(std::string_view name) const {
    const detail::RecordsetData& d = Opened();
    for (size_t i = 0; i < d.result.columns.size(); ++i)
        if (SameName(d.result.columns[i].name, name)) return Field(d_, static_cast<int>(i));
    ItemNotFound();
}

}  // namespace db
