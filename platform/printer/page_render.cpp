/*
 * Splits a document into roll pages and draws them with cairo, or measures the same lines without
 * drawing them. WritePdf and WritePng both call Paginate and hand each page to DrawPage, which
 * passes text to DrawText and symbols to DrawBarcode. Pagination, drawing and measuring all ask
 * ShowOf what a line is, so they agree on what gets ink. Positions stay in twips of the whole
 * document until DrawPage turns them into points on its page. Failures while drawing or writing
 * are raised as kErrPrinter.
 */
#include "platform/printer/page_render.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <zint.h>

#include <algorithm>
#include <memory>

#include "platform/printer/errors.h"
#include "platform/text/cp949.h"

namespace printer {

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kTwipsPerPoint = 20.0;
// Column width of the fixed-pitch fonts, twips per point of size.
constexpr double kGulimcheColumn = 10.0;
constexpr double kFontControlColumn = 8.5;
// Code 128 module: 3 printer dots (0.375 mm), narrower when the symbol would
// not fit the printable width.
constexpr double kModuleMm = 0.375;
constexpr double kDotsPerMm = 8.0;

bool IsFontControl(const Font& f) { return f.name == "FontControl"; }

// Number of characters (code points) of UTF-8 text.
size_t CodePoints(std::string_view s) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts
    // characters: a Hangul syllable is three bytes and adds one.
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// The lines are pointers into the Document that was paginated, so that document must outlive its
// pages.
struct Page {
    double top = 0;     // twips of the document where the page starts
    double bottom = 0;  // twips where its content ends
    std::vector<const DrawnLine*> lines;
};

// Starts a new page after each cut and returns at least one page, even for a document without
// lines; WritePdf relies on that when it reads pages[0].
std::vector<Page> Paginate(const Document& doc) {
    std::vector<Page> pages(1);
    bool drawnSinceCut = false;
    for (const DrawnLine& line : doc.lines) {
        Page& page = pages.back();
        // Undrawn lines count too, the cut itself included, so a feed command after the last text
        // lengthens the paper. The maximum is needed because CurrentY can move back up between
        // lines.
        page.bottom = std::max(page.bottom, line.y + line.height);
        LineShow show = ShowOf(line);
        if (show == LineShow::Cut) {
            Page next;
            // The next page begins right below the cut's own line: a cut at 2400 twips that is 240
            // high makes it start at 2640. Setting bottom as well keeps an empty page at height
            // zero.
            next.top = next.bottom = line.y + line.height;
            pages.push_back(next);
            drawnSinceCut = false;
            continue;
        }
        // Commands and undrawn lines do not make a page worth keeping, so feeds alone after the
        // last cut are dropped with their page.
        if (show != LineShow::Nothing && show != LineShow::Command) drawnSinceCut = true;
        page.lines.push_back(&line);
    }
    // A cut at the end leaves an empty roll piece behind it: no page.
    if (pages.size() > 1 && !drawnSinceCut) pages.pop_back();
    return pages;
}

double PageHeightPoints(const Page& page) {
    // Content of 480 twips is 24 points; the two 4 mm margins add about 22.7, giving a page about
    // 46.7 points high.
    double content = std::max(0.0, page.bottom - page.top) / kTwipsPerPoint;
    return content + 2 * kMarginMm * kPointsPerMm;
}

double PageWidthPoints() { return kRollWidthMm * kPointsPerMm; }

std::string FamilyOf(const Font& font) {
    if (font.name == "굴림체" || IsFontControl(font)) return "NanumGothicCoding";
    if (font.name == "verdana" || font.name.empty()) return "NanumGothic";
    return font.name;
}

using LayoutPtr = std::unique_ptr<PangoLayout, decltype(&g_object_unref)>;

// The text laid out in the font as the page draws it.
void SetUp(PangoLayout* layout, const Font& font, std::string_view text) {
    PangoFontDescription* desc = pango_font_description_new();
    std::string family = FamilyOf(font);
    pango_font_description_set_family(desc, family.c_str());
    pango_font_description_set_weight(desc, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // An absolute size is in units of the drawing surface, which are points here, so no screen
    // resolution enters into it and size 10 means 10 points.
    pango_font_description_set_absolute_size(desc, font.size * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    // The length is passed because a string_view need not end in a null byte.
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
}

// Width in points of a proportional text, measured as a PDF page lays it out.
double ProportionalWidthPoints(const Font& font, std::string_view text) {
    // One context for every measurement: making one loads the font map's state.
    static PangoContext* const context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    LayoutPtr layout(pango_layout_new(context), g_object_unref);
    SetUp(layout.get(), font, text);
    int width = 0, height = 0;
    pango_layout_get_size(layout.get(), &width, &height);
    return double(width) / PANGO_SCALE;
}

// Modules of the Code 128 symbol of a text; 0 when it cannot be encoded.
int BarcodeModules(const std::string& data) {
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    symbol->symbology = BARCODE_CODE128;
    symbol->show_hrt = 0;
    std::string bytes = text::ToCp949Lossy(data);
    int rc = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(bytes.data()),
                             static_cast<int>(bytes.size()));
    // Zint's warnings rank below ZINT_ERROR and still leave a usable symbol, so only real errors
    // give 0.
    return rc >= ZINT_ERROR ? 0 : symbol->width;
}

// Draws one text with its top left corner at x, y in points. Fixed text is scaled across only, so
// that it fills exactly its columns: four ASCII characters at 10 pt in "굴림체" take 400 twips or 20
// points, and if pango lays them out 25 points wide, scaleX is 0.8.
void DrawText(cairo_t* cr, const DrawnLine& line, double x, double y, bool fixed) {
    LayoutPtr layout(pango_cairo_create_layout(cr), g_object_unref);
    SetUp(layout.get(), line.font, line.text);

    int width = 0, height = 0;
    pango_layout_get_size(layout.get(), &width, &height);
    double scaleX = 1;
    if (fixed && width > 0)
        scaleX = FixedTextWidth(line.font, line.text) / kTwipsPerPoint / (double(width) / PANGO_SCALE);

    long c = line.color;
    cairo_save(cr);
    // Red is in the lowest byte, so 255 is pure red and 16711680 pure blue.
    cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0);
    cairo_translate(cr, x, y);
    // Scaling comes after the translation; the other way round, the text's x position would be
    // stretched too.
    cairo_scale(cr, scaleX, 1);
    pango_cairo_show_layout(cr, layout.get());
    cairo_restore(cr);
}

// Encodes the text again as a vector symbol and draws its bars in black, whatever the line's
// colour. Text left empty by BarcodeData draws nothing; text that cannot be encoded raises an
// error, which WritePdf and WritePng catch to free their cairo objects before passing it on.
void DrawBarcode(cairo_t* cr, const DrawnLine& line, double x, double y) {
    std::string data = BarcodeData(line.text);
    if (data.empty()) return;
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    symbol->symbology = BARCODE_CODE128;
    symbol->show_hrt = 0;
    std::string bytes = text::ToCp949Lossy(data);
    int rc = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()), 0);
    if (rc >= ZINT_ERROR || !symbol->vector || symbol->width <= 0)
        Raise(kErrPrinter, std::string("Code128 cannot encode \"") + data + "\": " + symbol->errtxt);

    // The bars' outer edges are found first, because the vector has its own origin and scale;
    // below, each bar is placed relative to them.
    double left = 1e30, right = -1e30;
    for (auto* r = symbol->vector->rectangles; r; r = r->next) {
        left = std::min<double>(left, r->x);
        right = std::max<double>(right, r->x + r->width);
    }
    if (right <= left) return;
    double unit = (right - left) / symbol->width;  // vector units per module
    double available = PageWidthPoints() - kMarginMm * kPointsPerMm - x;
    // A symbol of 200 modules would be 75 mm wide at 0.375 mm each. From the left margin only 72
    // mm are available, so its module shrinks to 0.36 mm.
    double module = std::min(kModuleMm * kPointsPerMm, available / symbol->width);
    // The bars fill 85% of the line's height, which leaves a white strip between them and the next
    // line.
    double barHeight = line.height / kTwipsPerPoint * 0.85;

    cairo_save(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (auto* r = symbol->vector->rectangles; r; r = r->next) {
        double bx = x + (r->x - left) / unit * module;
        cairo_rectangle(cr, bx, y, r->width / unit * module, barHeight);
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

void DrawPage(cairo_t* cr, const Page& page) {
    double margin = kMarginMm * kPointsPerMm;
    for (const DrawnLine* line : page.lines) {
        double x = margin + line->x / kTwipsPerPoint;
        // y counts from the top of the document, so the page's start is taken off: a line at 2880
        // on a page starting at 2640 stands 12 points below the margin.
        double y = margin + (line->y - page.top) / kTwipsPerPoint;
        switch (ShowOf(*line)) {
            case LineShow::Text: DrawText(cr, *line, x, y, false); break;
            case LineShow::FixedText: DrawText(cr, *line, x, y, true); break;
            case LineShow::Barcode: DrawBarcode(cr, *line, x, y); break;
            case LineShow::Command:
            case LineShow::Cut:
            case LineShow::Nothing: break;
        }
    }
}

void Check(cairo_status_t status, const std::string& what) {
    if (status != CAIRO_STATUS_SUCCESS) Raise(kErrPrinter, what + ": " + cairo_status_to_string(status));
}

}  // namespace

// fontconfig, pango and glib keep their font caches for the whole process and
// never free them: a program built with LeakSanitizer that draws or measures a
// page is told not to count them. Weak, so a program with suppressions of its
// own keeps them.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libpango\nleak:libglib\nleak:libgobject\nleak:libharfbuzz\n";
}

double PrintableRollWidth() { return (kRollWidthMm - 2 * kMarginMm) / 25.4 * 1440; }

double Backend::PrintableWidth() const { return PrintableRollWidth(); }

// Builds a temporary line so that ShowOf classifies the text just as it does for drawing. A
// barcode that cannot be encoded measures 0 here, where drawing it raises an error.
double DrawnWidth(const Font& font, std::string_view text) {
    DrawnLine line;
    line.font = font;
    line.text = std::string(text);
    switch (ShowOf(line)) {
        case LineShow::FixedText: return FixedTextWidth(font, text);
        case LineShow::Text: return ProportionalWidthPoints(font, text) * kTwipsPerPoint;
        case LineShow::Barcode: {
            int modules = BarcodeModules(BarcodeData(text));
            return std::min(modules * kModuleMm, kRollWidthMm - 2 * kMarginMm) / 25.4 * 1440;
        }
        case LineShow::Command:
        case LineShow::Cut:
        case LineShow::Nothing: break;
    }
    return 0;
}

// Leading and trailing blanks are left out: "  12 " in "굴림체" at 10 pt from x 0 gives a box from
// 200 to 400. The box points at the line passed in, so it is valid only while that line lives.
std::vector<TextBox> BoxesOf(const DrawnLine& line) {
    LineShow show = ShowOf(line);
    if (show != LineShow::Text && show != LineShow::FixedText && show != LineShow::Barcode) return {};
    size_t first = line.text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    size_t last = line.text.find_last_not_of(' ');
    std::string_view text = line.text;
    // A barcode starts at the line's x, since measuring its leading blanks alone would give the
    // width of a whole symbol.
    double left = line.x + (show == LineShow::Barcode ? 0 : DrawnWidth(line.font, text.substr(0, first)));
    double right = line.x + DrawnWidth(line.font, text.substr(0, last + 1));
    return {{left, right, line.y, line.y + line.height, &line}};
}

std::vector<TextBox> PageBoxes(const Document& doc) {
    std::vector<TextBox> out;
    for (const DrawnLine& line : doc.lines)
        for (const TextBox& b : BoxesOf(line)) out.push_back(b);
    return out;
}

// Boxes on one line that end at 1000 and start at 1020 collide, as the gap is only 20 twips; a
// start at 1030 is far enough.
bool Collide(const TextBox& a, const TextBox& b) {
    bool sameLine = std::min(a.bottom, b.bottom) - std::max(a.top, b.top) > 1;
    bool apart = b.left - a.right >= kMinGapTwips || a.left - b.right >= kMinGapTwips;
    return sameLine && !apart;
}

// The order of the tests matters: a "FontControl" text of one character must be taken as a command
// before the fixed-pitch test would print it. Characters are counted, not bytes, so a single
// Hangul syllable is a command too.
LineShow ShowOf(const DrawnLine& line) {
    const Font& f = line.font;
    if (f.name == "Korean2x1") return LineShow::Nothing;
    if (IsFontControl(f) && CodePoints(line.text) == 1) return line.text == "P" ? LineShow::Cut : LineShow::Command;
    if (line.text.empty()) return LineShow::Nothing;
    if (f.name == "Code128") return LineShow::Barcode;
    if (f.name == "굴림체" || IsFontControl(f)) return LineShow::FixedText;
    return LineShow::Text;
}

// "{A1234{S56" becomes "123456". The text is scanned once, so a pair that forms only through a
// removal stays, as does any other brace.
std::string BarcodeData(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{' && i + 1 < text.size() && (text[i + 1] == 'A' || text[i + 1] == 'S')) {
            ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

double FixedTextWidth(const Font& font, std::string_view text) {
    // "FontControl" at 9 pt has columns of 76.5 twips, so 53 of them take 4054.5 of the roll's
    // roughly 4082 twips.
    double column = (IsFontControl(font) ? kFontControlColumn : kGulimcheColumn) * font.size;
    return static_cast<double>(text::Cp949Length(text)) * column;
}

void WritePdf(const Document& doc, const std::filesystem::path& file) {
    std::vector<Page> pages = Paginate(doc);
    cairo_surface_t* surface = cairo_pdf_surface_create(file.c_str(), PageWidthPoints(), PageHeightPoints(pages[0]));
    cairo_t* cr = cairo_create(surface);
    for (const Page& page : pages) {
        // Cairo applies a PDF page size only if it is set before anything is drawn on that page,
        // so this must come before DrawPage.
        cairo_pdf_surface_set_size(surface, PageWidthPoints(), PageHeightPoints(page));
        try {
            DrawPage(cr, page);
        } catch (...) {
            cairo_destroy(cr);
            cairo_surface_destroy(surface);
            throw;
        }
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    // Finishing writes out the rest of the file, so the status is read only afterwards; a file
    // that could not be opened shows up here as well. The surface is destroyed before Check, which
    // may throw.
    cairo_surface_finish(surface);
    cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    Check(status, "PDF " + file.string());
}

std::vector<std::filesystem::path> WritePng(const Document& doc, const std::filesystem::path& base) {
    std::vector<std::filesystem::path> files;
    std::vector<Page> pages = Paginate(doc);
    // About 2.82 pixels a point, which makes the 80 mm roll 640 pixels wide.
    double pixelsPerPoint = kDotsPerMm / kPointsPerMm;
    for (size_t i = 0; i < pages.size(); ++i) {
        int w = static_cast<int>(PageWidthPoints() * pixelsPerPoint + 0.5);
        int h = static_cast<int>(PageHeightPoints(pages[i]) * pixelsPerPoint + 0.5);
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        cairo_t* cr = cairo_create(surface);
        // A new RGB24 image is black, so the paper has to be painted white first.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_scale(cr, pixelsPerPoint, pixelsPerPoint);
        try {
            DrawPage(cr, pages[i]);
        } catch (...) {
            cairo_destroy(cr);
            cairo_surface_destroy(surface);
            throw;
        }
        cairo_destroy(cr);
        std::filesystem::path file = base;
        if (i > 0) {
            file += "-";
            file += std::to_string(i + 1);
        }
        file += ".png";
        cairo_status_t status = cairo_surface_write_to_png(surface, file.c_str());
        cairo_surface_destroy(surface);
        Check(status, "PNG " + file.string());
        files.push_back(file);
    }
    return files;
}

}  // namespace printer
