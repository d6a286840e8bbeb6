#pragma once
// The login: the ERP launcher leaves a one-time token in the current user's
// registry; LoginInfoLoad looks it up in the management database, fills the
// session values (globals.h) and builds both connection strings. A login
// that cannot be completed ends the program (sys::EndProgram) inside it,
// with the exit status kStartUpFailedExit.
#include <string>

// Registry roots (only the current user's registry is kept by this program).
constexpr long HKEY_CURRENT_USER = static_cast<long>(0x80000001L);

// Where the launcher hands the token over.
inline constexpr const char* kLoginRegKey = "Software\\Moriq_POS\\Server_Ver_POS";
// The command-line word of test mode: a fixed company and user, no registry.
inline constexpr const char* kTestModeWord = "Tovla_Run_Probe";

// The exit status of a program whose start-up could not be completed (a
// failed login, a refused machine, a start-up step that stopped).
inline constexpr int kStartUpFailedExit = 1;

// Takes the login over from the launcher (or test mode), runs the session
// query and fills the session values, G_ConnManage and G_ConnMain. Leaves
// the management connection closed. Never returns on failure.
void LoginInfoLoad();

// One registry value as text: a string value as stored (up to its first NUL),
// a DWORD as decimal text, "" for any other type, a missing key or value, or
// a value longer than the 1024-byte read buffer.
std::string RegRead(long hKey, const std::string& SubKey, const std::string& ValueName);
// Stores a string value, creating the key when missing; empty data is stored
// as one blank. True when it was stored.
bool RegWrite(long hKey, const std::string& SubKey, const std::string& ValueName, const std::string& Data);
