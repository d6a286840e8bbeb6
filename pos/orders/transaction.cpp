// One unit of work on the company connection (see transaction.h).
#include "pos/orders/transaction.h"

#include <string>

#include "platform/sys/debug_output.h"
#include "platform/vb/error.h"
#include "pos/foundation/error_path.h"
#include "pos/foundation/globals.h"
#include "pos/sale/step_errors.h"

namespace orders {
namespace {
constexpr int kTimeout = 100;

// The @@TRANCOUNT test makes this do nothing when no transaction is open, for instance after BEGIN
// TRANSACTION itself failed. Standard exceptions stop here, so a failing rollback does not replace
// the error that led to it.
void Rollback() {
    try {
        if (G_AdoMain.IsOpen()) G_AdoMain.Execute("IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION", kTimeout);
    } catch (const std::exception& e) {
        // The connection is closed next, which ends the transaction too.
        sys::DebugOutput(std::string("rollback failed: ") + e.what());
    }
}
}  // namespace

db::Recordset TxQuery(const std::string& sql) {
    G_Sql = sql;
    return G_AdoMain.Query(G_Sql, kTimeout);
}

void TxExecute(const std::string& sql) {
    G_Sql = sql;
    G_AdoMain.Execute(G_Sql, kTimeout);
}

bool InTransaction(const std::function<bool()>& body) {
    foundation::ErrorPathOptions options;
    options.on_failure = Rollback;  // before the connection closes
    return foundation::WithErrorPath(
        [&] {
            sale_steps::OpenMain();
            G_AdoMain.Execute("BEGIN TRANSACTION", kTimeout);
            // A refusal is not an exception, so on_failure is not what handles it; the rollback
            // and the close are done here.
            if (!body()) {
                Rollback();
                sale_steps::CloseMain();
                return false;
            }
            // A commit that throws goes to the error path, whose on_failure rolls back.
            G_AdoMain.Execute("COMMIT TRANSACTION", kTimeout);
            sale_steps::CloseMain();
            return true;
        },
        options);
}

}  // namespace orders
