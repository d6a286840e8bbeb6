#pragma once
// Sheets: whole pages of paper (A4 portrait by default) on which every text and
// rule has its own place, as report layouts print them. They are drawn by the
// same cairo/pango code as the printer object's documents, so a page shown on
// the screen, printed and exported is one drawing.
//
//   printer::Sheet page;                                    // A4 portrait, twips
//   page.texts.push_back({480, 720, 1077, 227, {"굴림", 9, true}, printer::TextAlign::Left, 0, "조회일 :"});
//   page.lines.push_back({480, 947, 11422, 947, printer::RuleStyle::Dot});
//   printer::WriteSheetsPdf({page}, "/tmp/day.pdf");        // Hangul embedded
//   printer::SheetImage img = printer::RenderSheet(page, 96);  // for a viewer
//   printer::PrintSheets({"일일 매출원장", {page}});         // to the current printer
//
// Positions are twips from the top-left corner of the paper.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/printer/backend.h"

namespace printer {

enum class TextAlign { Left, Center, Right };
// Rule styles as report layouts number them: 0 none, 1 solid, 2 dashed, 3 dotted.
enum class RuleStyle { None = 0, Solid = 1, Dash = 2, Dot = 3 };

struct SheetText {
    double left = 0, top = 0, width = 0, height = 0;
    Font font;
    TextAlign align = TextAlign::Left;
    long color = 0;  // red + 256 * green + 65536 * blue
    std::string text;
    bool operator==(const SheetText&) const = default;
};

struct SheetLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    RuleStyle style = RuleStyle::Solid;
    double width = 15;  // twips (one pixel on the screen, 0.75 pt on paper)
    bool operator==(const SheetLine&) const = default;
};

constexpr double kA4WidthTwips = 11906;
constexpr double kA4HeightTwips = 16838;

struct Sheet {
    double width = kA4WidthTwips;
    double height = kA4HeightTwips;
    std::vector<SheetText> texts;
    std::vector<SheetLine> lines;
};

// Pages printed as one job.
struct SheetDocument {
    std::string title;
    std::vector<Sheet> sheets;
};

// The font family a report font is drawn with: "굴림" and other proportional
// names are NanumGothic, "굴림체" is NanumGothicCoding.
std::string SheetFontFamily(const Font& font);

// Writes the sheets as one PDF, a page per sheet, fonts embedded; `onPage`
// (when given) hears the number of each page drawn. Throws vb::Error 482 when
// the file cannot be written. No sheets: one blank page.
void WriteSheetsPdf(const std::vector<Sheet>& sheets, const std::filesystem::path& file,
                    const std::function<void(int page)>& onPage = {});

// A sheet drawn into pixels: 32-bit 0xffRRGGBB values, row by row.
struct SheetImage {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};
SheetImage RenderSheet(const Sheet& sheet, double dotsPerInch);
// Writes a rendered sheet as PNG.
void WriteSheetPng(const Sheet& sheet, double dotsPerInch, const std::filesystem::path& file);

// Sends the pages to the current printer's backend (error 484 without a
// printer); `onPage`, when given, hears the number of each page put out.
void PrintSheets(const SheetDocument& doc, const std::function<void(int page)>& onPage = {});

}  // namespace printer
