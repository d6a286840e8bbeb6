#pragma once
// ADO-like connection and command over a backend (backend.h).
//
//   db::Connection conn;
//   conn.Open("DRIVER={SQL Server};SERVER=host,1533;DATABASE=shop;UID=sa;PWD=x;");
//   db::Command cmd;
//   cmd.ActiveConnection = &conn;
//   cmd.CommandText = "select User_ID from Cominfo_T where com_code='" + db::SqlText(code) + "'";
//   cmd.CommandTimeout = 100;
//   db::Recordset rs = cmd.Execute();      // a query
//   cmd.ExecuteNoRecords();                // a statement without rows
//   conn.Close();
//
// Several statements as one (ADO's BeginTrans / CommitTrans / RollbackTrans):
//   conn.BeginTrans();
//   try { conn.Execute(a, 100); conn.Execute(b, 100); conn.CommitTrans(); }
//   catch (const vb::Error&) { conn.RollbackTrans(); throw; }
// A statement inside the transaction is never retried on a new connection by
// the layers above (InTransaction tells them); Close rolls an open one back.
//
// Failures throw db::Error (a vb::Error). Misuse is reported with the numbers
// the program knows: Open on an open connection 3705, Close or a statement on
// a closed one 3704 / 3709.
#include <memory>
#include <string>
#include <string_view>

#include "platform/db/backend.h"
#include "platform/db/recordset.h"

namespace db {

class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens a session with the backend of this connection. `user` and
    // `password`, when not empty, take the place of those in the string.
    // On failure the connection stays closed.
    void Open(std::string_view connectionString, std::string_view user = {}, std::string_view password = {});
    void Close();
    ObjectState State() const { return session_ ? adStateOpen : adStateClosed; }
    bool IsOpen() const { return session_ != nullptr; }
    // The text of the last Open.
    const std::string& ConnectionString() const { return connectionString_; }

    // Runs a statement without rows, stopped after timeoutSeconds (0: no limit).
    void Execute(std::string_view sql, int timeoutSeconds);
    // Runs a query and answers its rows (0: no limit).
    Recordset Query(std::string_view sql, int timeoutSeconds);

    // Transactions on this connection's session. BeginTrans while one is open
    // or CommitTrans without one: kErrInvalidArgument; on a closed connection:
    // kErrConnectionUnusable. A failed CommitTrans leaves the transaction open
    // for RollbackTrans. RollbackTrans never throws: without a transaction it
    // does nothing, and when the link is gone the server drops the unfinished
    // transaction with its session, so the session is closed instead.
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    bool InTransaction() const { return inTransaction_; }

    // The backend this connection opens with from its next Open on
    // (nullptr: the default backend).
    void SetBackend(std::shared_ptr<Backend> backend) { backend_ = std::move(backend); }

private:
    Session& OpenSession();
    std::shared_ptr<Backend> backend_;
    std::unique_ptr<Session> session_;
    std::string connectionString_;
    bool inTransaction_ = false;
};

enum CommandTypeEnum : int { adCmdText = 1, adCmdUnknown = 8 };

// A command: the connection it runs on, its text and its time limit, set
// anew before each run.
class Command {
public:
    Connection* ActiveConnection = nullptr;
    std::string CommandText;
    int CommandTimeout = 30;  // seconds; 0 = no limit
    CommandTypeEnum CommandType = adCmdText;

    // Runs CommandText as a query and answers its rows.
    Recordset Execute();
    // Runs CommandText for its effect.
    void ExecuteNoRecords();

private:
    Connection& Target() const;
};

}  // namespace db
