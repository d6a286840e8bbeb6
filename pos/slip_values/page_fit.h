#pragma once
// Values placed on a printed page so that no two overlap and none passes the
// printable width the printer reports, each keeping the position its layout
// gives it wherever it can. One PageFit per document, used for every text
// that could run into another:
//
//   PageFit fit;                                   // after the page start
//   fit.Line(storeName);                           // flow line at X 0, wrapped to the width
//   fit.At(2900, y, "    15,000");                 // a value at its column
//   fit.Rule('-', 53);                             // a rule cut to the width
//   printer::Printer().SetCurrentY(fit.Bottom());  // below everything placed
//
// At(x, y, text) prints the text where the layout puts it when its ink stays
// clear of every text already on the page and inside the printable width.
// Otherwise, when only the width is passed, it ends at the printable width
// instead; when it touches another text it moves to the line below (the same
// rule again there). A text wider than the whole width is cut.
#include <string>
#include <string_view>
#include <vector>

#include "platform/printer/page_render.h"

class PageFit {
public:
    // A flow line at X 0 on the current line, wrapped (between characters) onto
    // the lines below as often as the printable width needs.
    void Line(std::string_view text);
    // A text at (x, y) as described above; answers the Y it went to.
    double At(double x, double y, std::string_view text);
    // `count` times `c`, or as many as fit the printable width, as a flow line.
    void Rule(char c, int count);
    // The lowest bottom of anything on the page so far.
    double Bottom();

    // The longest beginning of `text` (whole characters) that takes at most
    // `width` twips in the current font; blanks at its end are left off.
    static std::string CutToWidth(std::string_view text, double width);

private:
    bool Clear(const printer::TextBox& box);
    void Catch();

    std::vector<printer::TextBox> boxes_;
    size_t seen_ = 0;
};
