// A member's points and discounts are money, on the ERP sandbox through the
// screens: the discount dialog lets the slip discount and the points take off
// only what is left once the payment dialog has taken the grade's discount,
// the payment dialog refuses a sale below 0, only the points the books hold
// locally are spent while the company keeps its points locally (the online
// shop's mileage of the demo member service is shown, not spent), the
// posting refuses points another till spent meanwhile, and every copy of the
// sale prints the balance the books hold.
#include <memory>
#include <string>
#include <vector>

#include "platform/db/sql_text.h"
#include "platform/printer/printer.h"
#include "platform/printer/recording.h"
#include "platform/sys/config.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/card/card_messages.h"
#include "pos/orders/frm_discount.h"
#include "pos/sale/sale_line.h"
#include "pos/slips/reprints.h"
#include "tests/pos/card/member_points_on_sandbox.h"

namespace sandbox_test {
namespace {

// The grade's discount is part of what the boxes may not exceed: MQ00000002
// (grade 5 %) may spend 3,990 points on the 4,200 water, not 4,200;
// MQ00000003 (grade 10 %) may take a slip discount of 3,780, not 4,200. What
// the dialog takes is paid as 0 in cash, shown as 0 on the display and posted
// as 0 with no payment entry.
TEST_F(MemberPointsOnSandbox, TheDiscountDialogLeavesRoomForTheGradeDiscount) {
    struct Case {
        const char* name;
        const char* member;
        const char* mid;
        const char* discount;
        const char* points;
        const char* room;  // the figure the refusal names
        const char* taken_discount;
        const char* taken_points;
    };
    const Case cases[] = {
        {"points of grade 5 %", "MQ00000002", "M000002", "0", "4200", "3,990", "0", "3990"},
        {"slip discount of grade 10 %", "MQ00000003", "M000003", "4200", "0", "3,780", "3780", "0"},
    };
    StartSaleWithTheCardHost("WTP-150");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* table : {"Sale_MeaChulT", "Sale_MeaChulM", "Acct_IpJi_Info"})
            Execute(std::string("delete from ") + table);
        const double before = Balance(c.mid);
        Scan(c.member);
        Scan(DemoGoods{1}.Barcode());
        ASSERT_EQ(DisplayUntil("4,200").back(), "4,200");
        const std::string told = Discount(c.discount, c.points);
        EXPECT_NE(told.find(c.room), std::string::npos) << told;
        EXPECT_EQ(sale().TxtAmt.Text(), "4,200");  // nothing taken
        ASSERT_EQ(Discount(c.taken_discount, c.taken_points), "");
        std::string billed, cash;
        std::vector<std::string> shown;
        Pay(sale().BtnCash, [&](Frm_Card& d) {
            billed = d.TxtKelJaeAmt.Text();
            cash = d.TxtCashAmt.Text();
            shown = DisplayUntil("0");
            forms::user::Click(d.BtnOK);
        });
        EXPECT_EQ(billed, "0");
        EXPECT_EQ(cash, "0");
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), "0");
        for (const std::string& s : shown) EXPECT_EQ(s.find('-'), std::string::npos) << s;
        ASSERT_EQ(Count("Sale_MeaChulM"), 1) << FailedStatements();
        EXPECT_EQ(Number("select MeaChul_Amt from Sale_MeaChulM"), 0);
        EXPECT_EQ(Number("select sum(Amt) from Sale_MeaChulT"), 0);
        EXPECT_EQ(Count("Acct_IpJi_Info"), 0);
        EXPECT_EQ(Balance(c.mid), before - vb::Val(c.taken_points));
        EXPECT_EQ(sale().sps.DataRowCnt(), 0);
    }
    EXPECT_EQ(FailedStatements(), "");
}

// Points that cover one of two waters, the other water deleted afterwards:
// the sale would pay the customer. The payment dialog says so and posts
// nothing, by cash as by card (no card request is sent).
TEST_F(MemberPointsOnSandbox, ThePaymentDialogRefusesASaleBelowZero) {
    StartSaleWithTheCardHost("");
    for (const bool card : {false, true}) {
        SCOPED_TRACE(card ? "card" : "cash");
        sale().SaleClear();
        Scan("MQ00000002");
        for (int i = 0; i < 2; ++i) Scan(DemoGoods{1}.Barcode());
        ASSERT_EQ(Discount("0", "3000"), "");
        sale().sps.SetActiveCell(Col(SaleCol::Name), 1);
        ui->Answer(forms::vbYes);
        forms::user::Click(sale().BtnDelete);
        ui->Verify();
        const size_t boxes = ui->Boxes().size();
        std::string settled;
        Pay(card ? sale().BtnCard : sale().BtnCash, [&](Frm_Card& d) {
            settled = d.TxtKelJaeAmt.Text();
            if (card) d.TxtCardNo.SetText(kTrack);
            forms::user::Click(d.BtnOK);
            EXPECT_TRUE(d.IsLoaded());
            if (d.IsLoaded()) d.Unload();
        });
        EXPECT_LT(Won(settled), 0);
        ASSERT_GT(ui->Boxes().size(), boxes);
        EXPECT_EQ(ui->Boxes()[boxes].prompt, card_text::kDiscountsOverGoods);
        EXPECT_EQ(Count("Sale_MeaChulM"), 0);
        EXPECT_EQ(Count("Acct_IpJi_Info"), 0);
        EXPECT_TRUE(host.Requests().empty());
    }
}

// While the company keeps its points locally, MQ00000001 (1,500 local, 3,000
// online) may spend the 1,500 the books hold, not 4,500; the books take them
// off and add what the sale earned, every copy prints that balance, the
// online shop is asked for nothing, and the refund puts the balance back.
TEST_F(MemberPointsOnSandbox, OnlyTheLocalBalanceIsSpentWhenPointsAreKeptLocally) {
    ASSERT_EQ(Text("select Point_Location from Comm_Pos_info"), "0");
    StartSaleWithTheCardHost("WTP-150");
    Scan("MQ00000001");
    ASSERT_EQ(sale().LblOffPointSum.Caption(), "4,500");  // the online mileage is shown
    for (int i = 0; i < 2; ++i) Scan(DemoGoods{1}.Barcode());
    const std::string told = Discount("0", "4500");
    EXPECT_NE(told.find("1,500"), std::string::npos) << told;
    ASSERT_EQ(Discount("0", "1500"), "");
    const int searches = service.Requests();
    Pay(sale().BtnCard, [](Frm_Card& d) {
        EXPECT_EQ(d.TxtCardAmt.Text(), "6,900");
        EXPECT_EQ(d.TxtPoint_Deposit.Text(), "69");
        d.TxtCardNo.SetText(kTrack);
        forms::user::Click(d.BtnOK);
    });
    const std::string slip = Text("select max(Sl_No) from Sale_MeaChulM");
    ASSERT_FALSE(slip.empty()) << FailedStatements();
    EXPECT_EQ(Balance("M000001"), 69);  // 1,500 - 1,500 + 69 earned
    EXPECT_EQ(service.Requests(), searches);
    // The card copies at the sale, then their reprints.
    EXPECT_EQ(PrintedBalances("SEWOO WTP-150"), (std::vector<std::string>{"69", "69"}));
    const size_t atSale = Recorded("SEWOO WTP-150")->Documents().size();
    Module_Printer::ReceptPrint("ReCard", slip);
    Module_Printer::CardReceptPrint_Recover("ReCard", slip);
    EXPECT_EQ(PrintedBalances("SEWOO WTP-150", atSale), (std::vector<std::string>{"69", "69"}));

    Scan(slip);
    ASSERT_TRUE(sale().BtnCardCancel.Visible());
    Pay(sale().BtnCardCancel, [](Frm_Card& d) { forms::user::Click(d.BtnOK); });
    ASSERT_FALSE(Text("select OffSet_Sl_No from Sale_MeaChulM where Sl_No = '" + db::SqlText(slip) + "'").empty());
    EXPECT_EQ(Balance("M000001"), 1500);
    EXPECT_EQ(FailedStatements(), "");
}

// The plain receipt of a member's cash sale prints the local balance the
// books hold after it, not the local and online balances together: MQ00000001
// (1,500 local, 3,000 online) buys the water spending 1,000 points.
TEST_F(MemberPointsOnSandbox, ThePlainReceiptPrintsTheLocalBalance) {
    Execute("update Comm_Pos_info set CardUSe_YN = 'N'");
    StartSale();
    ui->AutoAnswerOk(true);
    Scan("MQ00000001");
    ASSERT_EQ(sale().LblOffPointSum.Caption(), "4,500");
    Scan(DemoGoods{1}.Barcode());
    ASSERT_EQ(Discount("0", "1000"), "");
    Pay(sale().BtnCash, [](Frm_Card& d) {
        EXPECT_EQ(d.TxtPoint_Deposit.Text(), "32");  // 1 % of 3,200
        d.Chkrecipt.SetValue(forms::vbChecked);
        forms::user::Click(d.BtnOK);
    });
    ASSERT_EQ(Count("Sale_MeaChulM"), 1) << FailedStatements();
    EXPECT_EQ(Balance("M000001"), 532);  // 1,500 - 1,000 + 32
    EXPECT_EQ(PrintedBalances("SAMSUNG STP-131"), std::vector<std::string>{"532"});
}

// Two tills on one sandbox: this till read MQ00000003's 54,300 points and
// spends 3,000 of them; another till's sale took the balance to 1,000
// meanwhile. The posting refuses in Korean, posts nothing, and a card already
// granted is cancelled at the host.
TEST_F(MemberPointsOnSandbox, PointsAnotherTillSpentMeanwhileAreNotSpentTwice) {
    StartSaleWithTheCardHost("");
    for (const bool card : {false, true}) {
        SCOPED_TRACE(card ? "card" : "cash");
        Execute("update Comm_MeMber_Deposit_info set Deposit = 54300 where MID = 'M000003'");
        Scan("MQ00000003");
        Scan(DemoGoods{1}.Barcode());
        ASSERT_EQ(Discount("0", "3000"), "");
        // The other till's posting.
        Execute(
            "update Comm_MeMber_Deposit_info set Deposit = Deposit - 53300, Use_Deposit = Use_Deposit + 53300 "
            "where MID = 'M000003'");
        const size_t boxes = ui->Boxes().size();
        const size_t requests = host.Requests().size();
        Pay(card ? sale().BtnCard : sale().BtnCash, [&](Frm_Card& d) {
            if (card) d.TxtCardNo.SetText(kTrack);
            forms::user::Click(d.BtnOK);
            if (d.IsLoaded()) d.Unload();
        });
        EXPECT_EQ(Count("Sale_MeaChulM"), 0);
        EXPECT_EQ(Count("Acct_IpJi_Info"), 0);
        EXPECT_EQ(Balance("M000003"), 1000);
        bool told = false;
        for (size_t i = boxes; i < ui->Boxes().size(); ++i)
            told = told || ui->Boxes()[i].prompt.find("다른 계산대에서 적립금을 먼저 사용") != std::string::npos;
        EXPECT_TRUE(told);
        if (card) {
            std::vector<std::string> kinds;
            for (size_t i = requests; i < host.Requests().size(); ++i) kinds.push_back(host.Requests()[i].kind);
            EXPECT_EQ(kinds, (std::vector<std::string>{"1100", "1102"}));
        }
        EXPECT_GT(sale().sps.DataRowCnt(), 0);  // the sale stays on screen
        sale().SaleClear();
    }
}

}  // namespace
}  // namespace sandbox_test
