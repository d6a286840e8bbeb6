// Entry of the till program. The screens and the ERP sandbox are not built yet:
// for now the program sets up its forms and reports that it started.
#include <cstdio>

#include "platform/forms/qt/qt_backend.h"

int main(int argc, char** argv) {
    // Real windows when the machine has a screen; else the forms run on the
    // headless core.
    const bool windows = formsqt::InstallIfDisplay(argc, argv);
    std::printf("Moriq_POS: the sale screen is not available yet (%d argument(s)); forms: %s.\n", argc - 1,
                windows ? "Qt windows" : "headless");
    return 0;
}
