/*
 * Translates row states to and from the letters kept in the grid, decides whether a line's amount
 * adds to the total, and copies grid rows into SaleLine values. One table serves both directions
 * of the translation, so writing and reading agree. Nothing is cached: SaleLines reads the grid
 * afresh, and its result does not follow later edits.
 */
#include "pos/sale/sale_line.h"

#include <utility>

#include "platform/forms/spread.h"
#include "platform/vb/strings.h"

namespace {

struct StateText {
    RowState state;
    const char* text;
};
// Matched as whole texts, so "U" and "UU" stay distinct in any order; None has no entry and falls
// out of both loops.
constexpr StateText kStates[] = {{RowState::New, "I"},
                                 {RowState::Filling, "II"},
                                 {RowState::Stored, "UU"},
                                 {RowState::Changed, "U"},
                                 {RowState::Deleted, "D"}};

}  // namespace

std::string RowStateText(RowState s) {
    for (const StateText& t : kStates)
        if (t.state == s) return t.text;
    return "";
}

RowState RowStateOf(std::string_view text) {
    for (const StateText& t : kStates)
        if (text == t.text) return t.state;
    return RowState::None;
}

RowState RowStateOf(const forms::Spread& g, int row) { return RowStateOf(g.GetCellTag(Col(SaleCol::State), row)); }

void SetRowState(forms::Spread& g, int row, RowState s) { g.SetCellTag(Col(SaleCol::State), row, RowStateText(s)); }

bool IsIssueKind(std::string_view kindCode) { return vb::Left(vb::Trim(kindCode), 2) == "22"; }

bool AddsToTotal(std::string_view kindCode, RowState state) {
    // With kind "211", -5000 in state "UU" adds as it stands, while 5000 in state "I" is taken
    // off.
    return IsIssueKind(kindCode) || (vb::Left(vb::Trim(kindCode), 2) == "21" && state == RowState::Stored);
}

std::vector<SaleLine> SaleLines(const forms::Spread& g) {
    std::vector<SaleLine> lines;
    const int last = g.DataRowCnt();
    // A negative count cast to size_t would become a huge reservation.
    lines.reserve(last > 0 ? static_cast<std::size_t>(last) : 0);
    for (int row = 1; row <= last; ++row) {
        auto text = [&](SaleCol c) { return g.GetText(Col(c), row); };
        auto tag = [&](SaleCol c) { return g.GetCellTag(Col(c), row); };
        SaleLine l;
        l.row = row;
        l.state = RowStateOf(g, row);
        // The mark is the header's text and the state its hidden tag, so an excluded line keeps
        // its state.
        l.excluded = vb::Trim(text(SaleCol::State)) == "*";
        l.goodsCode = text(SaleCol::GoodsCode);
        l.barcode = text(SaleCol::Barcode);
        l.lineSeq = tag(SaleCol::Barcode);
        l.ownCode = text(SaleCol::OwnCode);
        l.name = text(SaleCol::Name);
        l.standard = text(SaleCol::Standard);
        l.maker = text(SaleCol::Maker);
        l.kindCode = tag(SaleCol::Kind);
        l.kindName = text(SaleCol::Kind);
        l.warehouseCode = tag(SaleCol::Warehouse);
        l.warehouseName = text(SaleCol::Warehouse);
        l.qty = text(SaleCol::Qty);
        l.price = text(SaleCol::Price);
        l.listPrice = text(SaleCol::ListPrice);
        l.amount = text(SaleCol::Amount);
        l.listAmount = text(SaleCol::ListAmount);
        l.points = text(SaleCol::Points);
        lines.push_back(std::move(l));
    }
    return lines;
}
