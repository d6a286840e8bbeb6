#include "pos/foundation/database.h"

#include <exception>

#include "platform/db/connection.h"
#include "platform/vb/error.h"
#include "pos/foundation/globals.h"

namespace {

// Number under which an exception that is not a runtime error is left
// pending ("Automation error").
constexpr long kErrAutomation = 440;

// Runs one step with its error deferred: a failure is left pending in
// vb::Err instead of stopping the caller. Answers whether the step ran.
template <class Step>
bool Deferred(Step step) {
    try {
        step();
        return true;
    } catch (const vb::Error& e) {
        vb::Err.Set(e.number, e.description);
    } catch (const std::exception& e) {
        vb::Err.Set(kErrAutomation, e.what());
    }
    return false;
}

// The company-database run shared by DbSelect and DbExecute.
bool RunOnMain(const std::string& sql, int timeout, bool query) {
    vb::Err.Clear();
    if (sql.empty()) return false;

    auto execute = [&] {
        Deferred([&] {
            G_AdoCmd.ActiveConnection = &G_AdoMain;
            G_AdoCmd.CommandText = sql;
            G_AdoCmd.CommandTimeout = timeout;
            G_AdoCmd.CommandType = db::adCmdText;
            if (query)
                G_AdoRs = G_AdoCmd.Execute();  // replaced only when the query succeeds
            else
                G_AdoCmd.ExecuteNoRecords();
        });
    };

    bool ok = [&] {
        if (!G_AdoMain.IsOpen()) Deferred([] { G_AdoMain.Open(G_ConnMain); });
        if (!G_AdoMain.IsOpen()) return false;
        execute();
        if (vb::Err.Number == vb::kErrGeneralFailure && !G_AdoMain.InTransaction()) {
            // The link was lost: one retry on a fresh connection. Never inside
            // a transaction: the server may have run the statement already, and
            // a fresh connection would run it outside the transaction.
            vb::Err.Clear();
            if (G_AdoMain.IsOpen()) Deferred([] { G_AdoMain.Close(); });
            Deferred([] { G_AdoMain.Open(G_ConnMain); });
            if (!G_AdoMain.IsOpen()) return false;
            execute();
        }
        return vb::Err.Number == 0;
    }();

    if (!ok) G_DbErrText = "{" + std::to_string(vb::Err.Number) + "}" + vb::Err.Description;
    return ok;
}

void PrepareManage(const std::string& sql, int timeout) {
    if (G_AdoManage.IsOpen()) {
        G_AdoManage.Close();
        G_AdoManage.Open(G_ConnManage);
    }
    G_AdoCmd.ActiveConnection = &G_AdoManage;
    G_AdoCmd.CommandText = sql;
    G_AdoCmd.CommandTimeout = timeout;
    G_AdoCmd.CommandType = db::adCmdText;
}

}  // namespace

bool DbSelect(const std::string& Sql, int /*Timeout: a query never has a time limit*/) {
    return RunOnMain(Sql, 0, true);
}

bool DbExecute(const std::string& Sql, int Timeout) { return RunOnMain(Sql, Timeout, false); }

void ManageDbSelect(const std::string& Sql, int Timeout) {
    PrepareManage(Sql, Timeout);
    G_AdoRs = G_AdoCmd.Execute();
}

void ManageDbExecute(const std::string& Sql, int Timeout) {
    PrepareManage(Sql, Timeout);
    G_AdoCmd.ExecuteNoRecords();
}
