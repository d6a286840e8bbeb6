// Opening amounts: the member discount, the split by request kind, the
// discount and points lines already on the sale and the points to earn.
#include "card_fixture.h"
#include "pos/foundation/foundation_messages.h"
#include "tests/support/debug_log.h"

namespace card_test {
namespace {

// Amounts are worked out while the dialog opens, from the sale's lines, the request, the member
// and the global rates. Each test therefore sets all of these before Run and then reads the boxes.
class PayAmounts : public CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        // A marker, not an amount: if it is still there afterwards, the dialog did not write a
        // total back to the sale screen.
        sale().TxtAmt.SetText("untouched");
    }
    // The dialog after its activation with `request`.
    Frm_Card& Run(const PaymentRequest& request) { return Open(request); }
};

TEST_F(PayAmounts, DiscountAndSplitByCustomerAndKind) {
    // The expected values are the texts of the boxes, thousands separators included. The field
    // total is what the sale screen shows afterwards, where "untouched" means that it was left
    // alone.
    struct Case {
        const char* what;
        bool member;
        int goodsRate, gradeRate;
        std::vector<Line> lines;
        PaymentRequest request;
        std::string billed, cash, card, discount, total;
    };
    // In the grade 5 case the discount is 5% of the line's 10,000, so 500, taken from the 9,000
    // handed over: 8,500. In the rounding case 25% of 10 is 2.5, kept as 2; adding 2.5 gives 4.5,
    // kept as 4, so 20 becomes 16, where rounding once at the end would take 5. With excluded
    // lines, the starred 1,000 and both discount lines are skipped, so 10% of 2 x 1,500 is 300 and
    // 3,200 becomes 2,900. Where points leave 200 of 4,200, the 10% would be 420 and is cut to
    // 200.
    const std::vector<Case> cases = {
        // The goods rate is in the lines' prices already (the barcode box
        // charges it) and in the total handed over: cash and card bill that
        // total, and only a member's grade takes more off.
        {"walk-in cash at the goods rate: billed as the screen shows",
         false,
         10,
         0,
         {{"사과", 1, 10000}},
         CashRequest(9000),
         "9,000",
         "9,000",
         "0",
         "0",
         "untouched"},
        {"walk-in card at the goods rate: the same as cash",
         false,
         10,
         0,
         {{"사과", 1, 10000}},
         CardRequest(9000),
         "9,000",
         "0",
         "9,000",
         "0",
         "untouched"},
        {"member, grade 0: the goods rate once",
         true,
         10,
         0,
         {{"사과", 1, 10000}},
         CardRequest(9000),
         "9,000",
         "0",
         "9,000",
         "0",
         "9,000"},
        {"member, grade 5: the grade rate on top",
         true,
         10,
         5,
         {{"사과", 1, 10000}},
         CashRequest(9000),
         "8,500",
         "8,500",
         "0",
         "500",
         "8,500"},
        {"running rounding: 2.5 -> 2, then 4.5 -> 4",
         true,
         0,
         25,
         {{"a", 1, 10}, {"b", 1, 10}},
         CardRequest(20),
         "16",
         "0",
         "16",
         "4",
         "16"},
        {"excluded and pseudo lines earn nothing",
         true,
         0,
         10,
         {{"사과", 1, 1000, "*"}, {"매출할인", 1, -500}, {"적립금할인", 1, -300}, {"배", 2, 1500}},
         CardRequest(3200),
         "2,900",
         "0",
         "2,900",
         "300",
         "2,900"},
        {"points cover the goods: the grade takes nothing more, the sale never pays the customer",
         true,
         0,
         5,
         {{"생수", 1, 4200}, {"적립금할인", 1, -4200}},
         CashRequest(0),
         "0",
         "0",
         "0",
         "0",
         "0"},
        {"the grade takes at most what the slip discount left",
         true,
         0,
         10,
         {{"생수", 1, 4200}, {"적립금할인", 1, -4000}},
         CardRequest(200),
         "0",
         "0",
         "0",
         "200",
         "0"},
        {"a half won of discount goes to the even number",
         true,
         0,
         10,
         {{"사과", 1, 1005}},
         CardRequest(1005),
         "905",
         "0",
         "905",
         "100",
         "905"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rates and the member are globals that outlive a case, so every case sets them all
        // again.
        G_GoodsDisYul = c.goodsRate;
        G_MemberDisPercent = c.gradeRate;
        if (c.member)
            MemberOn();
        else
            MemberOff();
        // A member case before this one has overwritten the marker with its total.
        sale().TxtAmt.SetText("untouched");
        fake.On("Comm_MeMber_Deposit_info").Rows({"total"}, {{100}});
        PutLines(c.lines);
        Frm_Card& d = Run(c.request);
        EXPECT_EQ(d.TxtChengGuAmt.Text(), c.billed);
        EXPECT_EQ(d.TxtKelJaeAmt.Text(), c.billed);
        EXPECT_EQ(d.TxtCashAmt.Text(), c.cash);
        EXPECT_EQ(d.TxtCardAmt.Text(), c.card);
        // With a 매출할인 line the box holds that line's amount on top of the grade discount, so
        // c.discount alone would not match. The test of the discount lines covers that sum.
        if (c.lines.size() < 2 || c.lines[1].name != "매출할인") {
            EXPECT_EQ(d.TxtMeachul_Dis.Text(), c.discount);
        }
        EXPECT_EQ(sale().TxtAmt.Text(), c.total);
        // The next case needs a fresh opening, since that is when the amounts are computed.
        d.Unload();
    }
}

TEST_F(PayAmounts, DiscountAndPointsLinesMoveIntoTheBoxesAsPlainNumbers) {
    G_MemberDisPercent = 10;
    MemberOn();
    fake.On("Comm_MeMber_Deposit_info").Rows({"total"}, {{100}});
    PutLines({{"사과", 1, 15000}, {"매출할인", 1, -3000}, {"적립금할인", 1, -700}});
    Frm_Card& d = Run(CardRequest(11300));
    // The grade discount is 10% of the goods line alone, 1,500, and not of the 11,300 left to pay.
    // Once a discount line is added in, the sum is written without a thousands separator.
    EXPECT_EQ(d.TxtMeachul_Dis.Text(), "4500");  // 1,500 member discount + 3000
    EXPECT_EQ(d.TxtPointAmt.Text(), "700");
    EXPECT_EQ(d.LblPoint.Caption(), "5,000");
}

TEST_F(PayAmounts, GoodsNamedLikeTheDiscountsAreGoods) {
    G_MemberDisPercent = 10;
    MemberOn();
    fake.On("Comm_MeMber_Deposit_info").Rows({"total"}, {{100}});
    // Only the pseudo-goods' exact names are discount lines; these are goods
    // and earn the member discount like any other.
    PutLines({{"매출할인쿠폰", 1, 10000}, {"적립금카드", 1, 5000}, {"적립금할인", 1, -700}});
    Frm_Card& d = Run(CardRequest(14300));
    // The separator shows that the box was not rewritten: 매출할인쿠폰 was not taken for a discount
    // line. The real 적립금할인 line still moves into the points box.
    EXPECT_EQ(d.TxtMeachul_Dis.Text(), "1,500");  // 10% of 15,000, no discount line added
    EXPECT_EQ(d.TxtPointAmt.Text(), "700");
}

TEST_F(PayAmounts, PointsToEarnByLocation) {
    G_Point_Yul = 3;
    MemberOn();
    fake.On("Comm_MeMber_Deposit_info").Rows({"total"}, {{100}});
    // The last figure of a line is its own points for one piece: 150 for each of two 사과, and none
    // for 배.
    PutLines({{"사과", 2, 5000, "", 150}, {"배", 1, 1000, "", 0}});
    G_PointLocation = "1";
    // Location "1" adds up the lines' own points, 2 x 150 + 0 = 300, and the 3% rate plays no
    // part.
    EXPECT_EQ(Run(CardRequest(11000)).TxtPoint_Deposit.Text(), "300");
    dlg().Unload();
    G_PointLocation = "0";
    // 3 % of 11,000.
    EXPECT_EQ(Run(CardRequest(11000)).TxtPoint_Deposit.Text(), "330");
    dlg().Unload();
    MemberOff();
    // Without a member nothing is earned, although rate and lines are the same as before.
    EXPECT_EQ(Run(CardRequest(11000)).TxtPoint_Deposit.Text(), "0");
}

TEST_F(PayAmounts, ThePurchaseTotalQueryQuotesTheMemberCode) {
    MemberOn("M'01");
    // No row at all, as for a member without a deposit record; the dialog has to open all the
    // same.
    fake.On("Comm_MeMber_Deposit_info").Rows({"total"}, {});
    PutLines({{"사과", 1, 1000}});
    Run(CardRequest(1000));
    // One opening asks for the purchase total once.
    ASSERT_EQ(fake.Count("Comm_MeMber_Deposit_info"), 1);
    EXPECT_EQ(fake.Statements().at(0).sql,
              "Select  isnull(gumea_amt , 0)  From Comm_MeMber_Deposit_info  Where Admin_Code = 'MQ01' and        "
              "Gubun   = '1' and        Mid     = 'M''01' ");
    EXPECT_FALSE(G_AdoMain.IsOpen());
}

// A purchase total of 0 marks a first purchase, and then the cashier's answer decides the points.
TEST_F(PayAmounts, CompanyHbxwAsksAtAFirstPurchaseAndNeverGivesNegativePoints) {
    G_AdminCode = "hbxw";
    G_Point_Yul = 1;
    G_GoodsDisYul = 10;
    MemberOn();
    struct Case {
        int answer;
        std::string billed;
        std::string points;
    };
    // The rate is 1%. No gives the plain 150 for 15,000 and Cancel gives 0. Yes gives 250 for
    // 45,000, which is 200 less than the rate's 450; the same 200 off 150 would fall below zero,
    // so 15,000 gives 0.
    for (const Case& c : {Case{forms::vbYes, "15000", "0"}, Case{forms::vbYes, "45000", "250"},
                          Case{forms::vbNo, "15000", "150"}, Case{forms::vbCancel, "15000", "0"}}) {
        fake.On("Comm_MeMber_Deposit_info").Rows({"total"}, {{0}});
        PutLines({{"사과", 1, vb::Val(c.billed)}});
        ui->Answer(c.answer, "현재 회원은 처음 사용자입니다.");
        Frm_Card& d = Run(CardRequest(vb::Val(c.billed)));
        // A member of HBXW pays like a walk-in customer.
        EXPECT_EQ(d.TxtCardAmt.Text(), vb::Format(vb::Val(c.billed), "#,##0"));
        EXPECT_EQ(d.TxtPoint_Deposit.Text(), c.points) << c.answer << " " << c.billed;
        // A member is set and the goods rate is 10, yet the full amount is billed and no total
        // goes back to the sale screen.
        EXPECT_EQ(sale().TxtAmt.Text(), "untouched");
        d.Unload();
    }
    EXPECT_EQ(ui->Boxes().back().title, "신규회원 적립금지급 선택");
    EXPECT_EQ(ui->Boxes().back().buttons, forms::vbYesNoCancel);
    EXPECT_EQ(ui->Boxes().back().icon, forms::vbInformation);
    // Earlier purchases: by the rate, no question.
    fake.On("Comm_MeMber_Deposit_info").Rows({"total"}, {{90000}});
    // No answer is queued here, because a total of 90,000 must not bring up the question.
    EXPECT_EQ(Run(CardRequest(15000)).TxtPoint_Deposit.Text(), "150");
    ui->Verify();
}

TEST_F(PayAmounts, AFailureIsShownAndTheDialogStaysOpen) {
    test_support::DebugLog log;
    MemberOn();
    fake.On("Comm_MeMber_Deposit_info").Fail(-2147217900, "Invalid object name");
    PutLines({{"사과", 1, 1000}});
    // The cashier sees a general text with the error number; the driver's own words are looked for
    // in the log below.
    ui->Answer(forms::vbOK, std::string(foundation_text::kDatabaseFailed) + " (오류번호 -2147217900)");
    Frm_Card& d = Run(CardRequest(1000));
    EXPECT_TRUE(d.IsLoaded());
    EXPECT_FALSE(G_AdoMain.IsOpen());
    EXPECT_TRUE(log.Holds("Invalid object name")) << log.Text();
    // Without a request there is nothing to split, and the method reports that by returning false.
    d.Request.reset();
    EXPECT_FALSE(d.PayAmtSetting());
    ui->Verify();
}

}  // namespace
}  // namespace card_test
