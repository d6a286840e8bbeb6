// A member's refund on the ERP sandbox takes back exactly the points its sale
// earned and gives back exactly the points it spent, whatever the points rate
// (points kept locally) or the goods' points (points kept by the online shop)
// are by the time of the refund: MQ00000003 buys a water and a ramen in cash,
// the settings change, and the slip is refunded from the earlier-sales list
// (이전거래). The member's balance ends where it was before the sale.
#include <string>

#include "platform/sys/clock.h"
#include "pos/orders/frm_before_sale.h"
#include "pos/sale/globals.h"
#include "tests/pos/card/member_points_on_sandbox.h"

namespace sandbox_test {
namespace {

struct RefundCase {
    const char* name;
    const char* location;   // Point_Location of the settings row
    const char* rateAfter;  // Point_Yul set between the sale and its refund
    int goodsPointsTimes;   // the goods' points multiplied by this between the two
    const char* spent;      // points spent through the discount dialog ("0" for none)
};

class RefundPointsOnSandbox : public MemberPointsOnSandbox, public ::testing::WithParamInterface<RefundCase> {
protected:
    // The points rate changed as the settings screen saves it: the settings
    // row, and the till's value.
    void SetPointsRate(const std::string& rate) {
        Execute("update Comm_Pos_info set Point_Yul = " + rate);
        G_Point_Yul = vb::Val(rate);
    }
    // The slip loaded from the earlier-sales list by a double-click on its row.
    void LoadFromEarlierSales(const std::string& slip) {
        bool found = false;
        ui->OnModal<orders::Frm_BeforeSale>("Frm_BeforeSale", [&](orders::Frm_BeforeSale& list) {
            list.DT_Sdate.SetValue(sys::Now());
            list.DT_Edate.SetValue(sys::Now());
            forms::user::Click(list.BtnSearch);
            for (int row = 1; row <= list.Sps.MaxRows() && !found; ++row)
                if (list.Sps.GetText(1, row) == slip) {
                    found = true;
                    forms::user::DblClickCell(list.Sps, 1, row);
                }
            if (list.IsLoaded()) list.Unload();
        });
        forms::user::Click(sale().BtnBefore);
        ui->Verify();
        ASSERT_TRUE(found) << slip;
    }
};

TEST_P(RefundPointsOnSandbox, TheRefundTakesBackWhatTheSaleEarnedAndGivesBackWhatItSpent) {
    const RefundCase& c = GetParam();
    Execute(std::string("update Comm_Pos_info set Point_Location = '") + c.location + "', Point_Yul = 1");
    StartSaleWithTheCardHost("");
    const double before = Balance("M000003");
    Scan("MQ00000003");
    for (int n : {1, 2}) Scan(DemoGoods{n}.Barcode());
    if (vb::Val(c.spent) > 0) {
        ASSERT_EQ(Discount("0", c.spent), "");
    }
    std::string slip;
    const std::string earned = PayCashReadingEarned(slip);
    ASSERT_FALSE(slip.empty()) << FailedStatements();
    ASSERT_GT(Won(earned), 0);
    const double spent = vb::Val(c.spent);
    EXPECT_EQ(Balance("M000003"), before - spent + Won(earned));

    SetPointsRate(c.rateAfter);
    Execute("update Comm_Goods set Point = Point * " + std::to_string(c.goodsPointsTimes));
    LoadFromEarlierSales(slip);
    ASSERT_TRUE(sale().BtnCardCancel.Visible());
    std::string toTakeBack, pointsBack;
    Pay(sale().BtnCardCancel, [&](Frm_Card& d) {
        toTakeBack = d.TxtPoint_Deposit.Text();
        pointsBack = d.TxtPointAmt.Text();
        forms::user::Click(d.BtnOK);
    });
    EXPECT_EQ(Won(toTakeBack), -Won(earned));
    EXPECT_EQ(Won(pointsBack), spent);
    ASSERT_FALSE(Text("select OffSet_Sl_No from Sale_MeaChulM where Sl_No = '" + slip + "'").empty())
        << FailedStatements();
    EXPECT_EQ(Balance("M000003"), before);
    EXPECT_EQ(FailedStatements(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Settings, RefundPointsOnSandbox,
    ::testing::Values(RefundCase{"RateUp", "0", "2.5", 1, "0"}, RefundCase{"RateUpPointsSpent", "0", "2.5", 1, "1000"},
                      RefundCase{"RateDown", "0", "0.5", 1, "0"},
                      RefundCase{"RateDownPointsSpent", "0", "0.5", 1, "1000"},
                      RefundCase{"RateUnchanged", "0", "1", 1, "0"},
                      RefundCase{"RateUnchangedPointsSpent", "0", "1", 1, "1000"},
                      RefundCase{"OnlineGoodsPointsRaised", "1", "1", 3, "0"},
                      RefundCase{"OnlineGoodsPointsRaisedPointsSpent", "1", "1", 3, "1000"}),
    [](const ::testing::TestParamInfo<RefundCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sandbox_test
