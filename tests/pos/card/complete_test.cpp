// The OK button's whole chain on the scripted database with the real payment
// library and the card-host double on loopback: cash without the host, a
// card sale recorded inside the posting, a posting failure that cancels the
// approval at the host, a declined card and a retry that reuses the cash
// receipt, a close that cancels what no sale holds, and the checks before the
// drawer.
#include <fstream>
#include <iterator>

#include "completion_fixture.h"
#include "platform/printer/printer.h"
#include "platform/printer/recording.h"
#include "pos/card/card_messages.h"
#include "pos/card/grant_journal.h"
#include "pos/posting/posting.h"
#include "pos/slips/printer_kinds.h"

namespace card_test {
namespace {

class Complete : public CompletionTest {
protected:
    void SetUp() override {
        CompletionTest::SetUp();
        G_UserName = "홍길동";
    }
    // Card 10,000 and cash 5,000 with a cash receipt.
    Frm_Card& Mixed(const std::string& cardAmt = "10000") {
        Goods(10000 + 5000);
        Frm_Card& d = Open(CardRequest(15000));
        d.SelectPayKind(d.Optetc);
        d.TxtCardAmt.SetText(cardAmt);
        d.TxtCashAmt.SetText(std::to_string(15000 - std::stoi(cardAmt)));
        d.ChkCashReceipt.SetValue(forms::vbChecked);
        d.TxtCardKeyin.SetText("010-1234-5678");
        d.TxtCardNo.SetText(kTrack);
        return d;
    }
    std::vector<std::string> Kinds() const {
        std::vector<std::string> out;
        for (const auto& r : host.Requests()) out.push_back(r.kind);
        return out;
    }
    bool Shown(const std::string& text) const {
        for (const auto& b : ui->Boxes())
            if (b.prompt.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(Complete, CashWithoutTheHostPostsAndAnswersS) {
    G_CardUseYN = "N";
    Goods(15000);
    Frm_Card& d = Open(CashRequest(15000));
    forms::user::Click(d.BtnOK);
    EXPECT_TRUE(dlg().Saved);
    EXPECT_FALSE(d.IsLoaded());
    EXPECT_TRUE(host.Requests().empty());
    EXPECT_GT(fake.Count("Sale_MeaChulM"), 0);
    EXPECT_EQ(fake.Count("SP_POS_CardinfoM_Save"), 0);
    EXPECT_EQ(sale().LblSlNo.Caption(), "");
}

TEST_F(Complete, ACardSaleIsRecordedInsideThePostingsTransaction) {
    Goods(15000);
    Frm_Card& d = Open(CardRequest(15000));
    d.TxtCardNo.SetText(kTrack);
    forms::user::Click(d.BtnOK);
    EXPECT_EQ(Kinds(), std::vector<std::string>{"1100"});
    EXPECT_TRUE(dlg().Saved);
    ASSERT_EQ(fake.Count("exec SP_POS_CardinfoM_Save"), 1);
    // The record comes after the transaction began and before its commit.
    const std::string trace = fake.Trace();
    const auto begin = trace.find('B'), commit = trace.rfind('M');
    ASSERT_NE(begin, std::string::npos);
    ASSERT_NE(commit, std::string::npos);
    int index = 0, at = -1;
    for (const auto& e : fake.Events()) {
        if (e.sql.find("SP_POS_CardinfoM_Save") != std::string::npos) at = index;
        ++index;
    }
    EXPECT_GT(at, static_cast<int>(begin));
    EXPECT_LT(at, static_cast<int>(commit));
}

TEST_F(Complete, APostingFailureAfterApprovalCancelsAtTheHost) {
    fake.On("exec SP_POS_CardinfoM_Save").Fail(-2147217900, "record refused");
    Frm_Card& d = Mixed();
    forms::user::Click(d.BtnOK);
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"7100", "1100", "7102", "1102"}));
    // Each cancel named its approval exactly (number, amount, date, card).
    EXPECT_TRUE(host.Requests()[2].matched);
    EXPECT_TRUE(host.Requests()[3].matched);
    EXPECT_TRUE(card::Journal().Unsettled().empty());
    EXPECT_FALSE(dlg().Saved);
    EXPECT_FALSE(d.IsLoaded());
    EXPECT_TRUE(Shown(card_text::kGrantsCancelled));
    EXPECT_NE(fake.Trace().find('R'), std::string::npos);  // rolled back
}

TEST_F(Complete, AnApprovalTheHostWillNotCancelIsShownToCancelByHand) {
    // A card approved and left unheld (as after a refused later step); the
    // host then refuses every request.
    Goods(15000);
    Frm_Card& d = Open(CardRequest(15000));
    d.TxtCardNo.SetText(kTrack);
    host.SetMode(cardhost::Mode::Approve);
    ASSERT_TRUE(d.VanApprovalSend("1"));
    const std::string authNo = vb::Trim(d.CardRecvData.AuthNo);
    host.SetMode(cardhost::Mode::Decline);
    forms::user::Click(d.BtnClose);
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"1100", "1102"}));
    EXPECT_TRUE(Shown(card_text::kGrantsLeft));
    EXPECT_TRUE(Shown(authNo));
    EXPECT_FALSE(Shown("9410123412341234"));
}

TEST_F(Complete, ADeclinedCardThenARetryReusesTheCashReceipt) {
    Frm_Card& d = Mixed();
    host.SetMode(cardhost::Mode::ByAmount);
    d.TxtCardAmt.SetText("9444");  // declined by the host
    d.TxtCashAmt.SetText("5556");
    forms::user::Click(d.BtnOK);
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"7100", "1100"}));
    EXPECT_TRUE(d.IsLoaded());
    EXPECT_TRUE(d.BtnOK.Enabled());
    EXPECT_EQ(d.TxtCardNo.Text(), "");
    // The card is swiped again; the same amounts go out; the host approves.
    host.SetMode(cardhost::Mode::Approve);
    d.TxtCardNo.SetText(kTrack);
    forms::user::Click(d.BtnOK);
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"7100", "1100", "1100"}));
    EXPECT_TRUE(dlg().Saved);
    EXPECT_EQ(fake.Count("exec SP_POS_CardinfoM_Save"), 2);
}

TEST_F(Complete, ClosingWithAnApprovalNoSaleHoldsCancelsIt) {
    Frm_Card& d = Mixed();
    d.TxtCardAmt.SetText("9444");
    d.TxtCashAmt.SetText("5556");
    forms::user::Click(d.BtnOK);
    ASSERT_EQ(Kinds(), (std::vector<std::string>{"7100", "1100"}));
    // The declined card cleared the card box; the receipt went out on the
    // card's number, and its cancel goes out on that number again, not on
    // the keyed phone number.
    ASSERT_EQ(d.TxtCardNo.Text(), "");
    forms::user::Click(d.BtnClose);
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"7100", "1100", "7102"}));
    EXPECT_TRUE(host.Requests()[2].matched);
    EXPECT_TRUE(Shown(card_text::kGrantsReleased));
    EXPECT_FALSE(dlg().Saved);
    EXPECT_TRUE(card::Journal().Unsettled().empty());
}

// A cash receipt granted before the card was declined, and the cashier then
// takes the card alone: the sale records the card only, and the receipt is
// cancelled at the host.
TEST_F(Complete, AReceiptTheSaleNoLongerUsesIsCancelledAndNotRecorded) {
    Frm_Card& d = Mixed("9444");
    forms::user::Click(d.BtnOK);
    ASSERT_EQ(Kinds(), (std::vector<std::string>{"7100", "1100"}));
    d.SelectPayKind(d.OptCredit);
    d.TxtCardNo.SetText(kTrack);
    forms::user::Click(d.BtnOK);
    EXPECT_TRUE(dlg().Saved);
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"7100", "1100", "1100", "7102"}));
    EXPECT_TRUE(host.Requests()[3].matched);
    ASSERT_EQ(fake.Count("exec SP_POS_CardinfoM_Save"), 1);
    EXPECT_EQ(fake.Count("'7100'"), 0);
    EXPECT_TRUE(card::Journal().Unsettled().empty());
    // The cashier reads that the sale is paid and which approval went: the
    // cash receipt of 5,556 won from the declined press.
    EXPECT_FALSE(Shown(card_text::kGrantsReleased));
    ASSERT_FALSE(ui->Boxes().empty());
    const std::string told = ui->Boxes().back().prompt;
    EXPECT_EQ(told.rfind(card_text::kSalePaidGrantsReleased, 0), 0u) << told;
    EXPECT_NE(told.find(std::string(card_text::kCashReceiptGrant) + " 5,556원 (" + card_text::kAuthNoLabel),
              std::string::npos)
        << told;
}

TEST_F(Complete, AReceiptLeftWhenPaidWithoutTheHostIsCancelledAndNotRecorded) {
    fake.On("From Comm_Card Where admin_code")
        .Rows({"c_code", "c_gaNo", "c_name"}, {{"201", "11111", "POS 신한카드(매입사)"}});
    Frm_Card& d = Mixed("9444");
    forms::user::Click(d.BtnOK);
    ASSERT_EQ(Kinds(), (std::vector<std::string>{"7100", "1100"}));
    forms::user::Click(d.chkNotCard);
    d.cboCardName.SetListIndex(1);
    forms::user::Click(d.BtnOK);
    EXPECT_TRUE(dlg().Saved);
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"7100", "1100", "7102"}));
    EXPECT_TRUE(host.Requests()[2].matched);
    EXPECT_EQ(fake.Count("SP_POS_CardinfoM_Save"), 0);
    EXPECT_TRUE(card::Journal().Unsettled().empty());
}

// Every grant is on disk once its reply is read, readable by the till's user
// only, with no more card data than a cancel needs; the posting's commit
// settles it.
TEST_F(Complete, EachGrantIsJournalledOnDiskAndSettledByTheCommit) {
    Goods(15000);
    Frm_Card& d = Open(CardRequest(15000));
    d.TxtCardNo.SetText(kTrack);
    ASSERT_TRUE(d.VanApprovalSend("1"));
    const auto file = card::Journal().File();
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    card::Journal().Load();  // as the next start reads it
    ASSERT_EQ(card::Journal().Unsettled().size(), 1u);
    const card::JournalEntry e = card::Journal().Unsettled()[0];
    EXPECT_EQ(e.kind, "1100");
    EXPECT_EQ(e.termId, "T0001");
    EXPECT_EQ(e.authNo, vb::Trim(d.CardRecvData.AuthNo));
    EXPECT_EQ(e.amount, "15000");
    EXPECT_EQ(e.otxDt, "261212");
    // The card field as the host was sent it, scrambled.
    EXPECT_EQ(e.cardText, vb::Trim(d.CardSendData.MsData));
    EXPECT_EQ(e.cardText.find("9410123412341234"), std::string::npos);
    EXPECT_EQ(e.time, "2026-12-12 10:30:00");
    // OK reuses it (one opening), and the posted sale settles it: nothing of
    // it stays on disk.
    forms::user::Click(d.BtnOK);
    EXPECT_EQ(Kinds(), std::vector<std::string>{"1100"});
    EXPECT_TRUE(dlg().Saved);
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find(e.authNo), std::string::npos) << text;
    EXPECT_EQ(text.find(e.cardText), std::string::npos) << text;
    card::Journal().Load();
    EXPECT_TRUE(card::Journal().Unsettled().empty());
}

TEST_F(Complete, AmountsThatDoNotMakeTheSettledAmountStopBeforeTheDrawer) {
    Frm_Card& d = Mixed();
    d.TxtCashAmt.SetText("4000");  // changed without Enter
    forms::user::Click(d.BtnOK);
    EXPECT_TRUE(Shown(card_text::kNotSettled));
    EXPECT_TRUE(host.Requests().empty());
    EXPECT_TRUE(fake.Statements().empty() || fake.Count("Sale_MeaChulM") == 0);
    EXPECT_TRUE(d.BtnOK.Enabled());
}

TEST_F(Complete, AFailedDiscountLineStopsBeforeAnyHostRequest) {
    Goods(15000);
    Frm_Card& d = Open(CardRequest(15000));
    d.TxtCardNo.SetText(kTrack);
    d.TxtMeachul_Dis.SetText("1,000");
    fake.On("Moriq_Sp_Comm_Goods_Mall_Insert_Power").Fail(-2147217900, "goods refused");
    forms::user::Click(d.BtnOK);
    EXPECT_TRUE(host.Requests().empty());
    EXPECT_TRUE(d.IsLoaded());
    EXPECT_TRUE(d.BtnOK.Enabled());
    EXPECT_FALSE(dlg().Saved);
}

// A printer kind that prints nothing is told at the first sale of the run.
TEST_F(Complete, TheSlipsFollowThePrinterKindAndAPrinterFaultIsToldOnce) {
    struct Case {
        std::string kind;
        bool failing;
        std::size_t documents;
        int told;
    };
    const std::vector<Case> cases = {{"WTP-150", false, 5, 0}, {" WTP-150 ", false, 5, 0}, {"", false, 0, 1},
                                     {"", false, 0, 0},        {"WTP-150", true, 0, 1}};
    ResetNoPrinterTold();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind + (c.failing ? " failing" : ""));
        auto rec = std::make_shared<printer::RecordingBackend>();
        rec->FailOutput(c.failing);
        printer::InstallPrinters({{"SEWOO WTP-150", rec}});
        G_PrinterKind = c.kind;
        dlg().Saved = false;
        const std::size_t before = ui->Boxes().size();
        Frm_Card& d = Mixed();
        forms::user::Click(d.BtnOK);
        EXPECT_TRUE(dlg().Saved);  // a printer fault does not undo the sale
        EXPECT_EQ(rec->Documents().size(), c.documents);
        int told = 0;
        for (std::size_t i = before; i < ui->Boxes().size(); ++i) ++told;
        EXPECT_EQ(told, c.told);
        printer::ResetPrinters();
    }
    ResetNoPrinterTold();
}

}  // namespace
}  // namespace card_test
