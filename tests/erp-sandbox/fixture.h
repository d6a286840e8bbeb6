#pragma once
// A freshly created ERP sandbox per test, as every connection's backend, with
// the clock fixed, the headless form runtime, a program end that throws and
// the connection strings of the demo company.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "erp-sandbox/sandbox.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/forms/headless.h"
#include "platform/sys/clock.h"
#include "platform/sys/config.h"
#include "platform/sys/process.h"
#include "platform/vb/error.h"
#include "pos/foundation/globals.h"
#include "tests/support/temp_dir.h"

namespace sandbox_test {

inline const char* const kConnManage =
    "DRIVER={SQL Server};SERVER=127.0.0.1,1533;Network "
    "Address=127.0.0.1,1533;DATABASE=ERP_Manage;UID=sa;PWD=x;";
inline const char* const kConnMain =
    "DRIVER={SQL "
    "Server};SERVER=127.0.0.1,1533;DATABASE=Moriq_pelmardoxi;UID=sa;PWD="
    "plumtree284;Network "
    "Library=DBMSSOCN;";

class SandboxTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetFoundationGlobals();
        vb::Err.Clear();
        sys::PlatformConfig config;
        config.registryFile = dir.path() / "registry.ini";
        sys::SetConfig(config);
        sys::SetCommand("");
        sys::SetFixedNow(vb::Date{2026, 12, 12, 10, 30, 15, 0});
        previousHook = sys::SetEndProgramHook(sys::ThrowProgramEnd);
        ui = &forms::headless::Install();
        manageFile = dir.path() / "ERP_Manage.sqlite";
        // The demo databases are made once per test program and copied.
        static test_support::TempDir made;
        static const bool ready = erp_sandbox::CreateSandbox(made.path() / "ERP_Manage.sqlite");
        (void)ready;
        for (const auto& entry : std::filesystem::directory_iterator(made.path()))
            if (entry.path().extension() == ".sqlite")
                std::filesystem::copy_file(entry.path(), dir.path() / entry.path().filename());
        db::SetDefaultBackend(erp_sandbox::MakeBackend(manageFile));
        G_ConnManage = kConnManage;
        G_ConnMain = kConnMain;
        // The demo till pays cards through the card-host double; the tests
        // here run without a card host, with card use off.
        // The log starts empty for the test.
        Execute("update Comm_Pos_info set CardUSe_YN = 'N'");
        std::filesystem::remove(dir.path() / erp_sandbox::kLogFileName);
    }
    void TearDown() override {
        ResetFoundationGlobals();
        vb::Err.Clear();
        db::SetDefaultBackend(nullptr);
        sys::SetEndProgramHook(previousHook);
        sys::ClearFixedNow();
        sys::ResetConfig();
        sys::SetCommand("");
    }

    // Runs a query on a database of the sandbox and answers its first value.
    db::Value Scalar(const std::string& sql, const char* conn = kConnMain) {
        db::Connection c;
        c.Open(conn);
        db::Recordset rs = c.Query(sql, 0);
        if (rs.Eof()) return db::Value(std::string("<no row>"));
        return rs[0].Value();
    }
    void Execute(const std::string& sql, const char* conn = kConnMain) {
        db::Connection c;
        c.Open(conn);
        c.Execute(sql, 100);
    }
    // The log lines of statements that failed ("" when none did).
    std::string FailedStatements() const {
        std::istringstream in(Log());
        std::string line, failed;
        while (std::getline(in, line))
            if (line.find("] FAILED (") != std::string::npos) failed += line + "\n";
        return failed;
    }
    std::string Log() const {
        std::ifstream in(dir.path() / erp_sandbox::kLogFileName);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    test_support::TempDir dir;
    std::filesystem::path manageFile;
    forms::headless::Headless* ui = nullptr;
    sys::EndProgramHook previousHook;
};

}  // namespace sandbox_test
