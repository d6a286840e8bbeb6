/*
 * Checks how the platform settings are found, parsed, kept and reported when wrong. The fixture
 * points HOME and the configuration folder into a temporary folder and drops the kept settings
 * before and after a test, so the settings of the machine have no part in the results. A file is
 * read on the first use of a setting and then kept until ResetConfig; SetConfig puts ready-made
 * settings in its place. Parsing errors come as a ConfigError that carries the file and the line.
 */
#include "platform/sys/config.h"
#include "tests/platform/sys/helpers.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using sys::ConfigError;
using sys::PlatformConfig;
using sys_test::ScopedEnv;
using sys_test::WriteBytes;

class SysConfigTest : public sys_test::UserFoldersTest {};

TEST_F(SysConfigTest, DefaultsWithoutAFile) {
    EXPECT_EQ(sys::DefaultPlatformConfigPath(), dir_.path() / "config" / "moriq_pos" / "platform.conf");
    EXPECT_TRUE(sys::Config().sourceFile.empty());
    EXPECT_EQ(sys::OdbcSqlServerDriver(), "FreeTDS");
    EXPECT_EQ(sys::OdbcExtraAttributes(), "ClientCharset=UTF-8;TDS_Version=7.4");
    EXPECT_EQ(sys::DatabaseBackend(), "odbc");
    EXPECT_TRUE(sys::SandboxDatabaseFile().empty());
    EXPECT_EQ(sys::ErpWebHost(), "");
    // Port numbers start at 1 and the default devices at 0, so COM4 becomes /dev/ttyS3. Numbers
    // below 1 have no device and give an empty text.
    EXPECT_EQ(sys::ComPortDevice(1), "/dev/ttyS0");
    EXPECT_EQ(sys::ComPortDevice(4), "/dev/ttyS3");
    EXPECT_EQ(sys::ComPortDevice(0), "");
    EXPECT_EQ(sys::ComPortDevice(-1), "");
    EXPECT_FALSE(sys::PrinterBackend("SEWOO WTP-150").has_value());
    EXPECT_EQ(sys::RegistryFile(), dir_.path() / "config" / "moriq_pos" / "registry.ini");
}

TEST_F(SysConfigTest, ConfigFolderFallsBackToHome) {
    // These objects change a variable the fixture has already set. They are destroyed in reverse
    // order, so the fixture's value is back at the end of the test.
    ScopedEnv relative("XDG_CONFIG_HOME", "relative/path");  // not absolute: ignored
    EXPECT_EQ(sys::UserConfigFolder(), dir_.path() / "home" / ".config");
    ScopedEnv unset("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(sys::UserConfigFolder(), dir_.path() / "home" / ".config");
    // The variable names the file itself, not a folder, and the path is given back without the
    // file having to exist.
    ScopedEnv named("MORIQ_CONFIG", "/etc/moriq/till.conf");
    EXPECT_EQ(sys::DefaultPlatformConfigPath(), "/etc/moriq/till.conf");
}

TEST_F(SysConfigTest, EverySettingOverridden) {
    const auto file = dir_.path() / "till.conf";
    // The text mixes what hand-edited files contain: a UTF-8 byte order mark, both kinds of line
    // end, both comment signs, padded names and mixed case. In extra_attributes the first '='
    // divides name from value, so the later ones stay in the value.
    WriteBytes(file,
               "\xEF\xBB\xBF# till 3\r\n"
               "; also a comment\n"
               "\n"
               "[ODBC]\n"
               "Sql_Server_Driver = ODBC Driver 18 for SQL Server\n"
               "extra_attributes=TrustServerCertificate=yes;Encrypt=no\n"
               "  [ database ]  \n"
               "backend = ODBC\n"
               "sandbox_file = data/erp.sqlite\n"
               "[erp]\n"
               "web_host = erp.example.co.kr\n"
               "[com_ports]\n"
               "COM3=/dev/ttyUSB0\n"
               "com4 = /dev/ttyUSB1\n"
               "COM3 = /dev/ttyACM0\n"
               "[printers]\n"
               "SEWOO WTP-150 = pdf:/var/spool/slips\n"
               "SAMSUNG STP-131 = record\n"
               "영수증 프린터 = file:/tmp/receipt.bin\n"
               "sewoo wtp-150 = record\n"
               "[registry]\n"
               "file = /var/lib/moriq/registry.ini\n");
    ScopedEnv named("MORIQ_CONFIG", file.string());

    const PlatformConfig& cfg = sys::Config();
    EXPECT_EQ(cfg.sourceFile, file);
    EXPECT_EQ(sys::OdbcSqlServerDriver(), "ODBC Driver 18 for SQL Server");
    EXPECT_EQ(sys::OdbcExtraAttributes(), "TrustServerCertificate=yes;Encrypt=no");
    // The file says "ODBC"; the backend name comes back in lower case.
    EXPECT_EQ(sys::DatabaseBackend(), "odbc");
    // A relative path counts from the folder of the configuration file, not from the current
    // folder of the process.
    EXPECT_EQ(sys::SandboxDatabaseFile(), dir_.path() / "data" / "erp.sqlite");
    EXPECT_EQ(sys::ErpWebHost(), "erp.example.co.kr");
    EXPECT_EQ(sys::ComPortDevice(3), "/dev/ttyACM0");  // the later line counts
    EXPECT_EQ(sys::ComPortDevice(4), "/dev/ttyUSB1");
    EXPECT_EQ(sys::ComPortDevice(1), "/dev/ttyS0");
    // The file names this printer twice in different case. The later backend replaces the earlier
    // one, so pdf: is gone.
    EXPECT_EQ(sys::PrinterBackend("Sewoo WTP-150"), "record");
    EXPECT_EQ(sys::PrinterBackend("SAMSUNG STP-131"), "record");
    EXPECT_EQ(sys::PrinterBackend("영수증 프린터"), "file:/tmp/receipt.bin");
    // The whole name has to match; the beginning of a printer's name is not enough.
    EXPECT_FALSE(sys::PrinterBackend("SEWOO").has_value());
    // Four lines make three entries, because the repeated printer keeps its first place and first
    // spelling.
    ASSERT_EQ(cfg.printers.size(), 3u);
    EXPECT_EQ(cfg.printers[0].first, "SEWOO WTP-150");
    EXPECT_EQ(sys::RegistryFile(), "/var/lib/moriq/registry.ini");

    // Kept until dropped; then the file is read again.
    WriteBytes(file, "[erp]\nweb_host = other\n");
    // The file has changed, but the settings read earlier are still in force.
    EXPECT_EQ(sys::ErpWebHost(), "erp.example.co.kr");
    sys::ResetConfig();
    EXPECT_EQ(sys::ErpWebHost(), "other");
    // A file without a backend line is the ERP's SQL Server, never the sandbox.
    EXPECT_EQ(sys::DatabaseBackend(), "odbc");

    PlatformConfig set;
    set.comPorts[2] = "/dev/pts/7";
    // Settings given this way replace the kept ones without a file; the fixture's destructor drops
    // them again.
    sys::SetConfig(set);
    EXPECT_EQ(sys::ComPortDevice(2), "/dev/pts/7");
}

TEST_F(SysConfigTest, BadLineNamesFileAndLine) {
    struct Case {
        std::string text;
        int line;
        std::string reason;
    } cases[] = {
        {"[odbc]\nsql_server_driver = FreeTDS\ndrvier = x\n", 3, "unknown setting \"drvier\" in [odbc]"},
        {"# c\n[printer]\n", 2, "unknown section [printer]"},
        {"web_host = x\n", 1, "before the first [section]"},
        {"[erp]\n\njust words\n", 3, "expected \"name = value\""},
        {"[database]\nbackend = mysql\n", 2, "\"odbc\" or \"sandbox\""},
        {"[com_ports]\nCOM0 = /dev/ttyS0\n", 2, "not a port name"},
        {"[com_ports]\nttyUSB0 = /dev/ttyUSB0\n", 2, "not a port name"},
        {"[com_ports]\nCOM2 =\n", 2, "COM2 needs a device path"},
        {"[printers]\nSEWOO WTP-150 = \n", 2, "needs a backend"},
        {"[erp\n", 1, "without ']'"},
        {"[erp]\n= value\n", 2, "without a name"},
    };
    const auto file = dir_.path() / "platform.conf";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteBytes(file, c.text);
        try {
            sys::LoadPlatformConfig(file);
            ADD_FAILURE() << "no error";
        } catch (const ConfigError& e) {
            EXPECT_EQ(e.file, file);
            EXPECT_EQ(e.line, c.line);
            const std::string msg = e.what();
            // rfind with position 0 can match at the very start alone, so this tests a prefix.
            EXPECT_EQ(msg.rfind(file.string() + ", line " + std::to_string(c.line) + ": ", 0), 0u) << msg;
            EXPECT_NE(msg.find(c.reason), std::string::npos) << msg;
        }
    }

    // Through the configuration in force: every use reports it until mended.
    ScopedEnv named("MORIQ_CONFIG", file.string());
    // A failed load is not kept: the second call throws as well, and once the file is mended the
    // next call reads it without a ResetConfig.
    WriteBytes(file, "[odbc]\noops\n");
    EXPECT_THROW(sys::ComPortDevice(1), ConfigError);
    EXPECT_THROW(sys::Config(), ConfigError);
    WriteBytes(file, "[odbc]\n");
    EXPECT_EQ(sys::ComPortDevice(1), "/dev/ttyS0");
}

// A missing default file means default settings, but a file that is there and cannot be opened
// must not pass for a missing one, or a till would run on defaults unnoticed.
TEST_F(SysConfigTest, UnreadableFileIsAnError) {
    if (geteuid() == 0) {
        // root reads every file; a folder in place of the file cannot be read either.
        std::filesystem::create_directories(dir_.path() / "platform.conf");
    } else {
        WriteBytes(dir_.path() / "platform.conf", "[erp]\n");
        std::filesystem::permissions(dir_.path() / "platform.conf", std::filesystem::perms::none);
    }
    try {
        sys::LoadPlatformConfig(dir_.path() / "platform.conf");
        ADD_FAILURE() << "no error";
    } catch (const ConfigError& e) {
        EXPECT_EQ(e.line, 0);
        EXPECT_NE(std::string(e.what()).find("platform.conf: the file cannot be read"), std::string::npos) << e.what();
    }
}

}  // namespace
