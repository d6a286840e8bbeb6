// The exchange with the card host through the real libZTBDLL.so and the
// card-host double on loopback: approved, declined, garbled, wrong field
// count, silence, and a library that is not there.
#include <dlfcn.h>

#include "card_host_fixture.h"
#include "pos/card/card_messages.h"

namespace card_test {
namespace {

const char* const kCardDigits = "9410123412341234";

class Exchange : public CardHostTest {
protected:
    Frm_Card& Card(const std::string& amount) {
        PutLines({{"사과", 1, vb::Val(amount)}});
        Frm_Card& d = Open(CardRequest(vb::Val(amount)));
        d.TxtCardNo.SetText(kTrack);
        return d;
    }
    Frm_Card& CashReceipt(const std::string& amount) {
        PutLines({{"사과", 1, vb::Val(amount)}});
        Frm_Card& d = Open(CashRequest(vb::Val(amount)));
        d.ChkCashReceipt.SetValue(forms::vbChecked);
        d.TxtCardKeyin.SetText("010-1234-5678");
        return d;
    }
    // No box and no result text may show the card number.
    void NoCardDataShown(const Frm_Card& d) {
        EXPECT_EQ(d.TxtMsg.Text().find(kCardDigits), std::string::npos);
        for (const auto& b : ui->Boxes()) EXPECT_EQ(b.prompt.find(kCardDigits), std::string::npos);
    }
    void UnknownJournalled(const std::string& kind, const std::string& amount) {
        const auto unknown = card::Journal().Unknowns();
        ASSERT_EQ(unknown.size(), 1u);
        EXPECT_EQ(unknown[0].kind, kind);
        EXPECT_EQ(unknown[0].amount, amount);
        EXPECT_EQ(unknown[0].time, "2026-12-12 10:30:00");
        // On disk, for the next start too.
        card::Journal().Load();
        EXPECT_EQ(card::Journal().Unknowns().size(), 1u);
    }
};

// Runs first: nothing has loaded the library in this process yet. A missing
// library is told once, in the cashier's language, with the places looked
// in; the card is not blamed.
TEST_F(Exchange, AMissingLibraryFailsTheApprovalWithItsNameAndIsFoundOncePutInPlace) {
    const std::string told = std::string("결제 모듈 libZTBDLL.so를 불러올 수 없어 카드 승인을 요청하지 못했습니다.") +
                             "\r\n찾아본 곳: " + dir.path().string() + ", " +
                             (dir.path().parent_path() / "paylib").string() + ", " +
                             (dir.path().parent_path() / "lib").string() + ", 시스템 라이브러리 경로";
    Frm_Card& d = CashReceipt("10000");
    ui->Answer(forms::vbOK, told);
    EXPECT_FALSE(d.VanApprovalSend("2"));
    EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
    EXPECT_TRUE(host.Requests().empty());
    EXPECT_EQ(d.TxtMsg.Text(), told);
    // The card request fails in its builder (the scrambler is in the library
    // too): the same one box, nothing about the card.
    d.TxtCardNo.SetText(kTrack);
    d.TxtCardAmt.SetText("10,000");
    const std::size_t before = ui->Boxes().size();
    ui->Answer(forms::vbOK, told);
    EXPECT_FALSE(d.VanApprovalSend("1"));
    EXPECT_EQ(ui->Boxes().size(), before + 1);
    EXPECT_EQ(ui->Boxes().back().prompt, told);
    EXPECT_EQ(d.TxtMsg.Text(), told);
    for (const auto& b : ui->Boxes()) EXPECT_EQ(b.prompt.find("잘못"), std::string::npos) << b.prompt;
    ui->Verify();

    PutLibraryBeside();
    d.TxtCardNo.SetText("");
    EXPECT_TRUE(d.VanApprovalSend("2"));
    EXPECT_EQ(d.TxtMsg.Text(), "정상승인");
    ASSERT_EQ(host.Requests().size(), 1u);
    EXPECT_EQ(host.Requests()[0].kind, "7100");
    EXPECT_TRUE(host.Requests()[0].lrcOk);
}

// A library file without the DataProcess export: the request fails with
// the binding's error 453 naming the entry point, nothing reaches the host,
// and the right library found later serves the next request.
TEST_F(Exchange, ALibraryWithoutTheExchangeExportFailsTheRequestWithError453) {
    std::filesystem::create_symlink(ZTBDLL_WITHOUT_DATAPROCESS_PATH, dir.path() / ztb::kLibraryFile);
    const std::string told = "결제 모듈 " + (dir.path() / ztb::kLibraryFile).string() +
                             "에 DataProcess 함수가 없어 카드 승인을 요청하지 못했습니다.";
    char reply[1025] = {};
    try {
        ztb::DataProcess("127.0.0.1", host.Port(), "x", reply);
        ADD_FAILURE() << "DataProcess was bound";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number, ztb::kErrEntryPoint);
        EXPECT_EQ(e.description, told);
    }
    Frm_Card& d = CashReceipt("10000");
    ui->Answer(forms::vbOK, told);
    EXPECT_FALSE(d.VanApprovalSend("2"));
    ui->Verify();
    EXPECT_NE(d.TxtMsg.Text(), "정상승인");
    EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
    EXPECT_TRUE(host.Requests().empty());

    std::filesystem::remove(dir.path() / ztb::kLibraryFile);
    ztb::ResetBindings();
    PutLibraryBeside();
    EXPECT_TRUE(d.VanApprovalSend("2"));
    EXPECT_EQ(d.TxtMsg.Text(), "정상승인");
    ASSERT_EQ(host.Requests().size(), 1u);
    EXPECT_EQ(host.Requests()[0].kind, "7100");
}

TEST_F(Exchange, AnApprovedCardFillsAllSeventeenFields) {
    PutLibraryBeside();
    Frm_Card& d = Card("15000");
    EXPECT_TRUE(d.VanApprovalSend("1"));
    EXPECT_EQ(d.TxtMsg.Text(), "정상승인");
    const CardRecvRecord& r = d.CardRecvData;
    EXPECT_EQ(r.TermId, "T0001          ");
    EXPECT_EQ(r.RespCode, "0000");
    EXPECT_EQ(r.IssuerName, "모리크카드");
    EXPECT_EQ(r.MerchantNo, "00112233");
    EXPECT_EQ(r.TxDate.size(), 12u);
    EXPECT_EQ(r.AuthNo.size(), 8u);
    EXPECT_EQ(r.RespMsgPrint1, "PRINT LINE 1");
    EXPECT_EQ(vb::Left(r.Aux5, 2), "A5");  // the check byte follows
    EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
    ASSERT_EQ(host.Requests().size(), 1u);
    EXPECT_EQ(host.Requests()[0].kind, "1100");
    EXPECT_EQ(host.Requests()[0].amount, "00015000");
    EXPECT_EQ(host.Requests()[0].fields, 12);  // eleven main fields and OrgFlag
    EXPECT_EQ(host.Requests()[0].si, 11);
    EXPECT_TRUE(host.Requests()[0].lrcOk);
    NoCardDataShown(d);
}

TEST_F(Exchange, ADeclineFillsTheRecordAndShowsTheHostsMessage) {
    PutLibraryBeside();
    Frm_Card& d = Card("15444");
    EXPECT_FALSE(d.VanApprovalSend("1"));
    EXPECT_EQ(d.CardRecvData.RespCode, "7001");
    EXPECT_EQ(d.TxtMsg.Text(), "거래거절(한도초과)");
    EXPECT_TRUE(ui->Boxes().empty());
}

TEST_F(Exchange, AGarbledReplyIsToldAsAnOutcomeUnknownAndChangesNothing) {
    PutLibraryBeside();
    Frm_Card& d = Card("15777");
    d.CardRecvData.RespMsg = "earlier";
    ui->Answer(forms::vbOK, "전문 응답결과에 문제가 있습니다.");
    ui->Answer(forms::vbOK, card_text::kOutcomeUnknown);
    EXPECT_FALSE(d.VanApprovalSend("1"));
    EXPECT_EQ(d.CardRecvData.RespMsg, "earlier");
    EXPECT_EQ(d.TxtMsg.Text(), card_text::kOutcomeUnknown);
    ui->Verify();
    UnknownJournalled("1100", "15777");
}

// The reply one field short may be the host's grant with a field lost: the
// cashier is told the card may have been charged (it used to say nothing).
TEST_F(Exchange, AReplyWithAFieldTooFewIsToldAsAnOutcomeUnknown) {
    PutLibraryBeside();
    ui->AutoAnswerOk(true);
    Frm_Card& d = Card("15666");
    d.CardRecvData.RespMsg = "earlier";
    EXPECT_FALSE(d.VanApprovalSend("1"));
    EXPECT_EQ(d.CardRecvData.RespMsg, "earlier");
    EXPECT_EQ(d.TxtMsg.Text(), card_text::kOutcomeUnknown);
    ASSERT_EQ(ui->Boxes().size(), 1u);
    EXPECT_EQ(ui->Boxes()[0].prompt, card_text::kOutcomeUnknown);
    EXPECT_EQ(ui->Boxes()[0].title, card_text::kOutcomeUnknownTitle);
    UnknownJournalled("1100", "15666");
    // Nothing granted, nothing to cancel: the protocol has no cancel without
    // an approval number.
    EXPECT_TRUE(card::Journal().Unsettled().empty());
    EXPECT_EQ(host.Requests().size(), 1u);
}

TEST_F(Exchange, AfterAnUnknownOutcomeTheSameCardAndAmountAskFirst) {
    PutLibraryBeside();
    ui->AutoAnswerOk(true);
    Frm_Card& d = Card("15666");
    EXPECT_FALSE(d.VanApprovalSend("1"));
    ASSERT_EQ(host.Requests().size(), 1u);
    host.SetMode(cardhost::Mode::Approve);
    // Not confirmed: nothing goes out.
    ui->Answer(forms::vbNo, card_text::kAskAfterUnknown);
    EXPECT_FALSE(d.VanApprovalSend("1"));
    EXPECT_EQ(host.Requests().size(), 1u);
    EXPECT_EQ(d.TxtMsg.Text(), card_text::kNotSentAgain);
    // 아니요 is the default: a held Enter or a scan's Enter sends nothing.
    EXPECT_EQ(ui->Boxes().back().defaultButton, forms::vbDefaultButton2);
    // Confirmed after checking with the card company: sent.
    ui->Answer(forms::vbYes, card_text::kAskAfterUnknown);
    EXPECT_TRUE(d.VanApprovalSend("1"));
    EXPECT_EQ(host.Requests().size(), 2u);
    // Another amount is another request: nothing asked.
    d.TxtCardAmt.SetText("15000");
    EXPECT_TRUE(d.VanApprovalSend("1"));
    EXPECT_EQ(host.Requests().size(), 3u);
    ui->Verify();
    // Told once only: the one unknown outcome.
    int told = 0;
    for (const auto& b : ui->Boxes()) told += b.prompt == card_text::kOutcomeUnknown;
    EXPECT_EQ(told, 1);
}

TEST_F(Exchange, AHostThatDropsTheLineAfterTheRequestIsAnOutcomeUnknown) {
    PutLibraryBeside();
    ui->AutoAnswerOk(true);
    Frm_Card& d = CashReceipt("10888");
    EXPECT_FALSE(d.VanApprovalSend("2"));
    ASSERT_EQ(host.Requests().size(), 1u);
    ASSERT_FALSE(ui->Boxes().empty());
    EXPECT_EQ(ui->Boxes().back().prompt, card_text::kOutcomeUnknown);
    UnknownJournalled("7100", "10888");
}

TEST_F(Exchange, ASilentHostEndsWithTheLibrarysTimeOutText) {
    PutLibraryBeside();
    ui->AutoAnswerOk(true);
    // The library's own test seam shortens its 30-second wait.
    void* lib = ::dlopen(ZTBDLL_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr);
    auto setTimeouts = reinterpret_cast<void (*)(std::int32_t, std::int32_t)>(::dlsym(lib, "ZTB_TestSetTimeouts"));
    ASSERT_NE(setTimeouts, nullptr);
    setTimeouts(300, 20);
    Frm_Card& d = Card("15555");
    EXPECT_FALSE(d.VanApprovalSend("1"));
    setTimeouts(0, 0);
    ::dlclose(lib);
    EXPECT_NE(d.TxtMsg.Text().find("TimeOut"), std::string::npos) << d.TxtMsg.Text();
    // The request went out: the host may have granted it.
    ASSERT_EQ(ui->Boxes().size(), 1u);
    EXPECT_EQ(ui->Boxes()[0].prompt, card_text::kOutcomeUnknown);
    UnknownJournalled("1100", "15555");
    EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
}

TEST_F(Exchange, NoHostListeningShowsTheLibrarysErrorText) {
    PutLibraryBeside();
    Frm_Card& d = Card("15000");
    {
        cardhost::CardHostDouble gone;
        G_CardPort = std::to_string(gone.Port());
    }
    EXPECT_FALSE(d.VanApprovalSend("1"));
    EXPECT_FALSE(d.TxtMsg.Text().empty());
    EXPECT_NE(d.TxtMsg.Text(), "결과 데이타 수신중입니다");
    EXPECT_TRUE(ui->Boxes().empty());
    // Nothing left the till: nothing can have been charged.
    EXPECT_TRUE(card::Journal().Unknowns().empty());
}

// The library's trace on the till's exchanges, with requests that carry the
// card number: scrambled in a card approval, in clear in a cash receipt taken
// by a swiped card. The trace must hold neither, whether the exchange reaches
// the host or fails to connect. (The library's paths that do write trace
// lines are checked with card data in tests/paylib/trace_test.cpp.)
TEST_F(Exchange, TheLibrarysTraceNeverHoldsTheCardNumber) {
    PutLibraryBeside();
    ::setenv("ZTB_TRACE", "1", 1);
    testing::internal::CaptureStderr();
    Frm_Card& d = Card("15000");
    EXPECT_TRUE(d.VanApprovalSend("1"));
    d.TxtCashAmt.SetText("5,000");
    d.TxtCardKeyin.SetText("");
    d.TxtCardNo.SetText(kTrack);
    EXPECT_TRUE(d.VanApprovalSend("2"));
    {
        cardhost::CardHostDouble gone;
        G_CardPort = std::to_string(gone.Port());
    }
    d.TxtCardNo.SetText(kTrack);
    EXPECT_FALSE(d.VanApprovalSend("1"));
    d.TxtCardNo.SetText(kTrack);
    EXPECT_FALSE(d.VanApprovalSend("2"));
    const std::string trace = testing::internal::GetCapturedStderr();
    ::unsetenv("ZTB_TRACE");
    ASSERT_EQ(host.Requests().size(), 2u);
    EXPECT_EQ(host.Requests()[1].kind, "7100");
    EXPECT_EQ(trace.find(kCardDigits), std::string::npos) << trace;
    EXPECT_EQ(trace.find("=2512"), std::string::npos) << trace;
    NoCardDataShown(d);
}

TEST_F(Exchange, ACashReceiptNotGrantedLeavesNoKindAndNoApprovalNumber) {
    PutLibraryBeside();
    Frm_Card& d = CashReceipt("10000");
    EXPECT_TRUE(d.VanApprovalSend("2"));
    EXPECT_EQ(d.CashSendData.AuthGibun, "7100");
    EXPECT_EQ(d.CashRecvData.AuthNo.size(), 8u);
    EXPECT_EQ(d.CashRecvData.ReceiptKind, "0");
    // Granted: kept for a new press of OK (and for cancel mode).
    d.TxtCashAmt.SetText("10,444");
    EXPECT_FALSE(d.VanApprovalSend("2"));
    EXPECT_EQ(d.CashSendData.AuthGibun, "    ");
    EXPECT_EQ(d.CashRecvData.AuthNo, "");
    EXPECT_EQ(d.CashRecvData.RespCode, "7001");
}

TEST_F(Exchange, CancelsAreParsedByTheRowsKind) {
    PutLibraryBeside();
    Frm_Card& d = CashReceipt("15000");
    d.Sps_Cancel.SetMaxCols(13);
    d.Sps_Cancel.SetMaxRows(2);
    for (int row : {1, 2}) {
        const std::pair<int, std::string> cells[] = {{3, row == 1 ? "7100" : "1100"},
                                                     {4, "T0009"},
                                                     {5, "10"},
                                                     {6, "123456789012"},
                                                     {7, "00"},
                                                     {8, "15000"},
                                                     {10, "1364"},
                                                     {11, "261201"},
                                                     {12, "9410123412341234=25121010000000000000"}};
        for (const auto& [col, value] : cells) d.Sps_Cancel.SetText(col, row, value);
    }
    // The host granted both earlier.
    // The receipt's record holds the card it went out with.
    host.Remember({"7100", "123456789012", "00015000", "261201", "9410123412341234"});
    host.Remember({"1100", "123456789012", "00015000", "261201", Scrambled("9410123412341234=25121010000000000000")});
    EXPECT_TRUE(d.VanCancelSend(1));
    EXPECT_EQ(d.Sps_Cancel.Row(), 1);
    EXPECT_EQ(d.TxtMsg.Text(), "정상취소");
    EXPECT_EQ(d.CashRecvData.RespMsg, "정상취소");
    d.TxtCardNo.SetText(kTrack);
    EXPECT_TRUE(d.VanCancelSend(2));
    EXPECT_EQ(d.CardRecvData.RespMsg, "정상취소");
    ASSERT_EQ(host.Requests().size(), 2u);
    EXPECT_EQ(host.Requests()[0].kind, "7102");
    EXPECT_EQ(host.Requests()[1].kind, "1102");
    EXPECT_TRUE(host.Requests()[0].matched);
    EXPECT_TRUE(host.Requests()[1].matched);
    NoCardDataShown(d);
}

TEST_F(Exchange, AnEmptyRequestSendsNothing) {
    PutLibraryBeside();
    Frm_Card& d = Card("15000");
    G_TermID = "";
    ui->Answer(forms::vbOK, "단말기아이디 세팅을 확인해 주세요");
    ui->Answer(forms::vbOK, "잘못된 데이터입니다. 한번 더 확인하시고 승인요청을 진행하세요.");
    EXPECT_FALSE(d.VanApprovalSend("1"));
    EXPECT_EQ(d.TxtMsg.Text(), "카드정보가 잘못되었습니다.");
    EXPECT_EQ(ui->Boxes().back().title, "승인실패");
    EXPECT_EQ(ui->Boxes().back().icon, forms::vbInformation);
    EXPECT_TRUE(host.Requests().empty());
    ui->Verify();
}

TEST_F(Exchange, ReplyParsing) {
    Frm_Card& d = dlg();
    auto reply = [](int fields, const std::string& termId = "T0001", const std::string& code = "0000") {
        std::string t = "\x02" + termId;
        for (int i = 2; i <= fields; ++i) t += "\x1c" + (i == 2 ? code : "f" + std::to_string(i));
        return t + "\x03" + "X";
    };
    EXPECT_TRUE(d.VanResultParse("1100", reply(17)));
    EXPECT_EQ(d.CardRecvData.RespMsg, "f12");
    EXPECT_EQ(d.CardRecvData.Aux5, "f17X");
    EXPECT_EQ(d.TxtMsg.Text(), "f12");
    EXPECT_FALSE(d.VanResultParse("1102", reply(17, "T0001", "0001")));
    EXPECT_EQ(d.CardRecvData.RespCode, "0001");
    d.TxtMsg.SetText("before");
    EXPECT_FALSE(d.VanResultParse("1100", reply(16)));
    EXPECT_FALSE(d.VanResultParse("7100", reply(17)));
    EXPECT_EQ(d.TxtMsg.Text(), "before");
    EXPECT_TRUE(d.VanResultParse("7102", reply(13, "T2345678901234567")));
    EXPECT_EQ(d.CashRecvData.TermId, "T23456789012345");
    EXPECT_EQ(d.CashRecvData.RespMsg, "f8");
    EXPECT_TRUE(d.VanResultParse("1100", reply(17, "T234567890")));
    EXPECT_EQ(d.CardRecvData.TermId, "T234567890     ");
    // A check byte that happens to be FS is no field of its own.
    std::string fsCheck = reply(17);
    fsCheck.back() = '\x1c';
    EXPECT_TRUE(d.VanResultParse("1100", fsCheck));
    EXPECT_EQ(d.CardRecvData.Aux5, "f17\x1c");
    // A reply lacking only its check byte is still the host's grant.
    std::string noCheck = reply(17);
    noCheck.pop_back();
    EXPECT_TRUE(d.VanResultParse("1100", noCheck));
    EXPECT_EQ(d.CardRecvData.Aux5, "f17");
    ui->Answer(forms::vbOK, "전문 응답결과에 문제가 있습니다.");
    EXPECT_FALSE(d.VanResultParse("1100", reply(17).substr(1)));
    ui->Verify();
}

}  // namespace
}  // namespace card_test
