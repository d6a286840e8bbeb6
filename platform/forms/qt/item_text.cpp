#include "platform/forms/qt/item_text.h"

#include <QCache>
#include <QFont>
#include <QFontMetricsF>
#include <QHashFunctions>
#include <QPainter>
#include <QPen>
#include <QTextLayout>
#include <QTextOption>

namespace formsqt {

namespace {

bool g_keep = true;
int g_laidOut = 0;
int g_drawnKept = 0;

struct TextKey {
    QString text;
    QFont font;
    bool operator==(const TextKey& o) const { return text == o.text && font == o.font; }
};

size_t qHash(const TextKey& k, size_t seed = 0) { return qHashMulti(seed, k.text, k.font); }

// The text on one line as the painter lays it out: at the left, with no
// width to wrap at, the line at the top.
struct LaidText {
    QTextLayout layout;
    qreal width = 0;    // the natural width
    qreal advance = 0;  // the line's advance
    qreal height = 0;
    bool oneLine = false;
};

QCache<TextKey, LaidText>& Kept() {
    static auto* kept = new QCache<TextKey, LaidText>(500);
    return *kept;
}

// What the painter lays out differently from the plain way below: breaks,
// tabs, access keys, texts of several lengths, spaces at the ends.
bool Plain(const QString& text) {
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace()) return false;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == '&' || u == 0x9c || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    }
    return true;
}

LaidText* Lay(const TextKey& key) {
    auto* laid = new LaidText;
    ++g_laidOut;
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    laid->layout.setText(key.text);
    laid->layout.setFont(key.font);
    laid->layout.setTextOption(option);
    laid->layout.setCacheEnabled(true);
    laid->layout.beginLayout();
    QTextLine line = laid->layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
        laid->height = line.ascent() + line.descent();
        laid->width = line.naturalTextWidth();
        laid->advance = line.horizontalAdvance();
        laid->oneLine = !laid->layout.createLine().isValid();
    }
    laid->layout.endLayout();
    return laid;
}

// The flags the plain way follows: the alignments, one line, access keys
// shown or hidden (a text without '&' has none), no clip.
constexpr int kFollowed = Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignTop | Qt::AlignBottom |
                          Qt::AlignVCenter | Qt::AlignAbsolute | Qt::TextSingleLine | Qt::TextShowMnemonic |
                          Qt::TextHideMnemonic | Qt::TextDontClip | Qt::TextExpandTabs;

}  // namespace

bool DrawKeptItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal, bool enabled,
                      const QString& text, QPalette::ColorRole role) {
    if (!g_keep || !painter || !enabled || role == QPalette::NoRole || (flags & ~kFollowed)) return false;
    if (painter->layoutDirection() != Qt::LeftToRight || !Plain(text)) return false;
    const QFont font = painter->font();
    if (font.underline() || font.strikeOut() || font.overline()) return false;
    const TextKey key{text, font};
    LaidText* laid = Kept().object(key);
    if (!laid) {
        laid = Lay(key);
        if (!Kept().insert(key, laid)) return false;  // insert deleted it
    }
    if (!laid->oneLine) return false;
    const QPen saved = painter->pen();
    painter->setPen(QPen(pal.brush(role), saved.widthF()));
    if (painter->pen().style() == Qt::NoPen) {
        painter->setPen(saved);
        return true;
    }
    // Placed as the painter places a line: centred in halves of pixels.
    const QRectF r(rect);
    qreal yoff = 0, xoff = 0;
    if (flags & Qt::AlignBottom)
        yoff = r.height() - laid->height;
    else if (flags & Qt::AlignVCenter)
        yoff = (r.height() - laid->height) / 2;
    if (flags & Qt::AlignRight)
        xoff = r.width() - laid->width;
    else if (flags & Qt::AlignHCenter)
        xoff = (r.width() - laid->width) / 2;
    const QRectF bounds(r.x() + xoff, r.y() + yoff, laid->width, laid->height);
    const bool clip = !(flags & Qt::TextDontClip) && !r.contains(bounds);
    if (clip) {
        painter->save();
        painter->setClipRect(r, Qt::IntersectClip);
    }
    xoff = 0;
    if (flags & Qt::AlignRight)
        xoff = r.width() - laid->advance;
    else if (flags & Qt::AlignHCenter)
        xoff = (r.width() - laid->advance) / 2;
    laid->layout.lineAt(0).draw(painter, QPointF(r.x() + xoff, r.y() + yoff));
    if (clip) painter->restore();
    painter->setPen(saved);
    ++g_drawnKept;
    return true;
}

void KeepItemTexts(bool keep) {
    g_keep = keep;
    Kept().clear();
}

int ItemTextsLaidOut() { return g_laidOut; }

int ItemTextsDrawnKept() { return g_drawnKept; }

}  // namespace formsqt
