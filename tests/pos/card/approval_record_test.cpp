// The approval record: the 50 arguments of SP_POS_CardinfoM_Save, quoted;
// the card record before the cash-receipt record; the member's identity for a
// cash receipt.
#include "pos/card/approval_record.h"
#include "card_fixture.h"
#include "pos/card/card_messages.h"
#include "pos/foundation/foundation_messages.h"
#include "tests/support/debug_log.h"

namespace card_test {
namespace {

// Approved fills the dialog with raw field values, padded, blank-edged and with apostrophes, and
// Args takes the resulting statement apart again. Comparing the two ends shows what the save code
// trimmed, converted or escaped on the way.
class ApprovalRecord : public CardTest {
protected:
    // A dialog holding the last card approval and cash-receipt approval of a
    // card-and-cash sale on slip OT202612120001.
    Frm_Card& Approved() {
        Frm_Card& d = dlg();
        // The blanks around the slip number are deliberate: argument 2 is expected without them,
        // as is the approval number in argument 3.
        d.LblSlNo.SetCaption(" OT202612120001 ");
        d.CardSendData = VanSendData::Blank(VanRecordKind::Card);
        VanSendData& c = d.CardSendData;
        c.Put(&VanSendData::Version, "V1");
        c.Put(&VanSendData::AuthGibun, "1100");
        c.Put(&VanSendData::TermId, "T0001");
        c.Put(&VanSendData::TxType, "K");
        c.Put(&VanSendData::InsMon, "03");
        // Amounts are zero-padded as in the message to the host; the record is expected to hold
        // plain numbers, so "00015000" becomes "15000" and "00000000" becomes "0".
        c.Put(&VanSendData::Amount, "00015000");
        c.Put(&VanSendData::SvcAmt, "00000000");
        c.Put(&VanSendData::TaxAmt, "00001364");
        c.Put(&VanSendData::OtxDt, "261212");
        c.Put(&VanSendData::OrgAmount, "00015000");
        d.CardRecvData = CardRecvRecord{};
        CardRecvRecord& r = d.CardRecvData;
        r.RespCode = "0000";
        r.IssuerName = "신한카드";
        r.MerchantNo = "12345";
        r.AcquirerName = "신한";
        // Year, month, day and time in two digits each; argument 35 keeps this form, while
        // argument 49 expects it spelled out as "2026-12-12 10:30:00".
        r.TxDate = "261212103000";
        r.TxCode = "TX1";
        r.AuthNo = " 30001234 ";
        r.RespMsg = "O'K approved";  // an apostrophe from the host
        r.RespMsgPrint1 = "line1";
        // Unlike the apostrophe in RespMsg, which is kept by doubling, this one is dropped:
        // argument 46 is expected as "ab".
        r.Aux5 = "a'b";
        d.TxtCardNo.SetText("9410123412341234=2812;");
        d.CashSendData = VanSendData::Blank(VanRecordKind::Cash);
        VanSendData& k = d.CashSendData;
        k.Put(&VanSendData::AuthGibun, "7100");
        k.Put(&VanSendData::InsMon, "0");
        k.Put(&VanSendData::Amount, "00005000");
        d.CashRecvData = CashRecvRecord{};
        d.CashRecvData.AuthNo = "70005678";
        d.CashRecvData.RespCode = "0000";
        d.TxtCardKeyin.SetText(" 010'1234 ");  // keyed by the cashier
        return d;
    }
    // Returns the quoted arguments of a save statement in order, without their quotes; commas and
    // blanks between them are skipped. For example 'O''K', '' gives "O'K" and an empty string. An
    // argument whose closing quote is missing is not returned, so a broken statement shows up as a
    // wrong count.
    static std::vector<std::string> Args(const std::string& sql) {
        const std::string head = "exec SP_POS_CardinfoM_Save ";
        // This check does not stop the helper: ASSERT macros need a function returning void. With
        // another head the scan still starts at the same offset, and the arguments may then be
        // wrong as well.
        EXPECT_EQ(sql.rfind(head, 0), 0u);
        std::vector<std::string> out;
        std::string cur;
        bool in = false;
        for (std::size_t i = head.size(); i < sql.size(); ++i) {
            const char ch = sql[i];
            if (ch != '\'') {
                if (in) cur += ch;
                continue;
            }
            // A pair of quotes stands for one apostrophe only inside an argument. Without the test
            // of in, the opening quote of an empty argument '' would be taken for half of such a
            // pair.
            if (in && i + 1 < sql.size() && sql[i + 1] == '\'') {
                cur += '\'';
                ++i;
            } else if (in) {
                out.push_back(cur);
                cur.clear();
                in = false;
            } else {
                in = true;
            }
        }
        return out;
    }
};

TEST_F(ApprovalRecord, CardThenCashEachWithFiftyQuotedArguments) {
    // The user name ends up as argument 50, so its apostrophe tests the escaping at the very end
    // of the statement.
    G_UserName = "홍'길동";
    Frm_Card& d = Approved();
    fake.On("exec SP_POS_CardinfoM_Save").Rows({});
    EXPECT_TRUE(d.CardInfoSave());
    const auto st = fake.Statements();
    ASSERT_EQ(st.size(), 2u);
    EXPECT_EQ(st[0].timeoutSeconds, 100);
    const auto card = Args(st[0].sql);
    ASSERT_EQ(card.size(), 50u);
    // Positions count from 1, as in the procedure's argument list, and the loop below subtracts 1.
    // Positions left out, such as 10, are not checked for the card record.
    const std::vector<std::pair<int, std::string>> cardExpect = {{1, "MQ01"},
                                                                 {2, "OT202612120001"},
                                                                 {3, "30001234"},
                                                                 {4, "1100"},
                                                                 {5, "V1"},
                                                                 {6, "1100"},
                                                                 {7, "T0001"},
                                                                 {8, "K"},
                                                                 {9, "9410123412341234=2812"},
                                                                 {11, "03"},
                                                                 {12, "15000"},
                                                                 {13, "0"},
                                                                 {14, "1364"},
                                                                 {15, "261212"},
                                                                 {24, "15000"},
                                                                 {25, "0"},
                                                                 {30, "0000"},
                                                                 {32, "신한카드"},
                                                                 {33, "12345"},
                                                                 {34, "신한"},
                                                                 {35, "261212103000"},
                                                                 {36, "TX1"},
                                                                 {41, "O'K approved"},
                                                                 {43, "line1"},
                                                                 {46, "ab"},
                                                                 {47, ""},
                                                                 {48, "0"},
                                                                 {49, "2026-12-12 10:30:00"},
                                                                 {50, "홍'길동"}};
    for (const auto& [n, v] : cardExpect) EXPECT_EQ(card[n - 1], v) << "card argument " << n;
    // The host's apostrophe arrives doubled in the statement, not breaking it.
    EXPECT_NE(st[0].sql.find("'O''K approved'"), std::string::npos);

    const auto cash = Args(st[1].sql);
    ASSERT_EQ(cash.size(), 50u);
    // These are plain vector indexes, one below the argument number: cash[2] is argument 3, the
    // approval number, and cash[8] is argument 9, the identity.
    EXPECT_EQ(cash[2], "70005678");
    EXPECT_EQ(cash[3], "7100");
    EXPECT_EQ(cash[8], "010'1234");  // the keyed identity wins over the card box
    EXPECT_EQ(cash[9], "");
    EXPECT_EQ(cash[10], "0");
    EXPECT_EQ(cash[11], "5000");
    // The dialog still holds the card's issuer, merchant and acquirer, which the card record
    // stores as arguments 32 to 34. They must not leak into the cash-receipt record.
    for (int n : {31, 32, 33, 34, 38, 39, 40}) EXPECT_EQ(cash[n - 1], "") << "cash argument " << n;
    // CardInfoSave works on a connection of its own making and has to leave it closed, here after
    // success and further down after a failure.
    EXPECT_FALSE(G_AdoMain.IsOpen());
    EXPECT_TRUE(ui->Boxes().empty());
}

TEST_F(ApprovalRecord, OnlyRepliesWithAnApprovalNumberAreStored) {
    Frm_Card& d = Approved();
    // Without an approval number the card record is skipped, not treated as an error: the save
    // still answers true, and the single statement is the cash receipt's.
    d.CardRecvData.AuthNo = "";
    d.TxtCardKeyin.SetText("");
    fake.On("exec SP_POS_CardinfoM_Save").Rows({});
    EXPECT_TRUE(d.CardInfoSave());
    ASSERT_EQ(fake.Statements().size(), 1u);
    const auto cash = Args(fake.Statements()[0].sql);
    EXPECT_EQ(cash[3], "7100");
    EXPECT_EQ(cash[8], "9410123412341234=2812");  // no keyed identity: the card box without ";"
}

// A receipt that went out with the swiped card's number keeps the card, not
// the keyed number it never carried: cancel mode sends the cancel from it.
TEST_F(ApprovalRecord, AReceiptIssuedOnTheCardKeepsTheCard) {
    Frm_Card& d = Approved();
    d.CardRecvData.AuthNo = "";
    // The transaction type decides which identity is stored: with "20" the card is kept although a
    // keyed number is present, and with "10" below the keyed number is used.
    d.CashSendData.Put(&VanSendData::TxType, "20");
    fake.On("exec SP_POS_CardinfoM_Save").Rows({});
    EXPECT_TRUE(d.CardInfoSave());
    ASSERT_EQ(fake.Statements().size(), 1u);
    EXPECT_EQ(Args(fake.Statements()[0].sql)[8], "9410123412341234=2812");
    d.CashSendData.Put(&VanSendData::TxType, "10");
    EXPECT_TRUE(d.CardInfoSave());
    // The fake keeps adding to its list of statements, so the second save is found at index 1.
    EXPECT_EQ(Args(fake.Statements()[1].sql)[8], "010'1234");
}

TEST_F(ApprovalRecord, ABlankSlipStoresNothingAndSaysNothing) {
    Frm_Card& d = Approved();
    // A caption of nothing but blanks counts as no slip number.
    d.LblSlNo.SetCaption("  ");
    EXPECT_FALSE(d.CardInfoSave());
    EXPECT_TRUE(d.CardInfoStatements().empty());
    EXPECT_TRUE(fake.Statements().empty());
    EXPECT_TRUE(ui->Boxes().empty());
    // Cleared first so that a number found afterwards can only come from CardInfoWrite, which
    // reports a blank slip through Err and a false result, not by throwing.
    vb::Err.Clear();
    EXPECT_FALSE(d.CardInfoWrite());  // inside a posting a blank slip is a failure
    EXPECT_NE(vb::Err.Number, 0);
}

TEST_F(ApprovalRecord, ADatabaseFailureIsShownAndAnswersFalse) {
    test_support::DebugLog log;
    Frm_Card& d = Approved();
    fake.On("exec SP_POS_CardinfoM_Save").Fail(-2147217900, "proc failed");
    ui->AutoAnswerOk(true);
    EXPECT_FALSE(d.CardInfoSave());
    ASSERT_EQ(ui->Boxes().size(), 1u);
    // The cashier sees a fixed text with the error number; the driver's own wording is expected in
    // the log instead.
    EXPECT_EQ(ui->Boxes()[0].prompt, std::string(foundation_text::kDatabaseFailed) + " (오류번호 -2147217900)");
    EXPECT_TRUE(log.Holds("proc failed")) << log.Text();
    // The card data never reaches the message.
    EXPECT_EQ(ui->Boxes()[0].prompt.find("9410123412341234"), std::string::npos);
    EXPECT_FALSE(G_AdoMain.IsOpen());
}

TEST_F(ApprovalRecord, InsideThePostingAFailureIsThrownAndTheConnectionStaysOpen) {
    Frm_Card& d = Approved();
    fake.On("exec SP_POS_CardinfoM_Save").Fail(-2147217900, "proc failed");
    // The test plays the part of the posting by opening the connection itself. CardInfoWrite must
    // not close it, because the caller still needs it after the error, for instance to roll back.
    G_AdoMain.Open(G_ConnMain, "", "");
    EXPECT_THROW(d.CardInfoWrite(), vb::Error);
    EXPECT_TRUE(G_AdoMain.IsOpen());
    EXPECT_TRUE(ui->Boxes().empty());
    // The connection is global, so the test closes what it opened; other tests here expect to find
    // it closed.
    G_AdoMain.Close();
}

TEST_F(ApprovalRecord, MemberIdentityMobileElseResidentNumber) {
    // The offId is what the caller passes, label is the sale form's caption, and hp and jumin are
    // what the database answers. An empty queried means that no statement may be sent.
    struct Case {
        std::string offId, label, hp, jumin, queried, answer;
    };
    // The first row has both numbers and the mobile one wins; the second falls back to the
    // resident number. In the third the id comes from the label, cut to "123456" before the
    // bracketed part. The last has no id at all, so the result is empty although the fake would
    // have answered.
    const std::vector<Case> cases = {
        {"M'01", "", "010-1111", "800101", "M''01", "010-1111"},
        {"M02", "", "", "800101-1", "M02", "800101-1"},
        {"", "123456 (web01)", "", "", "123456", ""},
        {"", "", "x", "y", "", ""},
    };
    for (const Case& c : cases) {
        // A fresh fake for each row starts with no statements, so the counts below belong to that
        // row alone.
        db::FakeDatabase local;
        local.Install();
        local.On("From comm_Member").Rows({"jumin", "Hp"}, {{c.jumin, c.hp}});
        sale().LblOffID.SetCaption(c.label);
        EXPECT_EQ(dlg().MemberJuminHpSelect(c.offId), c.answer) << c.offId << c.label;
        if (c.queried.empty()) {
            EXPECT_TRUE(local.Statements().empty());
        } else {
            ASSERT_EQ(local.Statements().size(), 1u);
            EXPECT_EQ(local.Statements()[0].sql,
                      "select isnull(MjuminNo,'') as jumin, isnull(Mhp, '') Hp From comm_Member  where Admin_code = "
                      "'MQ01' and        Off_id = '" +
                          c.queried + "'");
        }
        EXPECT_FALSE(G_AdoMain.IsOpen());
    }
    // A failure is told with the database's reason; the box is left to type in.
    fake.On("From comm_Member").Fail(-2147467259, "gone");
    ui->Answer(forms::vbOK, card_text::kMemberNumbersUnread);  // the driver's text goes to the log
    // A failed query gives the same empty answer as a member without numbers; the message box is
    // what tells the two apart.
    EXPECT_EQ(dlg().MemberJuminHpSelect("M01"), "");
    ui->Verify();
    EXPECT_FALSE(G_AdoMain.IsOpen());
}

}  // namespace
}  // namespace card_test
