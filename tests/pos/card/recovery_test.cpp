// The start-up's pass over the grant journal on the scripted database: an
// open approval that no record holds is cancelled at the host and told, one
// in the books is settled, one the host will not cancel waits for the next
// start and is shown, and a cancel never posted is shown as a refund made.
#include "card_host_fixture.h"
#include "pos/card/card_messages.h"
#include "pos/card/grant_journal.h"
#include "pos/card/grant_recovery.h"

namespace card_test {
namespace {

class Recovery : public CardHostTest {
protected:
    void SetUp() override {
        CardHostTest::SetUp();
        ui->AutoAnswerOk(true);
        PutLibraryBeside();
    }
    void TearDown() override {
        dlg().Replies.clear();
        CardHostTest::TearDown();
    }
    // A card approval granted in an earlier run, never settled.
    std::string LeftOpen(const std::string& amount = "15000") {
        PutLines({{"사과", 1, vb::Val(amount)}});
        Frm_Card& d = Open(CardRequest(vb::Val(amount)));
        d.TxtCardNo.SetText(kTrack);
        EXPECT_TRUE(d.VanApprovalSend("1"));
        const std::string authNo = vb::Trim(d.CardRecvData.AuthNo);
        d.Unload();
        d.Replies.clear();
        seen = ui->Boxes().size();
        return authNo;
    }
    void InTheBooks(int count) { fake.On("From card_infoM Where admin_code").Rows({"cnt"}, {{count}}); }
    std::string Told() const {
        std::string all;
        for (std::size_t i = seen; i < ui->Boxes().size(); ++i) all += ui->Boxes()[i].prompt + "\n";
        return all;
    }
    std::vector<std::string> Kinds() const {
        std::vector<std::string> out;
        for (const auto& r : host.Requests()) out.push_back(r.kind);
        return out;
    }
    std::size_t seen = 0;  // boxes shown before the start-up's pass
};

TEST_F(Recovery, AnOpenApprovalNoRecordHoldsIsCancelledAndTold) {
    const std::string authNo = LeftOpen();
    InTheBooks(0);
    card::RecoverGrants();
    ASSERT_EQ(Kinds(), (std::vector<std::string>{"1100", "1102"}));
    EXPECT_TRUE(host.Requests()[1].matched);
    // Looked up by terminal, approval number, date and amount.
    EXPECT_EQ(fake.Count("Select count(*) as cnt From card_infoM Where admin_code='MQ01' and term_id='T0001' and "
                         "re_authno='" +
                         authNo + "' and otx_dt='261212' and amount=15000"),
              1);
    EXPECT_NE(Told().find(card_text::kRecoveredCancelled), std::string::npos);
    EXPECT_NE(Told().find("15,000"), std::string::npos);
    EXPECT_NE(Told().find(authNo), std::string::npos);
    EXPECT_EQ(Told().find("9410123412341234"), std::string::npos);
    EXPECT_TRUE(card::Journal().Unsettled().empty());
    // The boxes the cancel borrowed are given back.
    EXPECT_EQ(dlg().TxtCardNo.Text(), "");
    EXPECT_EQ(dlg().Sps_Cancel.DataRowCnt(), 0);
}

TEST_F(Recovery, AnApprovalInTheBooksIsSettledWithoutACancel) {
    LeftOpen();
    InTheBooks(1);
    card::RecoverGrants();
    EXPECT_EQ(Kinds(), std::vector<std::string>{"1100"});
    EXPECT_EQ(ui->Boxes().size(), seen);
    EXPECT_TRUE(card::Journal().Unsettled().empty());
}

TEST_F(Recovery, OneTheHostWillNotCancelIsShownAndTriedAtTheNextStart) {
    const std::string authNo = LeftOpen();
    InTheBooks(0);
    host.SetMode(cardhost::Mode::Decline);
    card::RecoverGrants();
    EXPECT_NE(Told().find(card_text::kGrantsLeft), std::string::npos);
    EXPECT_NE(Told().find(authNo), std::string::npos);
    card::Journal().Load();
    ASSERT_EQ(card::Journal().Unsettled().size(), 1u);

    host.SetMode(cardhost::Mode::ByAmount);
    card::RecoverGrants();
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"1100", "1102", "1102"}));
    EXPECT_TRUE(host.Requests()[2].matched);
    EXPECT_TRUE(card::Journal().Unsettled().empty());
}

// The grant waits for the next start, and the cashier is told which one and
// why.
TEST_F(Recovery, BooksThatCannotBeReadLeaveTheGrantForLaterAndSaySo) {
    const std::string authNo = LeftOpen();
    fake.On("From card_infoM Where admin_code").Fail(-2147217865, "no such table: card_infoM");
    card::RecoverGrants();
    EXPECT_EQ(Kinds(), std::vector<std::string>{"1100"});
    EXPECT_EQ(card::Journal().Unsettled().size(), 1u);
    EXPECT_FALSE(G_AdoMain.IsOpen());
    EXPECT_NE(Told().find(card_text::kGrantsUnchecked), std::string::npos);
    EXPECT_NE(Told().find("(no such table: card_infoM)"), std::string::npos);
    EXPECT_NE(Told().find(authNo), std::string::npos);
}

TEST_F(Recovery, ACancelWhoseCancellationWasNeverPostedIsShownAsARefundMade) {
    card::JournalEntry e;
    e.kind = "1102";
    e.termId = "T0001";
    e.authNo = "30009999";
    e.amount = "12000";
    e.otxDt = "261212";
    e.cancelledAuthNo = "30001234";
    e.slip = "OT202612010001";
    card::Journal().Add(e);
    InTheBooks(0);
    card::RecoverGrants();
    EXPECT_TRUE(host.Requests().empty());
    EXPECT_NE(Told().find(card_text::kRefundsMade), std::string::npos);
    EXPECT_NE(Told().find("30009999"), std::string::npos);
    EXPECT_NE(Told().find("OT202612010001"), std::string::npos);
    // It stays, so that cancel mode does not ask the host again for that slip.
    card::Journal().Load();
    EXPECT_EQ(card::Journal().Unsettled().size(), 1u);
}

// A request of an earlier run whose reply could not be read: the next start
// lists it once with its kind, amount and time to check with the card company,
// and the journal lets it go.
TEST_F(Recovery, AnEarlierOutcomeUnknownIsListedOnceAndLeavesTheJournal) {
    PutLines({{"사과", 1, 15000}});
    Frm_Card& d = Open(CardRequest(15000));
    d.TxtCardNo.SetText(kTrack);
    host.SetMode(cardhost::Mode::Garbled);
    EXPECT_FALSE(d.VanApprovalSend("1"));
    d.Unload();
    host.SetMode(cardhost::Mode::ByAmount);
    seen = ui->Boxes().size();
    card::Journal().Load();  // the next start
    card::RecoverGrants();
    ASSERT_EQ(ui->Boxes().size(), seen + 1);
    const std::string told = Told();
    EXPECT_NE(told.find(card_text::kUnknownsEarlier), std::string::npos) << told;
    EXPECT_NE(told.find(card_text::kKindCardApproval), std::string::npos) << told;
    EXPECT_NE(told.find("15,000"), std::string::npos) << told;
    EXPECT_NE(told.find("2026-12-12 10:30:00"), std::string::npos) << told;
    EXPECT_TRUE(card::Journal().Unknowns().empty());
    card::Journal().Load();
    EXPECT_TRUE(card::Journal().Unknowns().empty());
    seen = ui->Boxes().size();
    card::RecoverGrants();
    EXPECT_EQ(ui->Boxes().size(), seen);
    EXPECT_EQ(Kinds(), std::vector<std::string>{"1100"});
}

}  // namespace
}  // namespace card_test
