#pragma once
// Dates as SQL Server reads a text into datetime (language us_english): the
// sandbox checks them where the server would convert them -- a procedure's
// date argument, convert() and cast() to a date type -- so that an impossible
// day fails there instead of being stored as text.
//
//   TsqlDate d;
//   ReadTsqlDate("2026-12-12 10:30", d) == DateRead::Ok;   // d.hour == 10
//   ReadTsqlDate("2026-13-45", d) == DateRead::OutOfRange;
//   CheckDateArgument("Moriq_Sp_Acct_Account_Insert", "2026-13-45");   // throws db::Error
//
// Shapes read: "yyyy-mm-dd", "yyyy/mm/dd", "yyyy.mm.dd", "yyyymmdd" and
// "mm/dd/yyyy", each optionally followed by a blank (or "T") and
// "hh:mm[:ss[.fff]]"; blanks at either end are ignored. An empty text is
// 1900-01-01, as on the server. Years 1753 to 9999 (the datetime range).
#include <string>
#include <string_view>

namespace erp_sandbox {

struct TsqlDate {
    int year = 1900, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
};

enum class DateRead { Ok, NotADate, OutOfRange };

DateRead ReadTsqlDate(std::string_view text, TsqlDate& out);

// "yyyy-mm-dd" or "yyyy-mm-dd hh:mm:ss.fff".
std::string TsqlDateText(const TsqlDate& d, bool withTime);

// Raises the server's conversion failure, naming `where` (a procedure or a
// function), unless `value` reads as a date. NULL is passed as "" by the
// callers that allow it.
void CheckDateArgument(const std::string& where, std::string_view value);

}  // namespace erp_sandbox
