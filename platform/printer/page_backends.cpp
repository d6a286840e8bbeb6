#include "platform/printer/page_backends.h"

#include <cups/cups.h>
#include <stdlib.h>
#include <unistd.h>

#include <system_error>

#include "platform/printer/errors.h"
#include "platform/printer/page_render.h"
#include "platform/printer/printer.h"
#include "platform/printer/recording.h"
#include "platform/printer/sheets.h"
#include "platform/sys/clock.h"
#include "platform/sys/config.h"
#include "platform/vb/format.h"

namespace printer {

std::filesystem::path FolderBackend::NextBase(const std::string& printerName) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) Raise(kErrPrinter, printerName + ": folder " + folder_.string() + ": " + ec.message());
    std::filesystem::path base;
    // A name not taken yet: the time of printing and a running number.
    do {
        base = folder_ / (vb::Format(sys::Now(), "yyyymmdd-hhnnss") + "-" + std::to_string(++count_));
    } while (std::filesystem::exists(base.string() + ".pdf"));
    return base;
}

void FolderBackend::Output(const Document& doc) {
    std::filesystem::path base = NextBase(doc.printerName);
    std::filesystem::path pdf = base.string() + ".pdf";
    WritePdf(doc, pdf);
    std::vector<std::filesystem::path> files{pdf};
    for (auto& png : WritePng(doc, base)) files.push_back(png);
    last_ = std::move(files);
}

void FolderBackend::OutputSheets(const SheetDocument& doc, const std::function<void(int page)>& onPage) {
    std::filesystem::path base = NextBase(doc.title);
    std::filesystem::path pdf = base.string() + ".pdf";
    std::vector<std::filesystem::path> files{pdf};
    // Each page's PNG is written as the PDF draws it, so the pages go out in
    // one pass.
    WriteSheetsPdf(doc.sheets, pdf, [&](int page) {
        if (static_cast<size_t>(page) > doc.sheets.size()) return;  // the blank page of an empty document
        std::filesystem::path png = base;
        if (page > 1) png += "-" + std::to_string(page);
        png += ".png";
        WriteSheetPng(doc.sheets[static_cast<size_t>(page - 1)], 96, png);
        files.push_back(png);
        if (onPage) onPage(page);
    });
    last_ = std::move(files);
}

namespace {

// libcups says "No such file or directory" both for a queue the server lacks
// and for a server that does not answer; the cashier's message says which.
std::string WhyNoJob(const std::string& queue, const std::string& cupsReason) {
    std::string server = cupsServer();
    http_t* http = httpConnect2(server.c_str(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
    if (!http) return "the CUPS server " + server + " does not answer";
    cups_dest_t* dest = cupsGetNamedDest(http, queue.c_str(), nullptr);
    httpClose(http);
    if (!dest) return "the CUPS server " + server + " has no queue " + queue;
    cupsFreeDests(1, dest);
    return "CUPS queue " + queue + " refused the job: " + cupsReason;
}

}  // namespace

template <class Write>
void CupsBackend::SendPdf(const std::string& printerName, Write write) {
    char tmpl[] = "/tmp/moriq_print_XXXXXX.pdf";
    int fd = mkstemps(tmpl, 4);
    if (fd < 0) Raise(kErrPrinter, printerName + ": no temporary file for the job");
    close(fd);
    std::filesystem::path file = tmpl;
    struct Remove {
        std::filesystem::path f;
        ~Remove() {
            std::error_code ec;
            std::filesystem::remove(f, ec);
        }
    } remove{file};

    write(file);
    // The server may have changed since the last job (CUPS_SERVER): read it anew.
    cupsSetServer(nullptr);
    int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue_.c_str(), file.c_str(), "Moriq_POS", 0, nullptr);
    if (job == 0) Raise(kErrPrinter, printerName + ": " + WhyNoJob(queue_, cupsLastErrorString()));
    lastJob_ = job;
}

void CupsBackend::Output(const Document& doc) {
    SendPdf(doc.printerName, [&](const std::filesystem::path& file) { WritePdf(doc, file); });
}

void CupsBackend::OutputSheets(const SheetDocument& doc, const std::function<void(int page)>& onPage) {
    SendPdf(queue_, [&](const std::filesystem::path& file) { WriteSheetsPdf(doc.sheets, file, onPage); });
}

namespace {

// A printer whose configured backend text is unusable: every document fails with the reason.
class BrokenBackend : public Backend {
public:
    explicit BrokenBackend(std::string reason) : reason_(std::move(reason)) {}
    void Output(const Document&) override { Raise(kErrPrinter, reason_); }

private:
    std::string reason_;
};

}  // namespace

std::shared_ptr<Backend> MakeBackend(const std::string& printerName, const std::string& text) {
    if (text == "record") return std::make_shared<RecordingBackend>();
    auto colon = text.find(':');
    std::string kind = text.substr(0, colon);
    std::string arg = colon == std::string::npos ? std::string() : text.substr(colon + 1);
    if (kind == "pdf" && !arg.empty()) {
        std::filesystem::path folder = arg;
        // A relative folder counts from the configuration file's folder.
        if (folder.is_relative()) {
            std::filesystem::path source;
            try {
                source = sys::Config().sourceFile;
            } catch (const std::exception&) {
            }
            if (!source.empty()) folder = source.parent_path() / folder;
        }
        return std::make_shared<FolderBackend>(folder);
    }
    if (kind == "cups" && !arg.empty()) return std::make_shared<CupsBackend>(arg);
    return std::make_shared<BrokenBackend>(printerName + ": unknown printer backend \"" + text +
                                           "\" (record, pdf:<folder> or cups:<queue>)");
}

}  // namespace printer
