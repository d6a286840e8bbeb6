#include "pos/foundation/cash_bank.h"

#include "platform/db/sql_text.h"
#include "platform/sys/debug_output.h"
#include "platform/vb/error.h"
#include "pos/foundation/database.h"
#include "pos/foundation/globals.h"

bool CashBankCheck(const std::string& SalePlaceCode) {
    bool ok = false;
    std::string failure;
    try {
        G_Sql = " exec sp_POS_CASH_BANK_Check '" + db::SqlText(G_AdminCode) + "', '" + db::SqlText(SalePlaceCode) + "'";
        if (!G_AdoMain.IsOpen()) G_AdoMain.Open(G_ConnMain);
        if (DbSelect(G_Sql, 100)) {
            // Both columns are read before either value changes, so a failure
            // never mixes one store's code with another's name.
            std::string code, name;
            if (!G_AdoRs.Eof()) {
                code = G_AdoRs[0].Text();
                name = G_AdoRs[1].Text();
            }
            G_CashBankCode = code;
            G_CashBankName = name;
            ok = true;
        } else {
            failure = vb::Err.Description;
        }
    } catch (const vb::Error& e) {
        failure = e.description;
    }
    try {
        if (G_AdoMain.IsOpen()) G_AdoMain.Close();
    } catch (const vb::Error&) {
    }
    // The failure is answered by the result and traced (the callers go on
    // with the account they had); nothing stays pending.
    if (!ok) sys::DebugOutput("cash account of store '" + SalePlaceCode + "' not read: " + failure);
    vb::Err.Clear();
    return ok;
}
