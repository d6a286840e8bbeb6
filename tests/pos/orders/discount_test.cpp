// The discount dialog: its checks and pad as tables, and OK on the sale.
#include "pos/foundation/discount_lines.h"
#include "pos/foundation/foundation_messages.h"
#include "pos/orders/frm_discount.h"
#include "pos/orders/posting_calls.h"
#include "tests/pos/orders/orders_fixture.h"
#include "tests/support/debug_log.h"

namespace orders_test {
namespace {

// Checks the discount dialog from its plain functions up to the sale screen. Three table tests
// call the amount check, the name classifier and the pad functions directly, with no form shown.
// The Discount fixture then puts a 10,000 won sale on the screen, and its tests open the dialog
// through the sale's discount button, type or tap amounts, and save or close. What they look at
// afterwards is the sale itself: its discount lines and its total. The dialog is modal, so its
// steps run in a callback, and answers to message boxes are queued before the click that raises
// them.
TEST(DiscountChecks, AmountsWithinTheGoodsTotalAndTheBalance) {
    struct Case {
        std::int64_t total;
        const char *discount, *points;
        std::int64_t balance;
        bool offered;
        const char* refusal;  // part of the message, "" when taken
        // Rows that expect a refusal leave these at 0, so a refused entry has to come back with
        // both amounts zero, not with the figures typed.
        std::int64_t discountTaken = 0, pointsTaken = 0;
        std::int64_t grade = 0;  // what the payment dialog takes off for the member's grade
    };
    const char* const kDiscountWhole = "매출할인은 999,999,999원 이하의 원 단위 금액으로";
    const char* const kPointsWhole = "적립금할인은 999,999,999원 이하의 원 단위 금액으로";
    // The points limit is the smaller of the balance and what remains to pay. With 10,000 of
    // goods, a discount of 8,000 and a balance of 5,000, it is 2,000: 2,001 is refused and 2,000
    // is taken. With a grade discount of 420 on 4,200, 3,780 is left; a discount of 3,000 leaves
    // 780 for points.
    const Case cases[] = {
        {10000, "0", "0", 0, false, "", 0, 0},
        {10000, "10000", "0", 0, false, "", 10000, 0},
        {10000, " 10,000 ", "", 0, false, "", 10000, 0},
        {10000, "10001", "0", 0, false, "상품금액 합계 10,000원 이하"},
        {10000, "-500", "0", 0, false, "매출할인은 0원 이상"},
        {10000, "2000", "3000", 5000, true, "", 2000, 3000},
        {10000, "2000", "5001", 5000, true, "적은 금액(5,000원)"},  // beyond the balance
        {10000, "8000", "2001", 5000, true, "적은 금액(2,000원)"},  // beyond what the discount leaves
        {10000, "8000", "2000", 5000, true, "", 8000, 2000},
        {10000, "0", "-1", 5000, true, "적립금할인은 0원 이상, 사용가능 적립금과 할인 후 금액 중 적은 금액(5,000원)"},
        {10000, "0", "-100", 5000, true, "적립금할인은 0원 이상"},  // the member has points: not "cannot use"
        {10000, "0", "-100", 0, false, "적립금할인을 사용할 수 없습니다"},
        {10000, "0", "100", 5000, false, "적립금할인을 사용할 수 없습니다"},
        {-3000, "1", "0", 0, false, "상품금액 합계 0원 이하"},  // a return sale takes no discount
        // Whole won only: the amount checked is the amount the line carries.
        {1000, "1000.6", "0", 0, false, kDiscountWhole},
        {1000, "999.5", "0", 0, false, kDiscountWhole},
        {1000, "1000.0", "0", 0, false, "", 1000, 0},
        {10000, "1000", "0.4", 5000, true, kPointsWhole},
        {10000, "1e3", "0", 0, false, kDiscountWhole},  // an exponent is no figure
        {10000, "1,0", "0", 0, false, kDiscountWhole},
        {10000, "1000", "1e2", 5000, true, kPointsWhole},
        {10000, "1원", "0", 0, false, kDiscountWhole},
        // Beyond the bound, also beyond any whole number the till holds.
        {10000, "1e20", "0", 0, false, kDiscountWhole},
        {10000, "-1e20", "0", 0, false, kDiscountWhole},
        {10000, "1e400", "0", 0, false, kDiscountWhole},
        {10000, "1000000000", "0", 0, false, kDiscountWhole},
        {10000, "0", "1e20", 5000, true, kPointsWhole},
        {2000000000, "999,999,999", "0", 0, false, "", 999999999, 0},
        // The grade's discount is taken first: the boxes share what is left.
        {4200, "0", "4200", 12000, true, "적은 금액(3,990원)", 0, 0, 210},
        {4200, "0", "3990", 12000, true, "", 0, 3990, 210},
        {4200, "4200", "0", 0, false, "회원등급할인 420원을 뺀 3,780원 이하", 0, 0, 420},
        {4200, "3000", "781", 5000, true, "적은 금액(780원)", 0, 0, 420},
        {4200, "3000", "780", 5000, true, "", 3000, 780, 420},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + " [" + c.discount + "] [" + c.points + "]");
        const orders::DiscountEntry got = orders::DiscountCheck(c.total, c.discount, c.points, c.balance, c.offered, c.grade);
        // The taken case needs its own exact comparison: searching for "" succeeds in any text, so
        // the find below would accept a refusal that should not be there.
        if (std::string(c.refusal).empty())
            EXPECT_EQ(got.refusal, "");
        else
            EXPECT_NE(got.refusal.find(c.refusal), std::string::npos) << got.refusal;
        EXPECT_EQ(got.discount, c.discountTaken);
        EXPECT_EQ(got.points, c.pointsTaken);
    }
}

// The classifier ignores blanks around the name but wants the whole name to match. A prefix or
// substring test would turn the coupon goods 매출할인쿠폰 into a discount line and drop it from the
// goods total.
TEST(DiscountLines, OnlyThePseudoGoodsNamesAreDiscountLines) {
    using discount_lines::Kind;
    struct Case {
        const char* name;
        Kind kind;
    };
    for (const Case& c : {Case{"매출할인", Kind::SaleDiscount}, Case{" 매출할인 ", Kind::SaleDiscount},
                          Case{"적립금할인", Kind::PointsDiscount}, Case{"매출할인쿠폰", Kind::Goods},
                          Case{"특가 매출할인", Kind::Goods}, Case{"적립금", Kind::Goods},
                          Case{"적립금카드", Kind::Goods}, Case{"적립금할인권", Kind::Goods}, Case{"", Kind::Goods}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(discount_lines::KindOf(c.name), c.kind);
    }
}

// The pad works on the box's text. Blanks and thousands commas are dropped before the key is
// appended, so "1,000" and "5" give "10005", and "00" on an empty box gives a single "0".
TEST(DiscountPad, DigitsAndBackspace) {
    struct Digit {
        const char* box;
        const char* key;
        const char* result;
    };
    // Nine digits are the limit: "12345678" and "9" still fit, while a tenth digit after
    // "123456789" gives an empty result instead of a longer number.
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
    // Deleting the last remaining digit leaves "0", not an empty box, but a box that was already
    // empty stays empty.
    for (const Back& b : {Back{"120", "12"}, Back{"7", "0"}, Back{"0", "0"}, Back{"", ""}, Back{" 45 ", "4"}}) {
        SCOPED_TRACE(b.box);
        EXPECT_EQ(orders::PadBack(b.box), b.result);
    }
}

// Fixture with one goods line of 2 x 5,000 on the sale, so the tests below start from a total of
// 10,000.
class Discount : public OrdersTest {
protected:
    // The base set-up must run first: it shows the sale screen and installs the dialog behind the
    // button. The database answers have to be in place before a test saves, because saving
    // registers the pseudo-goods.
    void SetUp() override {
        OrdersTest::SetUp();
        // The posting draws the pseudo-goods' code from the goods table and
        // registers it; the procedure answers each pseudo-goods' own code.
        G_SysSpCode = "9801234";
        fake.On("SubString(Max(G_code),8,5)").Rows({"Code"}, {{"00007"}});
        fake.On("'90001','매출할인'").Rows({"G_Code"}, {{"9801234000071"}});
        fake.On("'90002','적립금할인'").Rows({"G_Code"}, {{"9801234000088"}});
        // The smallest balance from which points may be used; the first dialog test checks both
        // sides of it, with 1,000 and 999.
        G_PointUse = 1000;
        PutLines({{"사과", "221", 2, 5000, 5000}});
        f.AmtSum();
    }
    void Member(const std::string& balance) {
        f.LblOffID.SetCaption("CARD01");
        f.LblOffPoint.SetCaption(balance);  // no online points: the two balances agree
        f.LblOffPointSum.SetCaption(balance);
    }
    // Opens the dialog, runs `inside` while it is shown.
    void Open(const std::function<void(orders::Frm_DisCount&)>& inside) {
        // The callback is registered before the click, since the click shows the dialog and the
        // callback runs while it is up. It ignores the form it is handed and passes on the typed
        // reference to the same dialog.
        ui->OnModal("Frm_DisCount", [&](forms::Form&) { inside(d); });
        forms::user::Click(f.BtnDiscount);
        ui->Verify();
    }
    // Counts lines whose name matches exactly, each comparison adding 0 or 1. Grid rows start at
    // 1, so the loop runs up to and including MaxRows.
    int Rows(const std::string& name) const {
        int n = 0;
        for (int r = 1; r <= f.sps.MaxRows(); ++r) n += f.sps.GetText(Col(SaleCol::Name), r) == name;
        return n;
    }
    // A reference to the shared dialog instance, which can still be asked after the dialog has
    // closed, as the tests do with IsLoaded.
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
        // Takes off the member of the case before; otherwise the last case, which has no member,
        // would still run with CARD01.
        f.LblOffID.SetCaption("");
        if (c.member) Member(c.balance);
        Open([&](orders::Frm_DisCount& dlg) {
            EXPECT_EQ(dlg.TxtUsePoint.Enabled(), c.offered);
            EXPECT_EQ(dlg.TxtDisAmt.Text(), c.discountBox);
            EXPECT_EQ(dlg.ChangGoCode, "W02");
            EXPECT_FALSE(dlg.Request);
            // Closes the dialog without saving, so that no discount line is added and the next
            // case can open it again.
            dlg.Unload();
        });
    }
}

TEST_F(Discount, TheDialogShowsTheHandedBalanceAndTheUsersWarehouse) {
    Member("3,500");
    Open([&](orders::Frm_DisCount& dlg) {
        EXPECT_EQ(dlg.TxtPoint.Text(), "3,500");
        EXPECT_EQ(dlg.ChangGoCode, "W02");
        dlg.Unload();
    });
}

TEST_F(Discount, OkAddsTheLinesOnceAndASecondEntryReplacesTheAmount) {
    Member("3,000");
    Open([&](orders::Frm_DisCount& dlg) {
        // The taps build the number up as text: "1", then "100", then "1000". Clicking the points
        // box afterwards moves the pad's target there, so 5 and 00 no longer reach the discount
        // box.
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
    // 10,000 of goods less 1,000 discount and 500 points.
    EXPECT_EQ(f.TxtAmt.Text(), "8,500");
    // Again: the goods total leaves the old discount out, and the line takes the new amount.
    Open([&](orders::Frm_DisCount& dlg) {
        // The full goods total is accepted although 1,000 is already taken off. Were the old
        // discount line counted, only 9,000 would be allowed and this entry would be refused.
        forms::user::SetText(dlg.TxtDisAmt, "10,000");
        forms::user::SetText(dlg.TxtUsePoint, "0");
        forms::user::Click(dlg.BtnSave);
    });
    EXPECT_EQ(Rows("매출할인"), 1);
    // 10,000 of goods, less the replaced discount of 10,000, less the 500 points of the first
    // entry: entering 0 points does not touch that line.
    EXPECT_EQ(f.TxtAmt.Text(), "-500");  // the earlier points line stays
}

TEST_F(Discount, RefusedAmountsAndAFailedRegistrationKeepTheDialogOpenAndAddNothing) {
    test_support::DebugLog log;
    Member("3,000");
    Open([&](orders::Frm_DisCount& dlg) {
        forms::user::SetText(dlg.TxtDisAmt, "10001");
        // The answer is queued ahead of the click because the box appears, and must be answered,
        // while the click is still running.
        ui->Answer(forms::vbOK, "상품금액 합계 10,000원 이하");
        forms::user::Click(dlg.BtnSave);
        EXPECT_TRUE(dlg.IsLoaded());
        forms::user::SetText(dlg.TxtDisAmt, "-500");
        ui->Answer(forms::vbOK, "매출할인은 0원 이상");
        forms::user::Click(dlg.BtnSave);
        forms::user::SetText(dlg.TxtDisAmt, "1000");
        forms::user::SetText(dlg.TxtUsePoint, "3001");
        // After a discount of 1,000 there is 9,000 left to pay, so the balance of 3,000 is the
        // smaller limit and 3,001 is one too many.
        ui->Answer(forms::vbOK, "적은 금액(3,000원)");
        forms::user::Click(dlg.BtnSave);
        forms::user::SetText(dlg.TxtUsePoint, "0");
        // The amounts now pass the check, so this save gets as far as registering the pseudo-goods
        // and fails there. Two boxes follow in this order: the general database message, then the
        // one naming the registration.
        fake.On("Moriq_Sp_Comm_Goods_Mall_Insert_Power").Fail(db::kErrGeneralFailure, "registration failed");
        ui->Answer(forms::vbOK, foundation_text::kDatabaseUnavailable);  // the driver's text goes to the log
        ui->Answer(forms::vbOK, "매출할인 상품 등록에 실패하였습니다");
        forms::user::Click(dlg.BtnSave);
        EXPECT_TRUE(dlg.IsLoaded());
        EXPECT_EQ(dlg.TxtDisAmt.Text(), "1000");
        dlg.Unload();
    });
    // Just the apple line is left: neither the refusals nor the failed registration put a discount
    // line on the sale.
    EXPECT_EQ(f.sps.MaxRows(), 1);
    EXPECT_EQ(f.TxtAmt.Text(), "10,000");
    EXPECT_TRUE(log.Holds("registration failed")) << log.Text();
}

TEST_F(Discount, AGoodsNamedLikeADiscountIsGoodsAndTheLineCarriesTheAmountChecked) {
    PutLines({{"사과", "221", 2, 5000, 5000}, {"매출할인쿠폰", "221", 1, 1000, 1000}});
    f.AmtSum();
    Open([&](orders::Frm_DisCount& dlg) {
        // Rounded, 11,000.6 would pass a truncating check and post 11,001.
        forms::user::SetText(dlg.TxtDisAmt, "11000.6");
        ui->Answer(forms::vbOK, "원 단위 금액으로");
        forms::user::Click(dlg.BtnSave);
        EXPECT_TRUE(dlg.IsLoaded());
        forms::user::SetText(dlg.TxtDisAmt, "1e20");
        ui->Answer(forms::vbOK, "원 단위 금액으로");
        forms::user::Click(dlg.BtnSave);
        EXPECT_TRUE(dlg.IsLoaded());
        // The look-alike goods counts in the goods total: 11,000 may be taken off.
        forms::user::SetText(dlg.TxtDisAmt, "11,000");
        forms::user::Click(dlg.BtnSave);
        EXPECT_FALSE(dlg.IsLoaded());
    });
    EXPECT_EQ(Rows("매출할인"), 1);
    EXPECT_EQ(Rows("매출할인쿠폰"), 1);
    // Row 3 is the discount line, after the two goods. It carries the amount as a negative, so
    // 10,000 + 1,000 - 11,000 brings the total to 0.
    EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::Amount), 3), -11000);
    EXPECT_EQ(f.TxtAmt.Text(), "0");
}

TEST_F(Discount, ThePadWritesIntoItsTargetAndTheAltKeysCloseOrSave) {
    Member("3,000");
    Open([&](orders::Frm_DisCount& dlg) {
        // Enter in the discount box must not move the pad's target to the points box, which the
        // next key shows.
        forms::user::Press(dlg.TxtDisAmt, forms::vbKeyReturn);
        forms::user::Click(dlg.Btn7);  // still the discount box
        EXPECT_EQ(dlg.TxtDisAmt.Text(), "7");
        EXPECT_EQ(dlg.TxtUsePoint.Text(), "");
        forms::user::Click(dlg.BtnCalDel);
        EXPECT_EQ(dlg.TxtDisAmt.Text(), "0");
        // Alt+X leaves without saving: the 0 in the box adds no line, and the sale keeps its
        // single row.
        forms::user::Press(dlg.TxtDisAmt, forms::vbKeyX, forms::vbAltMask);
        EXPECT_FALSE(dlg.IsLoaded());
    });
    EXPECT_EQ(f.sps.MaxRows(), 1);
    Open([&](orders::Frm_DisCount& dlg) {
        forms::user::SetText(dlg.TxtDisAmt, "300");
        // Alt+S does what a click on the save button does, from within the box: 10,000 - 300 gives
        // 9,700.
        forms::user::Press(dlg.TxtDisAmt, forms::vbKeyS, forms::vbAltMask);
        EXPECT_FALSE(dlg.IsLoaded());
    });
    EXPECT_EQ(Rows("매출할인"), 1);
    EXPECT_EQ(f.TxtAmt.Text(), "9,700");
}

}  // namespace
}  // namespace orders_test
