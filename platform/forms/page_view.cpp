/*
 * Holds the state behind a page viewer: the page set, the current page, the zoom and a short list
 * of drawn images. Setters check their value, store it and then report the change, while images
 * are drawn on request and the least recently used is dropped.
 */
#include "platform/forms/page_view.h"

#include <algorithm>

#include "platform/forms/error.h"
#include "platform/forms/keys.h"

namespace forms {

PageView::PageView(Form* owner, std::string name, Geometry g, const Design& d)
    : Control(owner, ControlKind::PageView, std::move(name), g, d) {}

void PageView::SetPages(int count, int width, int height, PageDrawer draw) {
    // Read before draw is moved from below; without a drawer there are no pages, so Image never
    // calls an empty function.
    count_ = draw ? std::max(0, count) : 0;
    width_ = width;
    height_ = height;
    draw_ = std::move(draw);
    kept_.clear();
    current_ = count_ > 0 ? 1 : 0;
    Changed(Prop::Drawing);
    Changed(Prop::Value);
}

const PageImage& PageView::Image(int page) {
    if (page < 1 || page > count_) Raise(kErrInvalidPropertyValue);
    for (auto it = kept_.begin(); it != kept_.end(); ++it)
        if (it->first == page) {
            // Splicing relinks the node without copying its pixels.
            kept_.splice(kept_.begin(), kept_, it);
            return kept_.front().second;
        }
    // If the drawer throws, the list is still unchanged. The reference answered lasts only until
    // its page is dropped or the pages are replaced.
    kept_.emplace_front(page, draw_(page));
    if (kept_.size() > kKept) kept_.pop_back();
    return kept_.front().second;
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
    count_ = width_ = height_ = 0;
    draw_ = nullptr;
    kept_.clear();
    current_ = 0;
    zoom_ = kZoomFitPage;
}

void PageView::DefaultKeyDown(int keyCode, int shift) {
    // Without pages, Home would ask for page 1 and raise an error.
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
    // Reports no change, unlike SetCurrentPage.
    if (page >= 1 && page <= PageCount()) current_ = page;
}

}  // namespace forms
