/*
 * Works out the export period, builds the procedure call and writes the rows it returns as
 * comma-separated lines. The writer starts at the recordset's current row and leaves it at the
 * end, so a second export needs a fresh query.
 */
#include "pos/reports/tirlo_export.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <system_error>

#include "platform/db/sql_text.h"
#include "platform/text/cp949.h"
#include "platform/vb/dates.h"
#include "platform/vb/error.h"
#include "platform/vb/numbers.h"

// Steps back seven days, then back to that week's Sunday, as Weekday counts Sunday as 1. Monday
// 2008-10-06 gives Monday 09-29, Weekday 2, so one day back to 09-28.
std::pair<vb::Date, vb::Date> TirloWeek(const vb::Date& picked) {
    const vb::Date d = vb::DateAdd("d", -7, vb::Date{picked.year, picked.month, picked.day});
    const vb::Date start = vb::DateAdd("d", -(vb::Weekday(d) - 1), d);
    return {start, vb::DateAdd("d", 6, start)};
}

std::string TirloSql(const std::string& adminCode, const std::string& changGoCode, const std::string& from,
                     const std::string& to) {
    return std::string("Exec Moriq_SP_POS_Meachul_Tirlo ") + " @Admin_Code   = '" + db::SqlText(adminCode) + "'" +
           ",@ChangGo_Code = '" + db::SqlText(changGoCode) + "'" + ",@Brand_Code   = '00001' " + ",@SDate        = '" +
           db::SqlText(from) + "' " + ",@EDate        = '" + db::SqlText(to) + "' ";
}

std::string TirloNumber(double v) {
    if (v == 0) return "0";
    // Below 1e15 a whole double converts exactly, so 12.0 becomes "12". Other values take the
    // shortest fixed form, with a point whatever the locale.
    if (std::trunc(v) == v && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return std::string(buf, res.ptr);
}

std::string TirloLine(const std::string& onCode, double saleQty, double returnQty, double jeGoQty) {
    return "604918," + onCode + "," + TirloNumber(saleQty) + "," + TirloNumber(returnQty) + "," + TirloNumber(jeGoQty) +
           "\r\n";
}

namespace {

// Val would make a number of any text, so a NULL is refused here and cannot pass for a quantity of
// zero.
double Quantity(const db::Recordset& rs, const char* column) {
    const db::Field f = rs[column];
    if (f.IsNull()) throw vb::Error(94, "Invalid use of Null");
    return vb::Val(f.Text());
}

}  // namespace

void TirloWriteFile(const std::filesystem::path& target, db::Recordset& rs) {
    std::filesystem::path temp = target;
    // The temporary name stays in the target's folder, so the rename does not have to cross file
    // systems.
    temp += ".part";
    try {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) throw vb::Error(75, "Path/File access error: " + target.string());
        while (!rs.Eof()) {
            const std::string code = rs["g_onCode"].IsNull() ? std::string() : rs["g_onCode"].Text();
            const std::string line =
                TirloLine(code, Quantity(rs, "saleQty"), Quantity(rs, "returnQty"), Quantity(rs, "JeGoQty"));
            out << text::ToCp949(line);
            rs.MoveNext();
        }
        // Closing flushes the last buffered bytes, so the check after it also catches a late write
        // failure.
        out.close();
        if (!out) throw vb::Error(57, "Device I/O error: " + target.string());
        std::error_code ec;
        std::filesystem::rename(temp, target, ec);
        if (ec) throw vb::Error(75, "Path/File access error: " + target.string() + " (" + ec.message() + ")");
    } catch (const text::EncodingError& e) {
        std::error_code ec;
        // The error_code form does not throw on a file system error, so a failed clean-up cannot
        // hide the original error.
        std::filesystem::remove(temp, ec);
        throw vb::Error(5, e.what());
    } catch (...) {
        std::error_code ec;
        std::filesystem::remove(temp, ec);
        throw;
    }
}
