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

}  // namespace formsqt
