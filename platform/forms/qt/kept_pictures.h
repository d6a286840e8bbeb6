#pragma once
// Pictures of what the views draw, kept to be shown again: a picture is
// only used where its pixels are exactly what drawing again would give.
#include <functional>

#include <QImage>
#include <QPainter>
#include <QSize>

namespace formsqt {

// Whether `p` puts a picture's pixels onto its device as they are: a raster
// painter at whole-pixel offsets, with no scaling, no opacity and no
// blending mode of its own.
bool PaintsPicturesAsTheyAre(const QPainter* p);

// What `draw` paints over the area of `size` from 0,0 with `hints` and
// `direction`, when every pixel of it comes out opaque and the same
// whatever lies beneath; a null image otherwise.
QImage OpaquePicture(QSize size, QPainter::RenderHints hints, Qt::LayoutDirection direction,
                     const std::function<void(QPainter*)>& draw);

}  // namespace formsqt
