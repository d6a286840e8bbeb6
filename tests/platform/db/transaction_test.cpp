// Transactions on a connection: what the scripted fake records, and the real
// thing through the SQLite3 ODBC driver (a rollback undoes, a commit keeps).
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/fake.h"
#include "platform/db/odbc.h"
#include "tests/support/vb_error.h"

namespace {

using test_support::ErrorNumber;

// The three fake tests open this string only after fake.Install(), so the fake answers for the
// session and records it.
const char* const kMain = "DRIVER={SQL Server};SERVER=s2;DATABASE=shop;UID=sa;PWD=p;";

// The trace holds one letter per call in call order: O open, B begin, E execute, M commit, R
// rollback, C close. Here that is O, then B E M, then B E R, then C.
TEST(DbTransactionFake, RecordsBeginCommitAndRollbackOnTheOneSession) {
    db::FakeDatabase fake;
    fake.Install();
    db::Connection conn;
    conn.Open(kMain);
    conn.BeginTrans();
    EXPECT_TRUE(conn.InTransaction());
    conn.Execute("insert a", 100);
    conn.CommitTrans();
    EXPECT_FALSE(conn.InTransaction());
    conn.BeginTrans();
    conn.Execute("insert b", 100);
    conn.RollbackTrans();
    conn.Close();
    EXPECT_EQ(fake.Trace(), "OBEMBERC");
}

// Refused calls leave no letter, and neither does a rollback with nothing open. Close sends the
// rollback for the transaction still open before it closes, hence R ahead of C.
TEST(DbTransactionFake, MisuseIsRefusedAndCloseRollsAnOpenTransactionBack) {
    db::FakeDatabase fake;
    fake.Install();
    db::Connection conn;
    EXPECT_EQ(ErrorNumber([&] { conn.BeginTrans(); }), db::kErrConnectionUnusable);
    conn.Open(kMain);
    EXPECT_EQ(ErrorNumber([&] { conn.CommitTrans(); }), db::kErrInvalidArgument);
    conn.RollbackTrans();  // nothing open: nothing happens
    conn.BeginTrans();
    EXPECT_EQ(ErrorNumber([&] { conn.BeginTrans(); }), db::kErrInvalidArgument);
    conn.Close();
    EXPECT_FALSE(conn.InTransaction());
    EXPECT_EQ(fake.Trace(), "OBRC");
}

// The failed commit is still recorded as M, and InTransaction stays true so that the caller can
// roll back.
TEST(DbTransactionFake, AFailedCommitLeavesTheTransactionForTheRollback) {
    db::FakeDatabase fake;
    fake.Install();
    fake.FailCommit(db::kErrGeneralFailure, "link lost").Once();
    db::Connection conn;
    conn.Open(kMain);
    conn.BeginTrans();
    EXPECT_EQ(ErrorNumber([&] { conn.CommitTrans(); }), db::kErrGeneralFailure);
    EXPECT_TRUE(conn.InTransaction());
    conn.RollbackTrans();
    EXPECT_FALSE(conn.InTransaction());
    EXPECT_EQ(fake.Trace(), "OBMR");
}

const char* const kSqliteDriver = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

class DbTransactionOdbc : public ::testing::Test {
protected:
    // A fatal assertion here keeps the test body from running. mkdtemp fills in the X's of its
    // argument in place, so dir_ is copied from pattern after the call.
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(kSqliteDriver));
        std::string pattern = (std::filesystem::temp_directory_path() / "db_trans_XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        dir_ = pattern;
        cs_ = std::string("Driver=") + kSqliteDriver + ";Database=" + dir_ + "/shop.db;";
        conn.SetBackend(std::make_shared<db::OdbcBackend>());
        conn.Open(cs_);
        conn.Execute("create table t (n integer)", 0);
    }
    // This also runs when SetUp stopped early, with the connection perhaps not open yet.
    void TearDown() override {
        if (conn.IsOpen()) conn.Close();
        std::filesystem::remove_all(dir_);
    }
    // Counts over the same connection, so rows of a transaction still open are included.
    long Count() {
        db::Recordset rs = conn.Query("select count(*) from t", 0);
        return static_cast<long>(rs[0].Value().Number());
    }
    std::string dir_, cs_;
    db::Connection conn;
};

TEST_F(DbTransactionOdbc, RollbackUndoesCommitKeepsAndAutocommitComesBack) {
    conn.BeginTrans();
    conn.Execute("insert into t values (1)", 0);
    conn.Execute("insert into t values (2)", 0);
    EXPECT_EQ(Count(), 2);
    conn.RollbackTrans();
    EXPECT_EQ(Count(), 0);

    conn.BeginTrans();
    conn.Execute("insert into t values (3)", 0);
    conn.CommitTrans();
    conn.Execute("insert into t values (4)", 0);  // automatic commit again
    // Close rolls back an open transaction, so row 4 is found after reopening only if its insert
    // was committed by itself. Rows 3 and 4 make the 2.
    conn.Close();
    conn.Open(cs_);
    EXPECT_EQ(Count(), 2);
}

}  // namespace
