// Enter in the barcode box: a member card, a slip barcode or goods. Goods are
// looked up through the code finder and land in the sale grid as one more
// unit of a line that holds them already, or as a new line.
#include <cctype>
#include <vector>

#include "platform/db/sql_text.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/amounts.h"
#include "pos/foundation/code_find.h"
#include "pos/foundation/globals.h"
#include "pos/foundation/lookups.h"
#include "pos/sale/barcode_rules.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"
#include "pos/sale/sale_messages.h"

namespace {

// Column order is a contract with GoodsAnswer, which reads by position: 0 goods code, 1 barcode, 2
// own code, 3 name, 4 standard, 5 maker, 6 price, 9 points. Positions 7 and 8 are the
// representative mark and the stock in the user's warehouse.
std::string GoodsQuery() {
    std::string price;
    // The setting picks which of the five price columns is sold at; "3" and any unknown value fall
    // to G_dn3.
    if (G_Pos_PanDanGu == "1") price = " isnull(G.G_dn1,0), ";
    else if (G_Pos_PanDanGu == "2") price = " isnull(G.G_dn2,0), ";
    else if (G_Pos_PanDanGu == "4") price = " isnull(G.G_dn4,0), ";
    else if (G_Pos_PanDanGu == "5") price = " isnull(G.G_dn5,0), ";
    else price = " isnull(G.G_dn3,0), ";
    // The outer join keeps goods that have no barcode row, with an empty barcode.
    return std::string(
               "select G.G_Code,ISNULL(A.Barcode, '') AS Barcode, isnull(G.G_OnCode,'') as G_OnCode, G.G_Name, "
               "isnull(G.G_stand, ''), isnull(G.G_JeaJoChe, ''), ") +
           price + " isnull(G.DaiPyo_YN,'') as DaiPyo_YN, " +
           " isnull((select sum(Qty) from JeGoM where Admin_Code=G.Admin_Code and G_Code=G.G_Code AND  " +
           " ChangGo_code = '" + db::SqlText(G_UserChangGoCode) + "') ,0), " + " isnull(G.Point,0)  " +
           " from Comm_Goods G left outer Join Comm_Goods_interCode A on" +
           " A.ADmin_Code = G.Admin_code and A.G_code = G.G_code ";
}

}  // namespace

namespace barcode_rules {

bool IsSlipNumber(const std::string& text) {
    const std::string t = vb::UCase(vb::Trim(text));
    if (t.size() != 14 || t.compare(0, 2, "OT") != 0) return false;
    // The cast matters because isdigit is undefined for negative values, which bytes of Hangul
    // text can be where char is signed.
    for (size_t i = 2; i < t.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(t[i]))) return false;
    return true;
}

// Depends on its arguments alone and touches no screen. The first rule that matches returns, so
// the order of the tests decides texts that fit more than one.
BoxDecision Decide(const std::string& boxText, const Settings& s) {
    BoxDecision d;
    d.text = boxText;
    if (vb::Trim(boxText).empty()) {
        d.kind = BoxKind::Nothing;
        return d;
    }
    const std::string company = vb::LCase(s.adminCode);
    // On the Korean keyboard a capital W typed in Hangul mode comes out as ㅉ, so this company's
    // card prefix is restored before the card test.
    if (company == "pmz4170") d.text = vb::Replace(vb::Trim(d.text), "ㅉㅉ", "WW");
    // Kept apart from d.text, so that a text which turns out to be a card or goods does not carry
    // the slip correction.
    const std::string slipText = vb::Replace(d.text, "ㅒㅆ", "OT");
    // A slip barcode's own shape wins over the member-card length.
    if (IsSlipNumber(slipText)) {
        d.kind = BoxKind::Slip;
        d.text = slipText;
        return d;
    }
    const std::string trimmed = vb::Trim(d.text);
    const long length = vb::Len(trimmed);
    // A card length of 0 switches the member-card rule off.
    const bool cardLength = s.memberFindLen > 0 && length == s.memberFindLen;
    const bool numeric = vb::IsNumeric(trimmed);
    // With a card length of 8, "12345678" is a card for the first two companies but goods under
    // the general rule, which wants a text that is not a number, such as "A1234567". The company
    // in the middle also requires the WW prefix.
    bool card;
    if (company == "lutaver" || company == "qva")
        card = cardLength;
    else if (company == "pmz4170")
        card = vb::Left(trimmed, 2) == "WW" && cardLength;
    else
        card = !numeric && cardLength;
    if (card) {
        d.kind = BoxKind::MemberCard;
        return d;
    }
    // Catches incomplete slip numbers such as "OT2026", but only after the card rule has had its
    // turn.
    if (vb::UCase(vb::Left(vb::Trim(slipText), 2)) == "OT") {
        d.kind = BoxKind::Slip;
        d.text = slipText;
        return d;
    }
    d.kind = BoxKind::Goods;
    // A number may contain grouping commas, so they are left out of the count: "1,234" has four
    // digits and is not a long number.
    const bool longNumber = numeric && vb::Len(vb::Replace(trimmed, ",", "")) >= 5;
    // With a login code of "9801234", "98012340001" is searched as a goods code, while
    // "8801234567890" goes to the barcode search.
    if (longNumber && vb::Left(d.text, 3) == "980" && vb::Left(trimmed, 7) == s.loginSpCode) {
        d.optionPos = 0;
    } else if (longNumber) {
        d.optionPos = 1;
    } else if (length > 3 && vb::Left(d.text, 2) == "\\\\") {
        // Two leading backslashes ask for the own code and are cut off before the search. At least
        // two more characters must follow; otherwise the text is searched as a name.
        d.optionPos = 2;
        d.text = vb::Mid(d.text, 3);
    } else {
        d.optionPos = 3;
    }
    return d;
}

}  // namespace barcode_rules

// The form may have been unloaded while TakeBarcode ran, so it is checked before the box is
// touched. Text still in the box is selected, and the next scan overwrites it.
void Frm_Sale::BarcodeEnter() {
    TakeBarcode();
    if (!IsLoaded() || TxtBarcode.Text().empty()) return;
    TxtBarcode.SetSelStart(0);
    TxtBarcode.SetSelLength(static_cast<int>(vb::Len(TxtBarcode.Text())));
}

void Frm_Sale::TakeBarcode() {
    using namespace barcode_rules;
    if (vb::Trim(TxtBarcode.Text()).empty()) return;
    // Both a slip and a sale line need one particular store, so "ALL" is turned away like an empty
    // code.
    const std::string place = vb::Trim(G_SalePlaceCode);
    if (place.empty() || place == "ALL") {
        forms::MsgBox(sale_text::kChooseStoreFirst);
        return;
    }
    const BoxDecision d = Decide(TxtBarcode.Text(), {G_AdminCode, G_Member_Find_Len, G_LoginSpCode});
    // The box shows the corrected text, so the cashier sees what is actually looked up.
    if (d.text != TxtBarcode.Text()) TxtBarcode.SetText(d.text);
    switch (d.kind) {
        case BoxKind::Nothing:
            return;
        case BoxKind::MemberCard:
            MemberFind();
            return;
        case BoxKind::Slip:
            // Another slip replaces the one on screen; the open sale stays
            // until the new slip has been read whole.
            if (DataSelect_MeaChul_info(d.text)) {
                // The box is cleared only when the slip was read; otherwise its number stays and
                // BarcodeEnter selects it for another try.
                TxtBarcode.SetText("");
                TxtBarcode.SetFocus();
            }
            AmtSum();
            return;
        case BoxKind::Goods:
            break;
    }
    // Tested only for goods: a member card or another slip is still accepted while a finished slip
    // is on screen.
    if (RefuseOnFinishedSlip()) return;

    Frm_Comm_CodeFind& f = forms::Instance<Frm_Comm_CodeFind>();
    f.sQry = GoodsQuery();
    f.sWhere = "G.Admin_Code='" + db::SqlText(vb::Trim(G_AdminCode)) + "' and G.stts <> '9' ";
    f.arrOption = "상품코드;G.G_Code;S|공인바코드;A.Barcode;S|자체코드;G.G_OnCode;S|상품명;G.G_Name;S|규격;G.G_Stand;S|"
                  "제조처;G.G_JeaJoChe;S";
    f.arrHeader = "상품코드, 공인바코드, 자체코드, 상품명, 규격, 제조처, 판매가, 대표, 재고";
    f.OptionPos = static_cast<std::int16_t>(d.optionPos);
    f.OptionStr = d.text;
    f.SetCaption("상품코드조회");
    f.Find();

    const CodeFindAnswer& answer = f.Answer();
    // Leaving through the finder's extra button keeps the text in the box and skips the totals.
    if (answer.how == CodeFindClose::Extra) return;
    if (answer.Chosen()) {
        GoodsAnswer(answer.row);
        forms::DoEvents();
        AmtSum();
    }
    // Reached with or without a choice, so an abandoned search also empties the box.
    if (sps.MaxRows() > 0) sps.SetActiveCell(Col(SaleCol::Barcode), sps.MaxRows());
    TxtBarcode.SetText("");
    AmtSum();
}

// Adds one unit to the first line with the same goods code, or appends a line with quantity 1. A
// line already there keeps its price, since only its quantity is entered again.
void Frm_Sale::GoodsAnswer(const std::vector<std::string>& values) {
    // A row with fewer columns than expected reads as empty texts instead of running past the end.
    auto value = [&](size_t i) { return i < values.size() ? values[i] : std::string(); };
    const std::string code = value(0);
    for (int row = 1; row <= sps.MaxRows(); ++row) {
        if (vb::Trim(sps.GetText(Col(SaleCol::GoodsCode), row)) != code) continue;
        // One more unit, under the same rule as a typed quantity.
        LineEntry(row, line_rules::Field::Qty, vb::CStr(CellNumber(Col(SaleCol::Qty), row) + 1),
                  sale_text::kQtyChangeTitle);
        return;
    }
    const int row = sps.MaxRows() + 1;
    sps.SetMaxRows(row);
    sps.SetRowHeight(row, 25);
    SetRowState(sps, row, RowState::Filling);
    sps.SetText(Col(SaleCol::GoodsCode), row, code);
    sps.SetText(Col(SaleCol::Barcode), row, value(1));
    sps.SetText(Col(SaleCol::OwnCode), row, value(2));
    sps.SetText(Col(SaleCol::Name), row, value(3));
    sps.SetText(Col(SaleCol::Standard), row, value(4));
    sps.SetText(Col(SaleCol::Maker), row, value(5));
    sps.SetText(Col(SaleCol::Kind), row, "매출출고");
    sps.SetCellTag(Col(SaleCol::Kind), row, "221");
    sps.SetText(Col(SaleCol::Warehouse), row, GetChangGoName(G_UserChangGoCode));
    sps.SetCellTag(Col(SaleCol::Warehouse), row, G_UserChangGoCode);
    sps.SetNumber(Col(SaleCol::Qty), row, 1);
    // The discount is a percentage of the whole list price: 1,000 at 10 percent is charged at 900,
    // and 1,005 at 50 percent gives 502.5, which rounds to 502.
    const double list = WholeAmount(AmountOf(value(6)));
    // Whole won, halves to the even won (the grid keeps no fractions).
    const double charged = vb::Round(list * (1 - G_GoodsDisYul / 100.0));
    sps.SetNumber(Col(SaleCol::Price), row, charged);
    sps.SetNumber(Col(SaleCol::ListPrice), row, list);
    // With a quantity of 1 the amounts equal the unit prices, so nothing is multiplied here.
    sps.SetNumber(Col(SaleCol::Amount), row, charged);
    sps.SetNumber(Col(SaleCol::ListAmount), row, list);
    sps.SetNumber(Col(SaleCol::Points), row, WholeAmount(AmountOf(value(9))));
    // The edit rule: a line being filled becomes a new line.
    SetRowState(sps, row, RowState::New);
}
