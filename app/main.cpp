// Entry of the till program: takes its command line and machine
// configuration, opens its window system and shows the sale screen, whose
// load runs the whole start-up. The program then lives in the window loop
// until the sale screen's close is confirmed (or a start-up step ends it);
// every end goes through PosProgramEnd: ports and connections closed, forms
// unloaded, the loop ended.
//
// Without a display the forms run on the headless core: the start-up runs,
// its messages go to stderr, and the program ends once the screen is ready.
//
// The database: the platform configuration names the backend (the ERP's SQL
// Server through ODBC, or the ERP sandbox). Without a configuration file only
// test mode runs, on the sandbox; any other start shows which configuration
// file is missing and ends, like a configuration file that cannot be used.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/screens.h"
#include "erp-sandbox/sandbox.h"
#include "platform/db/platform_config.h"
#include "platform/forms/headless.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/qt/qt_backend.h"
#include "platform/sys/config.h"
#include "platform/sys/private_files.h"
#include "platform/sys/process.h"
#include "platform/text/personal_numbers.h"
#include "pos/foundation/layout_file.h"
#include "pos/foundation/login.h"
#include "pos/card/frm_card.h"
#include "pos/payment/payment_complete.h"
#include "pos/members/frm_member_find.h"
#include "pos/reports/jego_install.h"
#include "pos/settings/frm_posinfo.h"
#include "pos/reports/frm_dayrpt.h"
#include "pos/reports/frm_sijea.h"
#include "pos/orders/install.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/program_end.h"

namespace {

void ReportBoxes(const forms::headless::Headless& ui) {
    for (const auto& box : ui.Boxes())
        std::fprintf(stderr, "Moriq_POS: [%s] %s\n", box.title.c_str(),
                     text::MaskPersonalNumbers(box.prompt).c_str());
}

// Closes to other users what earlier runs of ours left readable: the
// platform's files, the grid layouts and, on the sandbox, its databases, log
// and printed pages.
void KeepOwnFilesPrivate(bool sandbox) {
    std::vector<std::filesystem::path> files = sys::OwnUserFiles();
    files.push_back(GridIniFile());
    if (sandbox) {
        const auto sandboxFiles = erp_sandbox::OwnFiles(erp_sandbox::SandboxFile(sys::Config()));
        files.insert(files.end(), sandboxFiles.begin(), sandboxFiles.end());
    }
    sys::KeepPrivate(files);
}

// What the cashier reads when the configuration cannot be used. A missing
// file is told in Korean with its path (the English words stay beside it for
// whoever installs the machine); other faults name the file and the line.
std::string ConfigurationMessage(const sys::ConfigError& e) {
    std::error_code ec;
    if (e.line != 0 || std::filesystem::exists(e.file, ec)) return e.what();
    return "환경 설정 파일이 없습니다: " + e.file.string() +
           "\n이 파일이 없으면 테스트 모드(ERP 샌드박스)로만 실행할 수 있습니다.\n\n" + e.what();
}

// Reads the machine configuration and puts its database backend in force.
// A configuration that cannot be used is shown and ends the program.
void TakeConfiguration() {
    try {
        db::ApplyPlatformConfig();
        const std::string backend = erp_sandbox::UseConfiguredDatabase(sys::Command() == kTestModeWord);
        KeepOwnFilesPrivate(backend == "sandbox");
    } catch (const sys::ConfigError& e) {
        forms::MsgBox(ConfigurationMessage(e), forms::vbCritical + forms::vbOKOnly, "Moriq POS");
        PosProgramEnd(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Every file and folder the till makes is its user's alone (0600, 0700).
    sys::MakeNewFilesPrivate();
    sys::SetCommandLine(argc, argv);
    const bool windows = formsqt::InstallIfDisplay(argc, argv);
    forms::headless::Headless* headless = nullptr;
    if (!windows) {
        headless = &forms::headless::Install();
        headless->AutoAnswerOk(true);
    }
    InstallPosProgramEnd();
    InstallScreens();

    try {
        TakeConfiguration();
        Frm_Sale& sale = forms::Instance<Frm_Sale>();
        sale.Show();
        if (headless) {
            ReportBoxes(*headless);
            std::printf("Moriq_POS: the sale screen is ready (no display: headless); store \"%s\", user \"%s\".\n",
                        sale.LblSalePlaceMain.Caption().c_str(), sale.LblAdminCode.Caption().c_str());
            PosProgramEnd(0);
        }
        return formsqt::Run();
    } catch (const forms::ProgramEnded& e) {
        if (headless) ReportBoxes(*headless);
        return e.code;
    } catch (const forms::UnexpectedUi& e) {
        // Headless: a question nobody can answer ends the program.
        if (headless) ReportBoxes(*headless);
        std::fprintf(stderr, "Moriq_POS: %s\n", text::MaskPersonalNumbers(e.what()).c_str());
        try {
            PosProgramEnd(1);
        } catch (const forms::ProgramEnded& end) {
            return end.code;
        }
    }
}
