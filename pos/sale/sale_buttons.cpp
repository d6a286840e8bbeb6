// The sale screen's line buttons: price, quantity, delete, cancel.
#include "platform/forms/msgbox.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/globals.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"
#include "pos/sale/frm_cal.h"

namespace {
const char* const kNoOrder = "처리할 주문건이 존재하지 않습니다.";
}  // namespace

void Frm_Sale::LineChangeClick(const std::string& title, const std::string& noSelection, const std::string& padMode,
                               bool (Frm_Sale::*change)(std::int16_t)) {
    const int row = sps.ActiveRow();
    if (sps.MaxRows() == 0) {
        forms::MsgBox(kNoOrder, forms::vbInformation, title);
        return;
    }
    if (row < 1 || row > sps.MaxRows()) {
        forms::MsgBox(noSelection, forms::vbInformation, title + " 실패");
        return;
    }
    if (!vb::Trim(LblSlNo.Tag()).empty()) {
        forms::MsgBox("취소화면에서는 변경이 불가능합니다");
        return;
    }
    if (!vb::IsNumeric(TxtBarcode.Text())) {
        const std::string number = CalPadRequest(padMode);
        if (number.empty()) return;
        TxtBarcode.SetText(number);
        G_CalValue = "";
    }
    if ((this->*change)(static_cast<std::int16_t>(row))) {
        AmtSum();
        TxtBarcode.SetFocus();
    }
}

void Frm_Sale::BtnPriceChange_Click() {
    LineChangeClick("판가변경", "단가를 변경할 상품을 선택하신 후에 단가변경을 처리하세요.", "pricechange",
                    &Frm_Sale::PriceChange);
}

void Frm_Sale::BtnQtyChange_Click() {
    LineChangeClick("수량변경", "수량을 변경할 상품을 선택하신 후에 수량변경을 처리하세요.", "QtyChange",
                    &Frm_Sale::QtyChange);
}

void Frm_Sale::BtnDelete_Click() {
    if (!vb::Trim(LblSlNo.Tag()).empty()) {
        forms::MsgBox("취소화면에서는 삭제가 불가능합니다..");
        return;
    }
    const int active = sps.ActiveRow();
    if (active < 1 || active > sps.MaxRows()) {
        forms::MsgBox(kNoOrder, forms::vbInformation, "삭제");
        return;
    }
    const std::string name = sps.GetText(Col(SaleCol::Name), active);
    const std::vector<std::string> before = MarkSelectedLines();
    int count = 0;
    for (int row = 1; row <= sps.MaxRows(); ++row)
        if (RowStateOf(sps, row) == RowState::Deleted) ++count;
    const int answer = forms::MsgBox("현재선택한 " + std::to_string(count) + " 개의 상품이 존재합니다." + "\r\n" +
                                         name + " 상품을 삭제하시겠습니까?",
                                     forms::vbYesNo + forms::vbInformation, "선택 삭제");
    if (answer == forms::vbYes)
        RemoveMarkedLines();
    else
        UnmarkLines(before);  // each line gets back the state it had
    AmtSum();
}

void Frm_Sale::BtnCancel_Click() {
    if (sps.MaxRows() == 0) {
        forms::MsgBox(kNoOrder, forms::vbInformation, "취소");
        return;
    }
    if (!LblSlNo.Caption().empty() &&
        forms::MsgBox("현재 진행중인 주문을 취소하시겠습니까?", forms::vbYesNo + forms::vbInformation, "주문취소") !=
            forms::vbYes)
        return;
    sps.SetMaxRows(0);
    LblSlNo.SetTag("");
    LblSlNo.SetCaption("");
    BtnBoRyu.SetTag("");
    TxtAmt.SetText("0");
    TxtBarcode.SetText("");
    MemberLabelsClear();
    TxtBarcode.SetFocus();
    CustomerDisplay();
}
