#pragma once
// The ERP sandbox: a stand-in for the ERP's SQL Server databases on SQLite
// files, plugged into platform/db as the backend "sandbox".
//
//   erp_sandbox::UseConfiguredDatabase(testMode);   // program start; throws sys::ConfigError
//   erp_sandbox::CreateSandbox(erp_sandbox::SandboxFile(sys::Config()));  // when missing (scripts/sandbox.sh)
//
// Files: the configuration's [database] sandbox_file is the management
// database (DATABASE=ERP_Manage); every other database of a connection
// string (DATABASE=Moriq_pelmardoxi, the company database) is the file
// "<name>.sqlite" in the same folder; the statement log "statements.log"
// sits there too. Without sandbox_file the folder is
// $XDG_DATA_HOME/moriq_pos/erp-sandbox (else ~/.local/share/...), with the
// management database "ERP_Manage.sqlite".
//
// A statement runs as SQL Server would run it: T-SQL rewritten for SQLite
// (tsql_rewrite.h, tsql_functions.h), procedure calls dispatched to the C++
// procedures (procedures.h), batches with variables (SplitBatch); a batch of
// statements separated by ";" runs every one of them in order. Whatever
// cannot run fails with db::Error naming the statement; dates are checked
// where the server converts them (tsql_dates.h). Every statement is
// logged, card data masked (statement_log.h). A statement stops at its time
// limit (Command::CommandTimeout; 0 = none) with db::kErrTimeout.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/backend.h"
#include "platform/sys/config.h"

namespace erp_sandbox {

constexpr const char* kManageDatabase = "ERP_Manage";
constexpr const char* kDemoCompanyDatabase = "Moriq_pelmardoxi";
constexpr const char* kLogFileName = "statements.log";
// The folder beside the databases where the demo till's printers write.
constexpr const char* kPrintedFolderName = "printed";

// The management database file the configuration names (or the default).
std::filesystem::path SandboxFile(const sys::PlatformConfig& config);
// The file of a database name next to the management file (the name in any
// letter case). Throws db::Error for a name that is empty or holds a path.
std::filesystem::path DatabaseFile(const std::filesystem::path& manageFile, const std::string& database);

// The sandbox's files beside `manageFile`: its databases (with their journals),
// the statement log and its rotations, the printed-pages folder.
std::vector<std::filesystem::path> OwnFiles(const std::filesystem::path& manageFile);

// A backend on the sandbox whose management database is `manageFile`.
std::shared_ptr<db::Backend> MakeBackend(const std::filesystem::path& manageFile);
// Registers the factory "sandbox" with platform/db (by the configuration).
void RegisterBackend();
// The program's start: registers the sandbox and puts the backend of the
// configuration in force (db::SelectConfiguredBackend): answers "sandbox" or
// "odbc". Without a configuration file only test mode runs (on the sandbox);
// otherwise sys::ConfigError names the missing file.
std::string UseConfiguredDatabase(bool testMode);

struct DemoOptions {
    int goods = 1000;      // demo goods to generate (1 to kMostDemoGoods)
    bool replace = false;  // remove existing databases first
};
// Creates the management and the demo company database from the schema and
// the demo data, unless they exist (or with `replace`). Answers true when it
// created them. Throws db::Error.
bool CreateSandbox(const std::filesystem::path& manageFile, const DemoOptions& options = {});

// The schema and the demo data as text (embedded from schema.sql and demo.sql).
const std::string& SchemaSql();
const std::string& DemoSql();
// The blocks of a script for one kind of database ("manage" or "company"),
// text columns given the TSQL collation; with `after`, only the blocks of a
// later schema version ("-- database: company, version 2"; a block without
// one is version 1).
std::string ScriptFor(const std::string& script, const std::string& kind, int after = 0);
// The latest schema version, the one a new sandbox is stamped with (SQLite's
// user_version).
int SchemaVersion();
class SqliteDb;
// Brings a database the sandbox made with an older schema to the latest: runs
// the later blocks of its kind and stamps it, in one write transaction (a
// sandbox made before the tables of a later block gets them). Answers whether
// the database is at the latest version; one that is not the sandbox's, or
// cannot be written, answers false and stays as it was.
bool UpgradeSchema(SqliteDb& db) noexcept;

// The demo goods n's goods code and barcode (n from 1 to kMostDemoGoods),
// 13 digits with their EAN-13 check digit, each different for every n.
// Barcodes: "880100000001" + check for n = 1 (past 99,999 the digits before
// the last five count on). Goods codes: the first kInHouseDemoGoods are the
// shop's own, "980123400001" + check for n = 1 (the company's prefix
// "9801234", five digits and the check digit); the goods beyond them are
// bought in and keep their maker's code, the barcode. The shop's own range
// (99,999 codes) then stays open for the discount and points goods the till
// registers, whatever the number of goods.
constexpr int kMostDemoGoods = 99999999;
constexpr int kInHouseDemoGoods = 1000;
std::string DemoGoodsCode(int n);
std::string DemoBarcode(int n);

// The EAN-13 check digit of a 12-digit body.
char Ean13CheckDigit(const std::string& body12);

}  // namespace erp_sandbox
