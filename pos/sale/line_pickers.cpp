// The two pickers of the active line: stock-movement kind (column 7) and
// warehouse (column 8), both through the code finder.
#include "platform/db/sql_text.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/code_find.h"
#include "pos/foundation/globals.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/sale_messages.h"

namespace {

struct Picker {
    const char* title;        // empty grid
    const char* selectTitle;  // no active line
};

// The edit rule: a stored line becomes a changed one, a line being filled a
// new one.
void EditRule(forms::Spread& sps, int row) {
    const RowState state = RowStateOf(sps, row);
    if (state == RowState::Stored) SetRowState(sps, row, RowState::Changed);
    if (state == RowState::Filling) SetRowState(sps, row, RowState::New);
}

// The checks both pickers run first; answers the active line or 0.
int PickerLine(Frm_Sale& f, const Picker& p) {
    if (f.sps.MaxRows() == 0) {
        forms::MsgBox(sale_text::kNoOrder, forms::vbInformation, p.title);
        return 0;
    }
    if (!vb::Trim(f.LblSlNo.Tag()).empty()) {
        forms::MsgBox(sale_text::kNotOnFinishedSlip);
        return 0;
    }
    const int row = f.sps.ActiveRow();
    if (row < 1 || row > f.sps.MaxRows()) {
        forms::MsgBox(sale_text::kChooseLine, forms::vbInformation, p.selectTitle);
        return 0;
    }
    return row;
}

// Writes the chosen row (code, name) into the column; false when nothing
// was chosen.
bool TakeAnswer(const CodeFindAnswer& answer, forms::Spread& sps, int col, int row) {
    if (!answer.Chosen()) return false;
    sps.SetCellTag(col, row, answer.Value(0));
    sps.SetText(col, row, answer.Value(1));
    return true;
}

}  // namespace

void Frm_Sale::BtnSuBul_Click() {
    const int row = PickerLine(*this, {sale_text::kKindTitle, sale_text::kKindSelectTitle});
    if (row == 0) return;
    forms::DoEvents();
    Frm_Comm_CodeFind& f = forms::Instance<Frm_Comm_CodeFind>();
    f.sQry = "select Code,Name from Comm_CodeX";
    f.sWhere = "Admin_Code='" + db::SqlText(G_AdminCode) + "' and Kind='002' and code like '2%'";
    f.arrOption = "코드;code;S|수불명;name;S";
    f.arrHeader = "코드,수불명";
    f.OptionPos = static_cast<std::int16_t>(vb::IsNumeric(sps.GetText(Col(SaleCol::Kind), row)) ? 0 : 1);
    f.OptionStr = "";
    f.SetCaption("수불코드조회");
    f.Show(forms::vbModal);
    if (TakeAnswer(f.Answer(), sps, Col(SaleCol::Kind), row)) EditRule(sps, row);
    // The kind decides the line's sign in the total.
    AmtSum();
}

void Frm_Sale::BtnChangGo_Click() {
    const int row = PickerLine(*this, {sale_text::kWarehouseTitle, sale_text::kWarehouseSelectTitle});
    if (row == 0) return;
    forms::DoEvents();
    Frm_Comm_CodeFind& f = forms::Instance<Frm_Comm_CodeFind>();
    f.sQry = "select Code,Name from Comm_Codex";
    std::string where = "Admin_Code='" + db::SqlText(vb::Trim(G_AdminCode)) + "' and kind = '010'";
    if (!LblChangGoMain.Caption().empty())
        where += std::string(" and Code in (select ChangGo_Code from Comm_Sale_Place_ChangGo where ") +
                 "              Admin_Code = '" + db::SqlText(G_AdminCode) + "' and " +
                 "              Sale_Place_Code = '" + db::SqlText(G_SalePlaceCode) + "' and " +
                 "              Stts = '1')";
    f.sWhere = where;
    f.arrOption = "코드;Code;S|창고명;Name;S";
    f.arrHeader = "코드, 창고명";
    f.OptionPos = 1;
    f.OptionStr = "";
    f.SetCaption("창고코드조회");
    f.Show(forms::vbModal);
    TakeAnswer(f.Answer(), sps, Col(SaleCol::Warehouse), row);
    EditRule(sps, row);
}
