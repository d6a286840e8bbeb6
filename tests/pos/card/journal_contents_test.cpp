// What the grant journal keeps on disk: never a clear card number, track or
// cash-receipt identity, yet enough for the next start to cancel the grant at
// the host exactly as it was approved; once no grant is open, nothing of a
// settled one is left in the file.
#include <fstream>

#include "card_host_fixture.h"
#include "pos/card/grant_journal.h"
#include "pos/card/grant_recovery.h"

namespace card_test {
namespace {

std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct Grant {
    const char* name;
    bool cash;
    const char* box;  // what the cashier swiped or keyed
    std::vector<std::string> clear;  // what must never reach the disk
};

class JournalContents : public CardHostTest {
protected:
    void SetUp() override {
        CardHostTest::SetUp();
        ui->AutoAnswerOk(true);
        PutLibraryBeside();
        host.SetMode(cardhost::Mode::Approve);  // a cancel must name its approval exactly
        fake.On("From card_infoM Where admin_code").Rows({"cnt"}, {{0}});
    }
    void TearDown() override {
        dlg().Replies.clear();
        CardHostTest::TearDown();
    }
};

TEST_F(JournalContents, NoClearCardDataOnDiskYetTheNextStartCancelsTheGrantAsApproved) {
    const Grant grants[] = {
        {"a swiped card", false, ";9410123412341234=28121010000?", {"9410123412341234", "28121010000", "1010000"}},
        // The scrambler leaves the tail after the expiry (service code,
        // discretionary data) as typed.
        {"a typed card with discretionary data", false, "4111111111111111=28121015551234",
         {"4111111111111111", "1015551234"}},
        {"a typed card with a short tail", false, "5555555555554444=29011010000", {"5555555555554444", "1010000"}},
        {"a cash receipt keyed by phone number", true, "010-1234-5678", {"01012345678", "010-1234-5678"}},
        {"a cash receipt by a swiped card", true, ";9410123412341234=28121010000?",
         {"9410123412341234", "28121010000"}},
    };
    for (const Grant& g : grants) {
        SCOPED_TRACE(g.name);
        ForgetEarlierSales();
        const std::size_t before = host.Requests().size();
        PutLines({{"사과", 1, 15000}});
        Frm_Card& d = Open(g.cash ? CashRequest(15000) : CardRequest(15000));
        if (g.cash) {
            d.ChkCashReceipt.SetValue(forms::vbChecked);
            (std::string(g.box).find('=') != std::string::npos ? d.TxtCardNo : d.TxtCardKeyin).SetText(g.box);
        } else {
            d.TxtCardNo.SetText(g.box);
        }
        ASSERT_TRUE(d.VanApprovalSend(g.cash ? "2" : "1"));
        const std::string authNo = vb::Trim(g.cash ? d.CashRecvData.AuthNo : d.CardRecvData.AuthNo);
        d.Unload();
        d.Replies.clear();
        const std::filesystem::path file = card::Journal().File();
        std::string text = FileText(file);
        EXPECT_NE(text.find(authNo), std::string::npos) << "the grant is on disk";
        for (const std::string& c : g.clear) EXPECT_EQ(text.find(c), std::string::npos) << c << " in " << text;

        // The next start reads only the disk and cancels what no sale holds.
        card::Journal().Load();
        card::RecoverGrants();
        ASSERT_EQ(host.Requests().size(), before + 2);
        EXPECT_TRUE(host.Requests()[before + 1].matched);
        EXPECT_TRUE(card::Journal().Unsettled().empty());
        text = FileText(file);
        EXPECT_EQ(text.find(authNo), std::string::npos) << text;
    }
}

// A journal an earlier version wrote (a card's field as the library scrambled
// it, tail in clear; a cash identity in clear) is still read, cancelled from,
// and leaves no clear tail behind once the file is rewritten.
TEST_F(JournalContents, AJournalOfTheVersionBeforeIsStillRead) {
    ForgetEarlierSales();
    PutLines({{"사과", 1, 15000}});
    Frm_Card& d = Open(CardRequest(15000));
    d.TxtCardNo.SetText("4111111111111111=28121015551234");
    ASSERT_TRUE(d.VanApprovalSend("1"));
    const std::string authNo = vb::Trim(d.CardRecvData.AuthNo);
    const std::string field = card::Journal().Unsettled().at(0).cardText;
    ASSERT_NE(field.find("1015551234"), std::string::npos) << "the field as the host was sent it";
    d.Unload();
    d.Replies.clear();
    // The line as the version before wrote it.
    const std::filesystem::path file = card::Journal().File();
    std::string text = FileText(file);
    const std::size_t sealed = text.find("	s1:");
    ASSERT_NE(sealed, std::string::npos) << text;
    text.replace(sealed + 1, text.find('\n', sealed) - sealed - 1, field);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;

    card::Journal().Load();
    ASSERT_EQ(card::Journal().Unsettled().size(), 1u);
    EXPECT_EQ(card::Journal().Unsettled()[0].cardText, field);
    card::Journal().Compact();
    EXPECT_EQ(FileText(file).find("1015551234"), std::string::npos) << FileText(file);
    const std::size_t before = host.Requests().size();
    card::RecoverGrants();
    ASSERT_EQ(host.Requests().size(), before + 1);
    EXPECT_TRUE(host.Requests()[before].matched) << "cancelled as approved";
    EXPECT_EQ(FileText(file).find(authNo), std::string::npos);
}

// A sale that holds its grant settles it, and the grant's card data leaves
// the disk with it, while another open grant stays.
TEST_F(JournalContents, ASettledGrantLeavesTheFileAtOnce) {
    card::JournalEntry a, b;
    a.kind = b.kind = "7100";
    a.termId = b.termId = "T0001";
    a.authNo = "30000011", b.authNo = "30000012";
    a.amount = b.amount = "1000";
    a.cardText = "01055556666", b.cardText = "01077778888";
    const long first = card::Journal().Add(a);
    card::Journal().Add(b);
    card::Journal().Settle(first);
    const std::string text = FileText(card::Journal().File());
    EXPECT_EQ(text.find("30000011"), std::string::npos) << text;
    EXPECT_NE(text.find("30000012"), std::string::npos) << text;
    card::Journal().Load();
    ASSERT_EQ(card::Journal().Unsettled().size(), 1u);
    EXPECT_EQ(card::Journal().Unsettled()[0].cardText, "01077778888");
}

}  // namespace
}  // namespace card_test
