// Key strokes of the window system as the runtime's handlers expect them.
#include <gtest/gtest.h>

#include "platform/forms/keys.h"
#include "platform/forms/qt/convert.h"

namespace {

using namespace forms;
using formsqt::KeyStroke;
using formsqt::TranslateKey;

// Checks how TranslateKey turns a Qt key, its modifiers and its text into a key code and a shift
// mask. A table of strokes runs through one loop, which also sends code and mask back through
// KeyCharOf to see that they give the typed character. A stroke that has a code carries no text; a
// character without a key has code 0 and comes as text instead.
struct Case {
    const char* what;
    int qtKey;
    Qt::KeyboardModifiers mods;
    QString text;
    // The mask joins Shift, Ctrl and Alt by OR; the keypad modifier changes the code at most and
    // never shows up here.
    int code, shift;
};

TEST(QtKeyCodes, KeysGetTheCodesAndShiftMaskOfTheSystem) {
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // Digits of the row and of the numpad have the same Qt key and text; only KeypadModifier tells
    // them apart, so both kinds are listed.
    const Case cases[] = {
        {"F1", Qt::Key_F1, none, "", vbKeyF1, 0},
        {"F4", Qt::Key_F4, none, "", vbKeyF4, 0},
        {"F8", Qt::Key_F8, none, "", vbKeyF8, 0},
        {"Shift+F2", Qt::Key_F2, Qt::ShiftModifier, "", vbKeyF2, vbShiftMask},
        {"Alt+X", Qt::Key_X, Qt::AltModifier, "x", vbKeyX, vbAltMask},
        {"Alt+Shift+D", Qt::Key_D, Qt::AltModifier | Qt::ShiftModifier, "D", vbKeyD, vbAltMask | vbShiftMask},
        {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, "\x03", vbKeyC, vbCtrlMask},
        {"letter", Qt::Key_A, none, "a", vbKeyA, 0},
        {"capital", Qt::Key_A, Qt::ShiftModifier, "A", vbKeyA, vbShiftMask},
        {"digit row", Qt::Key_7, none, "7", vbKey7, 0},
        {"numpad 0", Qt::Key_0, Qt::KeypadModifier, "0", vbKeyNumpad0, 0},
        {"numpad 5", Qt::Key_5, Qt::KeypadModifier, "5", vbKeyNumpad5, 0},
        {"numpad 9", Qt::Key_9, Qt::KeypadModifier, "9", vbKeyNumpad9, 0},
        {"numpad +", Qt::Key_Plus, Qt::KeypadModifier, "+", vbKeyAdd, 0},
        {"numpad -", Qt::Key_Minus, Qt::KeypadModifier, "-", vbKeySubtract, 0},
        {"numpad *", Qt::Key_Asterisk, Qt::KeypadModifier, "*", vbKeyMultiply, 0},
        {"numpad Enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", vbKeyReturn, 0},
        {"numpad Home without NumLock", Qt::Key_Home, Qt::KeypadModifier, "", vbKeyHome, 0},
        {"main -", Qt::Key_Minus, none, "-", 189, 0},
        {"main + (Shift and =)", Qt::Key_Plus, Qt::ShiftModifier, "+", 187, vbShiftMask},
        {"Ctrl+-", Qt::Key_Minus, Qt::ControlModifier, "", 189, vbCtrlMask},
        {"Enter", Qt::Key_Return, none, "\r", vbKeyReturn, 0},
        {"Escape", Qt::Key_Escape, none, "\x1b", vbKeyEscape, 0},
        {"Backspace", Qt::Key_Backspace, none, "\b", vbKeyBack, 0},
        {"Delete", Qt::Key_Delete, none, "\x7f", vbKeyDelete, 0},
        {"Tab", Qt::Key_Tab, none, "\t", vbKeyTab, 0},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, "", vbKeyTab, vbShiftMask},
        {"Space", Qt::Key_Space, none, " ", vbKeySpace, 0},
        {"Down", Qt::Key_Down, none, "", vbKeyDown, 0},
        {"Shift alone", Qt::Key_Shift, Qt::ShiftModifier, "", vbKeyShift, vbShiftMask},
        {"Hangul key", Qt::Key_Hangul, none, "", 21, 0},
    };
    for (const auto& c : cases) {
        KeyStroke k = TranslateKey(c.qtKey, c.mods, c.text);
        // EXPECT lets the loop go on after a failing row, and the row's name in the message tells
        // which one it was.
        EXPECT_EQ(k.code, c.code) << c.what;
        EXPECT_EQ(k.shift, c.shift) << c.what;
        EXPECT_TRUE(k.text.isEmpty()) << c.what;
        // What the key types agrees with what the window system typed.
        if (c.text.size() == 1 && c.text[0].unicode() >= 0x20 && c.text[0].unicode() < 0x7F &&
            !(c.mods & Qt::AltModifier)) {
            // For example, Shift with the = key gives 187 and vbShiftMask, which must come back as
            // "+". Empty texts, control characters such as the "\x03" of Ctrl+C, the "\x7f" of
            // Delete, and strokes with Alt are left out.
            EXPECT_EQ(KeyCharOf(k.code, k.shift), c.text[0].unicode()) << c.what;
        }
    }
}

TEST(QtKeyCodes, CharactersWithoutAKeyComeAsText) {
    // 0x3131 is the Unicode value of the letter itself, passed as the key.
    KeyStroke k = TranslateKey(0x3131, Qt::NoModifier, QString::fromUtf8("ㄱ"));
    EXPECT_EQ(k.code, 0);
    EXPECT_EQ(k.text, QString::fromUtf8("ㄱ"));
    // Unknown keys (volume...) are no key of the runtime.
    EXPECT_EQ(TranslateKey(Qt::Key_VolumeUp, Qt::NoModifier, "").code, 0);
}

}  // namespace
