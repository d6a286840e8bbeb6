/*
 * Writes the report's texts into a workbook with a single worksheet, one grid row to a sheet row.
 * Export settles the file name, has MakeGrid lay out the texts, and lets WriteReplacing run
 * WriteWorkbook on a temporary file that is then renamed to the target. The member written_ is set
 * last, so a failed export leaves it as it was.
 */
#include <xlsxwriter.h>

#include <cmath>

#include "platform/report/error.h"
#include "platform/report/export_grid.h"
#include "platform/report/exports.h"
#include "platform/vb/strings.h"

namespace report {

namespace {

// The ending is compared without regard to case: "day.xls" becomes "day.xlsx", while "day.xlsx"
// and other names stay.
std::filesystem::path WorkbookName(const std::string& name) {
    // A workbook of the current format under an old ".xls" name makes
    // spreadsheet programs warn: it is saved as ".xlsx".
    if (vb::LCase(vb::Right(name, 4)) == ".xls") return name + "x";
    return name;
}

void Check(lxw_error rc, const std::string& what) {
    if (rc != LXW_NO_ERROR) Raise(kErrExport, what + ": " + lxw_strerror(rc));
}

void WriteWorkbook(const detail::TextGrid& grid, const std::filesystem::path& file,
                   const std::function<void(int page)>& onPage) {
    lxw_workbook* wb = workbook_new(file.c_str());
    if (!wb) Raise(kErrExport, file.string() + ": cannot create the workbook");
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    // Formats belong to the workbook, which frees them when it is closed.
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_format* whole = workbook_add_format(wb);
    format_set_num_format(whole, "#,##0");
    lxw_format* wholeBold = workbook_add_format(wb);
    format_set_num_format(wholeBold, "#,##0");
    format_set_bold(wholeBold);
    lxw_format* decimal = workbook_add_format(wb);
    format_set_num_format(decimal, "#,##0.00");
    lxw_format* right = workbook_add_format(wb);
    format_set_align(right, LXW_ALIGN_RIGHT);

    for (size_t c = 0; c < grid.columns.size(); ++c) {
        // A column reaches to the next left edge; the last has no neighbour and takes 1500 twips.
        // Widths are in characters: 1500 / 105 gives about 14.3, and a gap of 210 would give 2 but
        // is raised to 4.
        double twips = c + 1 < grid.columns.size() ? grid.columns[c + 1] - grid.columns[c] : 1500;
        worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), std::max(4.0, twips / 105),
                             nullptr);
    }
    for (size_t r = 0; r < grid.rows.size(); ++r) {
        // A change of page between two rows means the earlier page is complete; the last page is
        // reported after the loop.
        if (onPage && r > 0 && grid.rows[r].page != grid.rows[r - 1].page) onPage(grid.rows[r - 1].page + 1);
        const auto& cells = grid.rows[r].cells;
        for (size_t c = 0; c < cells.size(); ++c) {
            if (cells[c].empty()) continue;
            const PageText* t = cells[c].front();
            auto row = static_cast<lxw_row_t>(r);
            auto col = static_cast<lxw_col_t>(c);
            // Only a number alone in its cell stays a number to calculate with; joined with other
            // texts it is written as a string.
            if (t->number && cells[c].size() == 1) {
                // 15000 equals its floor and shows as 15,000; 12.5 does not and shows as 12.50.
                bool isWhole = std::floor(t->value) == t->value;
                lxw_format* f = isWhole ? (t->text.font.bold ? wholeBold : whole) : decimal;
                worksheet_write_number(ws, row, col, t->value, f);
            } else {
                lxw_format* f = t->text.font.bold ? bold : t->text.align == printer::TextAlign::Right ? right : nullptr;
                worksheet_write_string(ws, row, col, detail::CellText(cells[c]).c_str(), f);
            }
        }
    }
    if (onPage && !grid.rows.empty()) onPage(grid.rows.back().page + 1);
    // The file is put together on closing, so write errors surface here. Closing also frees the
    // workbook.
    Check(workbook_close(wb), file.string());
}

}  // namespace

void ExcelExport::Export(const std::vector<Page>& pages) {
    std::filesystem::path target = WorkbookName(FileName);
    detail::TextGrid grid = detail::MakeGrid(pages, false);
    WriteReplacing(target, [&](const std::filesystem::path& temp) { WriteWorkbook(grid, temp, OnPage); });
    written_ = target;
}

}  // namespace report
