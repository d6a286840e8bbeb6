// Entry of the till program. The screens and the ERP sandbox are not built yet:
// for now the program takes its command line and machine configuration, sets up
// its forms, and reports that it started.
#include <cstdio>

#include "platform/db/platform_config.h"
#include "platform/forms/qt/qt_backend.h"
#include "platform/sys/config.h"
#include "platform/sys/process.h"

int main(int argc, char** argv) {
    sys::SetCommandLine(argc, argv);
    try {
        db::ApplyPlatformConfig();
    } catch (const sys::ConfigError& e) {
        std::fprintf(stderr, "Moriq_POS: %s\n", e.what());
        return 1;
    }
    // Real windows when the machine has a screen; else the forms run on the
    // headless core.
    const bool windows = formsqt::InstallIfDisplay(argc, argv);
    std::printf("Moriq_POS: the sale screen is not available yet; forms: %s; command line: \"%s\".\n",
                windows ? "Qt windows" : "headless", sys::Command().c_str());
    return 0;
}
