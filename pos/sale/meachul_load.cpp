// A finished sale back on the sale screen (for its cancellation or refund):
// DataSelect_MeaChul_info reads the whole slip first and replaces the screen
// only when the slip was read in full; a slip that is not there, or a read
// that fails, leaves the open sale as it was.
#include <vector>

#include "platform/db/sql_text.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/globals.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"
#include "pos/sale/sale_messages.h"
#include "pos/sale/step_errors.h"

namespace {

// Gives one row per slip line with the slip's header fields repeated on each, in Seq order, which
// becomes the grid's row order. The inner join of header and lines means a header without lines
// gives no rows, and the caller then reports the slip as not found. The other tables are outer
// joins, so a missing supplier, purchase or goods record does not drop a line.
std::string SlipQuery(const std::string& slip) {
    const std::string admin = db::SqlText(vb::Trim(G_AdminCode));
    return std::string("select G.G_name as JName, X.Name as subulKind_Name, T.Admin_Code, T.Sl_no, T.Seq, ") +
           " isnull((select User_id from Sale_MeachulM where Admin_Code = T.Admin_Code and Sl_no = T.Sl_no),'') as USer_ID, " +
           " T.ChangGo_Code, T.subul_kind as Subul_Kind, T.G_Code as Scode, isnull(T.G_OnCode,'') as SOncode, " +
           " isnull(GD.G_OnCode,'') as styleNo, T.G_name as Sname, T.G_Stand, T.G_Color, T.G_Opt, " +
           " T.G_Multiopt as G_MultiOpt, T.G_Price, isnull(T.PanMeaDanGa,0) as PanMeaDanGa, T.G_Qty, " +
           " T.J_Beasong as JCode, T.M_no as M_No, T.stts as Stts, isnull(T.BS_Qty,0) as BS_Qty, " +
           " (select Name from Comm_Codex where Admin_Code = T.Admin_Code and Kind = '010' and Code = T.ChangGo_Code) as ChangGo_Name, " +
           " isnull((select top 1 G_JeaJoChe from Comm_Goods where Admin_Code = T.Admin_Code and G_Code = T.G_Code),'') as G_JeaJoChe, " +
           " isnull(GT.stts,'0') as GT_Stts, isnull(T.JorderNum,'') + isnull(T.JOrderNum_Seq,'') as JorderNum, " +
           " isnull(M.OffSet_Sl_No,'') as Offset_Sl_No, isnull(M.vatYN,'') as vatYN " +
           " from Sale_MeaChulM M inner join Sale_MeaChulT T on M.Admin_Code = T.Admin_Code and M.Sl_No = T.Sl_No " +
           " left outer join Comm_GereaChei G on T.J_Beasong = G.G_code and T.Admin_Code = G.Admin_Code " +
           // The kind's name is looked up in the join: a line whose kind has
           // no name still belongs to the sale (a cancellation takes it too).
           " left outer join Comm_CodeX X on T.subul_kind = X.Code and T.Admin_Code = X.Admin_Code and X.Kind = '002' " +
           " left outer join IpGo_GumeaM GM on T.Admin_Code = GM.Admin_Code and T.Sl_No = GM.Sl_No " +
           "   and GM.GuMeaCom_Code = T.J_Beasong and GM.stts <> '9' " +
           " left outer join IpGo_GumeaT GT on GM.Admin_Code = GT.Admin_Code and GT.Gumea_No = GM.Gumea_No " +
           "   and GT.seq = T.seq and GT.stts <> '9' " +
           " left outer join Comm_Goods GD on T.Admin_Code = GD.Admin_Code and T.G_Code = GD.G_code " +
           " where T.Admin_Code = '" + admin + "' and T.Sl_no = '" + db::SqlText(slip) + "' " + " order by T.Seq ";
}

// One stored line as the grid shows it.
struct SlipLine {
    // The sequence number and the codes end up in cell tags, the names in the cells' text. Prices
    // stay here as stored; the sign of a return is applied only when the grid is filled.
    std::string seq, changGoCode, changGoName, kindCode, kindName, goodsCode, barcode, ownCode, name, standard, maker;
    double qty = 0, price = 0, listPrice = 0;
};

// The whole slip is gathered here before the screen is touched, so a read that breaks off halfway
// leaves nothing to undo.
struct Slip {
    std::string number, member, offset, vatYN;
    std::vector<SlipLine> lines;
};

}  // namespace

// Answers true only when the slip has replaced the screen. False covers a failed read, a blank or
// unknown number, and a cashier who keeps the open sale; in those cases the grid's lines are
// untouched.
bool Frm_Sale::DataSelect_MeaChul_info(const std::string& SlNo) {
    const std::string slipNo = vb::Trim(SlNo);
    Slip slip;
    const bool ok = sale_steps::WithErrorPath([&] {
        // A blank number skips the database and counts as a read without error; the empty line
        // list then leads to the not-found message below.
        if (slipNo.empty()) return true;
        sale_steps::OpenMain();
        sale_steps::Select(SlipQuery(slipNo));
        for (; !G_AdoRs.Eof(); G_AdoRs.MoveNext()) {
            // The header fields are the same on every row, so they are taken once, while no line
            // has been stored yet.
            if (slip.lines.empty()) {
                slip.number = G_AdoRs["Sl_no"].TextOrEmpty();
                slip.member = G_AdoRs["USer_ID"].TextOrEmpty();
                slip.offset = G_AdoRs["Offset_Sl_No"].TextOrEmpty();
                slip.vatYN = G_AdoRs["vatYN"].TextOrEmpty();
            }
            SlipLine l;
            l.seq = G_AdoRs["Seq"].TextOrEmpty();
            l.changGoCode = G_AdoRs["ChangGo_Code"].TextOrEmpty();
            l.changGoName = G_AdoRs["ChangGo_Name"].TextOrEmpty();
            l.kindCode = G_AdoRs["Subul_Kind"].TextOrEmpty();
            l.kindName = G_AdoRs["subulKind_Name"].TextOrEmpty();
            l.goodsCode = G_AdoRs["Scode"].TextOrEmpty();
            l.barcode = G_AdoRs["SOncode"].TextOrEmpty();
            l.ownCode = G_AdoRs["styleNo"].TextOrEmpty();
            l.name = G_AdoRs["Sname"].TextOrEmpty();
            l.standard = G_AdoRs["G_Stand"].TextOrEmpty();
            l.maker = G_AdoRs["G_JeaJoChe"].TextOrEmpty();
            l.qty = G_AdoRs["G_Qty"].NumberOrZero();
            l.price = G_AdoRs["G_Price"].NumberOrZero();
            l.listPrice = G_AdoRs["PanMeaDanGa"].NumberOrZero();
            slip.lines.push_back(std::move(l));
        }
        sale_steps::CloseMain();
        return true;
    });
    if (!ok) return false;
    if (slip.lines.empty()) {
        // Nothing to cancel; the open sale stays on screen.
        BtnCardCancel.SetVisible(false);
        forms::MsgBox(sale_text::kSlipNotFound);
        return false;
    }
    // Lines of an open sale not yet paid are lost only when the cashier says so.
    if (!ConfirmReplaceOpenSale()) return false;

    // The slip was read whole: it replaces the screen.
    sps.SetMaxRows(0);
    // Grid rows count from 1, and the grid grows by one row before that row's cells are written.
    int row = 0;
    for (const SlipLine& l : slip.lines) {
        ++row;
        sps.SetMaxRows(row);
        sps.SetRowHeight(row, 25);
        // Marks the line as one already in the database; EditRule in the pickers turns this state
        // into Changed, and a line being filled into New.
        SetRowState(sps, row, RowState::Stored);
        const std::pair<int, const std::string*> texts[] = {
            {Col(SaleCol::GoodsCode), &l.goodsCode}, {Col(SaleCol::Barcode), &l.barcode},
            {Col(SaleCol::OwnCode), &l.ownCode},     {Col(SaleCol::Name), &l.name},
            {Col(SaleCol::Standard), &l.standard},   {Col(SaleCol::Maker), &l.maker},
            {Col(SaleCol::Kind), &l.kindName},       {Col(SaleCol::Warehouse), &l.changGoName}};
        for (const auto& [col, text] : texts) sps.SetText(col, row, *text);
        // The tags carry what the cells do not show: the line's stored sequence number under the
        // barcode, and the codes behind the kind and warehouse names.
        sps.SetCellTag(Col(SaleCol::Barcode), row, l.seq);
        sps.SetCellTag(Col(SaleCol::Kind), row, l.kindCode);
        sps.SetCellTag(Col(SaleCol::Warehouse), row, l.changGoCode);
        // Returns carry their amounts negated.
        const double sign = vb::Left(l.kindCode, 2) == "21" ? -1 : 1;
        // The quantity keeps its stored sign and only the prices turn. A line of a kind starting
        // with "21", with quantity 2 and price 4,200, shows 2, -4,200 and an amount of -8,400.
        sps.SetNumber(Col(SaleCol::Qty), row, l.qty);
        sps.SetNumber(Col(SaleCol::Price), row, sign * l.price);
        sps.SetNumber(Col(SaleCol::ListPrice), row, sign * l.listPrice);
        sps.SetNumber(Col(SaleCol::Amount), row, sign * l.price * l.qty);
        sps.SetNumber(Col(SaleCol::ListAmount), row, sign * l.listPrice * l.qty);
        // Locks each column numbered from GoodsCode to Amount, so the loop depends on the order of
        // the SaleCol values.
        for (int col = Col(SaleCol::GoodsCode); col <= Col(SaleCol::Amount); ++col) sps.SetCellLock(col, row, true);
    }
    // Only "N" counts as untaxed; an empty or other value gets the blue (과) marking.
    const bool untaxed = slip.vatYN == "N";
    // The tag holds the bare number, and a filled tag is what marks the sale as finished for the
    // hold, discount and picker buttons and for ConfirmReplaceOpenSale. The caption adds the tax
    // marking, and PaymentClick refuses a new payment while it is filled.
    LblSlNo.SetTag(slip.number);
    LblSlNo.SetCaption(slip.number + (untaxed ? "(비)" : "(과)"));
    LblSlNo.SetForeColor(untaxed ? forms::RGB(255, 0, 0) : forms::RGB(0, 0, 255));
    BtnBoRyu.SetTag("");

    // A slip without a member must clear the labels, or the member and grade discount of the sale
    // shown before would stay with it.
    if (!slip.member.empty())
        DataSelectMmberInfo(slip.member);
    else
        MemberLabelsClear();
    // Comes after all rows are in place, because the total is made from the lines and
    // BtnCardCancel_Click sends the total box's figure with its request.
    AmtSum();

    // A slip that already has an offsetting one is still shown and the answer is still true, but
    // the cancel button is hidden and the cashier is told the other slip's number.
    if (slip.offset.empty()) {
        BtnCardCancel.SetVisible(true);
    } else {
        BtnCardCancel.SetVisible(false);
        forms::MsgBox(sale_text::CancelSlipExists(LblSlNo.Tag(), slip.offset), forms::vbInformation,
                      sale_text::kCancelSlipExistsTitle);
    }
    return true;
}

// Has to be asked before the grid is emptied and the slip label is overwritten, since it judges
// the open sale by both.
bool Frm_Sale::ConfirmReplaceOpenSale() {
    // A finished sale on screen is stored already; an empty grid has nothing.
    if (sps.MaxRows() == 0 || !vb::Trim(LblSlNo.Tag()).empty()) return true;
    // Any answer other than Yes keeps the open sale.
    return forms::MsgBox(sale_text::kReplaceUnsavedAsk, forms::vbYesNo + forms::vbQuestion,
                         sale_text::kReplaceUnsavedTitle) == forms::vbYes;
}
