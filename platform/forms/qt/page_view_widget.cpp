/*
 * Shows a viewer's pages in one column and keeps the scroll position and the viewer's current page
 * in step. Scale turns the zoom into a factor and Tops turns that into page positions; painting,
 * layout and scrolling share both, so they agree on where a page lies. Changes in the viewer
 * arrive through Own, and the user's scrolling goes back through UserShowsPage.
 */
#include "platform/forms/qt/page_view_widget.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

namespace formsqt {

namespace {
constexpr int kGap = 12;  // pixels between pages and around them
}

// The widget inside the scroll area that paints the pages it shows.
class PageDesk : public QWidget {
public:
    explicit PageDesk(PageViewWidget& view) : QWidget(&view), view_(view) {}
    // Top of each page at `scale`, and the whole size.
    std::vector<int> Tops(double scale, QSize* size) const {
        const forms::PageView& v = view_.Viewer();
        std::vector<int> tops;
        // At page height 1000 and scale 0.5, three pages get tops 12, 524 and 1036, and the whole
        // height is 1548, last gap included.
        int y = kGap, h = int(v.PageHeight() * scale);
        for (int i = 0; i < v.PageCount(); ++i) {
            tops.push_back(y);
            y += h + kGap;
        }
        if (size) *size = QSize(int(v.PageWidth() * scale) + 2 * kGap, y);
        return tops;
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        forms::PageView& v = view_.Viewer();
        double scale = view_.Scale();
        std::vector<int> tops = Tops(scale, nullptr);
        QSize s(int(v.PageWidth() * scale), int(v.PageHeight() * scale));
        for (size_t i = 0; i < tops.size(); ++i) {
            QRect r((width() - s.width()) / 2, tops[i], s.width(), s.height());
            // The 3 extra pixels are the shadow's; a page outside the exposed area is skipped
            // before its image is asked for.
            if (!r.adjusted(0, 0, 3, 3).intersects(e->rect())) continue;
            p.fillRect(r.translated(3, 3), QColor(60, 60, 60));
            const forms::PageImage& img = v.Image(int(i) + 1);
            // QImage wraps these pixels without copying them, so they must stay valid until
            // drawImage returns.
            QImage q(reinterpret_cast<const uchar*>(img.pixels.data()), img.width, img.height, img.width * 4,
                     QImage::Format_RGB32);
            p.drawImage(r, q);
        }
    }

private:
    PageViewWidget& view_;
};

PageViewWidget::PageViewWidget(QtBackend& be, forms::PageView& c, QWidget* parent)
    : ViewOf(be, c, parent), v_(c), desk_(new PageDesk(*this)) {
    setWidget(desk_);
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    QObject::connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) { Scrolled(v); });
}

double PageViewWidget::Scale() const {
    if (v_.PageCount() == 0) return 1;
    QSize room = viewport()->size() - QSize(2 * kGap, 2 * kGap);
    // The floor keeps the factor positive when the viewport is smaller than the gaps. A viewport
    // 824 wide leaves 800, so a page 1600 wide gives 0.5.
    double byWidth = std::max(0.05, double(room.width()) / std::max(1, v_.PageWidth()));
    double byHeight = std::max(0.05, double(room.height()) / std::max(1, v_.PageHeight()));
    if (v_.Zoom() == forms::kZoomFitWidth) return byWidth;
    if (v_.Zoom() == forms::kZoomFitPage) return std::min(byWidth, byHeight);
    return v_.Zoom() / 100.0;
}

void PageViewWidget::Relayout() {
    QSize size;
    desk_->Tops(Scale(), &size);
    desk_->resize(std::max(size.width(), viewport()->width()), std::max(size.height(), viewport()->height()));
    desk_->update();
}

void PageViewWidget::ScrollToCurrent() {
    if (v_.CurrentPage() < 1) return;
    std::vector<int> tops = desk_->Tops(Scale(), nullptr);
    // setValue emits valueChanged before it returns; the flag keeps Scrolled from reporting this
    // move as the user's.
    scrolling_ = true;
    verticalScrollBar()->setValue(tops.at(v_.CurrentPage() - 1) - kGap);
    scrolling_ = false;
}

void PageViewWidget::Scrolled(int value) {
    if (scrolling_) return;
    std::vector<int> tops = desk_->Tops(Scale(), nullptr);
    int page = 1;
    // The page at the viewport's middle counts as shown: with tops 12, 524 and 1036, value 400 in
    // a view 400 high gives 600, so page 2.
    int middle = value + viewport()->height() / 2;
    for (size_t i = 0; i < tops.size(); ++i)
        if (tops[i] <= middle) page = int(i) + 1;
    v_.UserShowsPage(page);
}

void PageViewWidget::Own(forms::Prop p) {
    switch (p) {
        case forms::Prop::Drawing: Relayout(); break;
        case forms::Prop::Style:
        case forms::Prop::Geometry:
            Relayout();
            ScrollToCurrent();
            break;
        case forms::Prop::Value: ScrollToCurrent(); break;
        default: break;
    }
}

void PageViewWidget::resizeEvent(QResizeEvent* e) {
    QScrollArea::resizeEvent(e);
    // The fitted zooms depend on the viewport's size, so the pages are laid out again before the
    // current one is scrolled to.
    Relayout();
    ScrollToCurrent();
}

}  // namespace formsqt
