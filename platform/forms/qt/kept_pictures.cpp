#include "platform/forms/qt/kept_pictures.h"

#include <cmath>

#include <QPaintEngine>

namespace formsqt {

bool PaintsPicturesAsTheyAre(const QPainter* p) {
    if (!p->isActive() || !p->paintEngine() || p->paintEngine()->type() != QPaintEngine::Raster) return false;
    if (!p->device() || p->device()->devicePixelRatio() != 1) return false;
    if (p->opacity() != 1.0 || p->compositionMode() != QPainter::CompositionMode_SourceOver) return false;
    const QTransform t = p->deviceTransform();
    return t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy());
}

namespace {
QImage Render(QSize size, QPainter::RenderHints hints, Qt::LayoutDirection direction, const QColor& beneath,
              const std::function<void(QPainter*)>& draw) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(beneath);
    QPainter p(&img);
    p.setRenderHints(hints);
    p.setLayoutDirection(direction);
    draw(&p);
    return img;
}
}  // namespace

QImage OpaquePicture(QSize size, QPainter::RenderHints hints, Qt::LayoutDirection direction,
                     const std::function<void(QPainter*)>& draw) {
    QImage picture = Render(size, hints, direction, Qt::transparent, draw);
    // Drawn over black and over white too: a pixel that differs depends on
    // what lies beneath.
    const QImage black = Render(size, hints, direction, Qt::black, draw);
    const QImage white = Render(size, hints, direction, Qt::white, draw);
    for (int y = 0; y < size.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(black.constScanLine(y));
        const auto* c = reinterpret_cast<const QRgb*>(white.constScanLine(y));
        for (int x = 0; x < size.width(); ++x)
            if (qAlpha(a[x]) != 255 || a[x] != b[x] || a[x] != c[x]) return {};
    }
    return picture;
}

}  // namespace formsqt
