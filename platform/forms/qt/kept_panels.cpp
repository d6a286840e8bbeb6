#include "platform/forms/qt/kept_panels.h"

#include <algorithm>
#include <array>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QRegion>
#include <QStyleOptionFrame>

#include "platform/forms/qt/kept_pictures.h"
#include "platform/forms/qt/views.h"

namespace formsqt {

namespace {

bool g_keep = true;
int g_drawn = 0;
int g_shownKept = 0;
int g_shownWhole = 0;

// The box's left and right edges, this wide, are drawn through the style
// at each paint: the rounded outline's smoothed corner pixels blend with
// what lies beneath. (Two narrow upright strips: each is a small clip, so
// the style's drawing stays small; the corners alone would take four.)
constexpr int kEdge = 3;
// Boxes larger than this are drawn through the style (few text boxes are).
constexpr int kMaxPixels = 1 << 18;
constexpr std::size_t kMaxKept = 32;
constexpr qsizetype kMaxKeptPixels = 1 << 20;

// Everything the style's drawing of a box depends on.
struct PanelKey {
    QSize size;
    QStyle::State state;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    int lineWidth = 0, midLineWidth = 0;
    QStyleOptionFrame::FrameFeatures features;
    QPainter::RenderHints hints;
    std::array<quint64, QPalette::NColorRoles> colors{};
    bool operator==(const PanelKey& o) const {
        return size == o.size && state == o.state && direction == o.direction && lineWidth == o.lineWidth &&
               midLineWidth == o.midLineWidth && features == o.features && hints == o.hints && colors == o.colors;
    }
};

struct Kept {
    PanelKey key;
    QImage picture;
    bool usable = false;  // every pixel between the edges is the style's whatever lies beneath
};

std::vector<Kept>& KeptPanels() {
    static std::vector<Kept> kept;
    return kept;
}

QRect EdgeStrip(const QRect& r, int i) {
    return {i == 0 ? r.left() : r.right() + 1 - kEdge, r.top(), kEdge, r.height()};
}

bool KeyOf(const QStyleOptionFrame& o, const QPainter* p, PanelKey& key) {
    key.size = o.rect.size();
    key.state = o.state;
    key.direction = o.direction;
    key.lineWidth = o.lineWidth;
    key.midLineWidth = o.midLineWidth;
    key.features = o.features;
    key.hints = p->renderHints();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const QBrush& b = o.palette.brush(static_cast<QPalette::ColorRole>(role));
        if (b.style() != Qt::SolidPattern && b.style() != Qt::NoBrush) return false;
        key.colors[static_cast<std::size_t>(role)] = b.style() == Qt::NoBrush ? 0 : quint64(b.color().rgba64());
    }
    return true;
}

QImage Render(const QStyleOptionFrame& o, QPainter::RenderHints hints, const QColor& beneath,
              const std::function<void(QPainter*)>& direct) {
    return DrawnPicture(o.rect.size(), hints, Qt::LeftToRight, beneath, [&](QPainter* p) {
        p->translate(-o.rect.topLeft());
        direct(p);
        return true;
    });
}

Kept Make(const PanelKey& key, const QStyleOptionFrame& o, const std::function<void(QPainter*)>& direct) {
    ++g_drawn;
    Kept k{key, Render(o, key.hints, Qt::transparent, direct), true};
    // Drawn over black and over white too: a pixel between the edges that
    // differs, or lets anything through, depends on what lies beneath.
    const QImage black = Render(o, key.hints, Qt::black, direct);
    const QImage white = Render(o, key.hints, Qt::white, direct);
    const int w = key.size.width(), h = key.size.height();
    for (int y = 0; k.usable && y < h; ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(k.picture.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(black.constScanLine(y));
        const auto* c = reinterpret_cast<const QRgb*>(white.constScanLine(y));
        for (int x = kEdge; x < w - kEdge; ++x) {
            if (qAlpha(a[x]) != 255 || a[x] != b[x] || a[x] != c[x]) {
                k.usable = false;
                break;
            }
        }
    }
    return k;
}

// A box over one flat colour: the whole box, its rounded edges blended
// with that colour, drawn where it shows. (The smoothing of the rounded
// outline comes out a shade different at another place on the device, so
// the picture is drawn at the same device place, with the same
// transformation, as the box it stands for.)
struct FlatKey {
    PanelKey panel;
    QRgb beneath = 0;
    QPoint at;      // the box's place in the painter's coordinates
    QPointF shift;  // the painter's translation to the device
    bool operator==(const FlatKey& o) const {
        return beneath == o.beneath && at == o.at && shift == o.shift && panel == o.panel;
    }
};

struct FlatKept {
    FlatKey key;
    QImage picture;
};

constexpr std::size_t kMaxFlat = 16;

std::vector<FlatKept>& FlatPanels() {
    static std::vector<FlatKept> kept;
    return kept;
}

bool ShowOverFlat(const PanelKey& panel, const QStyleOptionFrame& o, QPainter* painter,
                  const std::function<void(QPainter*)>& direct) {
    const QTransform t = painter->deviceTransform();
    const QRect onDevice = o.rect.translated(int(t.dx()), int(t.dy()));
    QRgb left = 0, right = 0;
    if (!FlatBeneath(painter, EdgeStrip(onDevice, 0), left) || !FlatBeneath(painter, EdgeStrip(onDevice, 1), right) ||
        left != right)
        return false;
    const FlatKey key{panel, left, o.rect.topLeft(), QPointF(t.dx(), t.dy())};
    std::vector<FlatKept>& kept = FlatPanels();
    auto it = std::find_if(kept.begin(), kept.end(), [&](const FlatKept& k) { return k.key == key; });
    if (it == kept.end()) {
        ++g_drawn;
        QImage picture = PictureInPlace(onDevice, t, panel.hints, painter->layoutDirection(), left, [&](QPainter* p) {
            direct(p);
            return true;
        });
        if (kept.size() >= kMaxFlat) kept.erase(kept.begin());
        kept.push_back({key, std::move(picture)});
        it = kept.end() - 1;
    }
    if (it->picture.isNull()) return false;
    painter->drawImage(o.rect.topLeft(), it->picture);
    return true;
}

}  // namespace

bool DrawKeptTextBoxPanel(const QStyleOption* option, QPainter* painter, const QWidget* widget,
                          const std::function<void(QPainter*)>& direct) {
    if (!g_keep || !painter || !dynamic_cast<const TextView*>(widget)) return false;
    const auto* o = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (!o || o->lineWidth <= 0) return false;
    const QRect r = o->rect;
    if (r.width() <= 2 * kEdge || r.height() < 1 || r.width() * r.height() > kMaxPixels) return false;
    if (!PaintsPicturesAsTheyAre(painter)) return false;
    PanelKey key;
    if (!KeyOf(*o, painter, key)) return false;
    if (ShowOverFlat(key, *o, painter, direct)) {
        ++g_shownKept;
        ++g_shownWhole;
        return true;
    }
    std::vector<Kept>& kept = KeptPanels();
    auto it = std::find_if(kept.begin(), kept.end(), [&](const Kept& k) { return k.key == key; });
    if (it == kept.end()) {
        kept.push_back(Make(key, *o, direct));
        // The oldest go past the bounds.
        qsizetype pixels = 0;
        for (const Kept& k : kept) pixels += qsizetype(k.key.size.width()) * k.key.size.height();
        while (kept.size() > kMaxKept || (kept.size() > 1 && pixels > kMaxKeptPixels)) {
            pixels -= qsizetype(kept.front().key.size.width()) * kept.front().key.size.height();
            kept.erase(kept.begin());
        }
        it = kept.end() - 1;
    }
    if (!it->usable) return false;
    painter->save();
    painter->setClipRect(r.adjusted(kEdge, 0, -kEdge, 0), Qt::IntersectClip);
    painter->drawImage(r.topLeft(), it->picture);
    painter->restore();
    for (int i = 0; i < 2; ++i) {
        painter->save();
        painter->setClipRect(EdgeStrip(r, i), Qt::IntersectClip);
        direct(painter);
        painter->restore();
    }
    ++g_shownKept;
    return true;
}

void KeepTextBoxPanels(bool keep) {
    g_keep = keep;
    KeptPanels().clear();
    FlatPanels().clear();
}

int TextBoxPanelsDrawn() { return g_drawn; }

int TextBoxPanelsShownKept() { return g_shownKept; }

int TextBoxPanelsShownWhole() { return g_shownWhole; }

}  // namespace formsqt
