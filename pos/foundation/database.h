#pragma once
// The four routines through which every SQL text of the program runs.
//
// Company database (G_AdoMain, opened with G_ConnMain when it is not open and
// left open):
//   DbSelect  - a query into G_AdoRs, always without a time limit;
//   DbExecute - a statement without rows, with the caller's time limit.
// Both clear any pending error first, never throw, and answer false with the
// driver's error number and description pending in vb::Err (and in
// G_DbErrText) when they fail; an empty text answers false with nothing
// pending. When an execution fails with the general failure (E_FAIL) the
// connection is closed, opened again and the statement run once more --
// except while G_AdoMain holds an open transaction (BeginTrans): there a
// failure is answered at once and the connection stays as it is, so the
// caller rolls the whole transaction back.
// G_AdoRs is replaced only by a query that succeeds.
//
// Management database (G_AdoManage, which the caller opens):
//   ManageDbSelect / ManageDbExecute - close and reopen an open connection
// before each statement, so every statement runs on a fresh one; a closed
// connection is not opened. Every failure is thrown (vb::Error) to the
// caller's error path.
#include <string>

bool DbSelect(const std::string& Sql, int Timeout);
bool DbExecute(const std::string& Sql, int Timeout);
void ManageDbSelect(const std::string& Sql, int Timeout);
void ManageDbExecute(const std::string& Sql, int Timeout);
