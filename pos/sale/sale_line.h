#pragma once
// The sale grid's columns and row states named once, and the grid read as the
// sale's lines for posting, payment and printing.
//
//   for (const SaleLine& l : SaleLines(sale.sps))
//       if (l.state == RowState::New) Write(l.goodsCode, l.qty, l.price);
//   sps.SetCellTag(Col(SaleCol::State), row, RowStateText(RowState::Stored));   // "UU"
//   if (RowStateOf(sps, row) == RowState::Deleted) ...
//
// Cell texts stay texts, exactly as the grid shows them: the readers format
// them as they always did.
#include <string>
#include <string_view>
#include <vector>

namespace forms {
class Spread;
}

// Columns of the sale grid (the grid has 14 data columns after the row header).
enum class SaleCol : int {
    State = 0,  // row header: row number or "*"; hidden value = row state
    GoodsCode = 1,
    Barcode = 2,  // hidden value: line sequence of a stored line
    OwnCode = 3,
    Name = 4,
    Standard = 5,
    Maker = 6,
    Kind = 7,       // stock-movement kind, name shown, code hidden
    Warehouse = 8,  // warehouse, name shown, code hidden
    Qty = 9,
    Price = 10,  // charged unit price
    ListPrice = 11,
    Amount = 12,
    ListAmount = 13,
    Points = 14,
};
inline constexpr int kSaleColumns = 14;
constexpr int Col(SaleCol c) { return static_cast<int>(c); }

// The hidden state of a sale line (column 0), stored as one or two letters.
enum class RowState {
    None,     // ""  : no state (an empty row, or a text that is no state)
    New,      // "I" : a new line, written by the posting
    Filling,  // "II": a new line the barcode box is still filling
    Stored,   // "UU": a stored line, unchanged
    Changed,  // "U" : a stored line that was changed
    Deleted,  // "D" : marked for deletion
};

// The stored letters of a state ("" for None).
std::string RowStateText(RowState s);
// The state stored as `text`; None for a text that is no state.
RowState RowStateOf(std::string_view text);
// The state of a grid row, and setting it: the hidden value of the row header
// (column 0), where the sale grid and the till's other editing and list grids
// (members, grades, reports) keep it with the same letters.
RowState RowStateOf(const forms::Spread& g, int row);
void SetRowState(forms::Spread& g, int row, RowState s);

// One line of the sale as the grid holds it.
struct SaleLine {
    int row = 0;  // the grid row it came from (1-based)
    RowState state = RowState::None;
    bool excluded = false;  // the row header shows "*": left out of the member and slip discount
    std::string goodsCode, barcode, lineSeq, ownCode, name, standard, maker;
    std::string kindCode, kindName, warehouseCode, warehouseName;
    std::string qty, price, listPrice, amount, listAmount, points;
};

// Kinds "22.." send goods out with the sale (the sale issue "221" and the
// shop's other issue kinds): their lines add to the sale's total.
bool IsIssueKind(std::string_view kindCode);
// Whether a line's amount adds to the sale's total or is taken off it: the
// issue kinds add, every other kind takes off, except a return of a finished
// sale loaded back (state "UU", kind "21.."), which carries its amount negated
// already and adds as it stands. The screen's total and the amount handed to
// the payment both follow it.
bool AddsToTotal(std::string_view kindCode, RowState state);

// The lines of rows 1 .. DataRowCnt, every state included (a line marked
// "D" is still a line until the grid drops it); empty for an empty grid.
std::vector<SaleLine> SaleLines(const forms::Spread& g);
