#pragma once
// Forward-only recordset: the rows of one query, read from the first row to
// the last, fields by name (any letter case) or by position.
//
//   db::Recordset rs = cmd.Execute();
//   while (!rs.Eof()) {
//       std::string id = rs["User_ID"].Text();
//       double amount = rs[1].NumberOrZero();
//       rs.MoveNext();
//   }
//
// A recordset holds the whole answer of its query, so it stays readable after
// the connection it came from is closed (or lost): a caller that closes the
// connection before it has walked the rows still reads them all.
//
// A Recordset is a reference like the runtime's object variables: copies
// share the rows and the current position. A default-constructed one is
// closed. Reading a field before the first or after the last row is error
// 3021; an unknown field name or position is error 3265; any use of a closed
// recordset is error 3704.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/value.h"

namespace db {

enum ObjectState : int { adStateClosed = 0, adStateOpen = 1 };

struct Column {
    std::string name;
    DataType type = adVarChar;
};

// The whole answer of a query, as a backend hands it over.
struct ResultSet {
    std::vector<Column> columns;
    std::vector<std::vector<Value>> rows;  // each row holds one value per column
};

namespace detail {
// What copies of a Recordset share.
struct RecordsetData {
    ResultSet result;
    size_t position = 0;  // index of the current row; rows.size() = EOF
    bool open = true;
    // Where the search for a field by name starts: just past the field found
    // last, as a caller reads a row's fields by name in the same order row
    // after row.
    mutable size_t nextField = 0;
    mutable int distinctNames = -1;  // whether no two columns share a name; -1 = not looked at yet
};
}  // namespace detail

// One field of the current row. Name and type can be read at any position;
// the value only on a current row.
class Field {
public:
    const std::string& Name() const;
    DataType Type() const;
    bool IsTextType() const { return db::IsTextType(Type()); }
    bool IsNumberType() const { return db::IsNumberType(Type()); }

    // The value on the current row (read inline: a grid fill reads every
    // cell of its answer through here).
    const db::Value& Value() const {
        const detail::RecordsetData* d = d_.get();
        if (d && d->open && d->position < d->result.rows.size()) {
            const std::vector<db::Value>& row = d->result.rows[d->position];
            if (static_cast<size_t>(index_) < row.size()) return row[static_cast<size_t>(index_)];
        }
        return ValueOrRaise();
    }
    bool IsNull() const { return Value().IsNull(); }
    std::string Text() const { return Value().Text(); }
    std::string TextOrEmpty() const { return Value().TextOrEmpty(); }
    // The same text as TextOrEmpty, without a copy: a text value's own
    // characters, "" for NULL, and a number's text made in this Field. Valid
    // until this Field is read again or goes; a grid fill passes it straight
    // on (8 columns of 10,000 rows are 80,000 copies saved).
    const std::string& TextOrEmptyRef() const { return Value().TextOrEmptyIn(numberText_); }
    double Number() const { return Value().Number(); }
    double NumberOrZero() const { return Value().NumberOrZero(); }

private:
    friend class Recordset;
    const db::Value& ValueOrRaise() const;  // the reasons Value() has no value, raised (or a short row's NULL)
    Field(std::shared_ptr<const detail::RecordsetData> d, int index) : d_(std::move(d)), index_(index) {}
    std::shared_ptr<const detail::RecordsetData> d_;
    int index_;
    mutable std::string numberText_;  // TextOrEmptyRef's text of a number
};

class Recordset {
public:
    Recordset() = default;               // closed
    explicit Recordset(ResultSet rows);  // open, on the first row (or at EOF when empty)

    ObjectState State() const;
    bool IsOpen() const { return State() == adStateOpen; }
    // End of rows: no current row after the last one (and at once when empty).
    bool Eof() const;
    // Before the first row: only when there are no rows at all.
    bool Bof() const;
    void MoveNext();
    void Close();
    // How many rows the answer holds, wherever the current row is: a caller
    // can size what it fills before walking the rows.
    int RecordCount() const;
    // How many rows there are from the current one to the last (0 at EOF).
    int RecordsLeft() const;
    // The value of field `index` in the row `ahead` rows after the current
    // one (0: the current row), the current row left where it is; null
    // where there is no such row or field. Readable from several threads at
    // once while the recordset stays as it is: a fill can share its rows.
    const Value* ValueAhead(std::size_t ahead, int index) const;

    int FieldCount() const;
    Field Fields(int index) const;
    Field Fields(std::string_view name) const;
    Field operator[](int index) const { return Fields(index); }
    Field operator[](std::string_view name) const { return Fields(name); }
    Field operator[](const char* name) const { return Fields(std::string_view(name)); }

private:
    std::shared_ptr<detail::RecordsetData> d_;
    detail::RecordsetData& Opened() const;
};

}  // namespace db
