#pragma once
// A SQLite database file of the ERP sandbox, with the T-SQL functions and
// the TSQL collation registered (tsql_functions.h). Errors throw db::Error.
//
//   erp_sandbox::SqliteDb db("/tmp/sandbox/ERP_Manage.sqlite", /*create=*/false);
//   db::ResultSet rs = db.Query("select User_Name from Cominfo_T where user_id = ?", {"fenwadiro"});
//   db.Run("update Cominfo_T set PosVer = ? where user_id = ?", {"3", "fenwadiro"});
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/db/recordset.h"

struct sqlite3;
struct sqlite3_stmt;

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
    // A text of one statement is prepared once and kept: the same text again
    // runs the prepared statement with its new values. A text literal may
    // hold NUL characters (the value reaches the database whole); a NUL
    // outside a literal is refused, naming where it stands.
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
    struct Prepared {
        sqlite3_stmt* statement = nullptr;
        std::uint64_t used = 0;  // when it last ran (for letting the oldest go)
        size_t bytes = 0;        // the memory SQLite holds for it
        bool running = false;    // in use further up the stack: not taken again
    };
    // Statements kept: up to this many, in this much memory at most (the
    // ones run longest ago go first).
    static constexpr size_t kPreparedKept = 256;
    static constexpr size_t kPreparedBytes = 1 << 20;

    // A one-statement text without parameters of its own, run as the kept
    // statement of its shape: its text literals become parameters bound to
    // their values, so that texts differing in their literals alone (the
    // same lookup of another barcode) are prepared once. The rows, their
    // order and the columns' names are the text's own. nullopt when the
    // text is not of that kind or its shape cannot be prepared (the text is
    // then prepared as it is, failing with its own message).
    std::optional<db::ResultSet> QueryShape(const std::string& sql);
    // Runs a kept statement with `params`.
    db::ResultSet RunKept(Prepared& kept, const std::vector<db::Value>& params,
                          const std::vector<std::pair<std::string, db::Value>>& named);
    // Runs one prepared statement, binding `params` when `positional`;
    // the rows into `answer` when it has columns and none came before.
    void Step(sqlite3_stmt* st, bool positional, const std::vector<db::Value>& params,
              const std::vector<std::pair<std::string, db::Value>>& named, db::ResultSet& answer, bool& answered);
    // The kept statement of a one-statement text (prepared now when new);
    // nullptr for a text of several statements.
    Prepared* Keep(const std::string& sql);

    static int Progress(void* self);
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, Prepared> prepared_;
    std::uint64_t uses_ = 0;
    size_t preparedBytes_ = 0;
    bool limited_ = false;
    std::chrono::steady_clock::time_point deadline_;
};

}  // namespace erp_sandbox
