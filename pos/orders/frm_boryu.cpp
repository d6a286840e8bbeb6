// The held-order list and the recall (see frm_boryu.h).
#include "pos/orders/frm_boryu.h"

#include <cmath>
#include <tuple>
#include <vector>

#include "platform/db/sql_text.h"
#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"
#include "platform/sys/clock.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/globals.h"
#include "pos/foundation/grid_look.h"
#include "pos/foundation/layout_file.h"
#include "pos/orders/list_screen.h"
#include "pos/orders/orders_messages.h"
#include "pos/sale/form_opening.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"
#include "pos/sale/step_errors.h"

namespace orders {
namespace {

// Searches held orders and brings one back to the sale screen. A search builds one procedure call
// from the search fields and refills the grid from its rows; hidden cell tags and the flag in
// column 1 then tell a double-click whether to recall an open order or show its finished sale. A
// recall collects the order in a local HeldOrder, closes the query, settles the questions to the
// cashier and only then writes to Frm_Sale. Both queries read through the shared G_AdoRs, so each
// finishes its loop before CloseMain and nothing reads the recordset afterwards.
constexpr forms::Color kHeldOrderNavy = 0x800000;

// The procedure receives dates as text in this one fixed form, for example 2024-03-05, with month
// and day padded to two digits.
std::string PickedDate(const forms::DTPicker& p) { return forms::FormatPickerDate(p.Value(), "yyyy-MM-dd"); }
// Whole numbers as they are held.
double Whole(double v) { return std::nearbyint(v); }

// One goods line of a recall. Each figure is kept twice, as read and as rounded, because
// RoundedLines compares the two; the sale screen receives only the rounded one.
struct HeldLine {
    std::string seq, changGoCode, changGoName, kindCode, kindName, barcode, goodsCode, name, standard, maker;
    double price = 0, listPrice = 0, qty = 0;
    // What the order holds, before the till's whole numbers.
    double heldPrice = 0, heldListPrice = 0, heldQty = 0;
};

// The order's header values with its lines. A non-empty offset marks an order that already has a
// finished sale, and it is the number that sale is opened by.
struct HeldOrder {
    std::string brNo, member, offset;
    std::vector<HeldLine> lines;
};

// The lines whose price, list price or quantity came back rounded, as the
// cashier is told them; empty when every figure was whole.
std::string RoundedLines(const std::vector<HeldLine>& lines) {
    // Each told line starts with a line break, so the caller cuts the first character off. A line
    // named Milk with price 1000.5 and quantity 1.5 gives "Milk: 단가 1000.5 → 1,000, 수량 1.5 → 2".
    std::string told;
    for (const HeldLine& l : lines) {
        std::string changes;
        // Label, figure as held, figure as rounded. The exact comparison below is enough, since
        // rounding returns a whole number unchanged.
        const std::tuple<const char*, double, double> figures[] = {
            {"단가", l.heldPrice, l.price}, {"정상단가", l.heldListPrice, l.listPrice}, {"수량", l.heldQty, l.qty}};
        for (const auto& [label, held, whole] : figures)
            if (held != whole)
                changes += std::string(changes.empty() ? "" : ", ") + label + " " + vb::CStr(held) + " → " +
                           vb::Format(whole, "#,##0");
        if (!changes.empty()) told += "\n" + vb::Trim(l.name) + ": " + changes;
    }
    return told;
}

// The inner join repeats the header columns on every goods line and returns no row for an order
// without lines. The isnull defaults spare the reader nulls, the admin code keeps the search to
// this business's orders, and the sort by Seq decides the row order on the sale screen.
std::string RecallQuery(const std::string& brNo) {
    return std::string("Select isnull(M.BR_no , '') as Br_No , ") +
           " isnull(T.Seq,0) as Seq, isnull(T.Sale_Place,'') as Sale_Place, isnull(T.in_User,'') as in_User, " +
           " isnull(T.in_Date,'') as in_Date, isnull(T.ChangGo_Code,'') as ChangGo_Code, " +
           " isnull(T.ChangGo_name,'') as ChangGo_name, isnull(T.subul_kind,'') as subul_kind, " +
           " isnull(T.subul_kind_name,'') as subul_kind_name, isnull(T.G_Oncode,'') as G_Oncode, " +
           " isnull(T.G_Code,'') as G_Code, isnull(T.G_name,'') as G_name, isnull(T.G_Stand,'') as G_Stand, " +
           " isnull(T.G_Mfname,'') as G_Mfname, isnull(T.G_Price,0) as G_Price, " +
           " isnull(T.PanMeaDanGa,0) as PanMeaDanGa, isnull(T.G_Qty,0) as G_Qty, isnull(M.USER_ID,'') as USER_ID, " +
           " isnull(M.User_name,'') as User_name, isnull(M.MeaChul_Amt,0) as MeaChul_Amt, " +
           " isnull(M.OffSet_Sl_No,'') as OffSet_Sl_No " +
           " From  Sale_MeaChulM_POS_BoRyu M inner join Sale_MeaChulT_POS_BoRyu T on " +
           " M.Admin_Code = T.Admin_Code and M.Br_No = T.Br_No " + " Where M.Br_No = " + db::SqlQuoted(brNo) +
           " and M.Admin_Code = " + db::SqlQuoted(vb::Trim(G_AdminCode)) + " order by T.Seq ";
}

}  // namespace

// Only control events are connected here; the Form_ methods are overrides and need no Handle. The
// window has no control box, so the form's own handlers are what close it.
Frm_BoRyu::Frm_BoRyu()
    : Form("Frm_BoRyu", D().Caption("보류 주문정보")
                            .Size(14775, 8310)
                            .Border(forms::vbFixedSingle)
                            .NoControlBox()
                            .NoMinButton()
                            .NoMaxButton()) {
    Handle(BtnSearch.Click, &Frm_BoRyu::BtnSearch_Click);
    Handle(BtnCancel.Click, &Frm_BoRyu::BtnCancel_Click);
    Handle(BtnClose.Click, &Frm_BoRyu::BtnClose_Click);
    Handle(TxtGName.KeyDown, &Frm_BoRyu::TxtGName_KeyDown);
    Handle(sps.DblClick, &Frm_BoRyu::sps_DblClick);
    sps.SetMaxCols(7);
    sps.SetColHeaders({"처리", "보류번호", "보류날자", "보류 상품명", "보류금액", "담당자", "회원명"});
    // The grid's design: widths that show a whole held number, date and time
    // and goods name (the layout file may change them later).
    static constexpr double kWidths[] = {4, 5, 15, 17, 24, 10, 10, 10};
    // Column 0 is the row header, which is why there are eight widths for seven titled columns.
    for (int col = 0; col <= 7; ++col) sps.SetColWidth(col, kWidths[col]);
    // Row -1 addresses the whole column, so amounts in column 5 are right-aligned in rows that are
    // added later too.
    sps.SetRow(-1);
    sps.SetCol(5);
    sps.SetTypeHAlign(forms::TypeHAlignRight);
}

// The order matters: SearchClear sets both dates to today before BoRyuListSelect reads them, so
// the list opens with today's held orders. The stored widths are loaded after the constructor's
// defaults and therefore win.
void Frm_BoRyu::Form_Load() {
    OpenLikeSaleScreen(*this);
    SearchClear();
    BoRyuListSelect();
    GridColWidthLoad(Name(), sps);
    SpreadColorSet(sps);
}

void Frm_BoRyu::Form_Activate() {
    SpreadHeadSet(sps);
    TxtGName.SetFocus();
    DT_Sdate.SetValue(sys::Now());
    DT_Edate.SetValue(sys::Now());
}

void Frm_BoRyu::Form_Unload(int& /*Cancel*/) { SaveListLayout(*this); }

// ListScreenKeys takes its actions by position: close, cancel, search. Swapping two of them would
// compile and give the keys the wrong effect.
void Frm_BoRyu::Form_KeyDown(int& KeyCode, int Shift) {
    ListScreenKeys(KeyCode, Shift,
                   {[this] { BtnClose_Click(); }, [this] { BtnCancel_Click(); }, [this] { BtnSearch_Click(); }});
}

void Frm_BoRyu::TxtGName_KeyDown(int& KeyCode, int /*Shift*/) {
    if (KeyCode == forms::vbKeyReturn) BoRyuListSelect();
}

// The check box for completed orders is not touched, so its tick still counts in the next search.
void Frm_BoRyu::SearchClear() {
    sps.SetMaxRows(0);
    TxtGName.SetText("");
    DT_Sdate.SetValue(sys::Now());
    DT_Edate.SetValue(sys::Now());
}

// The arguments are positional and must stay in the order the procedure declares them. The last
// one is 'Y' when completed orders are to be included, otherwise 'N'.
std::string Frm_BoRyu::ListCall() const {
    const std::string args[] = {G_AdminCode,
                                G_SalePlaceCode,
                                G_UserID,
                                PickedDate(DT_Sdate),
                                PickedDate(DT_Edate),
                                vb::Trim(TxtGName.Text()),
                                ChkEnd.Value() == 1 ? "Y" : "N"};
    std::string sql = "Moriq_Sp_SALE_MEACHUL_POS_BORYU_SELECT ";
    // The comma goes before every argument except the first, so none leads or trails the list.
    for (size_t i = 0; i < std::size(args); ++i) sql += (i ? "," : "") + db::SqlQuoted(args[i]);
    return sql;
}

// The old rows are dropped only after Select has returned, so a call that fails before that leaves
// the previous list standing. A search that finds nothing empties the grid and still returns true.
bool Frm_BoRyu::BoRyuListSelect() {
    return sale_steps::WithErrorPath([&] {
        sale_steps::OpenMain();
        sale_steps::Select(ListCall());
        sps.SetMaxRows(0);
        // Grid rows count from 1, as row 0 is the header; the grid grows by one row for each
        // record.
        for (int row = 1; !G_AdoRs.Eof(); G_AdoRs.MoveNext(), ++row) {
            auto f = [&](const char* name) { return G_AdoRs[name].TextOrEmpty(); };
            sps.SetMaxRows(row);
            sps.SetRowHeight(row, 26);
            // The finished sale's number decides the flag in column 1 and is kept as the tag of
            // column 2. sps_DblClick relies on both, so a change here must be matched there.
            const std::string offset = vb::Trim(f("Offset_Sl_No"));
            const int count = static_cast<int>(G_AdoRs["Cnt"].NumberOrZero());
            sps.SetText(1, row, offset.empty() ? "0" : "1");
            sps.SetText(2, row, f("BR_No"));
            sps.SetCellTag(2, row, offset);
            // Colour and bold act on the current cell, so row and column have to be selected
            // first.
            sps.SetRow(row);
            sps.SetCol(2);
            sps.SetCellForeColor(kHeldOrderNavy);
            sps.SetFontBold(true);
            sps.SetText(3, row, f("MEACHUL_DATE") + " " + f("MEACHUL_Time"));
            // With a Cnt of 3 and the name Milk the cell reads "Milk 외 2건"; with 1 it shows the
            // name alone.
            sps.SetText(4, row, count == 1 ? f("GName") : f("GName") + " 외 " + std::to_string(count - 1) + "건");
            sps.SetText(5, row, vb::Format(G_AdoRs["MEACHUL_AMT"].NumberOrZero(), "#,##0"));
            sps.SetText(6, row, f("In_user"));
            sps.SetText(7, row, f("User_Name"));
            sps.SetCellTag(7, row, f("USER_ID"));
            for (int col = 1; col <= 7; ++col) sps.SetCellLock(col, row, true);
        }
        sale_steps::CloseMain();
        return true;
    });
}

// Only the held number in column 2 reacts. Row 0 is a double-click on the header, and an empty
// grid has nothing to open.
void Frm_BoRyu::sps_DblClick(int Col, int Row) {
    if (sps.MaxRows() == 0 || Row < 1 || Row > sps.MaxRows() || Col != 2) return;
    bool loaded = false;
    // "1" is the flag BoRyuListSelect wrote for an order with a finished sale. That sale is opened
    // by the tag, an open order by the visible number.
    if (sps.GetText(1, Row) == "1") {
        if (forms::MsgBox(orders_text::kFinishedAsk, forms::vbYesNo + forms::vbInformation,
                          orders_text::kFinishedTitle) != forms::vbYes)
            return;
        loaded = forms::Instance<Frm_Sale>().DataSelect_MeaChul_info(vb::Trim(sps.GetCellTag(2, Row)));
    } else {
        loaded = DataSelect_MeaChul_BoRyu_info(vb::Trim(sps.GetText(2, Row)));
    }
    // The list closes only after something was loaded; after a refusal or failure it stays for
    // another choice.
    if (loaded) Unload();
}

// Runs in three stages: read everything into `held`, settle whatever can still stop the recall,
// then rewrite the sale screen. Each return of false from this method's own checks comes before
// the first change to the grid. An empty number is nothing to do and returns true without a query.
bool Frm_BoRyu::DataSelect_MeaChul_BoRyu_info(const std::string& BrNo) {
    if (BrNo.empty()) return true;
    HeldOrder held;
    const bool ok = sale_steps::WithErrorPath([&] {
        sale_steps::OpenMain();
        sale_steps::Select(RecallQuery(BrNo));
        for (; !G_AdoRs.Eof(); G_AdoRs.MoveNext()) {
            auto f = [&](const char* name) { return G_AdoRs[name].TextOrEmpty(); };
            // The header values are the same on each joined row, so the first row supplies them.
            // The test works because the line is added only at the end of the pass.
            if (held.lines.empty()) {
                held.brNo = f("Br_No");
                held.member = vb::Trim(f("USER_ID"));
                held.offset = vb::Trim(f("OffSet_Sl_No"));
            }
            HeldLine l;
            l.seq = f("Seq");
            l.changGoCode = f("ChangGo_Code");
            l.changGoName = f("ChangGo_name");
            l.kindCode = f("subul_kind");
            l.kindName = f("subul_kind_name");
            l.barcode = f("G_Oncode");
            l.goodsCode = f("G_Code");
            l.name = f("G_name");
            l.standard = f("G_Stand");
            l.maker = f("G_Mfname");
            l.heldPrice = G_AdoRs["G_Price"].NumberOrZero();
            l.heldListPrice = G_AdoRs["PanMeaDanGa"].NumberOrZero();
            l.heldQty = G_AdoRs["G_Qty"].NumberOrZero();
            // In the default rounding mode halves go to the even neighbour: 2.5 becomes 2 and 3.5
            // becomes 4. The figure as held stays beside it for the message.
            l.price = Whole(l.heldPrice);
            l.listPrice = Whole(l.heldListPrice);
            l.qty = Whole(l.heldQty);
            held.lines.push_back(std::move(l));
        }
        sale_steps::CloseMain();
        return true;
    });
    if (!ok) return false;
    Frm_Sale& s = forms::Instance<Frm_Sale>();
    // No rows means that the number is unknown under this admin code or that the order has no
    // lines.
    if (held.lines.empty()) {
        forms::MsgBox(orders_text::kHeldNotFound, forms::vbInformation, orders_text::kHeldFindTitle);
        return false;
    }
    // Another till may have completed the order: its finished sale is what
    // there is to see, never a second sale of the same goods.
    if (!held.offset.empty()) {
        if (forms::MsgBox(orders_text::kFinishedAsk, forms::vbYesNo + forms::vbInformation,
                          orders_text::kFinishedTitle) != forms::vbYes)
            return false;
        return s.DataSelect_MeaChul_info(held.offset);
    }
    // The till carries whole numbers: a fraction another program wrote is
    // rounded, and the cashier learns which lines before they replace the
    // screen.
    const std::string rounded = RoundedLines(held.lines);
    // substr(1) removes the line break that RoundedLines puts before its first entry; the
    // emptiness test above it keeps that call within range.
    if (!rounded.empty())
        forms::MsgBox(orders_text::HeldLinesRounded(rounded.substr(1)), forms::vbInformation,
                      orders_text::kHeldRoundedTitle);
    // The last point at which the recall can be called off; the next statement discards the rows
    // on the sale screen.
    if (!s.ConfirmReplaceOpenSale()) return false;

    s.sps.SetMaxRows(0);
    int row = 0;
    for (const HeldLine& l : held.lines) {
        ++row;
        s.sps.SetMaxRows(row);
        s.sps.SetRowHeight(row, 25);
        SetRowState(s.sps, row, RowState::New);
        const std::pair<int, const std::string*> texts[] = {
            {Col(SaleCol::Barcode), &l.barcode}, {Col(SaleCol::GoodsCode), &l.goodsCode},
            {Col(SaleCol::Name), &l.name},       {Col(SaleCol::Standard), &l.standard},
            {Col(SaleCol::Maker), &l.maker},     {Col(SaleCol::Warehouse), &l.changGoName},
            {Col(SaleCol::Kind), &l.kindName}};
        for (const auto& [col, text] : texts) s.sps.SetText(col, row, *text);
        // The codes behind the visible names, and the line's sequence number, travel as cell tags.
        // Leaving them out would show the same row but lose the warehouse and kind codes.
        s.sps.SetCellTag(Col(SaleCol::Barcode), row, l.seq);
        s.sps.SetCellTag(Col(SaleCol::Warehouse), row, l.changGoCode);
        s.sps.SetCellTag(Col(SaleCol::Kind), row, l.kindCode);
        s.sps.SetNumber(Col(SaleCol::Price), row, l.price);
        s.sps.SetNumber(Col(SaleCol::ListPrice), row, l.listPrice);
        s.sps.SetNumber(Col(SaleCol::Qty), row, l.qty);
        // Amounts come from the rounded figures, so they agree with the price and quantity on
        // screen: a held price of 1000.4 with quantity 2 gives 2000, not 2000.8.
        s.sps.SetNumber(Col(SaleCol::Amount), row, l.price * l.qty);
        s.sps.SetNumber(Col(SaleCol::ListAmount), row, l.listPrice * l.qty);
        // The range depends on the order of the SaleCol values. OwnCode is the one column in it
        // that this loop leaves unlocked.
        for (int col = Col(SaleCol::GoodsCode); col <= Col(SaleCol::Amount); ++col)
            if (col != Col(SaleCol::OwnCode)) s.sps.SetCellLock(col, row, true);
    }
    // The previous sale's slip number must not stay above the recalled lines.
    s.LblSlNo.SetTag("");
    s.LblSlNo.SetCaption("");
    // The held order's own member, or none: never the previous sale's.
    if (!held.member.empty())
        s.DataSelectMmberInfo(held.member);
    else
        s.MemberLabelsClear();
    // Summed after all rows are written, since an earlier call would miss the later lines.
    s.AmtSum();
    s.BtnBoRyu.SetTag(held.brNo);
    return true;
}

}  // namespace orders
