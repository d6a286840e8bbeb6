// moriq_erp_sandbox: makes the ERP sandbox ready for the program.
//
//   moriq_erp_sandbox create [--file <ERP_Manage.sqlite>] [--goods <n>] [--replace]
//       creates the management and demo company databases when missing
//       (--replace: afresh); the file defaults to the configuration's
//       sandbox_file, else the sandbox's own default
//   moriq_erp_sandbox write-config [<platform.conf>] [--file <ERP_Manage.sqlite>] [--replace]
//       writes a platform configuration whose "SQL Server" is the sandbox,
//       unless the file exists (--replace: overwrite it); the file defaults
//       to the one the program reads ($MORIQ_CONFIG, else
//       ~/.config/moriq_pos/platform.conf)
//   moriq_erp_sandbox where
//       prints the management database file in use
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "erp-sandbox/sandbox.h"
#include "platform/sys/config.h"
#include "platform/vb/error.h"

namespace {

int Usage() {
    std::cerr << "usage: moriq_erp_sandbox create [--file F] [--goods N] [--replace]\n"
                 "       moriq_erp_sandbox write-config [CONFIG] [--file F] "
                 "[--replace]\n"
                 "       moriq_erp_sandbox where\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage();
    const std::string command = args[0];
    std::filesystem::path file;
    std::filesystem::path config;
    erp_sandbox::DemoOptions options;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--file" && i + 1 < args.size()) {
            file = args[++i];
        } else if (args[i] == "--goods" && i + 1 < args.size()) {
            options.goods = std::atoi(args[++i].c_str());
            if (options.goods < 1 || options.goods > 100000) {
                std::cerr << "moriq_erp_sandbox: --goods takes 1 to 100000\n";
                return 2;
            }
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
        if (command == "where") {
            std::cout << file.string() << "\n";
            return 0;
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
                << file.string() << "\n";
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
