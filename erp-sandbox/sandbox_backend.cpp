#include <cstdlib>

#include <algorithm>
#include <cctype>

#include "erp-sandbox/errors.h"
#include "erp-sandbox/procedures.h"
#include "erp-sandbox/sandbox.h"
#include "erp-sandbox/sqlite.h"
#include "erp-sandbox/statement_log.h"
#include "erp-sandbox/tsql_rewrite.h"
#include "platform/db/backend_select.h"
#include "platform/db/connection_string.h"
#include "platform/db/error.h"
#include "platform/text/personal_numbers.h"

namespace erp_sandbox {
namespace {

class SandboxSession : public db::Session {
public:
    SandboxSession(const std::filesystem::path& file, std::string database, StatementLog log)
        : db_(file, false), database_(std::move(database)), log_(std::move(log)) {}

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
            log_.Write(database_, sql, "");
        } catch (const db::Error& e) {
            log_.Write(database_, sql, e.description);
            throw;
        }
        return {};
    }

    db::ResultSet Logged(const std::string& sql, int timeoutSeconds) {
        db_.SetTimeLimit(timeoutSeconds);
        try {
            db::ResultSet result = Run(sql);
            log_.Write(database_, sql, "");
            return result;
        } catch (const db::Error& e) {
            log_.Write(database_, sql, e.description);
            throw;
        }
    }

    db::ResultSet Run(const std::string& sql) {
        try {
            if (const auto call = ParseProcedureCall(sql)) {
                const Procedure* procedure = FindProcedure(call->name);
                if (!procedure) Raise(Failure::NoProcedure, {call->name});
                ProcContext ctx{db_, database_};
                return (*procedure)(ctx, call->args);
            }
            const std::string first = FirstWord(sql);
            if (first == "set" || first == "begin")
                if (const auto unit = SplitTransactionBatch(sql)) return RunUnit(*unit);
            if (first == "set" || first == "declare") return RunBatch(sql);
            return db_.Query(RewriteTsql(sql));
        } catch (const db::Error& e) {
            // Name the statement, so that the message says what could not run.
            throw SandboxError(Failure::InStatement, {e.description, text::MaskPersonalNumbers(sql)}, e.number, e.nativeError);
        }
    }

    // The statements of a BEGIN TRAN ... COMMIT TRAN batch, all or none
    // (a savepoint, so it nests in a transaction the connection holds).
    db::ResultSet RunUnit(const std::vector<std::string>& statements) {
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
        const Batch batch = SplitBatch(sql);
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

    SqliteDb db_;
    std::string database_;
    StatementLog log_;
    bool inTransaction_ = false;
};

class SandboxBackend : public db::Backend {
public:
    explicit SandboxBackend(std::filesystem::path manageFile) : manageFile_(std::move(manageFile)) {
        RegisterBuiltInProcedures();
    }

    std::unique_ptr<db::Session> Open(const std::string& connectionString, const std::string&,
                                      const std::string&) override {
        const auto attributes = db::ConnectionAttributes::Parse(connectionString);
        const std::string database = attributes.GetAny({"DATABASE", "Initial Catalog"});
        const StatementLog log(manageFile_.parent_path() / kLogFileName);
        try {
            const auto file = DatabaseFile(manageFile_, database);
            if (!std::filesystem::exists(file)) Raise(Failure::NoDatabase, {database, file.string()});
            auto session = std::make_unique<SandboxSession>(file, database, log);
            return session;
        } catch (const db::Error& e) {
            log.Write(database.empty() ? "?" : database, "(open) " + connectionString, e.description);
            throw;
        }
    }

private:
    std::filesystem::path manageFile_;
};

std::filesystem::path DataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return xdg;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : "/tmp") / ".local" / "share";
}

}  // namespace

std::filesystem::path SandboxFile(const sys::PlatformConfig& config) {
    if (!config.sandboxFile.empty()) return config.sandboxFile;
    return DataFolder() / "moriq_pos" / "erp-sandbox" / (std::string(kManageDatabase) + ".sqlite");
}

std::filesystem::path DatabaseFile(const std::filesystem::path& manageFile, const std::string& database) {
    if (database.empty()) Raise(Failure::NoDatabaseName);
    if (database.find_first_of("/\\") != std::string::npos || database == "." || database == "..")
        Raise(Failure::BadDatabaseName, {database});
    std::string lower = database;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "erp_manage") return manageFile;
    const auto file = manageFile.parent_path() / (database + ".sqlite");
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
