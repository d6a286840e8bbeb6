#pragma once
// The export filters of the report viewer. Each takes its target, then the
// pages of a run, and writes what the pages show (texts after the format
// events). A file is written beside its target under a temporary name and
// renamed over the target only when complete, so a failed export never
// leaves a partial file in place of the old one.
//
//   report::ExcelExport xls;  xls.FileName = "/home/pos/day.xlsx";  xls.Export(rpt.Pages());
//   report::HtmlExport htm;   htm.OutputPath = "/home/pos/";  htm.FileName = "day.HTM";  htm.Export(rpt.Pages());
//   report::PdfExport pdf;    pdf.FileName = "/home/pos/day.PDF";  pdf.Export(rpt.Pages());
//
// Failures are vb::Error kErrExport (error.h) naming the file and the reason.
// Each export's OnPage, when set, hears the number of every page written, in
// order, before the file is complete (a progress display follows it).
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/report/pages.h"

namespace report {

// Excel: one worksheet; every printed line of the report is a row, the detail
// fields' places are the columns, bound numbers are numbers ("#,##0").
// A name ending in ".xls" is written as ".xlsx" (the workbook is of the
// current format); WrittenFile() tells the file written.
class ExcelExport {
public:
    std::string FileName;
    std::function<void(int page)> OnPage;
    void Export(const std::vector<Page>& pages);
    const std::filesystem::path& WrittenFile() const { return written_; }

private:
    std::filesystem::path written_;
};

// HTML: one UTF-8 page with a table per report page. OutputPath is a folder
// (with or without its closing "/"; empty: the current folder).
class HtmlExport {
public:
    std::string OutputPath;
    std::string FileName;
    std::function<void(int page)> OnPage;
    void Export(const std::vector<Page>& pages);
};

// PDF: the rendered pages, fonts embedded.
class PdfExport {
public:
    std::string FileName;
    std::function<void(int page)> OnPage;
    void Export(const std::vector<Page>& pages);
};

// Calls write(temporary) for a temporary file beside `target`, then renames
// it over the target; on any failure the temporary file is removed and the
// target left as it was (vb::Error kErrExport).
void WriteReplacing(const std::filesystem::path& target,
                    const std::function<void(const std::filesystem::path& temporary)>& write);

}  // namespace report
