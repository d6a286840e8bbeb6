#pragma once
// Printing a report's pages through the printer object, and the printer
// set-up object of the report viewer.
//
//   if (!rpt.Pages().empty()) report::PrintPages(rpt.Pages(), "일일 매출원장", true, &viewer);
//   report::PrinterSetup setup;   // kept by its window
//   setup.SetupDialog(nullptr);   // the user picks the current printer
//
// The print dialog offers the printers of the printer object (the platform
// configuration's, CUPS queues among them) with the current one proposed; the
// chosen one becomes current and takes the pages as one job per copy; a long
// print shows how far it is, page by page (forms::Progress).
// Failures of the printer are vb::Error of the printer object (errors.h there).
#include <string>
#include <vector>

#include "platform/report/pages.h"

namespace forms {
class Form;
}

namespace report {

// Answers false when the user cancelled the dialog. Without printers:
// printer error 484.
bool PrintPages(const std::vector<Page>& pages, const std::string& title, bool showDialog, forms::Form* owner);

class PrinterSetup {
public:
    // Shows the printer set-up dialog; the printer chosen becomes the current
    // one. Answers false when cancelled or when there is no printer.
    bool SetupDialog(forms::Form* owner);
    int Shown() const { return shown_; }

private:
    int shown_ = 0;
};

}  // namespace report
