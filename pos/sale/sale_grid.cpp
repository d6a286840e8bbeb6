// The sale grid sps: its design, clearing the sale, line prices and
// quantities, deletion marks and the two totals.
#include <cmath>
#include <exception>

#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"
#include "platform/vb/error.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/amounts.h"
#include "pos/foundation/discount_lines.h"
#include "pos/foundation/globals.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"
#include "pos/sale/line_entry_rules.h"
#include "pos/sale/sale_messages.h"
#include "pos/sale/step_errors.h"

namespace {

struct ColumnDesign {
    const char* header;
    double width;
    int maxLength;  // text cells; 0 = number cell
    double limit;   // number cells: values from -limit to limit
};
constexpr double kAmountLimit = 999999999999.0;
constexpr double kPointsLimit = 99999999.0;
const ColumnDesign kColumnDesign[kSaleColumns + 1] = {
    {"", 4, 0, 0},
    {"상품코드", 16.62, 60, 0},
    {"공인바코드", 15.12, 60, 0},
    {"자체코드", 15, 60, 0},
    {"상품명", 29.37, 200, 0},
    {"규격", 13.37, 200, 0},
    {"제조처", 11.5, 60, 0},
    {"매출구분", 10.87, 60, 0},
    {"창고구분", 10.37, 60, 0},
    {"수량", 5.62, 0, kAmountLimit},
    {"판매단가", 15, 0, kAmountLimit},
    {"단가", 12.5, 0, kAmountLimit},
    {"판매총액", 15, 0, kAmountLimit},
    {"총액", 15.62, 0, kAmountLimit},
    {"상품별 적립금", 15, 0, kPointsLimit},
};

// The error path of the line routines: connection closed, description
// shown, false.
template <class Body>
bool LineRoutine(Body body) {
    return sale_steps::WithErrorPath([&] { return body(); });
}

}  // namespace

void Frm_Sale::SpsSetUp() {
    sps.SetMaxCols(kSaleColumns);
    sps.SetMaxRows(0);
    sps.SetOperationMode(forms::OperationModeExtended);
    sps.SetRowHeight(-1, 23.8);
    sps.SetRowHeight(0, 27.4);
    sps.SetRow(-1);
    sps.SetCol(-1);
    sps.SetLock(true);
    for (int col = 0; col <= kSaleColumns; ++col) {
        const ColumnDesign& d = kColumnDesign[col];
        sps.SetColWidth(col, d.width);
        if (col == 0) continue;
        sps.SetText(col, 0, d.header);
        sps.SetCol(col);
        if (d.maxLength > 0) {
            sps.SetCellType(forms::CellType::Edit);
            sps.SetTypeMaxEditLen(d.maxLength);
        } else {
            sps.SetCellType(forms::CellType::Number);
            sps.SetTypeFloatMin(-d.limit);
            sps.SetTypeFloatMax(d.limit);
            sps.SetTypeFloatDecimalPlaces(0);
            sps.SetTypeFloatSeparator(true);
            sps.SetTypeHAlign(forms::TypeHAlignRight);
        }
    }
}

double Frm_Sale::CellNumber(int Col, int Row) const { return AmountOf(sps.GetText(Col, Row)); }

void Frm_Sale::MemberLabelsClear() {
    LblOffID.SetTag("");
    LblOffID.SetCaption("");
    LblOffName.SetCaption("");
    for (forms::Label* l : {&LblOffUseToday, &LblOffPoint, &LblOffPointSum, &LblOffPointToday, &LblOnPoint})
        l->SetCaption("0");
    // The grade discount goes with the member.
    G_MemberDisPercent = 0;
}

void Frm_Sale::SaleClear() {
    sps.SetMaxRows(0);
    LblSlNo.SetCaption("");
    LblSlNo.SetTag("");
    BtnBoRyu.SetTag("");
    TxtBarcode.SetText("");
    TxtAmt.SetText("0");
    MemberLabelsClear();
    BtnCardCancel.SetVisible(false);
    BtnCardCancel.SetTag("");
    for (forms::Label* l : {&lblGoods_blank, &lblSum_blank, &LblAdminCode, &LblAdminName, &LblSalePlaceMain,
                            &LblChangGoMain, &LblTodaySum, &LblOffID, &LblOffName, &LblOnPoint, &LblOffPoint,
                            &LblOffPointToday, &LblOffUseToday, &LblOffPointSum})
        l->SetFontBold(true);
    lblOrder.SetVisible(false);
}

line_rules::LineNumbers Frm_Sale::LineNumbersOf(int Row) const {
    return {CellNumber(Col(SaleCol::Qty), Row), CellNumber(Col(SaleCol::Price), Row),
            CellNumber(Col(SaleCol::ListPrice), Row), CellNumber(Col(SaleCol::Amount), Row),
            CellNumber(Col(SaleCol::ListAmount), Row)};
}

bool Frm_Sale::LineEntry(int Row, line_rules::Field field, const std::string& typed, const std::string& title) {
    double others = 0;
    for (int row = 1; row <= sps.MaxRows(); ++row)
        if (row != Row) others += std::fabs(CellNumber(Col(SaleCol::Amount), row));
    const bool discount = discount_lines::IsDiscountLine(sps.GetText(Col(SaleCol::Name), Row));
    const line_rules::LineDecision d = line_rules::Decide(field, typed, LineNumbersOf(Row), discount, others);
    if (!d.Taken()) {
        // Refused as typed: the line keeps its values, the box is free for
        // the next entry.
        TxtBarcode.SetText("");
        forms::MsgBox(d.refusal, forms::vbExclamation, title);
        return false;
    }
    sps.SetNumber(Col(SaleCol::Qty), Row, d.line.qty);
    sps.SetNumber(Col(SaleCol::Price), Row, d.line.price);
    sps.SetNumber(Col(SaleCol::ListPrice), Row, d.line.listPrice);
    sps.SetNumber(Col(SaleCol::Amount), Row, d.line.amount);
    sps.SetNumber(Col(SaleCol::ListAmount), Row, d.line.listAmount);
    return true;
}

bool Frm_Sale::PriceChange(std::int16_t Row) {
    return LineRoutine([&] {
        const bool taken = LineEntry(Row, line_rules::Field::Price, TxtBarcode.Text(), sale_text::kPriceChangeTitle);
        TxtBarcode.SetText("");
        return taken;
    });
}

bool Frm_Sale::QtyChange(std::int16_t Row) {
    return LineRoutine([&] {
        const bool taken = LineEntry(Row, line_rules::Field::Qty, TxtBarcode.Text(), sale_text::kQtyChangeTitle);
        TxtBarcode.SetText("");
        return taken;
    });
}

bool Frm_Sale::QtyPlusMinus(std::int16_t Row, const std::string& Direction) {
    return LineRoutine([&] {
        bool taken = true;
        if (Direction == "M" || Direction == "P") {
            const double qty = CellNumber(Col(SaleCol::Qty), Row) + (Direction == "P" ? 1 : -1);
            taken = LineEntry(Row, line_rules::Field::Qty, vb::CStr(qty), sale_text::kQtyChangeTitle);
        }
        TxtBarcode.SetText("");
        return taken;
    });
}

bool Frm_Sale::AmtSum() {
    return LineRoutine([&] {
        // Val passes over blanks anywhere: the amount as AmountOf reads it.
        const std::int32_t before = vb::CLng(AmountOf(TxtAmt.Text()));
        // The pole display follows every change of the total, to 0 as well.
        if (sps.MaxRows() == 0) {
            TxtAmt.SetText("0");
            if (before != 0) CustomerDisplay();
            return false;
        }
        const std::int32_t sum = LinesTotal();
        TxtAmt.SetText(GroupedAmount(sum));
        if (sum != before) CustomerDisplay();
        return true;
    });
}

std::int32_t Frm_Sale::LinesTotal() {
    if (keptTotal_.valid && keptTotal_.changes == sps.Changes()) return keptTotal_.sum;
    // Each line by its kind (AddsToTotal); the sum is a whole 32-bit number
    // after each line (halves to even).
    std::int32_t sum = 0;
    for (int row = 1; row <= sps.MaxRows(); ++row) {
        const double amount = CellNumber(Col(SaleCol::Amount), row);
        const bool adds = AddsToTotal(sps.GetCellTag(Col(SaleCol::Kind), row), RowStateOf(sps, row));
        sum = vb::CLng(static_cast<double>(sum) + (adds ? amount : -amount));
    }
    keptTotal_ = {sps.Changes(), sum, true};
    return sum;
}

std::optional<std::int32_t> Frm_Sale::PayAmtCalc() {
    std::optional<std::int32_t> due;
    // The amount handed to the payment is the total the screen shows, worked
    // out by the same rule for every kind of line: a sale that can be shown
    // can be paid.
    sale_steps::WithErrorPath([&] {
        due = LinesTotal();
        return true;
    });
    return due;
}

std::vector<std::string> Frm_Sale::MarkSelectedLines() {
    std::vector<std::string> before;
    for (int row = 1; row <= sps.MaxRows(); ++row) before.push_back(sps.GetCellTag(Col(SaleCol::State), row));
    // A line the cashier made active without selecting it (a click, a scan)
    // is the line asked about: with no row selected it is the selection.
    std::vector<int> rows = sps.SelectedRows();
    const int active = sps.ActiveRow();
    if (rows.empty() && active >= 1 && active <= sps.MaxRows()) rows.push_back(active);
    for (int row : rows) SetRowState(sps, row, RowState::Deleted);
    return before;
}

void Frm_Sale::UnmarkLines(const std::vector<std::string>& before) {
    for (int row = 1; row <= sps.MaxRows(); ++row) {
        if (RowStateOf(sps, row) != RowState::Deleted) continue;
        const size_t i = static_cast<size_t>(row - 1);
        // A line marked before the marks were taken has no earlier state: it
        // is new to the database.
        const std::string state =
            i < before.size() && RowStateOf(before[i]) != RowState::Deleted ? before[i] : RowStateText(RowState::New);
        sps.SetCellTag(Col(SaleCol::State), row, state);
    }
}

void Frm_Sale::RemoveMarkedLines() {
    for (int row = 1; row <= sps.MaxRows();) {
        if (RowStateOf(sps, row) == RowState::Deleted) {
            sps.DeleteRows(row, 1);
            sps.SetMaxRows(sps.MaxRows() - 1);
            row = 1;  // lines moved up: walk again from the top
        } else {
            ++row;
        }
    }
}
