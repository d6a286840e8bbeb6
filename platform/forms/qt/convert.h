#pragma once
// What the windows need from the runtime's values: pixels from twips,
// colours, fonts, texts and key strokes.
#include <string>

#include <QColor>
#include <QFont>
#include <QString>
#include <Qt>

class QPalette;
class QWidget;

#include "platform/forms/types.h"

namespace formsqt {

// Twips to pixels at the runtime's 15 twips per pixel.
int Px(double twips);

// A colour of the runtime (0x00BBGGRR, or a system colour) as the screen shows it.
QColor ToQColor(forms::Color c);

// The screens were designed at 96 dots an inch (15 twips a pixel): a font of
// 9 points is 12 pixels high there, 14.25 points 19 pixels. The windows draw
// it at that size whatever resolution the display reports, so a caption
// keeps the room its control was given.
constexpr double kDesignDpi = 1440.0 / forms::kTwipsPerPixel;
int FontPixels(double points);

// A font of the runtime. The system's font names ("굴림", "돋움", "굴림체"...)
// resolve to the Korean fonts installed here through the substitution table.
QFont ToQFont(const forms::Font& f);
// Installs that table (once per process).
void InstallFontSubstitutes();

// Gives a widget a palette unless it holds that palette already: a change
// is told to every widget inside it, and a kept window applies the same
// colours at every load.
void SetPalette(QWidget* w, const QPalette& pal);

inline QString Q(const std::string& s) { return QString::fromStdString(s); }
inline std::string S(const QString& s) { return s.toStdString(); }

// The mouse pointer of a MousePointer value; false for the default pointer.
bool CursorShapeOf(int pointer, Qt::CursorShape& shape);

// A caption as a label shows it: "&x" underlines x (here: just x), "&&" is "&".
QString WithoutAccessMarks(const QString& caption);
// Positions in a text counted in characters (code points, as the runtime
// counts them) and in UTF-16 units (as Qt counts them).
int Utf16Index(const QString& s, int codePoints);
int CodePointIndex(const QString& s, int utf16);

// The shift state of the runtime: 1 Shift, 2 Ctrl, 4 Alt.
int ShiftMask(Qt::KeyboardModifiers m);

// A key stroke as the runtime takes it: a key code with its shift state, or
// text that came without a key of its own (a character no key of the
// keyboard layout types; it goes in as the input method's text).
struct KeyStroke {
    int code = 0;  // 0: no key the runtime knows
    int shift = 0;
    QString text;  // set instead of code for such characters
};
KeyStroke TranslateKey(int qtKey, Qt::KeyboardModifiers mods, const QString& text);

}  // namespace formsqt
