// The procedures of the sale screen's start-up, called with the statement
// texts the program sends, through DbSelect / DbExecute and the management
// routines.
#include <gtest/gtest.h>

#include "fixture.h"
#include "pos/foundation/cash_bank.h"
#include "pos/foundation/database.h"
#include "pos/foundation/login.h"

using sandbox_test::SandboxTest;

namespace {

// Builds one call of Sp_POS_Select for the demo company. The tail is appended as it stands, so
// each further parameter in it must bring its own leading comma, as in "   , @Sale_Place   =
// '001'". The mode is put between quotes without escaping, so a quote inside it would end the text
// early.
std::string PosSelect(const std::string& mode, const std::string& tail = "") {
    return "EXEC Sp_POS_Select        @mode         = '" + mode + "'    , @Admin_Code   = 'pelmardoxi'" + tail;
}

class SandboxProcedures : public SandboxTest {
protected:
    // Runs a query with DbSelect and answers its rows as texts.
    std::vector<std::vector<std::string>> Rows(const std::string& sql) {
        std::vector<std::vector<std::string>> rows;
        // A failing statement is recorded here but does not stop the helper. When no record set is
        // open, the caller gets an empty list, so a comparison with {} can hold while the test
        // still fails on this line.
        EXPECT_TRUE(DbSelect(sql, 100)) << vb::Err.Description;
        if (!G_AdoRs.IsOpen()) return rows;
        for (; !G_AdoRs.Eof(); G_AdoRs.MoveNext()) {
            // Each row gets an entry of its own before its fields are read, so a row with one
            // blank field comes out as {{""}} and stays distinct from no row at all, {}.
            rows.emplace_back();
            for (int i = 0; i < G_AdoRs.FieldCount(); ++i) rows.back().push_back(G_AdoRs[i].Value().TextOrEmpty());
        }
        // All texts are copied out by now. Closing here leaves nothing open for the next
        // statement, and callers of Rows must not go on reading G_AdoRs.
        G_AdoMain.Close();
        return rows;
    }
    using Rowset = std::vector<std::vector<std::string>>;
};

TEST_F(SandboxProcedures, PosSelectModes) {
    struct Case {
        const char* name;
        std::string sql;
        Rowset rows;
    };
    // Two kinds of "nothing" are told apart in the expected rows. An unknown store or a store
    // without a cash account gives no row, {}, while a day without sales still gives one row whose
    // single field is blank, {{""}}.
    const Case cases[] = {
        {"system id", PosSelect("시스템아이디"), {{"9801234"}}},
        {"stores", PosSelect("사용매장"), {{"001", "데모 본점"}}},
        {"warehouses of the store",
         PosSelect("사용창고", "   , @Sale_Place   = '001'"),
         {{"101", "본사창고"}, {"102", "매장창고"}}},
        {"warehouses of an unknown store", PosSelect("사용창고", "   , @Sale_Place   = '999'"), {}},
        {"walk-in customer", PosSelect("POS용거래처"), {{"G0001"}}},
        {"closing time", PosSelect("마감시간", "   , @Sale_Place   = '001'"), {{"00:00"}}},
        {"today's sales without sales",
         PosSelect("금일판매금액0시",
                   "   , @Sale_Place   = '001'   , @user         = 'fenwadiro'   "
                   ", @startDate    = '2026-12-12'"),
         {{""}}},
        {"today's sales by business date",
         PosSelect("금일판매금액-시",
                   "   , @Sale_Place   = '001'   , @user         = 'fenwadiro'   "
                   ", @startDate    = '2026-12-12'"),
         {{""}}},
        {"cash account", " exec sp_POS_CASH_BANK_Check 'pelmardoxi', '001'", {{"1010001", "본점 현금"}}},
        {"cash account of a store without one", " exec sp_POS_CASH_BANK_Check 'pelmardoxi', '002'", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // EXPECT rather than ASSERT, so one failing mode does not hide the results of those after
        // it.
        EXPECT_EQ(Rows(c.sql), c.rows) << c.sql;
    }
}

TEST_F(SandboxProcedures, SettingsRecordHasEveryColumnTheLoaderReads) {
    ASSERT_TRUE(DbSelect(PosSelect("설정조회", "   , @Sale_Place   = '001'   , @user         = 'fenwadiro'"), 100));
    ASSERT_FALSE(G_AdoRs.Eof());
    for (const char* column : {"Goods_DisYul",
                               "Point_Yul",
                               "SpsColGuBun",
                               "GName",
                               "Gsano",
                               "GCeo",
                               "GAddr",
                               "GTel",
                               "Remk1",
                               "Remk2",
                               "Remk3",
                               "Remk4",
                               "PointUse",
                               "PosButtonGubun",
                               "Set_ChangGoCode",
                               "Card_ip",
                               "Card_Port",
                               "Termid",
                               "TermVersion",
                               "Pos_PanDanGu",
                               "PrinterKind",
                               "PortKind",
                               "Point_Gubun",
                               "Point_Location",
                               "Point_Search_Url",
                               "Point_Minus_Url",
                               "Point_Update",
                               "meachulTodayView"}) {
        // A blank value passes and only NULL fails. The columns are asked for by name, so their
        // order in the record does not matter.
        EXPECT_FALSE(G_AdoRs[column].IsNull()) << column;
    }
    // The same column is read under two spellings that differ only in case, so both have to find
    // it.
    EXPECT_EQ(G_AdoRs["CardUSe_YN"].Text(), "N");  // card use off
    EXPECT_EQ(G_AdoRs["Carduse_YN"].Text(), "N");
    // Kept in a local because the member query below replaces the record set in G_AdoRs.
    const int findLen = static_cast<int>(G_AdoRs["Member_Find_Len"].Number());
    EXPECT_NE(findLen, 14);
    EXPECT_GT(findLen, 0);
    // Every member card has that length and is not a number.
    ASSERT_TRUE(DbSelect("select Off_ID from Comm_Member where Admin_Code = 'pelmardoxi'", 100));
    for (; !G_AdoRs.Eof(); G_AdoRs.MoveNext()) {
        const std::string card = G_AdoRs[0].Text();
        EXPECT_EQ(static_cast<int>(card.size()), findLen) << card;
        // Position 0 means the very first character is no digit, which is stricter than "not a
        // number": "M123" gives 0 and passes, "1M23" gives 1 and fails, and "1234" gives npos and
        // fails.
        EXPECT_EQ(card.find_first_not_of("0123456789"), 0u) << card;
    }
}

TEST_F(SandboxProcedures, TheDemoTillPaysCardsThroughTheCardHostDouble) {
    // The demo as made (the fixture turns card use off for the other tests).
    const auto demo = dir.path() / "demo" / "ERP_Manage.sqlite";
    // Made in a folder of its own, so the fixture's databases stay as they are. One goods record
    // is enough, since only the till's settings are read here.
    ASSERT_TRUE(erp_sandbox::CreateSandbox(demo, {.goods = 1}));
    // The Scalar calls below must read the new demo, so the default backend is switched before the
    // first of them.
    db::SetDefaultBackend(erp_sandbox::MakeBackend(demo));
    EXPECT_EQ(Scalar("select CardUSe_YN + '|' + Card_ip + '|' + Card_Port from Comm_Pos_info").TextOrEmpty(),
              "Y|127.0.0.1|9000");
    // The trims make a value of blanks alone count as empty.
    EXPECT_NE(Scalar("select ltrim(rtrim(Termid)) from Comm_Pos_info").TextOrEmpty(), "");
    // The approval records carry the terminal version the requests go out with.
    EXPECT_NE(Scalar("select ltrim(rtrim(TermVersion)) from Comm_Pos_info").TextOrEmpty(), "");
}

TEST_F(SandboxProcedures, WalkInCustomerIsCreatedOnceWhenMissing) {
    // Removing the partner first gives the lookup its "missing" answer and frees the code G0001,
    // which the first insert below then takes again.
    ASSERT_TRUE(DbExecute("delete from Comm_GereaChei where GereaChei_Name = 'POS 일반소비자'", 100));
    EXPECT_EQ(Rows(PosSelect("POS용거래처")), Rowset{});
    const std::string insert =
        "exec Moriq_Sp_Comm_GereaChei_B2B_Insert "
        "'pelmardoxi' , 'POS 일반소비자', '', '', '', "
        "'', '', '0', '', '', '2026-12-12' ,''";
    // The insert procedure answers with the new code as a row, so it is run through Rows and not
    // through DbExecute.
    EXPECT_EQ(Rows(insert), (Rowset{{"G0001"}}));
    // Looked up before the second insert, while a single partner bears this name.
    EXPECT_EQ(Rows(PosSelect("POS용거래처")), (Rowset{{"G0001"}}));
    // A second partner gets the next code.
    EXPECT_EQ(Rows(insert), (Rowset{{"G0002"}}));
}

TEST_F(SandboxProcedures, OfflineCardInformationRunsWithoutRows) {
    EXPECT_TRUE(DbExecute("Exec Moriq_sp_POS_OffLine_Cardinfo_Cretate 'pelmardoxi' ", 100)) << vb::Err.Description;
    // An unknown company is an error that names the company, not a silent run that does nothing.
    EXPECT_FALSE(DbExecute("Exec Moriq_sp_POS_OffLine_Cardinfo_Cretate 'nobody' ", 100));
    EXPECT_NE(vb::Err.Description.find("nobody"), std::string::npos);
}

TEST_F(SandboxProcedures, TodaysSalesAddTheStoresSalesOfTheDay) {
    // Only the first two rows count: 15000 - 3000 = 12000, a negative amount lowering the total.
    // The 99000 belongs to the day before and the 7000 to store 002. MeaChul_date and Jumun_Date
    // are equal in each row, so this test does not show which of them selects the day.
    for (const char* row : {"('pelmardoxi', 'OT202612120001', '2026-12-12', "
                            "15000, '001', '2026-12-12', 'fenwadiro', '0')",
                            "('pelmardoxi', 'OT202612120002', '2026-12-12', "
                            "-3000, '001', '2026-12-12', 'fenwadiro', '0')",
                            "('pelmardoxi', 'OT202612110001', '2026-12-11', "
                            "99000, '001', '2026-12-11', 'fenwadiro', '0')",
                            "('pelmardoxi', 'OT202612120003', '2026-12-12', "
                            "7000, '002', '2026-12-12', 'fenwadiro', '0')"})
        ASSERT_TRUE(DbExecute(std::string("insert into Sale_MeaChulM (Admin_Code, Sl_No, "
                                          "MeaChul_date, MeaChul_Amt, "
                                          "Sale_Place, Jumun_Date, in_user, stts) values ") +
                                  row,
                              100))
            << vb::Err.Description;
    EXPECT_EQ(Rows(PosSelect("금일판매금액0시",
                             "   , @Sale_Place   = '001'   , @user         = 'fenwadiro'   , "
                             "@startDate    = '2026-12-12'")),
              (Rowset{{"12000"}}));
}

TEST_F(SandboxProcedures, UnknownModeAndProcedureAreNamed) {
    EXPECT_FALSE(DbSelect(PosSelect("없는모드"), 100));
    // vb::Err holds the latest error, so each description is checked before the next statement
    // runs.
    EXPECT_NE(vb::Err.Description.find("Sp_POS_Select has no mode '없는모드'"), std::string::npos)
        << vb::Err.Description;
    EXPECT_FALSE(DbSelect("exec sp_Nothing_Here 'a', 1", 100));
    EXPECT_NE(vb::Err.Description.find("no stored procedure \"sp_Nothing_Here\""), std::string::npos)
        << vb::Err.Description;
    // The description also carries the statement as it was sent, next to the name of the missing
    // procedure.
    EXPECT_NE(vb::Err.Description.find("exec sp_Nothing_Here 'a', 1"), std::string::npos) << vb::Err.Description;
    EXPECT_EQ(vb::Err.Number, db::kErrErrorsInCommand);
    // A bare call (no exec) of an unknown procedure is named the same way.
    EXPECT_FALSE(DbSelect("Moriq_Sp_Unknown 'a'", 100));
    EXPECT_NE(vb::Err.Description.find("\"Moriq_Sp_Unknown\""), std::string::npos);
}

TEST_F(SandboxProcedures, CashBankCheckReadsTheStoresAccount) {
    // Set by hand here, where the start-up test gets it from LoginInfoLoad.
    G_AdminCode = "pelmardoxi";
    EXPECT_TRUE(CashBankCheck("001"));
    EXPECT_EQ(G_CashBankCode, "1010001");
    EXPECT_EQ(G_CashBankName, "본점 현금");
    // A store without an account is no failure: the call still answers true. Running it after
    // store 001 shows that the code is emptied and "1010001" does not linger from the call before.
    EXPECT_TRUE(CashBankCheck("002"));
    EXPECT_EQ(G_CashBankCode, "");
}

// The machine-address check batch of the start-up, as the sale screen builds it.
std::string MacCheckBatch(const std::string& company, const std::string& login) {
    // One batch: two variables, then six selects joined into a single result, five over the user's
    // own address columns and one over the company's list.
    std::string s =
        "set nocount on  declare @Com_Code varchar(20), @user_id "
        "varchar(20)  set @Com_Code='" +
        company + "'  set @user_id='" + login + "' \r\n";
    for (int i = 1; i <= 5; ++i) {
        const std::string col = "MacAddress" + std::to_string(i);
        // A union takes its column names from its first select, so only that one needs the alias
        // under which the rows are read. Each of the five can end in "Union All" because the
        // company select follows.
        s += " select " + col + (i == 1 ? " as MacAddress" : "") +
             " from Cominfo_T_MacAddress  Where  Com_Code=@Com_Code and  "
             "user_id=@user_id and  (Lock_Kind='M' or Lock_Kind='2') and  "
             "len(rtrim(" +
             col + "))=17      Union All \r\n";
    }
    // The company's addresses come in as a whole once the user has a row with lock kind C or 2.
    // Kind M gives only the user's own addresses, C only the company's, and 2 gives both.
    s += " select MacAddress from Cominfo_M_MacAddress  Where  "
         "Com_Code=@Com_Code and  exists(select * from "
         "Cominfo_T_MacAddress where Com_Code=@Com_Code and user_id=@user_id and "
         "(Lock_Kind='C' or Lock_Kind='2')  ) ";
    return s;
}

TEST_F(SandboxProcedures, MachineAddressBatch) {
    // ManageDbSelect and ManageDbExecute work on the management connection, which this test opens
    // and closes itself.
    G_AdoManage.Open(G_ConnManage);
    auto addresses = [&] {
        ManageDbSelect(MacCheckBatch("pelmardoxi", "fenwadiro"), 100);
        std::vector<std::string> got;
        for (; !G_AdoRs.Eof(); G_AdoRs.MoveNext()) got.push_back(G_AdoRs["MacAddress"].Text());
        return got;
    };
    EXPECT_EQ(addresses(), std::vector<std::string>{});  // the demo user is not restricted
    // The first address has two trailing blanks: rtrim brings it to 17 characters, so it passes,
    // yet it is returned with its blanks. The second has 16 characters and drops out, the third
    // passes, and columns 4 and 5 are left unset and give nothing.
    ManageDbExecute(
        "insert into Cominfo_T_MacAddress (Com_Code, user_id, "
        "Lock_Kind, MacAddress1, MacAddress2, "
        "MacAddress3) values ('pelmardoxi', 'fenwadiro', 'M', "
        "'00:11:22:33:44:55  ', '00:11:22:33:44:5', "
        "'AA:BB:CC:DD:EE:FF')",
        100);
    // Present from here on, but kept out of the first result below because the user's lock kind is
    // still M.
    ManageDbExecute(
        "insert into Cominfo_M_MacAddress (Com_Code, MacAddress) "
        "values ('pelmardoxi', '12:34:56:78:9A:BC')",
        100);
    EXPECT_EQ(addresses(), (std::vector<std::string>{"00:11:22:33:44:55  ", "AA:BB:CC:DD:EE:FF"}));
    ManageDbExecute("update Cominfo_T_MacAddress set Lock_Kind = '2'", 100);
    // Two addresses of the user and one of the company.
    EXPECT_EQ(addresses().size(), 3u);
    ManageDbExecute("update Cominfo_T_MacAddress set Lock_Kind = 'C'", 100);
    EXPECT_EQ(addresses(), std::vector<std::string>{"12:34:56:78:9A:BC"});
    G_AdoManage.Close();
}

}  // namespace

namespace {

// The statements of the sale screen's start-up, in their order, as the
// logged-in demo user sends them: none fails.
TEST_F(SandboxProcedures, StartUpStatementsRunWithoutAFailure) {
    // The server, the database login and the command line are set before LoginInfoLoad, and the
    // company, login, store and user codes are used only after it, so the statements below carry
    // what the login put there.
    G_Server1 = G_Server2 = "127.0.0.1,1533";
    G_DbUser = "sa";
    G_DbPass = "plumtree284";
    sys::SetCommand("Tovla_Run_Probe");
    LoginInfoLoad();

    G_AdoManage.Open(G_ConnManage);
    ManageDbSelect(MacCheckBatch(G_AdminCode, G_LoginID), 100);
    EXPECT_TRUE(G_AdoRs.Eof());
    G_AdoManage.Close();

    // Each fragment starts with its own comma, so the calls below can append the store alone or
    // the store and the user together.
    const std::string store = "   , @Sale_Place   = '" + G_SalePlaceCode + "'";
    const std::string user = "   , @user         = '" + G_UserID + "'";
    EXPECT_TRUE(DbExecute("Exec Moriq_sp_POS_OffLine_Cardinfo_Cretate '" + G_AdminCode + "' ", 100));
    EXPECT_EQ(Rows(PosSelect("시스템아이디")), (Rowset{{"9801234"}}));
    ASSERT_TRUE(DbSelect(PosSelect("설정조회", store + user), 100));
    EXPECT_EQ(G_AdoRs["Member_Find_Len"].Value(), db::Value(10));
    // Closed by hand because this query does not go through Rows.
    G_AdoMain.Close();
    EXPECT_EQ(Rows(PosSelect("마감시간", store)), (Rowset{{"00:00"}}));
    EXPECT_EQ(Rows(PosSelect("사용매장")).size(), 1u);
    EXPECT_EQ(Rows(PosSelect("사용창고", store)).size(), 2u);
    EXPECT_EQ(Rows(PosSelect("POS용거래처")), (Rowset{{"G0001"}}));
    EXPECT_EQ(Rows(PosSelect("금일판매금액0시", store + user + "   , @startDate    = '2026-12-12'")), (Rowset{{""}}));
    EXPECT_TRUE(CashBankCheck(G_SalePlaceCode));
    EXPECT_EQ(G_CashBankCode, "1010001");

    // Also covers calls whose result is not looked at above, such as ManageDbSelect.
    EXPECT_EQ(FailedStatements(), "");
    // The machine-address batch begins with "set nocount on", so this line in the log shows that
    // it really ran, and on the management database.
    EXPECT_NE(Log().find("[ERP_Manage] ok: set nocount on"), std::string::npos) << Log();
}

}  // namespace
