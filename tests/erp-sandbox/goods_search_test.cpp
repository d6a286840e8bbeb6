// The code finder's goods search with the goods-code condition in front
// (goods_search.h), from the goods tables and from the goods text index,
// against the same statement without it, on the demo company and a few
// goods at the edges: every text a cashier might type answers the same rows
// in the same order every way.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "erp-sandbox/goods_search.h"
#include "erp-sandbox/sqlite.h"
#include "erp-sandbox/tsql_rewrite.h"
#include "fixture.h"

using sandbox_test::SandboxTest;

namespace {

// The text typed as the finder puts it into its like: "[" stands for itself,
// an apostrophe is doubled.
std::string Typed(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '[') out += "[[]";
        else if (c == '\'') out += "''";
        else out += c;
    }
    return out;
}

// The finder's goods statement searching `column` for `text`.
std::string FinderStatement(const std::string& column, const std::string& text) {
    const std::string t = Typed(text);
    return "select G.G_Code,ISNULL(A.Barcode, '') AS Barcode, isnull(G.G_OnCode,'') as G_OnCode, G.G_Name, "
           "isnull(G.G_stand, ''), isnull(G.G_JeaJoChe, ''),  isnull(G.G_dn3,0),  isnull(G.DaiPyo_YN,'') as "
           "DaiPyo_YN,  isnull((select sum(Qty) from JeGoM where Admin_Code=G.Admin_Code and G_Code=G.G_Code AND  "
           "  ChangGo_code = '101') ,0),  isnull(G.Point,0)   from Comm_Goods G left outer Join "
           "Comm_Goods_interCode A on A.ADmin_Code = G.Admin_code and A.G_code = G.G_code  where "
           "G.Admin_Code='pelmardoxi' and G.stts <> '9'  and (" +
           column + " like '%" + t + "%' or G_JeaJoChe like '%" + t + "%' )  order by " + column;
}

std::vector<std::vector<std::string>> Rows(const db::ResultSet& rs) {
    std::vector<std::vector<std::string>> out;
    for (const auto& row : rs.rows) {
        std::vector<std::string> texts;
        for (const auto& v : row) texts.push_back(v.IsNull() ? "<null>" : v.Text());
        out.push_back(texts);
    }
    return out;
}

class SandboxGoodsSearch : public SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        // Goods at the edges: a barcode row whose goods code differs from
        // the goods' own in letter case and trailing blanks, goods without a
        // barcode, with two, a deleted one, a maker's name with a bracket and
        // an apostrophe, no maker's name at all, and another company's goods.
        Execute(
            "insert into Comm_Goods (Admin_Code, G_Code, G_Name, G_JeaJoChe, G_dn3, stts) values "
            "('pelmardoxi', 'ABC123', '혼합 코드', '대한식품', 100, '0'), "
            "('pelmardoxi', 'NOBAR1', '바코드 없음', '[세일]상회', 200, '0'), "
            "('pelmardoxi', 'TWOBAR', '두 바코드', 'O''Neil 상사', 300, '0'), "
            "('pelmardoxi', 'GONE01', '삭제 상품', '대한식품', 400, '9'), "
            "('pelmardoxi', 'NOMAKE', '제조처 없음', null, 500, '0'), "
            "('othercomp', 'ABC123', '다른 회사', '대한식품', 600, '0')");
        Execute(
            "insert into Comm_Goods_interCode (Admin_Code, G_Code, Barcode) values "
            "('PELMARDOXI ', 'abc123  ', 'XB-7701'), ('pelmardoxi', 'TWOBAR', '7702-A'), "
            "('pelmardoxi', 'TWOBAR', '7702-B'), ('pelmardoxi', 'GONE01', '7703'), "
            "('pelmardoxi', 'NOMAKE', 'xb-7704'), ('othercomp', 'ABC123', 'XB-7701')");
        // Made after the sandbox (and its text index): fullwidth digits,
        // mixed case, Korean around digits, a maker's name holding digits;
        // then a barcode deleted, one changed, a maker's name given and one
        // taken away.
        Execute(
            "insert into Comm_Goods (Admin_Code, G_Code, G_Name, G_JeaJoChe, G_dn3, stts) values "
            "('pelmardoxi', 'WIDE01', '전각 숫자', '７７０１상회', 100, '0'), "
            "('pelmardoxi', 'MIXED1', '대소문자', 'MaKer-7709 Co', 100, '0'), "
            "('pelmardoxi', 'KOREA1', '한글 바코드', '상사7701가', 100, '0'), "
            "('pelmardoxi', 'DIGMAK', '숫자 제조처', '88010 제조', 100, '0')");
        Execute(
            "insert into Comm_Goods_interCode (Admin_Code, G_Code, Barcode) values "
            "('pelmardoxi', 'WIDE01', '８８０１７７０１'), ('pelmardoxi', 'MIXED1', 'xB-77aB'), "
            "('pelmardoxi', 'KOREA1', '바코드7705끝'), ('pelmardoxi', 'TWOBAR', '7702-C')");
        Execute("delete from Comm_Goods_interCode where Admin_Code = 'pelmardoxi' and Barcode = '7702-B'");
        Execute("update Comm_Goods_interCode set Barcode = '7706-X' where Barcode = '7702-C'");
        Execute("update Comm_Goods set G_JeaJoChe = 'Maker 7707' where G_Code = 'NOMAKE'");
        Execute("update Comm_Goods set G_JeaJoChe = null where G_Code = 'DIGMAK'");
    }
};

// Whether the statement reads the goods text index.
bool Indexed(const std::string& sql) { return sql.find("Goods_Text_Index") != std::string::npos; }

TEST_F(SandboxGoodsSearch, AnswersTheRowsOfThePlainStatement) {
    const std::vector<std::string> texts = {
        "8801000000012", "880100000", "88010", "0001", "7701",  "xb-77", "XB",    "7702",      "-",
        "대한",          "식품",      "[세일", "세일]", "O'N",   "o'neil", "",      " ",     "%",         "_",
        "[",             "]",         "^",     "7703",  "zzzz",  "상",     "8801000000012 ", "A05005",
        // reaching the new, changed and deleted goods above
        "XB-77A", "xb-77ab", "7705", "7702-B", "7702-C", "7706-x", "maker", "MAKER 7707", "7709", "88010", "0 제조",
        "７７０", "770", "77", "A", "-77", "ker-7", "DIG", "WIDE",
        // the last 6 characters found, the whole text not
        "9901000000012", "YB-7701"};
    const std::vector<std::string> columns = {"A.Barcode", "G.G_Code", "G.G_Name", "G.G_OnCode"};
    erp_sandbox::SqliteDb company(dir.path() / "Moriq_pelmardoxi.sqlite", false);
    int rowsSeen = 0;
    for (const auto& column : columns)
        for (const auto& text : texts) {
            const std::string sql = FinderStatement(column, text);
            const std::string fast = erp_sandbox::WithGoodsCandidates(sql);
            ASSERT_NE(fast, sql) << "the fast path was not taken for " << sql;
            EXPECT_FALSE(Indexed(fast));
            const std::string indexed = erp_sandbox::WithGoodsCandidates(sql, true);
            // The index answers barcode searches for 3+ ASCII letters, digits or "-".
            const bool indexable = column == "A.Barcode" && text.size() >= 3 &&
                                   text.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz"
                                                          "ABCDEFGHIJKLMNOPQRSTUVWXYZ-") == std::string::npos;
            EXPECT_EQ(Indexed(indexed), indexable) << indexed;
            if (!indexable) {
                EXPECT_EQ(indexed, fast);
            }
            const auto want = Rows(company.Query(erp_sandbox::RewriteTsql(sql)));
            EXPECT_EQ(Rows(company.Query(erp_sandbox::RewriteTsql(fast))), want)
                << column << " like '%" << text << "%'";
            EXPECT_EQ(Rows(company.Query(erp_sandbox::RewriteTsql(indexed))), want)
                << column << " like '%" << text << "%' from the index";
            rowsSeen += static_cast<int>(want.size());
        }
    // The table reaches rows of every kind, not only empty answers.
    EXPECT_GT(rowsSeen, 1000);
}

TEST_F(SandboxGoodsSearch, TheProgramsConnectionAnswersTheSame) {
    const std::string sql = FinderStatement("A.Barcode", "XB-7701");
    erp_sandbox::SqliteDb company(dir.path() / "Moriq_pelmardoxi.sqlite", false);
    const auto want = Rows(company.Query(erp_sandbox::RewriteTsql(sql)));
    ASSERT_EQ(want.size(), 1u);
    db::Connection c;
    c.Open(sandbox_test::kConnMain);
    db::Recordset rs = c.Query(sql, 0);
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs[0].TextOrEmpty(), "ABC123");
    EXPECT_EQ(rs[1].TextOrEmpty(), "XB-7701");
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
}

// The G_Codes the program's connection finds for a barcode search.
std::vector<std::string> FoundCodes(const std::string& text) {
    db::Connection c;
    c.Open(sandbox_test::kConnMain);
    db::Recordset rs = c.Query(FinderStatement("A.Barcode", text), 0);
    std::vector<std::string> codes;
    for (; !rs.Eof(); rs.MoveNext()) codes.push_back(rs[0].TextOrEmpty());
    return codes;
}

// A text every barcode holds (the demo's barcodes all begin with "88010")
// is searched without the index, which would read every goods for it; a
// text found in a few barcodes still reads the index. Either way the rows
// are those of the plain statement (checked above for both forms).
TEST_F(SandboxGoodsSearch, TheIndexIsReadOnlyForATextThatNarrowsTheGoods) {
    erp_sandbox::SqliteDb company(dir.path() / "Moriq_pelmardoxi.sqlite", false);
    const auto narrows = [&](const std::string& text) { return erp_sandbox::GoodsTextIndexNarrows(company, text); };
    const struct {
        const char* typed;
        bool indexed;
    } cases[] = {{"88010", false}, {"880100", false}, {"8801000000012", true}, {"XB-7701", true}, {"zzzz", true}};
    for (const auto& c : cases) {
        const std::string sql = FinderStatement("A.Barcode", c.typed);
        const std::string searched = erp_sandbox::WithGoodsCandidates(sql, true, narrows);
        EXPECT_EQ(Indexed(searched), c.indexed) << c.typed;
        if (!c.indexed) {
            EXPECT_EQ(searched, sql) << c.typed;
        }
    }
    // The program's connection takes the same road: "88010" lists every
    // goods of the company whose barcode holds it.
    const auto all = Rows(company.Query(erp_sandbox::RewriteTsql(FinderStatement("A.Barcode", "88010"))));
    EXPECT_GT(all.size(), 900u);
    EXPECT_EQ(FoundCodes("88010").size(), all.size());
}

// Goods the till registers itself (a discount line's goods) are found at
// once, and a barcode taken away is no longer.
TEST_F(SandboxGoodsSearch, GoodsRegisteredThroughTheProgramAreFound) {
    ASSERT_TRUE(FoundCodes("5550001").empty());
    Execute("insert into Comm_Goods (Admin_Code, G_Code, G_Name, G_JeaJoChe, G_dn3, stts) values "
            "('pelmardoxi', 'DC0001', '할인', 'Till', -500, '0')");
    Execute("insert into Comm_Goods_interCode (Admin_Code, G_Code, Barcode) values "
            "('pelmardoxi', 'DC0001', 'DC-5550001')");
    EXPECT_EQ(FoundCodes("5550001"), std::vector<std::string>{"DC0001"});
    EXPECT_EQ(FoundCodes("dc-555"), std::vector<std::string>{"DC0001"});
    Execute("delete from Comm_Goods_interCode where Barcode = 'DC-5550001'");
    EXPECT_TRUE(FoundCodes("5550001").empty());
}

// What a company sandbox made before the goods text index lacks.
const char* const kDropTextIndex =
    "drop trigger Comm_Goods_interCode_Text_Added; drop trigger Comm_Goods_interCode_Text_Removed; "
    "drop trigger Comm_Goods_interCode_Text_Changed; drop trigger Comm_Goods_Text_Added; "
    "drop trigger Comm_Goods_Text_Removed; drop trigger Comm_Goods_Text_Changed; "
    "drop table Goods_Text_Index; drop table Goods_Text";

// A company sandbox made before the goods text index gets it when the
// program first opens it, filled from the goods already there.
TEST_F(SandboxGoodsSearch, AnOlderSandboxGetsTheIndexWhenOpened) {
    const auto file = dir.path() / "Moriq_pelmardoxi.sqlite";
    const auto older = dir.path() / "older.sqlite";
    std::filesystem::copy_file(file, older);
    {
        erp_sandbox::SqliteDb db(older, false);
        db.Script(kDropTextIndex);
        // Goods registered while there was no index.
        db.Run("insert into Comm_Goods_interCode (Admin_Code, G_Code, Barcode) values "
               "('pelmardoxi', 'NOBAR1', 'OLD-4440001')");
    }
    // The file replaced, as a sandbox made anew: the program opens it afresh.
    std::filesystem::rename(older, file);
    EXPECT_EQ(FoundCodes("4440001"), std::vector<std::string>{"NOBAR1"});
    erp_sandbox::SqliteDb db(file, false);
    EXPECT_EQ(db.Query("select count(*) from sqlite_master where name = 'Goods_Text_Index'").rows[0][0],
              db::Value(1LL));
    EXPECT_TRUE(erp_sandbox::EnsureGoodsTextIndex(db));
    // The manage database has no goods: nothing is made there.
    erp_sandbox::SqliteDb manage(dir.path() / "ERP_Manage.sqlite", false);
    EXPECT_FALSE(erp_sandbox::EnsureGoodsTextIndex(manage));
    EXPECT_EQ(manage.Query("select count(*) from sqlite_master where name like 'Goods_Text%'").rows[0][0],
              db::Value(0LL));
}

// Statements of any other shape go to SQLite as they came.
TEST(SandboxGoodsSearchShapes, OtherStatementsStayAsTheyAre) {
    const std::string join =
        "select G.G_Code from Comm_Goods G left outer Join Comm_Goods_interCode A on A.ADmin_Code = G.Admin_code "
        "and A.G_code = G.G_code ";
    const std::vector<std::string> statements = {
        // an "or" beside the group: the like is no longer a condition of every row
        join + "where G.Admin_Code='c' or G.stts <> '9' and (A.Barcode like '%1%' or G_JeaJoChe like '%1%') order by A.Barcode",
        join + "where G.Admin_Code='c' and G.stts <> '9' or (A.Barcode like '%1%' or G_JeaJoChe like '%1%') order by A.Barcode",
        // the two likes search different texts
        join + "where G.Admin_Code='c' and (A.Barcode like '%1%' or G_JeaJoChe like '%2%') order by A.Barcode",
        // another join condition
        "select G.G_Code from Comm_Goods G left outer Join Comm_Goods_interCode A on A.ADmin_Code = G.Admin_code "
        "where G.Admin_Code='c' and (A.Barcode like '%1%' or G_JeaJoChe like '%1%') order by A.Barcode",
        // the company of another alias
        join + "where A.Admin_Code='c' and (A.Barcode like '%1%' or G_JeaJoChe like '%1%') order by A.Barcode",
        // the maker's name of the barcode table's alias
        join + "where G.Admin_Code='c' and (A.Barcode like '%1%' or A.G_JeaJoChe like '%1%') order by A.Barcode",
        // something after the order
        join + "where G.Admin_Code='c' and (A.Barcode like '%1%' or G_JeaJoChe like '%1%') order by A.Barcode desc",
        // other tables
        "select Code,Name from Comm_CodeX where Admin_Code='c' and Kind='002' and (code like '2%') order by code",
    };
    for (const auto& s : statements) EXPECT_EQ(erp_sandbox::WithGoodsCandidates(s), s);
}

// When the index cannot be made (here a table of its name is in the way)
// the database stays as it was and the search reads the goods tables.
TEST_F(SandboxGoodsSearch, WithoutTheIndexTheSearchReadsTheGoodsTables) {
    const auto file = dir.path() / "Moriq_pelmardoxi.sqlite";
    const auto older = dir.path() / "older.sqlite";
    std::filesystem::copy_file(file, older);
    {
        erp_sandbox::SqliteDb db(older, false);
        db.Script(kDropTextIndex);
        db.Script("create table Goods_Text (Note varchar(10))");
        EXPECT_FALSE(erp_sandbox::EnsureGoodsTextIndex(db));
        EXPECT_EQ(db.Query("select count(*) from sqlite_master where name like 'Goods_Text%' or name like "
                           "'%_Text_Added'").rows[0][0],
                  db::Value(1LL));
    }
    std::filesystem::rename(older, file);
    EXPECT_EQ(FoundCodes("XB-7701"), std::vector<std::string>{"ABC123"});
    Execute("insert into Comm_Goods_interCode (Admin_Code, G_Code, Barcode) values ('pelmardoxi', 'NOBAR1', 'N-3330001')");
    EXPECT_EQ(FoundCodes("3330001"), std::vector<std::string>{"NOBAR1"});
}

}  // namespace
