#pragma once
// The seam between connections and the databases behind them. A backend
// opens sessions; a session runs SQL text. The ODBC backend is the
// production path; the scripted fake (fake.h) serves unit tests; other
// backends (a stand-in database) plug in the same way.
//
// Contract:
// - Every failure throws db::Error (a vb::Error) with the number and
//   description the program should see. A lost link or an unreachable server
//   is kErrGeneralFailure: the program reconnects and retries on that number.
// - Time limits are whole seconds; 0 means no limit. A statement stopped by
//   its limit throws kErrTimeout.
// - Calls never overlap (the program has one thread), and a session is used
//   only between a successful Open and its Close.
#include <memory>
#include <string>

#include "platform/db/recordset.h"

namespace db {

class Session {
public:
    virtual ~Session() = default;
    // Runs a statement that answers rows and fetches the whole answer. A
    // statement that answers no rows gives a ResultSet without columns.
    virtual ResultSet Query(const std::string& sql, int timeoutSeconds) = 0;
    // Runs a statement for its effect; rows it may answer are discarded.
    virtual void Execute(const std::string& sql, int timeoutSeconds) = 0;
    // Ends the session. Never throws; called once. An open transaction is
    // rolled back by the server.
    virtual void Close() noexcept = 0;

    // Transactions: from Begin on, the session's statements count only once
    // Commit ends the transaction; Rollback undoes them. Never nested. The
    // default runs the standard statements; backends override where the
    // driver has its own way.
    virtual void Begin() { Execute("BEGIN TRANSACTION", 0); }
    virtual void Commit() { Execute("COMMIT TRANSACTION", 0); }
    virtual void Rollback() { Execute("ROLLBACK TRANSACTION", 0); }
};

class Backend {
public:
    virtual ~Backend() = default;
    // Opens a session. `connectionString` is the text the program gave to
    // Connection::Open; `user` and `password` are Open's other arguments
    // (usually empty: the string carries the login).
    virtual std::unique_ptr<Session> Open(const std::string& connectionString, const std::string& user,
                                          const std::string& password) = 0;
};

// The backend that connections use unless one was set on the connection.
// Nothing set (or nullptr): ODBC.
void SetDefaultBackend(std::shared_ptr<Backend> backend);
std::shared_ptr<Backend> DefaultBackend();

}  // namespace db
