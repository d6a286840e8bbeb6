#pragma once
// Text boxes draw their box (the base and the rounded frame) from a kept
// picture. Through the style, the frame's rounded outline is rasterized
// with smoothing at every paint, which costs several times the text it
// frames; the till repaints its barcode box at every scan. The picture
// holds the pixels that come out the same whatever lies beneath the box;
// its left and right edges, whose rounded corners blend with what lies
// beneath, are drawn through the style at each paint, so the box shows
// exactly the pixels the style draws. A box over one flat colour (most are:
// the form's background) is shown whole from a picture drawn over that
// colour at the same place.
#include <functional>

class QPainter;
class QStyleOption;
class QWidget;

namespace formsqt {

// Draws the box of text box `widget` from a kept picture when it can,
// answering false when the caller must draw it through the style (not a
// text box, a painter that scales or blends, a picture that would not show
// the same pixels). `direct` draws it through the style on a painter.
bool DrawKeptTextBoxPanel(const QStyleOption* option, QPainter* painter, const QWidget* widget,
                          const std::function<void(QPainter*)>& direct);

// For the tests: whether text boxes use kept pictures (they do unless told
// otherwise), how many pictures were drawn through the style so far, and
// how many boxes were shown from a kept picture.
void KeepTextBoxPanels(bool keep);
int TextBoxPanelsDrawn();
int TextBoxPanelsShownKept();
// Boxes over one flat colour shown whole from a picture (their edges too).
int TextBoxPanelsShownWhole();

}  // namespace formsqt
