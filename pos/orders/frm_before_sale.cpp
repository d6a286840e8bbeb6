// The earlier-sales list: search, load and reprint (see frm_before_sale.h).
#include "pos/orders/frm_before_sale.h"

#include <vector>

#include "platform/db/sql_text.h"
#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"
#include "platform/sys/clock.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"
#include "pos/foundation/code_find.h"
#include "pos/foundation/globals.h"
#include "pos/foundation/grid_fill.h"
#include "pos/foundation/grid_look.h"
#include "pos/foundation/layout_file.h"
#include "pos/orders/list_screen.h"
#include "pos/orders/orders_messages.h"
#include "pos/orders/reprint.h"
#include "pos/sale/form_opening.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"
#include "pos/sale/step_errors.h"
#include "pos/slips/printer_kinds.h"

namespace orders {
namespace {

// Lists earlier sales, loads a chosen one into the sale screen and reprints its slips. The search
// fields feed one procedure call, whose records fill the grid; column 1 then supplies the slip
// number for both loading and reprinting. The customer filter is the member key in the tag of
// TxtId, not its visible text. ListLoaded holds back the reprint buttons until a load has
// succeeded, and slipSearch_ overrides the slip box for a single search.
constexpr forms::Color kNavy = 0x800000;
constexpr int kReprintCol = 12;

// Builds one named argument of the procedure call. The first one carries no leading comma, so
// exactly one argument of a call must pass true.
std::string Arg(const char* name, const std::string& value, bool first = false) {
    return std::string(first ? "     " : "   , ") + name + " = '" + db::SqlText(value) + "'";
}
std::string Date(const forms::DTPicker& p) { return forms::FormatPickerDate(p.Value(), "yyyy-MM-dd"); }

// The slip list's columns, in the order of the names it reads them by.
enum : size_t {
    // These values index the RowFields name list in MeaChulListSelect. A column added or moved in
    // one place must be changed at the same position in the other, or the cells show the wrong
    // fields.
    kSlip,
    kUser,
    kUserId,
    kDate,
    kTime,
    kName,
    kAmount,
    kKindName,
    kKind,
    kAcNo,
    kCard,
    kCash,
    kPoint,
    kCancel
};

// Moves the grid's current cell to the target, since the colour and font calls work on the current
// cell; the caller must set its own cell again afterwards.
void Emphasis(forms::Spread& g, int col, int row) {
    g.SetRow(row);
    g.SetCol(col);
    g.SetCellForeColor(kNavy);
    g.SetFontBold(true);
}

}  // namespace

Frm_BeforeSale::Frm_BeforeSale()
    : Form("Frm_BeforeSale", D().Caption("이전거래 조회")
                                 .Size(14805, 8310)
                                 .Border(forms::vbFixedSingle)
                                 .NoControlBox()
                                 .NoMinButton()
                                 .NoMaxButton()) {
    Handle(BtnSearch.Click, &Frm_BeforeSale::BtnSearch_Click);
    Handle(BtnCancel.Click, &Frm_BeforeSale::BtnCancel_Click);
    Handle(BtnClose.Click, &Frm_BeforeSale::BtnClose_Click);
    Handle(TxtName.Change, &Frm_BeforeSale::TxtName_Change);
    Handle(TxtName.KeyDown, &Frm_BeforeSale::TxtName_KeyDown);
    Handle(TxtSlno.Click, &Frm_BeforeSale::TxtSlno_Click);
    Handle(TxtSlno.KeyDown, &Frm_BeforeSale::TxtSlno_KeyDown);
    Handle(Sps.DblClick, &Frm_BeforeSale::Sps_DblClick);
    Handle(Sps.ButtonClicked, &Frm_BeforeSale::Sps_ButtonClicked);
    Sps.SetMaxCols(12);
    Sps.SetColHeaders({"매출전표", "주문자", "매출일", "상품명", "총매출액", "매출구분", "입금전표", "카드", "현금",
                       "적립", "비고", "영수증"});
    // The grid's design: widths that show a whole slip number, date and time
    // and goods name (the layout file may change them later), and the total
    // as a number with thousands separators.
    static constexpr double kWidths[] = {4, 15, 8, 17, 20, 10, 8, 15, 4, 4, 4, 5, 7};
    // Thirteen widths for columns 0 to 12: column 0 is the row header, so the first data column
    // takes the second value, 15.
    for (int col = 0; col <= 12; ++col) Sps.SetColWidth(col, kWidths[col]);
    WholeNumberColumns(Sps, 5, 5);
    DT_Sdate.SetCustomFormat("yyyy-MM-dd");
    DT_Edate.SetCustomFormat("yyyy-MM-dd");
}

// The search fields are reset before the list is read, because the call takes its dates and
// customer from them. The saved column widths are loaded after that and replace the ones set in
// the constructor.
void Frm_BeforeSale::Form_Load() {
    OpenLikeSaleScreen(*this);
    SearchClear();
    Sps.SetMaxRows(0);
    ListLoaded = MeaChulListSelect();
    GridColWidthLoad("Frm_BeforeSale", Sps);
    SpreadColorSet(Sps);
}

void Frm_BeforeSale::Form_Activate() {
    TxtSlno.SetFocus();
    // The dates are set to today at the first activation only, so coming back from another window
    // keeps the range the cashier chose. Form_Unload clears the flag for the next opening.
    if (!Activated) {
        DT_Sdate.SetValue(sys::Now());
        DT_Edate.SetValue(sys::Now());
        Activated = true;
    }
}

void Frm_BeforeSale::Form_Unload(int& /*Cancel*/) {
    // The reprints' port goes back to the sale screen closed.
    forms::Instance<Frm_Sale>().PrinterPortOpen("End");
    Activated = false;
    SaveListLayout(*this);
}

void Frm_BeforeSale::Form_KeyDown(int& KeyCode, int Shift) {
    ListScreenKeys(KeyCode, Shift,
                   {[this] { BtnClose_Click(); }, [this] { BtnCancel_Click(); }, [this] { BtnSearch_Click(); }});
}

// The tag is cleared with the text, since a key left in it would go on filtering the list. The
// slip number box is not touched.
void Frm_BeforeSale::SearchClear() {
    TxtId.SetText("");
    TxtId.SetTag("");
    TxtName.SetText("");
    DT_Sdate.SetValue(sys::Now());
    DT_Edate.SetValue(sys::Now());
}

void Frm_BeforeSale::BtnSearch_Click() {
    // Turned off for the duration of the read, so a button event raised while the rows are
    // refilled starts no reprint; a failed read leaves it off.
    ListLoaded = false;
    ListLoaded = MeaChulListSelect();
}

// A slip number held in slipSearch_ takes the place of the box's text. The dates are sent along
// with it, so the procedure receives both conditions.
std::string Frm_BeforeSale::ListCall() const {
    return "EXEC Sp_POS_Select " + Arg("@mode", "매출조회", true) + Arg("@Admin_Code", vb::Trim(G_AdminCode)) +
           Arg("@Sale_Place", vb::Trim(G_SalePlaceCode)) + Arg("@user", vb::Trim(TxtId.Tag())) +
           Arg("@startDate", Date(DT_Sdate)) + Arg("@endDate", Date(DT_Edate)) +
           Arg("@Sl_No", vb::Trim(slipSearch_.empty() ? TxtSlno.Text() : slipSearch_));
}

// Replaces the grid's rows with the procedure's records and reports success. It does not set
// ListLoaded itself; Form_Load and BtnSearch_Click store the result there.
bool Frm_BeforeSale::MeaChulListSelect() {
    return sale_steps::WithErrorPath([&] {
        sale_steps::OpenMain();
        sale_steps::Select(ListCall());
        // Emptied after the query, so an error thrown by it leaves the former list in place.
        Sps.SetMaxRows(0);
        const RowFields field(
            G_AdoRs, {"Sl_No", "User_Name", "USer_ID", "MeaChul_Date", "Jumun_time", "S_name", "MeaChul_Amt",
                      "Subul_Kind_Name", "Subul_Kind", "AC_No", "Card_Cnt", "Cash_Cnt", "Point_Cnt", "i_cancel"});
        FillGridRows(Sps, G_AdoRs, [&](int row) {
            auto f = [&](size_t k) { return field[k].TextOrEmpty(); };
            // Turns a count into a check value: 3 card payments give "1", none gives "0".
            auto flag = [&](size_t k) { return field[k].NumberOrZero() > 0 ? "1" : "0"; };
            Sps.SetRowHeight(row, 26);
            Sps.SetText(1, row, f(kSlip));
            Emphasis(Sps, 1, row);
            Sps.SetText(2, row, f(kUser));
            // The user id travels in the cell's tag behind the visible name, as the kind code does
            // in column 6.
            Sps.SetCellTag(2, row, f(kUserId));
            Sps.SetText(3, row, f(kDate) + " " + f(kTime));
            Sps.SetText(4, row, f(kName));
            Sps.SetNumber(5, row, field[kAmount].NumberOrZero());
            Sps.SetText(6, row, f(kKindName));
            Sps.SetCellTag(6, row, f(kKind));
            Sps.SetText(7, row, vb::Trim(f(kAcNo)));
            Emphasis(Sps, 7, row);
            Sps.SetText(8, row, flag(kCard));
            Sps.SetText(9, row, flag(kCash));
            Sps.SetText(10, row, flag(kPoint));
            const std::string cancel = f(kCancel);
            // B is shown as a return, C as a cancellation and T as an exchange; other values leave
            // the cell empty.
            Sps.SetText(11, row, cancel == "B" ? "반품" : cancel == "C" ? "취소" : cancel == "T" ? "교환" : "");
            for (int col = 1; col <= 10; ++col) Sps.SetCellLock(col, row, true);
            // Emphasis left the current cell in column 7, so the row and column are set again
            // before the cell type is changed.
            Sps.SetRow(row);
            Sps.SetCol(kReprintCol);
            Sps.SetCellType(forms::CellType::Button);
            Sps.SetTypeButtonText("재발행");
        });
        sale_steps::CloseMain();
        return true;
    });
}

// Emptying the name removes the customer filter; otherwise the hidden key would go on limiting the
// list to a member no longer shown.
void Frm_BeforeSale::TxtName_Change() {
    if (!vb::Trim(TxtName.Text()).empty()) return;
    TxtId.SetText("");
    TxtId.SetTag("");
}

// Enter on a name opens the member finder as a modal dialog, so the code below Show runs once the
// cashier has answered.
void Frm_BeforeSale::TxtName_KeyDown(int& KeyCode, int /*Shift*/) {
    if (KeyCode != forms::vbKeyReturn || vb::Trim(TxtName.Text()).empty()) return;
    Frm_Comm_CodeFind& f = forms::Instance<Frm_Comm_CodeFind>();
    f.sQry =
        std::string("select isnull(M.MID,'') as MID, isnull(M.MName,'') as MNAMe, isnull(M.MTel,'') as MTel, ") +
        " isnull(M.MHp,'') as Mhp, isnull(M.Off_ID,'') as Off_ID, isnull(S.Sale_Place_Name,'') as Sale_Place_Name, " +
        " isnull(m.in_date,'') as in_date " +
        " from Comm_Member M left outer join comm_sale_place_m S on M.Admin_Code = S.Admin_Code " +
        " and m.MSalePlaceCode = S.Sale_Place_Code ";
    f.sWhere = "M.Admin_Code='" + db::SqlText(vb::Trim(G_AdminCode)) + "' and M.stts <> '9'";
    f.arrOption =
        "등록번호;M.MID;S|회원명;M.MNAMe;S|전화번호;M.MTel;S|핸드폰;M.Mhp;S|회원번호;M.Off_ID;S|회원아이디;M.On_ID;S";
    f.arrHeader = "등록번호, 회원명, 전화번호, 핸드폰, 회원번호, 등록매장, 등록일";
    // Option positions count from 0, so 1 selects the member name, the second entry of arrOption.
    f.OptionPos = 1;
    f.OptionStr = TxtName.Text();
    f.SetCaption("회원정보조회");
    f.Show(forms::vbModal);
    const CodeFindAnswer& answer = f.Answer();
    // The highest index read below is 4, so a shorter row is treated like no choice.
    if (!answer.Chosen() || answer.row.size() < 5) return;
    // The indexes follow the select list of sQry: 0 is the member key, 1 the name and 4 the member
    // number.
    TxtId.SetText(answer.Value(4));
    TxtName.SetText(answer.Value(1));
    // Set after the name, because a change event for a blank name would clear the tag again.
    TxtId.SetTag(answer.Value(0));
    if (!vb::Trim(TxtId.Text()).empty()) MeaChulListSelect();
}

void Frm_BeforeSale::TxtSlno_Click() {
    TxtSlno.SetSelStart(0);
    TxtSlno.SetSelLength(static_cast<int>(vb::Len(TxtSlno.Text())));
    TxtSlno.SetFocus();
}

void Frm_BeforeSale::TxtSlno_KeyDown(int& KeyCode, int /*Shift*/) {
    if (KeyCode != forms::vbKeyReturn || vb::Trim(TxtSlno.Text()).empty()) return;
    // ㅒㅆ is what the O and T keys with Shift give in Hangul mode. The text is cut to 14 characters
    // after the replacement: "ㅒㅆ123456789012" becomes "OT123456789012".
    slipSearch_ = vb::Left(vb::Replace(TxtSlno.Text(), "ㅒㅆ", "OT"), 14);
    MeaChulListSelect();
    // Cleared at once, or each later search would still be limited to this slip.
    slipSearch_.clear();
    TxtSlno.SetText("");
}

// The list closes only when the sale screen reports that it took the sale; otherwise it stays open
// for another choice. Row numbers below 1, such as the header's, are ignored.
void Frm_BeforeSale::LoadSaleRow(int row) {
    if (Sps.MaxRows() == 0 || row < 1 || row > Sps.MaxRows()) return;
    if (forms::Instance<Frm_Sale>().DataSelect_MeaChul_info(vb::Trim(Sps.GetText(1, row)))) Unload();
}

void Frm_BeforeSale::Sps_ButtonClicked(int Col, int Row, int /*ButtonDown*/) {
    if (Col != kReprintCol || !ListLoaded) return;
    ReprintRow(Row);
}

// Asks which copies are wanted, reads the slip's payment kinds, lets ReprintPlan turn them into
// calls and runs these in order. Each step that fails or has nothing to do ends the reprint before
// the cash drawer is opened.
void Frm_BeforeSale::ReprintRow(int row) {
    if (row < 1 || row > Sps.MaxRows()) return;
    // Without a printer there is nothing to choose copies for: the cashier
    // is told at every reprint asked for.
    if (!PrinterKindPrints(G_PrinterKind)) {
        TellNoPrinterForReprint();
        return;
    }
    G_ReceptCopyGubun = "A";
    // Yes gives "C", the customer copy only; any other answer gives "A".
    G_ReceptCopyGubun = forms::MsgBox(orders_text::kCustomerCopyOnlyAsk, forms::vbYesNo + forms::vbInformation,
                                      orders_text::kCustomerCopyOnlyTitle) == forms::vbYes
                            ? "C"
                            : "A";
    const std::string slip = vb::Trim(Sps.GetText(1, row));
    std::string joined;
    const bool read = sale_steps::WithErrorPath([&] {
        sale_steps::OpenMain();
        sale_steps::Select(PaymentKindsSql(slip));
        // The trimmed kinds of all payment rows are strung together without a separator, and
        // KindOfPayments judges the slip from that one string.
        for (; !G_AdoRs.Eof(); G_AdoRs.MoveNext()) joined += vb::Trim(G_AdoRs["Subul_Kind"].TextOrEmpty());
        sale_steps::CloseMain();
        return true;
    });
    if (!read) return;
    const std::vector<ReprintCall> calls =
        ReprintPlan(G_PrinterKind, G_CardUseYN, G_ReceptCopyGubun, KindOfPayments(joined));
    // An empty plan returns here, so the drawer stays shut when nothing will be printed.
    if (calls.empty()) return;
    Frm_Sale& sale = forms::Instance<Frm_Sale>();
    sale.CashDrawerOpen();
    sale_steps::WithErrorPath([&] {
        // The calls share one error path: an exception in one ends the loop, and the calls after
        // it are not run.
        for (const ReprintCall& c : calls) RunReprintCall(c, slip);
        return true;
    });
}

}  // namespace orders
