// Moriq_POS started as a process without a display: which database it runs
// on by its configuration, and how a configuration it cannot use ends it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "erp-sandbox/sandbox.h"
#include "tests/support/open_files.h"
#include "tests/support/temp_dir.h"

namespace {

class ProgramStart : public ::testing::Test {
protected:
    // Runs the program with its configuration, data and home folders inside
    // the test's folder; answers its exit code, its output in `out`.
    int Run(const std::string& args) {
        // umask 022: what a shell usually gives; the program decides its files' modes itself.
        const std::string command = "umask 022; env -u DISPLAY -u WAYLAND_DISPLAY HOME='" + dir.path().string() +
                                    "' XDG_CONFIG_HOME='" + (dir.path() / "conf").string() + "' XDG_DATA_HOME='" +
                                    Data().string() + "' MORIQ_CONFIG='" + Config().string() +
                                    "' '" MORIQ_POS_PROGRAM "' " + args + " > '" + (dir.path() / "out.txt").string() +
                                    "' 2>&1";
        const int status = std::system(command.c_str());
        out = Read(dir.path() / "out.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path Config() const { return dir.path() / "conf" / "platform.conf"; }
    std::filesystem::path Data() const { return dir.path() / "data"; }
    std::filesystem::path DefaultSandbox() const { return Data() / "moriq_pos" / "erp-sandbox" / "ERP_Manage.sqlite"; }
    void WriteConfig(const std::string& text) {
        std::filesystem::create_directories(Config().parent_path());
        std::ofstream(Config()) << text;
    }

    test_support::TempDir dir;
    std::string out;
};

TEST_F(ProgramStart, WithoutConfigurationOnlyTestModeRunsOnTheSandbox) {
    ASSERT_TRUE(erp_sandbox::CreateSandbox(DefaultSandbox(), {.goods = 10}));
    EXPECT_EQ(Run("Tovla_Run_Probe"), 0) << out;
    EXPECT_NE(out.find("the sale screen is ready"), std::string::npos) << out;
    EXPECT_NE(out.find("store \"데모 본점\", user \"fenwadiro\""), std::string::npos) << out;
    const std::string log = Read(DefaultSandbox().parent_path() / erp_sandbox::kLogFileName);
    EXPECT_NE(log.find("금일판매금액"), std::string::npos) << log;
    EXPECT_EQ(log.find("FAILED"), std::string::npos) << log;

    // Not in test mode: the missing file is named, nothing reaches the sandbox.
    std::filesystem::remove(DefaultSandbox().parent_path() / erp_sandbox::kLogFileName);
    EXPECT_EQ(Run(""), 1) << out;
    EXPECT_NE(out.find("[Moriq POS] 환경 설정 파일이 없습니다: " + Config().string() + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find(Config().string() + ": the platform configuration file is missing"), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::exists(DefaultSandbox().parent_path() / erp_sandbox::kLogFileName));
}

TEST_F(ProgramStart, TheConfiguredSandboxFileIsUsed) {
    const auto manage = dir.path() / "till" / "ERP_Manage.sqlite";
    ASSERT_TRUE(erp_sandbox::CreateSandbox(manage, {.goods = 10}));
    WriteConfig("[database]\nbackend = sandbox\nsandbox_file = " + manage.string() + "\n");
    EXPECT_EQ(Run("Tovla_Run_Probe"), 0) << out;
    EXPECT_NE(out.find("store \"데모 본점\""), std::string::npos) << out;
    EXPECT_TRUE(std::filesystem::exists(manage.parent_path() / erp_sandbox::kLogFileName));
    EXPECT_FALSE(std::filesystem::exists(DefaultSandbox()));
}

// A start-up that cannot go on says why and ends with a failure status; it
// never reports a ready screen.
TEST_F(ProgramStart, AStartUpThatStopsIsToldAndEndsWithAFailureStatus) {
    const auto manage = dir.path() / "till" / "ERP_Manage.sqlite";
    ASSERT_TRUE(erp_sandbox::CreateSandbox(manage, {.goods = 10}));
    WriteConfig("[database]\nbackend = sandbox\nsandbox_file = " + manage.string() + "\n");
    // No launcher login outside test mode.
    EXPECT_EQ(Run(""), 1) << out;
    EXPECT_EQ(out.find("the sale screen is ready"), std::string::npos) << out;

    // The company database replaced by junk.
    std::ofstream(manage.parent_path() / "Moriq_pelmardoxi.sqlite", std::ios::binary | std::ios::trunc)
        << std::string(8192, 'x');
    EXPECT_EQ(Run("Tovla_Run_Probe"), 1) << out;
    EXPECT_NE(out.find("판매 화면을 시작하지 못하여 프로그램을 종료합니다."), std::string::npos) << out;
    EXPECT_EQ(out.find("the sale screen is ready"), std::string::npos) << out;
}

TEST_F(ProgramStart, AConfigurationThatCannotBeUsedIsShownAndEndsTheProgram) {
    struct Case {
        const char* text;
        const char* args;
        std::string shown;
    };
    const Case cases[] = {
        {"[database]\nbackend = sqlite\n", "Tovla_Run_Probe", ", line 2: backend must be \"odbc\" or \"sandbox\""},
        {"[odbc]\ndrvier = x\n", "", ", line 2: unknown setting \"drvier\" in [odbc]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteConfig(c.text);
        EXPECT_EQ(Run(c.args), 1) << out;
        EXPECT_NE(out.find(Config().string() + c.shown), std::string::npos) << out;
        EXPECT_EQ(out.find("the sale screen is ready"), std::string::npos) << out;
    }
}

// The till's files hold card data, resident numbers and the ERP login token:
// what it makes is its user's alone, and what an earlier run left open to
// everyone is closed at start.
TEST_F(ProgramStart, EveryFileOfTheTillIsItsUsersAlone) {
    ASSERT_TRUE(erp_sandbox::CreateSandbox(DefaultSandbox(), {.goods = 10}));
    const auto ours = dir.path() / "conf" / "moriq_pos";
    std::filesystem::create_directories(ours);
    std::ofstream(ours / "registry.ini") << "[HKEY_CURRENT_USER\\Software]\n";
    std::ofstream(ours / "Grid.ini") << "[SALE]\nGRID=10,20\n";
    std::filesystem::create_directories(DefaultSandbox().parent_path() / "printed");
    std::ofstream(DefaultSandbox().parent_path() / "printed" / "slip.pdf") << "%PDF";
    test_support::OpenToEveryone(dir.path() / "conf");
    test_support::OpenToEveryone(Data());
    ASSERT_FALSE(test_support::OpenToOthers(ours).empty());

    EXPECT_EQ(Run("Tovla_Run_Probe"), 0) << out;
    // The statement log is made by this run.
    EXPECT_TRUE(std::filesystem::exists(DefaultSandbox().parent_path() / erp_sandbox::kLogFileName));
    EXPECT_EQ(test_support::OpenToOthers(ours), std::vector<std::string>{});
    EXPECT_EQ(test_support::OpenToOthers(Data() / "moriq_pos"), std::vector<std::string>{});
}

}  // namespace
