#pragma once
// Pieces the form runtime shares among its own files; screens never include
// this header.
#include "platform/forms/form.h"

namespace forms {

// 'a'..'z' to upper case; every other character as it is (access keys,
// typing into a drop-down list).
inline char32_t UpperAscii(char32_t c) { return (c >= U'a' && c <= U'z') ? c - 32 : c; }

namespace detail {

// The form's hooks that only the runtime (activation) and the input layer
// (keys, clicks, focus) call; they are not part of a screen's Form.
struct FormHooks {
    static bool FocusTo(Form& f, Control* c) { return f.FocusTo(c); }
    static void FocusNext(Form& f, bool backwards) { f.FocusNext(backwards); }
    static void FireKeyDown(Form& f, int& keyCode, int shift) { f.FireKeyDown(keyCode, shift); }
    static void FireKeyPress(Form& f, int& keyAscii) { f.FireKeyPress(keyAscii); }
    static void FireKeyUp(Form& f, int& keyCode, int shift) { f.FireKeyUp(keyCode, shift); }
    static void FirePaint(Form& f) { f.FirePaint(); }
    static void FireClick(Form& f) { f.FireClick(); }
    static void FireDblClick(Form& f) { f.FireDblClick(); }
    static void FireMouse(Form& f, int which, int button, int shift, double x, double y) {
        f.FireMouse(which, button, shift, x, y);
    }
    static void FireActivate(Form& f) { f.FireActivate(); }
    static void FireDeactivate(Form& f) { f.FireDeactivate(); }
};

}  // namespace detail

}  // namespace forms
