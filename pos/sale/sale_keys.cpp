// The sale screen's keyboard: function keys and Alt keys press the screen's
// buttons; the grid takes Enter, Delete, plus, minus and the exclusion mark;
// characters typed on the grid or a panel are kept and handed to the barcode
// box on Enter, so that a scan is not lost when the focus is elsewhere.
#include <utility>

#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/sale_messages.h"

namespace {

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// True while the grid or a panel has the focus: keys there are collected.
bool CollectsKeys(const Frm_Sale& f) {
    const forms::Control* c = f.ActiveControl();
    return c && (c == &f.sps || c->Kind() == forms::ControlKind::PictureBox);
}

}  // namespace

void Frm_Sale::Form_KeyPress(int& KeyAscii) {
    const bool command = gridCommandKey_;
    gridCommandKey_ = false;
    if (command || KeyAscii < 32 || !CollectsKeys(*this)) return;
    AppendUtf8(keyBuffer_, static_cast<char32_t>(KeyAscii));
}

void Frm_Sale::Form_KeyDown(int& KeyCode, int Shift) {
    if (KeyCode == forms::vbKeyReturn && CollectsKeys(*this)) {
        TxtBarcode.SetFocus();
        // What was collected is handed over once. Text the box held, not yet
        // entered (typed before a Tab), is set aside and the cashier told:
        // the code is looked up whole, neither glued to it nor dropped.
        const std::string collected = std::exchange(keyBuffer_, {});
        const std::string held = TxtBarcode.Text();
        if (held.empty() || !collected.empty()) {
            TxtBarcode.SetText(collected);
            forms::PostKey(forms::vbKeyReturn);
        }
        if (!held.empty() && !collected.empty()) forms::MsgBox(sale_text::TypedTextSetAside(held), forms::vbExclamation);
        return;
    }
    if (Shift != forms::vbAltMask) return;
    switch (KeyCode) {
        case forms::vbKeyX: btnClose_Click(); break;
        case forms::vbKeyR: BtnDelete_Click(); break;
        case forms::vbKeyC: BtnCancel_Click(); break;
        case forms::vbKeyB: BtnBoRyu_Click(); break;
        case forms::vbKeyZ: BtnBefore_Click(); break;
        case forms::vbKeyD: BtnDay_Click(); break;
        case forms::vbKeyG: BtnGoods_Click(); break;
        case forms::vbKeyA: BtnSJea_Click(); break;
        default: break;
    }
}

bool Frm_Sale::FunctionKey(int KeyCode, bool fromPanel) {
    // The price and quantity keys take what was typed in the box, number or
    // not, and the line's rule takes it or refuses it with its message (the
    // box is then emptied); with an empty box they open the number pad, but
    // not from a panel.
    const bool typed = !vb::Trim(TxtBarcode.Text()).empty();
    switch (KeyCode) {
        case forms::vbKeyF1: BtnSuBul_Click(); return true;
        case forms::vbKeyF2: BtnChangGo_Click(); return true;
        case forms::vbKeyF3:
            if (fromPanel && !typed) return false;
            LineChangeClick(sale_text::kPriceChangeTitle, sale_text::kPriceChangeNoLine, "pricechange",
                            &Frm_Sale::PriceChange, /*typedTextToRule=*/true);
            return true;
        case forms::vbKeyF4:
            if (fromPanel && !typed) return false;
            LineChangeClick(sale_text::kQtyChangeTitle, sale_text::kQtyChangeNoLine, "QtyChange",
                            &Frm_Sale::QtyChange, /*typedTextToRule=*/true);
            return true;
        case forms::vbKeyF5: BtnMemberFind_Click(); return true;
        case forms::vbKeyF6: BtnDiscount_Click(); return true;
        case forms::vbKeyF7: BtnCard_Click(); return true;
        case forms::vbKeyF8: BtnCash_Click(); return true;
        default: return false;
    }
}

void Frm_Sale::TxtBarcode_KeyDown(int& KeyCode, int /*Shift*/) {
    if (KeyCode == forms::vbKeyReturn) {
        BarcodeEnter();
        return;
    }
    if (KeyCode >= forms::vbKeyF1 && KeyCode <= forms::vbKeyF8 && !FunctionKey(KeyCode, false)) return;
    if (IsLoaded()) AmtSum();
}

void Frm_Sale::sps_KeyDown(int& KeyCode, int /*Shift*/) {
    const int row = sps.ActiveRow();
    const bool lineActive = row >= 1 && row <= sps.MaxRows();
    switch (KeyCode) {
        case forms::vbKeyReturn:
            TxtBarcode.SetFocus();
            return;
        case forms::vbKeyDelete:
            GridDeleteKey();
            return;
        case forms::vbKeyAdd:
        case forms::vbKeySubtract:
            gridCommandKey_ = true;
            if (lineActive && !RefuseOnFinishedSlip())
                QtyPlusMinus(static_cast<std::int16_t>(row), KeyCode == forms::vbKeyAdd ? "P" : "M");
            break;
        case forms::vbKeyE:
        case forms::vbKeyImeProcess:
            gridCommandKey_ = true;
            ExclusionMark();
            break;
        default:
            if (KeyCode >= forms::vbKeyF1 && KeyCode <= forms::vbKeyF8 && !FunctionKey(KeyCode, false)) return;
            break;
    }
    if (IsLoaded()) AmtSum();
}

void Frm_Sale::PicTop_KeyDown(int& KeyCode, int /*Shift*/) { FunctionKey(KeyCode, true); }
void Frm_Sale::PicBottom_KeyDown(int& KeyCode, int /*Shift*/) { FunctionKey(KeyCode, true); }

void Frm_Sale::GridDeleteKey() {
    if (!LblSlNo.Tag().empty()) {
        forms::MsgBox(sale_text::kNoLineDeleteWhileEditing);
        return;
    }
    const int active = sps.ActiveRow();
    if (active < 1 || active > sps.MaxRows()) {
        forms::MsgBox(sale_text::kNoOrder, forms::vbInformation, sale_text::kDeleteTitle);
        return;
    }
    const std::string name = vb::Trim(sps.GetText(Col(SaleCol::Name), active));
    const std::vector<std::string> before = MarkSelectedLines();
    int count = 0;
    for (int r = 1; r <= sps.MaxRows(); ++r)
        if (RowStateOf(sps, r) == RowState::Deleted) ++count;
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

void Frm_Sale::ExclusionMark() {
    const int row = sps.ActiveRow();
    if (row < 1 || row > sps.MaxRows()) return;
    if (sps.GetText(Col(SaleCol::State), row) != "*") {
        if (forms::MsgBox(sale_text::kExcludeAsk, forms::vbYesNo + forms::vbInformation, sale_text::kExcludeTitle) ==
            forms::vbYes)
            sps.SetText(Col(SaleCol::State), row, "*");
    } else {
        if (forms::MsgBox(sale_text::kRestoreAsk, forms::vbYesNo + forms::vbInformation, sale_text::kRestoreTitle) ==
            forms::vbYes)
            sps.SetText(Col(SaleCol::State), row, std::to_string(row));
    }
}
