#pragma once
// The text of a plain grid cell, drawn from a laid-out text kept per text,
// font, alignment and width. A list shows the same texts paint after paint
// (the repaint after a search, scrolling back), and laying out and shaping a
// text is most of what drawing a cell costs; the item views' own drawing
// lays each text out three times.
#include <QColor>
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

// Paints a plain cell, clipped to it: its background, then its text as
// DrawCellText draws it in `fore`. A cell shown again is shown from a kept
// picture when one shows exactly those pixels (a list shows the same cells
// search after search). Answers false, having painted the background only,
// for a text DrawCellText does not draw.
bool PaintPlainCell(QPainter& p, const QRect& cell, int margin, const QColor& back, const QColor& fore,
                    const QString& text, const QFont& font, Qt::Alignment align);

// Whether the style is asked to draw a cell's row panel when it draws
// nothing there (a cell neither selected nor of an alternate row): the
// table asks at every cell. Skipped unless told otherwise (for the tests).
void SkipBlankRowPanels(bool skip);
bool SkipsBlankRowPanels();

// Texts laid out and kept so far (for the tests).
int CellTextsLaidOut();
// For the tests: whether plain cells are shown from kept pictures (they are
// unless told otherwise), and how many cells were drawn so far (into a
// picture, or straight onto the grid).
void KeepCellPictures(bool keep);
bool KeepCellPicturesOn();
int PlainCellsDrawn();
// Cells shown from the part of their picture within their background (the
// rest filled with it), for the tests.
int PlainCellsShownFramed();

}  // namespace formsqt
