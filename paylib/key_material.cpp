/*
 * Builds the key constants at compile time from the file that ZTB_KEYS_FILE names and hands out
 * pointers to them. That file is included twice under different macro definitions, first for the
 * two single values, then for the list. The static_asserts check both results, so malformed
 * material stops the build.
 */
#include "paylib/key_material.h"

#include <string_view>

#ifndef ZTB_KEYS_FILE
#error "ZTB_KEYS_FILE must name the key material file (CMake: ZTBDLL_KEYS_FILE)"
#endif

namespace ztb::keys {

namespace {

constexpr bool IsKey(std::string_view key) {
    if (key.size() != 16) return false;
    for (char c : key) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}

// Equal length plus each symbol found proves that none repeats: 36 places leave no room for a
// duplicate or a foreign character.
constexpr bool IsAlphabet(std::string_view alphabet) {
    constexpr std::string_view kSymbols = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    if (alphabet.size() != kSymbols.size()) return false;
    for (char symbol : kSymbols) {
        if (alphabet.find(symbol) == std::string_view::npos) return false;
    }
    return true;
}

#define ZTB_MASTER_KEY(value) constexpr char kMasterKey[] = value;
#define ZTB_SCRAMBLER_KEY(value)
#define ZTB_SHIFT_ALPHABET(value) constexpr char kShiftAlphabet[] = value;
#include ZTB_KEYS_FILE
#undef ZTB_MASTER_KEY
#undef ZTB_SCRAMBLER_KEY
#undef ZTB_SHIFT_ALPHABET

// Second pass: an entry's position in the file becomes its index, and an include guard there would
// leave this list empty.
#define ZTB_MASTER_KEY(value)
#define ZTB_SCRAMBLER_KEY(value) value,
#define ZTB_SHIFT_ALPHABET(value)
constexpr const char* kScramblerKeys[] = {
#include ZTB_KEYS_FILE
};
#undef ZTB_MASTER_KEY
#undef ZTB_SCRAMBLER_KEY
#undef ZTB_SHIFT_ALPHABET

constexpr bool AllKeys() {
    for (const char* key : kScramblerKeys) {
        if (!IsKey(key)) return false;
    }
    return true;
}

static_assert(IsKey(kMasterKey), "the master key must be 16 upper-case hexadecimal characters");
static_assert(std::size(kScramblerKeys) == kScramblerKeyCount, "there must be exactly 100 scrambler keys");
static_assert(AllKeys(), "every scrambler key must be 16 upper-case hexadecimal characters");
static_assert(IsAlphabet(kShiftAlphabet),
              "the shift alphabet must hold the ten digits and the 26 upper-case letters, each once");

}  // namespace

const char* MasterKey() { return kMasterKey; }
// The index must lie within 0 to kScramblerKeyCount - 1; it is not checked here.
const char* ScramblerKey(int index) { return kScramblerKeys[index]; }
const char* ShiftAlphabet() { return kShiftAlphabet; }

}  // namespace ztb::keys
