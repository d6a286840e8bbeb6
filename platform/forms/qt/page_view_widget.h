#pragma once
// The view of a page viewer: the pages one under the other on a grey desk in a
// scroll area, each scaled to the zoom (a whole page or its width fitted to
// the view, or a percentage).
#include <QScrollArea>

#include "platform/forms/page_view.h"
#include "platform/forms/qt/views.h"

namespace formsqt {

class PageDesk;

class PageViewWidget : public ViewOf<QScrollArea> {
public:
    PageViewWidget(QtBackend& be, forms::PageView& c, QWidget* parent);
    // The scale of page pixels to screen pixels at the current zoom.
    double Scale() const;
    forms::PageView& Viewer() const { return v_; }

protected:
    void Own(forms::Prop p) override;
    void resizeEvent(QResizeEvent* e) override;
    QPalette::ColorRole BackRole() const override { return QPalette::Dark; }

private:
    void Relayout();
    void ScrollToCurrent();
    void Scrolled(int value);
    forms::PageView& v_;
    PageDesk* desk_;
    bool scrolling_ = false;
};

}  // namespace formsqt
