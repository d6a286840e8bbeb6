/*
 * Draws sheets with cairo and pango, as PDF pages or pixel images, and hands page jobs to the
 * current printer's backend. Both drawing paths end in DrawSheet, which works in points: twips are
 * divided by 20 as each item is drawn, and the image path scales its context to the wanted
 * resolution first. Surface errors are not looked for after each drawing call; the surface status
 * is read once the drawing is over.
 */
#include "platform/printer/sheets.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/printer/errors.h"
#include "platform/printer/printer.h"

namespace printer {

namespace {

constexpr double kSheetTwipsPerPoint = 20.0;

void CheckSheet(cairo_status_t status, const std::string& what) {
    if (status != CAIRO_STATUS_SUCCESS) Raise(kErrPrinter, what + ": " + cairo_status_to_string(status));
}

// Red sits in the lowest byte, so 255 is pure red and 65280 pure green.
void SetColor(cairo_t* cr, long c) {
    cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0);
}

// Draws one text in its box: one line, placed by its alignment; the box's top
// is the top of the line. A text wider than its box keeps the whole
// characters that fit and drops the rest, so no syllable is drawn in part.
void DrawSheetText(cairo_t* cr, const SheetText& t) {
    if (t.text.empty()) return;
    std::unique_ptr<PangoLayout, decltype(&g_object_unref)> layout(pango_cairo_create_layout(cr), g_object_unref);
    PangoFontDescription* desc = pango_font_description_new();
    std::string family = SheetFontFamily(t.font);
    pango_font_description_set_family(desc, family.c_str());
    pango_font_description_set_weight(desc, t.font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // An absolute size is taken in the context's units, here points. A plain size would go through
    // pango's font resolution, 96 dpi by default, and draw a 9 point font 12 units high.
    pango_font_description_set_absolute_size(desc, t.font.size * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), desc);
    pango_font_description_free(desc);
    pango_layout_set_text(layout.get(), t.text.data(), static_cast<int>(t.text.size()));
    // Line breaks inside the text do not start a new line in this mode.
    pango_layout_set_single_paragraph_mode(layout.get(), TRUE);

    double left = t.left / kSheetTwipsPerPoint, top = t.top / kSheetTwipsPerPoint;
    double boxWidth = t.width / kSheetTwipsPerPoint, boxHeight = t.height / kSheetTwipsPerPoint;
    int w = 0, h = 0;
    pango_layout_get_size(layout.get(), &w, &h);
    // Pango measures in 1/PANGO_SCALE of a point, hence the scaled comparison. A box without width
    // never shortens its text.
    if (boxWidth > 0 && w > boxWidth * PANGO_SCALE) {
        // Broken between characters at the box's width; the first line is
        // what is drawn.
        pango_layout_set_width(layout.get(), static_cast<int>(boxWidth * PANGO_SCALE));
        pango_layout_set_wrap(layout.get(), PANGO_WRAP_CHAR);
        PangoLayoutLine* first = pango_layout_get_line_readonly(layout.get(), 0);
        // The length counts bytes, not characters, so it can cut the UTF-8 text directly.
        const int kept = first ? first->length : 0;
        // Wrapping goes off again before the kept part is measured; the new w is what the
        // alignment below needs.
        pango_layout_set_width(layout.get(), -1);
        pango_layout_set_text(layout.get(), t.text.data(), kept);
        pango_layout_get_size(layout.get(), &w, &h);
    }
    double textWidth = double(w) / PANGO_SCALE;
    double x = left;
    // A box at 480 twips, 1077 wide, starts at 24 and is 53.85 points wide; a right-aligned text
    // of 40 points then starts at 37.85.
    if (t.align == TextAlign::Right) x = left + boxWidth - textWidth;
    if (t.align == TextAlign::Center) x = left + (boxWidth - textWidth) / 2;

    // The saved state keeps this text's clip and colour from reaching the next item.
    cairo_save(cr);
    if (boxWidth > 0) {
        // Nothing is drawn past the box's edges (a glyph's ink that
        // overhangs its advance).
        cairo_rectangle(cr, left, top, boxWidth, std::max(boxHeight, double(h) / PANGO_SCALE));
        cairo_clip(cr);
    }
    SetColor(cr, t.color);
    cairo_move_to(cr, x, top);
    pango_cairo_show_layout(cr, layout.get());
    cairo_restore(cr);
}

void DrawSheetLine(cairo_t* cr, const SheetLine& l) {
    if (l.style == RuleStyle::None) return;
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    // The default width of 15 twips gives 0.75 points. The dash lengths below are in points too.
    cairo_set_line_width(cr, l.width / kSheetTwipsPerPoint);
    if (l.style == RuleStyle::Dash) {
        double dash[] = {4, 2};
        cairo_set_dash(cr, dash, 2, 0);
    } else if (l.style == RuleStyle::Dot) {
        double dash[] = {1, 1.5};
        cairo_set_dash(cr, dash, 2, 0);
    }
    cairo_move_to(cr, l.x1 / kSheetTwipsPerPoint, l.y1 / kSheetTwipsPerPoint);
    cairo_line_to(cr, l.x2 / kSheetTwipsPerPoint, l.y2 / kSheetTwipsPerPoint);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Draws a sheet in points (the context is scaled for pixels by the caller).
void DrawSheet(cairo_t* cr, const Sheet& sheet) {
    // Rules go first, so a text that meets one is drawn over it.
    for (const SheetLine& l : sheet.lines) DrawSheetLine(cr, l);
    for (const SheetText& t : sheet.texts) DrawSheetText(cr, t);
}

}  // namespace

// Compares the whole name exactly; an empty or unknown name gets the proportional family.
std::string SheetFontFamily(const Font& font) {
    if (font.name == "굴림체" || font.name == "돋움체") return "NanumGothicCoding";
    return "NanumGothic";
}

void WriteSheetsPdf(const std::vector<Sheet>& sheets, const std::filesystem::path& file,
                    const std::function<void(int page)>& onPage) {
    // Stands in for an empty list, because the code below reads pages[0] and a default sheet is a
    // blank A4 page.
    Sheet blank;
    const std::vector<Sheet> one{blank};
    const std::vector<Sheet>& pages = sheets.empty() ? one : sheets;
    cairo_surface_t* surface =
        cairo_pdf_surface_create(file.c_str(), pages[0].width / kSheetTwipsPerPoint, pages[0].height / kSheetTwipsPerPoint);
    cairo_t* cr = cairo_create(surface);
    int drawn = 0;
    for (const Sheet& sheet : pages) {
        // The size must be set before anything is drawn on the page; setting it for each sheet
        // lets one file mix paper sizes.
        cairo_pdf_surface_set_size(surface, sheet.width / kSheetTwipsPerPoint, sheet.height / kSheetTwipsPerPoint);
        DrawSheet(cr, sheet);
        cairo_show_page(cr);
        if (onPage) onPage(++drawn);
    }
    cairo_destroy(cr);
    // Finishing writes out the rest of the file, so a write error may show only in the status read
    // afterwards. The status is kept and the surface released before CheckSheet can throw.
    cairo_surface_finish(surface);
    cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    CheckSheet(status, "PDF " + file.string());
}

namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// Adding 0.5 rounds to the nearest pixel: A4 at 96 dpi is 793.7 by 1122.5 and becomes 794 by 1123.
Surface Draw(const Sheet& sheet, double dotsPerInch) {
    double pixelsPerPoint = dotsPerInch / 72.0;
    int w = static_cast<int>(sheet.width / kSheetTwipsPerPoint * pixelsPerPoint + 0.5);
    int h = static_cast<int>(sheet.height / kSheetTwipsPerPoint * pixelsPerPoint + 0.5);
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h), cairo_surface_destroy);
    cairo_t* cr = cairo_create(surface.get());
    // A new image surface starts out black, so the paper is painted white first.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, pixelsPerPoint, pixelsPerPoint);
    DrawSheet(cr, sheet);
    cairo_destroy(cr);
    // Cairo must complete pending drawing before the pixels are read directly, as RenderSheet
    // does.
    cairo_surface_flush(surface.get());
    CheckSheet(cairo_surface_status(surface.get()), "page image");
    return surface;
}

}  // namespace

SheetImage RenderSheet(const Sheet& sheet, double dotsPerInch) {
    Surface s = Draw(sheet, dotsPerInch);
    SheetImage img;
    img.width = cairo_image_surface_get_width(s.get());
    img.height = cairo_image_surface_get_height(s.get());
    int stride = cairo_image_surface_get_stride(s.get());
    const unsigned char* data = cairo_image_surface_get_data(s.get());
    img.pixels.resize(size_t(img.width) * size_t(img.height));
    for (int y = 0; y < img.height; ++y) {
        // Rows are copied one at a time because the stride, the bytes from one row to the next,
        // may exceed four times the width.
        std::memcpy(&img.pixels[size_t(y) * img.width], data + size_t(y) * stride, size_t(img.width) * 4);
        // The RGB24 format leaves the top byte undefined; setting it makes every pixel opaque.
        for (int x = 0; x < img.width; ++x) img.pixels[size_t(y) * img.width + x] |= 0xff000000u;
    }
    return img;
}

void WriteSheetPng(const Sheet& sheet, double dotsPerInch, const std::filesystem::path& file) {
    Surface s = Draw(sheet, dotsPerInch);
    CheckSheet(cairo_surface_write_to_png(s.get(), file.c_str()), "PNG " + file.string());
}

// The default for a backend that does not override it: a page job fails, with its title in the
// message.
void Backend::OutputSheets(const SheetDocument& doc, const std::function<void(int page)>&) {
    Raise(kErrPrinter, doc.title + ": this printer does not print pages");
}

void PrintSheets(const SheetDocument& doc, const std::function<void(int page)>& onPage) {
    std::string name = Printer().DeviceName();
    // An empty name means there is no current printer; that and a name without a backend end in
    // the same error.
    std::shared_ptr<Backend> backend = name.empty() ? nullptr : BackendOf(name);
    if (!backend) Raise(kErrNoPrinter);
    backend->OutputSheets(doc, onPage);
}

}  // namespace printer
