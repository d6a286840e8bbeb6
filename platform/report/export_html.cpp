/*
 * Writes the report's texts as one HTML file with a table for each page that has rows. MakeGrid
 * sorts the texts into rows and columns, Cell turns each grid cell into a table cell, and
 * WriteReplacing puts the finished string into a temporary file that it renames to the target. The
 * grid counts pages from 0, the table ids and OnPage from 1.
 */
#include <fstream>

#include "platform/report/error.h"
#include "platform/report/export_grid.h"
#include "platform/report/exports.h"

namespace report {

namespace {

// Works byte by byte in a single pass, so the ampersands it adds are not escaped again and UTF-8
// text passes unchanged.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// The first text decides alignment and weight for the whole cell, even when several are joined in
// it.
std::string Cell(const std::vector<const PageText*>& cell) {
    if (cell.empty()) return "<td></td>";
    const PageText* t = cell.front();
    std::string style;
    if (t->text.align == printer::TextAlign::Right) style = " style=\"text-align:right\"";
    if (t->text.align == printer::TextAlign::Center) style = " style=\"text-align:center\"";
    std::string text = Escape(detail::CellText(cell));
    if (t->text.font.bold) text = "<b>" + text + "</b>";
    return "<td" + style + ">" + text + "</td>";
}

}  // namespace

void HtmlExport::Export(const std::vector<Page>& pages) {
    std::filesystem::path target =
        OutputPath.empty() ? std::filesystem::path(FileName) : std::filesystem::path(OutputPath) / FileName;
    detail::TextGrid grid = detail::MakeGrid(pages, true);
    std::string html =
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" + Escape(FileName) +
        "</title>\n<style>table{border-collapse:collapse;margin-bottom:2em}td{padding:1px 6px;"
        "font-family:NanumGothic,sans-serif;font-size:9pt;white-space:nowrap}</style>\n</head>\n<body>\n";
    int page = -1;
    for (const detail::GridRow& row : grid.rows) {
        // Starting from -1, the first row only opens a table; each later change of page also
        // closes the previous table and reports that page.
        if (row.page != page) {
            if (page >= 0) html += "</table>\n";
            if (page >= 0 && OnPage) OnPage(page + 1);
            page = row.page;
            html += "<table id=\"page" + std::to_string(page + 1) + "\">\n";
        }
        html += "<tr>";
        for (const auto& cell : row.cells) html += Cell(cell);
        html += "</tr>\n";
    }
    if (page >= 0) html += "</table>\n";
    // No further row follows the last page, so it is reported here.
    if (page >= 0 && OnPage) OnPage(page + 1);
    html += "</body>\n</html>\n";
    WriteReplacing(target, [&](const std::filesystem::path& temp) {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << html;
        // Closing flushes the buffer, so a full disk may show only in the stream state tested
        // after it.
        out.close();
        if (!out) Raise(kErrExport, temp.string() + ": cannot write");
    });
}

}  // namespace report
