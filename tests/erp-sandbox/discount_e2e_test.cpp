// The discount dialog on the ERP sandbox: a slip discount and a points line
// on a sandbox of 100,000 goods made by the sandbox tool (the shop's own
// goods-code range keeps room for the goods the till registers), and a range
// that is really used up, told with whom to ask and nothing added.
#include <cstdlib>
#include <filesystem>

#include "platform/vb/format.h"
#include "pos/orders/frm_discount.h"
#include "pos/posting/posting_messages.h"
#include "pos/sale/sale_line.h"
#include "tests/erp-sandbox/sale_e2e_fixture.h"
#include "tests/pos/orders/order_hooks.h"
#include "tests/support/temp_dir.h"

namespace sandbox_test {
namespace {

class DiscountOnSandbox : public SaleSandboxTest {
protected:
    void TearDown() override {
        orders_test::RemoveOrders();
        SaleSandboxTest::TearDown();
    }
    void Start() {
        StartSale();
        InstallOrders();
    }
    // The discount and the points as the cashier keys them in on the pad, then OK.
    void Discount(const std::string& amount, const std::string& points, bool staysOpen = false) {
        ui->OnModal("Frm_DisCount", [&](forms::Form& f) {
            auto& d = static_cast<orders::Frm_DisCount&>(f);
            forms::user::SetText(d.TxtDisAmt, amount);
            if (!points.empty()) forms::user::SetText(d.TxtUsePoint, points);
            forms::user::Click(d.BtnSave);
            EXPECT_EQ(d.IsLoaded(), staysOpen);
            if (d.IsLoaded()) d.Unload();
        });
        forms::user::Click(sale().BtnDiscount);
        ui->Verify();
    }
    // The goods codes of the sale lines named `name`.
    std::vector<std::string> CodesOf(const std::string& name) {
        std::vector<std::string> codes;
        for (int r = 1; r <= sale().sps.MaxRows(); ++r)
            if (sale().sps.GetText(Col(SaleCol::Name), r) == name)
                codes.push_back(sale().sps.GetText(Col(SaleCol::GoodsCode), r));
        return codes;
    }
};

TEST_F(DiscountOnSandbox, ADiscountAndAPointsLineAtOneHundredThousandGoods) {
    UseTheLargeSandbox();
    Start();
    ui->AutoAnswerOk(true);
    Scan(DemoGoods{100000}.Barcode());
    Scan("MQ00000003");  // 54,300 points
    ASSERT_EQ(sale().sps.DataRowCnt(), 1);
    Discount("500", "1000");
    // The next codes of the shop's own range, after the demo's 1,000 goods.
    const std::vector<std::string> discount = CodesOf("매출할인"), points = CodesOf("적립금할인");
    ASSERT_EQ(discount.size(), 1u) << FailedStatements();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(discount[0].substr(0, 12), "980123401001");
    EXPECT_EQ(points[0].substr(0, 12), "980123401002");
    EXPECT_EQ(Scalar("select G_Code from Comm_Goods where G_Name = '적립금할인'").TextOrEmpty(), points[0]);
    EXPECT_EQ(sale().TxtAmt.Text(), vb::Format(DemoGoods{100000}.Price() - 1500, "#,##0"));
    EXPECT_EQ(FailedStatements(), "");
}

// A catalogue whose goods took the range's last code: the cashier is told
// once that the range is full and whom to ask, not to try again; the sale
// keeps its lines.
TEST_F(DiscountOnSandbox, ARangeUsedUpIsToldWithWhomToAskAndAddsNothing) {
    const std::string last = std::string("980123499999") + erp_sandbox::Ean13CheckDigit("980123499999");
    Execute("insert into Comm_Goods (Admin_Code, G_Code, G_Name, stts) values ('pelmardoxi', '" + last +
            "', '마지막 자체상품', '0')");
    Start();
    Scan(DemoGoods{1}.Barcode());
    ui->Answer(forms::vbOK, posting::msg::GoodsCodeRangeFull("9801234"));
    Discount("500", "", /*staysOpen=*/true);
    EXPECT_EQ(sale().sps.DataRowCnt(), 1);
    EXPECT_TRUE(CodesOf("매출할인").empty());
    EXPECT_EQ(Scalar("select count(*) from Comm_Goods where G_Name = '매출할인'").TextOrEmpty(), "0");
}

}  // namespace
}  // namespace sandbox_test
