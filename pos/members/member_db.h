#pragma once
// The member register's way with the company database: open the connection
// before a statement, raise what DbSelect/DbExecute left pending so the
// routine's failure path runs, and on failure close the connection and show
// the driver's text.
//
//   try { MainOpen(); DbSelect(G_Sql, 100); RaisePending(); ... G_AdoMain.Close(); }
//   catch (const vb::Error& e) { ShowDbFailure(e.description); return false; }
#include <string>

#include "platform/forms/msgbox.h"
#include "platform/vb/error.h"
#include "pos/foundation/database.h"
#include "pos/foundation/globals.h"

inline void MainOpen() {
    if (!G_AdoMain.IsOpen()) G_AdoMain.Open(G_ConnMain, "", "");
}

inline void RaisePending() {
    if (vb::Err.Number != 0) vb::Err.Raise(vb::Err.Number, vb::Err.Description);
}

inline void ShowDbFailure(const std::string& description) {
    if (G_AdoMain.IsOpen()) G_AdoMain.Close();
    forms::MsgBox(description);
}

// Runs one statement without rows and closes the connection; on a failure the
// connection is closed, the driver's text shown, and the answer is false.
inline bool ExecuteOrShow(const std::string& sql) {
    G_Sql = sql;
    try {
        MainOpen();
        if (!DbExecute(G_Sql, 100)) {
            RaisePending();
            vb::Err.Raise(vb::kErrInvalidCall, G_DbErrText);
        }
        G_AdoMain.Close();
    } catch (const vb::Error& e) {
        ShowDbFailure(e.description);
        return false;
    }
    return true;
}
