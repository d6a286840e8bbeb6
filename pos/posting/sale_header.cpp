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

namespace {
std::string Q(const std::string& v) { return "'" + db::SqlText(v) + "'"; }
}  // namespace

bool MeaChulMInsert() {
    return detail::AsStep([] {
        const SaleToPost& posted = detail::Posted();
        const SaleHeader& sale = posted.sale;
        const std::string today = vb::Format(sys::Now(), "yyyy-mm-dd");
        const std::string cardKind = AmountOf(posted.payment.cardAmt) > 0 ? "C" : "B";
        const std::string subul = posted.lines.empty() ? "" : vb::Trim(posted.lines.front().kindCode);
        std::string s =
            "insert into Sale_MeaChulM(Admin_Code, Sl_No, Site_Code, MeaChul_date, Jumun_Gu, Comp_no, "
            "user_id, User_name, MeaChul_Amt, Beasong_Stts, Beasong_date, ipKum_Stts, ipKum_Gu, "
            "ipkum_date, Subul_kind, Pakage_Gu, Jumun_Route, stts, Remk, Sale_Place, vatYN, Jumun_Date, "
            "Jumun_Time, in_user, in_date)";
        s += " values(" + Q(vb::Trim(G_AdminCode)) + ", " + Q(vb::Trim(detail::SaleSlip())) + ", '', " +
             Q(vb::Format(BusinessDate(), "yyyy-mm-dd")) + ", 'POS', " + Q(G_PosGereaCheCode) + ", " +
             Q(vb::Trim(sale.memberId)) + ", " + Q(vb::Trim(sale.memberName)) + ", " +
             Q(vb::Format(sale.total, "###0")) + ", '', " + Q(today) + ", '001', " + Q(cardKind) + ", " + Q(today) +
             ", " + Q(subul) + ", '0', 'POS', '0', 'POS 매출', " + Q(G_SalePlaceCode) + ", " +
             Q(posted.payment.vat ? "Y" : "N") + ", " + Q(vb::Format(sys::Now(), "yyyy-mm-dd")) + ", " +
             Q(vb::Format(sys::Now(), "hh:mm:ss")) + ", " + Q(vb::Trim(G_UserID)) + ", " +
             Q(vb::Format(sys::Now(), "yyyy-mm-dd hh:mm:ss")) + ")";
        detail::Exec(s);
        detail::Written().header = vb::Val(vb::Format(sale.total, "###0"));
        detail::CloseMain();
    });
}

bool MeaChulTInsert() {
    return detail::AsStep([] {
        forms::Spread& grid = detail::Sale().sps;
        for (const SaleLine& l : detail::Posted().lines) {
            if (l.state != RowState::New) continue;
            const std::string price = vb::Format(vb::Trim(l.price), "###0");
            const std::string qty = vb::Format(vb::Trim(l.qty), "###0");
            std::string s = "Moriq_Sp_Sale_MeaChulT_POS_Insert " + Q(G_AdminCode) + "," +
                            Q(vb::Trim(detail::SaleSlip())) + "," + Q(vb::Trim(l.warehouseCode)) + "," +
                            Q(vb::Trim(l.kindCode)) + "," + Q(vb::Trim(l.goodsCode)) + "," + Q(vb::Trim(l.barcode)) +
                            "," + Q(vb::Trim(l.name)) + "," + Q(vb::Trim(l.standard)) + "," + price + "," + qty +
                            ",'','','1'," + price + "," + Q(G_UserID) + "," +
                            Q(vb::Format(sys::Now(), "yyyy-mm-dd hh:mm:ss"));
            detail::Exec(s);
            // The procedure stores price x quantity as the line's amount.
            const double amount = vb::Val(price) * vb::Val(qty);
            detail::Written().lines += vb::Left(vb::Trim(l.kindCode), 2) == "22" ? amount : -amount;
            SetRowState(grid, l.row, RowState::Stored);
            detail::MarkedRows().push_back(l.row);
        }
        detail::CloseMain();
    });
}

}  // namespace posting
