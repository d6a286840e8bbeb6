// Card-data scrambler: hides the card number and the four characters after it (the
// expiry date) of a 40-byte card field "<card number>=<four characters><rest>", and
// shows them again. The card host undoes the scrambling with the same key and
// alphabet (see key_material.h).
//
// Scrambling: the card number, padded with "F" to 16 characters, is DES-encrypted as
// hex text under the second key of the key table; each of the 16 result characters
// is then shifted over the 36-character alphabet by the key's character at the same
// place, and each of the four characters after "=" by the key's first four.

#include <cstring>

#include "paylib/des.h"
#include "paylib/key_material.h"
#include "paylib/ztbdll.h"

using namespace ztb;

namespace {

constexpr int kFieldSize = 40;
constexpr int kNumberSize = 16;
constexpr int kShiftedSize = 4;
constexpr int kAlphabetSize = 36;
constexpr int kScramblerKeyIndex = 1;  // the second key of the table

char Digit36ToChar(int value) { return keys::ShiftAlphabet()[value]; }

// The value of a character in the alphabet (a lower-case letter counts as its
// upper-case letter); -1 for a character outside it.
int CharToDigit36(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == '\0') return -1;
    const char* found = std::strchr(keys::ShiftAlphabet(), c);
    return found == nullptr ? -1 : static_cast<int>(found - keys::ShiftAlphabet());
}

bool IsHexText(const char* text, int length) {
    for (int i = 0; i < length; ++i) {
        const char c = text[i];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// Shifts `length` characters over the alphabet by the key characters, forward
// (scramble) or back (unscramble). False when a character is outside the alphabet.
bool Shift(const char* source, const char* key, int length, bool forward, char* target) {
    for (int i = 0; i < length; ++i) {
        const int value = CharToDigit36(source[i]);
        const int by = CharToDigit36(key[i]);
        if (value < 0 || by < 0) return false;
        target[i] = Digit36ToChar(forward ? (value + by) % kAlphabetSize
                                          : (value - by + kAlphabetSize) % kAlphabetSize);
    }
    return true;
}

// The DES step on hex text: 16 characters in, 16 upper-case characters out.
void DesStep(const char* key, const char* input, bool encrypt, char* output) {
    const des::KeySchedule schedule = des::MakeKeySchedule(des::ReadHexBlock(key));
    const uint64_t block = des::ReadHexBlock(input);
    des::WriteHexBlock(encrypt ? des::Encrypt(schedule, block) : des::Decrypt(schedule, block), output);
}

bool Scramble(char* field, const char* key) {
    int length = 0;  // the card number: the text before the first "=" of the first 16
    while (length < kNumberSize && field[length] != '=') ++length;

    char number[kNumberSize];
    std::memset(number, 'F', sizeof number);
    std::memcpy(number, field, static_cast<std::size_t>(length));
    if (!IsHexText(number, kNumberSize)) return false;

    char encrypted[kNumberSize];
    DesStep(key, number, true, encrypted);
    char scrambled[kNumberSize];
    char shifted[kShiftedSize];
    if (!Shift(encrypted, key, kNumberSize, true, scrambled)) return false;
    if (!Shift(field + length + 1, key, kShiftedSize, true, shifted)) return false;

    char copy[kFieldSize];
    std::memcpy(copy, field, sizeof copy);
    std::memcpy(field, scrambled, kNumberSize);
    field[kNumberSize] = '=';
    std::memcpy(field + kNumberSize + 1, shifted, kShiftedSize);
    // The rest follows the four characters; the field keeps its 40 bytes.
    std::memcpy(field + 21, copy + length + 5, 19);
    return true;
}

bool Unscramble(char* field, const char* key) {
    char encrypted[kNumberSize];
    char shifted[kShiftedSize];
    if (!Shift(field, key, kNumberSize, false, encrypted)) return false;
    if (!Shift(field + kNumberSize + 1, key, kShiftedSize, false, shifted)) return false;
    if (!IsHexText(encrypted, kNumberSize)) return false;

    char number[kNumberSize];
    DesStep(key, encrypted, false, number);
    int length = kNumberSize;  // the padding "F" characters go again
    while (length > 0 && number[length - 1] == 'F') --length;

    char copy[kFieldSize];
    std::memcpy(copy, field, sizeof copy);
    std::memcpy(field, number, static_cast<std::size_t>(length));
    field[length] = '=';
    std::memcpy(field + length + 1, shifted, kShiftedSize);
    std::memcpy(field + length + 5, copy + 21, 19);
    return true;
}

}  // namespace

// kind 1 scrambles, kind 2 unscrambles the 40-byte field in place and copies it into
// output; 0. Any other kind, or a field the scrambler cannot take (characters that
// are not hexadecimal in the card number, or outside the alphabet), gives -1 with
// field and output unchanged.
ZTB_EXPORT int32_t cryptCard(int32_t kind, char* card_field, char* output) noexcept try {
    if ((kind != 1 && kind != 2) || card_field == nullptr || output == nullptr) return -1;
    const char* key = keys::ScramblerKey(kScramblerKeyIndex);
    char field[kFieldSize];
    std::memcpy(field, card_field, sizeof field);
    const bool done = kind == 1 ? Scramble(field, key) : Unscramble(field, key);
    if (!done) return -1;
    std::memcpy(card_field, field, sizeof field);
    std::memcpy(output, field, sizeof field);
    return 0;
} catch (...) {
    return -1;
}
