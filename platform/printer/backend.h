#pragma once
// What a printer's backend sees of the printer object: every operation as it
// happens, and each ended document as a whole.
//
//   class MyBackend : public printer::Backend {
//       void Output(const printer::Document& doc) override { ... render doc.lines ... }
//   };
// Positions are twips (1/1440 inch) from the left edge and the top of the
// printable area; font sizes are points.
#include <functional>
#include <string>
#include <vector>

namespace printer {

struct SheetDocument;  // sheets.h

struct Font {
    std::string name = "굴림체";
    double size = 10;  // points; halves occur (9.5)
    bool bold = false;

    bool operator==(const Font&) const = default;
};

// Height in twips that one printed line of `font` takes: CurrentY moves down by
// it after every Print. 1.2 times the font size (20 twips a point), so a 10 pt
// line is 240 twips and a 9.5 pt line 228.
double LineHeight(const Font& font);

enum class OpKind { KillDoc, EndDoc, FontName, FontSize, FontBold, ForeColor, CurrentX, CurrentY, Print };

// One operation on the printer object, as the program made it.
struct Operation {
    OpKind kind = OpKind::Print;
    std::string text;   // FontName: the name; Print: the text
    double value = 0;   // FontSize, FontBold (0/1), ForeColor, CurrentX, CurrentY
    // Print only: the font and position the text was drawn with.
    Font font;
    double x = 0;
    double y = 0;

    bool operator==(const Operation&) const = default;
};

// One printed text of a document.
struct DrawnLine {
    double x = 0;
    double y = 0;
    Font font;
    long color = 0;  // the runtime's colour value: red + 256 * green + 65536 * blue
    std::string text;
    double height = 0;  // LineHeight(font)

    bool operator==(const DrawnLine&) const = default;
};

// An ended document: what was printed between its first output and EndDoc.
struct Document {
    std::string printerName;
    std::vector<DrawnLine> lines;
};

class Backend {
public:
    virtual ~Backend() = default;
    // Every operation, before it takes effect. A backend may throw (a
    // vb::Error) to make the operation fail.
    virtual void Operation(const printer::Operation& op) { (void)op; }
    // An ended document. Throws vb::Error (printer::kErrPrinter) when the
    // device or queue cannot take it.
    virtual void Output(const Document& doc) = 0;
    // Whole pages of a report (sheets.h); `onPage`, when given, hears the
    // number of each page put out, in order (a progress display follows it).
    // A backend that cannot put pages out throws vb::Error
    // (printer::kErrPrinter); the default does.
    virtual void OutputSheets(const SheetDocument& doc, const std::function<void(int page)>& onPage);
    // Width in twips of the printable area of the paper: the 80 mm roll less
    // its margins (page_render.h), unless a backend knows better.
    virtual double PrintableWidth() const;
};

}  // namespace printer
