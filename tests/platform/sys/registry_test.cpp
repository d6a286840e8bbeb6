/*
 * Checks the file that stands in for the current user's Windows registry. Values are addressed by
 * a key path and a name, both without regard to case, and are kept as text lines under a section
 * for the key. A write reaches the file at once, so tests open a second Registry object to see
 * what another process would see. The remaining tests cover file modes, lines the code does not
 * know, and writes that fail. The fixture keeps the real user's registry out of reach.
 */
#include "platform/sys/registry.h"
#include "platform/sys/config.h"
#include "platform/sys/profile.h"
#include "tests/platform/sys/helpers.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

namespace {

using sys::Registry;
using sys::RegType;
using sys::RegValue;
using sys_test::ReadBytes;
using sys_test::WriteBytes;

constexpr const char* kKey = "Software\\Moriq_POS\\Server_Ver_POS";

// The current user's registry lives under a temporary HOME and config folder.
class SysRegistryTest : public sys_test::UserFoldersTest {
protected:
    std::filesystem::path DefaultFile() const { return dir_.path() / "config" / "moriq_pos" / "registry.ini"; }
};

TEST_F(SysRegistryTest, WriteReadOverwriteAndNotFoundAcrossReloads) {
    Registry launcher = Registry::CurrentUser();
    EXPECT_EQ(launcher.File(), DefaultFile());
    // No file exists yet; reading gives no value instead of an error.
    EXPECT_FALSE(launcher.Read(kKey, "Num").has_value());
    EXPECT_FALSE(launcher.KeyExists(kKey));

    ASSERT_TRUE(launcher.WriteString(kKey, "Num", "20240101:0930:ab12:77"));
    ASSERT_TRUE(launcher.WriteString(kKey, "SUCCESS", "1"));
    ASSERT_TRUE(std::filesystem::exists(DefaultFile()));

    // The program reads through its own object, as a separate process would.
    Registry program = Registry::CurrentUser();
    // A string value leaves the number in RegValue at 0, as the comparison covers all its fields.
    EXPECT_EQ(program.Read(kKey, "Num"), (RegValue{RegType::String, "20240101:0930:ab12:77", 0}));
    // Names of keys and values are case-insensitive.
    EXPECT_EQ(program.Read("software\\MORIQ_POS\\server_ver_pos", "num")->text, "20240101:0930:ab12:77");
    // Writing to a deeper key makes its parents exist as well.
    EXPECT_TRUE(program.KeyExists("Software\\Moriq_POS"));
    // Paths are compared part by part: "Moriq" is the beginning of "Moriq_POS" but not a key.
    EXPECT_FALSE(program.KeyExists("Software\\Moriq"));

    // A single blank is a value of its own and must come back as one, neither trimmed to nothing
    // nor taken for a missing value.
    ASSERT_TRUE(program.WriteString(kKey, "num", " "));
    ASSERT_TRUE(program.WriteString(kKey, "SUCCESS", " "));
    Registry again = Registry::CurrentUser();
    EXPECT_EQ(again.Read(kKey, "Num")->text, " ");
    EXPECT_EQ(again.Read(kKey, "SUCCESS")->text, " ");
    EXPECT_FALSE(again.Read(kKey, "Other").has_value());
    EXPECT_FALSE(again.Read("Software\\Moriq_POS\\Other", "Num").has_value());

    // One line per value, the first spelling of the name kept.
    const std::string file = ReadBytes(DefaultFile());
    // Searching for the three lines as one text also shows that nothing stands between them. The
    // write to "num" changed the line of "Num" and added none.
    EXPECT_NE(file.find("[Software\\Moriq_POS\\Server_Ver_POS]\n\"Num\"=\" \"\n\"SUCCESS\"=\" \"\n"), std::string::npos)
        << file;
}

// The registry holds the ERP login token, the layouts file sits beside it:
// whatever the process's mask, a file these writers make is their user's
// alone, and so are the folders the registry makes for it; a file that exists keeps
// the modes its owner gave it.
TEST_F(SysRegistryTest, NewFilesAndFoldersOfTheWritersAreTheUsersAlone) {
    // With this mask, files made the ordinary way would get 0644 and folders 0755, so the modes
    // expected below can come from the writers alone.
    const mode_t before = ::umask(022);
    auto mode = [](const std::filesystem::path& p) {
        // 07777 cuts off the bits for the kind of file. If stat fails, the result is -1, which
        // matches no expected mode.
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
    };
    Registry reg = Registry::CurrentUser();
    ASSERT_TRUE(reg.WriteString(kKey, "Num", "20240101:0930:ab12:77"));
    const auto layouts = dir_.path() / "conf" / "Grid.ini";
    std::filesystem::create_directories(layouts.parent_path());  // the profile writer makes no folder
    ASSERT_TRUE(sys::WritePrivateProfileString("FRM_SALE", "SPS", "10,20", layouts));
    // The registry had to make both folders, config and moriq_pos inside it, and both must be
    // closed to others.
    const std::pair<std::filesystem::path, int> expected[] = {
        {DefaultFile(), 0600},
        {DefaultFile().parent_path(), 0700},
        {dir_.path() / "config", 0700},
        {layouts, 0600},
    };
    for (const auto& [path, m] : expected) EXPECT_EQ(mode(path), m) << path;
    // 0640 differs from the 0600 of a new file and from what the mask would give, so a rewrite
    // that loses the owner's modes shows up.
    std::filesystem::permissions(layouts, std::filesystem::perms(0640));
    ASSERT_TRUE(sys::WritePrivateProfileString("FRM_SALE", "SPS", "10,30", layouts));
    EXPECT_EQ(mode(layouts), 0640);
    ::umask(before);
}

TEST_F(SysRegistryTest, DwordDeleteAndCreateKey) {
    Registry reg = Registry::CurrentUser();
    // The number has its highest bit set, so handling it as a signed 32-bit value on the way would
    // change it.
    ASSERT_TRUE(reg.WriteDword(kKey, "Count", 0xA0B1C2D3u));
    EXPECT_EQ(reg.Read(kKey, "Count"), (RegValue{RegType::Dword, "", 0xA0B1C2D3u}));

    EXPECT_TRUE(reg.DeleteValue(kKey, "COUNT"));
    EXPECT_FALSE(reg.Read(kKey, "Count").has_value());
    // The value is already gone, and deleting what is not there reports false.
    EXPECT_FALSE(reg.DeleteValue(kKey, "Count"));
    EXPECT_TRUE(reg.KeyExists(kKey));  // the key stays

    EXPECT_TRUE(reg.CreateKey("Software\\Other\\Deep"));
    EXPECT_TRUE(reg.CreateKey("software\\other\\deep"));  // exists already
    EXPECT_TRUE(reg.KeyExists("Software\\Other"));
    // The empty name stands for the key's default value; creating a key does not give it one.
    EXPECT_FALSE(reg.Read("Software\\Other\\Deep", "").has_value());

    // An empty or blank path names no key, and a line feed would break the section line in two.
    // Writing reports false and reading gives no value.
    for (const char* bad : {"", "   ", "Software\\A\nB"}) {
        EXPECT_FALSE(reg.CreateKey(bad)) << bad;
        EXPECT_FALSE(reg.WriteString(bad, "x", "y")) << bad;
        EXPECT_FALSE(reg.Read(bad, "x").has_value()) << bad;
    }
}

TEST_F(SysRegistryTest, TextsOfAnyKindRoundTrip) {
    Registry reg = Registry::CurrentUser();
    // The length is given for the last text because a string built from the literal alone would
    // end at the zero character: 3 + 1 + 6 = 10.
    const std::string texts[] = {
        "", " ", "a\"quoted\" \\path\\", "line1\r\nline2\ttab", "한글 토큰:1:2:3", std::string("nul\0inside", 10)};
    int i = 0;
    for (const std::string& t : texts) ASSERT_TRUE(reg.WriteString(kKey, "v" + std::to_string(i++), t));
    ASSERT_TRUE(reg.WriteString(kKey, "", "default value"));
    i = 0;
    for (const std::string& t : texts) {
        // A fresh object is used for each reading, so the text comes from the file and not from
        // what reg may hold.
        auto v = Registry::CurrentUser().Read(kKey, "v" + std::to_string(i++));
        ASSERT_TRUE(v.has_value());
        EXPECT_EQ(v->text, t);
    }
    EXPECT_EQ(reg.Read(kKey, "")->text, "default value");
    // Header comment, key, blank-free lines: 1 + 1 + 7 values.
    const std::string file = ReadBytes(DefaultFile());
    // Six texts and the default value make the seven. The text with a line break must be stored
    // escaped on one line; written raw it would raise the count to 10.
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 9) << file;
}

TEST_F(SysRegistryTest, KeepsLinesAndValuesItDoesNotKnow) {
    std::filesystem::create_directories(DefaultFile().parent_path());
    // This file lacks the header comment the registry writes, and holds value types and a comment
    // style it does not itself produce.
    const std::string before =
        "; written by hand\n"
        "[Software\\Vendor]\n"
        "\"Blob\"=hex:01,02,03\n"
        "# odd line\n"
        "\n"
        "[Software\\Moriq_POS\\Server_Ver_POS]\n"
        "\"Num\"=\"old\"\n"
        "\"Multi\"=hex(7):41,00\n";
    WriteBytes(DefaultFile(), before);

    Registry reg = Registry::CurrentUser();
    // A type it does not interpret comes back as Other, with the raw text after the '='.
    EXPECT_EQ(reg.Read("Software\\Vendor", "Blob"), (RegValue{RegType::Other, "hex:01,02,03", 0}));
    ASSERT_TRUE(reg.WriteString(kKey, "Num", "new"));
    ASSERT_TRUE(reg.WriteString(kKey, "SUCCESS", " "));
    ASSERT_TRUE(reg.WriteString("Software\\Vendor", "Name", "x"));

    // The header is put on top, "Num" is replaced where it stood, and new values follow the last
    // line with content in their section, "Name" thus ahead of the blank line. The hex values and
    // the odd line are carried over unchanged.
    EXPECT_EQ(ReadBytes(DefaultFile()),
              "; Registry of the current user (HKEY_CURRENT_USER) for Moriq_POS. UTF-8.\n"
              "; written by hand\n"
              "[Software\\Vendor]\n"
              "\"Blob\"=hex:01,02,03\n"
              "# odd line\n"
              "\"Name\"=\"x\"\n"
              "\n"
              "[Software\\Moriq_POS\\Server_Ver_POS]\n"
              "\"Num\"=\"new\"\n"
              "\"Multi\"=hex(7):41,00\n"
              "\"SUCCESS\"=\" \"\n");
    // Nothing but the registry file is left in its folder (no temporary files).
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(DefaultFile().parent_path())) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(SysRegistryTest, FileNamedByTheConfigurationAndWriteFailure) {
    const auto named = dir_.path() / "elsewhere" / "user.reg";
    // The relative path counts from the folder of platform.conf, which gives the path in named.
    WriteBytes(dir_.path() / "platform.conf", "[registry]\nfile = elsewhere/user.reg\n");
    sys_test::ScopedEnv config("MORIQ_CONFIG", (dir_.path() / "platform.conf").string());
    sys::ResetConfig();
    Registry reg = Registry::CurrentUser();
    EXPECT_EQ(reg.File(), named);
    // The folder "elsewhere" does not exist yet; the write makes it.
    ASSERT_TRUE(reg.WriteString(kKey, "Num", "t"));
    EXPECT_TRUE(std::filesystem::exists(named));
    EXPECT_FALSE(std::filesystem::exists(DefaultFile()));

    // A folder that cannot be made (a file stands in its place): the write fails.
    WriteBytes(dir_.path() / "blocker", "");
    // This object is given its path directly, so the configuration plays no part. Failure is
    // reported by the return value, not by an exception.
    Registry blocked(dir_.path() / "blocker" / "registry.ini");
    EXPECT_FALSE(blocked.WriteString(kKey, "Num", "t"));
    EXPECT_FALSE(blocked.Read(kKey, "Num").has_value());
}

}  // namespace
