// Where the program finds the payment library: in the build tree as
// scripts/run.sh runs it (build/app/Moriq_POS, build/paylib/libZTBDLL.so), in
// a copy of that layout, and in a layout made by `cmake --install`, without
// LD_LIBRARY_PATH. The binding is started from each layout's program folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/sys/process.h"
#include "pos/card/ztbdll_binding.h"
#include "tests/support/temp_dir.h"

namespace {

class LibraryLookup : public ::testing::Test {
protected:
    void SetUp() override {
        ztb::ResetBindings();
    }
    void TearDown() override {
        ztb::ResetBindings();
        sys::ClearProgramFolder();
    }
    // The scrambler of the library found from `programFolder` runs.
    static void Bound(const std::filesystem::path& programFolder, const std::filesystem::path& expected) {
        SCOPED_TRACE(programFolder.string());
        ztb::ResetBindings();
        sys::SetProgramFolder(programFolder);
        char in[41] = {};
        char out[40] = {};
        std::memset(in, ' ', 40);
        std::memcpy(in, "9410123412341234=2512", 21);
        EXPECT_NO_THROW(ztb::cryptCard(1, in, out));
        EXPECT_EQ(ztb::LibraryFileInUse(), expected);
    }
    static int Shell(const std::string& command, std::string& output, const std::filesystem::path& scratch) {
        const std::filesystem::path log = scratch / "shell.txt";
        const int status = std::system((command + " > '" + log.string() + "' 2>&1").c_str());
        std::ifstream in(log);
        std::stringstream s;
        s << in.rdbuf();
        output = s.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    test_support::TempDir dir;
};

TEST_F(LibraryLookup, TheBuildTreeAsTheRunScriptStartsIt) {
    const std::filesystem::path program = MORIQ_POS_PROGRAM;
    Bound(program.parent_path(), std::filesystem::path(ZTBDLL_PATH).lexically_normal());
}

TEST_F(LibraryLookup, ACopyOfTheBuildLayout) {
    const std::filesystem::path build = dir.path() / "build";
    std::filesystem::create_directories(build / "app");
    std::filesystem::create_directories(build / "paylib");
    std::filesystem::copy_file(MORIQ_POS_PROGRAM, build / "app" / "Moriq_POS");
    std::filesystem::copy_file(ZTBDLL_PATH, build / "paylib" / ztb::kLibraryFile);
    Bound(build / "app", build / "paylib" / ztb::kLibraryFile);
}

// The install rules put the program in <prefix>/bin and the library in
// <prefix>/lib; the installed program starts from there.
TEST_F(LibraryLookup, AnInstalledLayout) {
    const std::filesystem::path prefix = dir.path() / "prefix";
    std::string output;
    ASSERT_EQ(Shell("'" CMAKE_COMMAND "' --install '" MORIQ_BUILD_DIR "' --prefix '" + prefix.string() + "'", output,
                    dir.path()),
              0)
        << output;
    for (const char* file : {"bin/Moriq_POS", "bin/moriq_erp_sandbox", "lib/libZTBDLL.so"})
        EXPECT_TRUE(std::filesystem::exists(prefix / file)) << file << "\n" << output;
    Bound(prefix / "bin", prefix / "lib" / ztb::kLibraryFile);

    // The installed program runs from there (it ends at once: no configuration).
    const std::string env = "env -u DISPLAY -u WAYLAND_DISPLAY MORIQ_CONFIG='" + (dir.path() / "none.conf").string() +
                            "' HOME='" + dir.path().string() + "' ";
    EXPECT_EQ(Shell(env + "'" + (prefix / "bin" / "Moriq_POS").string() + "'", output, dir.path()), 1) << output;
    EXPECT_NE(output.find("the platform configuration file is missing"), std::string::npos) << output;
}

// With the library in none of the places, the one message names them all.
TEST_F(LibraryLookup, NowhereNamesEveryPlaceLookedIn) {
    std::filesystem::create_directories(dir.path() / "bin");
    sys::SetProgramFolder(dir.path() / "bin");
    const std::vector<std::filesystem::path> folders = ztb::LibraryFolders();
    ASSERT_EQ(folders.size(), 3u);
    EXPECT_EQ(folders[0], dir.path() / "bin");
    EXPECT_EQ(folders[1], dir.path() / "paylib");
    EXPECT_EQ(folders[2], dir.path() / "lib");
    try {
        char reply[1025] = {};
        ztb::DataProcess("127.0.0.1", 9, "x", reply);
        ADD_FAILURE() << "the library was found";
    } catch (const ztb::LibraryUnavailable& e) {
        EXPECT_EQ(e.number, ztb::kErrFileNotFound);
        for (const auto& f : folders) EXPECT_NE(e.description.find(f.string()), std::string::npos) << e.description;
        EXPECT_NE(e.description.find("libZTBDLL.so"), std::string::npos);
    }
    // A file of that name that is no library: its loader's reason is given.
    std::filesystem::create_directories(dir.path() / "lib");
    std::ofstream(dir.path() / "lib" / ztb::kLibraryFile) << "not a library";
    try {
        char reply[1025] = {};
        ztb::DataProcess("127.0.0.1", 9, "x", reply);
        ADD_FAILURE() << "a file that is no library was loaded";
    } catch (const ztb::LibraryUnavailable& e) {
        EXPECT_NE(e.description.find((dir.path() / "lib" / ztb::kLibraryFile).string()), std::string::npos)
            << e.description;
    }
}

}  // namespace
