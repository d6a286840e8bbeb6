/*
 * Turns a failure kind and its arguments into the message and number of a db::Error. The kind
 * selects a row of a constant table, the row's text gets its markers filled from the arguments,
 * and the prefix is put in front where it applies. Raise throws what SandboxError builds, while
 * the two text functions give the message alone. Nothing here changes shared state, so calls need
 * no order.
 */
#include "erp-sandbox/errors.h"

namespace erp_sandbox {
namespace {

struct Entry {
    Failure failure;
    // Used when the caller of SandboxError passes 0 as the number.
    long number;
    const char* text;
};

// Rows are found by kind, not by position, so their order is free except for the first, which Find
// falls back on.
constexpr Entry kFailures[] = {
    {Failure::CannotOpen, db::kErrGeneralFailure, "cannot open %1: %2"},
    {Failure::NoDatabase, db::kErrGeneralFailure,
     "no database \"%1\" (%2 does not exist; scripts/sandbox.sh creates the "
     "sandbox)"},
    {Failure::NoDatabaseName, db::kErrGeneralFailure, "the connection string names no DATABASE"},
    {Failure::BadDatabaseName, db::kErrGeneralFailure, "bad database name \"%1\""},
    {Failure::NoProcedure, db::kErrErrorsInCommand, "no stored procedure \"%1\""},
    {Failure::NoPosSelectMode, db::kErrErrorsInCommand, "Sp_POS_Select has no mode '%1'"},
    {Failure::ArgumentCount, db::kErrErrorsInCommand, "%1 expects %2 arguments, got %3"},
    {Failure::UnknownCompany, db::kErrErrorsInCommand, "%1: unknown company '%2'"},
    {Failure::UndeclaredVariable, db::kErrErrorsInCommand, "must declare the scalar variable \"@%1\""},
    {Failure::CallInBatch, db::kErrErrorsInCommand, "a procedure call after variable declarations cannot run"},
    {Failure::BadCall, db::kErrErrorsInCommand, "cannot read the procedure call: %1"},
    {Failure::CannotRewrite, db::kErrErrorsInCommand, "cannot run this T-SQL: %1"},
    {Failure::Sqlite, db::kErrErrorsInCommand, "%1"},
    {Failure::ConvertStyle, db::kErrErrorsInCommand, "convert style %1 is not supported"},
    {Failure::ConvertType, db::kErrErrorsInCommand, "convert to %1 is not supported"},
    {Failure::ConversionFailed, db::kErrCantConvertValue, "conversion failed when converting '%1' to %2"},
    {Failure::InvalidLength, db::kErrErrorsInCommand, "invalid length parameter passed to the %1 function"},
    {Failure::NotADate, db::kErrCantConvertValue, "%1: conversion failed when converting '%2' to a date"},
    {Failure::DateOutOfRange, db::kErrCantConvertValue,
     "%1: the conversion of '%2' to a date resulted in an out-of-range value"},
    {Failure::Timeout, db::kErrTimeout, "the statement's time limit ran out"},
    {Failure::NulOutsideText, db::kErrErrorsInCommand, "a NUL character outside a text, after: %1"},
    {Failure::InStatement, db::kErrErrorsInCommand, "%1 -- in statement: %2"},
};

const Entry& Find(Failure failure) {
    for (const Entry& e : kFailures)
        if (e.failure == failure) return e;
    // A kind without a row comes out as CannotOpen, with that row's text and number, so a new
    // Failure needs a row here too.
    return kFailures[0];
}

// One pass over the template: "%1 expects %2 arguments, got %3" with {"p", "2", "3"} gives "p
// expects 2 arguments, got 3". Inserted arguments are not scanned again, so a "%1" inside a
// statement's text stays as it is.
std::string Fill(const char* text, const std::vector<std::string>& args) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (p[0] == '%' && p[1] >= '1' && p[1] <= '9') {
            const size_t i = static_cast<size_t>(p[1] - '1');
            // A marker without an argument leaves nothing in the text.
            if (i < args.size()) out += args[i];
            ++p;
        } else {
            // A '%' not followed by 1 to 9 is copied as it stands, also at the end of the text,
            // where p[1] is the closing NUL.
            out += *p;
        }
    }
    return out;
}

}  // namespace

std::string FailureDetail(Failure failure, const std::vector<std::string>& args) {
    return Fill(Find(failure).text, args);
}

std::string FailureText(Failure failure, const std::vector<std::string>& args) {
    // InStatement wraps a text that already carries the prefix.
    if (failure == Failure::InStatement) return Fill(Find(failure).text, args);
    return "ERP sandbox: " + Fill(Find(failure).text, args);
}

// InStatement has a number of its own: wrapping a Timeout keeps kErrTimeout only if the caller
// passes it as `number`.
db::Error SandboxError(Failure failure, const std::vector<std::string>& args, long number, long native) {
    return db::Error(number ? number : Find(failure).number, FailureText(failure, args), "", native);
}

void Raise(Failure failure, const std::vector<std::string>& args) {
    throw SandboxError(failure, args);
}

}  // namespace erp_sandbox
