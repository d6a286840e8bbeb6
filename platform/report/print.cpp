/*
 * Sends pages to the current printer and lets the user change which printer that is. Request
 * collects the printer names for the dialog, whose answer is an index into that same list and is
 * turned back into a name to select. PrintPages then builds one document and prints it once per
 * copy under a shared progress display.
 */
#include "platform/report/print.h"

#include "platform/forms/dialogs.h"
#include "platform/forms/progress.h"
#include "platform/printer/errors.h"
#include "platform/printer/printer.h"
#include "platform/report/layout.h"

namespace report {

namespace {

forms::PrintDialogRequest Request(const std::string& title, bool setup, forms::Form* owner) {
    forms::PrintDialogRequest r;
    r.title = title;
    r.setup = setup;
    r.owner = owner;
    std::string current = printer::Printer().DeviceName();
    for (const auto& p : printer::Printers()) {
        // Taken before the push, the list's size is the index this name is about to get.
        if (p.DeviceName == current) r.current = static_cast<int>(r.printers.size());
        r.printers.push_back(p.DeviceName);
    }
    return r;
}

}  // namespace

bool PrintPages(const std::vector<Page>& pages, const std::string& title, bool showDialog, forms::Form* owner) {
    forms::PrintDialogRequest r = Request(title, false, owner);
    // Checked with or without the dialog, before the progress display is created.
    if (r.printers.empty()) printer::Raise(printer::kErrNoPrinter);
    int copies = 1;
    if (showDialog) {
        auto answer = forms::PrintDialog(r);
        if (!answer) return false;
        printer::SelectPrinter({r.printers[static_cast<size_t>(answer->printer)]});
        copies = answer->copies;
    }
    // A long report shows how far the printing is (after a second), every
    // copy's pages counted.
    const int perCopy = static_cast<int>(pages.size());
    forms::Progress progress("인쇄하고 있습니다.", perCopy * copies);
    printer::SheetDocument doc;
    doc.title = title;
    for (const Page& p : pages) doc.sheets.push_back(ToSheet(p));
    // done holds the pages of the earlier copies: with 3 pages and 2 copies, page 1 of the second
    // copy steps to 4 of 6.
    for (int i = 0; i < copies; ++i)
        printer::PrintSheets(doc, [&progress, done = i * perCopy](int page) { progress.Step(done + page); });
    return true;
}

bool PrinterSetup::SetupDialog(forms::Form* owner) {
    // Counted before the answer is known, so a cancelled dialog counts too.
    ++shown_;
    forms::PrintDialogRequest r = Request("프린터 설정", true, owner);
    auto answer = forms::PrintDialog(r);
    if (!answer) return false;
    printer::SelectPrinter({r.printers[static_cast<size_t>(answer->printer)]});
    return true;
}

bool Report::PrintReport(bool showDialog) { return PrintPages(pages_, name_, showDialog, nullptr); }

}  // namespace report
