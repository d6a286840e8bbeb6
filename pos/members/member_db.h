#pragma once
// The member register's way with the company database: open the connection
// before a statement and raise what DbSelect/DbExecute left pending, inside
// the screens' one error path, which on a failure closes the connection and
// shows the driver's text.
//
//   return foundation::WithErrorPath([&] {
//       MainOpen(); DbSelect(G_Sql, 100); RaisePending(); ... G_AdoMain.Close(); return true;
//   });
#include <string>

#include "platform/vb/error.h"
#include "pos/foundation/database.h"
#include "pos/foundation/error_path.h"
#include "pos/foundation/globals.h"

inline void MainOpen() {
    if (!G_AdoMain.IsOpen()) G_AdoMain.Open(G_ConnMain, "", "");
}

inline void RaisePending() {
    if (vb::Err.Number != 0) vb::Err.Raise(vb::Err.Number, vb::Err.Description);
}

// Runs one statement without rows and closes the connection; on a failure the
// connection is closed, the driver's text shown, and the answer is false.
inline bool ExecuteOrShow(const std::string& sql) {
    G_Sql = sql;
    return foundation::WithErrorPath([] {
        MainOpen();
        if (!DbExecute(G_Sql, 100)) {
            RaisePending();
            vb::Err.Raise(vb::kErrInvalidCall, G_DbErrText);
        }
        G_AdoMain.Close();
        return true;
    });
}
