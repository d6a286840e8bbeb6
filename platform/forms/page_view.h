#pragma once
// A page viewer: shows pages drawn elsewhere (a report's pages as images) one
// under the other, scrolled and zoomed by the user or by code. Pages are
// drawn when they are shown, and only the last few are kept, so a report of
// many pages costs no more memory than one of a few.
//
//   forms::PageView ARV{this, "ARV", {0, 810, 14900, 8000}};
//   ARV.SetPages(2, 794, 1123, [&](int page) { return DrawPage(page); });  // 1-based
//   ARV.SetZoom(forms::kZoomFitPage);
//   ARV.SetCurrentPage(2);        // scrolls page 2 into view
//
// The current page follows the user's scrolling (the backend reports it).
#include <cstdint>
#include <functional>
#include <list>
#include <utility>
#include <vector>

#include "platform/forms/form.h"

namespace forms {

struct PageImage {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0xffRRGGBB, row by row
};

// Zoom: a percentage of the pages' size, or one of these.
constexpr int kZoomFitPage = 0;    // a whole page in the view
constexpr int kZoomFitWidth = -1;  // the page's width in the view

class PageView : public Control {
public:
    PageView(Form* owner, std::string name, Geometry g, const Design& d = {});
    using PageDrawer = std::function<PageImage(int page)>;
    // Replaces the pages: `count` pages of width x height pixels (at 100 %),
    // each drawn by `draw` when needed; the first becomes current (0 without pages).
    void SetPages(int count, int width, int height, PageDrawer draw);
    void ClearPages() { SetPages(0, 0, 0, {}); }
    int PageCount() const { return count_; }
    int PageWidth() const { return width_; }
    int PageHeight() const { return height_; }
    // The image of a page (1-based), drawn now unless it is one of the last kept.
    const PageImage& Image(int page);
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
    static constexpr size_t kKept = 6;
    int count_ = 0, width_ = 0, height_ = 0;
    PageDrawer draw_;
    std::list<std::pair<int, PageImage>> kept_;  // most recently used first
    int current_ = 0;
    int zoom_ = kZoomFitPage;
};

}  // namespace forms
