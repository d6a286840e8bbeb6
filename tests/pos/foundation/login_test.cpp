// The login: registry hand-over, token lookup, session query, test mode and
// the ways a login ends the program.
#include <gtest/gtest.h>

#include "fixture.h"
#include "pos/foundation/foundation_messages.h"
#include "pos/foundation/login.h"
#include "tests/support/debug_log.h"

using foundation_test::FoundationTest;

namespace {

// Runs LoginInfoLoad against a temporary registry file and a scripted database, and checks what
// each kind of login leaves behind. The token under Num is looked up in log_History, which gives a
// company and a login; these select the session row that fills the globals and the main connection
// string. A command line can bypass the registry, and the test-mode word supplies a fixed login
// instead. The program end throws sys::ProgramEnd here, so message boxes, SQL statements and
// registry values can still be examined after a failed login. The last test exercises RegRead and
// RegWrite directly.
const char* const kKey = "Software\\Moriq_POS\\Server_Ver_POS";
const char* const kLoginFailed = "로그인에 실패했습니다. 한번더 확인하시고 로그인하세요.";

// Must agree with the globals set in SetUp: G_Server1 becomes SERVER and G_Server2 the Network
// Address.
const char* const kConnManage =
    "DRIVER={SQL Server};SERVER=10.0.0.1,1533;Network Address=10.0.0.2,1533;DATABASE=ERP_Manage;UID=mgr;PWD=pw;";

// The session query as the management database receives it.
std::string SessionQuery(const std::string& company, const std::string& login) {
    // Compared character for character, so the uneven blanks and commas are part of the
    // expectation. Both arguments are inserted as they are; a caller expecting an apostrophe
    // passes it already doubled.
    return "select isnull(M.OnlineServer, '') as OnlineServer ,"
           " isnull(M.ImgServer,'') as ImgServer ,"
           " isnull(M.OnlineName,'') as OnlineName ,"
           " isnull(M.MainServer,'') as MainServer ,"
           " isnull(M.MainName , '') as MainName ,"
           " isnull(M.LocalServer, '') as LocalServer ,"
           " isnull(M.LocalName, '') as LocalName ,"
           " isnull(M.SmsServer,'') as SmsServer ,"
           " isnull(M.SmsName,'') as SmsName ,"
           " isnull(M.MySqlServer,'') as MySqlServer ,"
           " isnull(M.MySqlName,'') as MySqlName ,"
           " isnull(M.MySqlUSer,'') as MySqlUSer, "
           " isnull(M.MySqlPass,'') as MySqlPass ,"
           " isnull(M.Com_Name,'') as Com_Name ,"
           " isnull(T.User_ID,'') as User_ID ,"
           " isnull(T.User_Name,'') as User_Name ,"
           " isnull(T.User_Level,'2') as User_Level ,"
           " isnull(T.ChangGo_Code, '') as ChangGo_Code ,"
           " isnull(T.Sale_Place_Code, '') as Sale_Place_Code  ,"
           " isnull(M.JBeaSong_Balju_Use_GonGeupGa, 'N') as JBeaSong_Balju_Use_GonGeupGa ,"
           " isnull(M.B2Bvat, 'N') as B2BVat, "
           " isnull(M.sp_code, '') as sp_code, "
           " isnull(T.PosVer, '') as PosVer "
           " from  Cominfo_M M , Cominfo_T T  where M.com_code = '" +
           company + "' and  M.stts = '0' and T.user_id = '" + login +
           "'  and T.stts = '0' and  M.com_Code = T.Com_Code ";
}

// The order here fixes the order of the values in PlainRow and in the rows of
// SessionValuesFromNullsAndBlanks.
const std::vector<std::string> kSessionColumns = {"MainServer",      "MainName",   "User_ID",
                                                  "User_Name",       "User_Level", "ChangGo_Code",
                                                  "Sale_Place_Code", "PosVer",     "sp_code"};

class FoundationLogin : public FoundationTest {
protected:
    // The base set-up resets the globals, so the connection values have to be assigned after it.
    void SetUp() override {
        FoundationTest::SetUp();
        G_Server1 = "10.0.0.1,1533";
        G_Server2 = "10.0.0.2,1533";
        G_DbUser = "mgr";
        G_DbPass = "pw";
    }

    void HandOver(const std::string& token) {
        ASSERT_TRUE(Registry().WriteString(kKey, "Num", token));
        ASSERT_TRUE(Registry().WriteString(kKey, "SUCCESS", "OK"));
    }
    // The marker tells an absent value from an empty or blank one, a difference the token checks
    // depend on.
    std::string RegText(const std::string& name) {
        auto v = Registry().Read(kKey, name);
        return v ? v->text : "<missing>";
    }
    // The script is matched by a piece of the SQL text, including the two blanks after "from".
    void SessionRow(std::vector<db::Value> row) { fake.On("from  Cominfo_M M").Rows(kSessionColumns, {row}); }
    static std::vector<db::Value> PlainRow() {
        return {"db.host,1433", "shop_db", "u7", "홍길동", "1", "W01", "S01", "3", "SP1"};
    }
    // Performs a complete login itself; a test calls it after its registry, command line and
    // scripted answers are in place.
    void ExpectEnded() { EXPECT_THROW(LoginInfoLoad(), sys::ProgramEnd); }
};

TEST_F(FoundationLogin, TokenFoundFillsTheSessionAndSpendsTheToken) {
    // The token consists of fields separated by colons. Four are enough, as here; three raise an
    // error in the malformed-token test.
    HandOver("2024:01:ab'c:77");
    fake.On("from log_History").Rows({"LogNum", "admin_code", "login_id"}, {{"x", "ACME", "kim"}});
    SessionRow(PlainRow());

    LoginInfoLoad();

    EXPECT_EQ(G_ConnManage, kConnManage);
    // Only the server and the database name come from the session row.
    EXPECT_EQ(G_ConnMain,
              "DRIVER={SQL Server};SERVER=db.host,1433;DATABASE=shop_db;UID=sa;PWD=plumtree284;"
              "Network Library=DBMSSOCN;");
    EXPECT_EQ(G_AdminCode, "ACME");
    EXPECT_EQ(G_LoginID, "kim");
    EXPECT_EQ(G_UserID, "u7");
    EXPECT_EQ(G_UserName, "홍길동");
    EXPECT_EQ(G_UserLevel, "1");
    EXPECT_EQ(G_UserChangGoCode, "W01");
    EXPECT_EQ(G_SalePlaceCode, "S01");
    EXPECT_EQ(G_PosVer, "3");
    EXPECT_EQ(G_LoginSpCode, "SP1");
    EXPECT_FALSE(G_ShowCommTestButton);

    // The token goes into SQL whole, untrimmed, its apostrophe doubled.
    auto st = fake.Statements();
    ASSERT_EQ(st.size(), 2u);
    EXPECT_EQ(st[0].sql, "select * from log_History where LogNum = '2024:01:ab''c:77' ");
    EXPECT_EQ(st[0].timeoutSeconds, 100);
    EXPECT_EQ(st[0].connection, kConnManage);
    EXPECT_EQ(st[1].sql, SessionQuery("ACME", "kim"));
    EXPECT_EQ(st[1].timeoutSeconds, 100);
    EXPECT_EQ(G_Sql, st[1].sql);

    // Open, reopen by the management query, close; open, session query, close.
    std::vector<db::FakeEvent::Kind> kinds;
    for (const auto& e : fake.Events()) kinds.push_back(e.kind);
    using K = db::FakeEvent::Kind;
    EXPECT_EQ(kinds, (std::vector<K>{K::Open, K::Close, K::Open, K::Query, K::Close, K::Open, K::Query, K::Close}));
    EXPECT_FALSE(G_AdoManage.IsOpen());
    EXPECT_EQ(fake.OpenSessions(), 0);

    // A spent token is overwritten with a single blank rather than deleted. The next login would
    // read it as no token and end silently.
    EXPECT_EQ(RegText("Num"), " ");
    EXPECT_EQ(RegText("SUCCESS"), " ");
    EXPECT_TRUE(ui->Boxes().empty());
}

// The scripted rows bypass the isnull defaults of the SQL, so the program's own handling shows. A
// null level becomes "2" while an empty one stays empty. A null or blank sale place becomes "ALL",
// but " S1 " keeps its blanks; PosVer and sp_code are trimmed.
TEST_F(FoundationLogin, SessionValuesFromNullsAndBlanks) {
    struct Case {
        db::Value level, changGo, salePlace, posVer, spCode;
        std::string wantLevel, wantChangGo, wantSalePlace, wantPosVer, wantSpCode;
    };
    const Case cases[] = {
        {db::Null, db::Null, db::Null, db::Null, db::Null, "2", "", "ALL", "", ""},
        {"", " 01 ", "   ", " 3 ", " SP ", "", " 01 ", "ALL", "3", "SP"},
        {"2", "W", " S1 ", "2", "", "2", "W", " S1 ", "2", ""},
    };
    for (const Case& c : cases) {
        // Clears the previous round's results, and with them the server set in SetUp, which is why
        // G_Server1 is assigned again below.
        ResetFoundationGlobals();
        fake.Reset();
        G_Server1 = "a";
        // Test mode skips the token lookup, so the session query is the only one to script.
        sys::SetCommand(kTestModeWord);
        fake.On("from  Cominfo_M M")
            .Rows(kSessionColumns,
                  {{db::Null, db::Null, db::Null, db::Null, c.level, c.changGo, c.salePlace, c.posVer, c.spCode}});
        LoginInfoLoad();
        EXPECT_EQ(G_UserLevel, c.wantLevel);
        EXPECT_EQ(G_UserChangGoCode, c.wantChangGo);
        EXPECT_EQ(G_SalePlaceCode, c.wantSalePlace);
        EXPECT_EQ(G_PosVer, c.wantPosVer);
        EXPECT_EQ(G_LoginSpCode, c.wantSpCode);
        EXPECT_EQ(G_UserID, "");
        EXPECT_EQ(G_UserName, "");
        EXPECT_EQ(G_ConnMain, "DRIVER={SQL Server};SERVER=;DATABASE=;UID=sa;PWD=plumtree284;Network Library=DBMSSOCN;");
    }
}

TEST_F(FoundationLogin, TokenNotFoundSpendsTheTokenShowsTheFailureAndEnds) {
    HandOver(" 2024:01:ab:77");  // a leading blank the login table does not have
    fake.On("from log_History").Rows({"LogNum", "admin_code", "login_id"}, {});
    // The box appears inside the login call, so its answer has to be prepared beforehand.
    ui->Answer(forms::vbOK);

    ExpectEnded();

    auto st = fake.Statements();
    // The session query is not sent when the token finds no row.
    ASSERT_EQ(st.size(), 1u);
    EXPECT_EQ(st[0].sql, "select * from log_History where LogNum = ' 2024:01:ab:77' ");
    ASSERT_EQ(ui->Boxes().size(), 1u);
    EXPECT_EQ(ui->Boxes()[0].prompt, kLoginFailed);
    EXPECT_EQ(ui->Boxes()[0].title, "오류");
    EXPECT_EQ(ui->Boxes()[0].icon, forms::vbCritical);
    EXPECT_EQ(ui->Boxes()[0].buttons, forms::vbOKOnly);
    // The token is spent even though the lookup found nothing; it cannot be tried a second time.
    EXPECT_EQ(RegText("Num"), " ");
    EXPECT_EQ(RegText("SUCCESS"), " ");
    EXPECT_EQ(fake.OpenSessions(), 0);
}

// The missing fourth field raises subscript error 9 before any connection is opened. The token is
// therefore not spent, and the box shows only the number while the description goes to the debug
// log.
TEST_F(FoundationLogin, MalformedTokenShowsTheIndexErrorAndLeavesTheRegistry) {
    test_support::DebugLog log;
    HandOver("2024:01:ab");  // three fields
    ui->Answer(forms::vbOK);

    ExpectEnded();

    ASSERT_EQ(ui->Boxes().size(), 1u);
    EXPECT_EQ(ui->Boxes()[0].prompt, std::string(foundation_text::kWorkFailed) + " (오류번호 9)");
    EXPECT_EQ(ui->Boxes()[0].title, "오류");
    EXPECT_EQ(ui->Boxes()[0].icon, forms::vbCritical);
    EXPECT_TRUE(log.Holds("Subscript out of range")) << log.Text();
    EXPECT_TRUE(fake.Events().empty());
    EXPECT_EQ(RegText("Num"), "2024:01:ab");
    EXPECT_EQ(RegText("SUCCESS"), "OK");
}

TEST_F(FoundationLogin, NoTokenEndsSilently) {
    for (const char* token : {"", "   "}) {
        // The second round stores three blanks together with SUCCESS = "OK", so a blank token
        // counts as none even when the hand-over is marked successful.
        if (*token) HandOver(token);  // first round: no key at all
        ExpectEnded();
        EXPECT_TRUE(ui->Boxes().empty());
        EXPECT_TRUE(fake.Events().empty());
    }
    EXPECT_EQ(RegText("Num"), "   ");
}

TEST_F(FoundationLogin, TestModeUsesTheFixedLoginWithoutTheRegistry) {
    // A usable token is left in place to show that test mode neither reads nor spends it.
    HandOver("2024:01:ab:77");
    sys::SetCommand("Tovla_Run_Probe");
    bool hookCalled = false;
    G_ShowCommTestButtonHook = [&] { hookCalled = true; };
    SessionRow(PlainRow());

    LoginInfoLoad();

    EXPECT_EQ(G_AdminCode, "pelmardoxi");
    EXPECT_EQ(G_LoginID, "fenwadiro");
    EXPECT_TRUE(G_ShowCommTestButton);
    EXPECT_TRUE(hookCalled);
    // The session query alone is sent; log_History is not consulted.
    auto st = fake.Statements();
    ASSERT_EQ(st.size(), 1u);
    EXPECT_EQ(st[0].sql, SessionQuery("pelmardoxi", "fenwadiro"));
    EXPECT_EQ(RegText("Num"), "2024:01:ab:77");
    EXPECT_EQ(RegText("SUCCESS"), "OK");
}

TEST_F(FoundationLogin, OtherCommandLineQueriesAnEmptyLoginAndEnds) {
    HandOver("2024:01:ab:77");
    // The test-mode word is case-sensitive, so this is an ordinary command line. Being non-empty
    // it still keeps the login from using the registry, and the session query runs with an empty
    // company and login.
    sys::SetCommand("tovla_run_probe");
    fake.On("from  Cominfo_M M").Rows(kSessionColumns, {});

    ExpectEnded();

    auto st = fake.Statements();
    ASSERT_EQ(st.size(), 1u);
    EXPECT_EQ(st[0].sql, SessionQuery("", ""));
    EXPECT_FALSE(G_ShowCommTestButton);
    EXPECT_TRUE(ui->Boxes().empty());
    EXPECT_EQ(RegText("Num"), "2024:01:ab:77");
    EXPECT_EQ(fake.OpenSessions(), 0);
}

TEST_F(FoundationLogin, NoSessionRowEndsSilentlyAfterSpendingTheToken) {
    HandOver("t:o:k:e:n");
    fake.On("from log_History").Rows({"admin_code", "login_id"}, {{"  O'Neil ", db::Null}});
    fake.On("from  Cominfo_M M").Rows(kSessionColumns, {});

    ExpectEnded();

    auto st = fake.Statements();
    ASSERT_EQ(st.size(), 2u);
    EXPECT_EQ(st[1].sql, SessionQuery("O''Neil", ""));  // trimmed, apostrophe doubled
    // The global keeps the value as the database gave it; trimming and doubling apply only to the
    // text put into SQL. "  O'Neil " is sent as O''Neil, and the null login as an empty string.
    EXPECT_EQ(G_AdminCode, "  O'Neil ");
    EXPECT_TRUE(ui->Boxes().empty());
    // The token is spent once the lookup succeeds, before the session row is known to exist.
    EXPECT_EQ(RegText("Num"), " ");
    EXPECT_EQ(fake.OpenSessions(), 0);
}

TEST_F(FoundationLogin, DatabaseFailuresShowTheDriverErrorAndEnd) {
    test_support::DebugLog log;
    sys::SetCommand(kTestModeWord);
    fake.FailOpen(db::kErrGeneralFailure, "[FreeTDS]Unable to connect", "ERP_Manage");
    ui->Answer(forms::vbOK);
    ExpectEnded();
    ASSERT_EQ(ui->Boxes().size(), 1u);
    EXPECT_EQ(ui->Boxes()[0].prompt, foundation_text::kDatabaseUnavailable);
    EXPECT_EQ(ui->Boxes()[0].title, "오류");

    // Removes the scripted open failure, so the second login gets as far as the token query.
    fake.Reset();
    HandOver("a:b:c:d");
    sys::SetCommand("");
    fake.On("from log_History").Fail(db::kErrNoSuchTable, "Invalid object name 'log_History'.");
    ui->Answer(forms::vbOK);
    ExpectEnded();
    // Boxes accumulate over both logins, so the second failure is at index 1.
    ASSERT_EQ(ui->Boxes().size(), 2u);
    EXPECT_EQ(ui->Boxes()[1].prompt, std::string(foundation_text::kDatabaseFailed) + " (오류번호 -2147217865)");
    EXPECT_EQ(fake.OpenSessions(), 0);
    // A failed query leaves the token unspent, unlike a query that runs and finds no row.
    EXPECT_EQ(RegText("Num"), "a:b:c:d");
    EXPECT_TRUE(log.Holds("[FreeTDS]Unable to connect")) << log.Text();
    EXPECT_TRUE(log.Holds("Invalid object name 'log_History'.")) << log.Text();
}

TEST_F(FoundationLogin, RegReadAndRegWrite) {
    EXPECT_EQ(RegRead(HKEY_CURRENT_USER, kKey, "Num"), "");  // no key
    // An empty text is stored as one blank, the same form a spent token has.
    EXPECT_TRUE(RegWrite(HKEY_CURRENT_USER, kKey, "Num", ""));
    EXPECT_EQ(RegText("Num"), " ");
    EXPECT_EQ(RegRead(HKEY_CURRENT_USER, kKey, "Num"), " ");
    EXPECT_TRUE(RegWrite(HKEY_CURRENT_USER, kKey, "Num", "한글:1:2:3"));
    EXPECT_EQ(RegRead(HKEY_CURRENT_USER, kKey, "Num"), "한글:1:2:3");
    EXPECT_EQ(RegRead(HKEY_CURRENT_USER, kKey, "Other"), "");

    ASSERT_TRUE(Registry().WriteDword(kKey, "Count", 4000000000u));
    // The number is read as unsigned; 4000000000 would be negative as a signed 32-bit value.
    EXPECT_EQ(RegRead(HKEY_CURRENT_USER, kKey, "Count"), "4000000000");
    ASSERT_TRUE(Registry().WriteString(kKey, "Nul", std::string("ab\0cd", 5)));
    // Reading stops at the first NUL, so two of the five stored characters remain.
    EXPECT_EQ(RegRead(HKEY_CURRENT_USER, kKey, "Nul"), "ab");
    ASSERT_TRUE(Registry().WriteString(kKey, "Long", std::string(1024, 'x')));
    EXPECT_EQ(RegRead(HKEY_CURRENT_USER, kKey, "Long"), "");  // does not fit the read buffer
    // The limit applies to code page 949 bytes: 1021 letters plus a two-byte Korean character make
    // 1023, which fits, while the 1024 above do not. In UTF-8 that character takes three bytes and
    // the same text would reach 1024.
    ASSERT_TRUE(Registry().WriteString(kKey, "Fits", std::string(1023 - 2, 'x') + "가"));
    EXPECT_EQ(RegRead(HKEY_CURRENT_USER, kKey, "Fits"), std::string(1021, 'x') + "가");
}

}  // namespace
