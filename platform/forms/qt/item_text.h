#pragma once
// Captions the style draws on controls (a combo box's current item, a
// button's caption, a label's text), drawn from a laid-out text kept per
// text and font. The painter's own text drawing lays out and shapes its
// text at every paint; these captions are the same paint after paint.
#include <QPalette>
#include <QRect>
#include <QString>

class QPainter;

namespace formsqt {

// Draws `text` in `rect` with `flags` in the pen of `role` in `pal`, in the
// same pixels as the painter's own drawText with those flags, for one line
// of plain text (no tab, no line break, no access key '&', no space at
// either end) in an enabled control drawn left to right. Answers false,
// drawing nothing, for anything else: the style draws it.
bool DrawKeptItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal, bool enabled,
                      const QString& text, QPalette::ColorRole role);

// For the tests: whether captions are drawn from kept layouts (they are
// unless told otherwise), and how many were laid out and drawn so far.
void KeepItemTexts(bool keep);
int ItemTextsLaidOut();
int ItemTextsDrawnKept();

// For the tests: whether push buttons over one flat colour show from kept
// pictures (they do unless told otherwise), and how many were shown so.
void KeepButtonPictures(bool keep);
int ButtonPicturesShown();
// The same for frames (a grid's, a picture box's): their edges over one
// flat colour, or whose pixels cover whatever lies beneath, from kept
// pictures; and how many edges were drawn through the style.
void KeepFramePictures(bool keep);
int FramePicturesShown();
int FrameEdgesDrawn();
// The same for a grid's corners: the one between its scroll bars and the
// one above its row headers; and how many were drawn through the style.
void KeepCornerPictures(bool keep);
int CornerPicturesShown();
int CornersDrawn();

}  // namespace formsqt
