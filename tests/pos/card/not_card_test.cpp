// Card payment without approval: the card-company list and the merchant-number
// lookups.
#include "card_fixture.h"
#include "pos/card/card_messages.h"
#include "tests/support/debug_log.h"

namespace card_test {
namespace {

// The tests compare this text character for character, so its spacing and trailing blank count.
// The doubled quote stands for an admin code of MQ'01, which a test has to put in G_AdminCode
// before it ticks the box.
const char* const kListQuery =
    "Select c_code, isnull(c_gaNo,'') as c_gaNo, c_name From Comm_Card Where admin_code='MQ''01' and "
    "Left(c_code,1)='2' and c_remk='POS 신용카드' and stts='0'  and c_name is not null and isnull(c_gaNo,'') <> '' ";

// The card-company list is read when chkNotCard is ticked, so each test scripts the database and
// any expected message before that click.
class NotCard : public CardTest {
protected:
    // The one sale line and the request carry the same amount, so passing "0" gives a dialog with
    // nothing to pay by card.
    Frm_Card& CardPayment(const std::string& amount = "15000") {
        PutLines({{"사과", 1, vb::Val(amount)}});
        return Open(CardRequest(vb::Val(amount)));
    }
    // Rows one and three come down to the same bare name, 신한카드, once the POS prefix and the
    // bracketed suffix are gone. That gives the duplicate whose merchant number has to be settled
    // by order.
    void Companies() {
        fake.On("From Comm_Card Where admin_code")
            .Rows({"c_code", "c_gaNo", "c_name"}, {{"201", " 11111 ", "POS 신한카드(매입사)"},
                                                   {"202", "22222", "국민카드"},
                                                   {"203", "33333", "POS 신한카드"}});
    }
};

TEST_F(NotCard, TickingWithACardAmountOffersTheCompaniesByTheirBareNames) {
    G_AdminCode = "MQ'01";
    Companies();
    Frm_Card& d = CardPayment();
    forms::user::Click(d.chkNotCard);
    ASSERT_EQ(fake.Statements().size(), 1u);
    EXPECT_EQ(fake.Statements()[0].sql, kListQuery);
    // Three companies plus a blank entry in front make four. The blank is the one selected, so no
    // company counts as chosen until the cashier picks one.
    ASSERT_EQ(d.cboCardName.ListCount(), 4);
    EXPECT_EQ(d.cboCardName.List(0), "");
    EXPECT_EQ(d.cboCardName.List(1), "신한카드");
    EXPECT_EQ(d.cboCardName.List(2), "국민카드");
    EXPECT_EQ(d.cboCardName.ListIndex(), 0);
    EXPECT_TRUE(d.cboCardName.Visible() && d.cboCardName.Enabled() && d.lblCardName.Visible());
    // The name list keeps both equal names, at positions 1 and 3, so it stays in step with the
    // combo box.
    EXPECT_EQ(d.NotCardNameList, (std::vector<std::string>{"", "신한카드", "국민카드", "신한카드"}));
    // The later of two equal names wins.
    EXPECT_EQ(d.CardGaNoByName("신한카드"), "33333");
    EXPECT_EQ(d.CardGaNoByName("국민카드"), "22222");
    EXPECT_EQ(d.CardGaNoByName("비씨카드"), "");
    EXPECT_FALSE(G_AdoMain.IsOpen());

    // Unticked: hidden; ticked again: loaded again, once.
    forms::user::Click(d.chkNotCard);
    EXPECT_FALSE(d.cboCardName.Visible());
    // Unticking hides the combo box but leaves the names in place. The next tick queries again and
    // replaces them, which is why the count below is 4 again and has not grown.
    EXPECT_EQ(d.NotCardNameList.size(), 4u);
    forms::user::Click(d.chkNotCard);
    EXPECT_EQ(fake.Count("From Comm_Card"), 2);
    EXPECT_EQ(d.cboCardName.ListCount(), 4);
}

TEST_F(NotCard, NoCardAmountNoQuery) {
    Frm_Card& d = CardPayment("0");
    forms::user::Click(d.chkNotCard);
    EXPECT_EQ(fake.Count("Comm_Card"), 0);
    EXPECT_FALSE(d.cboCardName.Visible());
}

TEST_F(NotCard, NoUsableCompanyIsToldAndUnticks) {
    // An empty result is a different path from a failed query: the statement succeeds, yet there
    // is nothing to choose from.
    fake.On("From Comm_Card").Rows({"c_code", "c_gaNo", "c_name"}, {});
    Frm_Card& d = CardPayment();
    ui->Answer(forms::vbOK, "카드사가 등록되어있지 않습니다");
    forms::user::Click(d.chkNotCard);
    EXPECT_EQ(d.chkNotCard.Value(), forms::vbUnchecked);
    EXPECT_FALSE(d.cboCardName.Visible());
    EXPECT_FALSE(d.lblCardName.Visible());
    EXPECT_FALSE(G_AdoMain.IsOpen());
    ui->Verify();
}

// A list that cannot be read is told with the database's reason, and the box
// unticks: the cashier is not left with a ticked box and nothing to choose.
TEST_F(NotCard, ADatabaseFailureIsToldWithItsReasonAndUnticks) {
    test_support::DebugLog log;
    fake.On("From Comm_Card").Fail(-2147217865, "no such table: Comm_Card");
    Frm_Card& d = CardPayment();
    // What failed, in the cashier's words; the driver's text goes to the log.
    ui->Answer(forms::vbOK, card_text::kCardCompaniesUnread);
    forms::user::Click(d.chkNotCard);
    ui->Verify();
    EXPECT_EQ(ui->Boxes().back().prompt, card_text::kCardCompaniesUnread);
    EXPECT_TRUE(log.Holds("no such table: Comm_Card")) << log.Text();
    EXPECT_EQ(d.chkNotCard.Value(), forms::vbUnchecked);
    // Not even the blank first entry is left behind after a failed read.
    EXPECT_EQ(d.cboCardName.ListCount(), 0);
    EXPECT_FALSE(d.cboCardName.Visible());
    EXPECT_FALSE(G_AdoMain.IsOpen());
    EXPECT_EQ(fake.Count("From Comm_Card"), 1);  // unticked without asking again
}

TEST_F(NotCard, TheMerchantNumberByCodeQuotesTheCodeAndPassesFailuresOn) {
    // The scripted answer is keyed on the doubled quote, so a code put into the SQL unescaped
    // would not find 77777.
    fake.On("c_code='2''01'").Rows({"c_gaNo"}, {{"77777"}});
    Frm_Card& d = dlg();
    EXPECT_EQ(d.CardGaNoByCode("2'01"), "77777");
    EXPECT_EQ(fake.Statements().back().sql,
              "Select isnull(c_gaNo, '') as c_gaNo From Comm_Card Where admin_code='MQ01' and c_code='2''01' ");
    EXPECT_TRUE(G_AdoMain.IsOpen());  // left open for the caller
    // A code without a row gives an empty string and no error.
    EXPECT_EQ(d.CardGaNoByCode("299"), "");
    fake.On("c_code='X'").Fail(-2147217900, "bad");
    // Unlike the tick, which turns a failure into a message, this lookup lets the vb::Error out
    // with its number unchanged.
    try {
        d.CardGaNoByCode("X");
        ADD_FAILURE() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number, -2147217900);
    }
}

TEST_F(NotCard, OkAsksForTheCompanyOfACardPaidWithoutApproval) {
    Companies();
    Frm_Card& d = CardPayment();
    forms::user::Click(d.chkNotCard);
    // The blank entry is still selected, so the first OK is refused.
    ui->Answer(forms::vbOK, "카드사를 선택해주세요");
    forms::user::Click(d.BtnOK);
    EXPECT_TRUE(d.BtnOK.Enabled());
    // Index 2 is 국민카드 because the blank entry holds index 0, hence 22222 below.
    forms::user::SelectItem(d.cboCardName, 2);
    forms::user::Click(d.BtnOK);
    EXPECT_EQ(d.CardGaNoByName(d.cboCardName.Text()), "22222");
    ui->Verify();
}

}  // namespace
}  // namespace card_test
