// The hold: master and lines of the open order in one transaction.
#include "pos/orders/held_save.h"

#include "platform/db/sql_text.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"
#include "platform/sys/clock.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/globals.h"
#include "pos/orders/orders_messages.h"
#include "pos/orders/transaction.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"

namespace orders {
namespace {

// Strips the thousands commas first, because Val stops reading at a comma and would turn "1,250"
// into 1; the rounding format then gives "1250". Empty text comes out as "0".
std::string Whole(const std::string& text) { return vb::Format(vb::Val(vb::Replace(text, ",", "")), "###0"); }

}  // namespace

std::string HeldMasterCall() {
    Frm_Sale& s = forms::Instance<Frm_Sale>();
    // One clock reading serves both the date and the time argument, so a hold made around midnight
    // cannot pair one day's date with the other day's time.
    const vb::Date now = sys::Now();
    // The arguments carry no parameter names, so position alone binds them: adding, dropping or
    // moving one shifts the rest.
    const std::string args[] = {G_AdminCode,
                                vb::Trim(s.BtnBoRyu.Tag()),
                                vb::Trim(G_SalePlaceCode),
                                vb::Trim(G_UserID),
                                vb::Format(now, "yyyy-mm-dd"),
                                vb::Format(now, "hh:mm:ss"),
                                "POS",
                                vb::Trim(s.LblOffID.Tag()),
                                vb::Trim(s.LblOffName.Caption()),
                                vb::Trim(Whole(s.TxtAmt.Text())),
                                "",
                                "",
                                G_UserID + "보류전표",
                                "",
                                "0"};
    std::string sql = "Moriq_Sp_SALE_MEACHULM_POS_BORYU_SAVE ";
    for (size_t i = 0; i < std::size(args); ++i) sql += (i ? "," : "") + db::SqlQuoted(args[i]);
    return sql;
}

std::string HeldLineCall(const std::string& brNo, int row) {
    forms::Spread& g = forms::Instance<Frm_Sale>().sps;
    // A warehouse or kind cell shows its text and keeps a code in the cell tag, which is why those
    // two columns are read twice, code first.
    auto text = [&](int col) { return vb::Trim(g.GetText(col, row)); };
    auto code = [&](int col) { return vb::Trim(g.GetCellTag(col, row)); };
    const std::string args[] = {G_AdminCode,
                                brNo,
                                G_SalePlaceCode,
                                G_UserID,
                                vb::Format(sys::Now(), "yyyy-mm-dd"),
                                code(Col(SaleCol::Warehouse)),
                                text(Col(SaleCol::Warehouse)),
                                code(Col(SaleCol::Kind)),
                                text(Col(SaleCol::Kind)),
                                text(Col(SaleCol::Barcode)),
                                text(Col(SaleCol::GoodsCode)),
                                text(Col(SaleCol::Name)),
                                text(Col(SaleCol::Standard)),
                                text(Col(SaleCol::Maker)),
                                vb::Trim(Whole(g.GetText(Col(SaleCol::Price), row))),
                                vb::Trim(Whole(g.GetText(Col(SaleCol::ListPrice), row))),
                                vb::Trim(Whole(g.GetText(Col(SaleCol::Qty), row))),
                                "0"};
    std::string sql = "Moriq_Sp_SALE_MEACHULT_POS_BORYU_SAVE ";
    for (size_t i = 0; i < std::size(args); ++i) sql += (i ? "," : "") + db::SqlQuoted(args[i]);
    return sql;
}

// Runs the master call, the delete and the lines in that order, because the last two need the
// number the master call answers. brNo lives outside the lambda so that it is still there after
// the commit.
bool HeldOrderSave() {
    Frm_Sale& s = forms::Instance<Frm_Sale>();
    std::string brNo;
    const bool ok = InTransaction([&] {
        db::Recordset rs = TxQuery(HeldMasterCall());
        if (!rs.Eof()) brNo = vb::Trim(rs.Fields(0).TextOrEmpty());
        if (brNo.empty()) {
            // Lines under an empty number would be lost: nothing is kept.
            forms::MsgBox(orders_text::kNoHeldNumber, forms::vbInformation, orders_text::kHoldFailedTitle);
            return false;
        }
        // Clears the lines stored under this number before the grid is written again; otherwise a
        // repeated hold would leave the earlier lines beside the new ones, including those since
        // removed from the grid.
        TxExecute("Delete from Sale_MeachulT_Pos_Boryu where admin_code = " + db::SqlQuoted(G_AdminCode) +
                  " and br_no = " + db::SqlQuoted(brNo) + " ");
        // Grid rows count from 1; a grid with no rows stores the master alone.
        for (int row = 1; row <= s.sps.MaxRows(); ++row) TxExecute(HeldLineCall(brNo, row));
        return true;
    });
    // Set only after the commit, so a failed hold never leaves the button carrying a number that
    // was rolled back.
    if (ok) s.BtnBoRyu.SetTag(brNo);
    return ok;
}

}  // namespace orders
