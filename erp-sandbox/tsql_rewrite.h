#pragma once
// Rewrites one T-SQL statement as the program sends it into SQLite text of
// the same meaning (with the functions of tsql_functions.h):
//
//   RewriteTsql("select top 1 isnull(Name,'') + '-' from dbo.T with (nolock) where Code = N'A'")
//   == "select  tsql_add(ifnull(Name,''), '-') from T  where Code = 'A' collate TSQL limit 1 "
//
// - "top n" (also "top (n)") becomes a limit at the end of its select;
// - binary "+" becomes tsql_add (texts join, numbers add);
// - isnull becomes SQLite's own ifnull (the same answer: the first value
//   unless it is NULL; SQLite computes it in the statement, without a
//   function call per row); len, left, right, getdate, convert, charindex,
//   isnumeric become their tsql_ functions (convert's type becomes a text
//   argument);
// - cast(x as type) becomes tsql_convert('type', x), so that a cast to a
//   date reads a date (SQLite's own cast would read "2026-12-12" as 2026);
// - "case ... end" is one operand of "+" ("case ... end + 'c'" joins);
// - a text literal (N'..' too) beside a comparison gets "collate TSQL"
//   (SQL Server's compare also where the other side is an expression);
// - N'..' loses its N, "dbo." and "with (nolock)" go;
// - text literals, quoted names and comments are never touched.
// A shape the sandbox cannot run ("top n percent") throws db::Error naming it.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace erp_sandbox {

std::string RewriteTsql(std::string_view statement);

// A statement with each text literal replaced by a numbered mark, and the
// literals in order. The rewrite never looks inside a literal, only copies
// it, so statements that differ in their literals alone rewrite alike: the
// rewrite of the shape with the literals put back is the statement's own.
//
//   auto s = ShapeOf("select a from T where b = N'x'");
//   // s->text: "select a from T where b = N'<mark 0>'", s->literals: {"'x'"}
//   WithLiterals(RewriteTsql(s->text), s->literals) == RewriteTsql("select a from T where b = N'x'")
struct StatementShape {
    std::string text;
    std::vector<std::string_view> literals;  // into the statement ShapeOf read
};
// nullopt for a text that cannot be taken apart so (an unterminated literal,
// quoted name or comment, a byte the marks are made of).
std::optional<StatementShape> ShapeOf(std::string_view statement);
// The rewritten shape with its marks replaced by the literals; nullopt when
// the marks are not each literal once, in order (the shape is then rewritten
// as a whole statement).
std::optional<std::string> WithLiterals(std::string_view rewrittenShape, const std::vector<std::string_view>& literals);

// The first word of a statement, lower case ("" when there is none).
std::string FirstWord(std::string_view statement);

}  // namespace erp_sandbox

namespace erp_sandbox {

// A T-SQL batch of the shape the program sends: "set nocount on", variable
// declarations and "set @v = <expression>" assignments, then one statement.
//
//   Batch b = SplitBatch("set nocount on declare @c varchar(20) set @c='A' select x from T where c=@c");
//   b.declared == {"c"}; b.assignments == {{"c", "'A'"}}; b.body == "select x from T where c=@c"
// A batch with any other shape throws db::Error naming the part it cannot run.
// The body is the rest of the batch after the variables.
struct Batch {
    std::vector<std::string> declared;                             // names without "@"
    std::vector<std::pair<std::string, std::string>> assignments;  // name, expression text
    std::string body;                                              // "" when the batch has none
};
Batch SplitBatch(std::string_view statement);
// The statements of a batch: the text between the semicolons outside
// parentheses, literals and comments, trimmed; parts of blanks and comments
// only left out.
//   SplitStatements("exec P 'a;b'; select 1;") == {"exec P 'a;b'", "select 1"}
std::vector<std::string> SplitStatements(std::string_view batch);
// "[SET XACT_ABORT ON;] BEGIN TRAN; s1; s2; ...; COMMIT TRAN;": the
// statements s1, s2 ... that run as one unit (any failure undoes them all);
// nullopt for a batch of any other shape.
std::optional<std::vector<std::string>> SplitTransactionBatch(std::string_view statement);

}  // namespace erp_sandbox
