// The till's procedures and tables on the sandbox, called with the statement
// texts the till screens and the daily report send: the accounting entry,
// the older float's statements, and the daily report's rows per version,
// store and day-total choice over sales, payments, till entries and floats
// written straight into the tables.
#include <gtest/gtest.h>

#include "fixture.h"
#include "pos/foundation/database.h"

using sandbox_test::SandboxTest;

namespace {

using Rowset = std::vector<std::vector<std::string>>;

// Builds the 17-argument accounting call with its odd spacing kept. The remark is pasted in as
// given, so a caller doubles apostrophes itself. The amount goes in without quotes, which lets a
// test pass a number or a quoted text such as 'abc' through the same helper.
std::string Entry(const std::string& kind, const std::string& remark, const std::string& amount,
                  const std::string& day = "2026-12-12") {
    return " Moriq_Sp_Acct_Account_Insert 'pelmardoxi','" + day + "','B','1010001','10100','" + kind +
           "','G0001','POS 일반소비자','','','" + remark + "','', " + amount + ",'','','','demo'";
}

// The version digit becomes part of the procedure's name, so "2" and "3" call two different
// procedures with the same five arguments. The store may be a store code, "ALL" for every store or
// "NOT" for sales without one. The account may be left empty.
std::string Report(const std::string& version, const std::string& totals, const std::string& store,
                   const std::string& account) {
    return "Moriq_SP_MeaChul_DAYREPOSRT_POS_SELECT_Ver" + version + " 'pelmardoxi','2026-12-12','" + totals + "', '" +
           store + "' , '" + account + "' ";
}

// Works on two levels: Execute and Scalar fill and check the tables directly, while Rows and Fails
// send the statement under test through DbSelect and read what it leaves in the shared G_AdoRs and
// vb::Err. Since those are globals, each helper takes out what it needs before the next statement
// runs.
class TillProcedures : public SandboxTest {
protected:
    // Runs a query with DbSelect and answers the named columns of its rows.
    Rowset Rows(const std::string& sql, const std::vector<std::string>& columns) {
        Rowset rows;
        EXPECT_TRUE(DbSelect(sql, 100)) << vb::Err.Description;
        // The expectation above doesn't stop the test, so a failed select gets this far. Leaving
        // here avoids walking a recordset that isn't open and gives the caller an empty rowset to
        // compare.
        if (!G_AdoRs.IsOpen()) return rows;
        for (; !G_AdoRs.Eof(); G_AdoRs.MoveNext()) {
            rows.emplace_back();
            for (const auto& c : columns) rows.back().push_back(G_AdoRs[c].Value().TextOrEmpty());
        }
        // The values were copied as text in the loop, so the rows outlive the connection's close.
        G_AdoMain.Close();
        return rows;
    }
    // Expects the statement to fail and gives back the error text for the caller to search. The
    // text is read after the close, so closing must leave vb::Err as the failed statement set it.
    std::string Fails(const std::string& sql) {
        EXPECT_FALSE(DbSelect(sql, 100));
        G_AdoMain.Close();
        return vb::Err.Description;
    }
    // Writes one sale as the report reads it: a row per goods line, a header and a single payment
    // for the full total. The quantity is 1 throughout, so price and amount are equal. The payment
    // number is "AC" plus the slip, hence ACOT202612120001 in the expected rows.
    void Sale(const std::string& slip, const std::string& day, const std::string& time, const std::string& store,
              const std::string& member, std::vector<std::pair<std::string, int>> lines, const std::string& payKind) {
        // The sequence is raised before use, so lines count from 1. The total must be complete
        // before the header and payment are written, as both carry it: 2000 + 500 gives 2500.
        int total = 0, seq = 0;
        for (const auto& [name, amt] : lines) {
            Execute(
                "insert into Sale_MeaChulT (Admin_Code, Sl_No, Seq, G_name, G_Stand, G_Price, G_Qty, Amt) values "
                "('pelmardoxi', '" +
                slip + "', " + std::to_string(++seq) + ", '" + name + "', 'std', " + std::to_string(amt) + ", 1, " +
                std::to_string(amt) + ")");
            total += amt;
        }
        Execute(
            "insert into Sale_MeaChulM (Admin_Code, Sl_No, MeaChul_date, user_id, User_name, MeaChul_Amt, "
            "Sale_Place, in_date) values ('pelmardoxi', '" +
            slip + "', '" + day + "', '" + member + "', '" + (member.empty() ? "" : "홍길동") + "', " +
            std::to_string(total) + ", '" + store + "', '" + day + " " + time + "')");
        Execute(
            "insert into Acct_IpJi_Info (Admin_Code, ac_no, ac_date, sl_no, subul_kind, hap_amt, in_date) values "
            "('pelmardoxi', 'AC" +
            slip + "', '" + day + "', '" + slip + "', '" + payKind + "', " + std::to_string(total) + ", '" + day + " " +
            time + "')");
    }
    // Writes a till entry past the accounting procedure, so the test picks the moment it was
    // booked. The booking date is the first ten characters of `when`, which must therefore start
    // with yyyy-mm-dd.
    void Till(const std::string& account, const std::string& kind, int amount, const std::string& when) {
        Execute(
            "insert into Acct_Account (Admin_Code, KL_No, KL_Date, Bank_Code, Account_Code, DC_Gubun, Remk, Amt, "
            "in_date) values ('pelmardoxi', 'KLT" +
            std::to_string(++tillEntries) + "', '" + when.substr(0, 10) + "', '" + account + "', '10100', '" + kind +
            "', 'POS till', " + std::to_string(amount) + ", '" + when + "')");
    }
    // Two stores with their cash accounts; sales of the day in each and one
    // without a store, one earlier in the month, one in the month before;
    // till entries and floats.
    void Day() {
        Execute(
            "insert into Comm_Sale_Place_M (Admin_Code, Sale_Place_Code, Sale_Place_Name, stts) values "
            "('pelmardoxi', '002', '데모 2호점', '0')");
        Execute(
            "insert into Comm_Cash_Bank (Admin_Code, Sale_Place_Code, Bank_Code, Bank_Name) values "
            "('pelmardoxi', '002', '1010002', '2호점 현금')");
        // The payment kinds return in the reports as words: 722 as 통장입금, 723 as 카드입금 and 721 as
        // 현금입금. The hours matter too, because the expected rows interleave sales and till entries
        // by time.
        Sale("OT202612120001", "2026-12-12", "10:00:00", "001", "M000001", {{"생수 1", 2000}, {"라면 2", 500}}, "722");
        Sale("OT202612120002", "2026-12-12", "11:00:00", "002", "", {{"우유 3", 3000}}, "723");
        Sale("OT202612120003", "2026-12-12", "12:00:00", "", "", {{"커피 4", 700}}, "721");
        // Earlier in the same month, so this 4000 is the balance carried into the day and also
        // counts in the month's total.
        Sale("OT202612050001", "2026-12-05", "15:00:00", "001", "", {{"과자 5", 4000}}, "721");
        // Belongs to November. If the report reached past the start of the month, the carried
        // balance would be 13000 instead of 4000.
        Sale("OT202611300001", "2026-11-30", "15:00:00", "001", "", {{"주스 7", 9000}}, "721");
        Till("1010001", "C", 100000, "2026-12-12 09:00:00");
        Till("1010001", "D", 5000, "2026-12-12 10:30:00");
        Till("1010002", "D", 2000, "2026-12-12 11:30:00");
        // Booked the day before, so no report of the 12th may list it or add it to a sum.
        Till("1010001", "C", 1, "2026-12-11 09:00:00");
        // Store 001 gets two floats on one day, and the reports are to show just the later 40000.
        // Each text holds store and amount already quoted, ready to be pasted into the values
        // list.
        for (const char* f : {"'001', '30000'", "'001', '40000'", "'002', '10000'"})
            Execute(std::string("insert into COMM_POS_SIJEA (admin_code, in_date, Sale_Place_code, S_Amt) values "
                                "('pelmardoxi', '2026-12-12', ") +
                    f + ")");
    }
    // Numbers the entries KLT1, KLT2 and so on. The framework builds a new fixture object for each
    // test, so the count restarts and the expected numbers stay fixed.
    int tillEntries = 0;
    const std::vector<std::string> kColumns{"Remk", "JNO", "ACNo", "User_Name", "MeaChul_Amt", "IpKum_Amt"};
};

TEST_F(TillProcedures, AnEntryAnswersTheDaysNextAccountingNumberAndKeepsItsRemark) {
    // The answered number is KL, the day's eight digits and a four-digit count. The second entry
    // of the 12th gets 0002, and the entry of the 13th starts again at 0001.
    EXPECT_EQ(Rows(Entry("C", "POS 당일 시재 입금", "100000"), {"KL_No"}), (Rowset{{"KL202612120001"}}));
    EXPECT_EQ(Rows(Entry("D", "POS O''Brien 식대", "5000"), {"KL_No"}), (Rowset{{"KL202612120002"}}));
    EXPECT_EQ(Rows(Entry("D", "x", "0", "2026-12-13"), {"KL_No"}), (Rowset{{"KL202612130001"}}));
    // Joins each entry's fields into one text to compare all three at once. The first reads C,
    // 1010001, 10100, 100000, the remark and demo. The cast keeps decimals out of the amount, and
    // the doubled apostrophe sent above is stored as a single one.
    EXPECT_EQ(Scalar("select group_concat(DC_Gubun || Bank_Code || Account_Code || cast(Amt as integer) || Remk || "
                     "in_user, '|') from Acct_Account")
                  .TextOrEmpty(),
              "C101000110100100000POS 당일 시재 입금demo|D1010001101005000POS O'Brien 식대demo|D1010001101000xdemo");
}

TEST_F(TillProcedures, AnEntryThatCannotBeBookedFailsAndWritesNothing) {
    // Each call has one thing wrong, so the reason found can only come from that. The last one
    // leaves out four arguments and sends 13.
    const struct {
        std::string sql, reason;
    } cases[] = {
        {Entry("X", "r", "1"), "kind 'X' is not C or D"},
        {Entry("D", "r", "'abc'"), "the amount is not a number"},
        {" Moriq_Sp_Acct_Account_Insert 'pelmardoxi','2026-12-12','B','1010001','10100','POS 메모','','',5000,'','',"
         "'','demo'",
         "expects 17 arguments, got 13"},
    };
    for (const auto& c : cases) EXPECT_NE(Fails(c.sql).find(c.reason), std::string::npos) << c.sql;
    EXPECT_EQ(Scalar("select count(*) from Acct_Account").TextOrEmpty(), "0");
}

// Every procedure taking a date reads it as the server would: an impossible
// day or a text that is no date fails naming the procedure, and nothing is
// written; the shapes the program sends pass.
TEST_F(TillProcedures, EveryProcedureTakingADateRefusesAnImpossibleOne) {
    // %D marks the one date being tried; the other dates in a statement stay valid, so a refusal
    // can only be about the marked one.
    const std::string held =
        "Moriq_Sp_SALE_MEACHULM_POS_BORYU_SAVE 'pelmardoxi','','001','fenwadiro','%D','10:00:00','POS','','',1000,'',"
        "'','','','0'";
    const std::string heldLine =
        "Moriq_Sp_SALE_MEACHULT_POS_BORYU_SAVE 'pelmardoxi','BR1','001','fenwadiro','%D','101','본사','221','판매',"
        "'8801000000012','G1','생수','1L','',1000,1000,1,'0'";
    // The order matters: the passing calls at the end pick the held order as cases[3] and the
    // payment as cases[9]. Statements with a start and an end date either appear once for each or
    // keep the second date fixed.
    const std::string cases[] = {
        Entry("C", "r", "1", "%D"),
        "Moriq_SP_MeaChul_DAYREPOSRT_POS_SELECT_Ver3 'pelmardoxi','%D','Y', '001' , '' ",
        "Moriq_SP_MeaChul_DAYREPOSRT_POS_SELECT_Ver2 'pelmardoxi','%D','Y', '001' , '' ",
        held,
        heldLine,
        "Moriq_Sp_SALE_MEACHUL_POS_BORYU_SELECT 'pelmardoxi','001','fenwadiro','%D','2026-12-12','','N'",
        "Moriq_Sp_SALE_MEACHUL_POS_BORYU_SELECT 'pelmardoxi','001','fenwadiro','2026-12-01','%D','','N'",
        "EXEC Sp_POS_Select @mode = N'매출조회', @Admin_Code = 'pelmardoxi', @Sale_Place = '001', @user = '', "
        "@startDate = '%D', @endDate = '2026-12-12', @Sl_No = ''",
        "EXEC Sp_POS_Select @mode = N'금일판매금액0시', @Admin_Code = 'pelmardoxi', @Sale_Place = '001', "
        "@user = 'fenwadiro', @startDate = '%D'",
        "Moriq_SP_ACCT_IPJI_INFO_POS_INSERT 'pelmardoxi','AC1','%D','OT1','','721','r','','','','','','',0,0,0,"
        "'demo','0'",
        "Moriq_Sp_Sale_MeaChulT_POS_Insert 'pelmardoxi','OT1','101','221','G1','8801000000012','생수','1L',1000,1,'',"
        "'','1',1000,'demo','%D'",
        "Moriq_Sp_Comm_Goods_Mall_Insert_Power 'pelmardoxi','G9','P9','할인',0,'','001','','0','%D','demo','0','','',"
        "'','N','2'",
        "exec Moriq_Sp_Comm_GereaChei_B2B_Insert 'pelmardoxi','이름','','','','','','1','','','%D',''",
        "Exec Moriq_SP_POS_Meachul_Tirlo @Admin_Code = 'pelmardoxi', @ChangGo_Code = '101', @Brand_Code = '00001', "
        "@SDate = '%D', @EDate = '2026-12-12'",
    };
    // Replaces the first %D only, in its own copy of the text. A case without the mark would throw
    // from replace.
    auto with = [](std::string sql, const std::string& day) { return sql.replace(sql.find("%D"), 2, day); };
    const char* tables[] = {"Acct_Account",   "Sale_MeaChulM_POS_BoRyu", "Sale_MeaChulT_POS_BoRyu",
                            "Acct_IpJi_Info", "Sale_MeaChulT",           "Comm_GereaChei"};
    // Puts the row counts of all listed tables into one text, so a row added to any of them
    // changes the comparison. Counts are compared with those taken beforehand, so the tables need
    // not start empty.
    auto rows = [&] {
        std::string n;
        for (const char* t : tables) n += Scalar(std::string("select count(*) from ") + t).TextOrEmpty() + " ";
        return n;
    };
    const std::string before = rows();
    for (const std::string& sql : cases) {
        SCOPED_TRACE(sql);
        EXPECT_NE(Fails(with(sql, "2026-13-45")).find("'2026-13-45' to a date resulted in an out-of-range value"),
                  std::string::npos)
            << vb::Err.Description;
        // Day 29 exists in February only in leap years. 2026 isn't one, while 2028, used below,
        // is.
        EXPECT_NE(Fails(with(sql, "2026-02-29")).find("out-of-range"), std::string::npos) << vb::Err.Description;
        EXPECT_NE(Fails(with(sql, "12th of May")).find("conversion failed when converting '12th of May' to a date"),
                  std::string::npos)
            << vb::Err.Description;
    }
    EXPECT_EQ(rows(), before);
    // The shapes the program sends, a leap day and a time of day pass.
    EXPECT_EQ(Rows(Entry("C", "r", "1", "2028-02-29"), {"KL_No"}), (Rowset{{"KL202802290001"}}));
    // Number 0001 also shows that the three refused attempts at this held order used up no number.
    EXPECT_EQ(Rows(with(cases[3], "2026-12-12"), {"Br_No"}), (Rowset{{"BR202612120001"}}));
    EXPECT_EQ(Rows(with(cases[9], "2026-12-12 10:30:15"), {"AC_NO"}), (Rowset{{"AC1"}}));
}

TEST_F(TillProcedures, TheOlderFloatsStatementsRunAsTheScreenSendsThem) {
    // A store without settings records gets a row per save.
    const std::string insert =
        "Insert into COMM_POS_SIJEA(admin_code, Sale_Place_code , in_date, S_Amt , stts) values(  'pelmardoxi', "
        "'002' , '2026-12-12', '50000' , '0')";
    EXPECT_TRUE(DbExecute(insert, 100)) << vb::Err.Description;
    // The same insert again must add a second row, not fail or replace the first.
    EXPECT_TRUE(DbExecute(insert, 100)) << vb::Err.Description;
    EXPECT_EQ(Scalar("select count(*) from COMM_POS_SIJEA where stts = '0' and S_Amt = '50000'").TextOrEmpty(), "2");
    // A store with settings records: today's float row and the records.
    Execute(
        "insert into COMM_POS_SIJEA (admin_code, Sale_Place_code, in_date, S_Amt) values ('pelmardoxi', '001', "
        "'2026-12-12', '30000')");
    // Two updates travel in one text and both must take effect. An update creates no row, so the
    // float row is inserted first, while the settings record of store 001 is already in the
    // sandbox.
    EXPECT_TRUE(
        DbExecute("Update Comm_Pos_SiJea Set S_Amt = '70000'  Where     ADmin_Code = 'pelmardoxi' and"
                  "           Sale_Place_Code = '001' and            in_date     = '2026-12-12'; Update "
                  "Comm_Pos_Info Set PosSijeaInfo='70000'  Where     admin_code='pelmardoxi' and "
                  "           SalePlaceCode = '001' ",
                  100))
        << vb::Err.Description;
    G_AdoMain.Close();
    EXPECT_EQ(Scalar("Select isnull(PosSijeainfo, 0) From Comm_Pos_Info  Where admin_code='pelmardoxi' and "
                     "       salePlaceCode='001' ")
                  .TextOrEmpty(),
              "70000");
    EXPECT_EQ(Scalar("select S_Amt from COMM_POS_SIJEA where Sale_Place_code = '001'").TextOrEmpty(), "70000");
}

TEST_F(TillProcedures, VersionThreeOfOneStoreAndItsCashAccountWithTotals) {
    Day();
    // Only sales and their payments enter the totals: the day gives 2500, and with the carried
    // 4000 the month gives 6500. The float, the deposit of 100000 and the withdrawal of 5000 are
    // listed but not summed. Store 002, its account and the sale without a store stay out.
    EXPECT_EQ(Rows(Report("3", "Y", "001", "1010001"), kColumns),
              (Rowset{
                  {"전일이월잔액", "", "", "", "4000", "4000"},
                  {"기본시제", "", "기본시제", "", "0", "40000"},  // the day's last float of the store
                  {"당일 시제입금", "KLT1", "KLT1", "", "0", "100000"},
                  {"생수 1", "OT202612120001", "", "홍길동", "2000", "0"},
                  {"라면 2", "OT202612120001", "", "홍길동", "500", "0"},
                  {"통장입금", "OT202612120001", "ACOT202612120001", "홍길동", "0", "2500"},
                  {"당일 시제출금", "KLT2", "KLT2", "", "0", "5000"},
                  {"일계", "", "", "", "2500", "2500"},
                  {"월계", "", "", "", "6500", "6500"},
              }));
}

TEST_F(TillProcedures, VersionTwoOfEveryStoreInTheOrderWrittenWithoutTotals) {
    Day();
    // Without totals the day and month rows are gone, but the carried balance stays. Each store
    // shows its own last float, then the rows follow the clock from 09:00 to 12:00 across stores.
    // This version words the till entries differently from version three.
    EXPECT_EQ(Rows(Report("2", "N", "ALL", ""), {"Remk", "JNO", "MeaChul_Amt", "IpKum_Amt"}),
              (Rowset{
                  {"전일이월잔액", "", "4000", "4000"},
                  {"기본시제", "", "0", "40000"},
                  {"기본시제", "", "0", "10000"},
                  {"당일입금 시제", "KLT1", "0", "100000"},
                  {"생수 1", "OT202612120001", "2000", "0"},
                  {"라면 2", "OT202612120001", "500", "0"},
                  {"통장입금", "OT202612120001", "0", "2500"},
                  {"당일출금", "KLT2", "0", "5000"},
                  {"우유 3", "OT202612120002", "3000", "0"},
                  {"카드입금", "OT202612120002", "0", "3000"},
                  {"당일출금", "KLT3", "0", "2000"},
                  {"커피 4", "OT202612120003", "700", "0"},
                  {"현금입금", "OT202612120003", "0", "700"},
              }));
}

TEST_F(TillProcedures, SalesWithoutAStoreAndAStoresOwnAccountsByStore) {
    Day();
    // The sale without a store stands alone: no float or till entry belongs to it, and the earlier
    // 4000 is store 001's, so nothing is carried and day and month both come to 700.
    EXPECT_EQ(Rows(Report("2", "Y", "NOT", ""), {"Remk", "MeaChul_Amt", "IpKum_Amt"}),
              (Rowset{{"전일이월잔액", "0", "0"},
                      {"커피 4", "700", "0"},
                      {"현금입금", "0", "700"},
                      {"일계", "700", "700"},
                      {"월계", "700", "700"}}));
    // Without a cash account the store's own accounts give its till entries.
    EXPECT_EQ(Rows(Report("3", "N", "002", ""), {"Remk", "MeaChul_Amt", "IpKum_Amt"}),
              (Rowset{{"전일이월잔액", "0", "0"},
                      {"기본시제", "0", "10000"},
                      {"우유 3", "3000", "0"},
                      {"카드입금", "0", "3000"},
                      {"당일 시제출금", "0", "2000"}}));
}

TEST_F(TillProcedures, ACancellingSlipsLinesReadAsCancelled) {
    Sale("OT202612120001", "2026-12-12", "10:00:00", "001", "", {{"생수 1", 2000}}, "721");
    // The cancelling slip has to fall on the report's day, or its line wouldn't be listed below.
    EXPECT_TRUE(DbSelect("Moriq_Sp_Sale_MeaChulMT_Cancel 'pelmardoxi','OT202612120001','POS'", 100))
        << vb::Err.Description;
    G_AdoMain.Close();
    const Rowset rows = Rows(Report("3", "N", "001", "1010001"), {"Remk", "MeaChul_Amt"});
    // Stops the test on a wrong count, since the next line reads the fourth row directly. The
    // cancelled line comes last, with its amount negated.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[3], (std::vector<std::string>{"매출취소 생수 1", "-2000"}));
}

TEST_F(TillProcedures, AReportCallThatCannotBeReadFails) {
    // A real day written with slashes is still refused, so the form of the date is checked as well
    // as its value.
    EXPECT_NE(Fails("Moriq_SP_MeaChul_DAYREPOSRT_POS_SELECT_Ver3 'pelmardoxi','12/12/2026','Y', '001' , '' ")
                  .find("is not yyyy-mm-dd"),
              std::string::npos);
    EXPECT_NE(Fails("Moriq_SP_MeaChul_DAYREPOSRT_POS_SELECT_Ver2 'pelmardoxi','2026-12-12','Y', '001' ")
                  .find("expects 5 arguments, got 4"),
              std::string::npos);
}

}  // namespace
