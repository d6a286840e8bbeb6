/*
 * Keeps a list of the boxes that the page's texts occupy and places new text against it. Catch
 * brings the list up to date from the printer's open document, and Clear and Bottom call it first,
 * so text printed without this class counts too. Line and Rule print on the current line without
 * testing for a collision; At does test.
 */
#include "pos/slip_values/page_fit.h"

#include <algorithm>

#include "platform/printer/printer.h"
#include "pos/slip_values/byte_width.h"

namespace {

printer::PrinterObject& P() { return printer::Printer(); }

// The box a text would take at (x, y) in the current font.
printer::TextBox BoxAt(double x, double y, std::string_view text) {
    // Built as a line of the document would be, so that the box is measured the same way as those
    // Catch collects.
    printer::DrawnLine line;
    line.x = x;
    line.y = y;
    line.font = {P().FontName(), P().FontSize(), P().FontBold()};
    line.text = std::string(text);
    line.height = printer::LineHeight(line.font);
    std::vector<printer::TextBox> boxes = printer::BoxesOf(line);
    if (boxes.empty()) return {x, x, y, y, nullptr};
    return boxes.front();
}

}  // namespace

std::string PageFit::CutToWidth(std::string_view text, double width) {
    std::string out;
    for (std::string_view c : Characters(text)) {
        if (P().TextWidth(out + std::string(c)) > width) break;
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

void PageFit::Catch() {
    const printer::Document& doc = P().OpenDocument();
    if (doc.lines.size() < seen_) {  // a new document
        boxes_.clear();
        seen_ = 0;
    }
    for (; seen_ < doc.lines.size(); ++seen_)
        for (const printer::TextBox& b : printer::BoxesOf(doc.lines[seen_])) boxes_.push_back(b);
}

bool PageFit::Clear(const printer::TextBox& box) {
    Catch();
    return std::none_of(boxes_.begin(), boxes_.end(),
                        [&](const printer::TextBox& b) { return printer::Collide(b, box); });
}

double PageFit::Bottom() {
    Catch();
    double bottom = 0;
    for (const printer::TextBox& b : boxes_) bottom = std::max(bottom, b.bottom);
    return bottom;
}

void PageFit::Line(std::string_view text) {
    const double width = P().ScaleWidth();
    std::string rest(text);
    for (;;) {
        if (P().TextWidth(rest) <= width) {
            P().Print(rest);
            return;
        }
        std::string piece = CutToWidth(rest, width);
        // CutToWidth gives nothing when the first character is too wide or only blanks fit; taking
        // one character anyway shortens the rest, so the loop ends.
        if (piece.empty()) piece = std::string(Characters(rest).front());
        rest.erase(0, piece.size());
        while (rest.starts_with(" ")) rest.erase(0, 1);
        P().Print(piece);
        if (rest.empty()) return;
    }
}

double PageFit::At(double x, double y, std::string_view text) {
    const double width = P().ScaleWidth();
    std::string value(text);
    if (P().TextWidth(value) > width) value = CutToWidth(value, width);
    const double height = printer::LineHeight({P().FontName(), P().FontSize(), P().FontBold()});
    for (int step = 0; step < 50; ++step, y += height) {
        printer::TextBox box = BoxAt(x, y, value);
        double at = x;
        // Shifts left by the overhang, but not past 0: with a width of 4000, a text at 3500 that
        // ends at 4200 starts at 3300 instead.
        if (box.right > width) {
            at = std::max(0.0, x - (box.right - width));
            box = BoxAt(at, y, value);
        }
        if (!Clear(box)) continue;
        P().SetCurrentX(at);
        P().SetCurrentY(y);
        P().Print(value);
        return y;
    }
    // No clear line in 50 tries: the value is printed all the same, 50 line heights below the
    // wanted one and at the plain x.
    P().SetCurrentX(x);
    P().SetCurrentY(y);
    P().Print(value);
    return y;
}

void PageFit::Rule(char c, int count) {
    const double one = P().TextWidth(std::string(1, c));
    // A character without a measurable width leaves count as it is, which avoids dividing by zero.
    int fit = one > 0 ? static_cast<int>(P().ScaleWidth() / one) : count;
    P().Print(std::string(static_cast<size_t>(std::clamp(fit, 0, count)), c));
}
