#pragma once
// The text of a plain grid cell, drawn from a laid-out text kept per text,
// font, alignment and width. A list shows the same texts paint after paint
// (the repaint after a search, scrolling back), and laying out and shaping a
// text is most of what drawing a cell costs; the item views' own drawing
// lays each text out three times.
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

namespace formsqt {

// Draws `text` in `cell` where the item views draw an item's text: inside
// `margin` pixels at either side, on one line, at the horizontal alignment
// given, centred vertically, in the painter's pen. Answers false, drawing
// nothing, for a text that does not fit on one line (cut with an ellipsis,
// or of several lines): the style draws those.
bool DrawCellText(QPainter& p, const QRect& cell, int margin, const QString& text, const QFont& font,
                  Qt::Alignment align);

// Texts laid out and kept so far (for the tests).
int CellTextsLaidOut();

}  // namespace formsqt
