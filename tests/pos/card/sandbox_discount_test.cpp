// A discounted sale paid on the ERP sandbox: what the books hold agrees with
// itself and with what the customer paid, for a walk-in customer at the goods
// rate as for a member at the grade rate. The header's amount, the sum of the
// lines (the discount line included) and the payment entry are one figure.
#include "platform/db/sql_text.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "tests/pos/card/pay_on_sandbox.h"

namespace sandbox_test {
namespace {

class DiscountOnSandbox : public PayOnSandbox {
protected:
    double Number(const std::string& sql) { return vb::Val(Scalar(sql).TextOrEmpty()); }
};

TEST_F(DiscountOnSandbox, ADiscountedCashSalePostsHeaderLinesDiscountLineAndEntryThatAgree) {
    struct Case {
        const char* name;
        const char* memberCard;  // "" for a walk-in customer
    };
    const Case cases[] = {{"walk-in at the goods rate", ""}, {"member at the grade rate", "MQ00000003"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Execute("delete from Sale_MeaChulT");
        Execute("delete from Sale_MeaChulM");
        Execute("delete from Acct_IpJi_Info");
        Execute("update Comm_Pos_info set Goods_DisYul = 10");
        ThreeGoods();
        if (*c.memberCard) Scan(c.memberCard);
        std::string cash, shownDiscount;
        Pay(sale().BtnCash, [&](Frm_Card& d) {
            cash = d.TxtCashAmt.Text();
            shownDiscount = d.TxtMeachul_Dis.Text();
            forms::user::Click(d.BtnOK);
        });
        ASSERT_EQ(Count("Sale_MeaChulM"), 1) << FailedStatements();
        const double header = Number("select MeaChul_Amt from Sale_MeaChulM");
        const double lines = Number("select sum(Amt) from Sale_MeaChulT");
        const double discountLine = Number("select sum(Amt) from Sale_MeaChulT where G_Name = '매출할인'");
        const double paid = Number("select sum(hap_amt) from Acct_IpJi_Info");
        const double cashPaid = vb::Val(vb::Replace(cash, ",", ""));
        EXPECT_EQ(paid, cashPaid);
        EXPECT_EQ(header, cashPaid);
        EXPECT_EQ(lines, cashPaid);
        EXPECT_LT(discountLine, 0);
        EXPECT_EQ(vb::Val(vb::Replace(shownDiscount, ",", "")), -discountLine);
        EXPECT_EQ(FailedStatements(), "");
    }
}

}  // namespace
}  // namespace sandbox_test
