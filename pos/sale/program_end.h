#pragma once
// The program's one way to end. Every end -- a failed login, a refused
// machine, the sale screen's close confirmed -- calls sys::EndProgram; with
// InstallPosProgramEnd that lands here, which closes the sale screen's ports
// and both database connections, unloads every form without events and ends
// the window loop (forms::End throws forms::ProgramEnded up to the loop or
// to main).
//
//   int main() {
//       InstallPosProgramEnd();
//       try { forms::Instance<Frm_Sale>().Show(); } catch (const forms::ProgramEnded& e) { return e.code; }
//       return formsqt::Run();
//   }

// Closes ports and connections (a failure goes to the debugger output and
// does not stop the end), then forms::End(code).
[[noreturn]] void PosProgramEnd(int code);
// Closes whichever of G_AdoMain and G_AdoManage is open; a close that fails
// is written to the debugger output and the other is closed all the same.
void CloseTillConnections();
// Makes PosProgramEnd the hook of sys::EndProgram.
void InstallPosProgramEnd();
