// The stock search with its total row, the movements of the selected row and
// the goods finder of the stock screen.
#include "platform/db/sql_text.h"
#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"
#include "platform/vb/error.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/code_find.h"
#include "pos/foundation/database.h"
#include "pos/foundation/error_path.h"
#include "pos/foundation/globals.h"
#include "pos/foundation/grid_fill.h"
#include "pos/foundation/lookups.h"
#include "pos/reports/frm_jego_state.h"
#include "pos/reports/frm_sijea_texts.h"
#include "pos/sale/sale_line.h"

namespace {

// The three colour bytes are equal, so the grey is the same whether the value is read in
// red-green-blue or blue-green-red order.
constexpr forms::Color kTotalBack = 0x00E0E0E0;

// Turns an error left pending in vb::Err into a thrown vb::Error. It runs straight after DbSelect,
// so that a failed statement leaves the body before G_AdoRs is read.
void RaisePending() {
    if (vb::Err) throw vb::Error(vb::Err.Number, vb::Err.Description);
}

// The stock search's columns, in the order of the names it reads them by.
enum : size_t { kCode, kName, kStand, kMaker, kStore, kStoreName, kQty, kYQty, kGYQty, kAmount, kBase, kCost };

// The companies that never see a stock unit cost.
bool HidesUnitCost(const std::string& admin) { return admin == "qoravendul" || admin == "pmz4170" || admin == "ruvet"; }

// Moves the grid's current column and row to the cell before styling it. With grey false the back
// colour is left as it is, not reset.
void Style(forms::Spread& g, int col, int row, bool bold, bool grey) {
    g.SetCol(col);
    g.SetRow(row);
    g.SetFontBold(bold);
    if (grey) g.SetCellBackColor(kTotalBack);
}

}  // namespace

// Runs two queries in turn: the company's cost method from the management database, then the stock
// procedure on the main database, which takes that method as an argument. Rows are summed while
// they are filled, and the total row is appended afterwards.
bool Frm_JeGo_State::JeGoStateSelect() {
    const std::string store = SalePlaceCode();
    if (store.empty()) {
        forms::MsgBox(report_text::kChooseStoreFirst);
        return false;
    }
    // The body opens G_AdoManage itself, hence close_manage. A throw skips the pointer reset at
    // the end of the body, so on_failure restores the pointer instead.
    foundation::ErrorPathOptions options;
    options.close_manage = true;
    options.on_failure = [] { forms::Screen.SetMousePointer(forms::vbDefault); };
    return foundation::WithErrorPath(
        [&] {
            // The hourglass from the first statement on: the first search
            // of a run also opens the databases.
            forms::Screen.SetMousePointer(forms::vbHourglass);
            // This default stands when the company has no row; a NULL method already comes back as
            // '0' from the statement itself.
            std::string method = "0";
            G_AdoManage.Open(G_ConnManage);
            G_AdoCmd.ActiveConnection = &G_AdoManage;
            G_AdoCmd.CommandText = JeGoWonGaSql(G_AdminCode);
            G_AdoCmd.CommandTimeout = 100;
            G_AdoCmd.CommandType = db::adCmdText;
            G_AdoRs = G_AdoCmd.Execute();
            if (!G_AdoRs.Eof()) method = G_AdoRs["WonGa_Calc_Method"].Text();
            // G_AdoRs is reused by the stock search below, so the method has been copied into a
            // string before this connection closes.
            G_AdoManage.Close();

            JeGoStateArgs a = Args();
            a.wonGaMethod = method;
            G_Sql = JeGoStateSql(a);
            G_AdoMain.Open(G_ConnMain);
            DbSelect(G_Sql, 100);
            RaisePending();

            double qty = 0, yqty = 0, gyqty = 0, amount = 0;
            // The old rows go only after the statement has succeeded; a failed search leaves the
            // previous result on screen.
            sps.SetMaxRows(0);
            // The names must keep the order of the enum above: field[kQty] is index 6 and so reads
            // "Qty". A new column needs an entry at the same place in both.
            const RowFields field(G_AdoRs, {"G_Code", "G_Name", "G_Stand", "G_JeaJoChe", "ChangGo_Code", "ChangGo_Name",
                                            "Qty", "YQty", "GYQty", "JeGo_ChongAig", "G_GiJunJeaGo", "JeGo_DanGa"});
            FillGridRows(sps, G_AdoRs, [&](int r) {
                sps.SetRowHeight(r, 14);
                // Must come before JeGoStateFormat, which ignores a row in any other state.
                SetRowState(sps, r, RowState::Stored);
                sps.SetText(1, r, field[kCode].Text());
                sps.SetText(2, r, field[kName].Text());
                sps.SetText(3, r, field[kStand].Text());
                sps.SetText(4, r, field[kMaker].Text());
                sps.SetText(5, r, field[kStore].Text());
                sps.SetText(6, r, field[kStoreName].Text());
                const double q = vb::Val(field[kQty].Text());
                const double y = vb::Val(field[kYQty].Text());
                const double gy = vb::Val(field[kGYQty].Text());
                const double amt = vb::Val(field[kAmount].Text());
                sps.SetNumber(7, r, q);
                sps.SetNumber(8, r, y);
                sps.SetNumber(9, r, vb::Val(field[kBase].Text()));
                sps.SetNumber(10, r, gy);
                sps.SetNumber(11, r, HidesUnitCost(G_AdminCode) ? 0 : vb::Val(field[kCost].Text()));
                sps.SetNumber(12, r, amt);
                // The procedure's own summary rows (warehouse "xxx") repeat the
                // rows above them; the total counts every goods row once.
                const bool summary = vb::Trim(field[kStore].Text()) == "xxx";
                // This call blanks the "xxx" marker in the grid, which is why the summary test
                // reads the recordset field and not column 5.
                JeGoStateFormat(r);
                if (!summary) {
                    qty += q;
                    yqty += y;
                    gyqty += gy;
                    amount += amt;
                }
            });
            G_AdoMain.Close();
            forms::Screen.SetMousePointer(forms::vbDefault);

            // The total goes one row below the data, or into row 1 with zeros when nothing was
            // found. If two goods rows hold 5 and 3 and a summary row repeats 8, the quantity
            // shown is 8, not 16. Its empty goods code makes JeGoSuBulSelect clear the movements
            // when the row is selected.
            const int t = sps.MaxRows() + 1;
            sps.SetMaxRows(t);
            sps.SetRowHeight(t, 14);
            sps.SetText(1, t, "");
            sps.SetText(2, t, "총  계");
            sps.SetNumber(7, t, qty);
            sps.SetNumber(8, t, yqty);
            sps.SetNumber(10, t, gyqty);
            sps.SetNumber(12, t, amount);
            for (int c = 1; c <= sps.MaxCols(); ++c) Style(sps, c, t, true, true);
            return true;
        },
        options);
}

void Frm_JeGo_State::JeGoStateFormat(int Row) {
    if (RowStateOf(sps, Row) != RowState::Stored) return;
    if (sps.GetText(5, Row) != "xxx") {
        // On a goods row only columns 11 and 12, unit cost and amount, turn grey; a summary row
        // turns grey throughout.
        for (int c = 1; c <= 12; ++c) Style(sps, c, Row, true, c >= 11);
    } else {
        for (int c = 1; c <= 12; ++c) Style(sps, c, Row, true, true);
        // The marker is for the program and is not shown. Once it is blank, selecting this row
        // sends an empty warehouse code to the movements procedure.
        sps.SetText(5, Row, "");
        sps.SetText(6, Row, "");
    }
}

// Moving sideways within a row does not query again, and a NewRow of 0 or less is no data row.
void Frm_JeGo_State::sps_LeaveCell(int /*Col*/, int Row, int /*NewCol*/, int NewRow, bool& /*Cancel*/) {
    if (NewRow != Row && NewRow > 0) JeGoSuBulSelect(NewRow);
}

// Fills the movements grid for one stock row, using its goods code from column 1 and its warehouse
// from column 5. A row past the end or without a goods code empties the grid and counts as
// success, without touching the database.
bool Frm_JeGo_State::JeGoSuBulSelect(int Row) {
    const bool daiPyo = chk_DaiPyo_Apply.Value() != 0;
    const std::string code = Row <= sps.MaxRows() ? sps.GetText(1, Row) : std::string();
    if (code.empty()) {
        spsSuBul.SetMaxRows(0);
        return true;
    }
    return foundation::WithErrorPath([&] {
        G_Sql = JeGoSuBulSql(daiPyo, G_AdminCode, code, vb::Trim(sps.GetText(5, Row)));
        G_AdoMain.Open(G_ConnMain);
        DbSelect(G_Sql, 100);
        RaisePending();
        spsSuBul.SetMaxRows(0);
        while (!G_AdoRs.Eof()) {
            const int r = spsSuBul.MaxRows() + 1;
            spsSuBul.SetMaxRows(r);
            spsSuBul.SetRowHeight(r, 14);
            SetRowState(spsSuBul, r, RowState::Stored);
            // The counter runs on through both loops: the six texts fill columns 1 to 6 and the
            // three quantities 7 to 9, so the order of the names is the order of the columns.
            int c = 1;
            for (const char* col : {"Subul_Date", "Subul_GuBun", "JNO", "Ger_Name", "ChangGo_Code", "ChangGo_Name"})
                spsSuBul.SetText(c++, r, G_AdoRs[col].Text());
            for (const char* col : {"IpGo_Qty", "ChulGo_Qty", "BS_Qty"})
                spsSuBul.SetNumber(c++, r, vb::Val(G_AdoRs[col].Text()));
            JeGoSuBulFormat(r);
            G_AdoRs.MoveNext();
        }
        G_AdoMain.Close();
        return true;
    });
}

// Blanks zero quantities so that only the side that moved stands out: a row with 10 received and
// nothing else shows 10 in column 7 and leaves 8 and 9 empty.
void Frm_JeGo_State::JeGoSuBulFormat(int Row) {
    if (RowStateOf(spsSuBul, Row) != RowState::Stored) return;
    for (int c : {1, 2, 3, 4, 6, 7, 8, 9}) Style(spsSuBul, c, Row, true, false);
    for (int c : {7, 8, 9})
        if (spsSuBul.GetNumber(c, Row) == 0) spsSuBul.SetText(c, Row, "");
}

// Emptying the name also drops the goods code and the remembered name, so no invisible goods
// choice stays behind an empty box.
void Frm_JeGo_State::txtG_Name_Change() {
    if (vb::Trim(txtG_Name.Text()).empty()) {
        txtG_Code.SetText("");
        goodsName_.clear();
    }
}

// Selects the whole name, so that typing replaces it.
void Frm_JeGo_State::txtG_Name_Click() {
    txtG_Name.SetSelStart(0);
    txtG_Name.SetSelLength(static_cast<int>(vb::Len(txtG_Name.Text())));
    txtG_Name.SetFocus();
}

// Text typed but never confirmed through the finder gives way to the last chosen name, which keeps
// the visible name in step with txtG_Code. With no goods chosen the box becomes empty.
void Frm_JeGo_State::txtG_Name_LostFocus() {
    if (!txtG_Name.Text().empty() && txtG_Name.Text() != goodsName_) txtG_Name.SetText(goodsName_);
}

void Frm_JeGo_State::txtG_Name_KeyDown(int& KeyCode, int /*Shift*/) {
    if (KeyCode != forms::vbKeyReturn) return;
    const std::string typed = txtG_Name.Text();
    if (vb::Trim(typed).empty()) {
        forms::MsgBox(report_text::kEnterGoodsCondition, forms::vbInformation, report_text::kGoodsQueryTitle);
        return;
    }
    forms::DoEvents();
    auto& f = forms::Instance<Frm_Comm_CodeFind>();
    f.sQry = std::string(
                 "select G.G_code, ISNULL(A.BarCode, '') AS BarCode, G.G_name, isnull(G.G_Stand,'') , "
                 "isnull(G.stts, '0') as stts /*, isnull(G.G_Dn1,0)*/ from Comm_Goods G ") +
             "Inner Join Comm_Goods_InterCode A On (A.admin_code=G.admin_code and A.G_Code=G.G_Code)";
    f.sWhere = "G.Admin_Code='" + db::SqlText(G_AdminCode) + "' and G.UM_GUBUN = 'Y' ";
    f.arrOption = "코드;G.G_Code;S|자체코드;A.BarCode;S|상품명;G.G_Name;S";
    f.arrHeader = "코드,자체코드,상품명,규격,단가";
    f.Exta_Btn_Caption = "상품등록";
    // Positions count the arrOption entries from 0: goods code, own code, name. So "abc" searches
    // names, "9801234" goods codes and "12345" own codes.
    if (!vb::IsNumeric(typed))
        f.OptionPos = 2;
    else if (vb::Left(typed, 3) == "980")
        f.OptionPos = 0;
    else if (vb::Left(typed, 3) != "880")
        f.OptionPos = 1;
    f.OptionStr = typed;
    f.SetCaption("상품코드조회");
    f.Show(forms::vbModal);
    // Closing the finder without a choice keeps the earlier goods code; the typed text is put
    // right when the box loses focus.
    if (!f.Answer().Chosen()) return;
    txtG_Code.SetText(f.Answer().Value(0));
    // Value(2) is the third column of sQry, the goods name. It is remembered before the box is
    // set, so the LostFocus check finds the two equal.
    goodsName_ = f.Answer().Value(2);
    txtG_Name.SetText(goodsName_);
}
