#include "platform/forms/qt/page_view_widget.h"

#include <QImage>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

namespace formsqt {

namespace {
constexpr int kGap = 12;  // pixels between pages and around them
}

// The widget inside the scroll area that paints the pages.
class PageDesk : public QWidget {
public:
    explicit PageDesk(PageViewWidget& view) : QWidget(&view), view_(view) {}
    void SetImages() {
        images_.clear();
        for (const forms::PageImage& p : view_.Viewer().Pages())
            images_.push_back(QImage(reinterpret_cast<const uchar*>(p.pixels.data()), p.width, p.height,
                                     p.width * 4, QImage::Format_RGB32));
    }
    // Top of each page at `scale`, and the whole size.
    std::vector<int> Tops(double scale, QSize* size) const {
        std::vector<int> tops;
        int y = kGap, w = 0;
        for (const QImage& img : images_) {
            tops.push_back(y);
            y += int(img.height() * scale) + kGap;
            w = std::max(w, int(img.width() * scale));
        }
        if (size) *size = QSize(w + 2 * kGap, y);
        return tops;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        double scale = view_.Scale();
        std::vector<int> tops = Tops(scale, nullptr);
        for (size_t i = 0; i < images_.size(); ++i) {
            QSize s(int(images_[i].width() * scale), int(images_[i].height() * scale));
            QRect r((width() - s.width()) / 2, tops[i], s.width(), s.height());
            p.fillRect(r.translated(3, 3), QColor(60, 60, 60));
            p.drawImage(r, images_[i]);
        }
    }

private:
    PageViewWidget& view_;
    std::vector<QImage> images_;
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
    const auto& pages = v_.Pages();
    if (pages.empty()) return 1;
    const forms::PageImage& first = pages.front();
    QSize room = viewport()->size() - QSize(2 * kGap, 2 * kGap);
    double byWidth = std::max(0.05, double(room.width()) / std::max(1, first.width));
    double byHeight = std::max(0.05, double(room.height()) / std::max(1, first.height));
    if (v_.Zoom() == forms::kZoomFitWidth) return byWidth;
    if (v_.Zoom() == forms::kZoomFitPage) return std::min(byWidth, byHeight);
    return v_.Zoom() / 100.0 * logicalDpiX() / 110.0;  // pages are drawn at 110 dpi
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
    scrolling_ = true;
    verticalScrollBar()->setValue(tops.at(v_.CurrentPage() - 1) - kGap);
    scrolling_ = false;
}

void PageViewWidget::Scrolled(int value) {
    if (scrolling_) return;
    std::vector<int> tops = desk_->Tops(Scale(), nullptr);
    int page = 1;
    int middle = value + viewport()->height() / 2;
    for (size_t i = 0; i < tops.size(); ++i)
        if (tops[i] <= middle) page = int(i) + 1;
    v_.UserShowsPage(page);
}

void PageViewWidget::Own(forms::Prop p) {
    switch (p) {
        case forms::Prop::Drawing:
            desk_->SetImages();
            Relayout();
            break;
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
    Relayout();
    ScrollToCurrent();
}

}  // namespace formsqt
