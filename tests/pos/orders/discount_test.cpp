// The discount dialog: its checks and pad as tables, and OK on the sale.
#include "pos/orders/frm_discount.h"
#include "pos/orders/install.h"
#include "pos/orders/posting_calls.h"
#include "pos/sale/standins.h"
#include "tests/pos/sale/sale_fixture.h"

namespace orders_test {
namespace {

using namespace salegrid;

TEST(DiscountChecks, AmountsWithinTheGoodsTotalAndTheBalance) {
    struct Case {
        std::int64_t total, discount, points, balance;
        bool offered;
        const char* refusal;  // part of the message, "" when taken
    };
    const Case cases[] = {
        {10000, 0, 0, 0, false, ""},
        {10000, 10000, 0, 0, false, ""},
        {10000, 10001, 0, 0, false, "상품금액 합계 10,000원 이하"},
        {10000, -500, 0, 0, false, "매출할인은 0원 이상"},
        {10000, 2000, 3000, 5000, true, ""},
        {10000, 2000, 5001, 5000, true, "적은 금액(5,000원)"},  // beyond the balance
        {10000, 8000, 2001, 5000, true, "적은 금액(2,000원)"},  // beyond what the discount leaves
        {10000, 8000, 2000, 5000, true, ""},
        {10000, 0, -1, 5000, true, "적립금할인을 사용할 수 없습니다"},
        {10000, 0, 100, 5000, false, "적립금할인을 사용할 수 없습니다"},
        {-3000, 1, 0, 0, false, "상품금액 합계 0원 이하"},  // a return sale takes no discount
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + " " + std::to_string(c.discount) + " " + std::to_string(c.points));
        const std::string got = orders::DiscountRefusal(c.total, c.discount, c.points, c.balance, c.offered);
        if (std::string(c.refusal).empty())
            EXPECT_EQ(got, "");
        else
            EXPECT_NE(got.find(c.refusal), std::string::npos) << got;
    }
}

TEST(DiscountPad, DigitsAndBackspace) {
    struct Digit {
        const char* box;
        const char* key;
        const char* result;
    };
    for (const Digit& d :
         {Digit{"0", "5", "5"}, Digit{"", "00", "0"}, Digit{"12", "00", "1200"}, Digit{"1,000", "5", "10005"},
          Digit{" 7 ", "1", "71"}, Digit{"123456789", "1", ""}, Digit{"12345678", "9", "123456789"}}) {
        SCOPED_TRACE(std::string(d.box) + " + " + d.key);
        EXPECT_EQ(orders::PadDigit(d.box, d.key), d.result);
    }
    struct Back {
        const char* box;
        const char* result;
    };
    for (const Back& b : {Back{"120", "12"}, Back{"7", "0"}, Back{"0", "0"}, Back{"", ""}, Back{" 45 ", "4"}}) {
        SCOPED_TRACE(b.box);
        EXPECT_EQ(orders::PadBack(b.box), b.result);
    }
}

class Discount : public sale_test::SaleTest {
protected:
    void SetUp() override {
        SaleTest::SetUp();
        ScriptCompany();
        f.Show();
        ui->Verify();
        InstallOrders();
        // The posting draws the pseudo-goods' code from the goods table and
        // registers it; the procedure answers each pseudo-goods' own code.
        G_SysSpCode = "9801234";
        fake.On("SubString(Max(G_code),8,5)").Rows({"Code"}, {{"00007"}});
        fake.On("'90001','매출할인'").Rows({"G_Code"}, {{"9801234000071"}});
        fake.On("'90002','적립금할인'").Rows({"G_Code"}, {{"9801234000088"}});
        G_PointUse = 1000;
        PutLines({{"사과", "221", 2, 5000, 5000}});
        f.AmtSum();
    }
    void TearDown() override {
        G_HeldOrderSave = nullptr;
        G_ShowBoRyu = nullptr;
        G_ShowBeforeSale = nullptr;
        G_ShowDisCount = nullptr;
        SaleTest::TearDown();
    }
    void Member(const std::string& balance) {
        f.LblOffID.SetCaption("CARD01");
        f.LblOffPointSum.SetCaption(balance);
    }
    // Opens the dialog, runs `inside` while it is shown.
    void Open(const std::function<void(orders::Frm_DisCount&)>& inside) {
        ui->OnModal("Frm_DisCount", [&](forms::Form&) { inside(d); });
        forms::user::Click(f.BtnDiscount);
        ui->Verify();
    }
    int Rows(const std::string& name) const {
        int n = 0;
        for (int r = 1; r <= f.sps.MaxRows(); ++r) n += f.sps.GetText(kName, r) == name;
        return n;
    }
    Frm_Sale& f = sale();
    orders::Frm_DisCount& d = forms::Instance<orders::Frm_DisCount>();
};

TEST_F(Discount, PointsAreOfferedFromTheMinimumBalanceOn) {
    struct Case {
        bool member;
        const char* balance;
        bool offered;
        const char* discountBox;
    };
    for (const Case& c : {Case{true, "1,000", true, ""}, Case{true, "999", false, "0"}, Case{false, "0", false, ""}}) {
        SCOPED_TRACE(c.balance);
        f.LblOffID.SetCaption("");
        if (c.member) Member(c.balance);
        Open([&](orders::Frm_DisCount& dlg) {
            EXPECT_EQ(dlg.TxtUsePoint.Enabled(), c.offered);
            EXPECT_EQ(dlg.TxtDisAmt.Text(), c.discountBox);
            EXPECT_EQ(dlg.ChangGoCode, "W02");
            EXPECT_EQ(G_ReturnValue, "");
            dlg.Unload();
        });
    }
}

TEST_F(Discount, OkAddsTheLinesOnceAndASecondEntryReplacesTheAmount) {
    Member("3,000");
    Open([&](orders::Frm_DisCount& dlg) {
        forms::user::Click(dlg.Btn1);
        forms::user::Click(dlg.Btn00);
        forms::user::Click(dlg.Btn0);  // 1000 in the discount box
        forms::user::Click(dlg.TxtUsePoint);
        forms::user::Click(dlg.Btn5);
        forms::user::Click(dlg.Btn00);  // 500 points
        EXPECT_EQ(dlg.TxtDisAmt.Text(), "1000");
        EXPECT_EQ(dlg.TxtUsePoint.Text(), "500");
        forms::user::Click(dlg.BtnSave);
    });
    EXPECT_FALSE(d.IsLoaded());
    EXPECT_EQ(Rows("매출할인"), 1);
    EXPECT_EQ(Rows("적립금할인"), 1);
    EXPECT_EQ(f.TxtAmt.Text(), "8,500");
    // Again: the goods total leaves the old discount out, and the line takes the new amount.
    Open([&](orders::Frm_DisCount& dlg) {
        forms::user::SetText(dlg.TxtDisAmt, "10,000");
        forms::user::SetText(dlg.TxtUsePoint, "0");
        forms::user::Click(dlg.BtnSave);
    });
    EXPECT_EQ(Rows("매출할인"), 1);
    EXPECT_EQ(f.TxtAmt.Text(), "-500");  // the earlier points line stays
}

TEST_F(Discount, RefusedAmountsAndAFailedRegistrationKeepTheDialogOpenAndAddNothing) {
    Member("3,000");
    Open([&](orders::Frm_DisCount& dlg) {
        forms::user::SetText(dlg.TxtDisAmt, "10001");
        ui->Answer(forms::vbOK, "상품금액 합계 10,000원 이하");
        forms::user::Click(dlg.BtnSave);
        EXPECT_TRUE(dlg.IsLoaded());
        forms::user::SetText(dlg.TxtDisAmt, "-500");
        ui->Answer(forms::vbOK, "매출할인은 0원 이상");
        forms::user::Click(dlg.BtnSave);
        forms::user::SetText(dlg.TxtDisAmt, "1000");
        forms::user::SetText(dlg.TxtUsePoint, "3001");
        ui->Answer(forms::vbOK, "적은 금액(3,000원)");
        forms::user::Click(dlg.BtnSave);
        forms::user::SetText(dlg.TxtUsePoint, "0");
        fake.On("Moriq_Sp_Comm_Goods_Mall_Insert_Power").Fail(db::kErrGeneralFailure, "registration failed");
        ui->Answer(forms::vbOK, "registration failed");
        forms::user::Click(dlg.BtnSave);
        EXPECT_TRUE(dlg.IsLoaded());
        EXPECT_EQ(dlg.TxtDisAmt.Text(), "1000");
        dlg.Unload();
    });
    EXPECT_EQ(f.sps.MaxRows(), 1);
    EXPECT_EQ(f.TxtAmt.Text(), "10,000");
}

TEST_F(Discount, ThePadWritesIntoItsTargetAndTheAltKeysCloseOrSave) {
    Member("3,000");
    Open([&](orders::Frm_DisCount& dlg) {
        forms::user::Press(dlg.TxtDisAmt, forms::vbKeyReturn);
        forms::user::Click(dlg.Btn7);  // still the discount box
        EXPECT_EQ(dlg.TxtDisAmt.Text(), "7");
        EXPECT_EQ(dlg.TxtUsePoint.Text(), "");
        forms::user::Click(dlg.BtnCalDel);
        EXPECT_EQ(dlg.TxtDisAmt.Text(), "0");
        forms::user::Press(dlg.TxtDisAmt, forms::vbKeyX, forms::vbAltMask);
        EXPECT_FALSE(dlg.IsLoaded());
    });
    EXPECT_EQ(f.sps.MaxRows(), 1);
    Open([&](orders::Frm_DisCount& dlg) {
        forms::user::SetText(dlg.TxtDisAmt, "300");
        forms::user::Press(dlg.TxtDisAmt, forms::vbKeyS, forms::vbAltMask);
        EXPECT_FALSE(dlg.IsLoaded());
    });
    EXPECT_EQ(Rows("매출할인"), 1);
    EXPECT_EQ(f.TxtAmt.Text(), "9,700");
}

}  // namespace
}  // namespace orders_test
