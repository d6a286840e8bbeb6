// The four SQL routines: connection handling, the single retry after a
// general failure, pending errors and the shared recordset.
#include <gtest/gtest.h>

#include "fixture.h"
#include "pos/foundation/database.h"

using foundation_test::FoundationTest;

namespace {

// DATABASE=shop occurs in this string and not in kManage. The open-failure tests pass that same
// fragment to FailOpen, so a change here has to be made there too.
const char* const kMain = "DRIVER={SQL Server};SERVER=main;DATABASE=shop;UID=sa;PWD=x;Network Library=DBMSSOCN;";
const char* const kManage = "DRIVER={SQL Server};SERVER=m1;Network Address=m2;DATABASE=ERP_Manage;UID=u;PWD=p;";

// Each test starts with both connection strings set and two scripted answers: one row with code G1
// for "select goods", and a command error for "select broken". Tests add further rules on top of
// these.
class FoundationDatabase : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        G_ConnMain = kMain;
        G_ConnManage = kManage;
        fake.On("select goods").Rows({"code"}, {{"G1"}});
        fake.On("select broken").Fail(db::kErrErrorsInCommand, "Incorrect syntax near 'broken'.");
    }
    // Leaves G_AdoRs holding the answer of an earlier query.
    void EarlierRows() {
        // A failed ASSERT leaves only this helper, not the calling test, and the log is then not
        // cleared.
        ASSERT_TRUE(DbSelect("select goods", 100));
        // Counts in the calling test start at zero from here, while the main connection and the
        // rows stay as they are.
        fake.ClearLog();
    }
};

TEST_F(FoundationDatabase, ClosedConnectionIsOpenedAndLeftOpen) {
    ASSERT_FALSE(G_AdoMain.IsOpen());
    EXPECT_TRUE(DbSelect("select goods", 100));
    EXPECT_TRUE(G_AdoMain.IsOpen());
    EXPECT_EQ(G_AdoRs["code"].Text(), "G1");
    EXPECT_EQ(fake.Opens(), 1);
    EXPECT_EQ(fake.Events()[0].connection, kMain);
    // User and password are empty because the credentials travel inside the connection string, as
    // UID and PWD.
    EXPECT_EQ(fake.Events()[0].user, "");
    EXPECT_EQ(fake.Events()[0].password, "");

    // An open connection is used as it is.
    EXPECT_TRUE(DbExecute("update goods", 100));
    // The log was not cleared in between, so this total of one covers both the select and the
    // update.
    EXPECT_EQ(fake.Opens(), 1);
    EXPECT_EQ(fake.Closes(), 0);
    EXPECT_TRUE(G_AdoMain.IsOpen());
}

TEST_F(FoundationDatabase, QueriesRunWithoutTimeLimitStatementsWithTheCallers) {
    EXPECT_TRUE(DbSelect("select goods", 100));
    EXPECT_TRUE(DbExecute("update goods set x=1", 100));
    EXPECT_TRUE(DbExecute("update goods set x=2", 7));
    auto st = fake.Statements();
    ASSERT_EQ(st.size(), 3u);
    EXPECT_EQ(st[0].kind, db::FakeEvent::Query);
    // The caller passed 100, but the query ran with 0, which means no limit.
    EXPECT_EQ(st[0].timeoutSeconds, 0);
    EXPECT_EQ(st[1].kind, db::FakeEvent::Execute);
    EXPECT_EQ(st[1].timeoutSeconds, 100);
    EXPECT_EQ(st[2].timeoutSeconds, 7);
    EXPECT_EQ(G_AdoRs["code"].Text(), "G1");  // an execute leaves the rows alone
}

TEST_F(FoundationDatabase, GeneralFailureThenSuccessRetriesOnANewConnection) {
    for (bool query : {true, false}) {
        SCOPED_TRACE(query ? "DbSelect" : "DbExecute");
        // The second pass needs a closed connection again, or it would log one open instead of
        // two. The reset comes before ClearLog so that nothing it logs is counted.
        ResetFoundationGlobals();
        G_ConnMain = kMain;
        fake.ClearLog();
        // Once limits the failure to the first run; the retry then gets the G1 row scripted in
        // SetUp.
        fake.On("select goods").Fail(db::kErrGeneralFailure, "[FreeTDS]Communication link failure").Once();
        const bool ok = query ? DbSelect("select goods", 100) : DbExecute("select goods", 100);
        EXPECT_TRUE(ok);
        EXPECT_EQ(vb::Err.Number, 0);
        EXPECT_EQ(fake.Count("select goods"), 2);
        // The sequence is open, failed run, close, open, successful run: two opens less one close
        // leaves one session.
        EXPECT_EQ(fake.Opens(), 2);
        EXPECT_EQ(fake.Closes(), 1);
        EXPECT_EQ(fake.OpenSessions(), 1);
        EXPECT_TRUE(G_AdoMain.IsOpen());
        if (query) {
            EXPECT_EQ(G_AdoRs["code"].Text(), "G1");
        }
    }
}

TEST_F(FoundationDatabase, GeneralFailureTwiceFailsAfterOneRetry) {
    // Without Once the rule also hits the retry, so the count of two is the first run plus one
    // retry.
    fake.On("select goods").Fail(db::kErrGeneralFailure, "link lost");
    EXPECT_FALSE(DbSelect("select goods", 100));
    EXPECT_EQ(fake.Count("select goods"), 2);
    EXPECT_EQ(vb::Err.Number, db::kErrGeneralFailure);
    EXPECT_EQ(vb::Err.Description, "link lost");
    // The text is the error number in braces followed directly by the description.
    EXPECT_EQ(G_DbErrText, "{-2147467259}link lost");
}

TEST_F(FoundationDatabase, OtherErrorsRunOnceAndStayPending) {
    EarlierRows();
    EXPECT_FALSE(DbSelect("select broken", 100));
    EXPECT_EQ(fake.Count("select broken"), 1);
    EXPECT_EQ(vb::Err.Number, db::kErrErrorsInCommand);
    EXPECT_EQ(vb::Err.Description, "Incorrect syntax near 'broken'.");
    EXPECT_EQ(G_DbErrText, "{-2147217900}Incorrect syntax near 'broken'.");
    EXPECT_EQ(G_AdoRs["code"].Text(), "G1");  // the earlier rows are kept
    EXPECT_TRUE(G_AdoMain.IsOpen());
    // Only a general failure replaces the connection; a command error keeps the session.
    EXPECT_EQ(fake.Closes(), 0);

    fake.On("update late").Fail(db::kErrTimeout, "Query timeout expired");
    EXPECT_FALSE(DbExecute("update late", 100));
    EXPECT_EQ(fake.Count("update late"), 1);
    EXPECT_EQ(vb::Err.Number, db::kErrTimeout);

    // The next call starts clean.
    EXPECT_TRUE(DbSelect("select goods", 100));
    EXPECT_EQ(vb::Err.Number, 0);
}

TEST_F(FoundationDatabase, EmptyTextRunsNothing) {
    EarlierRows();
    // Closing before ClearLog keeps this close out of the log, so the empty event list below shows
    // that the calls neither opened nor ran anything.
    G_AdoMain.Close();
    fake.ClearLog();
    // A leftover error is planted so that the zero below proves it was cleared, even though no SQL
    // ran.
    vb::Err.Set(5, "stale");
    EXPECT_FALSE(DbSelect("", 100));
    EXPECT_FALSE(DbExecute("", 100));
    EXPECT_EQ(vb::Err.Number, 0);
    EXPECT_TRUE(fake.Events().empty());
    EXPECT_FALSE(G_AdoMain.IsOpen());
    EXPECT_EQ(G_AdoRs["code"].Text(), "G1");
}

TEST_F(FoundationDatabase, OpenFailureRunsNothing) {
    fake.FailOpen(db::kErrGeneralFailure, "[FreeTDS]Unable to connect", "DATABASE=shop");
    EXPECT_FALSE(DbExecute("update goods", 100));
    EXPECT_EQ(vb::Err.Number, db::kErrGeneralFailure);
    EXPECT_EQ(vb::Err.Description, "[FreeTDS]Unable to connect");
    EXPECT_TRUE(fake.Statements().empty());
    EXPECT_FALSE(G_AdoMain.IsOpen());
}

TEST_F(FoundationDatabase, ReopenFailureAfterGeneralFailureReportsTheOpen) {
    EarlierRows();  // the connection is open
    fake.On("select goods").Fail(db::kErrGeneralFailure, "link lost").Once();
    // This is set after EarlierRows, whose own open has to succeed; it therefore hits the reopen
    // before the retry.
    fake.FailOpen(db::kErrAuthenticationFailed, "Login failed", "DATABASE=shop");
    EXPECT_FALSE(DbSelect("select goods", 100));
    // The login error replaces "link lost" as the pending error.
    EXPECT_EQ(vb::Err.Number, db::kErrAuthenticationFailed);
    EXPECT_EQ(vb::Err.Description, "Login failed");
    // The retry never ran, and the select in EarlierRows was cleared from the log.
    EXPECT_EQ(fake.Count("select goods"), 1);
    EXPECT_FALSE(G_AdoMain.IsOpen());
}

TEST_F(FoundationDatabase, ManageRoutinesReopenAnOpenConnection) {
    fake.On("from Cominfo_T").Rows({"User_ID"}, {{"u1"}});
    G_AdoManage.Open(G_ConnManage);
    ManageDbSelect("select User_ID from Cominfo_T", 100);
    ManageDbExecute("update Cominfo_T set PosVer='3'", 60);

    using K = db::FakeEvent::Kind;
    std::vector<K> kinds;
    for (const auto& e : fake.Events()) kinds.push_back(e.kind);
    // The first Open is the test's own. Each routine then adds Close, Open and its statement.
    EXPECT_EQ(kinds, (std::vector<K>{K::Open, K::Close, K::Open, K::Query, K::Close, K::Open, K::Execute}));
    EXPECT_EQ(fake.Events()[2].connection, kManage);
    // Unlike DbSelect, the management query keeps the caller's limit.
    EXPECT_EQ(fake.Statements()[0].timeoutSeconds, 100);
    EXPECT_EQ(fake.Statements()[1].timeoutSeconds, 60);
    EXPECT_EQ(G_AdoRs["User_ID"].Text(), "u1");
    EXPECT_TRUE(G_AdoManage.IsOpen());
}

TEST_F(FoundationDatabase, ManageRoutinesRaiseEveryError) {
    // A closed management connection is not opened here.
    EXPECT_THROW(ManageDbSelect("select 1", 100), vb::Error);
    // This check must precede EarlierRows, which opens the main connection.
    EXPECT_EQ(fake.Opens(), 0);

    EarlierRows();
    G_AdoManage.Open(G_ConnManage);
    fake.On("select bad").Fail(db::kErrErrorsInCommand, "Incorrect syntax");
    try {
        ManageDbSelect("select bad", 100);
        ADD_FAILURE() << "no error raised";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number, db::kErrErrorsInCommand);
        EXPECT_EQ(e.description, "Incorrect syntax");
    }
    // The failed management query leaves the shared recordset with the rows of the main query.
    EXPECT_EQ(G_AdoRs["code"].Text(), "G1");
    fake.On("update bad").Fail(db::kErrGeneralFailure, "link lost");
    EXPECT_THROW(ManageDbExecute("update bad", 100), vb::Error);
    EXPECT_EQ(fake.Count("update bad"), 1);  // no retry on the management side
}

}  // namespace
