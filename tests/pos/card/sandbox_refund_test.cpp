// A member's sale and its refund on the ERP sandbox, on the sandbox's own
// code table: the refund gives back what the sale did. The points it earned
// are taken back, the points it spent are given back, and the member's
// balance and day figures end where they began; the refund screen shows the
// sale's total negated while it runs.
#include "platform/db/sql_text.h"
#include "platform/printer/printer.h"
#include "platform/printer/recording.h"
#include "platform/sys/config.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/orders/frm_discount.h"
#include "tests/pos/card/pay_on_sandbox.h"
#include "tests/pos/orders/order_hooks.h"

namespace sandbox_test {
namespace {

class RefundOnSandbox : public PayOnSandbox {
protected:
    void SetUp() override {
        PayOnSandbox::SetUp();
        InstallOrders();
    }
    void TearDown() override {
        orders_test::RemoveOrders();
        PayOnSandbox::TearDown();
    }
    // The member's points row: balance, used today, earned today, purchases.
    std::string Points() {
        return Scalar(
                   "select Deposit || '/' || ifnull(Use_Deposit, 0) || '/' || ifnull(Deposit_Today, 0) || '/' || "
                   "ifnull(Gumea_AMT, 0) from Comm_MeMber_Deposit_info where MID = 'M000003'")
            .TextOrEmpty();
    }
    static double Won(const std::string& text) { return vb::Val(vb::Replace(text, ",", "")); }
};

// Member MQ00000003 (grade VIP, 10 %; 54,300 points, points at 1 % of the
// bill) buys the 4,200 water in cash, once without spending points and once
// spending 1,000 through the discount dialog; the slip is scanned back and
// refunded through 승인취소.
TEST_F(RefundOnSandbox, AMembersRefundGivesBackThePointsItsSaleEarnedAndSpent) {
    struct Case {
        const char* name;
        const char* spent;  // points spent through the discount dialog ("" for none)
        double billed, earned;
    };
    // 4,200 less the grade's 420 (and the points spent); 1 % of the bill.
    const Case cases[] = {{"no points spent", "", 3780, 38}, {"1,000 points spent", "1000", 2780, 28}};
    RecordSlips();
    StartSaleWithTheCardHost("WTP-150");
    const std::string before = Points();
    ASSERT_EQ(before.substr(0, before.find('/')), "54300");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scan("MQ00000003");
        Scan(DemoGoods{1}.Barcode());
        if (*c.spent) {
            ui->OnModal<orders::Frm_DisCount>("Frm_DisCount", [&](orders::Frm_DisCount& d) {
                d.TxtUsePoint.SetText(c.spent);
                forms::user::Click(d.BtnSave);
            });
            forms::user::Click(sale().BtnDiscount);
        }
        std::string earned;
        Pay(sale().BtnCash, [&](Frm_Card& d) {
            EXPECT_EQ(Won(d.TxtCashAmt.Text()), c.billed);
            earned = d.TxtPoint_Deposit.Text();
            forms::user::Click(d.BtnOK);
        });
        EXPECT_EQ(vb::Val(earned), c.earned);
        const std::string slip = Scalar("select max(Sl_No) from Sale_MeaChulM").TextOrEmpty();
        const double spent = vb::Val(c.spent);
        EXPECT_EQ(Points(), vb::CStr(54300 - spent + c.earned) + "/" + vb::CStr(spent) + "/" + vb::CStr(c.earned) +
                                "/" + vb::CStr(c.billed));

        Scan(slip);
        ASSERT_TRUE(sale().BtnCardCancel.Visible());
        const size_t printed = Recorded("SEWOO WTP-150")->Documents().size();
        std::string total, toTakeBack, pointsBack;
        Pay(sale().BtnCardCancel, [&](Frm_Card& d) {
            total = sale().TxtAmt.Text();  // the refund screen while it runs
            toTakeBack = d.TxtPoint_Deposit.Text();
            pointsBack = d.TxtPointAmt.Text();
            EXPECT_EQ(Won(d.TxtCashAmt.Text()), -c.billed);
            forms::user::Click(d.BtnOK);
        });
        EXPECT_EQ(Won(total), -c.billed);
        EXPECT_EQ(Won(toTakeBack), -c.earned);
        EXPECT_EQ(Won(pointsBack), spent);
        const std::string refund =
            Scalar("select OffSet_Sl_No from Sale_MeaChulM where Sl_No = '" + db::SqlText(slip) + "'").TextOrEmpty();
        ASSERT_FALSE(refund.empty());
        EXPECT_EQ(vb::Val(Scalar("select MeaChul_Amt from Sale_MeaChulM where Sl_No = '" + refund + "'").TextOrEmpty()),
                  -c.billed);
        EXPECT_EQ(
            vb::Val(Scalar("select sum(hap_amt) from Acct_IpJi_Info where sl_no = '" + refund + "'").TextOrEmpty()),
            -c.billed);
        // The member's balance, day figures and purchases where they began;
        // the refund's slips print that balance.
        EXPECT_EQ(Points(), "54300/0/0/0");
        const std::vector<std::string> balances = PrintedBalances("SEWOO WTP-150", printed);
        EXPECT_FALSE(balances.empty());
        for (const std::string& b : balances) EXPECT_EQ(b, "54,300");
        EXPECT_EQ(sale().sps.DataRowCnt(), 0);
        EXPECT_EQ(FailedStatements(), "");
    }
    printer::ResetPrinters();
}

}  // namespace
}  // namespace sandbox_test
