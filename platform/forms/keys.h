#pragma once
// Key codes and shift masks as the runtime delivers them to KeyDown/KeyUp,
// and the character a key stroke types (KeyPress).
#include <string>

namespace forms {

constexpr int vbKeyLButton = 1;
constexpr int vbKeyRButton = 2;
constexpr int vbKeyCancel = 3;
constexpr int vbKeyBack = 8;
constexpr int vbKeyTab = 9;
constexpr int vbKeyClear = 12;
constexpr int vbKeyReturn = 13;
constexpr int vbKeyShift = 16;
constexpr int vbKeyControl = 17;
constexpr int vbKeyMenu = 18;
constexpr int vbKeyPause = 19;
constexpr int vbKeyCapital = 20;
constexpr int vbKeyEscape = 27;
constexpr int vbKeySpace = 32;
constexpr int vbKeyPageUp = 33;
constexpr int vbKeyPageDown = 34;
constexpr int vbKeyEnd = 35;
constexpr int vbKeyHome = 36;
constexpr int vbKeyLeft = 37;
constexpr int vbKeyUp = 38;
constexpr int vbKeyRight = 39;
constexpr int vbKeyDown = 40;
constexpr int vbKeyInsert = 45;
constexpr int vbKeyDelete = 46;
constexpr int vbKey0 = 48;
constexpr int vbKey1 = 49;
constexpr int vbKey2 = 50;
constexpr int vbKey3 = 51;
constexpr int vbKey4 = 52;
constexpr int vbKey5 = 53;
constexpr int vbKey6 = 54;
constexpr int vbKey7 = 55;
constexpr int vbKey8 = 56;
constexpr int vbKey9 = 57;
constexpr int vbKeyA = 65;
constexpr int vbKeyB = 66;
constexpr int vbKeyC = 67;
constexpr int vbKeyD = 68;
constexpr int vbKeyE = 69;
constexpr int vbKeyF = 70;
constexpr int vbKeyG = 71;
constexpr int vbKeyH = 72;
constexpr int vbKeyI = 73;
constexpr int vbKeyJ = 74;
constexpr int vbKeyK = 75;
constexpr int vbKeyL = 76;
constexpr int vbKeyM = 77;
constexpr int vbKeyN = 78;
constexpr int vbKeyO = 79;
constexpr int vbKeyP = 80;
constexpr int vbKeyQ = 81;
constexpr int vbKeyR = 82;
constexpr int vbKeyS = 83;
constexpr int vbKeyT = 84;
constexpr int vbKeyU = 85;
constexpr int vbKeyV = 86;
constexpr int vbKeyW = 87;
constexpr int vbKeyX = 88;
constexpr int vbKeyY = 89;
constexpr int vbKeyZ = 90;
constexpr int vbKeyNumpad0 = 96;
constexpr int vbKeyNumpad1 = 97;
constexpr int vbKeyNumpad2 = 98;
constexpr int vbKeyNumpad3 = 99;
constexpr int vbKeyNumpad4 = 100;
constexpr int vbKeyNumpad5 = 101;
constexpr int vbKeyNumpad6 = 102;
constexpr int vbKeyNumpad7 = 103;
constexpr int vbKeyNumpad8 = 104;
constexpr int vbKeyNumpad9 = 105;
constexpr int vbKeyMultiply = 106;
constexpr int vbKeyAdd = 107;
constexpr int vbKeySeparator = 108;
constexpr int vbKeySubtract = 109;
constexpr int vbKeyDecimal = 110;
constexpr int vbKeyDivide = 111;
constexpr int vbKeyF1 = 112;
constexpr int vbKeyF2 = 113;
constexpr int vbKeyF3 = 114;
constexpr int vbKeyF4 = 115;
constexpr int vbKeyF5 = 116;
constexpr int vbKeyF6 = 117;
constexpr int vbKeyF7 = 118;
constexpr int vbKeyF8 = 119;
constexpr int vbKeyF9 = 120;
constexpr int vbKeyF10 = 121;
constexpr int vbKeyF11 = 122;
constexpr int vbKeyF12 = 123;
// The key code every key stroke carries while the Korean input method is
// composing a syllable.
constexpr int vbKeyImeProcess = 229;

// Shift state of KeyDown/KeyUp and mouse events.
constexpr int vbShiftMask = 1;
constexpr int vbCtrlMask = 2;
constexpr int vbAltMask = 4;

// The character (a Unicode code point, as KeyAscii carries it) that a key
// stroke types, or 0 when it types none: Alt combinations, function and
// movement keys. Ctrl with a letter types the control character 1..26.
int KeyCharOf(int keyCode, int shift);

// The key stroke that types an ASCII character: key code and shift state.
// Returns false for characters no single key stroke types (non-ASCII text is
// typed through the input method, key code vbKeyImeProcess).
bool KeyStrokeOf(char32_t ch, int& keyCode, int& shift);

// UTF-8 helpers shared by the controls.
std::string Utf8Of(char32_t cp);
std::u32string DecodeUtf8(const std::string& s);
std::string EncodeUtf8(const std::u32string& s);

}  // namespace forms
