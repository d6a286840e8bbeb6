// What the statement log shows of a day's personal numbers: the approval
// record's card field and a keyed cash-receipt phone number masked, the goods
// codes and barcodes of the goods lookups readable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "platform/text/personal_numbers.h"
#include "pos/foundation/database.h"

using sandbox_test::SandboxTest;

namespace {

class SandboxLogMask : public SandboxTest {
protected:
    // SP_POS_CardinfoM_Save with its 50 arguments: slip, kind, card field.
    static std::string ApprovalRecord(const std::string& slip, const std::string& kind, const std::string& cardField) {
        std::vector<std::string> args(50, "0");
        args[0] = "pelmardoxi", args[1] = slip, args[2] = "30001234", args[7] = kind, args[8] = cardField;
        std::string sql = "exec SP_POS_CardinfoM_Save ";
        for (size_t i = 0; i < args.size(); ++i) sql += (i ? ", '" : "'") + args[i] + "'";
        return sql;
    }
};

TEST_F(SandboxLogMask, CardFieldsAndPhoneNumbersAreMaskedGoodsStayReadable) {
    // A keyed test card that fails the Luhn check, and a keyed phone number.
    ASSERT_TRUE(DbExecute(ApprovalRecord("OT202612120001", "10", "9410123412341234"), 100)) << vb::Err.Description;
    ASSERT_TRUE(DbExecute(ApprovalRecord("OT202612120002", "20", "01012345678"), 100)) << vb::Err.Description;
    ASSERT_TRUE(DbSelect("select MID from Comm_Member where MHp = '010-1111-0001'", 100));
    ASSERT_TRUE(DbSelect("select G_Code from Comm_Goods_interCode where Barcode like '%8801000000012%' "
                         "or G_Code = '9801234000016'",
                         100));
    G_AdoMain.Close();
    // The books keep the card field as cancel mode needs it.
    EXPECT_EQ(Scalar("select ms_data from Card_infoM where sl_no = 'OT202612120001'"), db::Value("9410123412341234"));

    const std::string log = Log();
    for (const char* secret : {"9410123412341234", "01012345678", "1111-0001"})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in " << log;
    for (const char* shown : {"'************1234'", "'*******5678'", "MHp = '010-****-****'", "'%8801000000012%'",
                              "G_Code = '9801234000016'"})
        EXPECT_NE(log.find(shown), std::string::npos) << shown << " not in " << log;
}

// A goods code or barcode is no card number wherever it stands, also when it
// happens to pass the card-number check (about one in ten of the demo's
// 13-digit barcodes and own codes): the log masks card numbers by where they
// stand, as card data (a track) and as the card fields of the approval record.
TEST_F(SandboxLogMask, BarcodesThatPassTheCardCheckStayReadableCardsByPlaceAreMasked) {
    ASSERT_TRUE(DbSelect("select G_Code, Barcode from Comm_Goods_interCode order by G_Code", 100));
    std::vector<std::string> codes;
    for (; !G_AdoRs.Eof(); G_AdoRs.MoveNext())
        for (int f = 0; f < 2; ++f)
            if (const std::string code = G_AdoRs[f].Text(); text::LuhnValid(code)) codes.push_back(code);
    ASSERT_GE(codes.size(), 100u);  // of the demo's 1,000 goods
    for (const std::string& code : codes)
        ASSERT_TRUE(DbSelect("select G_Code from Comm_Goods_interCode where Barcode like '%" + code +
                                 "%' or G_Code = '" + code + "'",
                             100));
    // A Luhn-valid card: on the approval record, as a track read into a statement, and
    // typed into the barcode box by mistake (looked up as goods).
    ASSERT_TRUE(DbExecute(ApprovalRecord("OT202612120001", "10", "4111111111111111"), 100)) << vb::Err.Description;
    ASSERT_TRUE(DbSelect("select count(*) from Card_infoM where ms_data = ';4111111111111111=25121010000?'", 100));
    ASSERT_TRUE(DbSelect("select G_Code from Comm_Goods_interCode where Barcode like '%5500000000000004%'", 100));
    G_AdoMain.Close();

    const std::string log = Log();
    for (const std::string& code : codes) {
        EXPECT_NE(log.find("like '%" + code + "%' or G_Code = '" + code + "'"), std::string::npos) << code;
    }
    EXPECT_EQ(log.find("4111111111111111"), std::string::npos) << log;
    EXPECT_EQ(log.find("=25121010000"), std::string::npos) << log;
    EXPECT_NE(log.find("'************1111'"), std::string::npos);
    EXPECT_NE(log.find("ms_data = ';411111******1111='"), std::string::npos);
    EXPECT_EQ(log.find("5500000000000004"), std::string::npos) << log;
    EXPECT_NE(log.find("like '%550000******0004%'"), std::string::npos);
}

}  // namespace
