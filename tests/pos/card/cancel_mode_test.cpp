// Cancel mode on the scripted database: the slip's approvals and entries
// loaded into the cancel grid and the boxes, the lines turned into returns, a
// failed load that gives everything back, and the cancels sent at OK with
// one record each and none sent twice.
#include "completion_fixture.h"
#include "platform/text/cp949.h"
#include "pos/card/card_messages.h"
#include "pos/foundation/foundation_messages.h"
#include "pos/posting/posting.h"
#include "tests/support/debug_log.h"
#include "tests/support/pty_pair.h"

namespace card_test {
namespace {

const char* const kStoredTrack = "9410123412341234=25121010000000000000?";
// The stored track as a cancel sends it (sentinels dropped).
const char* const kSentTrack = "9410123412341234=25121010000000000000";
const std::vector<std::string> kColumns = {"version", "auth_gibun", "term_id",   "tx_type",  "re_authno", "ins_mon",
                                           "amount",  "svcAmt",     "taxAmt",    "otx_dt",   "ms_data",   "subul_kind",
                                           "hap_amt", "card_code",  "card_name", "card_gano"};

std::vector<db::Value> Approval(const std::string& kind, const std::string& authNo, double amount,
                                const std::string& insMon, const std::string& msData, const std::string& version = "V1") {
    return {version, kind, "T0001", "K", authNo, insMon, amount, 0, 0, "261201", msData, "", 0, "", "", ""};
}
std::vector<db::Value> Entry(const std::string& subul, double amount, const std::string& code = "",
                             const std::string& name = "") {
    return {"", "", "", "", "", "", 0, 0, 0, "", "", subul, amount, code, name, ""};
}

class CancelMode : public CompletionTest {
protected:
    void SetUp() override {
        CompletionTest::SetUp();
        G_PointLocation = "0";
    }
    // A finished sale on screen: one goods line and a slip-discount line.
    void FinishedSale(double goods, double discount) {
        PutLines({{"사과", 1, goods}, {"매출할인", 1, -discount}});
        forms::Spread& s = sale().sps;
        for (int r = 1; r <= 2; ++r) {
            s.SetCellTag(Col(SaleCol::State), r, "UU");
            s.SetCellTag(Col(SaleCol::Kind), r, "221");
            s.SetText(Col(SaleCol::Kind), r, "매출출고");
            s.SetCellTag(Col(SaleCol::Warehouse), r, "001");
            s.SetText(Col(SaleCol::Warehouse), r, "본점창고");
        }
        s.SetNumber(Col(SaleCol::Amount), 1, goods);
        s.SetNumber(Col(SaleCol::Amount), 2, -discount);
        sale().TxtAmt.SetText(vb::Format(goods - discount, "#,##0"));
        sale().LblSlNo.SetCaption("OT202612010001(과)");
    }
    Frm_Card& OpenCancel() { return Open(CancelRequest("OT202612010001(과)", 0)); }
    std::vector<std::string> Kinds() const {
        std::vector<std::string> out;
        for (const auto& r : host.Requests()) out.push_back(r.kind);
        return out;
    }
};

TEST_F(CancelMode, ACardAndCashSlipLoadsItsApprovalsAndNegatedAmounts) {
    FinishedSale(16000, 1000);
    fake.On("From card_infoM Where")
        .Rows(kColumns, {Approval("1100", "30001234", 10000, "03", ";" + std::string(kStoredTrack)),
                         Approval("7100", "70005678", 5000, "0", "010;1234"), Entry("723", 10000), Entry("721", 5000),
                         Entry("701", -99)});
    Frm_Card& d = OpenCancel();
    const auto st = fake.Statements();
    ASSERT_EQ(st.size(), 1u);
    EXPECT_EQ(st[0].sql,
              "Select version, auth_gibun, term_id, tx_type, re_authno, ins_mon    , amount, svcAmt, taxAmt, otx_dt, "
              "ms_data    , '' as subul_kind, 0 as hap_amt, '' as card_code, '' as card_name, '' as card_gano From "
              "card_infoM Where "
              "admin_code='MQ01' and sl_no='OT202612010001' Union All Select '' as version, '' as auth_gibun, '' as "
              "term_id, '' as tx_type, '' as re_authno, '' as ins_mon    , 0 as amount, 0 as svcAmt, 0 as taxAmt, '' "
              "as otx_dt, '' as ms_data    , subul_kind, hap_amt, card_code, card_name, card_gano From acct_ipji_info "
              "Where "
              "admin_code='MQ01' and sl_no='OT202612010001' ");
    EXPECT_EQ(d.CancelSlNo, "OT202612010001");
    EXPECT_TRUE(d.OptApprovalCancel.Value());
    EXPECT_EQ(d.Sps_Cancel.DataRowCnt(), 2);
    EXPECT_EQ(d.Sps_Cancel.GetText(3, 1), "1100");
    EXPECT_EQ(d.Sps_Cancel.GetText(6, 2), "70005678");
    EXPECT_EQ(d.Sps_Cancel.GetText(12, 2), "0101234");
    EXPECT_EQ(sale().sps.GetCellTag(Col(SaleCol::Kind), 1), "212");
    EXPECT_EQ(sale().sps.GetText(Col(SaleCol::Kind), 2), "매출반품");
    EXPECT_EQ(d.TxtMeachul_Dis.Text(), "1,000");
    EXPECT_EQ(sale().TxtAmt.Text(), "-15,000");
    EXPECT_TRUE(d.Optetc.Value());
    EXPECT_EQ(d.ChkCashReceipt.Value(), forms::vbChecked);
    EXPECT_EQ(d.TxtCardKeyin.Text(), "0101234");
    EXPECT_EQ(d.TxtCardNo.Text(), kStoredTrack);
    EXPECT_EQ(d.TxtCardMonth.Text(), "03");
    EXPECT_EQ(d.TxtCashAmt.Text(), "-5,000");
    EXPECT_EQ(d.TxtCardAmt.Text(), "-10,000");
    EXPECT_EQ(d.TxtKelJaeAmt.Text(), "-15,000");
    EXPECT_EQ(d.TxtChengGuAmt.Text(), "-15,000");
    EXPECT_FALSE(G_AdoMain.IsOpen());
}

TEST_F(CancelMode, GoodsNamedLikeTheDiscountsAreReturnedAsGoods) {
    PutLines({{"사과", 1, 10000}, {"적립금카드", 1, 5000}, {"매출할인쿠폰", 1, 2000}, {"적립금할인", 1, -700}});
    forms::Spread& s = sale().sps;
    for (int r = 1; r <= 4; ++r) {
        s.SetCellTag(Col(SaleCol::State), r, "UU");
        s.SetCellTag(Col(SaleCol::Kind), r, "221");
        s.SetText(Col(SaleCol::Kind), r, "매출출고");
        s.SetNumber(Col(SaleCol::Amount), r, s.GetNumber(Col(SaleCol::ListAmount), r));
    }
    sale().LblSlNo.SetCaption("OT202612010001(과)");
    fake.On("From card_infoM Where").Rows(kColumns, {Entry("721", 16300)});
    Frm_Card& d = OpenCancel();
    EXPECT_EQ(d.TxtMeachul_Dis.Text(), "0");
    EXPECT_EQ(d.TxtPointAmt.Text(), "700");
    EXPECT_EQ(sale().TxtAmt.Text(), "-16,300");
}

// A line comes back by its kind's code, whatever the shop's code table calls
// the kind: every issue kind ("22..") becomes a return, so the refund's total
// is the sale's (5,500), negated. A return in the sale (loaded with its amount
// negated) stays a return and counts back.
TEST_F(CancelMode, LinesOfEveryIssueKindComeBackWhateverTheKindIsCalled) {
    struct Line {
        const char* code;
        const char* name;
        double amount;
        const char* after;  // the kind code once cancel mode has it
    };
    const Line lines[] = {{"221", "판매출고", 3000, "212"},
                          {"222", "판매증정", 2000, "212"},
                          {"221", "출고", 1000, "212"},
                          {"212", "매출반품", -500, "212"}};
    PutLines({{"사과", 1, 3000}, {"배", 1, 2000}, {"귤", 1, 1000}, {"감", 1, 500}});
    forms::Spread& s = sale().sps;
    for (int r = 1; r <= 4; ++r) {
        const Line& l = lines[r - 1];
        s.SetCellTag(Col(SaleCol::State), r, "UU");
        s.SetCellTag(Col(SaleCol::Kind), r, l.code);
        s.SetText(Col(SaleCol::Kind), r, l.name);
        s.SetNumber(Col(SaleCol::Amount), r, l.amount);
    }
    sale().LblSlNo.SetCaption("OT202612010001(과)");
    fake.On("From card_infoM Where").Rows(kColumns, {Entry("721", 5500)});
    OpenCancel();
    for (int r = 1; r <= 4; ++r) {
        SCOPED_TRACE(lines[r - 1].name);
        EXPECT_EQ(s.GetCellTag(Col(SaleCol::Kind), r), lines[r - 1].after);
    }
    EXPECT_EQ(s.GetText(Col(SaleCol::Kind), 2), "매출반품");
    EXPECT_EQ(sale().TxtAmt.Text(), "-5,500");
}

// The points a member's sale earned are taken back: by the rate of the
// returned total, or by the lines' points per unit; a walk-in's sale earned none.
TEST_F(CancelMode, ThePointsTheSaleEarnedAreTakenBack) {
    struct Case {
        const char* name;
        const char* location;
        bool member;
        const char* deposit;
    };
    const Case cases[] = {{"member, by the rate", "0", true, "-450"},
                          {"member, by the lines", "1", true, "-300"},
                          {"walk-in", "1", false, "0"}};
    G_Point_Yul = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        G_PointLocation = c.location;
        if (c.member)
            MemberOn();
        else
            MemberOff();
        FinishedSale(16000, 1000);
        sale().sps.SetNumber(Col(SaleCol::Qty), 1, 2);
        sale().sps.SetNumber(Col(SaleCol::Points), 1, 150);
        fake.On("From card_infoM Where").Rows(kColumns, {Entry("721", 15000)});
        Frm_Card& d = OpenCancel();
        EXPECT_EQ(sale().TxtAmt.Text(), "-15,000");
        EXPECT_EQ(d.TxtPoint_Deposit.Text(), c.deposit);
        d.Unload();
    }
}

TEST_F(CancelMode, ACardPaidWithoutApprovalIsCancelledTheSameWay) {
    FinishedSale(15000, 0);
    fake.On("From card_infoM Where").Rows(kColumns, {Entry("723", 15000, " 201 ", "POS 신한카드(매입사)")});
    Frm_Card& d = OpenCancel();
    EXPECT_EQ(d.chkNotCard.Value(), forms::vbChecked);
    EXPECT_TRUE(d.OptCredit.Value());
    EXPECT_EQ(d.CancelCardName, "신한카드");
    EXPECT_EQ(d.CancelCardCode, "201");
    EXPECT_EQ(d.Sps_Cancel.DataRowCnt(), 0);
}

// A till whose settings keep no terminal version writes its approval records
// with an empty version: they are approvals all the same, and the refund goes
// to the host.
TEST_F(CancelMode, AnApprovalRecordedWithoutTerminalVersionIsCancelledAtTheHost) {
    G_TermVersion = "";
    FinishedSale(15000, 0);
    fake.On("From card_infoM Where")
        .Rows(kColumns, {Approval("1100", "30001234", 15000, "00", kStoredTrack, ""), Entry("723", 15000)});
    fake.On("Moriq_Sp_Sale_MeaChulMT_Cancel").Rows({"Sl_No"}, {{"OT202612120009"}});
    host.Remember({"1100", "30001234", "00015000", "261201", Scrambled(kSentTrack)});
    Frm_Card& d = OpenCancel();
    EXPECT_EQ(d.Sps_Cancel.DataRowCnt(), 1);
    EXPECT_EQ(d.chkNotCard.Value(), forms::vbUnchecked);
    EXPECT_TRUE(d.OptCredit.Value());
    forms::user::Click(d.BtnOK);
    EXPECT_EQ(Kinds(), std::vector<std::string>{"1102"});
    EXPECT_TRUE(host.Requests()[0].matched);
    EXPECT_TRUE(dlg().Saved);
    EXPECT_EQ(fake.Count("exec SP_POS_CardinfoM_Save 'MQ01', 'OT202612120009'"), 1);
}

TEST_F(CancelMode, AFailedLoadIsShownKeepsOkOffAndGivesTheLinesBack) {
    test_support::DebugLog log;
    FinishedSale(16000, 1000);
    fake.On("From card_infoM Where").Fail(-2147467259, "link lost");
    Frm_Card& d = OpenCancel();
    ASSERT_EQ(ui->Boxes().size(), 1u);
    // The driver's text goes to the log; the cashier reads it in Korean.
    EXPECT_EQ(ui->Boxes()[0].prompt, foundation_text::kDatabaseUnavailable);
    EXPECT_TRUE(log.Holds("link lost")) << log.Text();
    EXPECT_FALSE(d.BtnOK.Enabled());
    EXPECT_EQ(sale().sps.GetCellTag(Col(SaleCol::Kind), 1), "221");
    EXPECT_EQ(sale().sps.GetText(Col(SaleCol::Kind), 2), "매출출고");
    EXPECT_EQ(sale().TxtAmt.Text(), "15,000");
    EXPECT_FALSE(G_AdoMain.IsOpen());
}

TEST_F(CancelMode, ACancelWithoutASlipIsToldAndLeavesTheSaleAsItWas) {
    FinishedSale(16000, 1000);
    fake.ClearLog();
    Frm_Card& d = Open(CancelRequest("", 15000));
    ASSERT_EQ(ui->Boxes().size(), 1u);
    EXPECT_EQ(ui->Boxes()[0].prompt, "취소할 전표번호가 없습니다.");
    EXPECT_FALSE(d.BtnOK.Enabled());
    EXPECT_EQ(sale().sps.GetText(Col(SaleCol::Kind), 2), "매출출고");
    EXPECT_EQ(sale().TxtAmt.Text(), "15,000");
    EXPECT_TRUE(fake.Statements().empty());
}

TEST_F(CancelMode, ARefusedSecondCancelIsNotLostAndTheFirstIsNotSentAgain) {
    FinishedSale(15444, 0);
    // The card 10,000 cancels; the cash receipt of 5,444 is refused the
    // first time (the host refuses amounts ending in 444), granted on retry.
    fake.On("From card_infoM Where")
        .Rows(kColumns,
              {Approval("1100", "30001234", 10000, "00", kStoredTrack),
               Approval("7100", "70005678", 5444, "0", "01012345678"), Entry("723", 10000), Entry("721", 5444)});
    fake.On("Moriq_Sp_Sale_MeaChulMT_Cancel").Rows({"Sl_No"}, {{"OT202612120009"}});
    host.Remember({"1100", "30001234", "00010000", "261201", Scrambled(kSentTrack)});
    host.Remember({"7100", "70005678", "00005444", "261201", "01012345678"});
    Frm_Card& d = OpenCancel();
    forms::user::Click(d.BtnOK);
    ASSERT_EQ(Kinds(), (std::vector<std::string>{"1102", "7102"}));
    EXPECT_TRUE(d.IsLoaded());
    EXPECT_EQ(fake.Count("SP_POS_CardinfoM_Save"), 0);
    // The granted card cancel waits in the journal under the slip.
    ASSERT_EQ(card::Journal().Unsettled().size(), 1u);
    EXPECT_EQ(card::Journal().Unsettled()[0].kind, "1102");
    EXPECT_EQ(card::Journal().Unsettled()[0].slip, "OT202612010001");

    host.SetMode(cardhost::Mode::Approve);
    d.TxtCardNo.SetText(kStoredTrack);
    forms::user::Click(d.BtnOK);
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"1102", "7102", "7102"}));
    EXPECT_TRUE(host.Requests()[0].matched);
    EXPECT_TRUE(host.Requests()[2].matched);
    EXPECT_TRUE(dlg().Saved);
    // One record per cancelled approval, each with its own kind.
    ASSERT_EQ(fake.Count("exec SP_POS_CardinfoM_Save"), 2);
    int card = 0, cash = 0;
    for (const auto& e : fake.Statements()) {
        if (e.sql.find("exec SP_POS_CardinfoM_Save") == std::string::npos) continue;
        card += e.sql.find("'1102'") != std::string::npos;
        cash += e.sql.find("'7102'") != std::string::npos;
    }
    EXPECT_EQ(card, 1);
    EXPECT_EQ(cash, 1);
    EXPECT_EQ(fake.Count("exec SP_POS_CardinfoM_Save 'MQ01', 'OT202612120009'"), 2);  // the cancelling slip
    EXPECT_TRUE(card::Journal().Unsettled().empty());
}

TEST_F(CancelMode, AReloadedSaleWithAReturnShowsItsOwnTotalAndCancelsToItsNegative) {
    // The pole display on a pseudo-terminal as COM4.
    test_support::PtyPair display;
    const sys::PlatformConfig configBefore = sys::Config();
    display.MapAsComPort(4, configBefore);
    G_PrinterKind = "WTP-150";
    // Goods of 5,000 and a return of 2,000: 3,000 was paid.
    const std::vector<std::string> slipColumns = {
        "Sl_no",        "USer_ID",    "Offset_Sl_No",   "vatYN", "Seq",     "ChangGo_Code",
        "ChangGo_Name", "Subul_Kind", "subulKind_Name", "Scode", "SOncode", "styleNo",
        "Sname",        "G_Stand",    "G_JeaJoChe",     "G_Qty", "G_Price", "PanMeaDanGa"};
    auto line = [](const std::string& seq, const std::string& kind, const std::string& kindName, double price) {
        return std::vector<db::Value>{"OT202612010001", "", "", "Y", seq, "001", "본점창고", kind, kindName,
                                      "G" + seq, "", "", "배", "", "", 1.0, price, price};
    };
    fake.On("from Sale_MeaChulM M inner join")
        .Rows(slipColumns, {line("1", "221", "매출출고", 5000), line("2", "212", "매출반품", 2000)});
    ASSERT_TRUE(sale().DataSelect_MeaChul_info("OT202612010001"));

    // The return's cells stay negated; the total is what was paid.
    EXPECT_EQ(sale().sps.GetNumber(Col(SaleCol::Amount), 2), -2000);
    EXPECT_EQ(sale().TxtAmt.Text(), "3,000");
    const std::string shown = "\x1b\x7b\x32\x4a   " + text::ToCp949("합계금액") + std::string(13, ' ') + "3,000";
    EXPECT_EQ(display.Read(shown.size()), shown);

    // Cancel mode turns every line into a return: the sale's negative.
    fake.On("From card_infoM Where").Rows(kColumns, {Entry("721", 3000)});
    Frm_Card& d = Open(CancelRequest(sale().LblSlNo.Caption(), 3000));
    EXPECT_EQ(sale().TxtAmt.Text(), "-3,000");
    EXPECT_EQ(d.TxtCashAmt.Text(), "-3,000");

    sale().MSComm1.SetPortOpen(false);
    sys::SetConfig(configBefore);
}

}  // namespace
}  // namespace card_test
