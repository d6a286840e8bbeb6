// Saving and cancelling a sale on the scripted database: every statement's
// text, one transaction per posting, and a rollback that names the failed
// step and leaves the screen as the database is.
#include "platform/db/error.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/database.h"
#include "pos/foundation/foundation_messages.h"
#include "pos/sale/sale_messages.h"
#include "posting_fixture.h"
#include "tests/support/debug_log.h"

namespace posting_test {
namespace {

// The column list up to the opening bracket of the values. The expected values are appended to it,
// so a column added or moved in the posting has to be changed here as well, in the same order.
const char* const kHeader =
    "insert into Sale_MeaChulM(Admin_Code, Sl_No, Site_Code, MeaChul_date, Jumun_Gu, Comp_no, user_id, User_name, "
    "MeaChul_Amt, Beasong_Stts, Beasong_date, ipKum_Stts, ipKum_Gu, ipkum_date, Subul_kind, Pakage_Gu, Jumun_Route, "
    "stts, Remk, Sale_Place, vatYN, Jumun_Date, Jumun_Time, in_user, in_date) values(";

// A sale of one line, with answers scripted for the numbers and procedures a posting asks for. The
// tests rely on the last rule added for a statement being matched first, so a test overrides an
// answer by adding its own afterwards. They also rely on Reset dropping the rules, after which
// Script has to run again.
class SaleSave : public PostingTest {
protected:
    // The base runs first: its ResetScreens empties the grid and sets the total to 0, which would
    // undo what is put here. Quantity 2 at 1,500 gives 3,000, equal to the total box, because the
    // posting compares the two before it commits.
    void SetUp() override {
        PostingTest::SetUp();
        Script();
        PutLines({{"I", "9801234000011", "8801000000012", "사과", "1kg", "221", "101", "2", "1,500", "3,000"}});
        sale().TxtAmt.SetText("3,000");
    }
    // A highest slip of 0 means none yet today, so the first one drawn is OT202612120001. A
    // highest voucher ending in 0007 leads to 0008, which the insert procedure answers back. A
    // member count of 1 makes the points step an update of an existing row. The cancel procedure
    // itself answers the cancelling slip.
    void Script() {
        fake.On("max(sl_no)").Rows({"m"}, {{0}});
        fake.On("max(ac_no)").Rows({"m"}, {{"AC202612120007"}});
        fake.On("Moriq_SP_ACCT_IPJI_INFO_POS_INSERT").Rows({"AC_NO"}, {{"AC202612120008"}});
        fake.On("Select isnull(Count(Mid), 0)").Rows({"n"}, {{1}});
        fake.On("Moriq_Sp_Sale_MeaChulMT_Cancel").Rows({"sl_no"}, {{"OT202612120003"}});
    }
    // The quotes in the id and the name show whether text is escaped on its way into a statement.
    // The caption is what the voucher's remark prints, while the tag M001 is the key the
    // statements use. The label and the books both hold 1,000, so the balance looks unchanged
    // since the screen read it.
    void Member() {
        sale().LblOffID.SetCaption("1234567890 (on'id)");
        sale().LblOffID.SetTag("M001");
        sale().LblOffName.SetCaption("김'회원");
        sale().LblOffPoint.SetCaption("1,000");
        fake.On("Select isnull(Deposit, 0)").Rows({"d"}, {{1000}});  // the books agree
    }
};

// The price includes the tax, so the entry splits 3,000 into 3,000 / 11 = 273, rounded, and the
// remaining 2,727. The slip number is drawn on a connection of its own before the transaction, the
// voucher number inside it.
TEST_F(SaleSave, ACashSaleWritesHeaderLineAndEntryInOneTransaction) {
    dlg().TxtCashAmt.SetText("3,000");
    dlg().TxtKelJaeAmt.SetText("3,000");
    ASSERT_TRUE(posting::SaleSave(OnScreens()));
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           "select isnull(max(sl_no),0) from Sale_MeaChulM where  admin_Code = 'MQ01' and  sl_no like "
                           "'OT20261212%' ",
                           std::string(kHeader) +
                               "'MQ01', 'OT202612120001', '', '2026-12-12', 'POS', 'C0001', '', '', '3000', '', "
                               "'2026-12-12', '001', 'B', '2026-12-12', '221', '0', 'POS', '0', 'POS 매출', '001', "
                               "'Y', '2026-12-12', '10:30:15', 'cashier1', '2026-12-12 10:30:15')",
                           "Moriq_Sp_Sale_MeaChulT_POS_Insert 'MQ01','OT202612120001','101','221','9801234000011',"
                           "'8801000000012','사과','1kg',1500,2,'','','1',1500,'cashier1','2026-12-12 10:30:15'",
                           "select isnull(max(ac_no),0) From acct_ipji_info where  admin_code='MQ01' and  ac_no like "
                           "'AC20261212%' ",
                           "Moriq_SP_ACCT_IPJI_INFO_POS_INSERT 'MQ01','AC202612120008','2026-12-12','OT202612120001',"
                           "'C0001','721','POS 고객매출','','','','','','',273,2727,3000,'cashier1',0",
                       }));
    // O opens, B begins, Q is a query, E a command without rows, M commits, R rolls back and C
    // closes. The slip query has its own O and C. Then the header and the line run as E, while the
    // voucher number and the voucher procedure, which answers a row, count as Q.
    EXPECT_EQ(fake.Trace(), "OQCOBEEQQMC");
    EXPECT_EQ(fake.Statements()[1].timeoutSeconds, 100);
    EXPECT_EQ(sale().LblSlNo.Caption(), "OT202612120001");
    EXPECT_EQ(dlg().LblSlNo.Caption(), "OT202612120001");
    EXPECT_EQ(dlg().LblAcno.Caption(), "AC202612120008");
    // The row moves from "I" to "UU" once it is stored, so a later save does not write it again.
    EXPECT_EQ(sale().sps.GetCellTag(0, 1), "UU");
    EXPECT_TRUE(ui->Boxes().empty());
}

// A card sale of 3,000 not taxable in version three, the host's merchant
// "M'123" of 국민카드: the slip is untaxed and the voucher carries the merchant.
void UntaxedCardSaleWithTheHostsMerchantPosted(const std::vector<std::string>& t) {
    // Index 1 is the header and 4 the voucher, as in the cash sale. Without tax the split is 0 and
    // the whole 3,000, and the quote in the merchant number arrives doubled.
    EXPECT_NE(t[1].find("'3000', '', '2026-12-12', '001', 'C', "), std::string::npos) << t[1];
    EXPECT_NE(t[1].find("'001', 'N', '2026-12-12'"), std::string::npos) << t[1];
    EXPECT_EQ(t[4],
              "Moriq_SP_ACCT_IPJI_INFO_POS_INSERT 'MQ01','AC202612120008','2026-12-12','OT202612120001','C0001',"
              "'723','POS 고객매출','','','','M''123','국민카드','',0,3000,3000,'cashier1',0");
}

TEST_F(SaleSave, ACardSaleNotTaxableInVersionThreeCarriesTheHostsMerchant) {
    G_PosVer = "3";
    dlg().chkVat.SetValue(0);
    // The cash box stays at 0 and no cash entry is booked, so the card voucher takes the place the
    // cash one had in the cash sale.
    dlg().TxtCardAmt.SetText("3,000");
    dlg().CardRecvData.MerchantNo = "M'123";
    dlg().CardRecvData.AcquirerName = "국민카드";
    ASSERT_TRUE(posting::SaleSave(OnScreens()));
    UntaxedCardSaleWithTheHostsMerchantPosted(Texts());
}

// The posting reads the payment it is handed, not the dialog: the same card
// sale as above with the dialog's boxes left at 0, and the numbers it draws
// reach the captions it was given, never the dialog.
TEST_F(SaleSave, APaymentHandedAsAValuePostsWithoutTheDialog) {
    G_PosVer = "3";
    card::PaymentResult paid;
    paid.cardAmt = "3,000";
    paid.settledAmt = "3,000";
    paid.vat = false;
    paid.merchantNo = "M'123";
    paid.acquirerName = "국민카드";
    std::vector<std::string> shown;
    // The callbacks take the place of the dialog's captions and record the order of the calls,
    // slip before voucher. The sale screen's own slip label is still set, since the lines and the
    // total come from that screen.
    card::PaymentCaptions captions{[&](const std::string& s) { shown.push_back("slip " + s); },
                                   [&](const std::string& s) { shown.push_back("voucher " + s); }};
    ASSERT_TRUE(posting::SaleSave(posting::SaleOnScreen(paid, captions)));
    UntaxedCardSaleWithTheHostsMerchantPosted(Texts());
    EXPECT_EQ(shown, (std::vector<std::string>{"slip OT202612120001", "voucher AC202612120008"}));
    EXPECT_EQ(dlg().LblSlNo.Caption(), "");
    EXPECT_EQ(dlg().LblAcno.Caption(), "");
    EXPECT_EQ(sale().LblSlNo.Caption(), "OT202612120001");
}

// Cash of 1,000 splits into 91 and 909, the card's 2,000 into 182 and 1,818, each rounded on its
// own. The highest voucher is asked for once, so both entries pass AC202612120008. With a bank
// code set, the cash entry has the code 722 and names the bank, where the plain cash sale has 721.
// The header says 'C' although part is paid in cash.
TEST_F(SaleSave, AMixedSaleWithAMemberBooksBothEntriesAndMovesThePointsRelatively) {
    Member();
    G_CashBankCode = "B01";
    G_CashBankName = "현금계정";
    dlg().TxtCashAmt.SetText("1,000");
    dlg().TxtCardAmt.SetText("2,000");
    dlg().TxtKelJaeAmt.SetText("3,000");
    dlg().TxtPointAmt.SetText("500");
    dlg().TxtPoint_Deposit.SetText("150");
    // These day figures on the screen must not reach the update. It adds the sale's own 500 and
    // 150 to what the row holds, or to 0 when the row was last moved on another day, so a till
    // with old figures does not overwrite another till's points. The balance moves by 150 - 500 =
    // -350.
    sale().LblOffUseToday.SetCaption("100");
    sale().LblOffPointToday.SetCaption("20");
    ASSERT_TRUE(posting::SaleSave(OnScreens()));
    const auto t = Texts();
    ASSERT_EQ(t.size(), 12u);
    EXPECT_NE(t[1].find("'C0001', 'M001', '김''회원', '3000', '', '2026-12-12', '001', 'C'"), std::string::npos);
    EXPECT_EQ(t[4],
              "Moriq_SP_ACCT_IPJI_INFO_POS_INSERT 'MQ01','AC202612120008','2026-12-12','OT202612120001','C0001',"
              "'722','1234567890 (on''id):김''회원 POS 고객 현금입금','B01','현금계정','','','','',91,909,1000,"
              "'cashier1',0");
    EXPECT_EQ(t[5],
              "Moriq_SP_ACCT_IPJI_INFO_POS_INSERT 'MQ01','AC202612120008','2026-12-12','OT202612120001','C0001',"
              "'723','1234567890 (on''id):김''회원 POS 고객 카드입금','','','','','','',182,1818,2000,'cashier1',0");
    EXPECT_EQ(t[6],
              "Select isnull(Count(Mid), 0) From Comm_MeMber_Deposit_info  Where Admin_Code = 'MQ01' and Gubun = "
              "'1' and Mid = 'M001'");
    // The balance is read inside the transaction before and after the update:
    // the 500 points spent must be there.
    const std::string balance =
        "Select isnull(Deposit, 0) From Comm_MeMber_Deposit_info  Where Admin_Code = 'MQ01' and Gubun = '1' and Mid "
        "= 'M001'";
    EXPECT_EQ(t[7], balance);
    EXPECT_EQ(t[8],
              "Update comm_Member_Deposit_info Set Deposit = Deposit + (-350), Use_Deposit = case when Resent_date = "
              "'2026-12-12' then isnull(Use_Deposit, 0) else 0 end + (500), Gumea_AMT = Gumea_AMT + (3000), "
              "Deposit_Today = case when Resent_date = '2026-12-12' then isnull(Deposit_Today, 0) else 0 end + (150), "
              "Resent_date = '2026-12-12' Where Admin_Code = 'MQ01' and Gubun = '1' and Mid = 'M001'");
    EXPECT_EQ(t[9], balance);
    // The sale's own points record: spent and earned, under its slip (any
    // record of a sale gone from the books under that number replaced).
    EXPECT_EQ(t[10], "Delete From Sale_MeaChulM_POS_Point Where Admin_Code = 'MQ01' and Sl_No = 'OT202612120001'");
    EXPECT_EQ(t[11],
              "Insert into Sale_MeaChulM_POS_Point(Admin_Code, Sl_No, Mid, Use_Point, Use_Point_Online, Add_Point, "
              "in_date) Values ('MQ01', 'OT202612120001', 'M001', 500, 0, 150, '2026-12-12 10:30:15')");
    // The balance reads are the Q on each side of the update's E. The delete and insert of the
    // points record are the last two E before the commit, so they stand or fall with the sale.
    EXPECT_EQ(fake.Trace(), "OQCOBEEQQQQQEQEEMC");
}

// The books hold fewer points than the sale spends (another till spent them
// since the balance was read): with the points kept locally nothing is
// posted and the cashier is told; where the online shop keeps them, the
// local balance is taken off and the rest asked of the shop.
TEST_F(SaleSave, PointsTheBooksNoLongerHoldAreNotSpent) {
    // The screen shows 1,000 points from Member while the books answer 200, and the sale spends
    // 500. With location "0" that is 300 too few and nothing is committed. With "1" the posting
    // takes the 200 that are there and asks the shop for 500 - 200 = 300.
    for (const char* location : {"0", "1"}) {
        SCOPED_TRACE(location);
        fake.Reset();
        fake.On("max(sl_no)").Rows({"m"}, {{0}});
        fake.On("max(ac_no)").Rows({"m"}, {{"AC202612120007"}});
        fake.On("Moriq_SP_ACCT_IPJI_INFO_POS_INSERT").Rows({"AC_NO"}, {{"AC202612120008"}});
        fake.On("Select isnull(Count(Mid), 0)").Rows({"n"}, {{1}});
        Member();
        // Has to come after Member, whose own rule answers 1,000 to the same query.
        fake.On("Select isnull(Deposit, 0)").Rows({"d"}, {{200}});
        G_PointLocation = location;
        // The refused connection makes the shop's step fail, and the message for that failure is
        // how the test knows the shop was asked.
        G_PointMinusUrl = "http://127.0.0.1:1/minus?id=";  // nothing listens there
        sale().LblSlNo.SetCaption("");
        dlg().TxtCashAmt.SetText("3,000");
        dlg().TxtKelJaeAmt.SetText("3,000");
        dlg().TxtPointAmt.SetText("500");
        const bool local = std::string(location) == "0";
        EXPECT_EQ(posting::SaleSave(OnScreens()), !local);
        EXPECT_EQ(fake.Trace().find('M') != std::string::npos, !local);  // committed
        if (local) {
            EXPECT_EQ(fake.Count("Update comm_Member_Deposit_info"), 0);
            bool told = false;
            for (const std::string& p : Prompts()) told = told || p == posting::msg::PointsSpentMeanwhile("500", "200");
            EXPECT_TRUE(told);
        } else {
            EXPECT_EQ(fake.Count("Update comm_Member_Deposit_info Set Deposit = Deposit + (-200)"), 1);
            EXPECT_EQ(Prompts().back(), posting::msg::kOnlineFailed);  // the shop was asked for the 300
        }
    }
}

// Points beyond what the member held when the screen read the balance (a
// held sale brought back after the points were spent) are refused without
// blaming another till: the balance has not changed since it was read.
TEST_F(SaleSave, PointsBeyondTheBalanceReadAreNotBlamedOnAnotherTill) {
    Member();
    // Label and books both say 200, which gives PointsOverBalance. In the test above the label
    // said 1,000 and the books 200, which gives PointsSpentMeanwhile. The label is thus part of
    // the decision, not just display.
    sale().LblOffPoint.SetCaption("200");
    fake.On("Select isnull(Deposit, 0)").Rows({"d"}, {{200}});
    G_PointLocation = "0";
    dlg().TxtCashAmt.SetText("2,500");
    dlg().TxtKelJaeAmt.SetText("2,500");
    dlg().TxtPointAmt.SetText("500");
    EXPECT_FALSE(posting::SaleSave(OnScreens()));
    EXPECT_EQ(fake.Trace().find('M'), std::string::npos) << fake.Trace();
    EXPECT_EQ(Prompts(), std::vector<std::string>{posting::msg::PointsOverBalance("500", "200")});
}

// Points are posted only for the member they were given for: a sale whose
// points have no member, or whose points line names another member, is
// rolled back and the cashier told why, in one box; a held Enter cannot
// make points no member pays.
TEST_F(SaleSave, PointsOfNoMemberOrAnotherMemberAreNotPosted) {
    struct Case {
        const char* name;
        bool member;           // M001 on the labels
        const char* givenFor;  // the member the points line was given for
        std::string told;
    };
    const Case cases[] = {
        {"no member", false, "M001", sale_text::PointsWithoutMember("500")},
        {"another member", true, "M002", sale_text::PointsOfAnotherMember("500", "M002", "M001")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetScreens();
        PutLines({{"I", "9801234000011", "8801000000012", "사과", "1kg", "221", "101", "2", "1,500", "3,000"}});
        sale().TxtAmt.SetText("3,000");
        if (c.member) Member();
        // Member is called for the labels; the balance answer it scripts goes with this reset, and
        // Script does not put it back. The refusal has to come from the member check, before the
        // balance matters.
        fake.Reset();
        Script();
        dlg().TxtCashAmt.SetText("2,500");
        dlg().TxtKelJaeAmt.SetText("2,500");
        dlg().TxtPointAmt.SetText("500");
        posting::SaleToPost toPost = OnScreens();
        // The values are already taken from the screens, so this changes just the sale to be
        // posted: the labels name M001 or nobody, while its points belong to c.givenFor.
        toPost.sale.pointsGivenFor = c.givenFor;
        const size_t before = ui->Boxes().size();
        EXPECT_FALSE(posting::SaleSave(toPost));
        EXPECT_EQ(fake.Trace().find('M'), std::string::npos) << fake.Trace();  // never committed
        EXPECT_EQ(fake.Count("Update comm_Member_Deposit_info"), 0);
        ASSERT_EQ(ui->Boxes().size(), before + 1);
        EXPECT_EQ(ui->Boxes()[before].prompt, c.told);
    }
}

// A count of 0 turns the points step into an insert with plain figures: balance 300, purchases
// 3000, used 0, earned today 300. The last three statements are this insert, the delete of an old
// points record under the slip and the new record, which is why the row is looked for at size - 3.
TEST_F(SaleSave, AFirstSaleOfAMemberInsertsThePointsRow) {
    Member();
    sale().LblOffPoint.SetCaption("0");
    fake.On("Select isnull(Count(Mid), 0)").Rows({"n"}, {{0}});
    dlg().TxtCashAmt.SetText("3,000");
    dlg().TxtKelJaeAmt.SetText("3,000");
    dlg().TxtPoint_Deposit.SetText("300");
    ASSERT_TRUE(posting::SaleSave(OnScreens()));
    const auto t = Texts();
    ASSERT_GE(t.size(), 3u);
    EXPECT_EQ(t[t.size() - 3],
              "Insert into Comm_MemBer_Deposit_info(Admin_Code, GuBun, Mid, Deposit, Gumea_AMT, Use_Deposit, "
              "Deposit_Today, Resent_date, stts) Values ('MQ01', '1', 'M001', '300', '3000', '0', '300', "
              "'2026-12-12', '0')");
    EXPECT_EQ(t.back(),
              "Insert into Sale_MeaChulM_POS_Point(Admin_Code, Sl_No, Mid, Use_Point, Use_Point_Online, Add_Point, "
              "in_date) Values ('MQ01', 'OT202612120001', 'M001', 0, 0, 300, '2026-12-12 10:30:15')");
}

// Another till wrote the member's first row between this till's count and
// its insert: the key refuses the insert and this sale moves that row.
TEST_F(SaleSave, AFirstRowWrittenMeanwhileByAnotherTillIsMovedInstead) {
    test_support::DebugLog log;
    Member();
    sale().LblOffPoint.SetCaption("0");
    fake.On("Select isnull(Count(Mid), 0)").Rows({"n"}, {{0}});
    // The count finds no row and the insert then hits the key, once. An integrity error here is
    // taken as a row written by another till, and the same transaction goes on with the relative
    // update, adding 300 to whatever that row holds. The refused insert is recorded too, so the
    // list ends with insert, update, delete and points record.
    fake.On("Insert into Comm_MemBer_Deposit_info").Fail(db::kErrIntegrityViolation, "duplicate key").Once();
    dlg().TxtCashAmt.SetText("3,000");
    dlg().TxtKelJaeAmt.SetText("3,000");
    dlg().TxtPoint_Deposit.SetText("300");
    ASSERT_TRUE(posting::SaleSave(OnScreens()));
    const auto t = Texts();
    ASSERT_GE(t.size(), 4u);
    EXPECT_EQ(t[t.size() - 4].rfind("Insert into Comm_MemBer_Deposit_info", 0), 0u);
    EXPECT_EQ(t.back().rfind("Insert into Sale_MeaChulM_POS_Point", 0), 0u);
    EXPECT_EQ(t[t.size() - 3],
              "Update comm_Member_Deposit_info Set Deposit = Deposit + "
              "(300), Use_Deposit = case when Resent_date = '2026-12-12' then isnull(Use_Deposit, 0) else 0 "
              "end + (0), Gumea_AMT = Gumea_AMT + (3000), Deposit_Today = case when Resent_date = '2026-12-12' "
              "then isnull(Deposit_Today, 0) else 0 end + (300), Resent_date = '2026-12-12' Where Admin_Code = "
              "'MQ01' and Gubun = '1' and Mid = 'M001'");
    EXPECT_EQ(fake.Trace().back(), 'C');
    EXPECT_NE(fake.Trace().find('M'), std::string::npos);  // committed
    EXPECT_TRUE(ui->Boxes().empty());

    // Any other failure of the insert fails the step and rolls back.
    ResetScreens();
    PutLines({{"I", "9801234000011", "8801000000012", "사과", "1kg", "221", "101", "2", "1,500", "3,000"}});
    Member();
    dlg().TxtCashAmt.SetText("3,000");
    // The counts and the trace below are about the second sale alone, so the record of the first
    // one has to go. The two overriding rules follow Script because the later rule wins.
    fake.Reset();
    Script();
    fake.On("Select isnull(Count(Mid), 0)").Rows({"n"}, {{0}});
    fake.On("Insert into Comm_MemBer_Deposit_info").Fail(db::kErrGeneralFailure, "link lost");
    EXPECT_FALSE(posting::SaleSave(OnScreens()));
    EXPECT_EQ(fake.Count("Update comm_Member_Deposit_info"), 0);
    EXPECT_EQ(fake.Trace().find('M'), std::string::npos);
    // The driver's text goes to the log; the posting's own message says what failed.
    EXPECT_EQ(Prompts(), (std::vector<std::string>{posting::msg::kPointsFailed}));
    EXPECT_TRUE(log.Holds("link lost")) << log.Text();
}

// The cancel procedure runs first and answers OT202612120003; the entry is booked under that slip,
// not under the cancelled one. The refund of -3,000 splits into -273 and -2,727, the exact reverse
// of the sale. The 500 points spent come back and the 100 earned are taken off, so the balance
// moves by 500 - 100 = 400, while the day's use falls by 500 and the purchases by 3,000.
TEST_F(SaleSave, ACancellationBooksRefundsUnderTheCancellingSlipAndRaisesThePoints) {
    Member();
    // Caption and tag differ on purpose. The BoRyu update stores the caption with its suffix,
    // while the cancel procedure gets the bare number.
    sale().LblSlNo.SetCaption("OT202612110005(과)");
    sale().LblSlNo.SetTag("OT202612110005");
    sale().BtnBoRyu.SetTag("BR7");
    dlg().CancelSlNo = "OT202612110005";
    dlg().OptApprovalCancel.SetValue(true);
    dlg().TxtCashAmt.SetText("-3,000");
    dlg().TxtKelJaeAmt.SetText("-3,000");
    dlg().TxtPointAmt.SetText("500");
    dlg().TxtPoint_Deposit.SetText("-100");
    sale().LblOffUseToday.SetCaption("500");
    ASSERT_TRUE(posting::SaleCancel(OnScreens()));
    const auto t = Texts();
    ASSERT_EQ(t.size(), 6u);
    EXPECT_EQ(t[0], "Moriq_Sp_Sale_MeaChulMT_Cancel 'MQ01', 'OT202612110005', 'POS' ");
    EXPECT_EQ(t[2],
              "Moriq_SP_ACCT_IPJI_INFO_POS_INSERT 'MQ01','AC202612120008','2026-12-12','OT202612120003','C0001',"
              "'721','1234567890 (on''id):김''회원 POS 고객 현금지급/환불','','','','','','',-273,-2727,-3000,"
              "'cashier1',0");
    EXPECT_EQ(t[4],
              "Update comm_Member_Deposit_info Set Deposit = Deposit + (400), Use_Deposit = case when Resent_date = "
              "'2026-12-12' then isnull(Use_Deposit, 0) else 0 end + (-500), Gumea_AMT = Gumea_AMT + (-3000), "
              "Deposit_Today = case when Resent_date = '2026-12-12' then isnull(Deposit_Today, 0) else 0 end + "
              "(-100), Resent_date = '2026-12-12' Where Admin_Code = 'MQ01' and Gubun = '1' and Mid = 'M001'");
    EXPECT_EQ(t[5],
              "Update Sale_MeaChulM_POS_BoRyu Set OffSet_Sl_No = 'OT202612110005(과)' , OffSet_Remk = '매출처리 완료' "
              " Where Admin_Code = 'MQ01' and        Br_No = 'BR7'");
    // There is no slip query on a connection of its own, since the number comes from the procedure
    // inside the transaction. Points are given back rather than spent, so the balance is not read
    // around the update.
    EXPECT_EQ(fake.Trace(), "OBQQQQEEMC");
    EXPECT_EQ(dlg().LblSlNo.Caption(), "OT202612120003");
    // Cleared after the commit, so that the next posting does not settle BR7 a second time. The
    // failing steps in the next table have to leave it in place.
    EXPECT_EQ(sale().BtnBoRyu.Tag(), "");
}

TEST_F(SaleSave, ACancelWithoutASlipCallsNothing) {
    // ResetScreens leaves CancelSlNo empty. That is caught before a connection is opened: the
    // event list, which records opens as well as statements, stays empty.
    EXPECT_FALSE(posting::SaleCancel(OnScreens()));
    EXPECT_EQ(Prompts(), (std::vector<std::string>{posting::msg::kCancelImpossible}));
    EXPECT_TRUE(fake.Events().empty());
}

// Every step of both drivers: a failure rolls the whole posting back, is not
// retried, names the step after the error's own text, and the screen shows
// the sale as not posted.
TEST_F(SaleSave, EachFailingStepRollsEverythingBackAndNamesTheStep) {
    // The fragment names a step by a piece of its SQL. The line '9801234000028' and the card entry
    // fail after another line or the cash entry has gone through, so these cases show earlier
    // writes being undone. A null message would stand for a step without words of its own; the
    // general database text is then expected and the title is not checked.
    struct Case {
        std::string fragment;
        const char* message;
        const char* title;
        bool cancel;
    };
    const std::vector<Case> cases = {
        {"insert into Sale_MeaChulM", posting::msg::kHeaderFailed, posting::msg::kSaveTitle, false},
        {"'9801234000028'", posting::msg::kLinesFailed, posting::msg::kSaveTitle, false},
        {"max(ac_no)", posting::msg::kEntriesFailed, posting::msg::kSaveTitle, false},
        {"카드입금", posting::msg::kEntriesFailed, posting::msg::kSaveTitle, false},
        {"Update comm_Member_Deposit_info", posting::msg::kPointsFailed, posting::msg::kSaveTitle, false},
        {"Update Sale_MeaChulM_POS_BoRyu", posting::msg::kBoRyuFailed, posting::msg::kUpdateTitle, false},
        {"Moriq_Sp_Sale_MeaChulMT_Cancel", posting::msg::kCancelFailed, posting::msg::kCancelTitle, true},
        {"현금지급/환불", posting::msg::kEntriesFailed, posting::msg::kSaveTitle, true},
        {"Update comm_Member_Deposit_info", posting::msg::kPointsFailed, posting::msg::kSaveTitle, true},
        {"Update Sale_MeaChulM_POS_BoRyu", posting::msg::kBoRyuFailed, posting::msg::kUpdateTitle, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fragment + (c.cancel ? " (cancel)" : ""));
        ResetScreens();
        // The middle row is already stored. After a rollback it must still read "UU" while rows 1
        // and 3 read "I"; a rollback that reset the whole column would have the stored line
        // written twice at the next attempt.
        PutLines({{"I", "9801234000011", "", "사과", "", "221", "101", "1", "1000", "1000"},
                  {"UU", "9801234000035", "", "배", "", "221", "101", "1", "500", "500"},
                  {"I", "9801234000028", "", "귤", "", "221", "101", "1", "2000", "2000"}});
        sale().TxtAmt.SetText("3,500");
        Member();
        sale().BtnBoRyu.SetTag("BR7");
        dlg().TxtCashAmt.SetText(c.cancel ? "-1,500" : "1,500");
        dlg().TxtCardAmt.SetText(c.cancel ? "-2,000" : "2,000");
        // Refunds are entered as negative amounts, and the dialog shows the slip to be cancelled.
        // That caption has to survive the failure, while a failed save leaves both slip labels
        // empty.
        if (c.cancel) {
            dlg().CancelSlNo = "OT202612110005";
            dlg().OptApprovalCancel.SetValue(true);
            dlg().LblSlNo.SetCaption("OT202612110005");
        }
        fake.Reset();
        Script();
        // Added after Script, so the failure wins over the normal answer for max(ac_no) or the
        // cancel procedure. It is not limited with Once: a retry would meet it again and raise the
        // count below to 2.
        fake.On(c.fragment).Fail(db::kErrGeneralFailure, "link lost");
        test_support::DebugLog log;
        const int before = static_cast<int>(ui->Boxes().size());
        EXPECT_FALSE(c.cancel ? posting::SaleCancel(OnScreens()) : posting::SaleSave(OnScreens()));
        const std::string trace = fake.Trace();
        EXPECT_NE(trace.find('R'), std::string::npos) << trace;
        EXPECT_EQ(trace.find('M'), std::string::npos) << trace;
        EXPECT_EQ(fake.Count(c.fragment), 1);  // never retried inside the transaction
        EXPECT_EQ(fake.OpenSessions(), 0);
        std::vector<std::string> shown;
        for (size_t i = before; i < ui->Boxes().size(); ++i) shown.push_back(ui->Boxes()[i].prompt);
        // The driver's text goes to the log; the posting's own message (or,
        // without one, the failure in Korean) tells the cashier.
        std::vector<std::string> expected{c.message ? std::string(c.message)
                                                    : std::string(foundation_text::kDatabaseUnavailable)};
        EXPECT_EQ(shown, expected);
        EXPECT_TRUE(log.Holds("link lost")) << log.Text();
        if (c.message) {
            EXPECT_EQ(ui->Boxes().back().title, c.title);
        }
        EXPECT_EQ(sale().sps.GetCellTag(0, 1), "I");
        EXPECT_EQ(sale().sps.GetCellTag(0, 2), "UU");
        EXPECT_EQ(sale().sps.GetCellTag(0, 3), "I");
        EXPECT_EQ(sale().BtnBoRyu.Tag(), "BR7");
        if (c.cancel) {
            EXPECT_EQ(dlg().LblSlNo.Caption(), "OT202612110005");
        } else {
            EXPECT_EQ(sale().LblSlNo.Caption(), "");
            EXPECT_EQ(dlg().LblSlNo.Caption(), "");
        }
    }
}

// The last guard before the commit: a header, lines and entries that do not
// hold one amount are rolled back, with the three figures and what it means.
TEST_F(SaleSave, ASaleWhoseHeaderLinesAndEntriesDisagreeIsRolledBackAndTold) {
    // The line is 2 x 1500 = 3000 in each case. With 3,500 and 3,500 the header and the entries
    // agree but the line does not; with 3,000 and 2,500 the entries are 500 short. The first case
    // is the control, which posts.
    struct Case {
        const char* total;
        const char* cash;
        bool posted;
    };
    const Case cases[] = {{"3,000", "3,000", true}, {"3,500", "3,500", false}, {"3,000", "2,500", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.total) + " / " + c.cash);
        ResetScreens();
        PutLines({{"I", "9801234000011", "8801000000012", "사과", "1kg", "221", "101", "2", "1500", "3000"}});
        sale().TxtAmt.SetText(c.total);
        dlg().TxtCashAmt.SetText(c.cash);
        dlg().TxtKelJaeAmt.SetText(c.cash);
        fake.Reset();
        Script();
        const size_t before = ui->Boxes().size();
        EXPECT_EQ(posting::SaleSave(OnScreens()), c.posted);
        const std::string trace = fake.Trace();
        EXPECT_EQ(trace.find('R') == std::string::npos, c.posted) << trace;
        EXPECT_EQ(trace.find('M') != std::string::npos, c.posted) << trace;
        if (c.posted) continue;
        ASSERT_EQ(ui->Boxes().size(), before + 2);
        // Val stops reading at a comma, so "3,500" would give 3; the commas are taken out first.
        // The figures go in the order header, lines, entries.
        EXPECT_EQ(ui->Boxes()[before].prompt,
                  posting::msg::NotAddingUpFigures(vb::Val(vb::Replace(c.total, ",", "")), 3000,
                                                   vb::Val(vb::Replace(c.cash, ",", ""))));
        EXPECT_EQ(ui->Boxes()[before + 1].prompt, posting::msg::kNotAddingUp);
        EXPECT_EQ(sale().sps.GetCellTag(0, 1), "I");
        EXPECT_EQ(sale().LblSlNo.Caption(), "");
    }
}

// A slip number that cannot be drawn: the posting's own Korean message (the
// database's words go to the log).
TEST_F(SaleSave, ASlipNumberThatCannotBeDrawnIsToldWithTheHeadersMessage) {
    test_support::DebugLog log;
    dlg().TxtCashAmt.SetText("3,000");
    fake.Reset();
    Script();
    // The draw comes before the transaction, so there is no header to undo, and the insert is not
    // attempted without a number.
    fake.On("max(sl_no)").Fail(db::kErrGeneralFailure, "database is locked");
    const size_t before = ui->Boxes().size();
    EXPECT_FALSE(posting::SaleSave(OnScreens()));
    ASSERT_EQ(ui->Boxes().size(), before + 1);
    EXPECT_EQ(ui->Boxes()[before].prompt, posting::msg::kHeaderFailed);
    EXPECT_TRUE(log.Holds("database is locked")) << log.Text();
    EXPECT_EQ(fake.Count("insert into Sale_MeaChulM"), 0);
}

TEST_F(SaleSave, ATakenSlipNumberIsDrawnAgainOnceInsideTheTransaction) {
    // The rule added last answers first, and just once. The first draw sees 0 and takes 0001, the
    // header insert is refused as a duplicate, and the second draw sees 0001 and takes 0002.
    fake.On("max(sl_no)").Rows({"m"}, {{"OT202612120001"}});
    fake.On("max(sl_no)").Rows({"m"}, {{0}}).Once();
    fake.On("insert into Sale_MeaChulM").Fail(db::kErrIntegrityViolation, "duplicate key").Once();
    dlg().TxtCashAmt.SetText("3,000");
    ASSERT_TRUE(posting::SaleSave(OnScreens()));
    EXPECT_EQ(fake.Count("insert into Sale_MeaChulM"), 2);
    EXPECT_EQ(sale().LblSlNo.Caption(), "OT202612120002");
    EXPECT_EQ(dlg().LblSlNo.Caption(), "OT202612120002");
    EXPECT_EQ(fake.Count("'OT202612120002','101'"), 1);  // the line carries the new number
    // The first E is the refused header, the Q after it the new draw, and the next E the header
    // again. There is one B and no R: the transaction goes on after the duplicate key.
    EXPECT_EQ(fake.Trace(), "OQCOBEQEEQQMC");
}

TEST_F(SaleSave, TheCallersRecordJoinsTheTransactionAndItsFailureRollsBack) {
    dlg().TxtCashAmt.SetText("3,000");
    // The callback runs after the vouchers and before the commit, on the posting's connection, so
    // its E stands between the last Q and the M. When it reports failure, an R takes the place of
    // the M and the sale goes with it.
    ASSERT_TRUE(posting::SaleSave(OnScreens(), [] { return DbExecute("SP_POS_CardinfoM_Save 'x'", 100); }));
    EXPECT_EQ(fake.Trace(), "OQCOBEEQQEMC");

    // The first posting left its slip number on the labels and "UU" in the grid, so both screens
    // are filled again as for a new sale.
    ResetScreens();
    PutLines({{"I", "9801234000011", "", "사과", "", "221", "101", "1", "1000", "1000"}});
    sale().TxtAmt.SetText("1,000");
    dlg().TxtCashAmt.SetText("1,000");
    fake.On("SP_POS_CardinfoM_Save").Fail(db::kErrErrorsInCommand, "card record refused");
    // ClearLog empties the record of what ran but keeps the rules, the failure just added among
    // them. Reset would drop that too.
    fake.ClearLog();
    EXPECT_FALSE(posting::SaleSave(OnScreens(), [] { return DbExecute("SP_POS_CardinfoM_Save 'x'", 100); }));
    EXPECT_EQ(fake.Trace(), "OQCOBEEQQERC");
    EXPECT_EQ(Prompts().back(), posting::msg::kCallerFailed);
    EXPECT_EQ(sale().sps.GetCellTag(0, 1), "I");
}

TEST_F(SaleSave, TheChecksRefuseBeforeAnyTransactionAndGiveTheNumberUp) {
    // The arrange step runs after a correct sale is set up, so each case has one thing wrong with
    // it. OT2026121210000 is a running number past 9999, which makes fifteen characters where a
    // slip has fourteen. The goods code of one space has to count as missing.
    struct Case {
        std::string what;
        std::function<void()> arrange;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"15 characters", [] { sale().LblSlNo.SetCaption("OT2026121210000"); }, posting::msg::kSlipBad},
        {"total not a number", [] { sale().TxtAmt.SetText("abc"); }, posting::msg::kAmtBad},
        {"no line", [] { sale().sps.SetMaxRows(0); }, posting::msg::kNoGoods},
        {"no goods code", [] { sale().sps.SetText(1, 2, " "); }, posting::msg::kNoGoodsCode},
        {"no warehouse code", [] { sale().sps.SetCellTag(8, 2, ""); }, posting::msg::kNoWarehouse},
        {"no kind", [] { sale().sps.SetCellTag(7, 2, ""); }, posting::msg::kNoSubul},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetScreens();
        // The checks pass over the "II" row and look at the "I" one.
        PutLines({{"II", "", "", "", "", "", "", "", "", ""},
                  {"I", "9801234000011", "", "사과", "", "221", "101", "1", "1000", "1000"}});
        sale().TxtAmt.SetText("1,000");
        c.arrange();
        fake.ClearLog();
        EXPECT_FALSE(posting::SaleSave(OnScreens()));
        EXPECT_EQ(Prompts().back(), c.message);
        // The label is empty after each refusal, the overlong number included, so the next attempt
        // starts without a slip. The trace is searched for a B alone, because a slip query on its
        // own connection may come before the checks.
        EXPECT_EQ(sale().LblSlNo.Caption(), "");
        EXPECT_EQ(fake.Trace().find('B'), std::string::npos);
    }
}

// A mixed grid: only the new lines are written, each with its own row's
// values, and exactly their rows are marked stored; a rollback gives exactly
// those rows back their "I".
TEST_F(SaleSave, OnlyTheNewLinesAreWrittenAndOnlyTheirRowsMarked) {
    PutLines({{"UU", "9801234000028", "8801000000029", "배", "", "221", "101", "1", "2000", "2000"},
              {"D", "9801234000035", "8801000000036", "귤", "", "221", "101", "1", "700", "700"},
              {"I", "9801234000011", "8801000000012", "사과", "1kg", "221", "101", "2", "1,500", "3,000"},
              {"I", "9801234000042", "", "매출할인", "매출할인 적용바코드", "221", "101", "1", "-500", "-500"}});
    // The total covers the two new lines alone, 3,000 - 500 = 2,500. The 2000 of the "UU" row and
    // the 700 of the "D" row are not in it, and the comparison before the commit still has to
    // hold.
    sale().TxtAmt.SetText("2,500");
    dlg().TxtCashAmt.SetText("2,500");
    // The failing pass comes first, and the screens are not reset between the two. The second pass
    // can write the same two lines only if the rollback gave their rows the "I" back.
    for (const bool fails : {true, false}) {
        SCOPED_TRACE(fails ? "rolled back" : "posted");
        fake.ClearLog();
        if (fails) fake.On("Moriq_SP_ACCT_IPJI_INFO_POS_INSERT").Fail(db::kErrGeneralFailure, "link lost").Once();
        EXPECT_EQ(posting::SaleSave(OnScreens()), !fails);
        std::vector<std::string> lines;
        // Searching backwards from position 0 tests for a prefix. The text is cut from '101' on,
        // so the slip number in front of it plays no part in the comparison.
        for (const std::string& t : Texts())
            if (t.rfind("Moriq_Sp_Sale_MeaChulT_POS_Insert", 0) == 0) lines.push_back(t.substr(t.find("'101'")));
        EXPECT_EQ(lines, (std::vector<std::string>{
                             "'101','221','9801234000011','8801000000012','사과','1kg',1500,2,'','','1',1500,"
                             "'cashier1','2026-12-12 10:30:15'",
                             "'101','221','9801234000042','','매출할인','매출할인 적용바코드',-500,1,'','','1',-500,"
                             "'cashier1','2026-12-12 10:30:15'"}));
        std::vector<std::string> states;
        for (int r = 1; r <= 4; ++r) states.push_back(sale().sps.GetCellTag(0, r));
        EXPECT_EQ(states, (std::vector<std::string>{"UU", "D", fails ? "I" : "UU", fails ? "I" : "UU"}));
    }
}

TEST_F(SaleSave, AFailedOnlineDeductionAfterTheCommitIsReportedAndTheSaleStaysPosted) {
    Member();
    G_PointLocation = "1";
    G_PointMinusUrl = "http://127.0.0.1:1/minus?id=";  // nothing listens there
    dlg().TxtCashAmt.SetText("3,000");
    // The books hold 1,000, so 500 of these points are left for the shop. It is asked after the
    // commit, when its failure can no longer undo the sale: SaleSave returns true and the cashier
    // is told separately.
    dlg().TxtPointAmt.SetText("1,500");
    ASSERT_TRUE(posting::SaleSave(OnScreens()));
    EXPECT_NE(fake.Trace().find('M'), std::string::npos);
    EXPECT_EQ(Prompts().back(), posting::msg::kOnlineFailed);
}

}  // namespace
}  // namespace posting_test
