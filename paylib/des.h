// The DES block cipher (FIPS 46-3) on one 64-bit block, with its standard
// permutations, S-boxes and key schedule, and the block representations the DES and
// PIN exports use. The permutations and the S-boxes run from lookup tables built at
// compile time from the standard's own tables.
//
//   const des::KeySchedule schedule = des::MakeKeySchedule(des::ReadHexBlock("0123456789ABCDEF"));
//   const uint64_t cipher = des::Encrypt(schedule, block); Written here so that the library does not depend on a crypto
// library's legacy (deprecated) single-DES support.
#pragma once

#include <cstdint>

namespace ztb::des {

// The sixteen 48-bit subkeys of a key (parity bits ignored), each as the eight 6-bit
// groups the S-boxes take.
struct KeySchedule {
    unsigned char subkeys[16][8];
};

KeySchedule MakeKeySchedule(uint64_t key);
uint64_t Encrypt(const KeySchedule& schedule, uint64_t block);
uint64_t Decrypt(const KeySchedule& schedule, uint64_t block);

// Two-key triple DES (EDE): encrypt under key 1, decrypt under key 2, encrypt under key 1;
// and the inverse.
uint64_t TripleEncrypt(uint64_t key1, uint64_t key2, uint64_t block);
uint64_t TripleDecrypt(uint64_t key1, uint64_t key2, uint64_t block);

// 8 bytes, the first the most significant.
uint64_t LoadBlock(const unsigned char* bytes);
void StoreBlock(uint64_t block, unsigned char* bytes);

// 16 hexadecimal characters, the first the high half of the first byte. Reading
// checks nothing: a character above '9' has 7 subtracted and its low four bits
// taken, so 'A'-'F' and 'a'-'f' both read as 10-15. A shorter text is read up to its
// zero only, the missing characters counting as '0'.
uint64_t ReadHexBlock(const char* text);
// Writes 16 upper-case hexadecimal characters, no terminating zero.
void WriteHexBlock(uint64_t block, char* text);

// True when the text is exactly 16 characters, each '0'-'9' or 'A'-'F'.
bool IsUpperHex16(const char* text);

}  // namespace ztb::des
