#include "platform/forms/qt/kept_pictures.h"

#include <algorithm>
#include <cmath>

#include <QColor>
#include <QPaintEngine>

namespace formsqt {

bool PaintsPicturesAsTheyAre(const QPainter* p) {
    if (!p->isActive() || !p->paintEngine() || p->paintEngine()->type() != QPaintEngine::Raster) return false;
    // The ratio of the image the engine paints on (a window's backing
    // store): asking a widget for its own walks up to its screen, at every
    // cell of a grid. Elsewhere the painter's device answers.
    const QPaintDevice* target = p->paintEngine()->paintDevice();
    if (target && target->devType() == QInternal::Image) {
        if (static_cast<const QImage*>(target)->devicePixelRatio() != 1) return false;
    } else if (!p->device() || p->device()->devicePixelRatio() != 1) {
        return false;
    }
    if (p->opacity() != 1.0 || p->compositionMode() != QPainter::CompositionMode_SourceOver) return false;
    const QTransform t = p->deviceTransform();
    return t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy());
}

QImage DrawnPicture(QSize size, QPainter::RenderHints hints, Qt::LayoutDirection direction, const QColor& beneath,
                    const std::function<bool(QPainter*)>& draw) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(beneath);
    QPainter p(&img);
    p.setRenderHints(hints);
    p.setLayoutDirection(direction);
    const bool drawn = draw(&p);
    p.end();
    return drawn ? img : QImage();
}

QImage OpaquePicture(QSize size, QPainter::RenderHints hints, Qt::LayoutDirection direction,
                     const std::function<bool(QPainter*)>& draw) {
    // Drawn over black and over white: a pixel that comes out the same over
    // both takes nothing from beneath.
    QImage black = DrawnPicture(size, hints, direction, Qt::black, draw);
    const QImage white = DrawnPicture(size, hints, direction, Qt::white, draw);
    if (black.isNull() || white.isNull() || black != white) return {};
    // Opaque: kept without alpha, so showing it copies its pixels.
    return black.convertToFormat(QImage::Format_RGB32);
}

namespace {
// Fewer rows than the raster engine shares out among threads.
constexpr int kSliceRows = 64;
}  // namespace

void DrawInSlices(QPainter& p, QPoint at, const QImage& picture) {
    const int h = picture.height();
    if (h <= kSliceRows) {
        p.drawImage(at, picture);
        return;
    }
    for (int y = 0; y < h; y += kSliceRows)
        p.drawImage(at + QPoint(0, y), picture, QRect(0, y, picture.width(), std::min(kSliceRows, h - y)));
}

void DrawInSlices(QPainter& p, QPoint at, const QPixmap& picture) {
    const int h = picture.height();
    if (h <= kSliceRows || picture.devicePixelRatio() != 1) {
        p.drawPixmap(at, picture);
        return;
    }
    for (int y = 0; y < h; y += kSliceRows)
        p.drawPixmap(at + QPoint(0, y), picture, QRect(0, y, picture.width(), std::min(kSliceRows, h - y)));
}

bool MarginIs(const QImage& picture, int margin, QRgb colour) {
    const int w = picture.width(), h = picture.height();
    if (picture.format() != QImage::Format_RGB32 || margin >= w || margin >= h) return false;
    colour |= 0xff000000u;
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = y < h - margin ? w - margin : 0; x < w; ++x)
            if ((line[x] | 0xff000000u) != colour) return false;
    }
    return true;
}

namespace {
bool On32BitImage(const QPainter* p) {
    const QPaintDevice* device = p->paintEngine() ? p->paintEngine()->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image) return false;
    const QImage::Format f = static_cast<const QImage*>(device)->format();
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32_Premultiplied || f == QImage::Format_ARGB32;
}
}  // namespace

FramedPicture FramedOf(QImage picture) {
    FramedPicture kept;
    const int w = picture.width(), h = picture.height();
    if (picture.format() != QImage::Format_RGB32 || w == 0 || h == 0) {
        kept.inner = std::move(picture);
        return kept;
    }
    // RGB32 pixels are read with their alpha as it is stored (0xff).
    const QRgb around = reinterpret_cast<const QRgb*>(picture.constScanLine(0))[0];
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        int x = 0;
        while (x < w && line[x] == around) ++x;
        if (x == w) continue;
        int last = w - 1;
        while (line[last] == around) --last;
        left = std::min(left, x);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    // Worth it only where a good part of the picture is the colour around.
    const QRect inner = right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
    if (qsizetype(inner.width()) * inner.height() * 4 > qsizetype(w) * h * 3) {
        kept.inner = std::move(picture);
        return kept;
    }
    kept.framed = true;
    kept.around = around;
    kept.at = inner.topLeft();
    if (!inner.isEmpty()) kept.inner = picture.copy(inner);
    return kept;
}

void ShowFramed(QPainter& p, QPoint at, QSize size, const FramedPicture& kept) {
    if (!kept.framed) {
        p.drawImage(at, kept.inner);
        return;
    }
    // The colour as the picture holds it: on an image of 32-bit pixels,
    // filling with it writes that same pixel. Elsewhere the whole picture
    // is made again and shown, converted as it always was.
    const QColor around = QColor::fromRgb(kept.around);
    if (!On32BitImage(&p)) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(around);
        if (!kept.inner.isNull()) {
            QPainter q(&picture);
            q.setCompositionMode(QPainter::CompositionMode_Source);
            q.drawImage(kept.at, kept.inner);
        }
        p.drawImage(at, picture);
        return;
    }
    // The whole area filled, then the inner part copied over it: one fill
    // costs less than the four around the inner part.
    p.fillRect(QRect(at, size), around);
    if (!kept.inner.isNull()) p.drawImage(at + kept.at, kept.inner);
}

bool FlatBeneath(QPainter* p, const QRect& area, QRgb& colour) {
    QPaintEngine* engine = p->paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image || area.isEmpty()) return false;
    const QImage& image = *static_cast<QImage*>(device);
    if (!image.rect().contains(area)) return false;
    const QImage::Format f = image.format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32_Premultiplied && f != QImage::Format_ARGB32)
        return false;
    const QRgb opaque = f == QImage::Format_RGB32 ? 0xff000000u : 0u;
    colour = reinterpret_cast<const QRgb*>(image.constScanLine(area.top()))[area.left()] | opaque;
    if (qAlpha(colour) != 255) return false;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x)
            if ((line[x] | opaque) != colour) return false;
    }
    return true;
}

QImage PictureInPlace(const QRect& area, const QTransform& t, QPainter::RenderHints hints,
                      Qt::LayoutDirection direction, QRgb beneath, const std::function<bool(QPainter*)>& draw) {
    if (area.isEmpty() || area.left() < 0 || area.top() < 0) return {};
    // Drawn on a device as large as the area's far corner, where the area is.
    QImage scratch(area.right() + 1, area.bottom() + 1, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&scratch);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(area, QColor::fromRgb(beneath));
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setClipRect(area);
        p.setRenderHints(hints);
        p.setLayoutDirection(direction);
        p.setTransform(t);
        if (!draw(&p)) return {};
    }
    // Opaque (drawn over an opaque colour): kept without alpha, so showing
    // it copies its pixels.
    return scratch.copy(area).convertToFormat(QImage::Format_RGB32);
}

}  // namespace formsqt
