// Key material compiled into the library: the PIN master key, the scrambler's 100 DES
// keys and its shift alphabet. The values come from the file named by the CMake cache
// variable ZTBDLL_KEYS_FILE (default: keys/test_keys.inc, test values only), since
// they must equal those of the card host and are not part of the source.
#pragma once

namespace ztb::keys {

inline constexpr int kScramblerKeyCount = 100;

// 16 upper-case hexadecimal characters, zero-terminated.
const char* MasterKey();
const char* ScramblerKey(int index);
// The ten digits and the 26 upper-case letters, each once, zero-terminated.
const char* ShiftAlphabet();

}  // namespace ztb::keys
