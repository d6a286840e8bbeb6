// The statement log: every statement with its outcome, failures named, card
// data never in clear.
#include <gtest/gtest.h>

#include "erp-sandbox/statement_log.h"
#include "fixture.h"
#include "pos/foundation/database.h"

using sandbox_test::SandboxTest;

namespace {

class SandboxLog : public SandboxTest {};

TEST_F(SandboxLog, EveryStatementIsLoggedWithItsOutcome) {
    ASSERT_TRUE(DbSelect("select count(*) from Comm_Member", 100));
    EXPECT_FALSE(DbSelect("select x from No_Such_Table", 100));
    EXPECT_EQ(vb::Err.Number, db::kErrNoSuchTable);
    EXPECT_NE(vb::Err.Description.find("No_Such_Table"), std::string::npos) << vb::Err.Description;
    EXPECT_NE(vb::Err.Description.find("select x from No_Such_Table"), std::string::npos);
    G_AdoMain.Close();
    const std::string log = Log();
    EXPECT_NE(log.find("2026-12-12 10:30:15 [Moriq_pelmardoxi] ok: select "
                       "count(*) from Comm_Member\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("[Moriq_pelmardoxi] FAILED (ERP sandbox: no such table: "
                       "No_Such_Table"),
              std::string::npos)
        << log;
}

TEST_F(SandboxLog, CardDataNeverReachesTheLog) {
    // A statement carrying a card number, track data and a PIN block fails
    // (no such procedure): neither the log nor the error shows them in clear.
    // A 13-digit run that stands as no card data (a goods code, here one that
    // passes the card-number check) stays as it is.
    EXPECT_FALSE(
        DbExecute("exec SP_POS_Card_Test '4111111111111111', '4111111111111111=25121010000012345678', "
                  "'3A5F0C1B2D4E6F70', '8801000000029'",
                  100));
    EXPECT_EQ(vb::Err.Description.find("4111111111111111"), std::string::npos) << vb::Err.Description;
    const std::string log = Log();
    for (const char* secret : {"4111111111111111", "2512101", "3A5F0C1B2D4E6F70"})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in " << log;
    EXPECT_NE(log.find("411111******1111"), std::string::npos) << log;
    EXPECT_NE(log.find("'8801000000029'"), std::string::npos) << log;
}

TEST_F(SandboxLog, DatabaseNamesIgnoreLetterCase) {
    EXPECT_EQ(Scalar("select count(*) from Comm_Member",
                     "DRIVER={SQL Server};SERVER=x;DATABASE=MORIQ_PELMARDOXI;UID=sa;PWD=x;"),
              db::Value(5));
    EXPECT_EQ(Scalar("select count(*) from Cominfo_T", "DATABASE=erp_manage"), db::Value(1));
}

TEST_F(SandboxLog, MissingDatabaseIsNamedAndLogged) {
    db::Connection c;
    try {
        c.Open("DRIVER={SQL Server};SERVER=x;DATABASE=Moriq_nobody;UID=sa;PWD=x;");
        FAIL() << "opened";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number, db::kErrGeneralFailure);
        EXPECT_NE(e.description.find("no database \"Moriq_nobody\""), std::string::npos) << e.description;
    }
    EXPECT_NE(Log().find("[Moriq_nobody] FAILED"), std::string::npos) << Log();
}

}  // namespace

namespace {

TEST_F(SandboxLog, StatementStopsAtItsTimeLimit) {
    // A statement that never ends on its own; DbExecute passes its limit on.
    const std::string endless =
        "with recursive n(i) as (select 1 union all select i + 1 from n) select count(*) from n";
    EXPECT_FALSE(DbExecute(endless, 1));
    EXPECT_EQ(vb::Err.Number, db::kErrTimeout);
    EXPECT_NE(vb::Err.Description.find("time limit ran out"), std::string::npos) << vb::Err.Description;
    G_AdoMain.Close();
    EXPECT_NE(FailedStatements().find("time limit"), std::string::npos);
}

}  // namespace

namespace {

// The log moves aside at its size and keeps a few older files: the newest
// lines in statements.log, the ones before in .1, .2; nothing older.
TEST_F(SandboxLog, TheLogRotatesAtItsSizeKeepingAFewFiles) {
    const std::filesystem::path file = dir.path() / "rotating.log";
    const erp_sandbox::StatementLog log(file, 400, 2);
    for (int i = 0; i < 40; ++i)
        log.Write("Moriq_pelmardoxi", "select " + std::to_string(i) + " from Comm_Member where MID = 'M000001'", "");
    auto read = [](const std::filesystem::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    for (const char* older : {".1", ".2"}) {
        const std::filesystem::path p = file.string() + older;
        ASSERT_TRUE(std::filesystem::exists(p)) << p;
        EXPECT_GE(std::filesystem::file_size(p), 400u);
        EXPECT_LT(std::filesystem::file_size(p), 500u);  // the limit and the one line that crossed it
    }
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".3"));
    EXPECT_LT(std::filesystem::file_size(file), 500u);
    const std::string newest = read(file), before = read(file.string() + ".1");
    EXPECT_NE(newest.find("select 39 from"), std::string::npos) << newest;
    // The lines run on from one file to the next.
    const auto last = [](const std::string& text) {
        const size_t at = text.rfind("select ");
        return std::stoi(text.substr(at + 7));
    };
    const auto first = [](const std::string& text) { return std::stoi(text.substr(text.find("select ") + 7)); };
    EXPECT_EQ(last(before) + 1, first(newest));
    // The default for the sandbox: 10 MB, three older files.
    EXPECT_EQ(erp_sandbox::kLogMaxBytes, 10u * 1024 * 1024);
    EXPECT_EQ(erp_sandbox::kLogKeep, 3);
}

}  // namespace
