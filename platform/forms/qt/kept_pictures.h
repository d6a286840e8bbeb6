#pragma once
// Pictures of what the views draw, kept to be shown again: a picture is
// only used where its pixels are exactly what drawing again would give.
#include <algorithm>
#include <functional>
#include <vector>

#include <QCache>
#include <QImage>
#include <QPixmap>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <QTransform>

namespace formsqt {

// Whether `p` puts a picture's pixels onto its device as they are: a raster
// painter at whole-pixel offsets, with no scaling, no opacity and no
// blending mode of its own.
bool PaintsPicturesAsTheyAre(const QPainter* p);

// What `draw` paints from 0,0 over the area of `size` filled with
// `beneath`, with `hints` and `direction`; a null image when `draw` answers
// false.
QImage DrawnPicture(QSize size, QPainter::RenderHints hints, Qt::LayoutDirection direction, const QColor& beneath,
                    const std::function<bool(QPainter*)>& draw);

// What `draw` paints over the area of `size` from 0,0 with `hints` and
// `direction`, when every pixel of it comes out the same whatever lies
// beneath (so, opaque) and `draw` answers true; a null image otherwise.
QImage OpaquePicture(QSize size, QPainter::RenderHints hints, Qt::LayoutDirection direction,
                     const std::function<bool(QPainter*)>& draw);

// The one opaque colour every pixel of `area` (in device pixels) has on
// the image `p` paints on; false when they differ, when `p` paints on no
// image, or when `area` leaves it. What lies beneath a control about to be
// drawn.
bool FlatBeneath(QPainter* p, const QRect& area, QRgb& colour);

// What `draw` paints over `area` (in device pixels) filled with `beneath`,
// drawn at that same device place with the transformation `t`, `hints` and
// `direction`, clipped to `area`: the smoothing of a rounded outline comes
// out a shade different at another place. A null image when `draw`
// answers false.
QImage PictureInPlace(const QRect& area, const QTransform& t, QPainter::RenderHints hints,
                      Qt::LayoutDirection direction, QRgb beneath, const std::function<bool(QPainter*)>& draw);

// Whether every pixel of `picture` (RGB32) in its last `margin` columns
// and rows is `colour`.
bool MarginIs(const QImage& picture, int margin, QRgb colour);

// Draws `picture` at `at` a few rows at a time: the raster engine hands a
// drawing of many rows to other threads in parts, which costs more than
// copying a narrow picture (a frame's edge, a scroll bar).
void DrawInSlices(QPainter& p, QPoint at, const QImage& picture);
void DrawInSlices(QPainter& p, QPoint at, const QPixmap& picture);

// Pictures of controls drawn where they show, over one flat colour: a
// look (a Key with operator==) is drawn into a picture at the same device
// place the first time, and shown from it while the same look shows there
// over the same colour. Keeps the last few.
template <class Key>
class KeptInPlace {
public:
    explicit KeptInPlace(std::size_t most) : most_(most) {}
    // Shows the look `key` over `area` (the painter's coordinates); false
    // when the caller draws it itself (not over one flat colour, or a look
    // that lets the colour through). `draw` draws the look on a painter
    // in the same state as `p`, answering false for a look no picture may
    // show.
    // With `covers`, the look covers every pixel of its area whatever lies
    // beneath (a grid cell with its own background): it is kept when it
    // comes out the same over black and over white.
    // With `margin`, the look is drawn short of `area`'s right and bottom
    // sides: a picture whose last `margin` columns and rows are not all the
    // colour beneath is not kept (the look may reach past `area`).
    bool Show(QPainter& p, const Key& key, const QRect& area, const std::function<bool(QPainter*)>& draw,
              bool covers = false, int margin = 0) {
        if (!PaintsPicturesAsTheyAre(&p)) return false;
        const QTransform t = p.deviceTransform();
        const QRect onDevice = area.translated(int(t.dx()), int(t.dy()));
        QRgb beneath = 0;
        if (!covers && !FlatBeneath(&p, onDevice, beneath)) return false;
        const int hints = int(p.renderHints()), direction = int(p.layoutDirection());
        auto same = [&](const Kept& k) {
            return k.beneath == beneath && k.area == area && k.t == t && k.hints == hints &&
                   k.direction == direction && k.key == key;
        };
        auto it = std::find_if(kept_.begin(), kept_.end(), same);
        if (it == kept_.end()) {
            if (kept_.size() >= most_) kept_.erase(kept_.begin());
            QImage picture = PictureInPlace(onDevice, t, p.renderHints(), p.layoutDirection(), beneath, draw);
            if (covers && picture != PictureInPlace(onDevice, t, p.renderHints(), p.layoutDirection(),
                                                    qRgb(255, 255, 255), draw))
                picture = QImage();
            if (margin > 0 && !picture.isNull() && !MarginIs(picture, margin, beneath)) picture = QImage();
            kept_.push_back(Kept{key, area, t, beneath, hints, direction, std::move(picture)});
            ++made;
            it = kept_.end() - 1;
        }
        if (it->picture.isNull()) return false;
        DrawInSlices(p, area.topLeft(), it->picture);
        ++shown;
        return true;
    }
    void Clear() { kept_.clear(); }
    int made = 0, shown = 0;

private:
    struct Kept {
        Key key;
        QRect area;
        QTransform t;
        QRgb beneath;
        int hints, direction;
        QImage picture;
    };
    std::size_t most_;
    std::vector<Kept> kept_;
};

// An opaque picture as the part of it that differs from the one colour
// around it (a cell's text over its background): showing it fills its area
// with that colour and copies that part over it, the same pixels as copying
// the whole picture. Most of a cell is its background: a fill writes it
// without reading a picture's pixels.
struct FramedPicture {
    QImage inner;  // null: the whole picture is `around`
    QPoint at;     // the inner part's place in the picture
    QRgb around = 0;
    bool framed = false;  // false: `inner` is the whole picture, as drawn
};

// `picture` (opaque, RGB32) as its part within the colour of its corner
// pixel, when that colour surrounds something smaller than the picture.
FramedPicture FramedOf(QImage picture);

// Shows `kept` with its top left at `at`.
void ShowFramed(QPainter& p, QPoint at, QSize size, const FramedPicture& kept);

// Pictures of looks (a Key holds everything a look's pixels depend on, with
// operator== and qHash), bounded by their pixels. A look is drawn as usual
// the first time it is asked for (a list scrolled through shows most rows
// once), and into a picture the second time.
template <class Key>
class KeptPictures {
public:
    explicit KeptPictures(int maxPixels) : kept_(maxPixels) {}
    // Shows the look `key` over `area` from its picture; false when the
    // caller draws it itself (its first time, or no picture can show it).
    // `draw` draws the look over `area`'s size from 0,0, answering false
    // for a look no picture may show.
    bool Show(QPainter& p, const Key& key, const QRect& area, const std::function<bool(QPainter*)>& draw) {
        if (!area.isValid() || !PaintsPicturesAsTheyAre(&p)) return false;
        Kept* k = kept_.object(key);
        if (!k) {
            kept_.insert(key, new Kept, 1);
            return false;
        }
        if (!k->made) {
            QImage whole = OpaquePicture(area.size(), p.renderHints(), p.layoutDirection(), draw);
            const bool drawn = !whole.isNull();
            auto* made = new Kept{true, drawn, drawn ? FramedOf(std::move(whole)) : FramedPicture{}};
            const qsizetype cost = drawn ? qsizetype(area.width()) * area.height() : 1;
            if (!kept_.insert(key, made, cost)) return false;  // larger than the bound: deleted
            k = made;
        }
        if (!k->drawn) return false;
        ShowFramed(p, area.topLeft(), area.size(), k->picture);
        ++shown;
        if (k->picture.framed) ++shownFramed;
        return true;
    }
    void Clear() { kept_.clear(); }
    // Looks shown from their pictures, and of those, from their part
    // within one colour (for the tests).
    int shown = 0, shownFramed = 0;

private:
    struct Kept {
        bool made = false;   // false: seen once
        bool drawn = false;  // false: drawn each time
        FramedPicture picture;
    };
    QCache<Key, Kept> kept_;
};

}  // namespace formsqt
