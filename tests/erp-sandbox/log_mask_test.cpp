// What the statement log shows of a day's personal numbers: the approval
// record's card field and a keyed cash-receipt phone number masked, the goods
// codes and barcodes of the goods lookups readable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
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

}  // namespace
