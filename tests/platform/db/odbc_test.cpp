// The ODBC backend against real drivers: the SQLite3 ODBC driver for
// statements, FreeTDS (through the "SQL Server" mapping) for a server that
// does not answer on loopback.
#include "platform/db/odbc.h"

#include <sql.h>
#include <sqlext.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/sql_text.h"
#include "tests/support/vb_error.h"

namespace {

// The driver is named by its file path in the connection string, so the tests need no driver entry
// registered on the machine.
const char* const kSqliteDriver = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

// Creates a new, uniquely named directory and returns its path; the caller has to remove it.
// mkdtemp writes the final name over the X characters in place, which is why it gets the string's
// own writable buffer.
std::string MakeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "db_odbc_XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// Gives each test a new SQLite database file in a directory of its own, with conn already open on
// it, so tables created by one test are not seen by another.
class DbOdbcSqlite : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion here skips the test body but not TearDown, so TearDown must cope with
        // a connection that was not opened.
        ASSERT_TRUE(std::filesystem::exists(kSqliteDriver)) << "the SQLite3 ODBC driver (libsqliteodbc) is missing";
        dir_ = MakeTempDir();
        cs_ = std::string("Driver=") + kSqliteDriver + ";Database=" + dir_ + "/shop.db;";
        // The backend has to be set before Open, or the connection would go to the default one.
        conn.SetBackend(std::make_shared<db::OdbcBackend>());
        conn.Open(cs_);
    }
    void TearDown() override {
        // A test may have closed conn itself, and closing twice raises an error. The connection is
        // closed before its database file is deleted.
        if (conn.IsOpen()) conn.Close();
        std::filesystem::remove_all(dir_);
    }

    // The command is local and gone when the caller reads the rows, so the recordset must not
    // depend on it. A timeout of 0 means no limit.
    db::Recordset Query(const std::string& sql, int timeout = 0) {
        db::Command cmd;
        cmd.ActiveConnection = &conn;
        cmd.CommandText = sql;
        cmd.CommandTimeout = timeout;
        return cmd.Execute();
    }

    std::string dir_, cs_;
    db::Connection conn;
};

TEST_F(DbOdbcSqlite, CreatesInsertsAndReadsNamesNullsNumbersAndText) {
    conn.Execute(
        "create table Cominfo_T (User_ID varchar(20), User_Name varchar(40), User_Level integer, "
        "Rate double)",
        100);
    conn.Execute("insert into Cominfo_T values ('u1', '홍길동', 1, 2.5)", 100);
    conn.Execute("insert into Cominfo_T values ('u2', NULL, NULL, NULL)", 100);
    EXPECT_EQ(conn.State(), db::adStateOpen);

    // The ifnull column puts an empty text beside a NULL in the same row, to show that the two
    // stay distinct.
    db::Recordset rs = Query(
        "select User_ID, User_Name, User_Level, Rate, ifnull(User_Name, '') as NameOrBlank "
        "from Cominfo_T order by User_ID");
    ASSERT_EQ(rs.FieldCount(), 5);
    EXPECT_EQ(rs[0].Name(), "User_ID");
    EXPECT_EQ(rs[4].Name(), "NameOrBlank");
    // Name() reports a column as the statement wrote it, while lookup by name ignores letter case.
    EXPECT_TRUE(rs["user_id"].IsTextType());
    EXPECT_TRUE(rs["USER_LEVEL"].IsNumberType());
    EXPECT_TRUE(rs["Rate"].IsNumberType());

    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["User_ID"].Value(), db::Value("u1"));
    EXPECT_EQ(rs["User_Name"].Text(), "홍길동");
    EXPECT_EQ(rs["User_Level"].Value(), db::Value(1));
    EXPECT_EQ(rs["Rate"].Value(), db::Value(2.5));
    EXPECT_EQ(rs["Rate"].Text(), "2.5");
    rs.MoveNext();
    ASSERT_FALSE(rs.Eof());
    EXPECT_TRUE(rs["User_Name"].IsNull());
    EXPECT_TRUE(rs["User_Level"].IsNull());
    EXPECT_EQ(rs["NameOrBlank"].Text(), "");
    try {
        (void)rs["User_Name"].Text();
        // ADD_FAILURE records the fault and lets the test go on to the remaining rows, where FAIL
        // would return.
        ADD_FAILURE() << "NULL read as text";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number, 94);
        EXPECT_EQ(e.description, "Invalid use of Null");
    }
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());

    db::Recordset none = Query("select User_ID from Cominfo_T where User_ID = 'nobody'");
    EXPECT_TRUE(none.Eof());
    // A select that finds no row still describes its columns, so callers can tell it from a
    // statement that has no result set.
    EXPECT_EQ(none.FieldCount(), 1);
}

TEST_F(DbOdbcSqlite, KoreanAndLongTextRoundTripAsUtf8) {
    const std::string name = "가나다라 매출할인 적립금할인 ㈜모리큐 『테스트』 힝";
    // Forces the backend to fetch one value in several pieces and join them without loss or
    // overlap.
    const std::string longText(20000, 'x');  // longer than one read of the driver
    conn.Execute("create table g (name varchar(100), memo text)", 100);
    conn.Execute("insert into g values ('" + db::SqlText(name) + "', '" + longText + "')", 100);
    db::Recordset rs =
        Query("select name, memo, length(name) as chars from g where name = '" + db::SqlText(name) + "'");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["name"].Text(), name);
    EXPECT_EQ(rs["memo"].Text(), longText);
    // the database counted characters, so it stored UTF-8 text, not bytes of another code page
    EXPECT_EQ(rs["chars"].Number(), 28);
}

// A text holding a NUL (a name as the ERP may hold it) is stored whole or
// the statement is refused naming the value: never stored cut at the NUL.
TEST_F(DbOdbcSqlite, ATextHoldingANulIsStoredWholeOrRefusedNamingIt) {
    // The length is given explicitly, 3 + 1 + 7 = 11, because construction from the bare literal
    // would stop at the NUL and leave "kim".
    const std::string name("kim\0chulsoo", 11);
    conn.Execute("create table m (mid varchar(10), name varchar(50))", 100);
    conn.Execute("insert into m values ('M1', 'before')", 100);
    // Either outcome passes, depending on what the driver can take; the flag remembers which one
    // happened so the stored value can be checked against it.
    bool refused = false;
    try {
        conn.Execute("update m set name = '" + db::SqlText(name) + "' where mid = 'M1'", 100);
    } catch (const vb::Error& e) {
        refused = true;
        // The message must show the NUL in readable form, as a backslash followed by 0, with the
        // text after it still present.
        EXPECT_NE(e.description.find("kim\\0chulsoo"), std::string::npos) << e.description;
    }
    const std::string stored = Query("select name from m where mid = 'M1'")[0].Text();
    // After a refusal the row must be untouched, and after a success it must hold the full 11
    // bytes; a stored "kim" fails in both cases.
    EXPECT_EQ(stored, refused ? std::string("before") : name);
}

TEST_F(DbOdbcSqlite, ExecuteChangesRowsAndQueriesOfStatementsWithoutRowsAnswerNothing) {
    conn.Execute("create table s (sl_no varchar(14), qty integer)", 100);
    conn.Execute("insert into s values ('S1', 1), ('S2', 2), ('S3', 3)", 100);
    // Rows S1 and S3 become 10 and 30 and S2 stays 2, hence the total of 42 below.
    conn.Execute("update s set qty = qty * 10 where sl_no <> 'S2'", 100);
    conn.Execute("delete from s where sl_no = 'none'", 100);  // no row: still a success
    db::Recordset rs = Query("select sum(qty) as total, count(*) as n from s");
    EXPECT_EQ(rs["total"].Number(), 42);
    EXPECT_EQ(rs["n"].Number(), 3);

    // An update sent as a query is carried out and answers with an open recordset at its end; the
    // max of 0 afterwards proves that it ran.
    db::Recordset r2 = Query("update s set qty = 0");
    EXPECT_TRUE(r2.IsOpen());
    EXPECT_TRUE(r2.Eof());
    EXPECT_EQ(Query("select max(qty) from s")[0].Number(), 0);
}

TEST_F(DbOdbcSqlite, StatementErrorsCarryTheDriversTextAndLeaveTheConnectionUsable) {
    struct Case {
        const char* sql;
        const char* words;
    } cases[] = {
        {"selec 1", "syntax error"},
        {"select * from NoSuchTable", "no such table: NoSuchTable"},
    };
    for (const Case& c : cases) {
        try {
            Query(c.sql);
            ADD_FAILURE() << c.sql;
        } catch (const db::Error& e) {
            EXPECT_EQ(e.number, db::kErrErrorsInCommand) << c.sql;
            // rfind with position 0 can match only at the start, so this checks a prefix: the
            // driver's own text leads the description.
            EXPECT_EQ(e.description.rfind("[SQLite]", 0), 0u) << e.description;
            EXPECT_NE(e.description.find(c.words), std::string::npos) << e.description;
            // The SQLSTATE is available twice, as a field and inside the description, and the two
            // must agree.
            EXPECT_NE(e.description.find("(SQLSTATE " + e.sqlState + ")"), std::string::npos) << e.description;
            EXPECT_FALSE(e.sqlState.empty());
        }
    }
    EXPECT_THROW(conn.Execute("insert into NoSuchTable values (1)", 100), vb::Error);
    EXPECT_TRUE(conn.IsOpen());
    // A failed statement must not leave the connection in a state that spoils the next one.
    EXPECT_EQ(Query("select 7")[0].Number(), 7);
}

TEST_F(DbOdbcSqlite, AValueWithSqlInItStaysAValue) {
    conn.Execute("create table m (MID varchar(20), MName varchar(80))", 100);
    // Unless its quote is doubled, this text would end the literal early and the rest would be
    // read as SQL.
    const std::string hostile = "x'; drop table m; --";
    const std::string names[] = {hostile, "O'Neil", "''", "plain"};
    for (const std::string& n : names)
        conn.Execute("insert into m (MID, MName) values ('" + db::SqlText(n) + "', '" + db::SqlText(n) + "')", 100);
    // The value passes through SqlText in the condition too, so it is compared as data and finds
    // exactly its own row.
    db::Recordset rs = Query("select MName from m where MID = '" + db::SqlText(hostile) + "'");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["MName"].Text(), hostile);
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(Query("select count(*) from m")[0].Number(), 4);  // the table is still there, every row in it
    // Here the doubled quote is written by hand; the match shows that SqlText stored O'Neil with a
    // single quote.
    EXPECT_EQ(Query("select MName from m where MID = 'O''Neil'")[0].Text(), "O'Neil");
}

// The answer is fetched whole, so a caller that closes the connection before
// it has walked the rows still reads them all.
TEST_F(DbOdbcSqlite, TheAnswerOutlivesItsConnection) {
    conn.Execute("create table b (Br_No varchar(10), Amt integer)", 100);
    conn.Execute("insert into b values ('B1', 1000), ('B2', NULL), ('B3', -500)", 100);
    db::Recordset rs = Query("select Br_No, Amt from b order by Br_No");
    // Closed before the first row is read, so the loop below works only from what was already
    // fetched.
    conn.Close();
    std::string seen;
    double total = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        seen += rs["br_no"].Text();
        // The NULL of B2 counts as 0, so the sum is 1000 + 0 - 500 = 500.
        total += rs["AMT"].NumberOrZero();
    }
    EXPECT_EQ(seen, "B1B2B3");
    EXPECT_EQ(total, 500);
    EXPECT_EQ(test_support::ErrorNumber([&] { (void)Query("select 1"); }), db::kErrConnectionUnusable);
}

TEST_F(DbOdbcSqlite, FailedOpensAreGeneralFailuresAndLeaveTheConnectionClosed) {
    // The two cases fail at different levels: the driver manager cannot load the first driver,
    // while the second driver loads but cannot create a file in a directory that does not exist.
    // The prefix in words tells who reported it.
    struct Case {
        std::string cs;
        const char* words;
    } cases[] = {
        {"Driver=" + dir_ + "/no-such-driver.so;Database=" + dir_ + "/x.db", "[unixODBC]"},
        {std::string("Driver=") + kSqliteDriver + ";Database=" + dir_ + "/no/such/dir/x.db", "[SQLite]"},
    };
    for (const Case& c : cases) {
        db::Connection other;
        other.SetBackend(std::make_shared<db::OdbcBackend>());
        try {
            other.Open(c.cs);
            ADD_FAILURE() << c.cs;
        } catch (const db::Error& e) {
            EXPECT_EQ(e.number, db::kErrGeneralFailure) << e.description;
            EXPECT_NE(e.description.find(c.words), std::string::npos) << e.description;
        }
        EXPECT_EQ(other.State(), db::adStateClosed);
    }
}

// The SQLite driver accepts a statement's time limit but does not enforce it,
// so the test reads the driver manager's trace to see the limit handed over.
// The driver manager reads its trace setting once, when a process first uses
// it, so the statements run in a fresh child process of this test program
// (which finds the directory in DB_TEST_TRACE_DIR).
TEST(DbOdbcTimeLimit, IsHandedToTheDriver) {
    // The threadsafe style starts this program again and runs this test from its beginning in the
    // child, so the lines up to EXPECT_EXIT execute in both processes. The variable hands the
    // parent's directory to the child, which would otherwise make a second one and leave its trace
    // there.
    const char* inherited = std::getenv("DB_TEST_TRACE_DIR");
    const std::string dir = inherited ? inherited : MakeTempDir();
    // Only the parent writes the trace settings, and the variable must be set before EXPECT_EXIT
    // so that the child inherits it.
    if (!inherited) {
        std::ofstream(dir + "/odbcinst.ini") << "[ODBC]\nTrace=Yes\nTraceFile=" << dir << "/trace.log\n";
        setenv("DB_TEST_TRACE_DIR", dir.c_str(), 1);
    }
    // A plain fork would copy a process in which earlier tests may already have used the driver
    // manager, and the trace setting would then be ignored.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs only in the child, so ODBCSYSINI does not change for the parent. It ends with
    // _Exit(0) after the connection is closed, and the parent checks that exit code.
    EXPECT_EXIT(
        {
            setenv("ODBCSYSINI", dir.c_str(), 1);
            db::Connection c;
            c.SetBackend(std::make_shared<db::OdbcBackend>());
            c.Open(std::string("Driver=") + kSqliteDriver + ";Database=" + dir + "/t.db;");
            c.Execute("create table t (a integer)", 77);
            db::Command cmd;
            cmd.ActiveConnection = &c;
            cmd.CommandText = "select * from t";
            cmd.CommandTimeout = 0;
            (void)cmd.Execute();
            c.Close();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // Cleared so that a repeated run in this process makes a directory of its own instead of
    // taking the removed one as inherited.
    unsetenv("DB_TEST_TRACE_DIR");

    std::ifstream in(dir + "/trace.log");
    std::stringstream all;
    all << in.rdbuf();
    const std::string trace = all.str();
    // The trace is already in memory here, so the directory can go before the checks, which may
    // end the test early.
    std::filesystem::remove_all(dir);
    // two statements: 77 seconds, then no limit
    size_t first = trace.find("Attribute = SQL_ATTR_QUERY_TIMEOUT");
    ASSERT_NE(first, std::string::npos) << "no time limit in the trace:\n" << trace;
    // 77 is 4 * 16 + 13, hence 0x4d. The search starts at the attribute found above, so an equal
    // value earlier in the trace does not count.
    EXPECT_NE(trace.find("Value = 0x4d", first), std::string::npos) << trace.substr(first, 200);
    // Starting one character further on skips the first hit and finds the setting made for the
    // second statement.
    size_t second = trace.find("Attribute = SQL_ATTR_QUERY_TIMEOUT", first + 1);
    ASSERT_NE(second, std::string::npos);
    // The trace prints the value as a pointer, so a limit of 0 appears as (nil); it must be handed
    // over explicitly, not left out.
    EXPECT_NE(trace.find("Value = (nil)", second), std::string::npos) << trace.substr(second, 200);
}

// What SQL Server's columns become on this side. FreeTDS describes money and
// decimal columns as SQL_DECIMAL and hands every value over as text; the
// SQLite driver cannot show these types, so the table goes through the
// backend's own conversion.
TEST(DbOdbcFieldValues, SqlServerTypesThroughFreeTds) {
    // One column value as the driver describes it and the value, text and type it must become. The
    // bigint row is 2^53 + 1, which a double cannot hold, so it must not pass through floating
    // point. The row 1500.50 with scale 0 shows that the text decides about decimals, not the
    // described scale. Text that is no number, such as n/a or an empty one, is kept as text.
    struct Case {
        const char* what;
        int sqlType, scale;
        unsigned long precision;
        std::string text;
        db::Value want;
        const char* wantText;
        db::DataType type;
    } cases[] = {
        {"money", SQL_DECIMAL, 4, 19, "15000.0000", 15000.0, "15000", db::adNumeric},
        {"money, negative", SQL_DECIMAL, 4, 19, "-1500.5000", -1500.5, "-1500.5", db::adNumeric},
        {"money, zero", SQL_DECIMAL, 4, 19, "0.0000", 0.0, "0", db::adNumeric},
        {"money, below 1", SQL_DECIMAL, 4, 19, ".5000", 0.5, "0.5", db::adNumeric},
        {"money with two digits", SQL_DECIMAL, 4, 19, "15000.00", 15000.0, "15000", db::adNumeric},
        {"smallmoney described without scale", SQL_DECIMAL, 0, 10, "1500.50", 1500.5, "1500.5", db::adNumeric},
        {"decimal(18,0)", SQL_NUMERIC, 0, 18, "123", 123LL, "123", db::adNumeric},
        {"sum of decimal(18,0)", SQL_NUMERIC, 0, 38, "4500", 4500.0, "4500", db::adNumeric},
        {"int", SQL_INTEGER, 0, 10, "-42", -42, "-42", db::adInteger},
        {"bigint", SQL_BIGINT, 0, 19, "9007199254740993", 9007199254740993LL, "9007199254740993", db::adBigInt},
        {"int widened", SQL_INTEGER, 0, 10, "12.0", 12.0, "12", db::adInteger},
        {"bit", SQL_BIT, 0, 1, "1", 1, "1", db::adBoolean},
        {"float", SQL_DOUBLE, 0, 15, "2.5", 2.5, "2.5", db::adDouble},
        {"real", SQL_REAL, 0, 7, "1.5", 1.5, "1.5", db::adSingle},
        {"varchar digits stay text", SQL_VARCHAR, 0, 5, "00042", "00042", "00042", db::adVarChar},
        {"nvarchar", SQL_WVARCHAR, 0, 20, "홍길동", "홍길동", "홍길동", db::adVarWChar},
        {"nchar", SQL_WCHAR, 0, 2, "ab", "ab", "ab", db::adWChar},
        {"datetime", SQL_TYPE_TIMESTAMP, 3, 23, "2024-01-05 10:20:30.000", "2024-01-05 10:20:30.000",
         "2024-01-05 10:20:30.000", db::adDBTimeStamp},
        {"not a number stays text", SQL_DECIMAL, 2, 10, "n/a", "n/a", "n/a", db::adNumeric},
        {"empty stays text", SQL_INTEGER, 0, 10, "", "", "", db::adInteger},
    };
    for (const Case& c : cases) {
        const db::Value v = db::OdbcFieldValue(c.sqlType, c.scale, c.precision, c.text);
        EXPECT_EQ(v, c.want) << c.what;
        EXPECT_EQ(v.Text(), c.wantText) << c.what;
        // The column type follows from the description alone, so a column stays adNumeric even
        // where its value was kept as text.
        EXPECT_EQ(db::OdbcColumnType(c.sqlType, c.scale, c.precision), c.type) << c.what;
    }
    EXPECT_EQ(db::OdbcFieldValue(SQL_DECIMAL, 4, 19, "15000.0000").Number(), 15000);
    EXPECT_TRUE(db::IsNumberType(db::OdbcColumnType(SQL_DECIMAL, 4, 19)));
}

TEST(DbOdbcErrorNumbers, LostLinksAreTheGeneralFailureThatIsRetried) {
    // The same SQLSTATE can mean different numbers by moment: HY000 is an error in the command for
    // a statement but the general failure during an open. A refused login, 28000, keeps a number
    // of its own on open, so it is not taken for a lost link.
    struct Case {
        const char* state;
        bool onOpen;
        long number;
    } cases[] = {
        {"08S01", false, db::kErrGeneralFailure},  // communication link failure
        {"08003", false, db::kErrGeneralFailure},  // connection not open
        {"08001", false, db::kErrGeneralFailure},  // cannot connect (a driver that reconnects per statement)
        {"08007", false, db::kErrGeneralFailure},
        {"HYT01", false, db::kErrGeneralFailure},
        {"HYT00", false, db::kErrTimeout},
        {"42000", false, db::kErrErrorsInCommand},
        {"HY000", false, db::kErrErrorsInCommand},
        {"42S02", false, db::kErrNoSuchTable},
        {"23000", false, db::kErrIntegrityViolation},
        {"22003", false, db::kErrCantConvertValue},
        {"08001", true, db::kErrGeneralFailure},
        {"HY000", true, db::kErrGeneralFailure},
        {"01000", true, db::kErrGeneralFailure},
        {"28000", true, db::kErrAuthenticationFailed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db::ErrorNumberForSqlState(c.state, c.onOpen), c.number) << c.state << " open=" << c.onOpen;
}

// "SQL Server" goes to FreeTDS; a server that refuses on loopback is reported
// at once as the general failure with FreeTDS's text.
TEST(DbOdbcFreeTds, AnUnreachableServerIsAGeneralFailure) {
    // Holds a port on which nothing listens, so connecting to it is refused straight away instead
    // of waiting for a time limit.
    int s = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in addr is still zero, which lets the system choose a free one; getsockname then
    // reads back which it was.
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);  // bound, never listening
    socklen_t len = sizeof addr;
    ASSERT_EQ(getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    // The socket address keeps the port in network byte order, so it is converted before being
    // written as decimal text.
    const std::string port = std::to_string(ntohs(addr.sin_port));

    db::Connection c;
    c.SetBackend(std::make_shared<db::OdbcBackend>());
    try {
        c.Open("DRIVER={SQL Server};SERVER=127.0.0.1," + port + ";Network Address=127.0.0.1," + port +
               ";DATABASE=ERP_Manage;UID=sa;PWD=secret;");
        ADD_FAILURE() << "opened";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.number, db::kErrGeneralFailure) << e.description;
        EXPECT_EQ(e.description.rfind("[FreeTDS]", 0), 0u) << e.description;
        // The error text may end up in front of a user or in a log, so the password from the
        // connection string must not appear in it.
        EXPECT_EQ(e.description.find("secret"), std::string::npos);
    }
    EXPECT_EQ(c.State(), db::adStateClosed);
    // Kept open until the attempt is over, so no other process can take the port and start
    // answering on it.
    close(s);
}

}  // namespace
