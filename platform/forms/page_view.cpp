#include "platform/forms/page_view.h"

#include <algorithm>

#include "platform/forms/error.h"
#include "platform/forms/keys.h"

namespace forms {

PageView::PageView(Form* owner, std::string name, Geometry g, const Design& d)
    : Control(owner, ControlKind::PageView, std::move(name), g, d) {}

void PageView::SetPages(std::vector<PageImage> pages) {
    pages_ = std::make_shared<const std::vector<PageImage>>(std::move(pages));
    current_ = pages_->empty() ? 0 : 1;
    Changed(Prop::Drawing);
    Changed(Prop::Value);
}

void PageView::SetCurrentPage(int page) {
    if (page < (PageCount() ? 1 : 0) || page > PageCount()) Raise(kErrInvalidPropertyValue);
    // Told even when it stays: the view scrolls the page back into place.
    current_ = page;
    Changed(Prop::Value);
}

void PageView::SetZoom(int zoom) {
    if (zoom < kZoomFitWidth || zoom > 800 || (zoom > 0 && zoom < 10)) Raise(kErrInvalidPropertyValue);
    SetProp(zoom_, zoom, Prop::Style);
}

void PageView::SaveDesign() { Control::SaveDesign(); }

void PageView::RestoreDesign() {
    Control::RestoreDesign();
    pages_ = std::make_shared<std::vector<PageImage>>();
    current_ = 0;
    zoom_ = kZoomFitPage;
}

void PageView::DefaultKeyDown(int keyCode, int shift) {
    if (PageCount() == 0) return;
    int page = current_;
    switch (keyCode) {
        case vbKeyPageDown: page = std::min(PageCount(), current_ + 1); break;
        case vbKeyPageUp: page = std::max(1, current_ - 1); break;
        case vbKeyHome: page = 1; break;
        case vbKeyEnd: page = PageCount(); break;
        default: Control::DefaultKeyDown(keyCode, shift); return;
    }
    SetCurrentPage(page);
}

void PageView::UserShowsPage(int page) {
    if (page >= 1 && page <= PageCount()) current_ = page;
}

}  // namespace forms
