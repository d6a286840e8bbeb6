#pragma once
// Splitter bars: two panes in a form or picture box with a bar between them
// that the user can drag.
//
//   CSplitHorizontal  left pane | bar | right pane   (the bar moves sideways)
//   CSplitVertical    top pane / bar / bottom pane   (the bar moves up and down)
//
// A splitter listens to its container's Resize, GotFocus (form) and Paint
// events and to the bar's mouse and Paint events, and lays everything out
// again whenever the container's size, the margins, the limits or the bar's
// position change or a drag ends:
//
//   mHSplit_.Initialize(Pic_Main, &mHSplit, &sps, &spsSuBul, 0, forms::vbButtonFace,
//                       forms::vbApplicationWorkspace);
//   mHSplit_.SetMargin(30, 30, 30, 30);
//   mHSplit_.LeftLimit(1800);
//   mHSplit_.RightLimit(1800);
//   mHSplit_.SplitPosition(GridIniValueGet(Name(), "cHSplit", 7470));
//
// Lengths are in the container's scale units (twips). With a border style of
// 0 or more the bar is 90 thick and drawn with an etched frame; with a negative
// one it is a plain bar 75 thick.
//
// The layout owns the Tag of the panes (and of a CSplitVertical bar): "x" marks
// a control it hid for want of room, "" one it showed again. A control counts
// as part of the layout while it is visible or tagged, so a pane hidden by the
// layout comes back when there is room, while a pane the caller hid (invisible,
// Tag "") drops out and the other pane takes its room.
//
// A splitter keeps plain references to the controls it was given and unhooks
// itself from their events in Clear and when it is destroyed: declare it after
// the controls it arranges.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

// What a splitter may divide: a form or a picture box. Any other control is
// refused by Initialize with error 1.
class SplitContainer {
public:
    SplitContainer(std::nullptr_t) {}
    SplitContainer(forms::Form& form) : form_(&form) {}
    SplitContainer(forms::Form* form) : form_(form) {}
    SplitContainer(forms::Control& control) : control_(&control) {}
    SplitContainer(forms::Control* control) : control_(control) {}

    bool Missing() const { return !form_ && !control_; }
    forms::Form* AsForm() const { return form_; }
    forms::Control* AsControl() const { return control_; }

private:
    forms::Form* form_ = nullptr;
    forms::Control* control_ = nullptr;
};

// Description of error 1 of Initialize.
inline constexpr const char* kSplitContainerError = "pContainer Argument 에는 Form, PictureBox 만 사용가능 합니다.";

namespace split_detail {

// The event links of an attached splitter: container (form or picture box) and
// bar. Every link removes its handler when the splitter detaches or goes.
class Links {
public:
    template <class OnLayout, class OnContainerPaint>
    void AttachForm(forms::Form& form, OnLayout layout, OnContainerPaint paint) {
        container_[0] = form.GotFocus.Add(layout);
        container_[1] = form.Resize.Add(layout);
        container_[2] = form.Paint.Add(paint);
    }
    template <class OnLayout, class OnContainerPaint>
    void AttachPicture(forms::PictureBox& pic, OnLayout layout, OnContainerPaint paint) {
        container_[0] = pic.Resize.Add(layout);
        container_[1] = pic.Paint.Add(paint);
    }
    template <class OnDown, class OnMove, class OnUp, class OnPaint>
    void AttachBar(forms::PictureBox& bar, OnDown down, OnMove move, OnUp up, OnPaint paint) {
        bar_[0] = bar.MouseDown.Add(down);
        bar_[1] = bar.MouseMove.Add(move);
        bar_[2] = bar.MouseUp.Add(up);
        bar_[3] = bar.Paint.Add(paint);
    }
    void Detach() {
        for (auto& link : container_) link.Reset();
        for (auto& link : bar_) link.Reset();
    }

private:
    forms::Subscription container_[3];
    forms::Subscription bar_[4];
};

// The way a splitter's bar moves.
enum class Axis { Sideways, UpDown };

// What both splitters share: the container and its events, the bar (its look,
// the drag within the limits, its frame) and the margins. "Near" is the left
// or top side of the bar, "far" the right or bottom one. Each splitter lays
// out its own panes and marks the bar's place on the container.
class SplitterBase {
public:
    void SetMargin(float Left, float Top, float Right, float Bottom);
    void SplitPosition(float iPos);
    std::int32_t Get_SplitPosition() const;

protected:
    explicit SplitterBase(Axis axis) : axis_(axis) {}
    ~SplitterBase() = default;

    // The steps of Initialize before the panes. AttachContainer unhooks from
    // the old objects, then takes the container (a form or a picture box, else
    // error 1) with its AutoRedraw off and listens to it; SetUpBar gives the
    // bar its look and listens to it.
    void AttachContainer(SplitContainer pContainer);
    void SetUpBar(forms::PictureBox* pPicSplit, std::int16_t iSplitBorderStyle, forms::Color iNormalColor,
                  forms::Color iActiveColor);
    // The part of Clear both share: unhooked, no container or bar, margins 0,
    // limits back to their initial value, no drag.
    void Detach();

    virtual void Relayout() = 0;
    virtual void Container_Paint() = 0;

    forms::Surface* ContainerSurface() const;
    // The container to lay out on; null before Initialize and while the
    // container is a minimized form.
    forms::Surface* LayoutSurface() const;

    forms::Form* xContainerForm = nullptr;
    forms::PictureBox* xContainerPic = nullptr;
    forms::PictureBox* xPicSplit = nullptr;
    SplitContainer mContainer = nullptr;
    float mLeft = 0, mTop = 0, mRight = 0, mBottom = 0;
    float mNearLimit = 600, mFarLimit = 600;
    float mThickness = 75;
    std::int16_t mBorderStyle = -1;

private:
    void Bar_MouseDown(int Button, int Shift, double X, double Y);
    void Bar_MouseMove(int Button, int Shift, double X, double Y);
    void Bar_MouseUp(int Button, int Shift, double X, double Y);
    void Bar_Paint();

    // Along the axis: the bar's left or top edge and its width or height, the
    // container's inner width or height, and the margins before and after.
    double BarPos() const;
    void SetBarPos(double pos);
    double BarSize() const;
    void SetBarSize(double size);
    double ContainerSpan() const;
    float NearMargin() const;
    float FarMargin() const;

    Axis axis_;
    float mDragOffset = -1;
    forms::Color mNormalColor = forms::vbButtonFace;
    forms::Color mActiveColor = forms::vbApplicationWorkspace;
    Links mLinks;
};

}  // namespace split_detail

// Draws the etched 3D frame of a bar: eight lines in the shadow colour
// (application workspace) and white. A width or height of 0 or less means the
// target's scale width or height. Clears the target's drawing first.
void DrawEtchedFrame(forms::Surface& target, double X, double Y, double Width, double Height);

class CSplitHorizontal : private split_detail::SplitterBase {
public:
    CSplitHorizontal() : SplitterBase(split_detail::Axis::Sideways) {}
    ~CSplitHorizontal();
    CSplitHorizontal(const CSplitHorizontal&) = delete;
    CSplitHorizontal& operator=(const CSplitHorizontal&) = delete;

    // Unhooks from the container and the bar, lets go of every control and
    // restores the initial values (margins 0, limits 600, no top controls,
    // no drag, border style -1).
    void Clear();
    // Attaches the container, the bar and the two panes; runs no layout. Does
    // nothing when one of them is missing; a container that is neither a form
    // nor a picture box raises error 1 (kSplitContainerError) and attaches
    // nothing. May be called again with the same objects.
    void Initialize(SplitContainer pContainer, forms::PictureBox* pxPicSplit, forms::Control* pLeftCtrl,
                    forms::Control* pRightCtrl, std::int16_t iSplitBorderStyle, forms::Color iNormalColor,
                    forms::Color iActiveColor);
    // A strip above the panes: H_TOP across the whole width (pLeftContcol),
    // H_TOP_LEFT above the left pane (pLeftContcol), H_TOP_RIGHT above the right
    // pane (pRightContcol, else pLeftContcol), H_TOP_LEFT_RIGHT one above each
    // (both). A call without the controls its kind needs does nothing. Runs no
    // layout.
    void AddTopControl(std::int16_t iPosition, forms::Control* pLeftContcol, forms::Control* pRightContcol,
                       float iSouthMargin);
    std::int16_t H_TOP() const { return 0; }
    std::int16_t H_TOP_LEFT() const { return 1; }
    std::int16_t H_TOP_RIGHT() const { return 2; }
    std::int16_t H_TOP_LEFT_RIGHT() const { return 3; }

    using SplitterBase::SetMargin;
    // Shows or hides a pane, lays out, then shows the bar exactly when both
    // panes are visible and each H_TOP strip when at least one is.
    void LeftCtrlVisible(bool b);
    void RightCtrlVisible(bool b);
    // Puts the bar's left edge at iPos and lays out (nothing before Initialize).
    using SplitterBase::SplitPosition;
    // The bar's left edge, rounded (a half to the even number); 0 before Initialize.
    using SplitterBase::Get_SplitPosition;
    // The narrowest the left / right pane may be dragged (each less 30).
    void LeftLimit(float iLimit);
    void RightLimit(float iLimit);

private:
    struct TopCtrlEntry {
        std::int16_t kind;
        float southMargin;
        forms::Control* leftControl;
        forms::Control* rightControl;
    };

    void PaneVisible(forms::Control* pane, bool b);
    void Relayout() override;
    void Container_Paint() override;

    std::vector<TopCtrlEntry> mTopCtrls;
    forms::Control* mLeftCtrl = nullptr;
    forms::Control* mRightCtrl = nullptr;
};

class CSplitVertical : private split_detail::SplitterBase {
public:
    CSplitVertical() : SplitterBase(split_detail::Axis::UpDown) {}
    ~CSplitVertical();
    CSplitVertical(const CSplitVertical&) = delete;
    CSplitVertical& operator=(const CSplitVertical&) = delete;

    // A full-width strip above the top pane; its present height plus
    // iSouthMargin is reserved at the top (and added to the top limit). Does
    // nothing without a control. Runs no layout.
    void AddTopControl(forms::Control* pTopContcol, float iSouthMargin);
    // As CSplitHorizontal::Clear, except that the border style and the reserved
    // top height stay.
    void Clear();
    void Initialize(SplitContainer pContainer, forms::PictureBox* pPicSplit, forms::Control* pTopCtrl,
                    forms::Control* pBottomCtrl, std::int16_t iSplitBorderStyle, forms::Color iNormalColor,
                    forms::Color iActiveColor);
    using SplitterBase::SetMargin;
    // Shows or hides a pane, shows the bar exactly when both panes are
    // visible, lays out, then shows every top strip when at least one pane is.
    void TopCtrlVisible(bool b);
    void BottomCtrlVisible(bool b);
    // Puts the bar's top edge at iPos and lays out (nothing before Initialize).
    using SplitterBase::Get_SplitPosition;
    using SplitterBase::SplitPosition;
    // The top limit counts from below the top strips.
    void TopLimit(float iLimit);
    void BottomLimit(float iLimit);

private:
    struct TopCtrlEntry {
        float southMargin;
        forms::Control* control;
    };

    void PaneVisible(forms::Control* pane, bool b);
    void Relayout() override;
    void Container_Paint() override;

    std::vector<TopCtrlEntry> mTopCtrls;
    float mTopSum = 0;  // heights and south margins of the top strips
    forms::Control* mTopCtrl = nullptr;
    forms::Control* mBottomCtrl = nullptr;
};
