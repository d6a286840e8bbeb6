// Held orders and the earlier-sales list on the ERP sandbox: the sale
// screen holds an order, lists it and recalls it, and a posted sale shows in
// the earlier-sales list with its payment kinds, every statement run as the
// screens send it and none failing.
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/database.h"
#include "pos/orders/frm_before_sale.h"
#include "pos/orders/frm_boryu.h"
#include "pos/orders/reprint.h"
#include "pos/receipts/recept_data_load.h"
#include "pos/receipts/sale_recept.h"
#include "tests/erp-sandbox/sale_e2e_fixture.h"
#include "tests/pos/orders/order_hooks.h"

namespace sandbox_test {
namespace {

class OrdersOnSandbox : public SaleSandboxTest {
protected:
    void SetUp() override {
        SaleSandboxTest::SetUp();
        StartSale();
        InstallOrders();
    }
    void TearDown() override {
        orders_test::RemoveOrders();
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
    EXPECT_EQ(f.sps.GetText(Col(SaleCol::Barcode), 1), one.Barcode());
    EXPECT_EQ(f.sps.GetText(Col(SaleCol::Barcode), 2), two.Barcode());
    EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::Qty), 2), 2);
    EXPECT_EQ(f.sps.GetCellTag(Col(SaleCol::Warehouse), 1), "101");
    EXPECT_EQ(f.TxtAmt.Text(), total);
    EXPECT_EQ(FailedStatements(), "");

    // Held again: the same number, its lines replaced.
    Hold();
    EXPECT_EQ(Scalar("select count(*) from Sale_MeaChulM_POS_BoRyu").TextOrEmpty(), "1");
    EXPECT_EQ(Scalar("select count(*) from Sale_MeaChulT_POS_BoRyu").TextOrEmpty(), "2");
    EXPECT_EQ(FailedStatements(), "");
}

// A held order comes back as it was held: its prices and quantities; held
// again, it stores the same figures. A price the ERP keeps with a fraction (its
// money column holds one; the till's grid holds whole won) comes back as the
// grid shows it, with the line's amount worked out from the price shown.
TEST_F(OrdersOnSandbox, AHeldOrderComesBackWithItsPricesAndQuantities) {
    Frm_Sale& f = sale();
    const DemoGoods one{1}, two{2};
    Scan(one.Barcode());
    Scan(two.Barcode());
    Scan(two.Barcode());
    const std::string total = f.TxtAmt.Text();
    Hold();
    auto held = [&] {
        return Scalar("select group_concat(G_Price || '/' || G_Qty, ' ') from (select * from "
                      "Sale_MeaChulT_POS_BoRyu order by Seq)")
            .TextOrEmpty();
    };
    const std::string asHeld = vb::CStr(one.Price()) + "/1 " + vb::CStr(two.Price()) + "/2";
    EXPECT_EQ(held(), asHeld);

    orders::Frm_BoRyu& list = forms::Instance<orders::Frm_BoRyu>();
    // `rounded`: what the cashier is told of a line that comes back rounded.
    auto recall = [&](const std::string& rounded = "") {
        ui->OnModal("Frm_BoRyu", [&](forms::Form&) { forms::user::DblClickCell(list.sps, 2, 1); });
        ui->Answer(forms::vbNo, "보류를 조회하시려면");
        if (!rounded.empty()) ui->Answer(forms::vbOK, rounded);
        forms::user::Click(f.BtnBoRyu);
        ui->Verify();
    };
    recall();
    ASSERT_EQ(f.sps.MaxRows(), 2);
    EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::Price), 1), one.Price());
    EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::Qty), 2), 2);
    EXPECT_EQ(f.TxtAmt.Text(), total);
    Hold();  // held again: the same figures
    EXPECT_EQ(held(), asHeld);

    Execute("update Sale_MeaChulT_POS_BoRyu set G_Price = G_Price + 0.4 where Seq = 1");
    recall(vb::CStr(one.Price() + 0.4) + " → " + vb::Format(one.Price(), "#,##0"));
    EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::Price), 1), one.Price());
    EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::Amount), 1), one.Price());
    EXPECT_EQ(f.TxtAmt.Text(), total);
    EXPECT_EQ(FailedStatements(), "");
}

// A held order another program wrote with fractions (a price of 7110.5 and a
// quantity of 2.5): the till carries whole numbers, and the cashier is told
// which line comes back rounded, and how, before it replaces the sale open on
// the screen.
TEST_F(OrdersOnSandbox, AHeldOrderWithFractionsIsToldBeforeItReplacesTheScreen) {
    Frm_Sale& f = sale();
    const DemoGoods one{1}, two{2};
    Scan(one.Barcode());
    Scan(two.Barcode());
    Hold();
    Execute("update Sale_MeaChulT_POS_BoRyu set G_Price = 7110.5, G_Qty = 2.5 where Seq = 2");
    Scan(one.Barcode());  // another sale open on the screen
    const std::string name = Scalar("select G_name from Sale_MeaChulT_POS_BoRyu where Seq = 2").TextOrEmpty();

    orders::Frm_BoRyu& list = forms::Instance<orders::Frm_BoRyu>();
    ui->OnModal("Frm_BoRyu", [&](forms::Form&) { forms::user::DblClickCell(list.sps, 2, 1); });
    ui->Answer(forms::vbNo, "보류를 조회하시려면");
    ui->Answer(forms::vbOK, name + ": 단가 7110.5 → 7,110, 수량 2.5 → 2");
    ui->Answer(forms::vbYes, "저장되지 않은");  // then the open sale is replaced
    forms::user::Click(f.BtnBoRyu);
    ui->Verify();
    // Only the rounded line is told.
    const std::string whole = Scalar("select G_name from Sale_MeaChulT_POS_BoRyu where Seq = 1").TextOrEmpty();
    const std::string told = ui->Boxes().at(ui->Boxes().size() - 2).prompt;
    EXPECT_EQ(told.find(whole + ":"), std::string::npos) << told;
    ASSERT_EQ(f.sps.MaxRows(), 2);
    EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::Price), 2), 7110);
    EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::Qty), 2), 2);
    EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::Amount), 2), 14220);
    EXPECT_EQ(FailedStatements(), "");
}

// A finished sale of member M000002 as the posting leaves it (header, one
// line, a cash and a card payment entry): the earlier-sales list shows it,
// the reprint reads its lines and the receipts read its payment kinds.
TEST_F(OrdersOnSandbox, AFinishedSaleIsListedAndItsReprintDataReads) {
    const std::string slip = "OT202612120001";
    Execute(
        "insert into Sale_MeaChulM (Admin_Code, Sl_No, MeaChul_date, user_id, User_name, MeaChul_Amt, "
        "Subul_kind, Sale_Place, Jumun_Time, in_user) values ('pelmardoxi', '" +
        slip + "', '2026-12-12', 'M000002', '김영희', 4200, '221', '001', '10:30:15', 'fenwadiro')");
    Execute(
        "insert into Sale_MeaChulT (Admin_Code, Sl_No, Seq, ChangGo_Code, subul_kind, G_Code, G_name, G_Price, "
        "PanMeaDanGa, G_Qty, Amt) values ('pelmardoxi', '" +
        slip + "', 1, '101', '221', '9801234000016', '생수 1', 4200, 4200, 1, 4200)");
    Execute(
        "insert into Acct_IpJi_Info (Admin_Code, ac_no, sl_no, subul_kind, hap_amt) values "
        "('pelmardoxi', 'AC0001', '" +
        slip + "', '721', 1200), ('pelmardoxi', 'AC0002', '" + slip + "', '723', 3000)");

    orders::Frm_BeforeSale& list = forms::Instance<orders::Frm_BeforeSale>();
    list.DT_Sdate.SetValue(sys::Now());
    list.DT_Edate.SetValue(sys::Now());
    ASSERT_TRUE(list.MeaChulListSelect());
    ASSERT_EQ(list.Sps.MaxRows(), 1);
    EXPECT_EQ(list.Sps.GetText(1, 1), slip);
    EXPECT_EQ(list.Sps.GetText(2, 1), "김영희");
    EXPECT_EQ(list.Sps.GetCellTag(2, 1), "M000002");
    EXPECT_EQ(list.Sps.GetText(3, 1), "2026-12-12 10:30:15");
    EXPECT_EQ(list.Sps.GetText(6, 1), "매출출고");
    EXPECT_EQ(list.Sps.GetText(7, 1), "AC0001");
    EXPECT_EQ(list.Sps.GetText(8, 1), "1");   // a card payment
    EXPECT_EQ(list.Sps.GetText(9, 1), "1");   // a cash payment
    EXPECT_EQ(list.Sps.GetText(10, 1), "0");  // no points
    EXPECT_EQ(list.Sps.GetText(11, 1), "");
    // The one slip by its number, another day's range notwithstanding.
    list.DT_Sdate.SetValue(vb::Date{2026, 1, 1, 0, 0, 0, 0});
    list.DT_Edate.SetValue(vb::Date{2026, 1, 1, 0, 0, 0, 0});
    list.TxtSlno.SetText(slip);
    ASSERT_TRUE(list.MeaChulListSelect());
    EXPECT_EQ(list.Sps.MaxRows(), 1);

    // The reprint's lines and the payment kinds of both readers.
    ASSERT_TRUE(DbSelect(ReprintLinesSql(slip), 100)) << vb::Err.Description;
    ASSERT_FALSE(G_AdoRs.Eof());
    EXPECT_EQ(G_AdoRs["Sale_Place_Name"].TextOrEmpty(), "데모 본점");
    EXPECT_EQ(G_AdoRs["MName"].TextOrEmpty(), "김영희");
    EXPECT_EQ(G_AdoRs["Amt"].NumberOrZero(), 4200);
    EXPECT_EQ(G_AdoRs["Deposit"].NumberOrZero(), 12000);
    G_AdoMain.Close();
    for (const std::string& sql : {orders::PaymentKindsSql(slip), Module_Printer::SalePaymentEntriesSql(slip)}) {
        ASSERT_TRUE(DbSelect(sql, 100)) << vb::Err.Description;
        std::string kinds;
        for (; !G_AdoRs.Eof(); G_AdoRs.MoveNext()) kinds += G_AdoRs["Subul_Kind"].TextOrEmpty() + ";";
        EXPECT_EQ(kinds, "721;723;") << sql;
        G_AdoMain.Close();
    }
    EXPECT_EQ(FailedStatements(), "");
}

// The reprint reads a slip's lines in their sale order, whatever order the
// database keeps them in.
TEST_F(OrdersOnSandbox, AReprintReadsTheLinesInTheirSaleOrder) {
    const std::string slip = "OT202612120002";
    Execute(
        "insert into Sale_MeaChulM (Admin_Code, Sl_No, MeaChul_date, MeaChul_Amt, Subul_kind, Sale_Place) values "
        "('pelmardoxi', '" +
        slip + "', '2026-12-12', 6000, '221', '001')");
    for (const auto& [seq, name] : {std::pair<int, const char*>{3, "셋째"}, {1, "첫째"}, {2, "둘째"}})
        Execute(
            "insert into Sale_MeaChulT (Admin_Code, Sl_No, Seq, ChangGo_Code, subul_kind, G_Code, G_name, G_Price, "
            "PanMeaDanGa, G_Qty, Amt) values ('pelmardoxi', '" +
            slip + "', " + std::to_string(seq) + ", '101', '221', '88010000000" + std::to_string(seq) + "', '" +
            name + "', 2000, 2000, 1, 2000)");
    ASSERT_TRUE(ReceptDataLoad("", slip));
    std::string names;
    for (const ReceptLine& l : G_ReceptLines) names += l.G_Name + ";";
    EXPECT_EQ(names, "첫째;둘째;셋째;");
    EXPECT_EQ(FailedStatements(), "");
}

}  // namespace
}  // namespace sandbox_test
