// A card taken without approval (카드승인처리안함) on the ERP sandbox: the
// dialog lists the demo's card company, the cashier chooses it, the sale is
// posted without asking the host, its card payment entry carries the company
// and its merchant number, and the slips print. A list that cannot be read is
// told and the box unticks.
#include "platform/printer/printer.h"
#include "platform/printer/recording.h"
#include "platform/sys/config.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/card/card_messages.h"
#include "tests/pos/card/pay_on_sandbox.h"
#include "tests/support/debug_log.h"

namespace sandbox_test {
namespace {

class NotCardOnSandbox : public PayOnSandboxWithSlips {
protected:
    std::string Text(const std::string& sql) { return Scalar(sql).TextOrEmpty(); }
    int PrintedDocuments() {
        auto rec = std::dynamic_pointer_cast<printer::RecordingBackend>(printer::BackendOf("SEWOO WTP-150"));
        return rec ? static_cast<int>(rec->Documents().size()) : 0;
    }
};

TEST_F(NotCardOnSandbox, ACardWithoutApprovalIsPostedWithItsCompanyAndMerchantNumber) {
    StartSaleWithTheCardHost("WTP-150");
    for (int n : {1, 2}) Scan(DemoGoods{n}.Barcode());
    std::vector<std::string> offered;
    std::string cardAmount;
    Pay(sale().BtnCard, [&](Frm_Card& d) {
        cardAmount = d.TxtCardAmt.Text();
        forms::user::Click(d.chkNotCard);
        for (int i = 0; i < d.cboCardName.ListCount(); ++i) offered.push_back(d.cboCardName.List(i));
        forms::user::SelectItem(d.cboCardName, 1);
        forms::user::Click(d.BtnOK);
    });
    EXPECT_EQ(offered, (std::vector<std::string>{"", "모리크카드"}));
    EXPECT_TRUE(host.Requests().empty());  // the host is never asked
    ASSERT_EQ(Count("Sale_MeaChulM"), 1) << FailedStatements();
    EXPECT_EQ(sale().sps.DataRowCnt(), 0);
    const double paid = DemoGoods{1}.Price() + DemoGoods{2}.Price();
    EXPECT_EQ(vb::Val(vb::Replace(cardAmount, ",", "")), paid);
    EXPECT_EQ(Count("Acct_IpJi_Info where subul_kind = '723'"), 1);
    EXPECT_EQ(Text("select card_gano from Acct_IpJi_Info where subul_kind = '723'"), "00112233");
    EXPECT_EQ(Text("select card_name from Acct_IpJi_Info where subul_kind = '723'"), "모리크카드");
    EXPECT_EQ(vb::Val(Text("select hap_amt from Acct_IpJi_Info where subul_kind = '723'")), paid);
    EXPECT_EQ(Text("select sl_no from Acct_IpJi_Info"), Text("select Sl_No from Sale_MeaChulM"));
    EXPECT_EQ(Count("Card_infoM"), 0);  // no approval to record
    EXPECT_EQ(PrintedDocuments(), 3);   // the card slip's three copies
    EXPECT_EQ(FailedStatements(), "");
}

// Its refund, the slip scanned back and cancelled: the refund's card entry
// goes to the same card company under the sale's own merchant number, so that
// the company can match it to the sale.
TEST_F(NotCardOnSandbox, TheRefundOfACardWithoutApprovalCarriesTheSalesMerchantNumber) {
    StartSaleWithTheCardHost("WTP-150");
    Scan(DemoGoods{1}.Barcode());
    Pay(sale().BtnCard, [&](Frm_Card& d) {
        forms::user::Click(d.chkNotCard);
        forms::user::SelectItem(d.cboCardName, 1);
        forms::user::Click(d.BtnOK);
    });
    const std::string slip = Text("select Sl_No from Sale_MeaChulM");
    ASSERT_FALSE(slip.empty()) << FailedStatements();
    const std::string of = " from Acct_IpJi_Info where subul_kind = '723' and sl_no = '";
    const std::string merchant = Text("select card_gano" + of + slip + "'");
    ASSERT_EQ(merchant, "00112233");

    Scan(slip);
    ASSERT_TRUE(sale().BtnCardCancel.Visible());
    Pay(sale().BtnCardCancel, [](Frm_Card& d) {
        EXPECT_EQ(d.chkNotCard.Value(), forms::vbChecked);  // the sale had no approval
        forms::user::Click(d.BtnOK);
    });
    const std::string refund = Text("select OffSet_Sl_No from Sale_MeaChulM where Sl_No = '" + slip + "'");
    ASSERT_FALSE(refund.empty()) << FailedStatements();
    EXPECT_EQ(vb::Val(Text("select hap_amt" + of + refund + "'")), -DemoGoods{1}.Price());
    EXPECT_EQ(Text("select card_gano" + of + refund + "'"), merchant);
    EXPECT_EQ(Text("select card_name" + of + refund + "'"), "모리크카드");
    EXPECT_TRUE(host.Requests().empty());  // nothing to cancel at the host
    EXPECT_EQ(FailedStatements(), "");
}

TEST_F(NotCardOnSandbox, ACardCompanyListThatCannotBeReadIsToldAndTheBoxUnticks) {
    StartSaleWithTheCardHost("");
    Scan(DemoGoods{1}.Barcode());
    test_support::DebugLog log;
    Execute("drop table Comm_Card");
    bool ticked = true;
    Pay(sale().BtnCard, [&](Frm_Card& d) {
        forms::user::Click(d.chkNotCard);
        ticked = d.chkNotCard.Value() == forms::vbChecked;
        forms::user::Click(d.BtnClose);
    });
    EXPECT_FALSE(ticked);
    ASSERT_FALSE(ui->Boxes().empty());
    const std::string told = ui->Boxes().back().prompt;
    // What failed, in the cashier's words; the database's text goes to the log.
    EXPECT_EQ(told, card_text::kCardCompaniesUnread);
    EXPECT_TRUE(log.Holds("no such table")) << log.Text();
    EXPECT_EQ(Count("Sale_MeaChulM"), 0);
}

}  // namespace
}  // namespace sandbox_test
