#pragma once
// The sale screen on a fresh ERP sandbox: the sandbox fixture (fresh demo
// databases, fixed clock, headless forms, a program end that throws) plus
// what the screen's start-up needs of the machine: test mode on the command
// line, a program folder of its own, a wait clock that runs fast and one
// network adapter. Nothing of the database is scripted: every statement the
// screen sends runs on the sandbox as it is.
//
//   class SaleOnSandbox : public sandbox_test::SaleSandboxTest {};
//   TEST_F(SaleOnSandbox, X) { StartSale(); Scan("8801000000012"); ... }
#include <cstdlib>
#include <filesystem>

#include "platform/forms/forms.h"
#include "platform/forms/input.h"
#include "platform/sys/config.h"
#include "platform/sys/mac_address.h"
#include "pos/foundation/code_find.h"
#include "pos/foundation/login.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"
#include "tests/erp-sandbox/fixture.h"
#include "tests/support/pty_pair.h"
#include "tests/support/till_network.h"

namespace sandbox_test {

// Demo goods as the sandbox makes them (erp-sandbox/create.cpp): goods n has
// the barcode 8801000nnnnnC and the price 500 + (n * 37 % 300) * 100 won.
struct DemoGoods {
    int n;
    std::string Barcode() const {
        char body[16];
        std::snprintf(body, sizeof body, "880%04d%05d", 1000 + n / 100000, n % 100000);
        return std::string(body) + erp_sandbox::Ean13CheckDigit(body);
    }
    double Price() const { return 500 + (n * 37 % 300) * 100.0; }
};

class SaleSandboxTest : public SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        ResetSaleGlobals();
        G_ConnManage.clear();  // the start-up makes its own from the server list
        G_ConnMain.clear();
        sys::SetProgramFolder(dir.path());
        {
            // The layout file Grid.ini lands in the configuration's folder;
            // the demo's printer kind "WTP-150" shows the total on the pole
            // display, COM4, here a pseudo-terminal.
            sys::PlatformConfig config = sys::Config();
            config.sourceFile = dir.path() / "platform.conf";
            config.comPorts[4] = poleDisplay.SlavePath();
            sys::SetConfig(config);
        }
        sys::SetCommand(kTestModeWord);
        clockNow = 0;
        sys::SetElapsedSecondsSource([this] { return clockNow += 0.25; });
        test_support::UseTheTillsNetworkAdapter();
        sale().Skin_Main.Forget();
    }
    void TearDown() override {
        try {
            if (sale().MSComm1.PortOpen()) sale().MSComm1.SetPortOpen(false);
        } catch (const std::exception&) {
        }
        forms::headless::Install();
        ResetSaleGlobals();
        sys::ClearFakeNetworkAdapters();
        sys::SetElapsedSecondsSource(nullptr);
        sys::ClearProgramFolder();
        SandboxTest::TearDown();
    }

    static Frm_Sale& sale() { return forms::Instance<Frm_Sale>(); }

    // The whole start-up, as the program runs it.
    void StartSale() {
        sale().Show();
        ui->Verify();
    }
    // The company database of a sandbox the tool made with 100,000 goods, in
    // place of the test's own: the one CTest has the tool make once per run
    // (MORIQ_LARGE_SANDBOX names its management file), or, run alone, one
    // made once per test program.
    void UseTheLargeSandbox() {
        const auto company = dir.path() / "Moriq_pelmardoxi.sqlite";
        std::filesystem::copy_file(LargeSandbox().parent_path() / "Moriq_pelmardoxi.sqlite", company.string() + ".new");
        std::filesystem::rename(company.string() + ".new", company);
        Execute("update Comm_Pos_info set CardUSe_YN = 'N'");
    }
    static std::filesystem::path LargeSandbox() {
        if (const char* shared = std::getenv("MORIQ_LARGE_SANDBOX"); shared && *shared) return shared;
        static test_support::TempDir made;
        static const bool ready = erp_sandbox::CreateSandbox(made.path() / "ERP_Manage.sqlite", {.goods = 100000});
        return ready ? made.path() / "ERP_Manage.sqlite" : std::filesystem::path{};
    }
    // A text typed into the barcode box and Enter.
    void Scan(const std::string& text) {
        forms::user::SetText(sale().TxtBarcode, text);
        forms::user::Press(sale().TxtBarcode, forms::vbKeyReturn);
    }

    double clockNow = 0;
    test_support::PtyPair poleDisplay;
};

}  // namespace sandbox_test
