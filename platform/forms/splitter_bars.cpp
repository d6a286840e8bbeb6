/*
 * Divides a container into two panes with a draggable bar between them and keeps any strips above
 * them in line. Initialize hooks the container and the bar; from then on resizes, changed settings
 * and the end of a drag lead to Relayout, which reads the bar's present place and size and derives
 * the panes from them. The bar control is itself the stored split position. The limits restrict
 * only a drag, so neither SplitPosition nor Relayout applies them. Call Initialize before
 * AddTopControl, because strips are moved into the container known at that moment.
 */
#include "platform/forms/splitter_bars.h"

#include <algorithm>

#include "platform/vb/error.h"
#include "platform/vb/numbers.h"

namespace {

// One pixel at 15 twips per pixel: the gaps and frame lines of the layout.
constexpr double kPixel = 15;
constexpr float kThinBar = 75;    // negative border style: a plain bar
constexpr float kFramedBar = 90;  // border style 0 or more: a bar with an etched frame
// Equals the initial mNearLimit and mFarLimit in the class; Detach restores the limits from here,
// so change both places together.
constexpr float kDefaultLimit = 600;
constexpr forms::Color kShadow = forms::vbApplicationWorkspace;
constexpr forms::Color kWhite = forms::vbWhite;

// Part of the layout: visible, or hidden by the layout itself (tagged).
bool IsShown(const forms::Control* c) { return c->Visible() || !c->Tag().empty(); }

bool IsShown(const forms::Form* f) { return f->Visible() || !f->Tag().empty(); }

// Moves a pane into its place; a pane that gets no positive size (or does not
// take the height) is hidden and tagged "x" until a later layout has room.
void PlacePane(forms::Control* pane, double x, double y, double width, double height) {
    // The height is read back after Move and compared exactly, so a control that settles on
    // another height counts as having no room. Only a tagged pane is made visible again. For
    // example, a height of -40 tags and hides the pane; the tag keeps IsShown true, so the next
    // layout tries again and a height of 200 brings it back.
    if (width > 0 && height > 0) {
        pane->Move(x, y, width, height);
        if (pane->Height() == height) {
            if (!pane->Tag().empty()) {
                pane->SetTag("");
                pane->SetVisible(true);
            }
            return;
        }
    }
    pane->SetTag("x");
    pane->SetVisible(false);
}

// Places a strip above a pane (its height stays); answers whether it was placed.
bool PlaceTopControl(bool ownerShown, forms::Control* control, double x, double y, double width) {
    // Unlike a pane, a strip gets no tag when it is hidden: the layout tries each strip every time
    // and shows it again once its owner is shown and there is width. The answer tells the caller
    // whether to count the strip's height.
    if (!control) return false;
    if (width > 0 && ownerShown) {
        control->Move(x, y, width, control->Height());
        if (!control->Visible()) control->SetVisible(true);
        return true;
    }
    control->SetVisible(false);
    return false;
}

// Moves a control into the container when it sits elsewhere on the same form.
// Labels and lines have no window of their own and stay where they are; a
// control that cannot be moved stays too.
void Reparent(const SplitContainer& container, forms::Control* c) {
    if (!c || c->Kind() == forms::ControlKind::Label || c->Kind() == forms::ControlKind::Line) return;
    try {
        if (forms::Form* form = container.AsForm()) {
            // A null container stands for the form itself, so this takes the control out of a
            // picture box and puts it directly on the form. A control of another form is left
            // where it is.
            if (&c->Parent() == form && c->Container() != nullptr) c->SetContainer(nullptr);
        } else if (forms::Control* pic = container.AsControl()) {
            if (&c->Parent() == &pic->Parent() && c->Container() != pic) c->SetContainer(pic);
        }
    } catch (const vb::Error&) {
    }
}

}  // namespace

// ---------------------------------------------------------------------------

void DrawEtchedFrame(forms::Surface& target, double X, double Y, double Width, double Height) {
    // Zero sizes take in the whole target, which is how the bar draws its own frame, whatever its
    // thickness at the moment.
    const double w = Width <= 0 ? target.ScaleWidth() : Width;
    const double h = Height <= 0 ? target.ScaleHeight() : Height;
    target.Cls();
    // Shadow and white lines run in pairs one pixel (15) apart, which gives the etched look. With
    // X = 0 and a width of 90, the left pair lies at 0 and 15 and the right pair at 60 and 75.
    target.Line(X, Y, X + w - 30, Y, kShadow);
    target.Line(X + 15, Y + 15, X + w - 30, Y + 15, kWhite);
    target.Line(X + w - 30, Y, X + w - 30, Y + h - 15, kShadow);
    target.Line(X + w - 15, Y, X + w - 15, Y + h, kWhite);
    target.Line(X, Y + h - 30, X + w - 30, Y + h - 30, kShadow);
    target.Line(X, Y + h - 15, X + w - 15, Y + h - 15, kWhite);
    target.Line(X, Y + 15, X, Y + h - 30, kShadow);
    target.Line(X + 15, Y + 15, X + 15, Y + h - 30, kWhite);
}

// ---------------------------------------------------------------------------
// What both splitters share

namespace split_detail {

void SplitterBase::AttachContainer(SplitContainer pContainer) {
    // The old handlers go before anything is replaced, so a second Initialize with the same
    // objects does not leave two sets of handlers at work.
    mLinks.Detach();
    mContainer = pContainer;
    xContainerForm = nullptr;
    xContainerPic = nullptr;
    if (forms::Form* form = pContainer.AsForm()) {
        form->SetAutoRedraw(false);
        xContainerForm = form;
        mLinks.AttachForm(
            *form, [this] { Relayout(); }, [this] { Container_Paint(); });
        return;
    }
    // AsControl is not null here: both Initialize methods return early for a missing container,
    // and the form case has returned above. The error leaves the container pointers null and
    // nothing hooked.
    auto* pic = pContainer.AsControl()->As<forms::PictureBox>();
    if (!pic) throw vb::Error(1, kSplitContainerError);
    pic->SetAutoRedraw(false);
    xContainerPic = pic;
    pic->ZOrder(forms::vbBringToFront);
    mLinks.AttachPicture(
        *pic, [this] { Relayout(); }, [this] { Container_Paint(); });
}

void SplitterBase::SetUpBar(forms::PictureBox* pPicSplit, std::int16_t iSplitBorderStyle, forms::Color iNormalColor,
                            forms::Color iActiveColor) {
    mBorderStyle = iSplitBorderStyle;
    // Fixed here for the life of the attachment. The bar's own size shrinks during a drag, so
    // mThickness is what the release restores and what the frame on the container is drawn with.
    mThickness = mBorderStyle < 0 ? kThinBar : kFramedBar;
    mNormalColor = iNormalColor;
    mActiveColor = iActiveColor;

    xPicSplit = pPicSplit;
    xPicSplit->SetAppearance(0);
    xPicSplit->SetBackColor(mNormalColor);
    xPicSplit->SetBorderStyle(0);
    // Across the axis the bar starts at the margin; along it, it is as thick as its style.
    if (axis_ == Axis::Sideways) {
        xPicSplit->SetMousePointer(forms::vbSizeWE);
        xPicSplit->SetTop(mTop);
    } else {
        xPicSplit->SetMousePointer(forms::vbSizeNS);
        xPicSplit->SetLeft(mLeft);
    }
    SetBarSize(mThickness);
    xPicSplit->SetEnabled(true);
    xPicSplit->SetAutoRedraw(false);
    xPicSplit->ZOrder(forms::vbBringToFront);
    mLinks.AttachBar(
        *xPicSplit, [this](int b, int s, double x, double y) { Bar_MouseDown(b, s, x, y); },
        [this](int b, int s, double x, double y) { Bar_MouseMove(b, s, x, y); },
        [this](int b, int s, double x, double y) { Bar_MouseUp(b, s, x, y); }, [this] { Bar_Paint(); });
}

// Both destructors reach this through Clear, so the handlers are unhooked while the derived
// object, whose Relayout and Container_Paint they call, still exists. With xPicSplit null,
// LayoutSurface answers null and later layouts do nothing.
void SplitterBase::Detach() {
    mLinks.Detach();
    xContainerForm = nullptr;
    xContainerPic = nullptr;
    xPicSplit = nullptr;
    mContainer = nullptr;
    mLeft = mTop = mRight = mBottom = 0;
    mNearLimit = mFarLimit = kDefaultLimit;
    mDragOffset = -1;
}

// May be called before Initialize: the margins are stored, the layout returns at once, and a later
// Initialize keeps them.
void SplitterBase::SetMargin(float Left, float Top, float Right, float Bottom) {
    mLeft = Left;
    mTop = Top;
    mRight = Right;
    mBottom = Bottom;
    Relayout();
}

// The position is taken as given, without a check against the limits; a place beyond the
// container's end is dealt with by the layout, which hides what gets no room.
void SplitterBase::SplitPosition(float iPos) {
    if (!xPicSplit) return;
    SetBarPos(iPos);
    Relayout();
}

// During a drag this is one pixel (15) more than the resting position, because the narrowed bar is
// shifted until the button is let go.
std::int32_t SplitterBase::Get_SplitPosition() const {
    if (!xPicSplit) return 0;
    return vb::CLng(BarPos());
}

forms::Surface* SplitterBase::ContainerSurface() const {
    if (xContainerForm) return xContainerForm;
    return xContainerPic;
}

forms::Surface* SplitterBase::LayoutSurface() const {
    // A minimized form is skipped so that its size in that state does not hide the panes or move
    // them.
    if (!xPicSplit || (xContainerForm && xContainerForm->WindowState() == forms::vbMinimized)) return nullptr;
    return ContainerSurface();
}

// This and the three helpers below use the bar unchecked; their callers test xPicSplit first or
// have just set it.
double SplitterBase::BarPos() const { return axis_ == Axis::Sideways ? xPicSplit->Left() : xPicSplit->Top(); }

void SplitterBase::SetBarPos(double pos) {
    if (axis_ == Axis::Sideways)
        xPicSplit->SetLeft(pos);
    else
        xPicSplit->SetTop(pos);
}

double SplitterBase::BarSize() const { return axis_ == Axis::Sideways ? xPicSplit->Width() : xPicSplit->Height(); }

void SplitterBase::SetBarSize(double size) {
    if (axis_ == Axis::Sideways)
        xPicSplit->SetWidth(size);
    else
        xPicSplit->SetHeight(size);
}

double SplitterBase::ContainerSpan() const {
    // Not null while a bar is attached: Initialize takes the container before the bar and drops
    // the bar when the container is refused.
    const forms::Surface* surface = ContainerSurface();
    return axis_ == Axis::Sideways ? surface->ScaleWidth() : surface->ScaleHeight();
}

float SplitterBase::NearMargin() const { return axis_ == Axis::Sideways ? mLeft : mTop; }

float SplitterBase::FarMargin() const { return axis_ == Axis::Sideways ? mRight : mBottom; }

// A drag: the bar narrows by two pixels and takes the active colour while the
// left button is held, follows the pointer within the limits, and the panes
// follow it when the button is let go.
void SplitterBase::Bar_MouseDown(int Button, int /*Shift*/, double X, double Y) {
    if (Button != forms::vbLeftButton || !xPicSplit) return;
    // With a span of 3600, margins of 30 and limits of 1800 on both sides, 3540 is not more than
    // 3600 and no drag starts.
    if (!(ContainerSpan() - NearMargin() - FarMargin() > mNearLimit + mFarLimit)) return;  // no room to move
    // The bar is about to move 15 along the axis, so the pointer will read 15 less within it; the
    // offset is stored for that new place. Pressed at 40 on a bar at 3000, the offset is 25 and
    // the bar goes to 3015; the next move gives 3015 + 25 - 25 = 3015, so the bar does not jump.
    // An offset of -1 means no drag.
    mDragOffset = static_cast<float>((axis_ == Axis::Sideways ? X : Y) - kPixel);
    SetBarSize(mThickness - 30);
    SetBarPos(BarPos() + kPixel);
    xPicSplit->SetBackColor(mActiveColor);
    xPicSplit->ZOrder(forms::vbBringToFront);
}

void SplitterBase::Bar_MouseMove(int /*Button*/, int /*Shift*/, double X, double Y) {
    if (mDragOffset == -1 || !xPicSplit) return;
    const double span = ContainerSpan();
    double n = BarPos() + (axis_ == Axis::Sideways ? X : Y) - mDragOffset;
    // With a span of 12000, margins of 30, limits of 1800 and a framed bar (60 thick while
    // dragged), the bar stays between 1830 and 12000 - (60 + 1800 + 30) = 10110. Released at 1830
    // it goes back to 1815, and the near pane gets 1815 - 30 - 15 = 1770, the limit less 30.
    const float nearest = NearMargin() + mNearLimit;
    const double farthest = span - (BarSize() + mFarLimit + FarMargin());
    if (n < nearest)
        n = nearest;
    else if (n > farthest)
        n = farthest;
    SetBarPos(n);
}

void SplitterBase::Bar_MouseUp(int /*Button*/, int /*Shift*/, double /*X*/, double /*Y*/) {
    if (mDragOffset == -1 || !xPicSplit) return;
    // Undoes what the press did, then lays out. Position and thickness must be restored before
    // Relayout, which computes the panes from the bar's actual edges.
    mDragOffset = -1;
    SetBarPos(BarPos() - kPixel);
    SetBarSize(mThickness);
    xPicSplit->SetBackColor(mNormalColor);
    Relayout();
}

void SplitterBase::Bar_Paint() {
    if (!xPicSplit || !xPicSplit->Visible() || mBorderStyle < 0) return;
    DrawEtchedFrame(*xPicSplit, 0, 0, 0, 0);
}

}  // namespace split_detail

// ---------------------------------------------------------------------------
// CSplitHorizontal

CSplitHorizontal::~CSplitHorizontal() { Clear(); }

void CSplitHorizontal::Clear() {
    // Unhooks first, so that no event can start a layout while the controls are being let go.
    // Detach leaves the border style alone, hence the reset below.
    Detach();
    mLeftCtrl = nullptr;
    mRightCtrl = nullptr;
    mTopCtrls.clear();
    mBorderStyle = -1;
}

void CSplitHorizontal::Initialize(SplitContainer pContainer, forms::PictureBox* pxPicSplit, forms::Control* pLeftCtrl,
                                  forms::Control* pRightCtrl, std::int16_t iSplitBorderStyle, forms::Color iNormalColor,
                                  forms::Color iActiveColor) {
    if (pContainer.Missing() || !pxPicSplit || !pLeftCtrl || !pRightCtrl) return;
    try {
        AttachContainer(pContainer);
    } catch (const vb::Error&) {
        // Also drops a bar from an earlier Initialize, because the bar's handlers and helpers rely
        // on a container being there whenever a bar is. The error then goes on to the caller.
        xPicSplit = nullptr;
        mLeftCtrl = mRightCtrl = nullptr;
        throw;
    }
    SetUpBar(pxPicSplit, iSplitBorderStyle, iNormalColor, iActiveColor);
    mLeftCtrl = pLeftCtrl;
    Reparent(mContainer, mLeftCtrl);
    mRightCtrl = pRightCtrl;
    Reparent(mContainer, mRightCtrl);
}

void CSplitHorizontal::AddTopControl(std::int16_t iPosition, forms::Control* pLeftContcol,
                                     forms::Control* pRightContcol, float iSouthMargin) {
    TopCtrlEntry entry{iPosition, iSouthMargin, nullptr, nullptr};
    switch (iPosition) {
        case 0:
        case 1:
            if (!pLeftContcol) return;
            entry.leftControl = pLeftContcol;
            break;
        case 2:
            // A right-hand strip is kept in rightControl even when it came in as the left
            // argument, so the layout needs to look in one place only.
            entry.rightControl = pRightContcol ? pRightContcol : pLeftContcol;
            if (!entry.rightControl) return;
            break;
        case 3:
            if (!pLeftContcol || !pRightContcol) return;
            entry.leftControl = pLeftContcol;
            entry.rightControl = pRightContcol;
            break;
        default: return;
    }
    mTopCtrls.push_back(entry);
    // Before Initialize there is no container to move into and this does nothing; Initialize later
    // moves only the panes, not the strips.
    Reparent(mContainer, entry.leftControl);
    Reparent(mContainer, entry.rightControl);
}

void CSplitHorizontal::LeftCtrlVisible(bool b) { PaneVisible(mLeftCtrl, b); }

void CSplitHorizontal::RightCtrlVisible(bool b) { PaneVisible(mRightCtrl, b); }

void CSplitHorizontal::PaneVisible(forms::Control* pane, bool b) {
    if (!xPicSplit || !pane) return;
    pane->SetVisible(b);
    // The layout shows the bar whenever it has height, even with one pane hidden, so the bar's
    // visibility has to be set after it. Strips of the other kinds follow their own pane within
    // the layout; only full-width ones are settled here.
    Relayout();
    xPicSplit->SetVisible(mLeftCtrl->Visible() && mRightCtrl->Visible());
    for (const TopCtrlEntry& e : mTopCtrls)
        if (e.kind == 0) e.leftControl->SetVisible(mLeftCtrl->Visible() || mRightCtrl->Visible());
}

void CSplitHorizontal::LeftLimit(float iLimit) {
    mNearLimit = iLimit;
    Relayout();
}

void CSplitHorizontal::RightLimit(float iLimit) {
    mFarLimit = iLimit;
    Relayout();
}

void CSplitHorizontal::Relayout() {
    forms::Surface* surface = LayoutSurface();
    if (!surface) return;
    const double SW = surface->ScaleWidth(), SH = surface->ScaleHeight();
    const double W = SW - mLeft - mRight;
    const double barLeft = xPicSplit->Left(), barWidth = xPicSplit->Width();
    const bool leftShown = mLeftCtrl && IsShown(mLeftCtrl);
    const bool rightShown = mRightCtrl && IsShown(mRightCtrl);

    // Running tops: TL for the left column, TR for the right one, A for the bar. Full-width strips
    // lower all three, side strips only their own column, so the bar runs alongside the side
    // strips. From a margin of 30, a full-width strip of 300 with a south margin of 15 sets all to
    // 345; a left strip of 400 with 15 then moves TL alone to 760.
    double A = mTop, TL = mTop, TR = mTop;
    // A pane without a shown neighbour takes the full width W. Otherwise, with SW 12000, side
    // margins of 30 and a framed bar of 90 at 7470, LW is 7470 - 30 - 15 = 7425, RX is 7575 and RW
    // is 12000 - 7575 - 30 = 4395.
    const double LW = rightShown ? barLeft - mLeft - kPixel : W;
    double RX = mLeft, RW = W;
    if (leftShown) {
        if (mBorderStyle >= 0) {
            RX = barLeft + barWidth + kPixel;
            RW = SW - RX - mRight;
        } else {
            RX = barLeft + barWidth;
            RW = SW - RX - mRight - kPixel;
        }
    }

    // Full-width strips belong to the container rather than to a pane. While it is neither visible
    // nor tagged they are hidden and take no height.
    const bool containerShown = xContainerForm ? IsShown(xContainerForm) : IsShown(xContainerPic);
    for (const TopCtrlEntry& e : mTopCtrls) {
        if (e.kind == 0) {
            if (PlaceTopControl(containerShown, e.leftControl, mLeft, TL, W)) {
                const double h = e.leftControl->Height() + e.southMargin;
                TL += h;
                TR += h;
                A += h;
            }
        }
        if (e.kind == 1 || e.kind == 3) {
            if (PlaceTopControl(leftShown, e.leftControl, mLeft, TL, LW)) TL += e.leftControl->Height() + e.southMargin;
        }
        if (e.kind == 2 || e.kind == 3) {
            if (PlaceTopControl(rightShown, e.rightControl, RX, TR, RW)) TR += e.rightControl->Height() + e.southMargin;
        }
    }

    const double B = SH - mBottom;
    if (leftShown) PlacePane(mLeftCtrl, mLeft, TL, LW, B - TL);
    if (rightShown) PlacePane(mRightCtrl, RX, TR, RW, B - TR);

    // Only the bar's top and height change here; its left edge is the split position and must
    // survive the layout. No tag is needed when it is hidden, since this test is made afresh at
    // each layout.
    if (B - A > 0) {
        xPicSplit->Move(xPicSplit->Left(), A, xPicSplit->Width(), B - A);
        if (!xPicSplit->Visible()) xPicSplit->SetVisible(true);
        if (mBorderStyle >= 0) DrawEtchedFrame(*xPicSplit, 0, 0, 0, 0);
    } else {
        xPicSplit->SetVisible(false);
    }
}

void CSplitHorizontal::Container_Paint() {
    if (!xPicSplit || !xPicSplit->Visible() || mBorderStyle < 0 || !mLeftCtrl) return;
    forms::Surface* surface = ContainerSurface();
    if (!surface) return;
    // The left pane's right edge plus one pixel is where the bar rests. The panes stay put during
    // a drag, so this frame keeps marking the starting place while the bar is away from it.
    DrawEtchedFrame(*surface, mLeftCtrl->Left() + mLeftCtrl->Width() + kPixel, xPicSplit->Top(), mThickness,
                    xPicSplit->Height());
}

// ---------------------------------------------------------------------------
// CSplitVertical

CSplitVertical::~CSplitVertical() { Clear(); }

void CSplitVertical::AddTopControl(forms::Control* pTopContcol, float iSouthMargin) {
    if (!pTopContcol) return;
    mTopCtrls.push_back({iSouthMargin, pTopContcol});
    // The drag limit is counted from the container's top, so the strip is added to it. A strip of
    // 400 with a south margin of 15 adds 415; with TopLimit(1800), called before or after, the
    // limit is 2215. The height is taken once, here, while the layout reads the strip's height
    // each time.
    const auto reserved = static_cast<float>(pTopContcol->Height() + iSouthMargin);
    mTopSum += reserved;
    mNearLimit += reserved;
    Reparent(mContainer, pTopContcol);
}

void CSplitVertical::Clear() {
    Detach();
    mTopCtrl = nullptr;
    mBottomCtrl = nullptr;
    mTopCtrls.clear();
}

void CSplitVertical::Initialize(SplitContainer pContainer, forms::PictureBox* pPicSplit, forms::Control* pTopCtrl,
                                forms::Control* pBottomCtrl, std::int16_t iSplitBorderStyle, forms::Color iNormalColor,
                                forms::Color iActiveColor) {
    if (pContainer.Missing() || !pPicSplit || !pTopCtrl || !pBottomCtrl) return;
    try {
        AttachContainer(pContainer);
    } catch (const vb::Error&) {
        xPicSplit = nullptr;
        mTopCtrl = mBottomCtrl = nullptr;
        throw;
    }
    SetUpBar(pPicSplit, iSplitBorderStyle, iNormalColor, iActiveColor);
    mTopCtrl = pTopCtrl;
    Reparent(mContainer, mTopCtrl);
    mBottomCtrl = pBottomCtrl;
    Reparent(mContainer, mBottomCtrl);
}

void CSplitVertical::TopCtrlVisible(bool b) { PaneVisible(mTopCtrl, b); }

void CSplitVertical::BottomCtrlVisible(bool b) { PaneVisible(mBottomCtrl, b); }

void CSplitVertical::PaneVisible(forms::Control* pane, bool b) {
    if (!xPicSplit || !pane) return;
    pane->SetVisible(b);
    // The bar is set before the layout, because the layout leaves an invisible, untagged bar where
    // it is. The strips are set after it, because the layout shows those with room whether or not
    // a pane is visible.
    xPicSplit->SetVisible(mTopCtrl->Visible() && mBottomCtrl->Visible());
    Relayout();
    for (const TopCtrlEntry& e : mTopCtrls) e.control->SetVisible(mTopCtrl->Visible() || mBottomCtrl->Visible());
}

void CSplitVertical::TopLimit(float iLimit) {
    mNearLimit = mTopSum + iLimit;
    Relayout();
}

void CSplitVertical::BottomLimit(float iLimit) {
    mFarLimit = iLimit;
    Relayout();
}

void CSplitVertical::Relayout() {
    forms::Surface* surface = LayoutSurface();
    if (!surface) return;
    const double SW = surface->ScaleWidth(), SH = surface->ScaleHeight();
    const double W = SW - mLeft - mRight;

    // T moves down past each strip that is placed; a strip without width or height is hidden and
    // takes no room.
    double T = mTop;
    for (const TopCtrlEntry& e : mTopCtrls) {
        forms::Control* c = e.control;
        if (W > 0 && c->Height() > 0) {
            c->Move(mLeft, T, W, c->Height());
            T += c->Height() + e.southMargin;
            if (!c->Visible()) c->SetVisible(true);
        } else {
            c->SetVisible(false);
        }
    }

    const double B = SH - mBottom;
    const double gap = mBorderStyle >= 0 ? kPixel : 0;
    const double barTop = xPicSplit->Top(), barHeight = xPicSplit->Height();
    const bool topShown = mTopCtrl && IsShown(mTopCtrl);
    const bool bottomShown = mBottomCtrl && IsShown(mBottomCtrl);

    if (topShown) {
        double TH = bottomShown ? barTop - T - gap : B - T;
        // Caps the pane at the room between strips and bottom margin when the bar lies beyond the
        // container's end. With SH 6000, margins of 30, no strips and a framed bar at 7000, 6955
        // becomes 5940; the bottom pane and the bar get no room and are tagged and hidden.
        TH = std::min(TH, SH - mTopSum - mTop - mBottom);
        PlacePane(mTopCtrl, mLeft, T, W, TH);
    }
    if (bottomShown) {
        double BT = T, BH = B - T;
        if (topShown) {
            // For a framed bar of 90 at 3000 with SH 6000 and a bottom margin of 30, the pane
            // starts at 3105 and gets 5970 - 3090 - 15 = 2865, which ends it at 5970.
            BT = barTop + barHeight + kPixel;
            BH = B - (barTop + barHeight) - gap;
        }
        PlacePane(mBottomCtrl, mLeft, BT, W, BH);
    }

    // A bar that the caller hid (invisible, untagged) is left alone.
    if (IsShown(xPicSplit)) {
        // The tag marks the bar as hidden by the layout, so IsShown lets it come back once there
        // is room below it. barTop was read before the panes moved and is kept as the split
        // position.
        if (SH - barTop - barHeight - mBottom > 0) {
            xPicSplit->Move(mLeft, barTop, W, barHeight);
            if (!xPicSplit->Tag().empty()) {
                xPicSplit->SetTag("");
                xPicSplit->SetVisible(true);
            }
            if (mBorderStyle >= 0) DrawEtchedFrame(*xPicSplit, 0, 0, 0, 0);
        } else {
            xPicSplit->SetTag("x");
            xPicSplit->SetVisible(false);
        }
    }
}

void CSplitVertical::Container_Paint() {
    if (!xPicSplit || !xPicSplit->Visible() || mBorderStyle < 0 || !mTopCtrl) return;
    forms::Surface* surface = ContainerSurface();
    if (!surface) return;
    // Marks the bar's resting place just below the top pane, at full thickness even while the
    // dragged bar is narrower.
    DrawEtchedFrame(*surface, mLeft, mTopCtrl->Top() + mTopCtrl->Height() + kPixel, xPicSplit->Width(), mThickness);
}
