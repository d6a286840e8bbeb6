// The sale screen's line buttons: price, quantity, delete, cancel.
#include "platform/forms/msgbox.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/globals.h"
#include "pos/sale/frm_cal.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"
#include "pos/sale/sale_messages.h"

// The shared path of the price and quantity buttons: check grid, line and slip, get a number from
// the box or the number pad, then run `change` on the active row.
void Frm_Sale::LineChangeClick(const std::string& title, const std::string& noSelection, const std::string& padMode,
                               bool (Frm_Sale::*change)(std::int16_t), bool typedTextToRule) {
    const int row = sps.ActiveRow();
    if (sps.MaxRows() == 0) {
        forms::MsgBox(sale_text::kNoOrder, forms::vbInformation, title);
        return;
    }
    if (row < 1 || row > sps.MaxRows()) {
        forms::MsgBox(noSelection, forms::vbInformation, title + sale_text::kFailedSuffix);
        return;
    }
    if (!vb::Trim(LblSlNo.Tag()).empty()) {
        forms::MsgBox(sale_text::kNotOnFinishedSlip);
        return;
    }
    // With typedTextToRule any non-blank text goes on to `change`, whose rule may refuse it.
    // Without it, text that is not a number, such as "abc", opens the pad instead.
    const bool padWanted = typedTextToRule ? vb::Trim(TxtBarcode.Text()).empty() : !vb::IsNumeric(TxtBarcode.Text());
    if (padWanted) {
        const std::string number = CalPadRequest(padMode);
        // An empty pad answer leaves the line and the box as they were.
        if (number.empty()) return;
        // PriceChange and QtyChange read their value from this box, so the pad's number has to
        // pass through it.
        TxtBarcode.SetText(number);
        G_CalValue = "";
    }
    if ((this->*change)(static_cast<std::int16_t>(row))) {
        AmtSum();
        TxtBarcode.SetFocus();
    }
}

void Frm_Sale::BtnPriceChange_Click() {
    LineChangeClick(sale_text::kPriceChangeTitle, sale_text::kPriceChangeNoLine, "pricechange", &Frm_Sale::PriceChange);
}

void Frm_Sale::BtnQtyChange_Click() {
    LineChangeClick(sale_text::kQtyChangeTitle, sale_text::kQtyChangeNoLine, "QtyChange", &Frm_Sale::QtyChange);
}

// The lines are marked before the question so that it can state their number; a refusal takes the
// marks back.
void Frm_Sale::BtnDelete_Click() {
    if (!vb::Trim(LblSlNo.Tag()).empty()) {
        forms::MsgBox(sale_text::kNoDeleteOnFinishedSlip);
        return;
    }
    const int active = sps.ActiveRow();
    if (active < 1 || active > sps.MaxRows()) {
        forms::MsgBox(sale_text::kNoOrder, forms::vbInformation, sale_text::kDeleteTitle);
        return;
    }
    const std::string name = sps.GetText(Col(SaleCol::Name), active);
    // Holds each row's state by position, so no row may be added or removed before UnmarkLines has
    // used it.
    const std::vector<std::string> before = MarkSelectedLines();
    int count = 0;
    // Counts over the whole grid, because RemoveMarkedLines also takes lines that were marked
    // earlier.
    for (int row = 1; row <= sps.MaxRows(); ++row)
        if (RowStateOf(sps, row) == RowState::Deleted) ++count;
    // 아니요 is the default: a held Enter or a scan's Enter deletes nothing.
    const int answer = forms::MsgBox(sale_text::DeleteAsk(count, name),
                                     forms::vbYesNo + forms::vbInformation + forms::vbDefaultButton2,
                                     sale_text::kDeleteAskTitle);
    if (answer == forms::vbYes)
        RemoveMarkedLines();
    else
        UnmarkLines(before);  // each line gets back the state it had
    AmtSum();
}

// Empties the whole sale, member included. The question is asked only when a slip number is
// showing.
void Frm_Sale::BtnCancel_Click() {
    if (sps.MaxRows() == 0) {
        forms::MsgBox(sale_text::kNoOrder, forms::vbInformation, sale_text::kOrderCancelTitleShort);
        return;
    }
    // 아니요 is the default: the order stays unless the cashier says 예.
    if (!LblSlNo.Caption().empty() &&
        forms::MsgBox(sale_text::kOrderCancelAsk, forms::vbYesNo + forms::vbInformation + forms::vbDefaultButton2,
                      sale_text::kOrderCancelTitle) != forms::vbYes)
        return;
    sps.SetMaxRows(0);
    LblSlNo.SetTag("");
    LblSlNo.SetCaption("");
    BtnBoRyu.SetTag("");
    TxtAmt.SetText("0");
    TxtBarcode.SetText("");
    MemberLabelsClear();
    TxtBarcode.SetFocus();
    // Called directly because the total was set to 0 by hand above: AmtSum would find no change
    // and leave the old amount on the customer's display.
    CustomerDisplay();
}
