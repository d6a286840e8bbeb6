// moriq_erp_sandbox: makes the ERP sandbox ready for the program.
//
//   moriq_erp_sandbox create [--file <ERP_Manage.sqlite>] [--goods <n>] [--replace]
//       creates the management and demo company databases when missing
//       (--replace: afresh); the file defaults to the configuration's
//       sandbox_file, else the sandbox's own default
//   moriq_erp_sandbox write-config [<platform.conf>] [--file <ERP_Manage.sqlite>] [--replace]
//       writes a platform configuration whose "SQL Server" is the sandbox,
//       whose printers write PDF and PNG files into the folder "printed"
//       beside the sandbox databases and whose COM4 (the customer display)
//       is the link "customer-display.tty" beside them that the display
//       double makes, unless the file exists (--replace:
//       overwrite it); the file defaults to the one the program reads
//       ($MORIQ_CONFIG, else ~/.config/moriq_pos/platform.conf)
//   moriq_erp_sandbox where
//       prints the management database file in use
//   moriq_erp_sandbox sql [--company | --manage] [--file <ERP_Manage.sqlite>] "<statement>"
//       runs one T-SQL statement on the demo company database (--company,
//       the default) or the management database (--manage) as the program
//       would, and prints its rows: a header line of column names, then one
//       line per row, fields separated by tabs, NULL for a null
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "erp-sandbox/sandbox.h"
#include "platform/db/connection.h"
#include "platform/sys/config.h"
#include "platform/sys/private_files.h"
#include "platform/vb/error.h"

namespace {

int Usage() {
    std::cerr << "usage: moriq_erp_sandbox create [--file F] [--goods N] [--replace]\n"
                 "       moriq_erp_sandbox write-config [CONFIG] [--file F] "
                 "[--replace]\n"
                 "       moriq_erp_sandbox where\n"
                 "       moriq_erp_sandbox sql [--company | --manage] [--file F] \"STATEMENT\"\n";
    return 2;
}

// Where the demo till's printers write: the folder "printed" beside the
// sandbox databases.
std::filesystem::path PrintedFolder(const std::filesystem::path& manageFile) {
    return manageFile.parent_path() / erp_sandbox::kPrintedFolderName;
}

// The demo till's customer display (COM4): the link to the display double's
// pseudo-terminal, beside the sandbox databases (scripts/run.sh starts the
// double there; it writes what the display shows into customer-display.txt).
std::filesystem::path DisplayLink(const std::filesystem::path& manageFile) {
    return manageFile.parent_path() / "customer-display.tty";
}

// A field as the listing shows it: tabs and line breaks inside a value
// become blanks, so every row stays one line of tab-separated fields.
std::string Shown(const db::Field& field) {
    if (field.IsNull()) return "NULL";
    std::string text = field.Text();
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return text;
}

// Runs one statement through the sandbox's T-SQL layer on `database` and
// prints what it answers.
int RunStatement(const std::filesystem::path& manageFile, const std::string& database, const std::string& sql) {
    if (!std::filesystem::exists(manageFile)) {
        std::cerr << "moriq_erp_sandbox: no ERP sandbox at " << manageFile.string()
                  << " (make it with: moriq_erp_sandbox create)\n";
        return 1;
    }
    db::Connection connection;
    connection.SetBackend(erp_sandbox::MakeBackend(manageFile));
    connection.Open("DRIVER={SQL Server};SERVER=sandbox;DATABASE=" + database + ";");
    db::Recordset rows = connection.Query(sql, 0);
    const int columns = rows.IsOpen() ? rows.FieldCount() : 0;
    if (columns == 0) {
        std::cout << "done (no rows answered)\n";
        return 0;
    }
    for (int c = 0; c < columns; ++c) std::cout << (c ? "\t" : "") << rows.Fields(c).Name();
    std::cout << "\n";
    long count = 0;
    for (; !rows.Eof(); rows.MoveNext(), ++count) {
        for (int c = 0; c < columns; ++c) std::cout << (c ? "\t" : "") << Shown(rows.Fields(c));
        std::cout << "\n";
    }
    std::cout << "(" << count << (count == 1 ? " row" : " rows") << ")\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The databases hold card data and resident numbers: every file and
    // folder the tool makes is its user's alone (0600, 0700).
    sys::MakeNewFilesPrivate();
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage();
    const std::string command = args[0];
    std::filesystem::path file;
    std::filesystem::path config;
    erp_sandbox::DemoOptions options;
    std::string database = erp_sandbox::kDemoCompanyDatabase;
    std::string statement;
    bool haveStatement = false;
    for (size_t i = 1; i < args.size(); ++i) {
        if (command == "sql" && (args[i] == "--company" || args[i] == "--manage")) {
            database = args[i] == "--manage" ? erp_sandbox::kManageDatabase : erp_sandbox::kDemoCompanyDatabase;
        } else if (command == "sql" && !haveStatement && args[i].rfind("--", 0) != 0) {
            statement = args[i];
            haveStatement = true;
        } else if (args[i] == "--file" && i + 1 < args.size()) {
            file = args[++i];
        } else if (args[i] == "--goods" && i + 1 < args.size()) {
            const std::string count = args[++i];
            const long long n = count.find_first_not_of("0123456789") == std::string::npos && count.size() <= 9
                                    ? std::atoll(count.c_str())
                                    : 0;
            if (n < 1 || n > erp_sandbox::kMostDemoGoods) {
                std::cerr << "moriq_erp_sandbox: --goods takes 1 to " << erp_sandbox::kMostDemoGoods << "\n";
                return 2;
            }
            options.goods = static_cast<int>(n);
        } else if (args[i] == "--replace") {
            options.replace = true;
        } else if (command == "write-config" && config.empty() && args[i].rfind("--", 0) != 0) {
            config = args[i];
        } else {
            return Usage();
        }
    }
    try {
        // write-config names the default file unless told; the others use the
        // file the configuration in force names.
        if (file.empty())
            file = command == "write-config" ? erp_sandbox::SandboxFile(sys::PlatformConfig{})
                                             : erp_sandbox::SandboxFile(sys::Config());
        file = std::filesystem::absolute(file);
        std::vector<std::filesystem::path> own = sys::OwnUserFiles();
        const auto sandboxFiles = erp_sandbox::OwnFiles(file);
        own.insert(own.end(), sandboxFiles.begin(), sandboxFiles.end());
        if (!config.empty()) own.push_back(config);
        sys::KeepPrivate(own);
        if (command == "where") {
            std::cout << file.string() << "\n";
            return 0;
        }
        if (command == "sql") {
            if (!haveStatement || statement.find_first_not_of(" \t\r\n") == std::string::npos) return Usage();
            return RunStatement(file, database, statement);
        }
        if (command == "create") {
            const bool made = erp_sandbox::CreateSandbox(file, options);
            std::cout << (made ? "created the ERP sandbox in " : "the ERP sandbox is ready in ")
                      << file.parent_path().string() << "\n";
            return 0;
        }
        if (command == "write-config") {
            if (config.empty()) config = sys::DefaultPlatformConfigPath();
            if (std::filesystem::exists(config) && !options.replace) {
                std::cout << "keeping the platform configuration " << config.string() << "\n";
                return 0;
            }
            if (config.has_parent_path()) std::filesystem::create_directories(config.parent_path());
            std::ofstream out(config, std::ios::trunc);
            out << "# Platform configuration of Moriq_POS on this machine, written "
                   "by moriq_erp_sandbox.\n"
                   "[database]\n"
                   "# \"SQL Server\" is the ERP sandbox (SQLite); \"odbc\" sends the "
                   "statements to the ERP's\n"
                   "# SQL Server through the [odbc] driver instead.\n"
                   "backend = sandbox\n"
                   "sandbox_file = "
                << file.string() << "\n"
                << "\n[printers]\n"
                   "# The demo till's printers (printer kind \"WTP-150\" in its settings): every\n"
                   "# slip and receipt is written into this folder as a PDF file and PNG pages.\n"
                   "SEWOO WTP-150 = pdf:"
                << PrintedFolder(file).string() << "\n"
                << "SAMSUNG STP-131 = pdf:" << PrintedFolder(file).string() << "\n"
                << "\n[com_ports]\n"
                   "# The demo till's customer display (the same printer kind drives it): the\n"
                   "# customer-display double's pseudo-terminal, which scripts/run.sh starts.\n"
                   "COM4 = "
                << DisplayLink(file).string() << "\n";
            if (!out) {
                std::cerr << "moriq_erp_sandbox: cannot write " << config.string() << "\n";
                return 1;
            }
            std::cout << "wrote the platform configuration " << config.string() << "\n";
            return 0;
        }
        return Usage();
    } catch (const vb::Error& e) {
        std::cerr << "moriq_erp_sandbox: " << e.description << "\n";
    } catch (const std::exception& e) {
        std::cerr << "moriq_erp_sandbox: " << e.what() << "\n";
    }
    return 1;
}
