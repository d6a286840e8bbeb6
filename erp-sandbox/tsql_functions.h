#pragma once
// SQL Server's meaning on SQLite, registered on every sandbox connection:
// - collation TSQL: texts compare ignoring letter case (ASCII) and trailing
//   blanks (the schema gives it to every text column);
// - like(): T-SQL LIKE with %, _, [abc], [a-z], [^a] ("[[]" is a literal "["),
//   ignoring letter case;
// - tsql_len (characters, trailing blanks not counted),
//   tsql_left, tsql_right, tsql_getdate (the program's clock),
//   tsql_convert(type text, value[, style]), tsql_add (T-SQL "+": texts join,
//   numbers add), tsql_charindex, tsql_isnumeric.
// The statement rewriter (tsql_rewrite.h) maps the T-SQL names onto these.
#include <string>
#include <string_view>

struct sqlite3;

namespace erp_sandbox {

void RegisterTsqlFunctions(sqlite3* db);
// The collation and like() alone (tsql_compare.cpp); RegisterTsqlFunctions
// registers them too.
void RegisterTsqlComparisons(sqlite3* db);

// The comparisons behind the collation and like(), for tests and procedures.
int TsqlCompare(std::string_view a, std::string_view b);
bool TsqlLike(std::string_view text, std::string_view pattern);
// Characters of a UTF-8 text without its trailing blanks.
long long TsqlLen(std::string_view text);

}  // namespace erp_sandbox
