#pragma once
// Which keys answer a message box. A barcode reader types a code's keys a few
// milliseconds apart and ends it with Enter (or Tab); typed while a box is up,
// that Enter would press the box's default button. So a box takes only a
// deliberate key: one that follows the key before it (in any window) after a
// pause, and is not a key held down. A button's letter (y, n) may also be the
// first character of a code, typed after a pause: it answers only once the box
// waited kLetterWaitMs and no key followed it; a key that follows makes it
// part of the code. Characters typed at a box (a code) are never its answer:
// the box keeps them, and once it is answered the cashier is told that the
// code was not taken. A click always answers.
//
//   forms::KeyPace pace;                      // one for the program
//   forms::BoxKeys keys;                      // one for each box shown
//   pace.Press(event.time, key, repeat);      // every key press, in every window
//   if (!keys.Take(pace, text, answerKey)) swallow the key;
//   if (keys.Held()) after kLetterWaitMs (and the keys typed meanwhile):
//       if (keys.Release()) press the button of the held letter;
//   ... box answered ...
//   if (!keys.Typed().empty()) MsgBox(forms::BoxKeptTypedText(keys.Typed()));
#include <cstdint>
#include <string>

namespace forms {

// The pace of the keys pressed, on the window system's clock (milliseconds,
// wrapping).
class KeyPace {
public:
    // A key that comes sooner than this after the key before it is typed at
    // a machine's pace (a reader types 5-8 ms apart), not by a cashier who
    // reads a box and answers it.
    static constexpr std::uint32_t kDeliberateGapMs = 150;
    // How long a box waits after a button's letter for the keys of a code
    // that may follow it (a reader's next key comes within 5-8 ms; a loaded
    // machine may hand it over later).
    static constexpr int kLetterWaitMs = 120;

    // A key press at `ms`. The same press seen again (it goes from the
    // widget with the focus to its parents) counts once.
    void Press(std::uint32_t ms, int key, bool autoRepeat);
    // Whether the press told last came after a pause and is not held down.
    bool Deliberate() const { return deliberate_; }
    // Whether the press told last follows a letter or digit at a machine's
    // pace: a Tab that ends a code a reader typed.
    bool EndsCode() const;
    // How many presses were told so far (each press once).
    std::uint64_t Presses() const { return presses_; }

private:
    std::uint64_t presses_ = 0;
    std::uint32_t ms_ = 0;
    int key_ = 0;
    int keyBefore_ = 0;
    bool deliberate_ = true;
};

// The program's pace: every key press in every window is told to it (the
// window system's backend does; headless, none is, and every key counts as
// deliberate). A window that takes Enter as "do it" asks it whether the key
// was the cashier's: KeyPaceOfProgram().Deliberate().
KeyPace& KeyPaceOfProgram();

// The keys typed at one message box.
class BoxKeys {
public:
    // Whether the box is given the key just told to `pace`. `text`: what the
    // key types ("" for Enter, Esc, arrows...). `answerKey`: the key can act
    // on the box (Enter, Space, Esc, Tab, arrows, a button's letter). A key
    // seen again as it goes to the box's parents gets the same answer.
    // A deliberate button's letter is not taken at once: it is held (Held()).
    bool Take(const KeyPace& pace, const std::string& text, bool answerKey);
    // A button's letter waits to know whether a code follows it.
    bool Held() const { return !held_.empty(); }
    // The wait after the held letter is over and no key followed it: whether
    // it answers the box now (false: there was none, or it became part of a
    // code).
    bool Release();
    // The characters typed at the box that it did not take, in order.
    const std::string& Typed() const { return typed_; }

private:
    std::uint64_t decided_ = 0;  // the press decided last
    bool taken_ = false;
    std::string held_;  // a button's letter waiting to know whether a code follows
    std::string typed_;
};

// What the cashier is told after a box that kept the characters `typed`.
std::string BoxKeptTypedText(const std::string& typed);

}  // namespace forms
