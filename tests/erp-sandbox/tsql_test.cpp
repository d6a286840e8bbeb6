// The T-SQL shapes the program sends, run on the sandbox with SQL Server's
// meaning: one row per shape, the value the program reads back.
#include <gtest/gtest.h>

#include "erp-sandbox/tsql_functions.h"
#include "erp-sandbox/tsql_rewrite.h"
#include "fixture.h"

using sandbox_test::SandboxTest;

namespace {

// One row of a table of statements: ExpectAnswers runs `sql` and holds the single value it reads
// back against `expected`. LikePatterns declares a struct of the same name inside its own body,
// which hides this one there.
struct Case {
    // Shown as the trace of a failing row, so it should tell the row apart from its neighbours.
    const char* name;
    const char* sql;
    // Filled from a plain number or a text in the tables, so a count is written 1 and a name "abc"
    // without naming the type.
    db::Value expected;
};

// The tables of this fixture go through the whole path of a statement on an open database, while
// the SandboxRewrite and SandboxFunctions tests further down call the rewrite, the compare and
// LIKE directly. When a row here fails, those show whether the text of the statement or the
// function behind it is at fault.
class SandboxTsql : public SandboxTest {
protected:
    // Each case's statement answers its value; one that cannot run is a
    // failure naming it, and the rest still run.
    template <size_t N>
    void ExpectAnswers(const Case (&cases)[N]) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Declared outside the try so that the compare can stand after it: only a statement
            // that answered gets that far.
            db::Value got;
            try {
                got = Scalar(c.sql);
            } catch (const vb::Error& e) {
                // ADD_FAILURE records the failure without leaving the method, and the `continue`
                // then skips the compare, which would report the same row a second time against an
                // empty `got`. Only vb::Error is caught; another kind of exception leaves the loop
                // and the rows after it do not run.
                ADD_FAILURE() << c.sql << ": " << e.description;
                continue;
            }
            EXPECT_EQ(got, c.expected) << c.sql;
        }
    }
};

// The two updates must run before the table, since some of its rows read what they store. The
// counts rest on the fixture's members M000001 to M000005: 'M00000[^1-3]' answers 2 because only
// M000004 and M000005 are left. The getdate() rows expect 2026-12-12 10:30:15, so they hold only
// while the sandbox's clock stands at that moment.
TEST_F(SandboxTsql, StatementsAnswerAsSqlServerWould) {
    // A goods name with a bracket, for the code finder's "[[]" escape.
    Execute(
        "update Comm_Goods set G_Name = '[세일] 생수' where G_Code = "
        "'9801234000016'");
    // A code kept with its trailing blanks.
    Execute(
        "update Comm_CodeX set Code = '102   ' where Kind = '010' and Code = "
        "'102'");
    // Rows that are easy to misread: for the goods name '[세일] 생수', '%[[]세일]%' matches because
    // "[[]" is a class holding only "[" and the later "]" stands for itself. '[세일] 생수%' starts
    // with a class that takes one character, 세 or 일, while the name starts with "[", so it answers
    // 0. len('ab' + '  ' + 'c') is 5, because blanks followed by a letter are not trailing.
    const Case cases[] = {
        // Text compares ignore letter case and trailing blanks.
        {"lower-case key", "select count(*) from Comm_Member where MID = 'm000001'", 1},
        {"trailing blanks in the literal", "select count(*) from Comm_Member where MID = 'M000001   '", 1},
        {"trailing blanks in the column", "select count(*) from Comm_CodeX where Kind = '010' and Code = '102'", 1},
        {"an expression compared with a text", "select count(*) from Comm_Member where rtrim(MID) = 'm000001'", 1},
        {"two texts compared", "select case when 'A' = 'a  ' then 1 else 0 end", 1},
        {"a text before the column", "select count(*) from Comm_Member where 'M000001 ' = upper(MID)", 1},
        {"unequal stays unequal", "select count(*) from Comm_Member where MID = 'M00000'", 0},
        {"IN compares the same way", "select count(*) from Comm_CodeX where Code in ('221  ', 'X')", 1},
        // len does not count trailing blanks; characters, not bytes.
        {"len without trailing blanks", "select len('ab  ')", 2},
        {"len of Korean text", "select len('홍길동')", 3},
        {"len of a column", "select len(rtrim(Off_ID)) from Comm_Member where MID = 'M000001'", 10},
        {"len of NULL", "select isnull(len(null), -1)", -1},
        // LIKE: % and _, case, brackets.
        {"like prefix", "select count(*) from Comm_Member where MName like '홍%'", 1},
        {"like ignores case", "select count(*) from Comm_Member where Off_ID like 'mq0000000_'", 5},
        {"bracket escape [[]", "select count(*) from Comm_Goods where G_Name like '%[[]세일]%'", 1},
        {"a bracket class is not a literal", "select count(*) from Comm_Goods where G_Name like '[세일] 생수%'", 0},
        {"bracket range", "select count(*) from Comm_Member where MID like 'M00000[1-3]'", 3},
        {"negated class", "select count(*) from Comm_Member where MID like 'M00000[^1-3]'", 2},
        // + joins texts and adds numbers.
        {"+ joins texts", "select 'a' + 'b' + 'c'", "abc"},
        {"+ joins a column and a text", "select MName + '님' from Comm_Member where MID = 'M000001'", "홍길동님"},
        {"+ adds numbers", "select 1 + 2 * 3", 7},
        {"+ adds a numeric text to a number", "select '1' + 2", 3},
        {"+ with NULL is NULL", "select isnull(null + 'a', 'null')", "null"},
        {"+ and - together", "select 10 - 2 + 5", 13},
        {"+ inside a function", "select len('ab' + '  ' + 'c')", 5},
        {"+ in a condition", "select count(*) from Comm_Member where Off_ID = 'MQ' + '00000001'", 1},
        // top n.
        {"top n", "select top 1 MID from Comm_Member order by MID desc", "M000005"},
        {"top (n)", "select count(*) from (select top (2) MID from Comm_Member) X", 2},
        {"top in a subquery",
         "select isnull((select top 1 MID from Comm_Member where MID > 'M000003' "
         "order by MID), '')",
         "M000004"},
        // isnull, ISNULL, functions.
        {"isnull of NULL", "select isnull(null, 'x')", "x"},
        {"isnull of a value keeps the value", "select isnull(5, 'x')", 5},
        {"ISNULL in capitals", "select ISNULL(ON_ID, '?') from Comm_Member where MID = 'M000001'", ""},
        {"isnull of a missing row's sum",
         "select isnull((select sum(Qty) from JeGoM where "
         "Admin_Code='pelmardoxi' and G_Code='x'), 0)",
         0},
        {"Left", "select Left('abcdef', 3)", "abc"},
        {"Right in Korean", "select Right('가나다라', 2)", "다라"},
        {"SubString", "select SubString('abcdef', 2, 3)", "bcd"},
        {"ltrim and rtrim", "select ltrim('  a') + rtrim('b  ') + 'c'", "abc"},
        {"upper", "select upper('ab')", "AB"},
        {"charindex", "select charindex('c', 'abc')", 3},
        {"getdate as yyyy-mm-dd", "select convert(varchar(10), getdate(), 120)", "2026-12-12"},
        {"getdate as yyyymmdd", "select convert(char(8), getdate(), 112)", "20261212"},
        {"getdate time", "select convert(varchar(8), getdate(), 108)", "10:30:15"},
        {"convert text to int", "select convert(int, '42')", 42},
        {"N'' texts", "select N'가' + N'나'", "가나"},
        {"dbo. and with (nolock)", "select count(*) from dbo.Comm_Member with (nolock)", 5},
        {"texts with keywords stay", "select 'select top 1 + isnull(x)'", "select top 1 + isnull(x)"},
        // case ... end is one operand of "+".
        {"case ... end + a text", "select case when 1 = 1 then 'a' end + 'c'", "ac"},
        {"a text + case ... end", "select 'x' + case when 1 = 0 then 'a' else 'b' end", "xb"},
        {"nested case + a text", "select case when 1 = 1 then case when 2 = 2 then 'p' end end + 'q'", "pq"},
        {"case ... end + a number",
         "select case MID when 'M000001' then 1 else 2 end + 10 from Comm_Member "
         "where MID = 'M000001'",
         11},
        // cast and convert to dates and other types.
        {"cast(getdate() as date)", "select cast(getdate() as date)", "2026-12-12"},
        {"convert(date, getdate())", "select convert(date, getdate())", "2026-12-12"},
        {"cast of a text as datetime", "select cast('2026-12-12' as datetime)", "2026-12-12 00:00:00.000"},
        {"cast as varchar joins", "select cast(12 as varchar(10)) + 'x'", "12x"},
        {"cast as int adds", "select cast('42' as int) + 1", 43},
        {"cast of getdate() compared with a day",
         "select case when cast(getdate() as date) = '2026-12-12' then 1 "
         "else 0 end",
         1},
        // N'...' keeps the server's compare wherever it stands.
        {"an expression compared with N''", "select count(*) from Comm_Member where rtrim(MID) = N'm000001'", 1},
        {"N'' with trailing blanks", "select case when N'A ' = 'a' then 1 else 0 end", 1},
        {"a column compared with N''", "select count(*) from Comm_Member where MID = N'm000001  '", 1},
    };
    ExpectAnswers(cases);
}

// Shapes the sandbox cannot compute as the server would fail, saying what.
TEST_F(SandboxTsql, ShapesItCannotComputeFailNamingWhy) {
    // There is no expected value here: a row passes only when its statement fails. '2026-13-45'
    // has no such month and '2026-02-30' no such day, so both are well-formed dates that are out
    // of range, while 'abc' is no date at all and must get the other message.
    const struct {
        const char* sql;
        // A piece of the error's description, searched for and not compared whole, so the wording
        // around it may change.
        const char* says;
    } cases[] = {
        {"select cast('2026-13-45' as date)", "out-of-range"},
        {"select convert(datetime, '2026-02-30 10:00')", "out-of-range"},
        {"select cast('abc' as datetime)", "conversion failed when converting 'abc' to a date"},
        {"select cast(1 as xml)", "convert to xml is not supported"},
        {"select cast(1)", "cast without"},
        {"select case when 1 = 1 then 'a'", "case without end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            // Reaching the next line means that the statement answered, which is the failure here.
            // The value is kept to show what it answered.
            const db::Value v = Scalar(c.sql);
            ADD_FAILURE() << "answered " << v.TextOrEmpty();
        } catch (const vb::Error& e) {
            EXPECT_NE(e.description.find(c.says), std::string::npos) << e.description;
            // Besides the reason, the description must hold the statement as it was sent, not its
            // rewritten form, so that whoever reads the error can find it in the program.
            EXPECT_NE(e.description.find(c.sql), std::string::npos) << e.description;
        }
    }
}

// Every statement of a batch runs, procedure calls included; the first that
// cannot run fails naming itself, and what came after it does not run.
TEST_F(SandboxTsql, EveryStatementOfABatchRunsOrTheBatchFailsNamingIt) {
    // The batches run on this connection, and Scalar then reads the tables to see which statements
    // took effect. The order matters: the later checks count on M000002 and M000003 not having
    // been renamed by the batches before.
    db::Connection c;
    c.Open(sandbox_test::kConnMain);
    // The procedure is called without "exec", which T-SQL allows for the first statement of a
    // batch. Its rows are the answer of the whole batch although an update follows, and the new
    // name read back below shows that the update ran too.
    db::Recordset rs = c.Query(
        "sp_POS_CASH_BANK_Check 'pelmardoxi', '001'; update Comm_Member set MName = '새이름' where MID = 'M000001';",
        0);
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["Bank_Code"].Value().TextOrEmpty(), "1010001");
    EXPECT_EQ(Scalar("select MName from Comm_Member where MID = 'M000001'"), db::Value("새이름"));

    // Session options first: the call after them runs.
    rs = c.Query("set nocount on; exec sp_POS_CASH_BANK_Check 'pelmardoxi', '001'", 0);
    EXPECT_EQ(rs["Bank_Code"].Value().TextOrEmpty(), "1010001");
    // A select first, then a call: both run, the select answers.
    rs = c.Query("select 'first' as x; exec sp_POS_CASH_BANK_Check 'pelmardoxi', '001'", 0);
    // Column x belongs to the select, so finding it shows that the rows of the later call did not
    // replace the first answer.
    EXPECT_EQ(rs["x"].Value().TextOrEmpty(), "first");

    try {
        // Three statements with the failing one in the middle: M000002 must be renamed, the
        // unknown procedure raises the error, and M000003 must keep its name.
        c.Execute(
            "update Comm_Member set MName = 'A' where MID = 'M000002'; exec No_Such_Procedure 'x'; "
            "update Comm_Member set MName = 'B' where MID = 'M000003'",
            0);
        // FAIL does not throw; it records the failure and returns from the test, so the checks
        // after the catch are skipped when no error came.
        FAIL() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_NE(e.description.find("no stored procedure \"No_Such_Procedure\" -- in statement: exec "
                                     "No_Such_Procedure 'x'"),
                  std::string::npos)
            << e.description;
        // M000003 appears only in the third update, so its absence shows that the error quotes the
        // failing statement and not the rest of the batch.
        EXPECT_EQ(e.description.find("M000003"), std::string::npos) << e.description;
    }
    // The update before the failure stays: a failing batch is not rolled back. A caller that needs
    // all or nothing cannot rely on the batch for it.
    EXPECT_EQ(Scalar("select MName from Comm_Member where MID = 'M000002'"), db::Value("A"));
    EXPECT_NE(Scalar("select MName from Comm_Member where MID = 'M000003'"), db::Value("B"));
    // A semicolon inside a text is no statement end.
    EXPECT_EQ(Scalar("select 'a;b' + ';'"), db::Value("a;b;"));
    // Four pieces go in and two come out. The blank between the second and third semicolon gives
    // no statement, nor does the comment, whose own semicolon ends nothing. The semicolon in 'a;b'
    // stays inside its text, and the statements come back without the blanks around them.
    EXPECT_EQ(erp_sandbox::SplitStatements("exec P 'a;b'; select (1); ;-- x;\n"),
              (std::vector<std::string>{"exec P 'a;b'", "select (1)"}));
}

// The same rules on the other database, reached through its own connection string: the company
// code is written in capitals and the user with a trailing blank, and the row must still be found.
TEST_F(SandboxTsql, ManagementDatabaseComparesTheSameWay) {
    EXPECT_EQ(Scalar("select User_Name from Cominfo_T where Com_Code = "
                     "'PELMARDOXI' and user_id = 'fenwadiro '",
                     sandbox_test::kConnManage),
              db::Value("데모 판매원"));
}

// The texts are compared exactly, blanks included. Where "top 1" and "with (nolock)" are taken
// out, the blanks on both sides stay, hence the double ones, and the row limit moves to the end as
// "limit 1". N'A' loses its N and gains the TSQL collation, which keeps the server's compare for
// it.
TEST(SandboxRewrite, TopPlusAndFunctionsBecomeSqlite) {
    EXPECT_EQ(erp_sandbox::RewriteTsql("select top 1 isnull(Name,'') + '-' from "
                                       "dbo.T with (nolock) where Code = N'A'"),
              "select  tsql_add(ifnull(Name,''), '-') from T  where Code = "
              "'A' collate TSQL limit 1 ");
    // A type name turns into a text argument, 'date', and the whole case ... end becomes the first
    // operand of tsql_add. Splitting at the "+" without regard to "end" would break the case
    // apart.
    EXPECT_EQ(erp_sandbox::RewriteTsql("select cast(getdate() as date), case when a = 1 then 'x' end + 'y'"),
              "select tsql_convert('date',tsql_getdate()), tsql_add(case when a = 1 then 'x' end, 'y')");
    // A LIKE pattern and its brackets pass through untouched; they are read when the statement
    // runs.
    EXPECT_EQ(erp_sandbox::RewriteTsql("select a from T where b like '[[]%' order by a"),
              "select a from T where b like '[[]%' order by a");
}

// Statements that differ in their literals only rewrite alike: the rewrite
// of the shape with its literals put back is the statement's own rewrite,
// whatever the literals hold (quotes, marks' digits, semicolons, comments'
// and names' quote characters).
TEST(SandboxRewrite, TheShapeWithItsLiteralsPutBackRewritesAsTheStatement) {
    // Each statement puts quote characters where a simple scan would go wrong: a doubled quote in
    // 'it''s', a name in brackets or double quotes that holds one, and comments that hold quoted
    // words. Literals such as '0', '1' and '12' would show a mark's digits being mistaken for a
    // value.
    const char* const statements[] = {
        "select top 1 isnull(Name,'') + '-' from dbo.T with (nolock) where Code = N'A'",
        "select a from T where b like '%it''s 0%' or c like N'[[]%;--' order by a",
        "select cast('2026-12-12' as date), convert(varchar(10), '0', 120) + 'x'",
        "select top (5) a + ' -- no comment' from [T 'x'] /* 'not a literal' */ where \"c'\" = '1'",
        "select case when a = '' then 'x' end + 'y', '1', '12', '0' from T -- 'tail'",
        "select G.G_Code from Comm_Goods G where G.G_Code in ('8801000000017', '8801000000024')",
    };
    for (const char* sql : statements) {
        SCOPED_TRACE(sql);
        const auto shape = erp_sandbox::ShapeOf(sql);
        ASSERT_TRUE(shape.has_value());
        // Some of these statements hold the literal '1'. Finding it in the shape would mean that a
        // value was left in place, and statements differing only there would no longer share one
        // shape.
        EXPECT_EQ(shape->text.find("'1'"), std::string::npos);
        // The order is the point: the shape is rewritten first and the literals go in afterwards,
        // so that one rewrite can serve many statements. The result must equal the direct rewrite
        // below character for character.
        const auto whole = erp_sandbox::WithLiterals(erp_sandbox::RewriteTsql(shape->text), shape->literals);
        ASSERT_TRUE(whole.has_value());
        EXPECT_EQ(*whole, erp_sandbox::RewriteTsql(sql));
    }
    // Texts the shape cannot be taken from, and shapes whose marks were lost.
    EXPECT_FALSE(erp_sandbox::ShapeOf("select 'open").has_value());
    // A text or comment left open has no end to cut at, and a literal holding the byte 0x01 is
    // refused as well. ShapeOf then answers nothing, so a caller must check its result before
    // using it.
    EXPECT_FALSE(erp_sandbox::ShapeOf("select a /* open").has_value());
    EXPECT_FALSE(erp_sandbox::ShapeOf(std::string("select '\x01'")).has_value());
    const auto two = erp_sandbox::ShapeOf("select 'a', 'b'");
    ASSERT_TRUE(two.has_value());
    // Two literals but no place for them in the text: the answer is nothing, not a statement that
    // silently drops its values. The last check is the opposite case, two places and a single
    // literal.
    EXPECT_FALSE(erp_sandbox::WithLiterals("select 1", two->literals).has_value());
    const auto swapped = erp_sandbox::ShapeOf("select 'b', 'a'");
    EXPECT_FALSE(erp_sandbox::WithLiterals(swapped->text, {two->literals[0]}).has_value());
}

// SQLite's limit takes a number of rows, not a share of them, so this shape cannot become a limit
// as "top n" does. The rewrite itself throws, before a database is involved.
TEST(SandboxRewrite, ShapesItCannotRunAreNamed) {
    try {
        erp_sandbox::RewriteTsql("select top 10 percent a from T");
        FAIL() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_NE(e.description.find("top ... percent"), std::string::npos) << e.description;
    }
}

// Calls the matcher directly with UTF-8 texts, so a failure here cannot come from the rewrite or
// the database.
TEST(SandboxFunctions, LikePatterns) {
    struct Case {
        const char* text;
        const char* pattern;
        bool match;
    };
    // The pieces between "%" must be found one after the other without sharing characters: "a"
    // fails '%a%a%' for want of a second a, and "ab" fails '%ab%b' because its b is already used.
    // "__" matches 생수, two characters though six bytes. In '[[]a]%' the class takes "[", a takes
    // A, "]" stands for itself and "%" takes bc.
    const Case cases[] = {
        {"abc", "abc", true},
        {"abc", "ABC", true},
        {"abc", "ab", false},
        {"abc", "abcd", false},
        {"abc", "%", true},
        {"", "%", true},
        {"", "", true},
        {"abc", "a%", true},
        {"abc", "%c", true},
        {"abc", "%b%", true},
        {"abc", "%d%", false},
        {"ab", "a%b", true},
        {"a", "a%b", false},
        {"a", "%a%a%", false},
        {"aXa", "%a%a%", true},
        {"ab", "%ab%b", false},
        {"생수 101", "%생수 1%", true},
        {"생수 101", "생수%", true},
        {"생수", "생_", true},
        {"생수", "__", true},
        {"생수", "___", false},
        {"[A]bc", "[[]a]%", true},
        {"x", "[abc]", false},
        {"b", "[abc]", true},
        {"B", "[a-c]", true},
        {"d", "[^a-c]", true},
        {"8801000000012", "%8801000000012%", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(erp_sandbox::TsqlLike(c.text, c.pattern), c.match) << c.text << " like " << c.pattern;
}

TEST(SandboxFunctions, CompareAndLikeAsSqlServer) {
    // Equal means exactly 0, while for unequal texts only the sign is checked, so callers should
    // not count on -1 or 1.
    EXPECT_EQ(erp_sandbox::TsqlCompare("OT200809060001", "ot200809060001  "), 0);
    EXPECT_LT(erp_sandbox::TsqlCompare("a", "b"), 0);
    EXPECT_TRUE(erp_sandbox::TsqlLike("[A]bc", "[[]a]%"));
    EXPECT_FALSE(erp_sandbox::TsqlLike("abc", "ab"));
    EXPECT_TRUE(erp_sandbox::TsqlLike("가나다", "_나%"));
    EXPECT_EQ(erp_sandbox::TsqlLen("ab   "), 2);
}

// Statements that differ in their literals only run one prepared statement
// with the literals bound: each answers its own rows, a column named by its
// expression keeps the literals it was written with, and a literal where
// SQLite takes no value of a statement (a column's default) still runs.
TEST_F(SandboxTsql, StatementsDifferingInLiteralsAnswerTheirOwnRowsAndNames) {
    db::Connection c;
    // One connection serves all three rounds, so the later ones can meet the statement prepared
    // for the first. A value left bound from the round before would show as the wrong MID.
    c.Open(sandbox_test::kConnMain);
    for (const char* mid : {"M000001", "M000002", "M000003"}) {
        SCOPED_TRACE(mid);
        // The literal '?1' looks like SQLite's own mark for a bound value and must come back as
        // plain text. 'it''s ' carries a doubled quote, which is a single one in the answer but
        // stays doubled in the column's name.
        db::Recordset rs = c.Query(std::string("select MID, 'it''s ' + MID, isnull(null, '?1') as Q from Comm_Member "
                                               "where MID = '") + mid + "' and MName <> ''",
                                   0);
        ASSERT_FALSE(rs.Eof());
        EXPECT_EQ(rs[0].TextOrEmpty(), mid);
        EXPECT_EQ(rs[1].TextOrEmpty(), std::string("it's ") + mid);
        // A column without an alias is named by its rewritten expression, with the literal in it
        // as written; a mark for a bound value must not show in the name. Q below has an alias and
        // keeps it.
        EXPECT_EQ(rs[1].Name(), "tsql_add('it''s ', MID)");
        EXPECT_EQ(rs[2].TextOrEmpty(), "?1");
        EXPECT_EQ(rs[2].Name(), "Q");
    }
    c.Execute("create table Literal_Default (a varchar(10) default 'x', b varchar(10))", 0);
    // Column a is left out so that it takes its default 'x'. The select after it joins that to
    // 'y', and "xy" shows that the default was stored as the literal and not as an empty value.
    c.Execute("insert into Literal_Default (b) values ('y')", 0);
    EXPECT_EQ(Scalar("select a + b from Literal_Default where b = 'y'"), db::Value(std::string("xy")));
}

// Compares and LIKE at the edges, as statements: trailing blanks, letter case,
// non-ASCII and Korean text, empty texts, patterns with [ ] _ %.
TEST_F(SandboxTsql, ComparesAndLikeAtTheEdges) {
    // Some answers worked out: '_' is byte 0x5F and 'A' folds to 'a', 0x61, so '_' > 'A' is 0.
    // 'aba' like 'ab%ba' needs at least four characters. '온' is three bytes but one character, so
    // '___' refuses it. NULL like 'a' is neither true nor false, so the case takes its else and
    // answers 0, and isnull has nothing to replace. The number 8801000 is matched as its digits,
    // which contain 010.
    const Case cases[] = {
        // = ignores trailing blanks on either side and ASCII letter case.
        {"blanks on the left", "select case when 'ab  ' = 'ab' then 1 else 0 end", 1},
        {"blanks on the right", "select case when 'ab' = 'AB   ' then 1 else 0 end", 1},
        {"leading blanks count", "select case when ' ab' = 'ab' then 1 else 0 end", 0},
        {"a blank inside counts", "select case when 'a b' = 'ab' then 1 else 0 end", 0},
        {"empty equals blanks", "select case when '' = '   ' then 1 else 0 end", 1},
        {"mixed case in a long key", "select case when 'Ot200809060001Xy' = 'oT200809060001xY ' then 1 else 0 end", 1},
        {"case of a letter past eight bytes", "select case when 'abcdefghiJ' = 'abcdefghij' then 1 else 0 end", 1},
        {"Korean compares as it is", "select case when '홍길동 ' = '홍길동' then 1 else 0 end", 1},
        {"Korean differs", "select case when '홍길동' = '홍길순' then 1 else 0 end", 0},
        {"non-ASCII letters keep their case", "select case when 'É' = 'é' then 1 else 0 end", 0},
        // < and > order texts by their folded bytes after trailing blanks go.
        {"a shorter text first", "select case when 'ab' < 'abc' then 1 else 0 end", 1},
        {"blanks do not make a text longer", "select case when 'ab   ' < 'abc' then 1 else 0 end", 1},
        {"letters ordered without case", "select case when 'B' > 'a' then 1 else 0 end", 1},
        {"'_' between the cases", "select case when '_' > 'A' then 1 else 0 end", 0},
        // LIKE: every pattern character counts; the text's trailing blanks
        // count too (as for Unicode texts).
        {"pattern blanks count", "select case when 'ab' like 'ab ' then 1 else 0 end", 0},
        {"text blanks count", "select case when 'ab ' like 'ab' then 1 else 0 end", 0},
        {"blanks matched by %", "select case when 'ab ' like 'ab%' then 1 else 0 end", 1},
        {"mixed case", "select case when 'MoRiQ' like 'mOrIq' then 1 else 0 end", 1},
        {"mixed case inside %", "select case when 'xxMoRiQxx' like '%moriq%' then 1 else 0 end", 1},
        {"non-ASCII case is not folded", "select case when 'É' like 'é' then 1 else 0 end", 0},
        {"Korean inside %", "select case when '온누리생활' like '%누리%' then 1 else 0 end", 1},
        {"Korean with _", "select case when '온누리' like '온_리' then 1 else 0 end", 1},
        {"_ is one Korean character", "select case when '온누리' like '온__' then 1 else 0 end", 1},
        {"_ is not a byte", "select case when '온' like '___' then 1 else 0 end", 0},
        {"empty text, empty pattern", "select case when '' like '' then 1 else 0 end", 1},
        {"empty text, %", "select case when '' like '%' then 1 else 0 end", 1},
        {"empty text, _", "select case when '' like '_' then 1 else 0 end", 0},
        {"text, empty pattern", "select case when 'a' like '' then 1 else 0 end", 0},
        {"%% is %", "select case when 'abc' like 'a%%c' then 1 else 0 end", 1},
        {"pieces in order", "select case when 'cab' like '%a%c%' then 1 else 0 end", 0},
        {"pieces may not overlap", "select case when 'aba' like 'ab%ba' then 1 else 0 end", 0},
        {"a class of Korean", "select case when '나' like '[가나]' then 1 else 0 end", 1},
        {"a Korean range", "select case when '다' like '[가-라]' then 1 else 0 end", 1},
        {"a range folds case", "select case when 'q' like '[A-Z]' then 1 else 0 end", 1},
        {"a negated class", "select case when 'x' like '[^a-c]' then 1 else 0 end", 1},
        {"a negated class refuses", "select case when 'B' like '[^a-c]' then 1 else 0 end", 0},
        {"[%] is a literal %", "select case when '50%' like '50[%]' then 1 else 0 end", 1},
        {"[_] is a literal _", "select case when 'a_b' like 'a[_]b' then 1 else 0 end", 1},
        {"[_] refuses another character", "select case when 'axb' like 'a[_]b' then 1 else 0 end", 0},
        {"[]] holds a ]", "select case when ']' like '[]]' then 1 else 0 end", 1},
        {"a [ without ] is a literal", "select case when 'a[b' like 'a[b' then 1 else 0 end", 1},
        {"a lone ] is a literal", "select case when 'a]' like 'a]' then 1 else 0 end", 1},
        {"[^] holds a ^", "select case when '^' like '[^]' then 1 else 0 end", 1},
        {"escape", "select case when 'a%b' like 'a!%b' escape '!' then 1 else 0 end", 1},
        {"escape refuses", "select case when 'axb' like 'a!%b' escape '!' then 1 else 0 end", 0},
        {"like with NULL", "select isnull(case when null like 'a' then 1 else 0 end, -1)", 0},
        {"a number's text", "select case when 8801000 like '%010%' then 1 else 0 end", 1},
    };
    // These rows read no table, so unlike those of StatementsAnswerAsSqlServerWould they do not
    // depend on the fixture's data.
    ExpectAnswers(cases);
}

}  // namespace
