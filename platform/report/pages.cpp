/*
 * Turns finished pages into two other shapes: the sheets that go to the printer and a text dump
 * for tests. ToSheet keeps the drawing and leaves out band, row and name, which Dump writes as
 * well. Both take lines and texts in the order in which the run stored them.
 */
#include "platform/report/pages.h"

#include <sstream>

namespace report {

const char* BandName(Band b) {
    switch (b) {
        case Band::ReportHeader: return "ReportHeader";
        case Band::PageHeader: return "PageHeader";
        case Band::Detail: return "Detail";
        case Band::PageFooter: return "PageFooter";
        case Band::ReportFooter: return "ReportFooter";
    }
    // Reached by a value cast from outside the enumeration.
    return "?";
}

printer::Sheet ToSheet(const Page& page) {
    printer::Sheet s;
    s.width = page.width;
    s.height = page.height;
    for (const PageLine& l : page.lines) s.lines.push_back(l.line);
    for (const PageText& t : page.texts) s.texts.push_back(t.text);
    return s;
}

namespace {

std::string Num(double v) {
    std::ostringstream o;
    // The cast cuts the fraction, so half a unit is added away from zero first: 566.5 gives 567
    // and -0.5 gives -1.
    o << static_cast<long long>(v >= 0 ? v + 0.5 : v - 0.5);
    return o.str();
}

const char* StyleName(printer::RuleStyle s) {
    switch (s) {
        case printer::RuleStyle::None: return "none";
        case printer::RuleStyle::Solid: return "solid";
        case printer::RuleStyle::Dash: return "dash";
        case printer::RuleStyle::Dot: return "dot";
    }
    return "?";
}

}  // namespace

std::string Dump(const std::vector<Page>& pages) {
    std::ostringstream o;
    for (size_t i = 0; i < pages.size(); ++i) {
        // Page index 0 is written as p1.
        std::string p = "p" + std::to_string(i + 1) + " ";
        for (const PageLine& l : pages[i].lines)
            o << p << BandName(l.band) << "#" << l.row << " " << l.name << " L " << Num(l.line.x1) << ","
              << Num(l.line.y1) << "-" << Num(l.line.x2) << "," << Num(l.line.y2) << " " << StyleName(l.line.style)
              << "\n";
        for (const PageText& t : pages[i].texts) {
            const auto& s = t.text;
            char align = s.align == printer::TextAlign::Right ? 'R' : s.align == printer::TextAlign::Center ? 'C' : 'L';
            // Places are rounded by Num, but the font size is written directly, so 14.5 points
            // keeps its fraction.
            o << p << BandName(t.band) << "#" << t.row << " " << t.name << " T " << Num(s.left) << "," << Num(s.top)
              << " " << Num(s.width) << "x" << Num(s.height) << " " << s.font.name << " " << s.font.size
              << (s.font.bold ? " bold" : "") << " " << align << " \"" << s.text << "\"\n";
        }
    }
    return o.str();
}

}  // namespace report
