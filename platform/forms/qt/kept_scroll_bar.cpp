/*
 * Paints an idle scroll bar from a stored pixmap and goes through the style only when the look has
 * changed. An idle paint builds a fresh style option and compares it with the one the pixmap was
 * drawn from. Hovering, dragging or a held mouse button drops the pixmap and leaves the paint to
 * QScrollBar.
 */
#include "platform/forms/qt/kept_scroll_bar.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include "platform/forms/qt/kept_pictures.h"

namespace formsqt {

namespace {
// Palettes are compared by cache key first, which is cheap; differing keys may still hold equal
// colours, so the full comparison follows.
bool SameLook(const QStyleOptionSlider& a, const QStyleOptionSlider& b) {
    return a.rect == b.rect && a.state == b.state && a.direction == b.direction && a.orientation == b.orientation &&
           a.minimum == b.minimum && a.maximum == b.maximum && a.sliderPosition == b.sliderPosition &&
           a.sliderValue == b.sliderValue && a.singleStep == b.singleStep && a.pageStep == b.pageStep &&
           a.upsideDown == b.upsideDown && a.subControls == b.subControls &&
           a.activeSubControls == b.activeSubControls &&
           (a.palette.cacheKey() == b.palette.cacheKey() || a.palette == b.palette);
}
}  // namespace

void KeptScrollBar::paintEvent(QPaintEvent* e) {
    // Hovered or pressed parts are the scroll bar's own state: drawn as usual.
    if (underMouse() || isSliderDown() || QApplication::mouseButtons() != Qt::NoButton) {
        kept_ = false;
        picture_ = QPixmap();
        QScrollBar::paintEvent(e);
        return;
    }
    // What the scroll bar draws with nothing hovered or pressed.
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    opt.subControls = QStyle::SC_All;
    opt.activeSubControls = QStyle::SC_None;
    const qreal ratio = devicePixelRatio();
    if (!kept_ || picture_.devicePixelRatio() != ratio || !SameLook(opt, shown_)) {
        // Sized in device pixels: a 16 x 300 bar at ratio 2 gets a 32 x 600 pixmap, still drawn in
        // 16 x 300 coordinates.
        QPixmap picture(size() * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        {
            // The painter must end before the pixmap is copied into picture_.
            QPainter p(&picture);
            style()->drawComplexControl(QStyle::CC_ScrollBar, &opt, &p, this);
        }
        picture_ = picture;
        shown_ = opt;
        kept_ = true;
        ++drawn;
    }
    QPainter p(this);
    DrawInSlices(p, QPoint(0, 0), picture_);
}

}  // namespace formsqt
