/*
 * Translates between the forms' values and Qt's: lengths, colours, fonts, cursors, captions, text
 * positions and key presses. Most functions stand alone and keep no state; the font substitutes
 * are the exception, registered once for the whole program and relied on by fonts that ToQFont
 * makes under Windows names. Key translation is the longest path: it tries the keypad, then named
 * keys, then the typed text, then the bare key, and the first match wins.
 */
#include "platform/forms/qt/convert.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QPalette>
#include <QWidget>

#include "platform/forms/keys.h"

namespace formsqt {

// Rounds to the nearest pixel, halves away from zero, so a negative offset gets the same size as
// its positive twin.
int Px(double twips) { return static_cast<int>(std::lround(twips / forms::kTwipsPerPixel)); }

// Red is in the lowest byte and blue in the third, the reverse of the usual RRGGBB: 0xFF8000 gives
// red 0, green 128, blue 255.
QColor ToQColor(forms::Color c) {
    if (!forms::IsSystemColor(c))
        return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                      static_cast<int>((c >> 16) & 0xFF));
    const QPalette pal = QApplication::palette();
    // For a system colour the low byte is an index, not red: 0x0F gives the button face. The
    // palette is read at each call, so a colour converted earlier does not follow a later palette
    // change. Unlisted indices get the window colour.
    switch (c & 0xFF) {
        case 0: return pal.color(QPalette::Mid);              // scroll bars
        case 1: return pal.color(QPalette::Dark);             // desktop
        case 2: return pal.color(QPalette::Highlight);        // active caption
        case 3: return pal.color(QPalette::Mid);              // inactive caption
        case 4: return pal.color(QPalette::Window);           // menu
        case 5: return pal.color(QPalette::Base);             // window background
        case 6: return pal.color(QPalette::Shadow);           // window frame
        case 7: return pal.color(QPalette::WindowText);       // menu text
        case 8: return pal.color(QPalette::Text);             // window text
        case 9: return pal.color(QPalette::HighlightedText);  // caption text
        case 10:
        case 11: return pal.color(QPalette::Midlight);  // borders
        case 12: return pal.color(QPalette::Dark);      // application workspace
        case 13: return pal.color(QPalette::Highlight);
        case 14: return pal.color(QPalette::HighlightedText);
        case 15: return pal.color(QPalette::Button);                    // button face
        case 16: return pal.color(QPalette::Mid);                       // button shadow
        case 17: return pal.color(QPalette::Disabled, QPalette::Text);  // gray text
        case 18: return pal.color(QPalette::ButtonText);
        case 19: return pal.color(QPalette::WindowText);  // inactive caption text
        case 20: return pal.color(QPalette::Light);       // 3D highlight
        case 21: return pal.color(QPalette::Shadow);      // 3D dark shadow
        case 22: return pal.color(QPalette::Midlight);    // 3D light
        case 23: return pal.color(QPalette::ToolTipText);
        case 24: return pal.color(QPalette::ToolTipBase);
        default: return pal.color(QPalette::Window);
    }
}

void InstallFontSubstitutes() {
    // The initialiser of a static runs once, so calling this again costs nothing and adds no names
    // twice.
    static const bool done = [] {
        // The system's screens name Windows fonts; Debian's Nanum fonts draw
        // the same Hangul: gothic for gulim and dotum, the fixed-pitch gothic
        // for their "-che" forms, myeongjo for batang and gungsuh.
        const char* gothic[] = {"굴림", "돋움", "새굴림", "맑은 고딕", "Gulim", "Dotum", "Malgun Gothic"};
        const char* coding[] = {"굴림체", "돋움체", "GulimChe", "DotumChe"};
        const char* myeongjo[] = {"바탕", "바탕체", "궁서", "궁서체", "Batang", "BatangChe", "Gungsuh", "GungsuhChe"};
        for (const char* name : gothic) QFont::insertSubstitutions(Q(name), {"NanumGothic", "NanumBarunGothic"});
        for (const char* name : coding) QFont::insertSubstitutions(Q(name), {"NanumGothicCoding", "NanumGothic"});
        for (const char* name : myeongjo) QFont::insertSubstitutions(Q(name), {"NanumMyeongjo", "NanumGothic"});
        // Latin faces of Windows that screens may name, with Hangul fallback.
        const char* latin[] = {"verdana", "Verdana", "Tahoma", "Arial", "MS Sans Serif"};
        for (const char* name : latin) QFont::insertSubstitutions(Q(name), {"DejaVu Sans", "NanumGothic"});
        return true;
    }();
    (void)done;
}

int FontPixels(double points) {
    // A point is 1/72 inch, so at 96 dots per inch 9 points would make 12 pixels. The floor of 1
    // matters because Qt refuses a pixel size of 0 or less.
    return std::max(1, static_cast<int>(std::lround(points * kDesignDpi / 72.0)));
}

QFont ToQFont(const forms::Font& f) {
    // An unnamed font becomes one of the names InstallFontSubstitutes covers, so it still finds a
    // face with Hangul where that Windows font is absent.
    QFont q(Q(f.Name.empty() ? std::string("굴림") : f.Name));
    // Set in pixels, not points, so that the text keeps its size against the laid-out controls
    // whatever the screen's resolution. A size of 0 or less counts as 9 points.
    q.setPixelSize(FontPixels(f.Size > 0 ? f.Size : 9));
    q.setBold(f.Bold);
    q.setItalic(f.Italic);
    q.setUnderline(f.Underline);
    q.setStrikeOut(f.Strikethrough);
    return q;
}

// On false, `shape` is left as it was, so callers must look at the answer before using it.
bool CursorShapeOf(int pointer, Qt::CursorShape& shape) {
    switch (pointer) {
        case forms::vbArrow: shape = Qt::ArrowCursor; return true;
        case forms::vbCrosshair: shape = Qt::CrossCursor; return true;
        case forms::vbIbeam: shape = Qt::IBeamCursor; return true;
        case forms::vbSizePointer: shape = Qt::SizeAllCursor; return true;
        case forms::vbSizeNESW: shape = Qt::SizeBDiagCursor; return true;
        case forms::vbSizeNS: shape = Qt::SizeVerCursor; return true;
        case forms::vbSizeNWSE: shape = Qt::SizeFDiagCursor; return true;
        case forms::vbSizeWE: shape = Qt::SizeHorCursor; return true;
        case forms::vbUpArrow: shape = Qt::UpArrowCursor; return true;
        case forms::vbHourglass: shape = Qt::WaitCursor; return true;
        case forms::vbNoDrop: shape = Qt::ForbiddenCursor; return true;
        case 13: shape = Qt::BusyCursor; return true;  // arrow and hourglass
        case 14: shape = Qt::WhatsThisCursor; return true;
        case 15: shape = Qt::SizeAllCursor; return true;
        default: return false;
    }
}

// Drops single ampersands and turns a doubled one into a literal one: "&Save && E&xit" becomes
// "Save & Exit". A lone ampersand at the end is dropped too.
QString WithoutAccessMarks(const QString& caption) {
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (i + 1 < caption.size() && caption[i + 1] == u'&') {
                out += u'&';
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return out;
}

// QString counts UTF-16 units, in which a character beyond U+FFFF takes two. In "a😀b" code point 2
// is unit 3: one step for the letter, two for the pair. A count past the end gives the length, a
// negative one gives 0.
int Utf16Index(const QString& s, int codePoints) {
    qsizetype i = 0;
    for (int n = 0; i < s.size() && n < codePoints; ++n) i += (s[i].isHighSurrogate() && i + 1 < s.size()) ? 2 : 1;
    return static_cast<int>(i);
}

// The reverse of Utf16Index. An index inside a surrogate pair counts the whole pair: in "a😀b" both
// unit 2 and unit 3 give 2.
int CodePointIndex(const QString& s, int utf16) {
    int n = 0;
    for (qsizetype i = 0; i < s.size() && i < utf16; ++n) i += (s[i].isHighSurrogate() && i + 1 < s.size()) ? 2 : 1;
    return n;
}

int ShiftMask(Qt::KeyboardModifiers m) {
    int mask = 0;
    if (m & Qt::ShiftModifier) mask |= forms::vbShiftMask;
    if (m & Qt::ControlModifier) mask |= forms::vbCtrlMask;
    if (m & Qt::AltModifier) mask |= forms::vbAltMask;
    return mask;
}

namespace {

// Qt gives a keypad digit the same key as the one in the top row and tells them apart only by
// KeypadModifier, so the caller must test that first. Keypad 7 gives 96 + 7 = 103; 0 means the key
// has no code of its own here.
int KeypadCode(int qtKey) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return forms::vbKeyNumpad0 + (qtKey - Qt::Key_0);
    switch (qtKey) {
        case Qt::Key_Asterisk: return forms::vbKeyMultiply;
        case Qt::Key_Plus: return forms::vbKeyAdd;
        case Qt::Key_Minus: return forms::vbKeySubtract;
        case Qt::Key_Period:
        case Qt::Key_Comma: return forms::vbKeyDecimal;
        case Qt::Key_Slash: return forms::vbKeyDivide;
        default: return 0;
    }
}

int NamedKeyCode(int qtKey) {
    // Both sides number the function keys in sequence, so the offset carries over: F5 is vbKeyF1 +
    // 4.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return forms::vbKeyF1 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
        case Qt::Key_Backspace: return forms::vbKeyBack;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return forms::vbKeyTab;
        case Qt::Key_Clear: return forms::vbKeyClear;
        case Qt::Key_Return:
        case Qt::Key_Enter: return forms::vbKeyReturn;
        case Qt::Key_Shift: return forms::vbKeyShift;
        case Qt::Key_Control: return forms::vbKeyControl;
        case Qt::Key_Alt: return forms::vbKeyMenu;
        case Qt::Key_Pause: return forms::vbKeyPause;
        case Qt::Key_CapsLock: return forms::vbKeyCapital;
        case Qt::Key_Hangul: return 21;        // the Hangul/English key
        case Qt::Key_Hangul_Hanja: return 25;  // the Hanja key
        case Qt::Key_Escape: return forms::vbKeyEscape;
        case Qt::Key_Space: return forms::vbKeySpace;
        case Qt::Key_PageUp: return forms::vbKeyPageUp;
        case Qt::Key_PageDown: return forms::vbKeyPageDown;
        case Qt::Key_End: return forms::vbKeyEnd;
        case Qt::Key_Home: return forms::vbKeyHome;
        case Qt::Key_Left: return forms::vbKeyLeft;
        case Qt::Key_Up: return forms::vbKeyUp;
        case Qt::Key_Right: return forms::vbKeyRight;
        case Qt::Key_Down: return forms::vbKeyDown;
        case Qt::Key_Insert: return forms::vbKeyInsert;
        case Qt::Key_Delete: return forms::vbKeyDelete;
        default: return 0;
    }
}

}  // namespace

// The order of the steps matters: keypad keys must be caught before their digits are taken for
// ordinary ones, and named keys before their text is looked at, since Space, for one, also types a
// character.
KeyStroke TranslateKey(int qtKey, Qt::KeyboardModifiers mods, const QString& text) {
    const int mask = ShiftMask(mods);
    const bool plain = (mask & (forms::vbCtrlMask | forms::vbAltMask)) == 0;
    // The numeric keypad has key codes of its own (digits 96..105, + 107, - 109).
    if (mods & Qt::KeypadModifier) {
        // Keypad keys without a code here, such as Enter, or Home with Num Lock off, go on to the
        // named keys.
        if (int code = KeypadCode(qtKey)) return {code, mask, {}};
    }
    if (int code = NamedKeyCode(qtKey)) {
        int shift = mask;
        // Qt reports Shift+Tab as a key of its own, Backtab; here it becomes Tab, with Shift set
        // even if the modifiers lack it.
        if (qtKey == Qt::Key_Backtab) shift |= forms::vbShiftMask;
        return {code, shift, {}};
    }
    // A printable character: the key that types it on the layout the system
    // expects, so that KeyDown and KeyPress agree with what was typed.
    if (plain && text.size() == 1 && text[0].unicode() >= 0x20 && text[0].unicode() < 0x7F) {
        int code = 0, shift = 0;
        // The shift state comes from the lookup, not from the modifiers held.
        if (forms::KeyStrokeOf(text[0].unicode(), code, shift)) return {code, shift, {}};
    }
    // Text beyond ASCII, such as a Hangul syllable, has no key code: the stroke carries the text
    // itself, with code 0.
    if (plain && !text.isEmpty() && text[0].unicode() >= 0x80 && text[0].isPrint()) return {0, 0, text};
    // Reached mostly with Ctrl or Alt held, when the text is no guide. Qt's codes for letters and
    // digits are their ASCII codes, so Ctrl+C gives 67 with the Ctrl mask.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return {qtKey, mask, {}};
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return {qtKey, mask, {}};
    if (qtKey >= 0x20 && qtKey < 0x7F) {
        // Punctuation with Ctrl or Alt: the key that carries the character.
        int code = 0, shift = 0;
        // Shift is added if the character needs it, while the Ctrl or Alt held stays in the mask.
        if (forms::KeyStrokeOf(static_cast<char32_t>(qtKey), code, shift)) return {code, mask | shift, {}};
    }
    return {};
}

void SetPalette(QWidget* w, const QPalette& pal) {
    const QPalette& now = w->palette();
    // Equal colours are not enough: the resolve mask tells which ones were set on the widget
    // itself and which it inherits, and comparing palettes leaves it out. Skipping a palette that
    // changes nothing spares the widget and its children a palette change event and a repaint.
    if (pal == now && pal.resolveMask() == now.resolveMask()) return;
    w->setPalette(pal);
}

}  // namespace formsqt
