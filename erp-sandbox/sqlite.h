#pragma once
// A SQLite database file of the ERP sandbox, with the T-SQL functions and
// the TSQL collation registered (tsql_functions.h). Errors throw db::Error.
//
//   erp_sandbox::SqliteDb db("/tmp/sandbox/ERP_Manage.sqlite", /*create=*/false);
//   db::ResultSet rs = db.Query("select User_Name from Cominfo_T where user_id = ?", {"fenwadiro"});
//   db.Run("update Cominfo_T set PosVer = ? where user_id = ?", {"3", "fenwadiro"});
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/db/recordset.h"

struct sqlite3;

namespace erp_sandbox {

class SqliteDb {
public:
    // Opens an existing file; with `create`, makes it when it is missing.
    SqliteDb(const std::filesystem::path& file, bool create);
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    // Runs native SQLite text, statement after statement, binding `params` to
    // the ?s of the first statement. Answers the rows of the first statement
    // that has columns (an empty ResultSet when none has). Named parameters
    // (@x, :x) take their value from `named` (names without the sigil, any
    // letter case); a named parameter without a value is an error.
    db::ResultSet Query(const std::string& sql, const std::vector<db::Value>& params = {},
                        const std::vector<std::pair<std::string, db::Value>>& named = {});
    void Run(const std::string& sql, const std::vector<db::Value>& params = {}) { Query(sql, params); }
    // Runs a script of statements without parameters (schema, demo data).
    void Script(const std::string& sql);

    // Statements started from now on stop once `seconds` have passed (0: no
    // limit), failing with db::kErrTimeout.
    void SetTimeLimit(int seconds);

    sqlite3* Handle() const { return db_; }

private:
    static int Progress(void* self);
    sqlite3* db_ = nullptr;
    bool limited_ = false;
    std::chrono::steady_clock::time_point deadline_;
};

}  // namespace erp_sandbox
