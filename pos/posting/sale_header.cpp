// The sale header (Sale_MeaChulM, 25 columns) and its lines (one procedure
// call per new grid row, which then shows "UU").
#include "platform/db/sql_text.h"
#include "platform/sys/clock.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"
#include "pos/card/frm_card.h"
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
        Frm_Sale& sale = detail::Sale();
        card::Frm_Card& dlg = detail::Card();
        forms::Spread& g = sale.sps;
        const std::string today = vb::Format(sys::Now(), "yyyy-mm-dd");
        const std::string cardKind = detail::Amount(dlg.TxtCardAmt.Text()) > 0 ? "C" : "B";
        const std::string subul = g.DataRowCnt() > 0 ? vb::Trim(g.GetCellTag(7, 1)) : "";
        std::string s =
            "insert into Sale_MeaChulM(Admin_Code, Sl_No, Site_Code, MeaChul_date, Jumun_Gu, Comp_no, "
            "user_id, User_name, MeaChul_Amt, Beasong_Stts, Beasong_date, ipKum_Stts, ipKum_Gu, "
            "ipkum_date, Subul_kind, Pakage_Gu, Jumun_Route, stts, Remk, Sale_Place, vatYN, Jumun_Date, "
            "Jumun_Time, in_user, in_date)";
        s += " values(" + Q(vb::Trim(G_AdminCode)) + ", " + Q(vb::Trim(sale.LblSlNo.Caption())) + ", '', " +
             Q(vb::Format(BusinessDate(), "yyyy-mm-dd")) + ", 'POS', " + Q(G_PosGereaCheCode) + ", " +
             Q(vb::Trim(sale.LblOffID.Tag())) + ", " + Q(vb::Trim(sale.LblOffName.Caption())) + ", " +
             Q(vb::Format(sale.TxtAmt.Text(), "###0")) + ", '', " + Q(today) + ", '001', " + Q(cardKind) + ", " +
             Q(today) + ", " + Q(subul) + ", '0', 'POS', '0', 'POS 매출', " + Q(G_SalePlaceCode) + ", " +
             Q(dlg.chkVat.Value() == 0 ? "N" : "Y") + ", " + Q(vb::Format(sys::Now(), "yyyy-mm-dd")) + ", " +
             Q(vb::Format(sys::Now(), "hh:mm:ss")) + ", " + Q(vb::Trim(G_UserID)) + ", " +
             Q(vb::Format(sys::Now(), "yyyy-mm-dd hh:mm:ss")) + ")";
        detail::Exec(s);
        detail::CloseMain();
    });
}

bool MeaChulTInsert() {
    return detail::AsStep([] {
        Frm_Sale& sale = detail::Sale();
        forms::Spread& g = sale.sps;
        const int last = g.DataRowCnt();
        for (int row = 1; row <= last; ++row) {
            if (g.GetCellTag(0, row) != "I") continue;
            const std::string price = vb::Format(vb::Trim(g.GetText(10, row)), "###0");
            std::string s = "Moriq_Sp_Sale_MeaChulT_POS_Insert " + Q(G_AdminCode) + "," +
                            Q(vb::Trim(sale.LblSlNo.Caption())) + "," + Q(vb::Trim(g.GetCellTag(8, row))) + "," +
                            Q(vb::Trim(g.GetCellTag(7, row))) + "," + Q(vb::Trim(g.GetText(1, row))) + "," +
                            Q(vb::Trim(g.GetText(2, row))) + "," + Q(vb::Trim(g.GetText(4, row))) + "," +
                            Q(vb::Trim(g.GetText(5, row))) + "," + price + "," +
                            vb::Format(vb::Trim(g.GetText(9, row)), "###0") + ",'','','1'," + price + "," +
                            Q(G_UserID) + "," + Q(vb::Format(sys::Now(), "yyyy-mm-dd hh:mm:ss"));
            detail::Exec(s);
            g.SetCellTag(0, row, "UU");
            detail::MarkedRows().push_back(row);
        }
        detail::CloseMain();
    });
}

}  // namespace posting
