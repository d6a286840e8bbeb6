#pragma once
// Internal to the exports: the texts of the pages as rows and columns. A row
// is one printed line (texts of a band at one height); the columns are the
// left edges of the detail fields (of all texts when there is no detail).
#include <string>
#include <vector>

#include "platform/report/pages.h"

namespace report::detail {

struct GridRow {
    int page = 0;
    // One per column: the texts in it, left to right (most hold one; a band's
    // texts between two detail columns share the cell).
    std::vector<std::vector<const PageText*>> cells;
};

struct TextGrid {
    std::vector<double> columns;  // left edges, twips
    std::vector<GridRow> rows;
};

// wholeReport: the page headers of every page (HTML, which shows the pages);
// otherwise the first page's header only, without page numbers (a workbook).
// The texts of a cell joined by blanks.
std::string CellText(const std::vector<const PageText*>& cell);

TextGrid MakeGrid(const std::vector<Page>& pages, bool wholeReport);

}  // namespace report::detail
