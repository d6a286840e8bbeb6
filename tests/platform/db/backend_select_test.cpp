// The backend is chosen by the platform configuration, never by accident:
// without a configuration file only test mode runs, on the stand-in.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/db/backend_select.h"
#include "platform/db/fake.h"
#include "platform/db/odbc.h"
#include "tests/support/temp_dir.h"

namespace {

class BackendSelect : public ::testing::Test {
protected:
    void SetUp() override {
        // A stand-in registered under "sandbox" that hands out one known backend.
        db::RegisterBackendFactory("sandbox", [this](const sys::PlatformConfig& config) {
            seenFile = config.sandboxFile;
            return standIn;
        });
    }
    void TearDown() override {
        db::SetDefaultBackend(nullptr);
        db::RegisterBackendFactory("sandbox", nullptr);
    }
    sys::PlatformConfig FromFile(const std::string& text) {
        const auto path = dir.path() / "platform.conf";
        std::ofstream(path) << text;
        return sys::LoadPlatformConfig(path);
    }

    test_support::TempDir dir;
    db::FakeDatabase fake;
    std::shared_ptr<db::Backend> standIn = fake.Backend();
    std::filesystem::path seenFile;
};

TEST_F(BackendSelect, ConfiguredBackendIsUsedInEveryMode) {
    struct Case {
        const char* text;
        bool testMode;
        const char* name;
    };
    const Case cases[] = {
        {"[database]\nbackend = sandbox\nsandbox_file = erp/ERP_Manage.sqlite\n", false, "sandbox"},
        {"[database]\nbackend = sandbox\n", true, "sandbox"},
        {"[database]\nbackend = odbc\n", false, "odbc"},
        {"[database]\nbackend = odbc\n", true, "odbc"},
        // A configuration without a backend line is the ERP's SQL Server, in
        // test mode too: the sandbox is never a silent fallback.
        {"[database]\nsandbox_file = erp/ERP_Manage.sqlite\n", false, "odbc"},
        {"[erp]\nweb_host = erp.example.co.kr\n", true, "odbc"},
        {"", false, "odbc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(db::SelectBackend(FromFile(c.text), c.testMode), c.name);
        if (std::string(c.name) == "odbc") {
            EXPECT_NE(dynamic_cast<db::OdbcBackend*>(db::DefaultBackend().get()), nullptr);
        } else {
            EXPECT_EQ(db::DefaultBackend(), standIn);
        }
    }
    db::SelectBackend(FromFile(cases[0].text), false);
    EXPECT_EQ(seenFile, dir.path() / "erp" / "ERP_Manage.sqlite");
}

TEST_F(BackendSelect, WithoutConfigurationOnlyTestModeRunsOnTheStandIn) {
    const sys::PlatformConfig none;  // no file was found
    EXPECT_EQ(db::SelectBackend(none, /*testMode=*/true), "sandbox");
    EXPECT_EQ(db::DefaultBackend(), standIn);

    db::SetDefaultBackend(nullptr);
    try {
        db::SelectBackend(none, /*testMode=*/false);
        FAIL() << "a till without configuration ran";
    } catch (const sys::ConfigError& e) {
        EXPECT_EQ(e.file, sys::DefaultPlatformConfigPath());
        EXPECT_NE(std::string(e.what()).find(sys::DefaultPlatformConfigPath().string()), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("missing"), std::string::npos) << e.what();
    }
    // Nothing was put in force.
    EXPECT_NE(dynamic_cast<db::OdbcBackend*>(db::DefaultBackend().get()), nullptr);
}

TEST_F(BackendSelect, BackendNotBuiltInIsNamed) {
    db::RegisterBackendFactory("sandbox", nullptr);
    const auto config = FromFile("[database]\nbackend = sandbox\n");
    try {
        db::SelectBackend(config, true);
        FAIL() << "no error";
    } catch (const sys::ConfigError& e) {
        EXPECT_NE(std::string(e.what()).find("\"sandbox\" is not built into this program"), std::string::npos)
            << e.what();
        EXPECT_EQ(e.file, config.sourceFile);
    }
}

}  // namespace
