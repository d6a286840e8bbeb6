#pragma once
// Errors of the data layer. Every failure throws db::Error, which is a
// vb::Error carrying the number and description the program shows and tests;
// a driver's own diagnostic (SQLSTATE, native number) rides along for logs and
// tests.
#include <string>

#include "platform/vb/error.h"

namespace db {

struct Error : vb::Error {
    std::string sqlState;  // "42000", "08S01", ... ("" when not from a driver)
    long nativeError = 0;  // the driver's or server's own number
    Error(long number, std::string description, std::string state = {}, long native = 0)
        : vb::Error(number, std::move(description)), sqlState(std::move(state)), nativeError(native) {}
};

// Numbers the data layer raises, as the ADO layer numbers them.
constexpr long kErrGeneralFailure = vb::kErrGeneralFailure;  // E_FAIL: link lost, server unreachable
constexpr long kErrInvalidUseOfNull = 94;                    // reading NULL as text or number
constexpr long kErrErrorsInCommand = -2147217900L;           // syntax error, failing statement
constexpr long kErrNoSuchTable = -2147217865L;               // table or view missing
constexpr long kErrTimeout = -2147217871L;                   // the statement's time limit ran out
constexpr long kErrCanceled = -2147217842L;                  // statement canceled
constexpr long kErrIntegrityViolation = -2147217873L;        // key or constraint violated
constexpr long kErrCantConvertValue = -2147217913L;          // value does not fit or convert
constexpr long kErrAuthenticationFailed = -2147217843L;      // login refused
constexpr long kErrInvalidArgument = 3001;                   // argument of the wrong kind or range
constexpr long kErrNoCurrentRecord = 3021;                   // at BOF/EOF
constexpr long kErrItemNotFound = 3265;                      // no field of that name or position
constexpr long kErrObjectClosed = 3704;                      // object is closed
constexpr long kErrObjectOpen = 3705;                        // object is already open
constexpr long kErrProviderNotFound = 3706;                  // unknown Provider= in a connection string
constexpr long kErrConnectionUnusable = 3709;                // command on a closed or missing connection

// The data layer's own text of one of the numbers above ("" for a number that
// only a driver reports, such as kErrErrorsInCommand).
const char* ErrorText(long number);
// Throws db::Error with the number and its text:
//   if (!session_) db::Raise(db::kErrObjectClosed);
[[noreturn]] void Raise(long number);
// A connection string that cannot be read (kErrInvalidArgument, naming the fault).
[[noreturn]] void RaiseMalformedConnectionString(const std::string& what);

}  // namespace db
