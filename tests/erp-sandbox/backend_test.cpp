// The sandbox chosen by the platform configuration, and made when missing.
#include <gtest/gtest.h>

#include <fstream>
#include <unordered_set>

#include "erp-sandbox/sandbox.h"
#include "platform/db/backend_select.h"
#include "platform/db/connection.h"
#include "platform/db/odbc.h"
#include "tests/support/temp_dir.h"

namespace {

class SandboxBackendChoice : public ::testing::Test {
protected:
    void TearDown() override { db::SetDefaultBackend(nullptr); }
    test_support::TempDir dir;
};

TEST_F(SandboxBackendChoice, ConfigurationNamesTheSandboxFile) {
    const auto conf = dir.path() / "platform.conf";
    std::ofstream(conf) << "[database]\nbackend = sandbox\nsandbox_file = "
                           "data/ERP_Manage.sqlite\n";
    const sys::PlatformConfig config = sys::LoadPlatformConfig(conf);
    EXPECT_EQ(erp_sandbox::SandboxFile(config), dir.path() / "data" / "ERP_Manage.sqlite");
    ASSERT_TRUE(erp_sandbox::CreateSandbox(erp_sandbox::SandboxFile(config), {.goods = 20}));
    EXPECT_FALSE(erp_sandbox::CreateSandbox(erp_sandbox::SandboxFile(config)));  // there already

    erp_sandbox::RegisterBackend();
    EXPECT_EQ(db::SelectBackend(config, /*testMode=*/false), "sandbox");
    db::Connection c;
    c.Open("DRIVER={SQL Server};SERVER=a;DATABASE=Moriq_pelmardoxi;UID=sa;PWD=x;");
    EXPECT_EQ(c.Query("select count(*) from Comm_Goods", 0)[0].Value(), db::Value(20));
    c.Close();
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / erp_sandbox::kLogFileName));
}

TEST_F(SandboxBackendChoice, WithoutConfigurationTestModeRunsOnTheSandboxAndOtherwiseEnds) {
    sys::SetConfig(sys::PlatformConfig{});  // no file was found
    EXPECT_EQ(erp_sandbox::UseConfiguredDatabase(/*testMode=*/true), "sandbox");
    EXPECT_EQ(dynamic_cast<db::OdbcBackend*>(db::DefaultBackend().get()), nullptr);  // the sandbox
    EXPECT_THROW(erp_sandbox::UseConfiguredDatabase(/*testMode=*/false), sys::ConfigError);
    sys::ResetConfig();
}

TEST_F(SandboxBackendChoice, OdbcInTheConfigurationIsOdbc) {
    erp_sandbox::RegisterBackend();
    const auto conf = dir.path() / "platform.conf";
    std::ofstream(conf) << "[database]\nbackend = odbc\n";
    EXPECT_EQ(db::SelectBackend(sys::LoadPlatformConfig(conf), true), "odbc");
    EXPECT_NE(dynamic_cast<db::OdbcBackend*>(db::DefaultBackend().get()), nullptr);
}

TEST_F(SandboxBackendChoice, ReplaceMakesTheDatabasesAfresh) {
    const auto file = dir.path() / "ERP_Manage.sqlite";
    ASSERT_TRUE(erp_sandbox::CreateSandbox(file, {.goods = 5}));
    ASSERT_TRUE(erp_sandbox::CreateSandbox(file, {.goods = 7, .replace = true}));
    db::Connection c;
    c.SetBackend(erp_sandbox::MakeBackend(file));
    c.Open("DATABASE=Moriq_pelmardoxi");
    EXPECT_EQ(c.Query("select count(*) from Comm_Goods", 0)[0].Value(), db::Value(7));
}

TEST(SandboxDemo, BarcodesCarryTheirCheckDigit) {
    EXPECT_EQ(erp_sandbox::Ean13CheckDigit("980123400001"), '6');
    EXPECT_EQ(erp_sandbox::Ean13CheckDigit("880100000001"), '2');
}

// The tool makes any number of goods: every goods code and barcode differs
// from every other (250,000 here, far past the 99,999 of the shop's own
// range), each with a valid check digit; the demo's 1,000 keep the codes
// they always had, and the goods beyond them are bought in under their
// maker's code, leaving the shop's own range to the goods the till registers.
TEST(SandboxDemo, GoodsCodesAndBarcodesAreUniqueFarPastOneHundredThousand) {
    constexpr int kMany = 250000;
    std::unordered_set<std::string> codes, barcodes;
    codes.reserve(kMany);
    barcodes.reserve(kMany);
    for (int n = 1; n <= kMany; ++n) {
        const std::string code = erp_sandbox::DemoGoodsCode(n), barcode = erp_sandbox::DemoBarcode(n);
        ASSERT_EQ(code.size(), 13u) << n;
        ASSERT_EQ(barcode.size(), 13u) << n;
        ASSERT_EQ(code.back(), erp_sandbox::Ean13CheckDigit(code)) << n;
        ASSERT_EQ(barcode.back(), erp_sandbox::Ean13CheckDigit(barcode)) << n;
        ASSERT_TRUE(codes.insert(code).second) << code;
        ASSERT_TRUE(barcodes.insert(barcode).second) << barcode;
        ASSERT_EQ(code.rfind("9801234", 0) == 0, n <= erp_sandbox::kInHouseDemoGoods) << n << " " << code;
    }
    EXPECT_EQ(erp_sandbox::DemoGoodsCode(1), "9801234000016");
    EXPECT_EQ(erp_sandbox::DemoGoodsCode(1000),
              "980123401000" + std::string(1, erp_sandbox::Ean13CheckDigit("980123401000")));
    EXPECT_EQ(erp_sandbox::DemoGoodsCode(1001), erp_sandbox::DemoBarcode(1001));
    EXPECT_EQ(erp_sandbox::DemoBarcode(1), "8801000000012");
    EXPECT_EQ(erp_sandbox::DemoGoodsCode(erp_sandbox::kMostDemoGoods).size(), 13u);
    EXPECT_NE(erp_sandbox::DemoGoodsCode(erp_sandbox::kMostDemoGoods), erp_sandbox::DemoGoodsCode(1));
}

TEST(SandboxSchema, TextColumnsOfEveryTableTakeTheCollationAndNothingElseDoes) {
    const std::string script =
        "-- database: company\n"
        "create table A (\n  K varchar(10) not null,\n  N nvarchar(max),\n  primary key (K)\n) without rowid;\n"
        "create view V as select cast(K as varchar(10) ) as K from A;\n"
        "create table B (\n  C char(1), Q int\n);\n"
        "-- database: manage\n"
        "create table M (X varchar(5));\n";
    EXPECT_EQ(erp_sandbox::ScriptFor(script, "company"),
              "create table A (\n  K varchar(10) collate TSQL not null,\n  N nvarchar(max) collate TSQL,\n"
              "  primary key (K)\n) without rowid;\n"
              "create view V as select cast(K as varchar(10) ) as K from A;\n"
              "create table B (\n  C char(1) collate TSQL, Q int\n);\n");
    // A block of a later schema version joins a new database, and alone the
    // blocks an older one gets.
    const std::string later = script + "-- database: company, version 2\ncreate table L (Y int);\n";
    EXPECT_EQ(erp_sandbox::ScriptFor(later, "company", 1), "create table L (Y int);\n");
    EXPECT_EQ(erp_sandbox::ScriptFor(later, "company").substr(erp_sandbox::ScriptFor(script, "company").size()),
              "create table L (Y int);\n");
    EXPECT_EQ(erp_sandbox::ScriptFor(later, "manage", 1), "");
    // A goods row of the demo is found through its key in any letter case.
    test_support::TempDir dir;
    const auto file = dir.path() / "ERP_Manage.sqlite";
    ASSERT_TRUE(erp_sandbox::CreateSandbox(file, {.goods = 3}));
    db::Connection c;
    c.SetBackend(erp_sandbox::MakeBackend(file));
    c.Open("DATABASE=Moriq_pelmardoxi");
    EXPECT_EQ(
        c.Query("select G_Name from Comm_Goods where Admin_Code = 'PELMARDOXI ' and G_Code = '9801234000016'", 0)[0]
            .Value(),
        db::Value(std::string("생수 1")));
}

}  // namespace
