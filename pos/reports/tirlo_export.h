#pragma once
// The customer sales export: the week before a picked date, the procedure
// call and the CP949 lines of the file "TirloExportCsv".
//
//   auto [from, to] = TirloWeek(vb::Date{2008, 10, 6});   // 2008-09-28 .. 2008-10-04
//   G_Sql = TirloSql(G_AdminCode, changGoCode, from, to);
//   DbSelect(G_Sql, 100);
//   TirloWriteFile(path, G_AdoRs);   // whole file or none (throws vb::Error)
//
// Each line is "604918,<g_onCode>,<saleQty>,<returnQty>,<JeGoQty>" ended by
// CR LF, in code page 949.
#include <filesystem>
#include <string>
#include <utility>

#include "platform/db/recordset.h"
#include "platform/vb/date.h"

// Sunday and Saturday of the week holding the day seven days before `picked`.
std::pair<vb::Date, vb::Date> TirloWeek(const vb::Date& picked);
// The procedure call; every argument between apostrophes.
std::string TirloSql(const std::string& adminCode, const std::string& changGoCode, const std::string& from,
                     const std::string& to);
// A quantity in plain decimal form: 12, 0, -3, 1.5.
std::string TirloNumber(double v);
// One line in UTF-8 with its CR LF.
std::string TirloLine(const std::string& onCode, double saleQty, double returnQty, double jeGoQty);
// Writes one line per remaining row of `rs` into a temporary file beside
// `target` and renames it over the target when every line is written. Any
// failure (a NULL quantity, a text without a CP949 form, a file that cannot be
// written or replaced) removes the temporary file, leaves the target as it
// was and throws vb::Error with a description.
void TirloWriteFile(const std::filesystem::path& target, db::Recordset& rs);
