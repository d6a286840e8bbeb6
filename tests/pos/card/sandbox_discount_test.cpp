// A discounted sale paid on the ERP sandbox: what the books hold agrees with
// itself, with what the customer paid and with what the screen showed, for a
// walk-in customer at the goods rate as for a member at the grade rate, in
// cash as by card. The header's amount, the sum of the lines (the discount
// line included), the payment entry and the host's approval are one figure.
// A line of an issue kind other than 221 is paid as the screen shows it, and
// a posting that fails leaves the sale on screen as it was before OK.
#include "platform/db/sql_text.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/code_find.h"
#include "pos/foundation/discount_lines.h"
#include "tests/pos/card/pay_on_sandbox.h"

namespace sandbox_test {
namespace {

class DiscountOnSandbox : public PayOnSandbox {
protected:
    double Number(const std::string& sql) { return vb::Val(Scalar(sql).TextOrEmpty()); }
    static double Won(const std::string& text) { return vb::Val(vb::Replace(text, ",", "")); }
    int DiscountLinesOnScreen() {
        int n = 0;
        for (const SaleLine& l : SaleLines(sale().sps)) n += discount_lines::IsDiscountLine(l.name);
        return n;
    }
};

// The goods rate (10 %) is charged once, in the line's price: cash and card
// bill the 3,780 the screen shows for the 4,200 water. A member of grade VIP
// (10 %) gets the grade's discount on top, by cash as by card.
TEST_F(DiscountOnSandbox, TheGoodsRateIsChargedOnceAndCashAndCardBillWhatTheScreenShows) {
    struct Case {
        const char* name;
        const char* memberCard;  // "" for a walk-in customer
        bool card;
        double billed, discountLine;
    };
    const Case cases[] = {{"walk-in, cash", "", false, 3780, 0},
                          {"walk-in, card", "", true, 3780, 0},
                          {"member at the grade rate, cash", "MQ00000003", false, 3360, -420},
                          {"member at the grade rate, card", "MQ00000003", true, 3360, -420}};
    Execute("update Comm_Pos_info set Goods_DisYul = 10");
    StartSaleWithTheCardHost("");
    const std::string water = DemoGoods{1}.Barcode();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* table : {"Sale_MeaChulT", "Sale_MeaChulM", "Acct_IpJi_Info", "Card_infoM"})
            Execute(std::string("delete from ") + table);
        const size_t requests = host.Requests().size();
        Scan(water);
        if (*c.memberCard) Scan(c.memberCard);
        ASSERT_EQ(sale().TxtAmt.Text(), "3,780");
        std::string billed, settled, part, discount, shownAfter;
        Pay(c.card ? sale().BtnCard : sale().BtnCash, [&](Frm_Card& d) {
            billed = d.TxtChengGuAmt.Text();
            settled = d.TxtKelJaeAmt.Text();
            part = (c.card ? d.TxtCardAmt : d.TxtCashAmt).Text();
            discount = d.TxtMeachul_Dis.Text();
            shownAfter = sale().TxtAmt.Text();  // what the screen shows while paying
            if (c.card) d.TxtCardNo.SetText(kTrack);
            forms::user::Click(d.BtnOK);
        });
        EXPECT_EQ(Won(billed), c.billed);
        EXPECT_EQ(Won(settled), c.billed);
        EXPECT_EQ(Won(part), c.billed);
        EXPECT_EQ(Won(shownAfter), c.billed);
        EXPECT_EQ(Won(discount), -c.discountLine);
        ASSERT_EQ(Count("Sale_MeaChulM"), 1) << FailedStatements();
        EXPECT_EQ(Number("select MeaChul_Amt from Sale_MeaChulM"), c.billed);
        EXPECT_EQ(Number("select sum(Amt) from Sale_MeaChulT"), c.billed);
        EXPECT_EQ(Number("select sum(hap_amt) from Acct_IpJi_Info"), c.billed);
        EXPECT_EQ(Number("select ifnull(sum(Amt), 0) from Sale_MeaChulT where G_Name = '매출할인'"), c.discountLine);
        if (c.card) {
            ASSERT_EQ(host.Requests().size(), requests + 1);
            EXPECT_EQ(vb::Val(host.Requests().back().amount), c.billed);
            EXPECT_EQ(Number("select amount from Card_infoM"), c.billed);
        } else {
            EXPECT_EQ(host.Requests().size(), requests);
        }
        EXPECT_EQ(sale().sps.DataRowCnt(), 0);  // "S": the screen cleared the sale
        EXPECT_EQ(FailedStatements(), "");
    }
}

// Kind 222 added to the shop's codes and picked for the second line: the
// screen counts it like every issue kind, the payment is handed that total,
// and the sale posts with header, lines and payment agreeing.
TEST_F(DiscountOnSandbox, ALineOfAnotherIssueKindIsPaidAsTheScreenShowsIt) {
    Execute("insert into Comm_CodeX (Admin_Code, Kind, Code, Name) values ('pelmardoxi', '002', '222', '판매증정')");
    Execute("update Comm_Pos_info set Goods_DisYul = 10");
    StartSale();
    ui->AutoAnswerOk(true);
    Scan(DemoGoods{1}.Barcode());
    Scan(DemoGoods{2}.Barcode());
    ui->OnModal<Frm_Comm_CodeFind>("Frm_Comm_CodeFind", [](Frm_Comm_CodeFind& d) {
        for (int row = 1; row <= d.sps.MaxRows(); ++row)
            if (d.sps.GetText(1, row) == "222") return forms::user::DblClickCell(d.sps, 1, row);
        forms::user::Press(forms::vbKeyEscape);
    });
    forms::user::ClickCell(sale().sps, Col(SaleCol::Name), 2);
    forms::user::Click(sale().BtnSuBul);
    ASSERT_EQ(sale().sps.GetCellTag(Col(SaleCol::Kind), 2), "222");
    const double shown = Won(sale().TxtAmt.Text());
    const double lines =
        Won(sale().sps.GetText(Col(SaleCol::Amount), 1)) + Won(sale().sps.GetText(Col(SaleCol::Amount), 2));
    EXPECT_EQ(shown, lines);
    std::string billed;
    Pay(sale().BtnCash, [&](Frm_Card& d) {
        billed = d.TxtCashAmt.Text();
        forms::user::Click(d.BtnOK);
    });
    EXPECT_EQ(Won(billed), shown);
    ASSERT_EQ(Count("Sale_MeaChulM"), 1) << FailedStatements();
    EXPECT_EQ(Number("select MeaChul_Amt from Sale_MeaChulM"), shown);
    EXPECT_EQ(Number("select sum(Amt) from Sale_MeaChulT"), shown);
    EXPECT_EQ(Number("select sum(hap_amt) from Acct_IpJi_Info"), shown);
    EXPECT_EQ(Count("Sale_MeaChulT where Subul_kind = '222'"), 1);
    EXPECT_EQ(sale().sps.DataRowCnt(), 0);
    EXPECT_EQ(FailedStatements().find("Sale_MeaChul"), std::string::npos) << FailedStatements();
}

// A posting that fails after its payment entry drew a voucher number (the
// member's points cannot be written): nothing is saved, no voucher number is
// shown as if it were, and the discount line OK added is gone again, so the
// sale on screen is the one the cashier had before OK.
TEST_F(DiscountOnSandbox, AFailedPostingLeavesNoDiscountLineAndNoVoucherNumber) {
    StartSale();
    ui->AutoAnswerOk(true);
    Scan(DemoGoods{1}.Barcode());
    Scan("MQ00000003");  // grade VIP: a 420 discount line at OK
    Pay(sale().BtnCash, [&](Frm_Card& d) {
        ASSERT_EQ(d.TxtMeachul_Dis.Text(), "420");
        const std::string total = sale().TxtAmt.Text();  // as the screen shows it at OK
        Execute("drop table Comm_MeMber_Deposit_info");
        forms::user::Click(d.BtnOK);
        ASSERT_TRUE(d.IsLoaded());
        EXPECT_EQ(d.LblAcno.Caption(), "");
        EXPECT_EQ(d.LblSlNo.Caption(), "");
        EXPECT_EQ(DiscountLinesOnScreen(), 0);
        EXPECT_EQ(sale().sps.DataRowCnt(), 1);
        EXPECT_EQ(sale().TxtAmt.Text(), total);
        d.Unload();
    });
    EXPECT_EQ(Count("Sale_MeaChulM"), 0);
    EXPECT_EQ(Count("Sale_MeaChulT"), 0);
    EXPECT_EQ(Count("Acct_IpJi_Info"), 0);
    EXPECT_EQ(sale().sps.DataRowCnt(), 1);
    EXPECT_EQ(DiscountLinesOnScreen(), 0);
}

}  // namespace
}  // namespace sandbox_test
