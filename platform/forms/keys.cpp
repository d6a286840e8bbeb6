/*
 * Translates between key strokes and the characters they type, and between UTF-8 and code points.
 * The input layer decodes text with DecodeUtf8, asks KeyStrokeOf for the stroke of each character
 * and lets KeyCharOf turn that stroke back into the character for KeyPress. Both directions read
 * the same two tables, so a change to an entry keeps them in step. Nothing here holds state.
 */
#include "platform/forms/keys.h"

namespace forms {

// ---------------------------------------------------------------------------
// Keys and characters

namespace {

// One punctuation key: its key code and the characters it types without and with Shift, paired as
// on a US keyboard.
struct OemKey {
    int key;
    char plain, shifted;
};
// clang-format off
constexpr OemKey kOem[] = {
    {186, ';', ':'}, {187, '=', '+'}, {188, ',', '<'}, {189, '-', '_'}, {190, '.', '>'},
    {191, '/', '?'}, {192, '`', '~'}, {219, '[', '{'}, {220, '\\', '|'}, {221, ']', '}'},
    {222, '\'', '"'},
};
// clang-format on
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

}  // namespace

int KeyCharOf(int keyCode, int shift) {
    // Alt is tested before Ctrl, and Ctrl before Shift, so Ctrl+Shift+C still types the control
    // character 67 - 65 + 1 = 3.
    if (shift & vbAltMask) return 0;
    bool sh = shift & vbShiftMask;
    if (shift & vbCtrlMask) {
        if (keyCode >= vbKeyA && keyCode <= vbKeyZ) return keyCode - vbKeyA + 1;
        return 0;
    }
    // Letter codes equal upper-case ASCII, and adding 32 gives the lower case: 65 becomes 97.
    if (keyCode >= vbKeyA && keyCode <= vbKeyZ) return sh ? keyCode : keyCode + 32;
    // The table is indexed by digit, so Shift+2 yields '@', its entry 2.
    if (keyCode >= vbKey0 && keyCode <= vbKey9) return sh ? kShiftedDigits[keyCode - vbKey0] : keyCode;
    // Shift makes no difference on the number pad: 101 types '5' either way.
    if (keyCode >= vbKeyNumpad0 && keyCode <= vbKeyNumpad9) return '0' + keyCode - vbKeyNumpad0;
    switch (keyCode) {
        case vbKeyMultiply: return '*';
        case vbKeyAdd: return '+';
        case vbKeySubtract: return '-';
        case vbKeyDecimal: return '.';
        case vbKeyDivide: return '/';
        case vbKeySpace: return ' ';
        case vbKeyReturn: return 13;
        case vbKeyEscape: return 27;
        case vbKeyBack: return 8;
        default: break;
    }
    for (const auto& o : kOem)
        if (o.key == keyCode) return sh ? o.shifted : o.plain;
    return 0;
}

bool KeyStrokeOf(char32_t ch, int& keyCode, int& shift) {
    // Reset first, so it is 0 even when the function returns false; keyCode is then left
    // untouched.
    shift = 0;
    if (ch >= U'a' && ch <= U'z') {
        keyCode = static_cast<int>(ch) - 32;
        return true;
    }
    if (ch >= U'A' && ch <= U'Z') {
        keyCode = static_cast<int>(ch);
        shift = vbShiftMask;
        return true;
    }
    if (ch >= U'0' && ch <= U'9') {
        keyCode = static_cast<int>(ch);
        return true;
    }
    switch (ch) {
        case U' ': keyCode = vbKeySpace; return true;
        // Both line-end characters map to Return, so a "\r\n" in typed text presses it twice.
        case U'\r':
        case U'\n': keyCode = vbKeyReturn; return true;
        case U'\t': keyCode = vbKeyTab; return true;
        case U'\b': keyCode = vbKeyBack; return true;
        case 27: keyCode = vbKeyEscape; return true;
        default: break;
    }
    // Exactly ten entries are compared, which leaves out the string's terminating zero. '%' is
    // entry 5 and gives key 53 with Shift. '*' is found here as Shift+8, so the number pad's key
    // is not used for it.
    for (int d = 0; d < 10; ++d)
        if (ch == static_cast<char32_t>(kShiftedDigits[d])) {
            keyCode = vbKey0 + d;
            shift = vbShiftMask;
            return true;
        }
    for (const auto& o : kOem) {
        if (ch == static_cast<char32_t>(o.plain)) {
            keyCode = o.key;
            return true;
        }
        if (ch == static_cast<char32_t>(o.shifted)) {
            keyCode = o.key;
            shift = vbShiftMask;
            return true;
        }
    }
    return false;
}

std::string Utf8Of(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+AC00 becomes EA B0 80: the top 4 bits go into the lead byte, then 6 bits into each of
        // the two that follow.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

std::u32string DecodeUtf8(const std::string& s) {
    std::u32string out;
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        char32_t cp;
        size_t n;
        if (b < 0x80) {
            cp = b;
            n = 1;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            n = 2;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            n = 3;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07;
            n = 4;
        } else {
            // A stray continuation byte, or a lead byte of F8 and above, gives one replacement
            // character and costs one byte.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the reads below inside the string. A sequence cut off at the end yields a single
        // replacement character for all that remains.
        if (i + n > s.size()) {
            out.push_back(0xFFFD);
            break;
        }
        bool ok = true;
        for (size_t k = 1; k < n; ++k) {
            auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips only the lead byte, so a valid character after it survives: C3 41 decodes to
            // U+FFFD and 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += n;
    }
    return out;
}

std::string EncodeUtf8(const std::u32string& s) {
    std::string out;
    // Malformed input does not survive a round trip, as its replacement characters are written out
    // as EF BF BD.
    for (char32_t c : s) out += Utf8Of(c);
    return out;
}

}  // namespace forms
