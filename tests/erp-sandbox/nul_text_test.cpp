// Texts holding NUL characters (names as the ERP may hold them) reach the
// sandbox's tables whole, whichever way the statement carries them; a NUL
// outside a text is refused with the place named, never cut silently.
#include <gtest/gtest.h>

#include "fixture.h"
#include "pos/foundation/database.h"

using sandbox_test::SandboxTest;

namespace {

class SandboxNulText : public SandboxTest {};

const std::string kName("\xea\xb9\x80\0\xec\xb2\xa0\xec\x88\x98", 10);  // "김", NUL, "철수"

TEST_F(SandboxNulText, ATextWithANulIsStoredAndFoundWhole) {
    struct Case {
        const char* how;
        std::string statement;
    };
    const Case cases[] = {
        {"plain insert", "insert into Comm_Member (Admin_Code, MID, MName) values ('pelmardoxi', 'N1', N'" + kName + "')"},
        {"update", "update Comm_Member set MName = '" + kName + "' where MID = 'M000001'"},
        {"in a batch", "set nocount on declare @n nvarchar(50) set @n = '" + kName +
                           "' update Comm_Member set MName = @n where MID = 'M000002'"},
        {"two statements", "update Comm_Member set MName = 'x' where MID = 'M000003'; update Comm_Member set MName = '" +
                               kName + "' where MID = 'M000003'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ASSERT_TRUE(DbExecute(c.statement, 100)) << vb::Err.Description;
    }
    for (const char* mid : {"N1", "M000001", "M000002", "M000003"}) {
        SCOPED_TRACE(mid);
        EXPECT_EQ(Scalar(std::string("select MName from Comm_Member where MID = '") + mid + "'"), db::Value(kName));
        EXPECT_EQ(Scalar(std::string("select count(*) from Comm_Member where MID = '") + mid + "' and MName = '" +
                         kName + "'"),
                  db::Value(1));
    }
    // The log shows the NUL, and the line stays one line.
    EXPECT_NE(Log().find("\\0"), std::string::npos);
    EXPECT_EQ(Log().find('\0'), std::string::npos);
}

TEST_F(SandboxNulText, ANulOutsideATextIsRefusedNamingWhereItStands) {
    EXPECT_FALSE(DbExecute(std::string("update Comm_Member set MName = 'a' where MID = 'M000001'\0 or 1 = 1", 64), 100));
    EXPECT_NE(vb::Err.Description.find("NUL character outside a text, after: "), std::string::npos)
        << vb::Err.Description;
    EXPECT_NE(vb::Err.Description.find("MID = 'M000001'"), std::string::npos) << vb::Err.Description;
    EXPECT_NE(Scalar("select MName from Comm_Member where MID = 'M000001'"), db::Value(std::string("a")));
}

}  // namespace
