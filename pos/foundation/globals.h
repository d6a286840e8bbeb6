#pragma once
// Process-wide values of the program's foundation: the session filled at
// login, the server list, the two database connections with the one shared
// command, recordset and SQL text, the cached code/name lists, the dialog
// hand-over values and the last goods code made by BarCodeCheckDigit.
//
// Everything here lives for the whole run, as the program's module-level
// variables do. Tests put it all back with ResetFoundationGlobals().
#include <functional>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/recordset.h"

// ---- session values (filled by LoginInfoLoad) ----
inline std::string G_AdminCode;        // company code, in every statement
inline std::string G_LoginID;          // ERP login id of the user
inline std::string G_UserID;           // POS user id
inline std::string G_UserName;         // POS user name
inline std::string G_UserLevel;        // "1" = administrator
inline std::string G_SalePlaceCode;    // current store; "ALL" = none
inline std::string G_UserChangGoCode;  // the user's warehouse
inline std::string G_PosVer;           // "3" = version-3 behaviour
inline std::string G_LoginSpCode;      // company's sp_code

// Cash account of the current store (CashBankCheck); "" when it has none.
inline std::string G_CashBankCode;
inline std::string G_CashBankName;

// ---- server list (filled by the sale screen's start-up before the login) ----
inline std::string G_Server1;
inline std::string G_Server2;
inline std::string G_DbUser;
inline std::string G_DbPass;

// ---- databases ----
inline std::string G_ConnManage;  // management database ERP_Manage
inline std::string G_ConnMain;    // the company's database
inline db::Connection G_AdoManage;
inline db::Connection G_AdoMain;
inline db::Command G_AdoCmd;   // the one shared command
inline db::Recordset G_AdoRs;  // result of the last successful query
inline std::string G_Sql;      // the one shared SQL text buffer
// "{<number>}<description>" of the last failed DbSelect / DbExecute.
inline std::string G_DbErrText;

// ---- cached code/name lists: element i of a code list belongs to element i
// of its name list; a loader replaces a whole pair ----
inline std::vector<std::string> G_SalePlaceCodes;  // stores of the company
inline std::vector<std::string> G_SalePlaceNames;
inline std::vector<std::string> G_ChangGoCodes;  // warehouses of the current store
inline std::vector<std::string> G_ChangGoNames;
inline std::vector<std::string> G_PosUserIDs;  // POS users of the company
inline std::vector<std::string> G_PosUserNames;

// ---- dialog hand-over values ----
inline std::string G_CalValue;     // number pad: mode in, number out

// ---- goods code made by BarCodeCheckDigit ("" when the last body was bad) ----
inline std::string G_NewGoodsCode;

// ---- test mode ----
// Set by LoginInfoLoad when the program runs in test mode: the sale screen
// shows its communication-test button (btnOpenCommTest). The sale screen reads
// the flag after the login, or sets the hook before it to be called at once.
inline bool G_ShowCommTestButton = false;
inline std::function<void()> G_ShowCommTestButtonHook;

// Puts every value above back to its start: texts and lists empty, both
// connections closed, the shared command and recordset new, the test-mode
// flag off and its hook removed.
void ResetFoundationGlobals();
