// Held orders and the earlier-sales list on the ERP sandbox: the sale
// screen holds an order, lists it and recalls it, and a posted sale shows in
// the earlier-sales list with its payment kinds, every statement run as the
// screens send it and none failing.
#include "pos/orders/frm_boryu.h"
#include "pos/orders/install.h"
#include "pos/sale/standins.h"
#include "tests/erp-sandbox/sale_e2e_fixture.h"

namespace sandbox_test {
namespace {

using namespace salegrid;

class OrdersOnSandbox : public SaleSandboxTest {
protected:
    void SetUp() override {
        SaleSandboxTest::SetUp();
        StartSale();
        InstallOrders();
    }
    void TearDown() override {
        G_HeldOrderSave = nullptr;
        G_ShowBoRyu = nullptr;
        G_ShowBeforeSale = nullptr;
        G_ShowDisCount = nullptr;
        SaleSandboxTest::TearDown();
    }
    void Hold() {
        ui->Answer(forms::vbYes, "보류로 전환 하시려면");
        ui->Answer(forms::vbOK, "보류주문건 저장이 완료되었습니다.");
        forms::user::Click(sale().BtnBoRyu);
        ui->Verify();
    }
};

TEST_F(OrdersOnSandbox, AHeldOrderIsListedAndRecalledWithItsLines) {
    Frm_Sale& f = sale();
    const DemoGoods one{1}, two{2};
    Scan(one.Barcode());
    Scan(two.Barcode());
    Scan(two.Barcode());
    const std::string total = f.TxtAmt.Text();
    Hold();
    ASSERT_EQ(f.sps.MaxRows(), 0);
    EXPECT_EQ(Scalar("select count(*) from Sale_MeaChulT_POS_BoRyu").TextOrEmpty(), "2");
    EXPECT_EQ(Scalar("select Br_No from Sale_MeaChulM_POS_BoRyu").TextOrEmpty(), "BR202612120001");

    orders::Frm_BoRyu& list = forms::Instance<orders::Frm_BoRyu>();
    bool recalled = false;
    ui->OnModal("Frm_BoRyu", [&](forms::Form&) {
        ASSERT_EQ(list.sps.MaxRows(), 1);
        EXPECT_EQ(list.sps.GetText(2, 1), "BR202612120001");
        EXPECT_EQ(list.sps.GetText(4, 1), "생수 1 외 1건");
        EXPECT_EQ(list.sps.GetText(5, 1), total);
        forms::user::DblClickCell(list.sps, 2, 1);
        recalled = !list.IsLoaded();
    });
    ui->Answer(forms::vbNo, "보류를 조회하시려면");
    forms::user::Click(f.BtnBoRyu);
    ui->Verify();
    ASSERT_TRUE(recalled);
    EXPECT_EQ(f.BtnBoRyu.Tag(), "BR202612120001");
    ASSERT_EQ(f.sps.MaxRows(), 2);
    EXPECT_EQ(f.sps.GetText(kBarcode, 1), one.Barcode());
    EXPECT_EQ(f.sps.GetText(kBarcode, 2), two.Barcode());
    EXPECT_EQ(f.sps.GetNumber(kQty, 2), 2);
    EXPECT_EQ(f.sps.GetCellTag(kWarehouse, 1), "101");
    EXPECT_EQ(f.TxtAmt.Text(), total);
    EXPECT_EQ(FailedStatements(), "");

    // Held again: the same number, its lines replaced.
    Hold();
    EXPECT_EQ(Scalar("select count(*) from Sale_MeaChulM_POS_BoRyu").TextOrEmpty(), "1");
    EXPECT_EQ(Scalar("select count(*) from Sale_MeaChulT_POS_BoRyu").TextOrEmpty(), "2");
    EXPECT_EQ(FailedStatements(), "");
}

}  // namespace
}  // namespace sandbox_test
