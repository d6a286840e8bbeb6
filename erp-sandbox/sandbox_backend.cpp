#include <pthread.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include <algorithm>
#include <cctype>
#include <deque>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "erp-sandbox/errors.h"
#include "erp-sandbox/goods_search.h"
#include "erp-sandbox/procedures.h"
#include "erp-sandbox/sandbox.h"
#include "erp-sandbox/sqlite.h"
#include "erp-sandbox/statement_log.h"
#include "erp-sandbox/tsql_rewrite.h"
#include "erp-sandbox/tsql_tokens.h"
#include "platform/db/backend_select.h"
#include "platform/db/connection_string.h"
#include "platform/db/error.h"
#include "platform/sys/private_files.h"

namespace erp_sandbox {
namespace {

// The file of `database` as it is spelled (the management database's for
// ERP_Manage in any letter case); a name that cannot be a file's fails.
std::filesystem::path NamedDatabaseFile(const std::filesystem::path& manageFile, const std::string& database) {
    if (database.empty()) Raise(Failure::NoDatabaseName);
    if (database.find_first_of("/\\") != std::string::npos || database == "." || database == "..")
        Raise(Failure::BadDatabaseName, {database});
    std::string lower = database;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "erp_manage") return manageFile;
    return manageFile.parent_path() / (database + ".sqlite");
}

// Whether SplitStatements would answer the text itself, trimmed: no ";" in
// it, something besides blanks and comments, and nothing unterminated
// (those go the long way, which names what is wrong).
bool OneStatement(const std::string& sql) {
    if (sql.find(';') != std::string::npos || !ShapeOf(sql)) return false;
    const std::optional<tsql::Token> first = tsql::FirstSolid(sql);
    return first.has_value();
}

std::string Trimmed(const std::string& sql) { return tsql::Trimmed(sql); }

// This process's id, asked of the system once and again in a forked child
// (not on every connection: a system call each).
pid_t ThisProcess() {
    static pid_t self = [] {
        ::pthread_atfork(nullptr, nullptr, [] { self = ::getpid(); });
        return ::getpid();
    }();
    return self;
}

// A failure that already names its statement.
struct NamedFailure : db::Error {
    explicit NamedFailure(const db::Error& e) : db::Error(e) {}
};

// The SQLite text of the statements a handle ran, kept for their next run:
// the rewrite of a statement costs more than a short statement's own run,
// and the program sends the same texts again and again (the same goods
// scanned, the same screen asked again). Only texts that rewrote are kept;
// when full, the cache starts over.
class RewriteCache {
public:
    // The SQLite text of one statement (rewritten now when new).
    // `db`: where it runs (the goods search asks its text index how far a
    // text narrows the goods).
    const std::string& Of(const std::string& sql, bool goodsTextIndex, SqliteDb& db) {
        const auto found = statements_.find(sql);
        if (found != statements_.end()) return found->second;
        const auto narrows = [&db](const std::string& text) { return GoodsTextIndexNarrows(db, text); };
        return Put(statements_, sql, Rewritten(WithGoodsCandidates(sql, goodsTextIndex, narrows)));
    }
    // A whole text as the program sent it that is one plain statement (no
    // procedure call, no batch), with its SQLite text: the next time it
    // runs at once, without being split and looked at again.
    const std::string* Plain(const std::string& text) const {
        const auto found = plain_.find(text);
        return found == plain_.end() ? nullptr : &found->second;
    }
    void KeepPlain(const std::string& text, const std::string& sqlite) { Put(plain_, text, sqlite); }

private:
    // The SQLite text of one statement. Texts that differ in their literals
    // only (the same lookup of another barcode) rewrite alike: the rewrite
    // of their shape is kept, and the literals are put back into it.
    std::string Rewritten(const std::string& sql) {
        const std::optional<StatementShape> shape = ShapeOf(sql);
        if (!shape) return RewriteTsql(sql);
        const auto known = shapes_.find(shape->text);
        if (known != shapes_.end())
            if (std::optional<std::string> whole = WithLiterals(known->second, shape->literals)) return *whole;
        std::string rewritten;
        try {
            rewritten = RewriteTsql(shape->text);
        } catch (const db::Error&) {
            return RewriteTsql(sql);  // fails naming the statement's own reason
        }
        std::optional<std::string> whole = WithLiterals(rewritten, shape->literals);
        if (!whole) return RewriteTsql(sql);
        Put(shapes_, shape->text, std::move(rewritten));
        return *whole;
    }

    static constexpr size_t kKept = 128;
    using Map = std::unordered_map<std::string, std::string>;
    static const std::string& Put(Map& map, const std::string& key, std::string value) {
        if (map.size() >= kKept) map.clear();
        return map.insert_or_assign(key, std::move(value)).first->second;
    }
    Map statements_, plain_, shapes_;
};

// SQLite handles kept open across the program's connections. The program
// opens and closes a connection for every operation, as it does with the
// server; opening the file, registering the T-SQL functions and reading the
// schema again each time, with a page cache that starts cold, cost more than
// the statement itself. A session takes an idle handle of its file (or opens
// one) and gives it back when it ends, clean: no transaction open, no
// temporary objects; any other handle is closed. A handle is reused only for
// the file it opened as the file is now: one replaced on disk since (a
// sandbox made afresh) is opened anew. Handles a process inherited through
// fork() belong to its parent: the child never uses nor closes them (SQLite's
// locks would be shared between the two processes), it opens its own.
class HandlePool {
public:
    struct Finalize {
        void operator()(sqlite3_stmt* st) const noexcept { sqlite3_finalize(st); }
    };
    struct Handle {
        std::unique_ptr<SqliteDb> db;
        std::filesystem::path file;
        dev_t device = 0;
        ino_t inode = 0;
        pid_t process = ThisProcess();
        bool goodsTextIndex = false;  // the goods search may read the goods text index
        std::unique_ptr<RewriteCache> rewrites = std::make_unique<RewriteCache>();
        // The count of temporary objects, prepared once for the handle's
        // give-backs (after `db`: finalized before the handle closes).
        std::unique_ptr<sqlite3_stmt, Finalize> tempObjects{};

        // Lets go of a handle that belongs to another process, unclosed.
        void Abandon() noexcept {
            (void)tempObjects.release();
            (void)db.release();
        }
    };

    // `st`: the file as the caller found it just now.
    Handle Take(const std::filesystem::path& file, struct stat st) {
        {
            std::lock_guard lock(mutex_);
            Forget(ThisProcess());
            // The handle given back last first: its caches are the warmest.
            for (auto it = idle_.rbegin(); it != idle_.rend(); ++it) {
                if (it->file.native() != file.native()) continue;
                const bool same = it->device == st.st_dev && it->inode == st.st_ino;
                Handle h = std::move(*it);
                idle_.erase(std::next(it).base());
                if (same) return h;
                // The file was replaced: its old handle goes.
                break;
            }
        }
        Handle h{std::make_unique<SqliteDb>(file, false), file};
        // A sandbox made with an older schema gets the tables added since.
        UpgradeSchema(*h.db);
        // A company sandbox made before the goods text index gets it now.
        h.goodsTextIndex = EnsureGoodsTextIndex(*h.db);
        // The file as the handle opened it (stat'ed again: it may have been
        // replaced between the look above and the open).
        if (::stat(file.c_str(), &st) == 0) h.device = st.st_dev, h.inode = st.st_ino;
        return h;
    }

    // `mayHoldObjects`: the session ran something besides reading rows,
    // which may have left temporary objects behind.
    void Give(Handle h, bool mayHoldObjects) noexcept {
        if (h.process != ThisProcess()) {
            h.Abandon();  // the parent's, left alone
            return;
        }
        if (!h.db) return;
        h.db->SetTimeLimit(0);
        if (!Clean(h, mayHoldObjects)) return;
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(h));
        if (idle_.size() > kIdleHandles) idle_.pop_front();
    }

private:
    static constexpr size_t kIdleHandles = 8;

    // Lets go of the idle handles of another process (a parent), unclosed.
    void Forget(pid_t self) {
        for (auto it = idle_.begin(); it != idle_.end();) {
            if (it->process == self) {
                ++it;
                continue;
            }
            it->Abandon();
            it = idle_.erase(it);
        }
    }

    // No transaction open and no temporary object left. The count is asked
    // of SQLite directly, with the statement prepared at the first
    // give-back: it is not the program's statement (never logged) and runs
    // at the close of a session that may have made objects; a session that
    // only read rows made none.
    static bool Clean(Handle& h, bool mayHoldObjects) noexcept {
        sqlite3* db = h.db->Handle();
        if (sqlite3_get_autocommit(db) == 0) return false;
        if (!mayHoldObjects) return true;
        if (!h.tempObjects) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v3(db, "select count(*) from temp.sqlite_master", -1, SQLITE_PREPARE_PERSISTENT, &st,
                                   nullptr) != SQLITE_OK) {
                sqlite3_finalize(st);
                return false;
            }
            h.tempObjects.reset(st);
        }
        sqlite3_stmt* st = h.tempObjects.get();
        const bool clean = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int64(st, 0) == 0;
        sqlite3_reset(st);
        return clean;
    }

    std::mutex mutex_;
    std::deque<Handle> idle_;
};

class SandboxSession : public db::Session {
public:
    SandboxSession(std::shared_ptr<HandlePool> pool, const std::filesystem::path& file, const struct stat& st,
                   std::string database, std::shared_ptr<const StatementLog> log)
        : pool_(std::move(pool)),
          handle_(pool_->Take(file, st)),
          db_(*handle_.db),
          database_(std::move(database)),
          log_(std::move(log)) {}
    ~SandboxSession() override { pool_->Give(std::move(handle_), mayHoldObjects_); }

    db::ResultSet Query(const std::string& sql, int timeoutSeconds) override { return Logged(sql, timeoutSeconds); }
    void Execute(const std::string& sql, int timeoutSeconds) override { Logged(sql, timeoutSeconds); }
    void Close() noexcept override {
        // The server drops an unfinished transaction with its session.
        if (inTransaction_) {
            try {
                db_.Run("rollback");
            } catch (...) {
            }
        }
    }
    // "begin immediate" takes the write lock at once, waiting for another
    // till's transaction within the busy limit rather than failing at once,
    // so two tills never deadlock over a read that turns into a write.
    void Begin() override {
        db_.SetTimeLimit(0);
        Logged("begin immediate", 0, false);
        inTransaction_ = true;
    }
    void Commit() override {
        Logged("commit", 0, false);
        inTransaction_ = false;
    }
    void Rollback() override {
        inTransaction_ = false;
        Logged("rollback", 0, false);
    }

private:
    db::ResultSet Logged(const std::string& sql, int timeoutSeconds, bool statement) {
        if (statement) return Logged(sql, timeoutSeconds);
        try {
            db_.Run(sql);
            log_->Write(database_, sql, "");
        } catch (const db::Error& e) {
            log_->Write(database_, sql, e.description);
            throw;
        }
        return {};
    }

    db::ResultSet Logged(const std::string& sql, int timeoutSeconds) {
        db_.SetTimeLimit(timeoutSeconds);
        try {
            db::ResultSet result = Run(sql);
            log_->Write(database_, sql, "");
            return result;
        } catch (const db::Error& e) {
            log_->Write(database_, sql, e.description);
            throw;
        }
    }

    // A batch: every statement runs, in order, or the first that cannot run
    // fails naming itself (the ones before it stay done, as on the server
    // outside a transaction). The answer is the first result with columns.
    db::ResultSet Run(const std::string& sql) {
        if (const std::string* known = handle_.rewrites->Plain(sql)) {
            NoteRun(*known);
            return Named(sql, [&] { return db_.Query(*known); });
        }
        return Named(sql, [&] {
            const std::string first = FirstWord(sql);
            if (first == "set" || first == "begin")
                if (const auto unit = SplitTransactionBatch(sql)) return RunUnit(*unit);
            if (first == "set" || first == "declare") return RunBatch(sql);
            const std::vector<std::string> statements = OneStatement(sql) ? std::vector<std::string>{Trimmed(sql)}
                                                                           : SplitStatements(sql);
            if (statements.size() <= 1) {
                const std::string& one = statements.empty() ? sql : statements[0];
                if (ParseProcedureCall(one)) return RunOne(one);
                const std::string& text = handle_.rewrites->Of(one, handle_.goodsTextIndex, db_);
                handle_.rewrites->KeepPlain(sql, text);
                NoteRun(text);
                return db_.Query(text);
            }
            mayHoldObjects_ = true;
            db::ResultSet answer;
            bool answered = false;
            for (const std::string& s : statements) {
                db::ResultSet r = Named(s, [&] { return RunOne(s); });
                if (!answered && !r.columns.empty()) {
                    answer = std::move(r);
                    answered = true;
                }
            }
            return answer;
        });
    }

    // The SQLite text of a statement about to run: anything but a select
    // may make a temporary object.
    void NoteRun(const std::string& sqlite) {
        if (!mayHoldObjects_ && FirstWord(sqlite) != "select") mayHoldObjects_ = true;
    }

    // One statement: a procedure call or T-SQL rewritten for SQLite.
    db::ResultSet RunOne(const std::string& sql) {
        mayHoldObjects_ = true;
        if (const auto call = ParseProcedureCall(sql)) {
            const Procedure* procedure = FindProcedure(call->name);
            if (!procedure) Raise(Failure::NoProcedure, {call->name});
            ProcContext ctx{db_, database_};
            return (*procedure)(ctx, call->args);
        }
        return db_.Query(handle_.rewrites->Of(sql, handle_.goodsTextIndex, db_));
    }

    // Runs `run`; a failure names `statement`, so that the message says what
    // could not run (the innermost statement of a batch, named once).
    template <class F>
    static db::ResultSet Named(const std::string& statement, F run) {
        try {
            return run();
        } catch (const NamedFailure&) {
            throw;
        } catch (const db::Error& e) {
            throw NamedFailure(
                SandboxError(Failure::InStatement, {e.description, MaskedStatement(statement)}, e.number, e.nativeError));
        }
    }

    // The statements of a BEGIN TRAN ... COMMIT TRAN batch, all or none
    // (a savepoint, so it nests in a transaction the connection holds).
    db::ResultSet RunUnit(const std::vector<std::string>& statements) {
        mayHoldObjects_ = true;
        db_.Run("savepoint tsql_unit");
        try {
            for (const std::string& s : statements) Run(s);
        } catch (...) {
            try {
                db_.Run("rollback to tsql_unit");
                db_.Run("release tsql_unit");
            } catch (...) {
            }
            throw;
        }
        db_.Run("release tsql_unit");
        return {};
    }

    db::ResultSet RunBatch(const std::string& sql) {
        mayHoldObjects_ = true;
        const Batch batch = SplitBatch(sql);
        // Only session options ("set nocount on"): the rest is a batch of its own.
        if (batch.declared.empty() && batch.assignments.empty())
            return batch.body.empty() ? db::ResultSet{} : Run(batch.body);
        std::vector<std::pair<std::string, db::Value>> vars;
        for (const auto& name : batch.declared) vars.emplace_back(name, db::Null);
        for (const auto& [name, expression] : batch.assignments) {
            auto it = std::find_if(vars.begin(), vars.end(), [&](const auto& v) { return v.first == name; });
            if (it == vars.end()) Raise(Failure::UndeclaredVariable, {name});
            const db::ResultSet value = db_.Query("select " + RewriteTsql(expression), {}, vars);
            it->second = value.rows.empty() ? db::Value(db::Null) : value.rows[0][0];
        }
        if (batch.body.empty()) return {};
        if (ParseProcedureCall(batch.body)) Raise(Failure::CallInBatch);
        return db_.Query(RewriteTsql(batch.body), {}, vars);
    }

    std::shared_ptr<HandlePool> pool_;
    HandlePool::Handle handle_;
    SqliteDb& db_;
    std::string database_;
    std::shared_ptr<const StatementLog> log_;
    bool inTransaction_ = false;
    bool mayHoldObjects_ = false;  // see NoteRun
};

class SandboxBackend : public db::Backend {
public:
    explicit SandboxBackend(std::filesystem::path manageFile)
        : manageFile_(std::move(manageFile)),
          log_(std::make_shared<const StatementLog>(manageFile_.parent_path() / kLogFileName)) {
        RegisterBuiltInProcedures();
    }

    std::unique_ptr<db::Session> Open(const std::string& connectionString, const std::string&,
                                      const std::string&) override {
        std::shared_ptr<const NamedFile> named = Remembered(connectionString);
        std::string parsed;
        if (!named) parsed = db::ConnectionAttributes::Parse(connectionString).GetAny({"DATABASE", "Initial Catalog"});
        const std::string& database = named ? named->database : parsed;
        try {
            // The file named as it is first (one look at the disk when it is there).
            if (!named) named = Remember(connectionString, database, NamedDatabaseFile(manageFile_, database));
            const std::filesystem::path* file = &named->file;
            std::filesystem::path spelled;
            struct stat st {};
            if (::stat(file->c_str(), &st) != 0) {
                spelled = DatabaseFile(manageFile_, database);
                file = &spelled;
                if (::stat(file->c_str(), &st) != 0) Raise(Failure::NoDatabase, {database, file->string()});
            }
            return std::make_unique<SandboxSession>(pool_, *file, st, database, log_);
        } catch (const db::Error& e) {
            log_->Write(database.empty() ? "?" : database, "(open) " + connectionString, e.description);
            throw;
        }
    }

private:
    // The database and file a connection string names.
    struct NamedFile {
        std::string connectionString, database;
        std::filesystem::path file;
    };
    // Those of the last connection string named, when it is `connectionString`:
    // the program opens its connections with the same few strings again and
    // again.
    std::shared_ptr<const NamedFile> Remembered(const std::string& connectionString) {
        std::lock_guard lock(namedMutex_);
        return named_ && named_->connectionString == connectionString ? named_ : nullptr;
    }
    std::shared_ptr<const NamedFile> Remember(const std::string& connectionString, const std::string& database,
                                              std::filesystem::path file) {
        auto named = std::make_shared<const NamedFile>(NamedFile{connectionString, database, std::move(file)});
        std::lock_guard lock(namedMutex_);
        named_ = named;
        return named;
    }

    std::filesystem::path manageFile_;
    std::mutex namedMutex_;
    std::shared_ptr<const NamedFile> named_;
    // One log kept open for every session of the backend.
    std::shared_ptr<const StatementLog> log_;
    std::shared_ptr<HandlePool> pool_ = std::make_shared<HandlePool>();
};

}  // namespace

std::filesystem::path SandboxFile(const sys::PlatformConfig& config) {
    if (!config.sandboxFile.empty()) return config.sandboxFile;
    return sys::UserDataFolder() / "moriq_pos" / "erp-sandbox" / (std::string(kManageDatabase) + ".sqlite");
}


std::filesystem::path DatabaseFile(const std::filesystem::path& manageFile, const std::string& database) {
    const auto file = NamedDatabaseFile(manageFile, database);
    if (file == manageFile) return file;
    std::string lower = database;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Database names ignore letter case, as the server's do.
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        for (const auto& entry : std::filesystem::directory_iterator(manageFile.parent_path(), ec)) {
            std::string stem = entry.path().stem().string();
            for (char& c : stem) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (stem == lower && entry.path().extension() == ".sqlite") return entry.path();
        }
    return file;
}

std::shared_ptr<db::Backend> MakeBackend(const std::filesystem::path& manageFile) {
    return std::make_shared<SandboxBackend>(manageFile);
}

void RegisterBackend() {
    db::RegisterBackendFactory("sandbox",
                               [](const sys::PlatformConfig& config) { return MakeBackend(SandboxFile(config)); });
}

std::string UseConfiguredDatabase(bool testMode) {
    RegisterBackend();
    return db::SelectConfiguredBackend(testMode);
}

}  // namespace erp_sandbox
