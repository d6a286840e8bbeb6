/*
 * Checks the in-memory database that stands in for a server: rules map statement text to rows or
 * failures, and a log keeps what was run. A test adds its rules first, opens a connection, sends
 * statements through a command or the connection, then reads the answer and the log. The fixture
 * installs the fake as the default backend, so opening an ordinary connection reaches it without a
 * network. The last test covers the installation itself and a backend chosen for a single
 * connection.
 */
#include "platform/db/fake.h"

#include <gtest/gtest.h>

#include "platform/db/connection.h"
#include "tests/support/vb_error.h"

namespace {

// The two strings differ in server and database name, so a fragment such as ERP_Manage picks out
// one of them.
const char* const kManage = "DRIVER={SQL Server};SERVER=s1;DATABASE=ERP_Manage;UID=sa;PWD=p;";
const char* const kMain = "DRIVER={SQL Server};SERVER=s2;DATABASE=shop;UID=sa;PWD=p;";

using test_support::ErrorNumber;

// Members are destroyed in reverse order, so conn goes before the fake it talks to; keep fake
// declared first, because many tests leave conn open. conn is built before SetUp installs the fake
// and must still reach it, so a connection may not settle on its backend at construction.
class DbFake : public ::testing::Test {
protected:
    void SetUp() override { fake.Install(); }
    db::FakeDatabase fake;
    db::Connection conn;
    db::Command cmd;

    // Works on the shared cmd, which keeps its connection, text and timeout afterwards; a test
    // that uses cmd directly starts from what the last Query left there.
    db::Recordset Query(const std::string& sql, int timeout = 100) {
        cmd.ActiveConnection = &conn;
        cmd.CommandText = sql;
        cmd.CommandTimeout = timeout;
        return cmd.Execute();
    }
};

TEST_F(DbFake, AnswersAFragmentWithTheGivenRows) {
    fake.On("FROM Cominfo_T")
        .Rows({"User_ID", "User_Name", "User_Level", "Rate"},
              {{"u1", "홍길동", 1, 0.5}, {"u2", db::Null, db::Null, 2.0}});
    conn.Open(kManage);
    db::Recordset rs = Query("select User_ID, User_Name FROM Cominfo_T where com_code='c1'");
    ASSERT_FALSE(rs.Eof());
    // The column was declared as User_Name, so this lookup also checks that letter case in field
    // names does not matter.
    EXPECT_EQ(rs["user_name"].Text(), "홍길동");
    EXPECT_TRUE(rs["User_Name"].IsTextType());
    EXPECT_TRUE(rs["User_Level"].IsNumberType());  // type taken from the first non-NULL value
    EXPECT_EQ(rs["User_Level"].Type(), db::adInteger);
    EXPECT_EQ(rs["Rate"].Type(), db::adDouble);
    rs.MoveNext();
    EXPECT_TRUE(rs["User_Name"].IsNull());
    // The second row holds NULL here, which NumberOrZero reads as 0.
    EXPECT_EQ(rs["User_Level"].NumberOrZero(), 0);
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
}

TEST_F(DbFake, ExactBeforeFragmentsAndTheLatestRuleFirst) {
    // The statement with x=1 fits this rule, the next one and the exact one, and must get 3. With
    // x=2 the two fragments fit and the later gives 2; the delete contains only this short
    // fragment and gets 1.
    fake.On("Sale_MeaChulM").Rows({"n"}, {{1}});
    fake.On("from Sale_MeaChulM where").Rows({"n"}, {{2}});  // added later: wins where both match
    fake.OnExact("select n from Sale_MeaChulM where x=1").Rows({"n"}, {{3}});
    // Both fragments must occur, so only the statement with x=9 fits; it also fits the two single
    // fragments, and this rule wins as the latest.
    fake.OnAll({"Sale_MeaChulM", "x=9"}).Rows({"n"}, {{4}});
    conn.Open(kMain);
    EXPECT_EQ(Query("select n from Sale_MeaChulM where x=1")["n"].Number(), 3);
    EXPECT_EQ(Query("select n from Sale_MeaChulM where x=2")["n"].Number(), 2);
    EXPECT_EQ(Query("select n from Sale_MeaChulM where x=9")["n"].Number(), 4);
    EXPECT_EQ(Query("delete Sale_MeaChulM")["n"].Number(), 1);
    // fragments are matched as written: letter case counts
    EXPECT_EQ(Query("SELECT N FROM SALE_MEACHULM").FieldCount(), 0);
}

TEST_F(DbFake, OneShotAnswersDropOutAndFallBack) {
    fake.On("Comm_Goods").Rows({"G_Code"}, {{"A"}});
    // The references are kept while further rules are added and are read again after the rules are
    // used up, so a rule must stay in place for as long as the fake lives.
    db::FakeRule& once = fake.On("Comm_Goods").Rows({"G_Code"}, {{"B"}}).Once();
    // The latest rule answers first, so five equal queries give failure, failure, B, A, A: this
    // one serves twice, the one before it once, and the unlimited first rule takes over from then
    // on.
    db::FakeRule& twice = fake.On("Comm_Goods").Fail(db::kErrGeneralFailure, "link lost").Times(2);
    conn.Open(kMain);
    EXPECT_EQ(ErrorNumber([&] { Query("select G_Code from Comm_Goods"); }), db::kErrGeneralFailure);
    EXPECT_EQ(ErrorNumber([&] { Query("select G_Code from Comm_Goods"); }), db::kErrGeneralFailure);
    EXPECT_EQ(Query("select G_Code from Comm_Goods")[0].Text(), "B");
    EXPECT_EQ(Query("select G_Code from Comm_Goods")[0].Text(), "A");
    EXPECT_EQ(Query("select G_Code from Comm_Goods")[0].Text(), "A");
    EXPECT_EQ(twice.Hits(), 2);
    EXPECT_EQ(once.Hits(), 1);
}

TEST_F(DbFake, FailuresCarryTheirNumberAndDescriptionAndLeaveTheConnectionOpen) {
    fake.On("update Comm_Pos_info").Fail(-2147217900, "[FreeTDS][SQL Server]Incorrect syntax near 'x'.");
    conn.Open(kMain);
    try {
        conn.Execute("update Comm_Pos_info set x", 100);
        FAIL() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number, -2147217900);
        EXPECT_EQ(e.description, "[FreeTDS][SQL Server]Incorrect syntax near 'x'.");
    }
    EXPECT_TRUE(conn.IsOpen());
    // A statement that fails is still logged, with its failed flag set. The size is asserted first
    // because the next line indexes the list.
    ASSERT_EQ(fake.Statements().size(), 1u);
    EXPECT_TRUE(fake.Statements()[0].failed);
}

TEST_F(DbFake, RecordsOpensClosesAndStatementsInOrder) {
    db::Connection manage;
    manage.Open(kManage);
    conn.Open(kMain, "", "");
    Query("select 1", 0);
    // cmd still points at conn from the Query call above, so only its text and timeout need
    // setting.
    cmd.CommandText = "update t set a=1";
    cmd.CommandTimeout = 100;
    cmd.ExecuteNoRecords();
    conn.Close();
    // The same command moves to the other connection after its first one has closed; the log must
    // name the connection in use when the statement ran.
    cmd.ActiveConnection = &manage;
    cmd.CommandText = "select * from log_History";
    (void)cmd.Execute();
    manage.Close();

    const auto& ev = fake.Events();
    // Two opens, three statements and two closes make seven; a shorter log has to stop the test
    // before the indexing below.
    ASSERT_EQ(ev.size(), 7u);
    using E = db::FakeEvent;
    EXPECT_EQ(ev[0].kind, E::Open);
    EXPECT_EQ(ev[0].connection, kManage);
    EXPECT_EQ(ev[1].kind, E::Open);
    EXPECT_EQ(ev[1].connection, kMain);
    EXPECT_EQ(ev[1].user, "");
    EXPECT_EQ(ev[2].kind, E::Query);
    EXPECT_EQ(ev[2].sql, "select 1");
    EXPECT_EQ(ev[2].timeoutSeconds, 0);
    EXPECT_EQ(ev[2].connection, kMain);
    // ExecuteNoRecords is logged as Execute, while a command run for its rows is logged as Query.
    EXPECT_EQ(ev[3].kind, E::Execute);
    EXPECT_EQ(ev[3].timeoutSeconds, 100);
    EXPECT_EQ(ev[4].kind, E::Close);
    EXPECT_EQ(ev[4].connection, kMain);
    EXPECT_EQ(ev[5].kind, E::Query);
    EXPECT_EQ(ev[5].connection, kManage);
    EXPECT_EQ(ev[6].kind, E::Close);

    EXPECT_EQ(fake.Statements().size(), 3u);
    EXPECT_EQ(fake.Opens(), 2);
    EXPECT_EQ(fake.Closes(), 2);
    EXPECT_EQ(fake.OpenSessions(), 0);
    EXPECT_EQ(fake.Count("update t"), 1);
    // No rule was added in this test, so the three statements all count as unmatched although they
    // succeeded.
    EXPECT_EQ(fake.Unmatched().size(), 3u);
    fake.ClearLog();
    EXPECT_TRUE(fake.Events().empty());
    EXPECT_EQ(fake.Opens(), 0);
}

TEST_F(DbFake, UnmatchedStatementsAnswerNothingUnlessStrict) {
    conn.Open(kMain);
    db::Recordset rs = Query("select * from nowhere");
    EXPECT_TRUE(rs.IsOpen());
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(rs.FieldCount(), 0);
    EXPECT_NO_THROW(conn.Execute("delete nowhere", 100));
    // The list keeps the order of running and holds statements sent through a command as well as
    // those sent by the connection.
    EXPECT_EQ(fake.Unmatched(), (std::vector<std::string>{"select * from nowhere", "delete nowhere"}));

    // Strict mode takes effect at once, on a connection that is already open.
    fake.SetStrict(true);
    EXPECT_EQ(ErrorNumber([&] { Query("select * from nowhere"); }), db::kErrErrorsInCommand);
    EXPECT_EQ(ErrorNumber([&] { conn.Execute("delete nowhere", 100); }), db::kErrErrorsInCommand);
}

TEST_F(DbFake, FailsOpensByConnectionFragment) {
    // The last argument limits the failure to connection strings containing it, so the open of
    // kMain below goes through.
    fake.FailOpen(db::kErrGeneralFailure, "[FreeTDS][SQL Server]Unable to connect", "ERP_Manage").Once();
    db::Connection manage;
    try {
        manage.Open(kManage);
        FAIL() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number, db::kErrGeneralFailure);
        EXPECT_EQ(e.description, "[FreeTDS][SQL Server]Unable to connect");
    }
    EXPECT_EQ(manage.State(), db::adStateClosed);
    conn.Open(kMain);      // another database opens
    manage.Open(kManage);  // and the one-shot failure is used up
    // A failed open is logged but not counted: three events, two opens.
    EXPECT_EQ(fake.Opens(), 2);
    ASSERT_EQ(fake.Events().size(), 3u);
    EXPECT_TRUE(fake.Events()[0].failed);

    // Without a fragment and without Once, this failure meets both opens below. The second reports
    // 5 rather than an object already open, because a failed open leaves the connection closed.
    fake.FailOpen(5, "always");
    db::Connection third;
    EXPECT_EQ(ErrorNumber([&] { third.Open(kMain); }), 5);
    EXPECT_EQ(ErrorNumber([&] { third.Open(kManage); }), 5);
}

TEST_F(DbFake, RetryAfterGeneralFailureOnAFreshConnection) {
    // The pattern the company routines follow: on the general failure, close,
    // reopen and run once more.
    fake.On("select max(sl_no)").Rows({""}, {{"0"}});
    // Added after the answering rule, so it wins for the first query; once used up, the same
    // statement gets the row with "0".
    fake.On("select max(sl_no)").Fail(db::kErrGeneralFailure, "[FreeTDS][SQL Server]Write to the server failed").Once();
    conn.Open(kMain);
    db::Recordset rs;
    try {
        rs = Query("select max(sl_no) from Sale_MeaChulM");
    } catch (const vb::Error& e) {
        ASSERT_EQ(e.number, db::kErrGeneralFailure);
        // Closing has to come before reopening, since Open on an open connection raises
        // kErrObjectOpen.
        conn.Close();
        conn.Open(kMain);
        rs = Query("select max(sl_no) from Sale_MeaChulM");
    }
    EXPECT_EQ(rs[0].Text(), "0");
    EXPECT_EQ(fake.Opens(), 2);
    EXPECT_EQ(fake.Closes(), 1);
    // The failed attempt counts as well as the successful one.
    EXPECT_EQ(fake.Count("max(sl_no)"), 2);
}

TEST_F(DbFake, ConnectionMisuseRaisesTheDataLayerNumbers) {
    // Running a statement on a connection that was not opened has a different number from closing
    // one: unusable here, closed two lines further down.
    EXPECT_EQ(ErrorNumber([&] { conn.Execute("x", 1); }), db::kErrConnectionUnusable);
    EXPECT_EQ(ErrorNumber([&] { Query("x"); }), db::kErrConnectionUnusable);
    EXPECT_EQ(ErrorNumber([&] { conn.Close(); }), db::kErrObjectClosed);
    // A command without any connection reports the same number as one whose connection is closed.
    db::Command noConnection;
    EXPECT_EQ(ErrorNumber([&] { noConnection.ExecuteNoRecords(); }), db::kErrConnectionUnusable);
    conn.Open(kMain);
    EXPECT_EQ(ErrorNumber([&] { conn.Open(kMain); }), db::kErrObjectOpen);
    // A negative time limit is refused as an argument, whereas 0 is accepted elsewhere in these
    // tests.
    EXPECT_EQ(ErrorNumber([&] { Query("x", -1); }), db::kErrInvalidArgument);
    // The refused second open neither adds to the count nor changes the connection string.
    EXPECT_EQ(fake.Opens(), 1);
    EXPECT_EQ(conn.ConnectionString(), kMain);
}

TEST(DbFakeInstall, ScopedToTheFakesLifetimeAndPerConnection) {
    // Kept for comparison: the fake's destructor has to put back the very backend that was the
    // default before.
    std::shared_ptr<db::Backend> before = db::DefaultBackend();
    {
        db::FakeDatabase fake;
        fake.Install();
        EXPECT_EQ(db::DefaultBackend(), fake.Backend());
        db::Connection c;
        c.Open("DRIVER={SQL Server};SERVER=nowhere;");  // no network: the fake answers
        EXPECT_TRUE(c.IsOpen());
    }  // the connection closes first, then the fake steps back
    EXPECT_EQ(db::DefaultBackend(), before);

    db::FakeDatabase one, two;
    two.Install();
    db::Connection c;
    // The connection's own backend takes precedence over the default, which is two at this point;
    // so the statement lands in one and two sees no open.
    c.SetBackend(one.Backend());
    c.Open("x");
    c.Execute("update a", 3);
    EXPECT_EQ(one.Count("update a"), 1);
    EXPECT_EQ(two.Opens(), 0);
}

}  // namespace
