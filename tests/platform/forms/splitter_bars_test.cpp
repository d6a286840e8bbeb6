// Splitter bars: the arrangements of the screens that use them, dragging with
// limits, panes without room, panes the caller hides, drawing, and the
// container check.
#include <gtest/gtest.h>

#include <memory>

#include "platform/forms/controls.h"
#include "platform/forms/forms.h"
#include "platform/forms/headless.h"
#include "platform/forms/input.h"
#include "platform/forms/splitter_bars.h"
#include "platform/forms/spread.h"
#include "platform/vb/error.h"

namespace user = forms::user;

namespace {

// The bar has kNormal as its background at rest and kActive while it is dragged. kActive is also
// the dark colour of the lines in the etched frame.
constexpr forms::Color kNormal = forms::vbButtonFace;
constexpr forms::Color kActive = forms::vbApplicationWorkspace;

// Borderless forms and picture boxes: the inner area is the whole size.
class Frm_Split : public forms::Form {
public:
    Frm_Split() : Form("Frm_Split", D().Border(forms::vbBSNone).Size(12000, 9000)) {}
    // Left/right in a picture box (the stock screen).
    forms::PictureBox Pic_Main{this, "Pic_Main", {0, 0, 10000, 6000}, D().Border(0)};
    // Members are built in the order they are declared, so Pic_Main must stay above the controls
    // that name it in D().In.
    forms::PictureBox mHSplit{this, "mHSplit", {5000, 0, 100, 100}, D().In(Pic_Main)};
    forms::Spread sps{this, "sps", {0, 0, 100, 100}, D().In(Pic_Main)};
    forms::Spread spsSuBul{this, "spsSuBul", {0, 0, 100, 100}};  // sits on the form at first
    forms::PictureBox PicTool{this, "PicTool", {0, 0, 100, 300}, D().In(Pic_Main)};
    forms::Label LblLeft{this, "LblLeft", {0, 0, 100, 200}, D().In(Pic_Main)};
    forms::PictureBox PicRight{this, "PicRight", {0, 0, 100, 300}, D().In(Pic_Main)};
    // Neither a form nor a picture box.
    forms::Frame Fra{this, "Fra", {0, 0, 1000, 1000}};
    forms::TextBox Txt{this, "Txt", {0, 0, 1000, 300}};
};

// Top/bottom on the form itself (the report viewer and the sales summary).
class Frm_SplitV : public forms::Form {
public:
    Frm_SplitV() : Form("Frm_SplitV", D().Border(forms::vbBSNone).Size(9000, 7000)) {}
    forms::PictureBox Pic_H{this, "Pic_H", {0, 0, 9000, 600}};
    forms::PictureBox Pic{this, "Pic", {0, 0, 100, 100}};
    forms::PictureBox ARV{this, "ARV", {0, 0, 100, 100}};
    // The starting top of 780 matters: the report viewer test sets no split position and expects
    // the splitter to take it from here.
    forms::PictureBox mVSplit{this, "mVSplit", {0, 780, 9000, 100}};
};

struct Rect {
    double l, t, w, h;
    // The comparison is exact, with no tolerance. That works because the expected layouts are
    // whole numbers of twips, which a double holds exactly.
    bool operator==(const Rect&) const = default;
};
// It sits in the same namespace as Rect so that GoogleTest finds it by argument lookup and prints
// readable rectangles when a comparison fails.
std::ostream& operator<<(std::ostream& o, const Rect& r) {
    return o << "{" << r.l << ", " << r.t << ", " << r.w << ", " << r.h << "}";
}
// Left and Top are relative to the control's container, so panes inside Pic_Main are compared in
// its coordinates and not in the form's.
Rect At(const forms::Control& c) { return {c.Left(), c.Top(), c.Width(), c.Height()}; }

class SplitterBars : public ::testing::Test {
protected:
    void SetUp() override {
        forms::headless::Install();
        h.Show();
        v.Show();
    }
    void TearDown() override {
        // Destroying the splitters here unhooks them from the forms' events before the fixture
        // itself goes away.
        split.reset();
        vsplit.reset();
    }
    // The stock screen's set-up: frames, margins 30, limits 1800.
    void StockArrangement(double barLeft = 7470) {
        split = std::make_unique<CSplitHorizontal>();
        split->Initialize(h.Pic_Main, &h.mHSplit, &h.sps, &h.spsSuBul, 0, kNormal, kActive);
        // Arguments run left, top, right, bottom; the plain-bar test, with 50, 30, 50, 60, shows
        // the order.
        split->SetMargin(30, 30, 30, 30);
        split->LeftLimit(1800);
        split->RightLimit(1800);
        split->SplitPosition(static_cast<float>(barLeft));
    }
    Frm_Split& h = forms::Instance<Frm_Split>();
    Frm_SplitV& v = forms::Instance<Frm_SplitV>();
    std::unique_ptr<CSplitHorizontal> split;
    std::unique_ptr<CSplitVertical> vsplit;
};

TEST_F(SplitterBars, StockArrangement) {
    StockArrangement();
    // SW x SH = 10000 x 6000, bar at L = 7470.
    EXPECT_EQ(At(h.sps), (Rect{30, 30, 7470 - 45, 6000 - 60}));
    // A framed bar is 90 wide with a gap of 15 on both sides. The left pane gets 7470 - 30 - 15 =
    // 7425; the right pane starts at 7470 + 90 + 15 = 7575 and is 10000 - 30 - 7575 = 2395 wide.
    EXPECT_EQ(At(h.spsSuBul), (Rect{7470 + 105, 30, 10000 - 7470 - 135, 6000 - 60}));
    EXPECT_EQ(At(h.mHSplit), (Rect{7470, 30, 90, 6000 - 60}));
    EXPECT_EQ(h.spsSuBul.Container(), &h.Pic_Main);  // moved into the container
    EXPECT_EQ(split->Get_SplitPosition(), 7470);

    EXPECT_EQ(h.mHSplit.Appearance(), 0);
    EXPECT_EQ(h.mHSplit.BorderStyle(), 0);
    EXPECT_EQ(h.mHSplit.MousePointer(), forms::vbSizeWE);
    EXPECT_EQ(h.mHSplit.BackColor(), kNormal);
    EXPECT_TRUE(h.mHSplit.Visible());

    // The etched frame of the bar (90 x 5940).
    const auto& lines = h.mHSplit.Drawing();
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], (forms::DrawnLine{0, 0, 60, 0, kActive}));
    // The lines are in the bar's own coordinates: x = 75 is the width of 90 less 15, and the line
    // runs the full height of 5940.
    EXPECT_EQ(lines[3], (forms::DrawnLine{75, 0, 75, 5940, forms::vbWhite}));
    EXPECT_EQ(lines[7], (forms::DrawnLine{15, 15, 15, 5910, forms::vbWhite}));

    // The container's resize lays everything out again.
    h.Pic_Main.Move(0, 0, 12000, 7000);
    // The bar keeps its distance from the left, so the right pane takes all of the extra 2000:
    // 2395 becomes 4395.
    EXPECT_EQ(At(h.spsSuBul), (Rect{7575, 30, 12000 - 7470 - 135, 7000 - 60}));
    EXPECT_EQ(At(h.mHSplit), (Rect{7470, 30, 90, 6940}));
}

TEST_F(SplitterBars, ContainerPaintMarksTheBarsPlace) {
    StockArrangement();
    user::Paint(h.Pic_Main);
    const auto& lines = h.Pic_Main.Drawing();
    ASSERT_EQ(lines.size(), 8u);
    // These are the same eight lines as on the bar, shifted by the bar's corner at 7470, 30,
    // because the container draws in its own coordinates.
    EXPECT_EQ(lines[0], (forms::DrawnLine{7470, 30, 7470 + 60, 30, kActive}));
    EXPECT_EQ(lines[1], (forms::DrawnLine{7485, 45, 7530, 45, forms::vbWhite}));
}

TEST_F(SplitterBars, DraggingStaysWithinTheLimits) {
    StockArrangement();
    const Rect left = At(h.sps), right = At(h.spsSuBul);

    user::MouseDown(h.mHSplit, forms::vbLeftButton, 0, 40, 100);
    // A press slims the bar from 90 to 60 and moves it 15 to the right, so its centre stays at
    // 7515. The release reverses both steps.
    EXPECT_EQ(h.mHSplit.Width(), 60);
    EXPECT_EQ(h.mHSplit.Left(), 7485);
    EXPECT_EQ(h.mHSplit.BackColor(), kActive);
    // The pointer moves over the grid, far to the left: the bar stops at the limit.
    user::MouseMove(h.sps, forms::vbLeftButton, 0, 100, 100);
    // The stop is the left margin plus the limit, 1830. On release the bar widens again and
    // settles 15 further left, at 1815.
    EXPECT_EQ(h.mHSplit.Left(), 30 + 1800);
    EXPECT_EQ(At(h.sps), left);  // only the bar moves while the button is held
    EXPECT_EQ(At(h.spsSuBul), right);
    user::MouseUp(h.sps, forms::vbLeftButton, 0, 100, 100);
    EXPECT_EQ(h.mHSplit.Left(), 1815);
    EXPECT_EQ(h.mHSplit.Width(), 90);
    EXPECT_EQ(h.mHSplit.BackColor(), kNormal);
    EXPECT_EQ(h.sps.Width(), 1770);  // the limit less 30
    EXPECT_EQ(At(h.spsSuBul), (Rect{1920, 30, 10000 - 1815 - 135, 5940}));

    user::MouseDown(h.mHSplit, forms::vbLeftButton, 0, 40, 100);
    user::MouseMove(h.mHSplit, forms::vbLeftButton, 0, 99999, 100);
    // At the right end the slim bar, the limit and the margin are taken off: 10000 - 1890 = 8110.
    // The release puts the bar at 8095, and the right pane gets 10000 - 8095 - 135 = 1770, the
    // same as the left pane at its own limit.
    EXPECT_EQ(h.mHSplit.Left(), 10000 - (60 + 1800 + 30));
    user::MouseUp(h.mHSplit, forms::vbRightButton, 0, 99999, 100);  // any button ends it
    EXPECT_EQ(h.spsSuBul.Width(), 1770);
    EXPECT_EQ(split->Get_SplitPosition(), 8095);
}

TEST_F(SplitterBars, OtherButtonsAndStrayReleasesChangeNothing) {
    StockArrangement();
    user::MouseDown(h.mHSplit, forms::vbRightButton, 0, 40, 100);
    EXPECT_EQ(h.mHSplit.Width(), 90);
    EXPECT_EQ(h.mHSplit.BackColor(), kNormal);
    user::MouseMove(h.mHSplit, forms::vbRightButton, 0, -3000, 100);
    EXPECT_EQ(h.mHSplit.Left(), 7470);
    // A release without a drag runs no layout.
    h.mHSplit.SetLeft(5000);
    user::MouseUp(h.mHSplit, forms::vbRightButton, 0, 40, 100);
    // 7425 still belongs to the bar at 7470. A layout run by the release would have read the new
    // place and given 5000 - 45 = 4955.
    EXPECT_EQ(h.sps.Width(), 7425);
}

TEST_F(SplitterBars, DragNeedsRoomForBothLimits) {
    // The bar starts at 1900 so that both panes still fit in the narrow container below: the right
    // one keeps 3660 - 1900 - 135 = 1625. A bar hidden for lack of room would test something else.
    StockArrangement(1900);
    h.Pic_Main.Move(0, 0, 3660, 6000);  // inner width 3600 = 1800 + 1800
    user::MouseDown(h.mHSplit, forms::vbLeftButton, 0, 40, 100);
    // The width of 90 shows that no drag began: the inner width must be greater than the two
    // limits together, not equal to them. One twip more, 3661, is enough.
    EXPECT_EQ(h.mHSplit.Width(), 90);
    user::MouseUp(h.mHSplit, forms::vbLeftButton, 0, 40, 100);

    h.Pic_Main.Move(0, 0, 3661, 6000);
    user::MouseDown(h.mHSplit, forms::vbLeftButton, 0, 40, 100);
    EXPECT_EQ(h.mHSplit.Width(), 60);
    user::MouseUp(h.mHSplit, forms::vbLeftButton, 0, 40, 100);
}

TEST_F(SplitterBars, MemberArrangementPlainBar) {
    split = std::make_unique<CSplitHorizontal>();
    split->Initialize(h.Pic_Main, &h.mHSplit, &h.sps, &h.spsSuBul, -1, kNormal, kActive);
    split->SetMargin(50, 30, 50, 60);
    split->SplitPosition(4815);
    EXPECT_EQ(split->Get_SplitPosition(), 4815);
    EXPECT_EQ(At(h.sps), (Rect{50, 30, 4815 - 50 - 15, 6000 - 60 - 30}));
    // With -1 the bar is 75 wide and has no frame. The right pane starts directly at the bar's
    // edge, 4890, and the 15 comes off its far side: 10000 - 4890 - 50 - 15 = 5045.
    EXPECT_EQ(At(h.spsSuBul), (Rect{4815 + 75, 30, 10000 - 4890 - 50 - 15, 5910}));
    EXPECT_EQ(At(h.mHSplit), (Rect{4815, 30, 75, 5910}));
    EXPECT_TRUE(h.mHSplit.Drawing().empty());  // no frames
    // Painting by hand proves that the paint handlers draw nothing for a plain bar either, not
    // just that no paint has happened yet.
    user::Paint(h.Pic_Main);
    user::Paint(h.mHSplit);
    EXPECT_TRUE(h.Pic_Main.Drawing().empty());
    EXPECT_TRUE(h.mHSplit.Drawing().empty());
}

TEST_F(SplitterBars, TopStrips) {
    split = std::make_unique<CSplitHorizontal>();
    split->Initialize(h.Pic_Main, &h.mHSplit, &h.sps, &h.spsSuBul, 0, kNormal, kActive);
    split->AddTopControl(split->H_TOP(), &h.PicTool, nullptr, 60);
    split->AddTopControl(split->H_TOP_LEFT(), &h.LblLeft, nullptr, 15);
    split->AddTopControl(split->H_TOP_RIGHT(), nullptr, &h.PicRight, 0);
    split->AddTopControl(split->H_TOP_LEFT_RIGHT(), &h.LblLeft, nullptr, 0);  // needs both: ignored
    split->SetMargin(30, 30, 30, 30);
    split->SplitPosition(5000);
    // The full-width strip takes 30 + 300 + 60, so everything below starts at 390. The left pane
    // then starts at 390 + 200 + 15 = 605 and the right one at 390 + 300 + 0 = 690. The bar starts
    // at 390, beside the two side strips.
    EXPECT_EQ(At(h.PicTool), (Rect{30, 30, 9940, 300}));
    EXPECT_EQ(At(h.LblLeft), (Rect{30, 390, 4955, 200}));
    EXPECT_EQ(At(h.PicRight), (Rect{5105, 390, 4865, 300}));
    EXPECT_EQ(At(h.sps), (Rect{30, 605, 4955, 5970 - 605}));
    EXPECT_EQ(At(h.spsSuBul), (Rect{5105, 690, 4865, 5970 - 690}));
    EXPECT_EQ(At(h.mHSplit), (Rect{5000, 390, 90, 5970 - 390}));

    // Too low for anything below the strip: bar and panes hidden, then back.
    h.Pic_Main.Move(0, 0, 10000, 400);
    EXPECT_FALSE(h.mHSplit.Visible());
    EXPECT_FALSE(h.sps.Visible());
    // The tag "x" marks a control that the splitter itself hid for lack of room. Such a control is
    // shown again, and its tag emptied, once there is room.
    EXPECT_EQ(h.sps.Tag(), "x");
    h.Pic_Main.Move(0, 0, 10000, 6000);
    EXPECT_TRUE(h.mHSplit.Visible());
    EXPECT_TRUE(h.sps.Visible());
    EXPECT_EQ(h.sps.Tag(), "");
    // The split position of 5000 survives the time without room.
    EXPECT_EQ(At(h.mHSplit), (Rect{5000, 390, 90, 5580}));
}

TEST_F(SplitterBars, PanesWithoutRoomComeBack) {
    StockArrangement();
    h.Pic_Main.Move(0, 0, 10000, 50);
    for (forms::Control* pane : {static_cast<forms::Control*>(&h.sps), static_cast<forms::Control*>(&h.spsSuBul)}) {
        // Height 50 less the two margins of 30 is negative, so neither pane can be laid out.
        EXPECT_FALSE(pane->Visible()) << pane->Name();
        EXPECT_EQ(pane->Tag(), "x") << pane->Name();
    }
    EXPECT_FALSE(h.mHSplit.Visible());
    h.Pic_Main.Move(0, 0, 10000, 6000);
    for (forms::Control* pane : {static_cast<forms::Control*>(&h.sps), static_cast<forms::Control*>(&h.spsSuBul)}) {
        EXPECT_TRUE(pane->Visible()) << pane->Name();
        EXPECT_EQ(pane->Tag(), "") << pane->Name();
    }
    EXPECT_EQ(At(h.sps), (Rect{30, 30, 7425, 5940}));
}

TEST_F(SplitterBars, PaneHiddenByTheCallerGivesUpItsRoom) {
    StockArrangement();
    split->RightCtrlVisible(false);
    EXPECT_FALSE(h.spsSuBul.Visible());
    // An empty tag tells this case from a pane without room: the caller hid it, so later layouts
    // must not bring it back.
    EXPECT_EQ(h.spsSuBul.Tag(), "");
    EXPECT_FALSE(h.mHSplit.Visible());
    // With one pane out, the bar goes too and the other pane fills the space between the margins:
    // 10000 - 60 = 9940.
    EXPECT_EQ(At(h.sps), (Rect{30, 30, 9940, 5940}));
    h.Pic_Main.Move(0, 0, 11000, 6000);  // stays out through later layouts
    EXPECT_FALSE(h.spsSuBul.Visible());
    EXPECT_EQ(h.sps.Width(), 10940);

    split->RightCtrlVisible(true);
    EXPECT_TRUE(h.mHSplit.Visible());
    EXPECT_EQ(At(h.sps), (Rect{30, 30, 7425, 5940}));

    split->LeftCtrlVisible(false);
    // The right pane moves over to the left margin and takes the full width, 11000 - 60 = 10940.
    EXPECT_EQ(At(h.spsSuBul), (Rect{30, 30, 10940, 5940}));
}

TEST_F(SplitterBars, ReportViewerArrangement) {
    vsplit = std::make_unique<CSplitVertical>();
    vsplit->Initialize(v, &v.mVSplit, &v.Pic, &v.ARV, -1, kNormal, kActive);
    EXPECT_EQ(v.mVSplit.MousePointer(), forms::vbSizeNS);
    EXPECT_EQ(v.mVSplit.Height(), 75);
    vsplit->SetMargin(50, 30, 50, 60);
    v.mVSplit.SetVisible(false);  // the screen hides the bar

    EXPECT_EQ(At(v.Pic), (Rect{50, 30, 9000 - 100, 750}));
    // The lower pane starts at 780 + 75 + 15 = 870 and ends at 6955, 45 above the bottom of the
    // form.
    EXPECT_EQ(At(v.ARV), (Rect{50, 870, 9000 - 100, 7000 - 915}));
    EXPECT_EQ(vsplit->Get_SplitPosition(), 780);

    user::ResizeForm(v, 10000, 8000);
    EXPECT_EQ(At(v.Pic), (Rect{50, 30, 9900, 750}));
    EXPECT_EQ(At(v.ARV), (Rect{50, 870, 9900, 8000 - 915}));
    // The bar was hidden by the screen and carries no "x", so the layout run by the resize leaves
    // it hidden.
    EXPECT_FALSE(v.mVSplit.Visible());
    EXPECT_EQ(v.mVSplit.Tag(), "");
}

TEST_F(SplitterBars, SalesSummaryArrangement) {
    const double h600 = v.Pic_H.Height();
    vsplit = std::make_unique<CSplitVertical>();
    vsplit->Initialize(v, &v.mVSplit, &v.Pic, &v.ARV, -1, kNormal, kActive);
    vsplit->AddTopControl(&v.Pic_H, 60);
    vsplit->SetMargin(50, 30, 50, 60);
    vsplit->SplitPosition(1485);
    v.mVSplit.SetVisible(false);

    EXPECT_EQ(At(v.Pic_H), (Rect{50, 30, 8900, h600}));
    // The strip ends at 630 and its gap at 690, so this pane is 1395 - 600 = 795 high and ends
    // exactly at the split position, 1485.
    EXPECT_EQ(At(v.Pic), (Rect{50, 90 + h600, 8900, 1395 - h600}));
    EXPECT_EQ(At(v.ARV), (Rect{50, 1575, 8900, 7000 - 1620}));

    // Low window: the search panel is cut to SH - h - 150, the grid has no room.
    user::ResizeForm(v, 9000, 1500);
    // Here 1500 - 600 - 150 = 750, so the pane ends at 1440, the bottom margin of 60 above the
    // edge. The lower pane would start at 1575, outside the form.
    EXPECT_EQ(v.Pic.Height(), 1500 - h600 - 150);
    EXPECT_FALSE(v.ARV.Visible());
    EXPECT_EQ(v.ARV.Tag(), "x");
    user::ResizeForm(v, 9000, 7000);
    EXPECT_TRUE(v.ARV.Visible());
    EXPECT_EQ(At(v.ARV), (Rect{50, 1575, 8900, 5380}));
}

TEST_F(SplitterBars, VerticalDragAndBarWithoutRoom) {
    vsplit = std::make_unique<CSplitVertical>();
    vsplit->Initialize(v, &v.mVSplit, &v.Pic, &v.ARV, 0, kNormal, kActive);
    vsplit->AddTopControl(&v.Pic_H, 60);  // 600 + 60 reserved, and added to the top limit
    vsplit->SetMargin(50, 30, 50, 60);
    vsplit->SplitPosition(3000);
    EXPECT_EQ(At(v.mVSplit), (Rect{50, 3000, 8900, 90}));
    EXPECT_EQ(At(v.Pic), (Rect{50, 690, 8900, 3000 - 690 - 15}));
    EXPECT_EQ(At(v.ARV), (Rect{50, 3105, 8900, 6940 - 3090 - 15}));

    user::MouseDown(v.mVSplit, forms::vbLeftButton, 0, 100, 40);
    EXPECT_EQ(At(v.mVSplit), (Rect{50, 3015, 8900, 60}));
    EXPECT_EQ(v.mVSplit.BackColor(), kActive);
    user::MouseMove(v.mVSplit, forms::vbLeftButton, 0, 100, -99999);
    // Margin 30, the limit of 600 in force before TopLimit is called, and the strip with its gap,
    // 660, make 1290. The release then settles the bar at 1275.
    EXPECT_EQ(v.mVSplit.Top(), 30 + 600 + 660);
    user::MouseUp(v.mVSplit, forms::vbLeftButton, 0, 100, 0);
    EXPECT_EQ(v.mVSplit.Top(), 1275);
    EXPECT_EQ(v.Pic.Height(), 1275 - 690 - 15);

    vsplit->TopLimit(100);  // counted below the top strip
    vsplit->BottomLimit(1000);
    user::MouseDown(v.mVSplit, forms::vbLeftButton, 0, 100, 40);
    user::MouseMove(v.mVSplit, forms::vbLeftButton, 0, 100, -99999);
    EXPECT_EQ(v.mVSplit.Top(), 30 + 660 + 100);
    user::MouseMove(v.mVSplit, forms::vbLeftButton, 0, 100, 99999);
    EXPECT_EQ(v.mVSplit.Top(), 7000 - (1000 + 60 + 60));
    user::MouseUp(v.mVSplit, forms::vbLeftButton, 0, 100, 0);
    // The bar was held at 5880 and settles at 5865, which leaves 6940 - 5955 - 15 = 970. The
    // release's own y of 0 does not move it.
    EXPECT_EQ(v.ARV.Height(), 1000 - 30);

    // No room below the bar: hidden and tagged, shown again with room.
    user::ResizeForm(v, 9000, 2000);
    EXPECT_FALSE(v.mVSplit.Visible());
    // Unlike in the report viewer test, the splitter hid this bar itself, so it carries the tag
    // and returns once the form is high enough.
    EXPECT_EQ(v.mVSplit.Tag(), "x");
    user::ResizeForm(v, 9000, 8000);
    EXPECT_TRUE(v.mVSplit.Visible());
    EXPECT_EQ(v.mVSplit.Tag(), "");
    EXPECT_EQ(v.mVSplit.Drawing().size(), 8u);
}

TEST_F(SplitterBars, WrongContainerRaisesError1) {
    // The casts give the braced list a single element type; a Frame pointer and a TextBox pointer
    // would not deduce one.
    for (forms::Control* container : {static_cast<forms::Control*>(&h.Fra), static_cast<forms::Control*>(&h.Txt)}) {
        SCOPED_TRACE(container->Name());
        CSplitHorizontal s;
        try {
            s.Initialize(container, &h.mHSplit, &h.sps, &h.spsSuBul, 0, kNormal, kActive);
            ADD_FAILURE() << "no error";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number, 1);
            EXPECT_EQ(e.description, "pContainer Argument 에는 Form, PictureBox 만 사용가능 합니다.");
        }
        // Nothing attached: no bar, no panes.
        s.SetMargin(30, 30, 30, 30);
        s.SplitPosition(4000);
        // After the failed Initialize the object can still be called, but the calls have no
        // effect: bar and pane keep the places they were declared with.
        EXPECT_EQ(s.Get_SplitPosition(), 0);
        EXPECT_EQ(h.mHSplit.Left(), 5000);
        EXPECT_EQ(h.sps.Width(), 100);
        EXPECT_TRUE(h.mHSplit.MouseDown.Empty());
    }
    CSplitVertical s;
    EXPECT_THROW(s.Initialize(h.Fra, &v.mVSplit, &v.Pic, &v.ARV, 0, kNormal, kActive), vb::Error);
}

TEST_F(SplitterBars, MissingObjectsAttachNothing) {
    CSplitHorizontal s;
    EXPECT_NO_THROW(s.Initialize(nullptr, &h.mHSplit, &h.sps, &h.spsSuBul, 0, kNormal, kActive));
    EXPECT_NO_THROW(s.Initialize(h.Pic_Main, nullptr, &h.sps, &h.spsSuBul, 0, kNormal, kActive));
    // The Frame would raise error 1 if it were checked first. No error here means that a missing
    // object ends Initialize before the container's type is looked at.
    EXPECT_NO_THROW(s.Initialize(&h.Fra, &h.mHSplit, nullptr, &h.spsSuBul, 0, kNormal, kActive));
    s.SplitPosition(4000);
    EXPECT_EQ(s.Get_SplitPosition(), 0);
    EXPECT_TRUE(h.Pic_Main.Resize.Empty());
}

TEST_F(SplitterBars, ClearAndDestructionUnhook) {
    StockArrangement();
    EXPECT_FALSE(h.Pic_Main.Resize.Empty());
    split->Clear();
    EXPECT_TRUE(h.Pic_Main.Resize.Empty());
    EXPECT_TRUE(h.mHSplit.MouseDown.Empty());
    h.Pic_Main.Move(0, 0, 12000, 7000);
    // The container is 12000 wide by now, yet the pane keeps the 2395 of the last layout.
    EXPECT_EQ(h.spsSuBul.Width(), 10000 - 7470 - 135);  // no longer laid out
    EXPECT_EQ(split->Get_SplitPosition(), 0);

    // Initialize again after Clear: margins are back to 0.
    split->Initialize(h.Pic_Main, &h.mHSplit, &h.sps, &h.spsSuBul, 0, kNormal, kActive);
    split->SplitPosition(6000);
    // Without margins the left pane starts at 0, 0 and is 6000 - 15 = 5985 wide. Its height is the
    // container's full 7000 from the Move above.
    EXPECT_EQ(At(h.sps), (Rect{0, 0, 5985, 7000}));
    split.reset();
    EXPECT_TRUE(h.Pic_Main.Resize.Empty());
    EXPECT_TRUE(h.mHSplit.Paint.Empty());

    vsplit = std::make_unique<CSplitVertical>();
    vsplit->Initialize(v, &v.mVSplit, &v.Pic, &v.ARV, -1, kNormal, kActive);
    EXPECT_FALSE(v.Resize.Empty());
    vsplit.reset();
    EXPECT_TRUE(v.Resize.Empty());
    EXPECT_TRUE(v.GotFocus.Empty());
}

TEST_F(SplitterBars, InitializeAgainKeepsTheSettings) {
    StockArrangement();
    split->Initialize(h.Pic_Main, &h.mHSplit, &h.sps, &h.spsSuBul, 0, kNormal, kActive);
    // A second handler would lay everything out twice for one resize.
    EXPECT_EQ(h.Pic_Main.Resize.Count(), 1u);  // attached once
    h.Pic_Main.Move(0, 0, 12000, 7000);
    // The width of 7425 needs both the old margin of 30 and the old position of 7470, so neither
    // was reset, in contrast to Initialize after Clear.
    EXPECT_EQ(At(h.sps), (Rect{30, 30, 7425, 6940}));
}

}  // namespace

// A splitter kept longer than the form it divides (declared before the
// controls, or held elsewhere) lets go of the form's events without touching
// them: its links find them gone.
TEST_F(SplitterBars, ASplitterThatOutlivesItsFormLetsGoSafely) {
    // Declared outside the block so that it is still alive when local and its controls are
    // destroyed at the closing brace.
    auto longLived = std::make_unique<CSplitVertical>();
    {
        Frm_SplitV local;
        local.Show();
        longLived->Initialize(local, &local.mVSplit, &local.Pic, &local.ARV, 0, kNormal, kActive);
        local.Move(0, 0, 9000, 8000);  // the links work while the form lives
        // No margins were set, so the lower pane reaches the form's bottom edge; this shows that
        // the Resize link ran for the new height.
        EXPECT_EQ(local.ARV.Top() + local.ARV.Height(), 8000);
        local.DropSilently();
    }
    // Clear runs when the controls are already destroyed, and the destructor follows on the
    // cleared splitter. Neither may reach through a pointer to the old form.
    longLived->Clear();
    longLived.reset();
}
