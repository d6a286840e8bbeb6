// Points belong to their member, on the ERP sandbox through the screens: a
// points line leaves the sale with its member (asked first, 아니요 keeping
// the member), the payment refuses points with no member or another member's
// points, and a slip paid wholly by points is refunded without a card.
#include <string>

#include "platform/db/sql_text.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/numbers.h"
#include "pos/card/card_messages.h"
#include "pos/sale/sale_line.h"
#include "pos/sale/sale_messages.h"
#include "pos/sale/screen_hooks.h"
#include "tests/pos/card/member_points_on_sandbox.h"

namespace sandbox_test {
namespace {

class PointsOwnerOnSandbox : public MemberPointsOnSandbox {
protected:
    void SetUp() override {
        MemberPointsOnSandbox::SetUp();
        // The member screen (F5) closed without a member chosen.
        G_MemberSearch = [] { return std::string(); };
    }
    void TearDown() override {
        G_MemberSearch = nullptr;
        MemberPointsOnSandbox::TearDown();
    }
    // The sale's points lines.
    int PointsLines() {
        int n = 0;
        for (int row = 1; row <= sale().sps.DataRowCnt(); ++row)
            if (sale().sps.GetText(Col(SaleCol::Name), row) == "적립금할인") ++n;
        return n;
    }
    // MQ00000001 (1,500 points) on the sale with the water (4,200) and all
    // her points spent through the discount dialog.
    void WaterWithAllPoints() {
        sale().SaleClear();
        Scan("MQ00000001");
        Scan(DemoGoods{1}.Barcode());
        ASSERT_EQ(Discount("0", "1500"), "");
        ASSERT_EQ(PointsLines(), 1);
        ASSERT_EQ(sale().TxtAmt.Text(), "2,700");
    }
    // Pays by cash or card with OK pressed once; the dialog is closed when
    // it stays open.
    void PayOnce(bool card) {
        Pay(card ? sale().BtnCard : sale().BtnCash, [&](Frm_Card& d) {
            if (card) d.TxtCardNo.SetText(kTrack);
            forms::user::Click(d.BtnOK);
            if (d.IsLoaded()) d.Unload();
        });
    }
    // Whether a box from `first` on says `text`.
    bool Told(size_t first, const std::string& text) {
        for (size_t i = first; i < ui->Boxes().size(); ++i)
            if (ui->Boxes()[i].prompt.find(text) != std::string::npos) return true;
        return false;
    }
};

// F5 and 닫기 with points on the sale: the cashier is asked, 아니요 (the
// default) keeps the member and her points line, 예 takes both off; the
// sale then posts at the goods' price and the member keeps her points.
TEST_F(PointsOwnerOnSandbox, TheMemberClosedAfterPointsTakesThePointsLineWithHer) {
    StartSaleWithTheCardHost("");
    for (const bool card : {false, true}) {
        SCOPED_TRACE(card ? "card" : "cash");
        for (const char* table : {"Sale_MeaChulT", "Sale_MeaChulM", "Acct_IpJi_Info"})
            Execute(std::string("delete from ") + table);
        WaterWithAllPoints();
        const size_t boxes = ui->Boxes().size();
        ui->Answer(forms::vbNo, "적립금할인 1,500원");
        forms::user::Click(sale().BtnMemberFind);  // the member screen closed without a choice
        ui->Verify();
        ASSERT_GT(ui->Boxes().size(), boxes);
        EXPECT_EQ(ui->Boxes()[boxes].defaultButton, forms::vbDefaultButton2);
        EXPECT_EQ(sale().LblOffID.Tag(), "M000001");
        EXPECT_EQ(PointsLines(), 1);

        ui->Answer(forms::vbYes, "적립금할인 1,500원");
        forms::user::Click(sale().BtnMemberFind);
        ui->Verify();
        EXPECT_EQ(sale().LblOffID.Tag(), "");
        EXPECT_EQ(PointsLines(), 0);
        EXPECT_EQ(sale().TxtAmt.Text(), "4,200");
        PayOnce(card);
        ASSERT_EQ(Count("Sale_MeaChulM"), 1) << FailedStatements();
        EXPECT_EQ(Number("select MeaChul_Amt from Sale_MeaChulM"), 4200);
        EXPECT_EQ(Number("select sum(hap_amt) from Acct_IpJi_Info"), 4200);
        EXPECT_EQ(Balance("M000001"), 1500);
    }
    EXPECT_EQ(FailedStatements(), "");
}

// Another member's card scanned over points: asked the same way; 예 puts
// MQ00000003 on the sale without MQ00000001's points.
TEST_F(PointsOwnerOnSandbox, AnotherMemberTakesTheSaleWithoutTheFirstMembersPoints) {
    StartSaleWithTheCardHost("");
    WaterWithAllPoints();
    const double third = Balance("M000003");
    ui->Answer(forms::vbNo, "적립금할인 1,500원");
    Scan("MQ00000003");
    ui->Verify();
    EXPECT_EQ(sale().LblOffID.Tag(), "M000001");
    EXPECT_EQ(PointsLines(), 1);
    ui->Answer(forms::vbYes, "적립금할인 1,500원");
    Scan("MQ00000003");
    ui->Verify();
    EXPECT_EQ(sale().LblOffID.Tag(), "M000003");
    EXPECT_EQ(PointsLines(), 0);
    PayOnce(false);
    ASSERT_EQ(Count("Sale_MeaChulM"), 1) << FailedStatements();
    EXPECT_EQ(Balance("M000001"), 1500);
    EXPECT_GE(Balance("M000003"), third);  // points earned, none spent
    EXPECT_EQ(Number("select count(*) from Sale_MeaChulM_POS_Point where Use_Point <> 0"), 0);
}

// A points line that reaches the payment without its member (the labels
// emptied behind the screen's back) or with another member: the payment
// refuses in Korean naming the cause, before the card host, and nothing is
// posted.
TEST_F(PointsOwnerOnSandbox, ThePaymentRefusesPointsWithoutTheirMember) {
    StartSaleWithTheCardHost("");
    struct Case {
        const char* name;
        const char* member;  // the member put on the labels ("" for none)
        const char* told;
    };
    const Case cases[] = {{"no member", "", "매출에 회원이 없습니다"},
                          {"another member", "M000003", "회원 M000001의 적립금이나 매출의 회원은 M000003"}};
    for (const bool card : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (card ? " card" : " cash"));
            WaterWithAllPoints();
            sale().LblOffID.SetTag(c.member);
            if (std::string(c.member).empty()) sale().LblOffID.SetCaption("");
            const size_t boxes = ui->Boxes().size();
            const size_t requests = host.Requests().size();
            PayOnce(card);
            EXPECT_TRUE(Told(boxes, c.told));
            EXPECT_EQ(Count("Sale_MeaChulM"), 0);
            EXPECT_EQ(Count("Acct_IpJi_Info"), 0);
            EXPECT_EQ(host.Requests().size(), requests);
            EXPECT_EQ(Balance("M000001"), 1500);
        }
}

// A slip paid wholly by points and discounts (MQ00000003, three waters
// 12,600, grade 10 % 1,260, slip discount 1,000, points 10,340) comes back
// without a card: no card number asked, no host request, the points back
// exactly, the return posted and printed.
TEST_F(PointsOwnerOnSandbox, ASlipPaidWhollyByPointsIsRefundedWithoutACard) {
    StartSaleWithTheCardHost("WTP-150");
    const double before = Balance("M000003");
    Scan("MQ00000003");
    for (int i = 0; i < 3; ++i) Scan(DemoGoods{1}.Barcode());
    ASSERT_EQ(Discount("1000", "10340"), "");
    std::string slip;
    const std::string earned = PayCashReadingEarned(slip);
    ASSERT_FALSE(slip.empty()) << FailedStatements();
    ASSERT_EQ(Count("Acct_IpJi_Info"), 0);
    const double afterSale = Balance("M000003");
    EXPECT_EQ(afterSale, before - 10340 + Won(earned));
    const size_t printed = Recorded("SEWOO WTP-150")->Documents().size();

    Scan(slip);
    ASSERT_TRUE(sale().BtnCardCancel.Visible());
    const size_t boxes = ui->Boxes().size();
    Pay(sale().BtnCardCancel, [](Frm_Card& d) {
        forms::user::Click(d.BtnOK);
        if (d.IsLoaded()) d.Unload();
    });
    EXPECT_FALSE(Told(boxes, card_text::kCardNoRequired));
    EXPECT_TRUE(host.Requests().empty());
    const std::string by = Text("select OffSet_Sl_No from Sale_MeaChulM where Sl_No = '" + db::SqlText(slip) + "'");
    ASSERT_FALSE(by.empty()) << FailedStatements();
    EXPECT_GT(Number("select count(*) from Sale_MeaChulT where Sl_No = '" + db::SqlText(by) +
                     "' and Subul_kind = '212'"),
              0);
    EXPECT_EQ(Balance("M000003"), before);
    EXPECT_GT(Recorded("SEWOO WTP-150")->Documents().size(), printed);
    EXPECT_EQ(FailedStatements(), "");
}

}  // namespace
}  // namespace sandbox_test
