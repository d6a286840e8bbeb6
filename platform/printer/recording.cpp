/*
 * Keeps what a printer is given in three in-memory lists and raises a printer error on request. An
 * operation is stored before its failure test, while documents and page jobs are stored after
 * theirs, so a failed output leaves nothing in its list.
 */
#include "platform/printer/recording.h"

#include "platform/printer/errors.h"

namespace printer {

void RecordingBackend::Operation(const printer::Operation& op) {
    ops_.push_back(op);
    if (failWhen_ && failWhen_(op)) Raise(kErrPrinter, "the recording printer was told to fail");
}

void RecordingBackend::Output(const Document& doc) {
    if (failOutput_) Raise(kErrPrinter, "the recording printer was told to fail");
    docs_.push_back(doc);
}

void RecordingBackend::OutputSheets(const SheetDocument& doc, const std::function<void(int page)>& onPage) {
    if (failOutput_) Raise(kErrPrinter, "the recording printer was told to fail");
    sheetDocs_.push_back(doc);
    if (onPage)
        for (int page = 1; page <= static_cast<int>(doc.sheets.size()); ++page) onPage(page);
}

// Empties only the lists: a failure set by FailWhen or FailOutput stays in force.
void RecordingBackend::Clear() {
    ops_.clear();
    docs_.clear();
    sheetDocs_.clear();
}

void RecordingBackend::FailWhen(std::function<bool(const printer::Operation&)> when) {
    failWhen_ = std::move(when);
}

}  // namespace printer
