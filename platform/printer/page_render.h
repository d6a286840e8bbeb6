#pragma once
// Draws ended documents as 80 mm roll pages, each as high as its content needs,
// with cairo and pango: PDF for a queue or a file, PNG for a person to look at.
//
//   printer::WritePdf(doc, "/var/spool/moriq/slip.pdf");
//   auto pngs = printer::WritePng(doc, "/var/spool/moriq/slip");   // slip.png, slip-2.png, ...
//
// Fonts stand in for the slip printer's as its layouts expect:
//   "굴림체"       fixed pitch, an ASCII character 1/2 point-size wide in tenths of a
//                  point (100 twips at 10 pt), a Hangul character twice that
//                  (NanumGothicCoding, stretched to the cells)
//   "FontControl"  the printer's resident font, fixed pitch at 85 twips a column at
//                  10 pt (53 columns fit at 9 pt); a text of one character is a
//                  command to the printer and is not drawn: "P" cuts the roll (ends
//                  the page), any other one feeds the line it stands on
//   "Code128"      a Code 128 symbol (libzint) of the text without its "{A" and "{S"
//   "Korean2x1"    selects a printer mode; nothing is drawn
//   other names    proportional text ("verdana" is NanumGothic, which has Hangul)
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printer/backend.h"

namespace printer {

// How a drawn line shows on paper.
enum class LineShow { Text, FixedText, Barcode, Command, Cut, Nothing };
LineShow ShowOf(const DrawnLine& line);

// The data a "Code128" text encodes: the text without every "{A" and "{S".
std::string BarcodeData(std::string_view text);

// Width in twips of a fixed-pitch text ("굴림체", "FontControl") at a size:
// columns (CP949 width) times the font's column width.
double FixedTextWidth(const Font& font, std::string_view text);

// Roll width and the margin around the printable area.
constexpr double kRollWidthMm = 80;
constexpr double kMarginMm = 4;
// The printable width of the roll in twips (72 mm).
double PrintableRollWidth();

// Width in twips that a text takes when drawn in a font: fixed-pitch fonts by
// their columns, proportional fonts as pango lays them out, a "Code128" text as
// its symbol (narrowed to the printable width as drawn), 0 for what is not
// drawn (printer commands, "Korean2x1").
double DrawnWidth(const Font& font, std::string_view text);

// The page dump: where each drawn text's ink stands, in twips of the document.
// Blanks in front of and behind a text are not ink; a blank text has no box.
struct TextBox {
    double left = 0, right = 0, top = 0, bottom = 0;
    const DrawnLine* line = nullptr;
};
std::vector<TextBox> PageBoxes(const Document& doc);
// The boxes of one drawn line (none, or one).
std::vector<TextBox> BoxesOf(const DrawnLine& line);
// Two boxes collide when they share height (more than a twip) and less than
// kMinGapTwips (about half a millimetre) lies between them across: values that
// touch read as one ("1,2001,500").
constexpr double kMinGapTwips = 30;
bool Collide(const TextBox& a, const TextBox& b);

// Renders a document; every page becomes one PDF page. Throws vb::Error 482
// when the file cannot be written or a barcode cannot be encoded.
void WritePdf(const Document& doc, const std::filesystem::path& file);
// One PNG per page at 8 dots a millimetre (the printer's 203 dpi): `base`.png
// for the first page, `base`-2.png and on for the next. Answers the files.
std::vector<std::filesystem::path> WritePng(const Document& doc, const std::filesystem::path& base);

}  // namespace printer
