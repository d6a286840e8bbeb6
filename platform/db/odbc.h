#pragma once
// The ODBC backend (unixODBC): the production path to SQL Server through
// FreeTDS, and to any other ODBC driver of the machine.
//
// - The connection string is translated for the local driver
//   (ToOdbcConnectionString: "SQL Server" -> the configured driver).
// - Text crosses as UTF-8 both ways (SQL_C_CHAR; FreeTDS with
//   ClientCharset=UTF-8).
// - A statement's time limit is SQL_ATTR_QUERY_TIMEOUT; opening waits at most
//   kLoginTimeoutSeconds for the server.
// - Answers are fetched whole, forward only.
// - Errors: db::Error with a number by SQLSTATE (lost link, unreachable
//   server and failed opens: kErrGeneralFailure; HYT00: kErrTimeout; syntax
//   and other statement errors: kErrErrorsInCommand, ...) and the driver's
//   message followed by " (SQLSTATE xxxxx)".
#include <string>

#include "platform/db/backend.h"

namespace db {

class OdbcBackend : public Backend {
public:
    static constexpr int kLoginTimeoutSeconds = 15;
    std::unique_ptr<Session> Open(const std::string& connectionString, const std::string& user,
                                  const std::string& password) override;
};

// How this backend types and reads a column of an ODBC SQL type (SQL_DECIMAL,
// SQL_VARCHAR, ... with the column's scale and precision as the driver
// describes it): the column's type as Field::Type answers it, and the value
// that a field's text from the driver becomes. Integers (and decimals of
// scale 0 up to 18 digits) become whole numbers, other decimals, money and
// floating point become numbers, every other type stays text; a text that
// does not read as the column's number stays text. SQL Server's money and
// decimal reach the program through FreeTDS as SQL_DECIMAL text such as
// "15000.0000", which reads as the number 15000 (and so as the text "15000").
DataType OdbcColumnType(int sqlType, int scale, unsigned long precision);
Value OdbcFieldValue(int sqlType, int scale, unsigned long precision, std::string text);

// The number the program sees for an ODBC diagnostic. `onOpen`: the
// diagnostic of a failed connect.
long ErrorNumberForSqlState(const std::string& sqlState, bool onOpen);

}  // namespace db
