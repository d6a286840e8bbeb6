/*
 * Keeps the looks of picture boxes and the end points of lines on top of what Control keeps.
 * Setters go through SetProp with the property concerned, and a design is saved and restored by
 * copying the whole state struct after Control has done its own part.
 */
#include "platform/forms/controls.h"

#include <algorithm>
#include <cmath>

#include "platform/forms/error.h"

namespace forms {

// ---------------------------------------------------------------------------
// PictureBox, Line

PictureBox::PictureBox(Form* owner, std::string name, Geometry g, const Design& d)
    : Control(owner, ControlKind::PictureBox, std::move(name), g, d) {
    if (d.borderStyle) s_.borderStyle = *d.borderStyle;
    if (d.appearance) s_.appearance = *d.appearance;
    autoRedraw_ = d.autoRedraw;
}

void PictureBox::SetBorderStyle(int b) {
    if (b < 0 || b > 1) Raise(kErrInvalidPropertyValue);
    // The border takes room from the inside, so the inner size changes though the outer one does
    // not.
    if (SetProp(s_.borderStyle, b, Prop::BorderStyle)) Resize();
}

void PictureBox::SetAppearance(int a) {
    if (a < 0 || a > 1) Raise(kErrInvalidPropertyValue);
    SetProp(s_.appearance, a, Prop::Appearance);
}

double PictureBox::Border() const {
    if (s_.borderStyle == 0) return 0;
    return s_.appearance == 1 ? 2.0 * kTwipsPerPixel : 1.0 * kTwipsPerPixel;
}

// A box narrower than its two borders has an inner width of 0, not a negative one.
double PictureBox::ScaleWidth() const { return std::max(0.0, Width() - 2 * Border()); }
double PictureBox::ScaleHeight() const { return std::max(0.0, Height() - 2 * Border()); }
double PictureBox::InsetX() const { return Border(); }
double PictureBox::InsetY() const { return Border(); }

void PictureBox::SaveDesign() {
    Control::SaveDesign();
    // The live flag is kept outside s_, so it must be copied in before s_ becomes the design.
    s_.autoRedraw = autoRedraw_;
    design_ = s_;
}

void PictureBox::RestoreDesign() {
    Control::RestoreDesign();
    s_ = design_;
    autoRedraw_ = s_.autoRedraw;
    drawing_.clear();
}

// The geometry given holds two end points, not a size: {100, 500, 400, 300} runs from (100, 500)
// to (400, 300), and Control gets the box at (100, 300), 300 wide and 200 high.
Line::Line(Form* owner, std::string name, Geometry g, const Design& d)
    : Control(owner, ControlKind::Line, std::move(name),
              {std::min(g.Left, g.Width), std::min(g.Top, g.Height), std::abs(g.Width - g.Left),
               std::abs(g.Height - g.Top)},
              d) {
    s_.x1 = g.Left;
    s_.y1 = g.Top;
    s_.x2 = g.Width;
    s_.y2 = g.Height;
    if (d.fore) s_.color = *d.fore;
}

void Line::SetPoints(double x1, double y1, double x2, double y2) {
    s_ = {x1, y1, x2, y2, s_.color, s_.width};
    Control::Move(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1));
    // Turning a line to the other diagonal leaves its box the same, so the change is reported here
    // whatever Move finds.
    Changed(Prop::Geometry);
}

void Line::SetBorderColor(Color c) { SetProp(s_.color, c, Prop::ForeColor); }

void Line::SetBorderWidth(int w) {
    if (w < 1) Raise(kErrInvalidPropertyValue);
    SetProp(s_.width, w, Prop::BorderStyle);
}

void Line::SaveDesign() {
    Control::SaveDesign();
    design_ = s_;
}

void Line::RestoreDesign() {
    Control::RestoreDesign();
    s_ = design_;
}

}  // namespace forms
