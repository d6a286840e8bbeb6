// The server list before the login, the shutdown, and the reload after the
// settings screen saved.
#include <fstream>
#include <sstream>

#include "platform/net/http.h"
#include "sale_fixture.h"
#include "tests/platform/net/loopback_http.h"

namespace sale_test {
namespace {

// A file that cannot be opened reads as an empty string, so a check that some key is absent also
// passes when the file was never written.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(SaleTest, TheServerListComesFromTheWebHostOrElseFromTheBuiltInList) {
    net_test::LoopbackHttp server;
    const char* const builtIn[4] = {"db1.moriq-erp.co.kr,1533", "db2.moriq-erp.co.kr,1533", "sa", "plumtree284"};
    struct Case {
        const char* what;
        int status;
        // Fields are separated by ';;'. Blanks around the page and line breaks inside a field are
        // dropped, so "sec", a line feed and "ret" read as one word, and a fifth field is ignored.
        // A page with only two fields is refused as a whole.
        std::string page;
        std::vector<std::string> expected;  // empty: the built-in list
    } cases[] = {
        {"four fields", 200, "10.1.1.1,1533;;10.1.1.2,1533;;mgr;;secret", {"10.1.1.1,1533", "10.1.1.2,1533", "mgr", "secret"}},
        {"line breaks and blanks", 200, "  10.1.1.1,1533;;10.1.1.2\r\n,1533;;mgr;;sec\nret;;extra  \r\n",
         {"10.1.1.1,1533", "10.1.1.2,1533", "mgr", "secret"}},
        {"no separator", 200, "<html>maintenance</html>", {}},
        {"too few fields", 200, "10.1.1.1,1533;;10.1.1.2,1533", {}},
        {"server error", 500, "10.1.1.1,1533;;10.1.1.2,1533;;mgr;;secret", {}},
    };
    for (const Case& c : cases) {
        server.Set("/down/first_prglogin.htm", {c.status, c.page});
        sys::PlatformConfig config;
        // Url gives scheme, host and port. Cutting off the first two leaves the port, because
        // erpWebHost is set here as host and port without a scheme.
        config.erpWebHost = "127.0.0.1:" + server.Url("").substr(std::string("http://127.0.0.1:").size());
        sys::SetConfig(config);
        // Back to zero for each case, so that the bounds below measure this load alone and not the
        // waits of the cases before it.
        clockNow = 0;
        sale().ServerInfoLoad();
        const std::vector<std::string> got = {G_Server1, G_Server2, G_DbUser, G_DbPass};
        if (c.expected.empty()) {
            EXPECT_EQ(got, std::vector<std::string>(builtIn, builtIn + 4)) << c.what;
            EXPECT_GE(clockNow, 3.0) << c.what;  // two seconds and one more
        } else {
            EXPECT_EQ(got, c.expected) << c.what;
            EXPECT_GE(clockNow, 2.0) << c.what;
            // The upper bound shows that a usable page does not cost the extra second of the
            // fallback.
            EXPECT_LT(clockNow, 3.0) << c.what;
        }
    }
    // Nobody listening: the built-in list too.
    sys::PlatformConfig config;
    config.erpWebHost = "127.0.0.1:" + std::to_string(net_test::ClosedPort());
    sys::SetConfig(config);
    sale().ServerInfoLoad();
    EXPECT_EQ(G_Server1, builtIn[0]);
}

TEST_F(SaleTest, ClosingAskedNoKeepsTheScreenAndSavesNothing) {
    ScriptCompany();
    sale().Show();
    ui->Answer(forms::vbNo, "종료하시겠습니까?");
    forms::user::Click(sale().btnClose);
    EXPECT_TRUE(sale().IsLoaded());
    EXPECT_EQ(ui->Boxes().back().icon, forms::vbQuestion);
    EXPECT_EQ(ui->Boxes().back().title, "닫기");
    EXPECT_EQ(ReadFile(dir.path() / "Grid.ini").find("SIZE="), std::string::npos);
    ui->Verify();
}

TEST_F(SaleTest, ClosingClearsTheDisplaySavesTheLayoutClosesThePortAndEnds) {
    ScriptCompany({}, SettingsRow().Set("PrinterKind", "KM-1000").Set("PortKind", "3"));
    sale().Show();
    EXPECT_TRUE(sale().MSComm2.PortOpen());  // the printer port opened at the end of the start-up
    EXPECT_EQ(sale().MSComm2.CommPort(), 3);
    // The display port is opened by hand, so that the close has an open port to clear and to shut.
    sale().MSComm1.SetCommPort(kDisplayComPort);
    sale().MSComm1.SetPortOpen(true);
    ui->Answer(forms::vbYes, "종료하시겠습니까?");
    EXPECT_THROW(forms::user::Click(sale().btnClose), sys::ProgramEnd);
    EXPECT_TRUE(DisplayGot("\x1b{2J"));
    EXPECT_FALSE(sale().MSComm1.PortOpen());
    EXPECT_FALSE(sale().MSComm2.PortOpen());
    const std::string ini = ReadFile(dir.path() / "Grid.ini");
    EXPECT_NE(ini.find("[FRM_SALE]"), std::string::npos);
    EXPECT_NE(ini.find("SPS="), std::string::npos);
    // The size is saved in twips, 15 to the pixel: 1024 x 768 pixels give 15360 and 11520.
    EXPECT_NE(ini.find("SIZE=15360,11520"), std::string::npos);
}

TEST_F(SaleTest, OneCompanysDisplayIsNeverCleared) {
    ScriptCompany();
    // The hook runs inside Show, so the company code is in place by the time the screen closes.
    G_ShowCommTestButtonHook = [] { G_AdminCode = "hbxw"; };
    sale().Show();
    sale().MSComm1.SetCommPort(kDisplayComPort);
    sale().MSComm1.SetPortOpen(true);
    ui->Answer(forms::vbYes);
    EXPECT_THROW(sale().Unload(), sys::ProgramEnd);
    // The display port is open at this point, so the silence comes from the company code and not
    // from a closed port.
    EXPECT_FALSE(display.HasPending());
}

TEST_F(SaleTest, TheReloadAfterASettingsSaveReadsStoresSettingsCustomerAndSales) {
    ScriptCompany();
    sale().Show();
    // Drops the start-up's statements; otherwise the list below would hold both runs.
    fake.ClearLog();
    fake.On("'설정조회'").Rows(SettingsRow().columns, {SettingsRow().Set("Goods_DisYul", "7").values});
    fake.On("'금일판매금액0시'").Rows({"amount"}, {{5000}});
    G_SalePlaceCode = "S02";
    sale().PosinfoReload();
    std::vector<std::string> modes;
    // Keeps each statement up to the quote that closes the mode and drops the parameters behind
    // it. Where no quote is followed by a blank, npos + 1 wraps to 0 and the entry is empty, which
    // fails the comparison.
    for (const std::string& s : CompanyStatements()) modes.push_back(s.substr(0, s.find("' ") + 1));
    const std::string sel = "EXEC Sp_POS_Select        @mode         = '";
    // The order differs from the start-up: stores and warehouses come before the settings and the
    // closing time, and the system id is not read again.
    EXPECT_EQ(modes, (std::vector<std::string>{sel + "사용매장'", sel + "사용창고'", sel + "설정조회'", sel + "마감시간'",
                                               sel + "POS용거래처'", sel + "금일판매금액0시'"}));
    EXPECT_EQ(sale().LblSalePlaceMain.Caption(), "강남점");
    EXPECT_EQ(sale().LblTodaySum.Caption(), "5,000");
    EXPECT_EQ(G_GoodsDisYul, 7);
    EXPECT_FALSE(Ran("'시스템아이디'"));
}

}  // namespace
}  // namespace sale_test
