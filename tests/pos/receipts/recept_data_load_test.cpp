// Loading a slip's stored approval and lines for a reprint, on the scripted
// database: the statements as sent, the records as the layouts read them, and
// what a load that finds nothing or fails leaves behind.
#include "pos/foundation/foundation_messages.h"
#include "tests/pos/receipts/reprint_fixture.h"
#include "tests/support/debug_log.h"

namespace reprint_test {
namespace {

// The ReCard kinds and CARD look for Auth_Gibun values that begin with 1; the ReCash kinds and the
// empty kind look for those that begin with 7. The quote in the slip number, and the one the
// fixture puts into the admin code, must arrive doubled, or it would end the SQL literal early.
TEST_F(ReprintDataTest, TheApprovalStatementChoosesTheFamilyByKindAndQuotesItsValues) {
    struct Case {
        std::string kind;
        bool card;
    } cases[] = {{"ReCard", true},  {"ReCard_Pan", true}, {"ReCard_Recover", true}, {"CARD", true},
                 {"ReCash", false}, {"ReCash_Pan", false}, {"", false}};
    for (const auto& c : cases) {
        std::string sql = ReprintApprovalSql(c.kind, "OT'7");
        // The whole text is compared, so a changed space or column order fails as well. Sorting by
        // tx_Date and then Re_AuthNo settles which of several approvals comes first.
        EXPECT_EQ(sql,
                  "select M.Re_AuthNo,  M.Auth_Gibun,  M.term_id ,  T.CardCompName,  T.maeipCompName,  T.tx_Code,  "
                  "T.tx_Date,  T.StrRespMsgCode ,  M.ins_mon,  M.amount,  M.msg_cd,  M.co_amount,  M.msg_cd,  "
                  "T.RespMsg_Print1 , T.RespMsg_Print2, T.RespMsg_Print3, M.Ms_Data , T.gCompCode  from Card_infoM M "
                  "inner join Card_infoT T On     M.Admin_code = T.Admin_code and      m.sl_no = T.sl_no and      "
                  "M.Re_AuthNo = T.Re_AuthNo  Where   M.Admin_Code = 'MQ''01' and     M.Sl_No = 'OT''7'  and "
                  "left(M.Auth_Gibun, 1) = '" +
                      std::string(c.card ? "1" : "7") + "' order by T.tx_Date, M.Re_AuthNo")
            << c.kind;
    }
    // Member and deposit come through outer joins, so a sale without a member still returns its
    // lines, and isnull turns the missing values into empty text or 0. Sorting by T.Seq fixes the
    // order of the lines.
    EXPECT_EQ(
        ReprintLinesSql("OT'7"),
        "select M.Sl_No,  M.Sale_Place,  M.subul_kind,  M.meachul_amt,  S.Sale_Place_Name,  T.G_Code ,  "
        "T.G_Name,  T.G_Price ,  T.G_Qty ,  T.G_Price * T.G_Qty as Amt ,  isnull(M.User_id , '') as User_id , "
        "isnull(B.MName, '') as MName,  isnull(B.Off_ID, '') as Off_ID,  isnull(D.Deposit, 0) as Deposit,  "
        "isnull(D.Use_Deposit, 0) as Use_Deposit,  isnull(D.Deposit_Today, 0) as Deposit_Today,   isnull((Select "
        "sum(G_Price) From Sale_MeachulT Where T.Admin_Code = Admin_Code and T.Sl_No = Sl_No and "
        "rtrim(ltrim(G_Name)) = '적립금할인' ) , 0) as TxtPointAmt ,  isnull((Select sum(G_Price) From Sale_MeachulT Where T.Admin_Code = Admin_Code and "
        "T.Sl_No = Sl_No and rtrim(ltrim(G_Name)) = '매출할인' ) , 0) as TxtMeachul_Dis  from sale_meachulM M inner "
        "join Sale_MeachulT T  on    M.admin_code = T.Admin_code and    m.Sl_No = T.Sl_No inner join "
        "Comm_Sale_Place_M S On     M.Sale_Place = S.Sale_Place_Code and    m.Admin_Code = s.Admin_Code  Left "
        "Outer Join comm_Member B On    M.Admin_code = B.Admin_Code and     M.User_Id = B.MID  Left Outer Join "
        "Comm_MeMber_Deposit_info D On     B.Admin_Code = D.Admin_Code and     B.Mid = D.Mid  where "
        "m.admin_code = 'MQ''01' and m.sl_no = 'OT''7' order by T.Seq");
}

// Approval values are brought to fixed widths: TID0001 is padded to 15 characters, 15000 to 8 and
// the 24 characters of Ms_Data to 40, while the number 3 in ins_mon becomes 03. The values of the
// lines stay unpadded.
TEST_F(ReprintDataTest, ACardApprovalFillsTheCardRecordWithItsWidthsAndTheLinesInOrder) {
    StoreApprovals({CardRow("30012345", "1100", 15000, 0)});
    StoreLines({LineRow("아메리카노", 4500, 2, true), LineRow("카페라떼", 6000, 1, true)});
    ASSERT_TRUE(ReceptDataLoad("ReCard", "OT202612120001"));
    EXPECT_EQ(G_CardAuth.term_id, "TID0001        ");
    EXPECT_EQ(G_CardAuth.msg_cd, "1100");
    EXPECT_EQ(G_CardAuth.ins_mon, "03");
    EXPECT_EQ(G_CardAuth.amount, "15000   ");
    EXPECT_EQ(G_CardAuth.co_amount, "0       ");
    EXPECT_EQ(G_CardAuth.Ms_Data.size(), 40u);
    EXPECT_EQ(G_CardAuth.gCompCode, "12345678");
    EXPECT_EQ(G_CardAuth.CardCompName, "모리카드");
    // The record of the other family is blank at its width, four spaces, and not an empty string.
    EXPECT_EQ(G_CashAuth.msg_cd, "    ");
    // ASSERT and not EXPECT, because index 1 is read next.
    ASSERT_EQ(G_ReceptLines.size(), 2u);
    const ReceptLine& l = G_ReceptLines[1];
    EXPECT_EQ(l.G_Name, "카페라떼");
    EXPECT_EQ(l.Amt, "6000");
    EXPECT_EQ(l.Sale_Place_Name, "강남점");
    EXPECT_EQ(l.MName, "김회원");
    EXPECT_EQ(l.Deposit_Today, "150");
    EXPECT_EQ(l.TxtMeachul_Dis, "-1000");
    EXPECT_EQ(l.meachul_amt, "15000");
    EXPECT_EQ(fake.OpenSessions(), 0);  // the connection is closed again
    EXPECT_TRUE(ui->Boxes().empty());
}

// An approval wins over a cancel whatever the order of the rows, and of two approvals the first
// row wins. A cancel is taken only where the slip holds nothing else.
TEST_F(ReprintDataTest, TheSlipsFirstApprovalIsTakenNeverACancelStoredBesideIt) {
    struct Case {
        std::vector<std::vector<db::Value>> rows;
        std::string msgCd, amount;
    } cases[] = {
        // The server answers the cancel first: the approval is still the one reprinted.
        {{CardRow("C1", "1102", 15000, 15000, "261212160000"), CardRow("A1", "1100", 15000, 0)}, "1100", "15000   "},
        {{CardRow("A1", "1100", 15000, 0), CardRow("A2", "1100", 9000, 0)}, "1100", "15000   "},
        // A cancelling slip holds only its cancel: that is reprinted, negated and whole.
        {{CardRow("C1", "1102", 10000000, 10000000)}, "1102", "-10000000"},
    };
    for (const auto& c : cases) {
        // Each case scripts its own rows, so those of the case before are dropped first.
        fake.Reset();
        StoreApprovals(c.rows);
        StoreLines({LineRow("아메리카노", 4500, 2, false)});
        ASSERT_TRUE(ReceptDataLoad("ReCard", "OT1"));
        EXPECT_EQ(G_CardAuth.msg_cd, c.msgCd);
        EXPECT_EQ(G_CardAuth.amount, c.amount);
        if (c.msgCd == "1102") {
            // A minus and eight digits make nine characters, one more than the width of 8 that
            // shorter amounts are padded to; a cut there would lose a digit of the amount.
            EXPECT_EQ(G_CardAuth.co_amount, "-10000000");
        }
    }
}

// The first load is there to fill the card record, so the blanks at the end show that the second
// load cleared it. The 7102 row stores 10000 as a positive number; the load puts the minus on and
// then pads, giving -10000 and two spaces.
TEST_F(ReprintDataTest, ACashReceiptFillsTheCashRecordAndClearsTheCardOneOfAnEarlierLoad) {
    StoreApprovals({CardRow("30012345", "1100", 15000, 0)});
    StoreLines({LineRow("아메리카노", 4500, 2, false)});
    ASSERT_TRUE(ReceptDataLoad("ReCard", "OT1"));
    fake.Reset();
    StoreApprovals({CashRow("A77", "7102", 10000, 10000)});
    StoreLines({LineRow("아메리카노", 4500, 2, false)});
    ASSERT_TRUE(ReceptDataLoad("ReCash", "OT2"));
    EXPECT_EQ(G_CashAuth.msg_cd, "7102");
    EXPECT_EQ(G_CashAuth.ReceiptKind, "0");
    EXPECT_EQ(G_CashAuth.amount, "-10000  ");
    EXPECT_EQ(G_CashAuth.co_amount, "-10000  ");
    EXPECT_EQ(G_CashAuth.term_id, "TID0002        ");
    EXPECT_EQ(G_CashAuth.RespMsg_Print3, "현금영수증 문의");
    EXPECT_EQ(G_CardAuth.msg_cd, "    ");
    EXPECT_EQ(G_CardAuth.amount, "        ");
}

// Only the lines are scripted here: a slip needs its lines to load, but not an approval.
// ReceiptKind is then really empty, while msg_cd holds four spaces.
TEST_F(ReprintDataTest, ASlipWithoutApprovalLoadsBlankRecordsAndItsLines) {
    StoreLines({LineRow("아메리카노", 4500, 2, false)});
    ASSERT_TRUE(ReceptDataLoad("ReCash", "OT1"));
    EXPECT_EQ(G_CashAuth.msg_cd, "    ");
    EXPECT_EQ(G_CashAuth.ReceiptKind, "");
    EXPECT_EQ(G_CardAuth.msg_cd, "    ");
    ASSERT_EQ(G_ReceptLines.size(), 1u);
    EXPECT_EQ(G_ReceptLines[0].User_id, "");
    EXPECT_EQ(G_ReceptLines[0].Deposit, "0");
}

// Approval 999 is found, but its slip has no lines, so the load returns false and blanks the
// records. Neither OT1's lines nor the new approval may remain, or a later print could mix two
// slips.
TEST_F(ReprintDataTest, ASlipWithoutLinesLeavesNothingOfTheSlipBeforeAndSaysSo) {
    StoreApprovals({CardRow("30012345", "1100", 15000, 0)});
    StoreLines({LineRow("아메리카노", 4500, 2, true)});
    ASSERT_TRUE(ReceptDataLoad("ReCard", "OT1"));
    fake.Reset();
    StoreApprovals({CardRow("999", "1100", 5000, 0)});
    EXPECT_FALSE(ReceptDataLoad("ReCard", "OT2"));
    EXPECT_TRUE(G_ReceptLines.empty());
    EXPECT_EQ(G_CardAuth.msg_cd, "    ");
    // One box in all, so the successful first load showed none.
    ASSERT_EQ(ui->Boxes().size(), 1u);
    EXPECT_EQ(ui->Boxes()[0].prompt, "재발행할 판매 내역이 없습니다.");
}

// The approval statement is answered and only the one for the lines fails. The blank card record
// at the end shows that an approval is not kept when the rest of the load breaks off.
TEST_F(ReprintDataTest, ADatabaseErrorIsShownTheConnectionClosedAndNothingLoaded) {
    test_support::DebugLog log;
    StoreApprovals({CardRow("30012345", "1100", 15000, 0)});
    fake.On("from sale_meachulM").Fail(-2147217865, "Invalid object name 'sale_meachulM'.");
    EXPECT_FALSE(ReceptDataLoad("ReCard", "OT1"));
    ASSERT_EQ(ui->Boxes().size(), 1u);
    EXPECT_EQ(ui->Boxes()[0].prompt, std::string(foundation_text::kDatabaseFailed) + " (오류번호 -2147217865)");
    // The box carries a fixed text and the error number; the server's own wording is looked for in
    // the debug log.
    EXPECT_TRUE(log.Holds("Invalid object name 'sale_meachulM'.")) << log.Text();
    EXPECT_EQ(fake.OpenSessions(), 0);
    EXPECT_EQ(G_CardAuth.msg_cd, "    ");
    EXPECT_TRUE(G_ReceptLines.empty());
    // The error is cleared by the time the load returns, so a later check of vb::Err does not meet
    // it.
    EXPECT_EQ(vb::Err.Number, 0);
}

}  // namespace
}  // namespace reprint_test
