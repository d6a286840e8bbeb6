#pragma once
// A page viewer: shows pages drawn elsewhere (a report's pages as images) one
// under the other, scrolled and zoomed by the user or by code.
//
//   forms::PageView ARV{this, "ARV", {0, 810, 14900, 8000}};
//   ARV.SetPages({img1, img2});   // 0xffRRGGBB pixels, row by row
//   ARV.SetZoom(forms::kZoomFitPage);
//   ARV.SetCurrentPage(2);        // scrolls page 2 into view
//
// The current page follows the user's scrolling (the backend reports it).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/forms/form.h"

namespace forms {

struct PageImage {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0xffRRGGBB, row by row
};

// Zoom: a percentage of the pages' size, or one of these.
constexpr int kZoomFitPage = 0;   // a whole page in the view
constexpr int kZoomFitWidth = -1; // the page's width in the view

class PageView : public Control {
public:
    PageView(Form* owner, std::string name, Geometry g, const Design& d = {});
    // Replaces the pages; the first one becomes current (0 without pages).
    void SetPages(std::vector<PageImage> pages);
    const std::vector<PageImage>& Pages() const { return *pages_; }
    int PageCount() const { return static_cast<int>(pages_->size()); }
    // 1-based; 0 without pages. Setting it scrolls the page into view.
    int CurrentPage() const { return current_; }
    void SetCurrentPage(int page);
    int Zoom() const { return zoom_; }
    void SetZoom(int zoom);  // error 380 below kZoomFitWidth or above 800
    void SaveDesign() override;
    void RestoreDesign() override;
    void DefaultKeyDown(int keyCode, int shift) override;
    // The user scrolled: the page now at the top of the view (no scrolling back).
    void UserShowsPage(int page);

private:
    std::shared_ptr<const std::vector<PageImage>> pages_ = std::make_shared<std::vector<PageImage>>();
    int current_ = 0;
    int zoom_ = kZoomFitPage;
};

}  // namespace forms
