#pragma once
// The platform configuration: where this machine's devices and servers are found
// (the Linux side of what Windows keeps in its control panel).
//
// File: $MORIQ_CONFIG when set, else <config folder>/moriq_pos/platform.conf, where
// <config folder> is $XDG_CONFIG_HOME, else ~/.config. A missing file means every
// setting keeps its default. The file is UTF-8 text in INI form:
//
//   # A comment is a line starting with '#' or ';'; blank lines are ignored.
//   [odbc]
//   # unixODBC driver that serves the driver name "SQL Server"
//   sql_server_driver = FreeTDS
//   # appended to every ODBC connection string
//   extra_attributes = ClientCharset=UTF-8;TDS_Version=7.4
//
//   [database]
//   # "odbc" (the ERP's SQL Server; the default) or "sandbox" (the SQLite ERP stand-in)
//   backend = sandbox
//   # SQLite file of the ERP sandbox (empty: the sandbox's own default)
//   sandbox_file = erp-sandbox.sqlite
//
//   [erp]
//   # ERP web host (serves the server-list page); default empty
//   web_host = erp.example.co.kr
//
//   [com_ports]
//   # COM<n> -> serial device; a port not named here is /dev/ttyS<n-1>
//   COM3 = /dev/ttyUSB0
//
//   [printers]
//   # printer (device) name -> backend, in the order the printer list shows them
//   # (the first is the default printer): "cups:<queue>" sends PDF to a CUPS
//   # queue, "pdf:<folder>" writes PDF and PNG files, "record" keeps them in memory
//   SEWOO WTP-150 = cups:SEWOO_WTP150
//   SAMSUNG STP-131 = pdf:/var/spool/moriq/receipts
//
//   [registry]
//   # the per-user registry file (default <config folder>/moriq_pos/registry.ini)
//   file = /home/pos/.config/moriq_pos/registry.ini
//
// A setting is "name = value": the name ends at the first '=', blanks around name
// and value are dropped, and the rest of the line is the value, so a value may hold
// '=' and ';' (extra_attributes does); comments therefore take lines of their own.
// Section and setting names are case-insensitive, printer names too (the printer
// object chooses a printer by its exact name, case included). Relative paths
// (sandbox_file, registry file) count from the folder of the configuration file.
// A later line for the same setting replaces the earlier one. Any other line (an
// unknown section or setting, a line that is neither a section nor "name = value",
// a setting before the first section, a bad backend or COM port name, an empty
// device or printer backend) is an error: ConfigError names the file and the line.
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sys {

// A configuration file that cannot be used. what() is the whole message, e.g.
//   /home/pos/.config/moriq_pos/platform.conf, line 7: unknown setting "drvier" in [odbc]
struct ConfigError : std::runtime_error {
    std::filesystem::path file;
    int line;  // 1-based; 0 when the file as a whole could not be read
    ConfigError(std::filesystem::path f, int l, const std::string& reason);
};

struct PlatformConfig {
    std::filesystem::path sourceFile;  // the file read; empty when none was found

    std::string odbcSqlServerDriver = "FreeTDS";
    std::string odbcExtraAttributes = "ClientCharset=UTF-8;TDS_Version=7.4";

    // "odbc" or "sandbox" (lower case). A file without a backend line means the
    // ERP's SQL Server: a till's sales never go into the sandbox unless its
    // configuration says so (without any file, db::SelectBackend lets only
    // test mode run on the sandbox).
    std::string databaseBackend = "odbc";
    std::filesystem::path sandboxFile;        // empty: the sandbox's own default

    std::string erpWebHost;

    std::map<int, std::string> comPorts;  // port number (1 = COM1) -> device path
    // Printer name -> backend text ("pdf:<folder>", "record", "file:<path>", ...),
    // in the order of the file.
    std::vector<std::pair<std::string, std::string>> printers;

    std::filesystem::path registryFile;  // empty: <config folder>/moriq_pos/registry.ini
};

// $XDG_CONFIG_HOME when it is set to an absolute path, else ~/.config.
std::filesystem::path UserConfigFolder();
// $HOME, else the user's home in the password database, else /tmp.
std::filesystem::path HomeFolder();
// $MORIQ_CONFIG when set and not empty, else <config folder>/moriq_pos/platform.conf.
std::filesystem::path DefaultPlatformConfigPath();

// Parses the text of a configuration file; fileName only names it in errors and
// anchors relative paths. Throws ConfigError.
PlatformConfig ParsePlatformConfig(std::string_view text, const std::filesystem::path& fileName);
// Reads and parses a file; a missing file gives the defaults. Throws ConfigError.
PlatformConfig LoadPlatformConfig(const std::filesystem::path& file);

// The configuration in force: read from DefaultPlatformConfigPath() on first use and
// kept. A bad file throws ConfigError on every use until it is mended, so the
// program should call Config() once at start to report it.
const PlatformConfig& Config();
// Tests (and the program's start) put a configuration in force, or drop the one in
// force so that the next use reads the file again.
void SetConfig(PlatformConfig config);
void ResetConfig();

// Accessors on the configuration in force.
std::string OdbcSqlServerDriver();
std::string OdbcExtraAttributes();
std::string DatabaseBackend();
std::filesystem::path SandboxDatabaseFile();
std::string ErpWebHost();
// Serial device of COM<portNumber>: the configured one, else "/dev/ttyS<n-1>".
// A port number below 1 has no device: "".
std::string ComPortDevice(int portNumber);
// The same, from a given configuration.
std::string ComPortDevice(const PlatformConfig& config, int portNumber);
// Backend text configured for a printer name (case-insensitive), if any.
std::optional<std::string> PrinterBackend(std::string_view printerName);
// The registry file: the configured one, else <config folder>/moriq_pos/registry.ini.
std::filesystem::path RegistryFile();
// The folder of the configuration in force, where the program keeps its
// per-user files (the grid layouts): the folder of the file the configuration
// was read from (or set with), else that of DefaultPlatformConfigPath(). A
// configuration that cannot be read counts as none here.
std::filesystem::path ConfigFolder();

}  // namespace sys
