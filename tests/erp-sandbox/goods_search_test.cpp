// The code finder's goods search with the goods-code condition in front
// (goods_search.h) against the same statement without it, on the demo
// company and a few goods at the edges: every text a cashier might type
// answers the same rows in the same order both ways.
#include <gtest/gtest.h>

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
    }
};

TEST_F(SandboxGoodsSearch, AnswersTheRowsOfThePlainStatement) {
    const std::vector<std::string> texts = {
        "8801000000012", "880100000", "88010", "0001", "7701",  "xb-77", "XB",    "7702",      "-",
        "대한",          "식품",      "[세일", "세일]", "O'N",   "o'neil", "",      " ",     "%",         "_",
        "[",             "]",         "^",     "7703",  "zzzz",  "상",     "8801000000012 ", "A05005"};
    const std::vector<std::string> columns = {"A.Barcode", "G.G_Code", "G.G_Name", "G.G_OnCode"};
    erp_sandbox::SqliteDb company(dir.path() / "Moriq_pelmardoxi.sqlite", false);
    int rowsSeen = 0;
    for (const auto& column : columns)
        for (const auto& text : texts) {
            const std::string sql = FinderStatement(column, text);
            const std::string fast = erp_sandbox::WithGoodsCandidates(sql);
            ASSERT_NE(fast, sql) << "the fast path was not taken for " << sql;
            const auto want = Rows(company.Query(erp_sandbox::RewriteTsql(sql)));
            const auto got = Rows(company.Query(erp_sandbox::RewriteTsql(fast)));
            EXPECT_EQ(got, want) << column << " like '%" << text << "%'";
            rowsSeen += static_cast<int>(want.size());
        }
    // The table reaches rows of every kind, not only empty answers.
    EXPECT_GT(rowsSeen, 1000);
}

TEST_F(SandboxGoodsSearch, TheProgramsConnectionAnswersTheSame) {
    const std::string sql = FinderStatement("A.Barcode", "7701");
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

}  // namespace
