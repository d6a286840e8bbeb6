/*
 * Turns database failures of the sale screen's steps into exceptions and those into a plain false.
 * A step passes its body to WithErrorPath and inside it calls OpenMain, then Select or Execute,
 * then CloseMain. The statements are put together from PosSelect and the argument fragments, and
 * the last one run stays in G_Sql.
 */
#include "pos/sale/step_errors.h"

#include "platform/db/sql_text.h"
#include "platform/sys/clock.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "pos/foundation/database.h"
#include "pos/foundation/error_path.h"
#include "pos/foundation/globals.h"

namespace sale_steps {

namespace {
constexpr int kTimeout = 100;

[[noreturn]] void RaisePending() { throw vb::Error(vb::Err.Number, vb::Err.Description); }
}  // namespace

void OpenMain() {
    if (!G_AdoMain.IsOpen()) G_AdoMain.Open(G_ConnMain);
}

void CloseMain() { foundation::CloseQuietly(G_AdoMain); }

void Select(const std::string& sql) {
    G_Sql = sql;
    if (!DbSelect(G_Sql, kTimeout)) RaisePending();
}

void Execute(const std::string& sql) {
    G_Sql = sql;
    if (!DbExecute(G_Sql, kTimeout)) RaisePending();
}

bool WithErrorPath(const std::function<bool()>& body, bool silent) {
    foundation::ErrorPathOptions options;
    options.silent = silent;
    return foundation::WithErrorPath(body, options);
}

// A string literal as second argument lands here and not in the bool overload, because a pointer
// match ranks above a conversion to bool.
bool WithErrorPath(const std::function<bool()>& body, const char* heading) {
    foundation::ErrorPathOptions options;
    options.heading = heading;
    return foundation::WithErrorPath(body, options);
}

// This part goes first, as the fragments below begin with a comma. The mode is inserted as it
// stands, so it must be a text without quotes.
std::string PosSelect(const std::string& mode) {
    return "EXEC Sp_POS_Select   " + std::string("     @mode         = '") + mode + "' ";
}
std::string AdminArg() { return "   , @Admin_Code   = '" + db::SqlText(G_AdminCode) + "'"; }
std::string SalePlaceArg(const std::string& code) { return "   , @Sale_Place   = '" + db::SqlText(code) + "'"; }
std::string UserArg() { return "   , @user         = '" + db::SqlText(G_UserID) + "'"; }
std::string StartDateArg(const std::string& date) { return "   , @startDate    = '" + db::SqlText(date) + "'"; }
std::string Today() { return vb::Format(sys::Now(), "yyyy-mm-dd"); }

}  // namespace sale_steps
