// Slip and voucher numbers: the business date through the clock and the
// closing time, the next number after the highest stored, the query texts.
#include "posting_fixture.h"

namespace posting_test {
namespace {

class SlipNumbers : public PostingTest {};

TEST_F(SlipNumbers, TheBusinessDateMovesWithTheClosingTimeAcrossMidnight) {
    struct Case {
        vb::Date now;
        std::int16_t closeTime;
        std::string day;
    };
    const std::vector<Case> cases = {
        {{2009, 1, 1, 0, 59, 0}, -120, "20081231"},  // before the close of the previous day
        {{2009, 1, 1, 2, 0, 0}, -120, "20090101"},   // the close itself
        {{2026, 3, 7, 1, 30, 0}, -120, "20260306"},
        {{2026, 12, 31, 23, 30, 0}, 60, "20270101"},  // a positive offset moves forward
        {{2026, 12, 31, 22, 59, 59}, 60, "20261231"},
        {{2026, 12, 31, 23, 59, 59}, 0, "20261231"},
    };
    fake.On("max(sl_no)").Rows({"m"}, {{"0"}});
    fake.On("max(ac_no)").Rows({"m"}, {{0}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        sys::SetFixedNow(c.now);
        G_CloseTime = c.closeTime;
        fake.ClearLog();
        EXPECT_EQ(posting::MakeSlNo(), "OT" + c.day + "0001");
        EXPECT_EQ(posting::MakeAcNo(), "AC" + c.day + "0001");
        EXPECT_EQ(fake.Statements().at(0).sql,
                  "select isnull(max(sl_no),0) from Sale_MeaChulM where  admin_Code = 'MQ01' and  sl_no like 'OT" +
                      c.day + "%' ");
        EXPECT_EQ(fake.Statements().at(1).sql,
                  "select isnull(max(ac_no),0) From acct_ipji_info where  admin_code='MQ01' and  ac_no like 'AC" +
                      c.day + "%' ");
        EXPECT_FALSE(G_AdoMain.IsOpen());
    }
}

TEST_F(SlipNumbers, TheNextNumberFollowsTheHighestStoredAndTheCodeIsTrimmedAndQuoted) {
    G_AdminCode = " O'Co ";
    fake.On("max(sl_no)").Rows({"m"}, {{"OT200809060041"}});
    EXPECT_EQ(posting::MakeSlNo(), "OT202612120042");
    EXPECT_NE(fake.Statements().at(0).sql.find("admin_Code = 'O''Co' and"), std::string::npos);
    fake.On("max(sl_no)").Rows({"m"}, {{"OT200809069999"}});
    EXPECT_EQ(posting::MakeSlNo(), "OT2026121210000");  // "0000" pads but does not cut
}

TEST_F(SlipNumbers, ADatabaseErrorReachesTheCallerAndTheConnectionIsClosed) {
    fake.On("max(sl_no)").Fail(db::kErrErrorsInCommand, "bad table");
    try {
        posting::MakeSlNo();
        FAIL() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number, db::kErrErrorsInCommand);
        EXPECT_EQ(e.description, "bad table");
    }
    EXPECT_FALSE(G_AdoMain.IsOpen());
}

}  // namespace
}  // namespace posting_test
