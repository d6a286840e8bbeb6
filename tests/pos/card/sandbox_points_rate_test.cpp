// The points rate of the settings record as the ERP keeps it (a number with two
// decimals) earns a member's points on the ERP sandbox: a cash sale of the 4,200
// water to MQ00000001 (grade 일반, no discount) earns the rate's share of the bill,
// rounded to whole points halves to even, in the payment dialog and in the books.
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "tests/pos/card/pay_on_sandbox.h"

namespace sandbox_test {
namespace {

struct RateCase {
    const char* rate;  // Point_Yul as the settings record holds it
    double earned;     // points on a bill of 4,200
};

class PointsRateOnSandbox : public PayOnSandbox, public ::testing::WithParamInterface<RateCase> {
protected:
    std::string EarnedToday() {
        return Scalar("select ifnull(Deposit_Today, 0) from Comm_MeMber_Deposit_info where MID = 'M000001'")
            .TextOrEmpty();
    }
};

TEST_P(PointsRateOnSandbox, ACashSaleEarnsTheStoredRateWithItsDecimals) {
    const RateCase& c = GetParam();
    Execute(std::string("update Comm_Pos_info set Point_Yul = ") + c.rate);
    const double before = vb::Val(EarnedToday());
    StartSaleWithTheCardHost("");
    Scan("MQ00000001");
    Scan(DemoGoods{1}.Barcode());
    std::string earned;
    Pay(sale().BtnCash, [&](Frm_Card& d) {
        EXPECT_EQ(vb::Val(vb::Replace(d.TxtCashAmt.Text(), ",", "")), 4200);
        earned = d.TxtPoint_Deposit.Text();
        forms::user::Click(d.BtnOK);
    });
    ui->Verify();
    EXPECT_EQ(vb::Val(vb::Replace(earned, ",", "")), c.earned);
    EXPECT_EQ(vb::Val(EarnedToday()) - before, c.earned);
    EXPECT_EQ(FailedStatements(), "");
}

// 1.25 % of 4,200 is 52.5 and 0.75 % is 31.5: halves go to the even number.
INSTANTIATE_TEST_SUITE_P(Rates, PointsRateOnSandbox,
                         ::testing::Values(RateCase{"2.5", 105}, RateCase{"1.25", 52}, RateCase{"0.75", 32},
                                           RateCase{"3", 126}));

}  // namespace
}  // namespace sandbox_test
