#pragma once
// The ERP sandbox's errors: one table of numbers and texts, raised by kind.
// Every text starts with "ERP sandbox: " so that a message box or a log line
// says where the failure came from.
//
//   Raise(Failure::NoProcedure, {"sp_Nothing"});
//   // db::Error -2147217900 "ERP sandbox: no stored procedure \"sp_Nothing\""
#include <string>
#include <vector>

#include "platform/db/error.h"

namespace erp_sandbox {

enum class Failure {
    CannotOpen,          // a database file that SQLite cannot open
    NoDatabase,          // DATABASE= names a database the sandbox does not have
    NoDatabaseName,      // a connection string without DATABASE=
    BadDatabaseName,     // DATABASE= holding a path
    NoProcedure,         // exec of a procedure nobody registered
    NoPosSelectMode,     // Sp_POS_Select with an unknown @mode
    ArgumentCount,       // a procedure called with the wrong number of arguments
    UnknownCompany,      // a procedure called for a company the database lacks
    UndeclaredVariable,  // @variable used without a declaration
    CallInBatch,         // exec after variable declarations
    BadCall,             // a procedure call whose arguments cannot be read
    CannotRewrite,       // T-SQL the rewriter cannot turn into SQLite
    Sqlite,              // SQLite's own message (number by its result code)
    ConvertStyle,        // convert(varchar, date, style) with an unknown style
    ConvertType,         // convert to a type the sandbox does not know
    ConversionFailed,    // a text that does not convert to a number
    InvalidLength,       // Left / Right with a negative length
    NotADate,            // a text read as a date that has no date's shape
    DateOutOfRange,      // a date with an impossible month, day or time
    Timeout,             // a statement stopped by its time limit
    NulOutsideText,      // a NUL character outside any text literal
    InStatement,         // any of the above, with the statement that failed
};

// The text of a failure without the prefix, %1, %2 ... replaced by `args`
// (for messages that SQLite passes on, which get the prefix there).
std::string FailureDetail(Failure failure, const std::vector<std::string>& args = {});
// The text of a failure, %1, %2 ... replaced by `args`.
std::string FailureText(Failure failure, const std::vector<std::string>& args = {});
// The error of a failure: its number from the table unless `number` is given.
db::Error SandboxError(Failure failure, const std::vector<std::string>& args = {}, long number = 0, long native = 0);
[[noreturn]] void Raise(Failure failure, const std::vector<std::string>& args = {});

}  // namespace erp_sandbox
