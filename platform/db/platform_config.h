#pragma once
// Takes this machine's ODBC settings from the platform configuration file:
// which driver serves the Windows driver name "SQL Server", with which extra
// connection attributes. The program calls it once at start, before the first
// connection opens. Throws sys::ConfigError for a bad configuration file.
namespace db {

void ApplyPlatformConfig();

}  // namespace db
