// The sale header (Sale_MeaChulM, 25 columns) and its lines (one procedure
// call per new grid row, which then shows "UU").
#include "platform/db/sql_text.h"
#include "platform/sys/clock.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/amounts.h"
#include "pos/foundation/globals.h"
#include "pos/posting/posting.h"
#include "pos/posting/posting_db.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"

namespace posting {

// Leaves any failure pending in vb::Err with its number, because HeaderWithFreshNumberOnce draws a
// new slip number and calls this again only on an integrity violation. The slip is therefore read
// from SaleSlip() on each call, not from the handed sale, whose number would collide again.
bool MeaChulMInsert() {
    return detail::AsStep([] {
        const SaleToPost& posted = detail::Posted();
        const SaleHeader& sale = posted.sale;
        const std::string today = vb::Format(sys::Now(), "yyyy-mm-dd");
        // Any positive card amount makes the whole sale "C", even when the rest was paid another
        // way; a card amount of 0 gives "B".
        const std::string cardKind = AmountOf(posted.payment.cardAmt) > 0 ? "C" : "B";
        const std::string subul = posted.lines.empty() ? "" : vb::Trim(posted.lines.front().kindCode);
        std::string s =
            "insert into Sale_MeaChulM(Admin_Code, Sl_No, Site_Code, MeaChul_date, Jumun_Gu, Comp_no, "
            "user_id, User_name, MeaChul_Amt, Beasong_Stts, Beasong_date, ipKum_Stts, ipKum_Gu, "
            "ipkum_date, Subul_kind, Pakage_Gu, Jumun_Route, stts, Remk, Sale_Place, vatYN, Jumun_Date, "
            "Jumun_Time, in_user, in_date)";
        // MeaChul_date is the business date, the clock shifted by G_CloseTime minutes, as in the
        // slip number; the other dates follow the clock. With a shift of -120, a sale at 01:00 is
        // booked on the previous day.
        s += " values(" + db::SqlQuoted(vb::Trim(G_AdminCode)) + ", " + db::SqlQuoted(vb::Trim(detail::SaleSlip())) +
             ", '', " + db::SqlQuoted(vb::Format(BusinessDate(), "yyyy-mm-dd")) + ", 'POS', " +
             db::SqlQuoted(G_PosGereaCheCode) + ", " + db::SqlQuoted(vb::Trim(sale.memberId)) + ", " +
             db::SqlQuoted(vb::Trim(sale.memberName)) + ", " + db::SqlQuoted(vb::Format(sale.total, "###0")) +
             ", '', " + db::SqlQuoted(today) + ", '001', " + db::SqlQuoted(cardKind) + ", " + db::SqlQuoted(today) +
             ", " + db::SqlQuoted(subul) + ", '0', 'POS', '0', 'POS 매출', " + db::SqlQuoted(G_SalePlaceCode) + ", " +
             db::SqlQuoted(posted.payment.vat ? "Y" : "N") + ", " +
             db::SqlQuoted(vb::Format(sys::Now(), "yyyy-mm-dd")) + ", " +
             db::SqlQuoted(vb::Format(sys::Now(), "hh:mm:ss")) + ", " + db::SqlQuoted(vb::Trim(G_UserID)) + ", " +
             db::SqlQuoted(vb::Format(sys::Now(), "yyyy-mm-dd hh:mm:ss")) + ")";
        detail::Exec(s);
        // Set only after the insert succeeded, and through the same "###0" rounding as the stored
        // text, since AddsUp compares the three amounts with plain equality.
        detail::Written().header = vb::Val(vb::Format(sale.total, "###0"));
        detail::CloseMain();
    });
}

// Stops at the first failing line; the rows already marked stay in MarkedRows, from which Fail
// sets them back to New.
bool MeaChulTInsert() {
    return detail::AsStep([] {
        forms::Spread& grid = detail::Sale().sps;
        for (const SaleLine& l : detail::Posted().lines) {
            if (l.state != RowState::New) continue;
            // Price and quantity go into the statement unquoted, so they must be plain whole
            // numbers without separators.
            const std::string price = vb::Format(vb::Trim(l.price), "###0");
            const std::string qty = vb::Format(vb::Trim(l.qty), "###0");
            std::string s = "Moriq_Sp_Sale_MeaChulT_POS_Insert " + db::SqlQuoted(G_AdminCode) + "," +
                            db::SqlQuoted(vb::Trim(detail::SaleSlip())) + "," +
                            db::SqlQuoted(vb::Trim(l.warehouseCode)) + "," + db::SqlQuoted(vb::Trim(l.kindCode)) + "," +
                            db::SqlQuoted(vb::Trim(l.goodsCode)) + "," + db::SqlQuoted(vb::Trim(l.barcode)) + "," +
                            db::SqlQuoted(vb::Trim(l.name)) + "," + db::SqlQuoted(vb::Trim(l.standard)) + "," + price +
                            "," + qty + ",'','','1'," + price + "," + db::SqlQuoted(G_UserID) + "," +
                            db::SqlQuoted(vb::Format(sys::Now(), "yyyy-mm-dd hh:mm:ss"));
            detail::Exec(s);
            // The procedure stores price x quantity as the line's amount.
            const double amount = vb::Val(price) * vb::Val(qty);
            // Discount lines carry kind "221" and a negative price, so they lower the sum by being
            // added: 2 x 10,000 and 1 x -1,000 give 19,000, which the header must equal.
            detail::Written().lines += vb::Left(vb::Trim(l.kindCode), 2) == "22" ? amount : -amount;
            // Marked only once the insert went through, so a row whose statement failed is still
            // New for the next attempt.
            SetRowState(grid, l.row, RowState::Stored);
            detail::MarkedRows().push_back(l.row);
        }
        detail::CloseMain();
    });
}

}  // namespace posting
