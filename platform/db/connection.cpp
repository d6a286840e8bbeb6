/*
 * Keeps at most one session per connection and turns ADO-style calls into calls on it. Open takes
 * the session from the connection's own backend or the shared default; statements go through
 * OpenSession, and a Command forwards to its connection. inTransaction_ decides whether closing
 * must roll back first.
 */
#include "platform/db/connection.h"

#include <mutex>

#include "platform/db/error.h"
#include "platform/db/odbc.h"

namespace db {
namespace {

std::mutex g_defaultMutex;
std::shared_ptr<Backend> g_default;

[[noreturn]] void Unusable() { Raise(kErrConnectionUnusable); }

}  // namespace

void SetDefaultBackend(std::shared_ptr<Backend> backend) {
    std::lock_guard lock(g_defaultMutex);
    g_default = std::move(backend);
}

std::shared_ptr<Backend> DefaultBackend() {
    std::lock_guard lock(g_defaultMutex);
    // The ODBC backend is made on first need and kept, so later callers share it until another is
    // set.
    if (!g_default) g_default = std::make_shared<OdbcBackend>();
    return g_default;
}

Connection::~Connection() {
    // Must come before the check below: a failed rollback closes and releases session_ itself.
    RollbackTrans();
    if (session_) session_->Close();
}

void Connection::Open(std::string_view connectionString, std::string_view user, std::string_view password) {
    if (session_) Raise(kErrObjectOpen);
    connectionString_ = std::string(connectionString);
    std::shared_ptr<Backend> backend = backend_ ? backend_ : DefaultBackend();
    session_ = backend->Open(connectionString_, std::string(user), std::string(password));
}

void Connection::Close() {
    if (!session_) Raise(kErrObjectClosed);
    if (inTransaction_) RollbackTrans();
    if (!session_) return;
    std::unique_ptr<Session> s = std::move(session_);
    s->Close();
}

void Connection::BeginTrans() {
    if (inTransaction_) Raise(kErrInvalidArgument);
    OpenSession().Begin();
    // Set only after Begin returned, so a failed begin leaves no transaction to roll back.
    inTransaction_ = true;
}

void Connection::CommitTrans() {
    if (!inTransaction_) Raise(kErrInvalidArgument);
    OpenSession().Commit();
    inTransaction_ = false;
}

void Connection::RollbackTrans() {
    if (!inTransaction_) return;
    // Cleared before the attempt, so the connection is out of the transaction whether or not the
    // rollback works.
    inTransaction_ = false;
    if (!session_) return;
    try {
        session_->Rollback();
    } catch (...) {
        // The link is gone or the session unusable: closing it drops the
        // unfinished transaction on the server side.
        std::unique_ptr<Session> s = std::move(session_);
        s->Close();
    }
}

Session& Connection::OpenSession() {
    if (!session_) Unusable();
    return *session_;
}

static void CheckTimeout(int timeoutSeconds) {
    if (timeoutSeconds < 0) Raise(kErrInvalidArgument);
}

void Connection::Execute(std::string_view sql, int timeoutSeconds) {
    // Checked before the session, so a negative limit raises 3001 even on a closed connection.
    CheckTimeout(timeoutSeconds);
    OpenSession().Execute(std::string(sql), timeoutSeconds);
}

Recordset Connection::Query(std::string_view sql, int timeoutSeconds) {
    CheckTimeout(timeoutSeconds);
    return Recordset(OpenSession().Query(std::string(sql), timeoutSeconds));
}

// A missing connection raises 3709 before the command type is looked at; adCmdUnknown runs as
// plain text.
Connection& Command::Target() const {
    if (!ActiveConnection) Unusable();
    if (CommandType != adCmdText && CommandType != adCmdUnknown) Raise(kErrInvalidArgument);
    return *ActiveConnection;
}

Recordset Command::Execute() { return Target().Query(CommandText, CommandTimeout); }

void Command::ExecuteNoRecords() { Target().Execute(CommandText, CommandTimeout); }

}  // namespace db
