#pragma once
// The two backends that put real pages out (see page_render.h for the page):
//
//   auto folder = std::make_shared<printer::FolderBackend>("/var/spool/moriq/slips");
//   printer::InstallPrinters({{"SEWOO WTP-150", folder}});   // or "pdf:<folder>" in the configuration
//   ... print, EndDoc ...
//   folder->LastFiles();   // {".../20261212-143005-1.pdf", ".../20261212-143005-1.png"}
//
//   FolderBackend  "pdf:<folder>": each ended document becomes
//                  <folder>/<yyyymmdd-hhnnss>-<n>.pdf and a PNG beside it (for a
//                  till without CUPS, and for the demo);
//   CupsBackend    "cups:<queue>": each ended document goes as one PDF job to the
//                  CUPS queue through libcups (the scheduler of CUPS_SERVER, else the
//                  system's); a refused job is printer error 482 with CUPS's reason.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/printer/backend.h"

namespace printer {

class FolderBackend : public Backend {
public:
    explicit FolderBackend(std::filesystem::path folder) : folder_(std::move(folder)) {}
    void Output(const Document& doc) override;
    // Report pages: one PDF and a PNG per page, named as documents are; a
    // page is put out once its PNG is written.
    void OutputSheets(const SheetDocument& doc, const std::function<void(int page)>& onPage) override;
    // The files the last document became: the PDF first, then its PNGs.
    const std::vector<std::filesystem::path>& LastFiles() const { return last_; }

private:
    std::filesystem::path folder_;
    std::vector<std::filesystem::path> last_;
    int count_ = 0;
    std::filesystem::path NextBase(const std::string& printerName);
};

class CupsBackend : public Backend {
public:
    explicit CupsBackend(std::string queue) : queue_(std::move(queue)) {}
    void Output(const Document& doc) override;
    // Report pages: one PDF job, sent once every page is drawn.
    void OutputSheets(const SheetDocument& doc, const std::function<void(int page)>& onPage) override;
    // The CUPS job id of the last document sent.
    int LastJob() const { return lastJob_; }

private:
    std::string queue_;
    int lastJob_ = 0;
    template <class Write>
    void SendPdf(const std::string& printerName, Write write);
};

}  // namespace printer
