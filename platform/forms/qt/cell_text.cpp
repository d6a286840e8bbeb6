#include "platform/forms/qt/cell_text.h"

#include <QCache>
#include <QHashFunctions>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QTextOption>
#include <cstddef>
#include <vector>

#include "platform/forms/qt/kept_pictures.h"

namespace formsqt {

namespace {

struct TextKey {
    QString text;
    QFont font;
    int align;
    int width;
    bool operator==(const TextKey& o) const {
        return width == o.width && align == o.align && text == o.text && font == o.font;
    }
};

size_t qHash(const TextKey& k, size_t seed = 0) { return qHashMulti(seed, k.text, k.font, k.align, k.width); }

// One line laid out at the cell's width, as the style lays it out.
struct LaidText {
    QTextLayout layout;
    bool oneLine = false;  // fits the width on one line
    qreal height = 0;
};

// Kept to the end of the program, like the fonts it holds; forgets the
// texts used least recently past its bound (a few screens of cells).
QCache<TextKey, LaidText>& Kept() {
    static auto* kept = new QCache<TextKey, LaidText>(3000);
    return *kept;
}

int laidOut = 0;

bool Plain(const QString& text) {
    for (QChar c : text)
        if (c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) return false;
    return true;
}

LaidText* Lay(const TextKey& key) {
    auto* laid = new LaidText;
    ++laidOut;
    QTextOption option;
    option.setWrapMode(QTextOption::ManualWrap);
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(QStyle::visualAlignment(Qt::LeftToRight, Qt::Alignment(key.align)));
    laid->layout.setText(key.text);
    laid->layout.setFont(key.font);
    // The glyphs are kept with the layout (a layout otherwise drops them
    // once laid out, and shapes the text again at every draw).
    laid->layout.setCacheEnabled(true);
    laid->layout.setTextOption(option);
    laid->layout.beginLayout();
    QTextLine line = laid->layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(key.width);
        line.setPosition(QPointF(0, 0));
        laid->height = line.height();
        laid->oneLine = line.naturalTextWidth() <= key.width && !laid->layout.createLine().isValid();
    }
    laid->layout.endLayout();
    return laid;
}

}  // namespace

bool DrawCellText(QPainter& p, const QRect& cell, int margin, const QString& text, const QFont& font,
                  Qt::Alignment align) {
    if (!Plain(text)) return false;
    const QRect inner = cell.adjusted(margin, 0, -margin, 0);
    TextKey key{text, font, int(align & Qt::AlignHorizontal_Mask), inner.width()};
    LaidText* laid = Kept().object(key);
    if (!laid) {
        laid = Lay(key);
        if (!Kept().insert(key, laid)) return false;  // insert deleted it
    }
    if (!laid->oneLine) return false;
    // Centred as the style centres it: halves of whole pixels.
    const int top = inner.top() + inner.height() / 2 - qRound(laid->height) / 2;
    laid->layout.draw(&p, QPointF(inner.left(), top));
    return true;
}

namespace {

// A plain cell as a picture: everything its pixels depend on. The font is
// known by its place among the fonts cells were drawn in (FontPlace):
// hashing a font hashes its family names, at every cell.
struct CellKey {
    QSize size;
    quint64 back = 0, fore = 0;
    QString text;
    int font = 0;
    int margin = 0, align = 0, hints = 0;
    bool operator==(const CellKey& o) const {
        return size == o.size && back == o.back && fore == o.fore && font == o.font && margin == o.margin &&
               align == o.align && hints == o.hints && text == o.text;
    }
};

size_t qHash(const CellKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.size.width(), k.size.height(), k.back, k.fore, k.text, k.font, k.margin, k.align,
                      k.hints);
}

// The fonts cells were drawn in, each kept at its place for the rest of
// the program (the pictures' keys name them by it). The grids use a few;
// past this many, cells in other fonts are drawn each time.
constexpr std::size_t kMostFonts = 256;

// The place of `font` among them (-1: no room for another). A list draws
// its cells in one font, and mostly in the same copy of it, which compares
// at once: the last one found is tried first.
int FontPlace(const QFont& font) {
    // Kept to the end of the program, like the pictures.
    static auto& fonts = *new std::vector<QFont>;
    static std::size_t last = 0;
    if (last < fonts.size() && fonts[last] == font) return int(last);
    for (std::size_t i = 0; i < fonts.size(); ++i)
        if (fonts[i] == font) return int(last = i);
    if (fonts.size() >= kMostFonts) return -1;
    fonts.push_back(font);
    return int(last = fonts.size() - 1);
}

bool keepPictures = true;
int cellsDrawn = 0;

// A few screens of cells.
KeptPictures<CellKey>& KeptCells() {
    static auto* kept = new KeptPictures<CellKey>(1 << 20);
    return *kept;
}

bool DrawPlainCell(QPainter& p, const QRect& cell, int margin, const QColor& back, const QColor& fore,
                   const QString& text, const QFont& font, Qt::Alignment align) {
    ++cellsDrawn;
    p.fillRect(cell, back);
    if (text.isEmpty()) return true;
    p.setPen(fore);
    return DrawCellText(p, cell, margin, text, font, align);
}

}  // namespace

bool PaintPlainCell(QPainter& p, const QRect& cell, int margin, const QColor& back, const QColor& fore,
                    const QString& text, const QFont& font, Qt::Alignment align) {
    const int fontPlace = keepPictures ? FontPlace(font) : -1;
    if (fontPlace >= 0) {
        const CellKey key{cell.size(), quint64(back.rgba64()), quint64(fore.rgba64()), text, fontPlace, margin,
                          int(align & Qt::AlignHorizontal_Mask), int(p.renderHints())};
        auto drawAt0 = [&](QPainter* q) {
            return DrawPlainCell(*q, QRect(QPoint(), cell.size()), margin, back, fore, text, font, align);
        };
        // A picture covers the cell exactly: with no clip of the painter's
        // own it needs none.
        if (!p.hasClipping()) {
            if (KeptCells().Show(p, key, cell, drawAt0)) return true;
        } else {
            p.save();
            p.setClipRect(cell);
            const bool shown = KeptCells().Show(p, key, cell, drawAt0);
            p.restore();
            if (shown) return true;
        }
    }
    p.save();
    p.setClipRect(cell);
    const bool drawn = DrawPlainCell(p, cell, margin, back, fore, text, font, align);
    p.restore();
    return drawn;
}

namespace {
bool skipBlankRowPanels = true;
}  // namespace

void SkipBlankRowPanels(bool skip) { skipBlankRowPanels = skip; }
bool SkipsBlankRowPanels() { return skipBlankRowPanels; }

int CellTextsLaidOut() { return laidOut; }

void KeepCellPictures(bool keep) {
    keepPictures = keep;
    KeptCells().Clear();
}

bool KeepCellPicturesOn() { return keepPictures; }

int PlainCellsDrawn() { return cellsDrawn; }

int PlainCellsShownFramed() { return KeptCells().shownFramed; }

}  // namespace formsqt
