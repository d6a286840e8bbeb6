// The program that makes the sandbox ready, run as the run script runs it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "erp-sandbox/sandbox.h"
#include "erp-sandbox/sqlite.h"
#include "platform/sys/config.h"
#include "tests/support/open_files.h"
#include "tests/support/temp_dir.h"

namespace {

class SandboxTool : public ::testing::Test {
protected:
    // Runs the tool with MORIQ_CONFIG, HOME and the XDG folders inside the
    // test's folder, under the usual umask 022; answers its exit code, its
    // output in `out`.
    int Run(const std::string& args) {
        const std::string command = "umask 022; HOME='" + dir.path().string() + "' XDG_CONFIG_HOME='" +
                                    (dir.path() / "xdg-conf").string() + "' MORIQ_CONFIG='" + Config().string() +
                                    "' XDG_DATA_HOME='" +
                                    (dir.path() / "data").string() + "' '" MORIQ_ERP_SANDBOX_TOOL "' " + args + " > '" +
                                    (dir.path() / "out.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(dir.path() / "out.txt");
        std::stringstream s;
        s << in.rdbuf();
        out = s.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::filesystem::path Config() const { return dir.path() / "conf" / "platform.conf"; }
    std::string ConfigText() const {
        std::ifstream in(Config());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    test_support::TempDir dir;
    std::string out;
};

TEST_F(SandboxTool, WritesTheConfigurationThenCreatesTheDatabasesOnce) {
    const auto manage = dir.path() / "data" / "moriq_pos" / "erp-sandbox" / "ERP_Manage.sqlite";
    ASSERT_EQ(Run("write-config"), 0) << out;
    EXPECT_NE(ConfigText().find("backend = sandbox\nsandbox_file = " + manage.string() + "\n"), std::string::npos)
        << ConfigText();
    // The demo till's printers write files beside the databases.
    const std::string printed = (manage.parent_path() / "printed").string();
    EXPECT_NE(ConfigText().find("[printers]\n"), std::string::npos) << ConfigText();
    EXPECT_NE(ConfigText().find("\nSEWOO WTP-150 = pdf:" + printed + "\n"), std::string::npos) << ConfigText();
    EXPECT_NE(ConfigText().find("\nSAMSUNG STP-131 = pdf:" + printed + "\n"), std::string::npos) << ConfigText();
    const sys::PlatformConfig parsed = sys::LoadPlatformConfig(Config());
    EXPECT_EQ(parsed.printers.size(), 2u);
    // Its customer display (COM4) is the display double's link beside them.
    EXPECT_EQ(sys::ComPortDevice(parsed, 4), (manage.parent_path() / "customer-display.tty").string());
    ASSERT_EQ(Run("create --goods 3"), 0) << out;
    EXPECT_NE(out.find("created the ERP sandbox in " + manage.parent_path().string()), std::string::npos) << out;
    EXPECT_TRUE(std::filesystem::exists(manage));
    EXPECT_TRUE(std::filesystem::exists(manage.parent_path() / "Moriq_pelmardoxi.sqlite"));
    ASSERT_EQ(Run("create"), 0) << out;
    EXPECT_NE(out.find("the ERP sandbox is ready in"), std::string::npos) << out;
    ASSERT_EQ(Run("where"), 0);
    EXPECT_EQ(out, manage.string() + "\n");
}

// The databases hold card data and resident numbers: the configuration, the
// databases and their folders are made for the user alone, and a later run
// closes what was left open to everyone (the log, printed pages included).
TEST_F(SandboxTool, EveryFileItMakesIsItsUsersAlone) {
    const auto data = dir.path() / "data" / "moriq_pos";
    ASSERT_EQ(Run("write-config"), 0) << out;
    ASSERT_EQ(Run("create --goods 3"), 0) << out;
    ASSERT_TRUE(std::filesystem::exists(data / "erp-sandbox" / "ERP_Manage.sqlite"));
    EXPECT_EQ(test_support::OpenToOthers(Config().parent_path()), std::vector<std::string>{});
    EXPECT_EQ(test_support::OpenToOthers(data), std::vector<std::string>{});

    std::ofstream(data / "erp-sandbox" / "statements.log.1") << "earlier\n";
    std::filesystem::create_directories(data / "erp-sandbox" / "printed");
    std::ofstream(data / "erp-sandbox" / "printed" / "slip.png") << "png";
    test_support::OpenToEveryone(Config().parent_path());
    test_support::OpenToEveryone(data);
    ASSERT_EQ(Run("where"), 0) << out;
    // A configuration named by MORIQ_CONFIG: the file, not the folder it sits in.
    EXPECT_EQ(test_support::OpenToOthers(Config()), std::vector<std::string>{});
    EXPECT_EQ(test_support::OpenToOthers(data), std::vector<std::string>{});
}

TEST_F(SandboxTool, KeepsAConfigurationThatExists) {
    std::filesystem::create_directories(Config().parent_path());
    std::ofstream(Config()) << "[database]\nbackend = odbc\n";
    ASSERT_EQ(Run("write-config"), 0) << out;
    EXPECT_EQ(ConfigText(), "[database]\nbackend = odbc\n");
    ASSERT_EQ(Run("write-config --replace"), 0) << out;
    EXPECT_NE(ConfigText().find("backend = sandbox"), std::string::npos);
}

// One statement through the T-SQL layer, on either database: the rows as a
// header line and tab-separated fields, a failing statement named with a
// non-zero status.
TEST_F(SandboxTool, RunsOneStatementAndPrintsItsRows) {
    ASSERT_EQ(Run("write-config"), 0) << out;
    ASSERT_EQ(Run("create --goods 3"), 0) << out;
    struct Case {
        const char* args;
        int status;
        std::string shown;
    };
    const Case cases[] = {
        {"sql \"select Sale_Place_Code, Sale_Place_Name from Comm_Sale_Place_M where Admin_Code = 'PELMARDOXI'\"", 0,
         "Sale_Place_Code\tSale_Place_Name\n001\t데모 본점\n(1 row)\n"},
        {"sql --manage \"select com_code, isnull(OnlineServer, 'x') as o from Cominfo_M\"", 0,
         "com_code\to\npelmardoxi\t\n(1 row)\n"},
        {"sql --company \"select top 1 null as n, len('ab ') as l\"", 0, "n\tl\nNULL\t2\n(1 row)\n"},
        {"sql \"update Comm_Sale_Place_M set close_time = '00:00' where 1 = 0\"", 0, "done (no rows answered)\n"},
        {"sql \"select nothing from no_table\"", 1, "no_table"},
        {"sql", 2, "usage: moriq_erp_sandbox"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(Run(c.args), c.status) << out;
        if (c.status == 0)
            EXPECT_EQ(out, c.shown);
        else
            EXPECT_NE(out.find(c.shown), std::string::npos) << out;
    }
}

// A sandbox made before the till kept each member sale's points has no table
// for them: the first opening (here the tool's statement) adds it and stamps
// the database with the schema's version; a new sandbox has it from the start.
TEST_F(SandboxTool, ASandboxMadeBeforeALaterTableGetsItWhenOpened) {
    ASSERT_EQ(Run("write-config"), 0) << out;
    ASSERT_EQ(Run("create --goods 3"), 0) << out;
    const std::string count = "sql \"select count(*) as n from Sale_MeaChulM_POS_Point\"";
    ASSERT_EQ(Run(count), 0) << out;
    EXPECT_EQ(out, "n\n0\n(1 row)\n");
    const auto company = dir.path() / "data" / "moriq_pos" / "erp-sandbox" / "Moriq_pelmardoxi.sqlite";
    {
        erp_sandbox::SqliteDb db(company, false);
        db.Script("drop table Sale_MeaChulM_POS_Point; pragma user_version = 0");
    }
    ASSERT_EQ(Run(count), 0) << out;
    EXPECT_EQ(out, "n\n0\n(1 row)\n");
    erp_sandbox::SqliteDb db(company, false);
    EXPECT_EQ(db.Query("pragma user_version").rows.at(0).at(0).Number(), erp_sandbox::SchemaVersion());
    // The demo's data is as it was.
    EXPECT_EQ(db.Query("select count(*) from Comm_Goods").rows.at(0).at(0).Number(), 3);
}

TEST_F(SandboxTool, BadArgumentsShowTheUsage) {
    EXPECT_EQ(Run("create --goods 0"), 2);
    EXPECT_EQ(Run("create --goods 100000000"), 2);  // beyond what the numbering holds
    EXPECT_EQ(Run("frobnicate"), 2);
    EXPECT_NE(out.find("usage: moriq_erp_sandbox"), std::string::npos) << out;
}

}  // namespace
