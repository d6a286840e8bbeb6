/*
 * Checks that driver settings in the platform configuration reach the ODBC connection string. The
 * text is parsed and set, applied to the data layer, and then seen in the translated string.
 */
#include "platform/db/platform_config.h"

#include <gtest/gtest.h>

#include "platform/db/connection_string.h"
#include "platform/sys/config.h"

namespace {

class DbPlatformConfig : public ::testing::Test {
protected:
    // Aliases and configuration outlive a test, so both are reset for the tests that follow.
    void TearDown() override {
        db::ResetDriverAliases();
        sys::ResetConfig();
    }
};

TEST_F(DbPlatformConfig, TheConfiguredDriverServesSqlServer) {
    sys::SetConfig(sys::ParsePlatformConfig(
        "[odbc]\nsql_server_driver = MyTds\nextra_attributes = ClientCharset=UTF-8;TDS_Version=8.0\n",
        "/tmp/platform.conf"));
    db::ApplyPlatformConfig();
    const std::string s =
        db::ToOdbcConnectionString("DRIVER={SQL Server};SERVER=10.0.0.5,1533;DATABASE=ERP_Manage;UID=u;PWD=p;");
    EXPECT_NE(s.find("DRIVER=MyTds;"), std::string::npos) << s;
    EXPECT_NE(s.find("TDS_Version=8.0"), std::string::npos) << s;
    EXPECT_NE(s.find("Port=1533"), std::string::npos) << s;
}

}  // namespace
