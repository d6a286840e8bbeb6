#pragma once
// The pages a report run made: every drawn text and rule with its place on
// the paper (twips from the top-left corner), the section and band it came
// from, so that the viewer, the printer and the exports show one drawing.
//
//   for (const report::Page& p : rpt.Pages())
//       for (const report::PageText& t : p.texts)
//           if (t.band == report::Band::Detail) ... t.text.text ...
//   std::cout << report::Dump(rpt.Pages());   // one line per drawn item
#include <string>
#include <vector>

#include "platform/printer/sheets.h"

namespace report {

enum class Band { ReportHeader, PageHeader, Detail, PageFooter, ReportFooter };
const char* BandName(Band b);

struct PageText {
    Band band = Band::Detail;
    int row = 0;  // Detail: the result row (0-based); other bands: their count in the run
    std::string name;
    printer::SheetText text;
    bool number = false;  // a bound number shown through its format, or an amount label: value holds it
    double value = 0;
    bool pageField = false;  // a page number or page count
};

struct PageLine {
    Band band = Band::Detail;
    int row = 0;
    std::string name;
    printer::SheetLine line;
};

struct Page {
    double width = printer::kA4WidthTwips, height = printer::kA4HeightTwips;
    std::vector<PageText> texts;
    std::vector<PageLine> lines;
};

printer::Sheet ToSheet(const Page& page);

// A text dump for tests: per page its rules, then its texts, each in drawing order:
//   p1 PageHeader#1 Label15 T 9610,567 453x227 굴림 9 L "Page"
//   p1 Detail#0 Line_GB L 482,1107-11424,1107 dot
// (page, band#row, name, T text / L line, left,top, width x height, font name,
// size and " bold", alignment L/C/R, the text).
std::string Dump(const std::vector<Page>& pages);

}  // namespace report
