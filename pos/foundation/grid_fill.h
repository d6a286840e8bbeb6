#pragma once
// Filling a list grid from the rows of a query.
//
//   sps.SetMaxRows(0);
//   RowFields field(G_AdoRs, {"MID", "MName"});
//   FillGridRows(sps, G_AdoRs, [&](int row) {
//       sps.SetText(1, row, field[0].TextOrEmpty());
//       sps.SetText(2, row, field[1].TextOrEmpty());
//   });
//
// The grid grows once by the rows the answer holds, not a row per record, and
// ends with the rows a grid grown row by row would have: one per record from
// the current one on; when a fill fails part-way, the rows it had added. The
// window hears of the fill once it is done (Spread::ChangeBatch), whichever
// way it ends.
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/recordset.h"
#include "platform/forms/spread.h"

// Fills one row after the grid's last for each record of `rs` from the
// current one: read() reads the record, then write(row, value) writes what it
// read into the new row. A record whose reading fails adds no row; one whose
// writing fails keeps its row. Answers the grid's new MaxRows.
template <class Read, class Write>
int FillGridRows(forms::Spread& grid, db::Recordset& rs, Read read, Write write) {
    const forms::Spread::ChangeBatch batch(grid);
    const int first = grid.MaxRows();
    grid.SetMaxRows(first + rs.RecordCount());
    int row = first;
    try {
        for (; !rs.Eof(); rs.MoveNext()) {
            const auto record = read();
            write(++row, record);
        }
    } catch (...) {
        grid.SetMaxRows(row);
        throw;
    }
    grid.SetMaxRows(row);
    return row;
}

// The same where the row is added before anything is read: fill(row) reads
// the record and writes the row.
template <class Fill>
int FillGridRows(forms::Spread& grid, db::Recordset& rs, Fill fill) {
    return FillGridRows(
        grid, rs, [] { return 0; }, [&](int row, int) { fill(row); });
}

// The fields a fill reads, by name, each looked up once for the whole fill
// (a field reads the record current when it is read). A name the answer
// lacks fails where it is first read, with the error rs[name] raises, so a
// fill stops at the same cell as one that looks its fields up row by row.
class RowFields {
public:
    RowFields(const db::Recordset& rs, std::initializer_list<const char*> names)
        : rs_(rs), names_(names), fields_(names_.size()) {}

    // The field of the k-th name.
    const db::Field& operator[](std::size_t k) const {
        if (!fields_[k]) fields_[k] = rs_.Fields(names_[k]);
        return *fields_[k];
    }

private:
    db::Recordset rs_;
    std::vector<const char*> names_;
    mutable std::vector<std::optional<db::Field>> fields_;
};
