#include "platform/forms/box_keys.h"

#include <utility>

namespace forms {

void KeyPace::Press(std::uint32_t ms, int key, bool autoRepeat) {
    if (presses_ != 0 && ms == ms_ && key == key_) return;  // the same press, at a parent
    // The clock wraps: the difference of two times is read modulo 2^32.
    deliberate_ = !autoRepeat && (presses_ == 0 || static_cast<std::uint32_t>(ms - ms_) >= kDeliberateGapMs);
    ms_ = ms;
    keyBefore_ = std::exchange(key_, key);
    ++presses_;
}

bool KeyPace::EndsCode() const {
    const bool alnum = (keyBefore_ >= '0' && keyBefore_ <= '9') || (keyBefore_ >= 'A' && keyBefore_ <= 'Z');
    return presses_ > 1 && !deliberate_ && alnum;
}

KeyPace& KeyPaceOfProgram() {
    static KeyPace pace;
    return pace;
}

bool BoxKeys::Take(const KeyPace& pace, const std::string& text, bool answerKey) {
    if (pace.Presses() == decided_) return taken_;
    decided_ = pace.Presses();
    // A key came before the wait after a button's letter was over: the
    // letter began a code.
    typed_ += std::exchange(held_, {});
    taken_ = answerKey && pace.Deliberate();
    // A character that answers nothing is part of a code typed at the box.
    const bool character = !text.empty() && text != " " && static_cast<unsigned char>(text[0]) >= 0x20;
    if (taken_ && character) {
        held_ = text;
        taken_ = false;
    } else if (!taken_ && character) {
        typed_ += text;
    }
    return taken_;
}

bool BoxKeys::Release() {
    if (held_.empty()) return false;
    held_.clear();
    return true;
}

std::string BoxKeptTypedText(const std::string& typed) {
    return "메시지 창이 떠 있는 동안 입력된 코드 [" + typed + "]는 받지 않았습니다.\n창을 닫은 뒤 다시 입력하십시오.";
}

}  // namespace forms
