#include "platform/report/exports.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <system_error>

#include "platform/report/error.h"
#include "platform/report/export_grid.h"

namespace report {

void WriteReplacing(const std::filesystem::path& target,
                    const std::function<void(const std::filesystem::path&)>& write) {
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    std::string tmpl = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    int fd = mkstemp(tmpl.data());
    if (fd < 0) Raise(kErrExport, target.string() + ": " + std::generic_category().message(errno));
    close(fd);
    std::filesystem::path temp = tmpl;
    try {
        write(temp);
        std::error_code ec;
        std::filesystem::rename(temp, target, ec);
        if (ec) Raise(kErrExport, target.string() + ": " + ec.message());
    } catch (const vb::Error& e) {
        std::error_code ec;
        std::filesystem::remove(temp, ec);
        if (e.number == kErrExport) throw;
        Raise(kErrExport, target.string() + ": " + e.description);
    } catch (const std::exception& e) {
        std::error_code ec;
        std::filesystem::remove(temp, ec);
        Raise(kErrExport, target.string() + ": " + e.what());
    }
}

void PdfExport::Export(const std::vector<Page>& pages) {
    std::vector<printer::Sheet> sheets;
    for (const Page& p : pages) sheets.push_back(ToSheet(p));
    WriteReplacing(FileName, [&](const std::filesystem::path& temp) { printer::WriteSheetsPdf(sheets, temp, OnPage); });
}

namespace detail {

std::string CellText(const std::vector<const PageText*>& cell) {
    std::string out;
    for (const PageText* t : cell) out += (out.empty() ? "" : " ") + t->text.text;
    return out;
}

TextGrid MakeGrid(const std::vector<Page>& pages, bool wholeReport) {
    TextGrid grid;
    for (const Page& p : pages)
        for (const PageText& t : p.texts)
            if (t.band == Band::Detail) grid.columns.push_back(t.text.left);
    if (grid.columns.empty())
        for (const Page& p : pages)
            for (const PageText& t : p.texts) grid.columns.push_back(t.text.left);
    std::sort(grid.columns.begin(), grid.columns.end());
    grid.columns.erase(
        std::unique(grid.columns.begin(), grid.columns.end(), [](double a, double b) { return std::abs(a - b) < 1; }),
        grid.columns.end());
    if (grid.columns.empty()) return grid;

    for (size_t pi = 0; pi < pages.size(); ++pi) {
        // Texts of the page in printed lines: by top, then left.
        std::map<long, std::vector<const PageText*>> lines;
        for (const PageText& t : pages[pi].texts) {
            bool header = t.band == Band::PageHeader || t.band == Band::PageFooter;
            if (!wholeReport && header && pi > 0) continue;
            if (t.text.text.empty()) continue;
            lines[std::lround(t.text.top)].push_back(&t);
        }
        for (auto& [top, texts] : lines) {
            GridRow row;
            row.page = static_cast<int>(pi);
            row.cells.assign(grid.columns.size(), {});
            std::sort(texts.begin(), texts.end(),
                      [](const PageText* a, const PageText* b) { return a->text.left < b->text.left; });
            for (const PageText* t : texts) {
                // The column its aligned edge falls in: the last column
                // starting at or before a text's left edge (the first one
                // otherwise), or, for a right-aligned text, the one its right
                // end falls in, so that a heading or total set flush right
                // over its column's numbers lands on that column even when it
                // starts left of the column.
                const bool right = t->text.align == printer::TextAlign::Right && t->text.width > 0;
                const double edge = right ? t->text.left + t->text.width - 1 : t->text.left + 1;
                size_t c = 0;
                while (c + 1 < grid.columns.size() && grid.columns[c + 1] <= edge) ++c;
                row.cells[c].push_back(t);
            }
            // A workbook has no pages: a cell that numbers them ("Page 1 of 3") goes whole.
            if (!wholeReport)
                for (auto& cell : row.cells)
                    if (std::any_of(cell.begin(), cell.end(), [](const PageText* t) { return t->pageField; }))
                        cell.clear();
            if (std::all_of(row.cells.begin(), row.cells.end(), [](const auto& cell) { return cell.empty(); }))
                continue;
            grid.rows.push_back(std::move(row));
        }
    }
    return grid;
}

}  // namespace detail

}  // namespace report
