#pragma once
// A scripted database for unit tests. It answers statements by their text
// with rows the test gives, records every open, close and statement, and
// fails what the test tells it to fail.
//
//   db::FakeDatabase fake;
//   fake.Install();                         // every connection opened from now on uses it
//   fake.On("FROM Cominfo_T").Rows({"User_ID", "User_Name"}, {{"u1", "홍길동"}, {"u2", db::Null}});
//   fake.OnExact("select 1").Rows({"n"}, {{1}});
//   fake.On("update Sale_MeaChulM").Fail(db::kErrGeneralFailure, "link lost").Once();
//   fake.FailOpen(db::kErrGeneralFailure, "[FreeTDS]Unable to connect", "ERP_Manage");
//   ... run the code under test ...
//   EXPECT_EQ(fake.Statements().size(), 3u);
//   EXPECT_EQ(fake.Statements()[0].timeoutSeconds, 100);
//
// Which rule answers a statement:
// - rules made with OnExact (the whole text) come before rules made with On /
//   OnAll (fragments of the text; case and blanks as written);
// - within each group the rule added last wins, so a test can lay down a
//   general answer first and add a specific or one-shot answer after it;
// - a rule limited by Once() / Times(n) drops out when it is used up.
// A rule answers queries and executes alike (an execute ignores the rows).
// Transactions: BeginTrans / CommitTrans / RollbackTrans are recorded as
// events of their own (Begin, Commit, Rollback); the fake keeps no data, so a
// rollback undoes nothing but shows in the log.
// A statement that no rule answers: a query gets an open, empty recordset
// without columns and an execute succeeds; in strict mode both fail with
// kErrErrorsInCommand. Either way it is listed by Unmatched().
#include <memory>
#include <string>
#include <vector>

#include "platform/db/backend.h"
#include "platform/db/error.h"
#include "platform/db/recordset.h"

namespace db {

struct FakeEvent {
    enum Kind { Open, Close, Query, Execute, Begin, Commit, Rollback };
    Kind kind = Query;
    std::string sql;         // the statement's text (Query, Execute)
    int timeoutSeconds = 0;  // the statement's time limit (Query, Execute)
    std::string connection;  // the connection string of the session (all kinds)
    std::string user;        // Open's user and password arguments (Open)
    std::string password;
    bool failed = false;   // the open or statement was made to fail
    bool matched = false;  // a rule answered (or failed) it
};

class FakeRule {
public:
    // Rows to answer: column names, then one list of values per row. A
    // column's type follows its first non-NULL value (text: adVarChar, whole
    // number: adInteger, other number: adDouble; all NULL: adVarChar).
    FakeRule& Rows(std::vector<std::string> columns, std::vector<std::vector<Value>> rows = {});
    // Rows with column types as given.
    FakeRule& Answer(ResultSet result);
    // Fails the statement (or the open) with this number and description.
    FakeRule& Fail(long number, std::string description);
    // Answers once / n times, then drops out.
    FakeRule& Once() { return Times(1); }
    FakeRule& Times(int n);
    // How often this rule has answered.
    int Hits() const { return hits_; }

private:
    friend class FakeDatabase;
    std::vector<std::string> fragments_;
    bool exact_ = false;
    ResultSet result_;
    bool fails_ = false;
    long number_ = 0;
    std::string description_;
    int remaining_ = -1;  // -1: no limit
    int hits_ = 0;
    bool Matches(const std::string& text) const;
    bool Usable() const { return remaining_ != 0; }
};

class FakeDatabase {
public:
    FakeDatabase();
    // Restores the default backend that Install replaced.
    ~FakeDatabase();
    FakeDatabase(const FakeDatabase&) = delete;
    FakeDatabase& operator=(const FakeDatabase&) = delete;

    // Makes this the default backend of every connection opened from now on.
    void Install();
    // For one connection only: conn.SetBackend(fake.Backend()).
    std::shared_ptr<db::Backend> Backend() const;

    // A rule for statements that contain `fragment`.
    FakeRule& On(std::string fragment);
    // A rule for statements that contain every one of `fragments`.
    FakeRule& OnAll(std::vector<std::string> fragments);
    // A rule for one statement text exactly.
    FakeRule& OnExact(std::string text);
    // Fails opens whose connection string contains `connectionFragment` ("":
    // every open); add .Once() / .Times(n) to fail only the next ones.
    FakeRule& FailOpen(long number, std::string description, std::string connectionFragment = {});
    // Fails the next Begin / Commit of a transaction with this number.
    FakeRule& FailBegin(long number, std::string description);
    FakeRule& FailCommit(long number, std::string description);
    // Unmatched statements fail instead of answering nothing.
    void SetStrict(bool strict);

    // Everything in order: opens (failed ones too), closes, statements.
    const std::vector<FakeEvent>& Events() const;
    // Only the queries and executes, in order.
    std::vector<FakeEvent> Statements() const;
    // The texts of the statements no rule answered.
    std::vector<std::string> Unmatched() const;
    // How many statements contained `fragment`.
    int Count(const std::string& fragment) const;
    int Opens() const;  // successful opens
    int Closes() const;
    int OpenSessions() const;  // sessions open now
    // The kinds of the events in order, as letters: O open, C close, Q query,
    // E execute, B begin, M commit, R rollback (e.g. "OBEEMC").
    std::string Trace() const;

    // Forgets the recorded events and counts; rules stay.
    void ClearLog();
    // Forgets rules, events and counts.
    void Reset();

    struct State;

private:
    std::shared_ptr<State> state_;
    std::shared_ptr<db::Backend> backend_;
    std::shared_ptr<db::Backend> previous_;
    bool installed_ = false;
};

}  // namespace db
