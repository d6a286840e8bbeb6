#include "paylib/des.h"

#include <cstddef>
#include <cstring>

namespace ztb::des {

namespace {

// Tables of FIPS 46-3. Entries are bit positions, 1 = the most significant bit of the
// input.
constexpr unsigned char kInitialPermutation[64] = {
    58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
    62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
    57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
    61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};

constexpr unsigned char kFinalPermutation[64] = {
    40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
    38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
    36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
    34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};

constexpr unsigned char kPermutation[32] = {
    16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
    2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};

constexpr unsigned char kPermutedChoice1[56] = {
    57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,
    10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,
    63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
    14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};

constexpr unsigned char kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

constexpr unsigned char kSBoxes[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8,  3,  10, 6,  12, 5,  9,  0, 7,
     0,  15, 7,  4, 14, 2,  13, 1,  10, 6,  12, 11, 9,  5,  3, 8,
     4,  1,  14, 8, 13, 6,  2,  11, 15, 12, 9,  7,  3,  10, 5, 0,
     15, 12, 8,  2, 4,  9,  1,  7,  5,  11, 3,  14, 10, 0,  6, 13},
    {15, 1,  8,  14, 6,  11, 3,  4,  9,  7, 2,  13, 12, 0, 5,  10,
     3,  13, 4,  7,  15, 2,  8,  14, 12, 0, 1,  10, 6,  9, 11, 5,
     0,  14, 7,  11, 10, 4,  13, 1,  5,  8, 12, 6,  9,  3, 2,  15,
     13, 8,  10, 1,  3,  15, 4,  2,  11, 6, 7,  12, 0,  5, 14, 9},
    {10, 0,  9,  14, 6, 3,  15, 5,  1,  13, 12, 7,  11, 4,  2,  8,
     13, 7,  0,  9,  3, 4,  6,  10, 2,  8,  5,  14, 12, 11, 15, 1,
     13, 6,  4,  9,  8, 15, 3,  0,  11, 1,  2,  12, 5,  10, 14, 7,
     1,  10, 13, 0,  6, 9,  8,  7,  4,  15, 14, 3,  11, 5,  2,  12},
    {7,  13, 14, 3, 0,  6,  9,  10, 1,  2, 8, 5,  11, 12, 4,  15,
     13, 8,  11, 5, 6,  15, 0,  3,  4,  7, 2, 12, 1,  10, 14, 9,
     10, 6,  9,  0, 12, 11, 7,  13, 15, 1, 3, 14, 5,  2,  8,  4,
     3,  15, 0,  6, 10, 1,  13, 8,  9,  4, 5, 11, 12, 7,  2,  14},
    {2,  12, 4,  1,  7,  10, 11, 6,  8,  5,  3,  15, 13, 0, 14, 9,
     14, 11, 2,  12, 4,  7,  13, 1,  5,  0,  15, 10, 3,  9, 8,  6,
     4,  2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,  6,  3, 0,  14,
     11, 8,  12, 7,  1,  14, 2,  13, 6,  15, 0,  9,  10, 4, 5,  3},
    {12, 1,  10, 15, 9, 2,  6,  8,  0,  13, 3,  4,  14, 7,  5,  11,
     10, 15, 4,  2,  7, 12, 9,  5,  6,  1,  13, 14, 0,  11, 3,  8,
     9,  14, 15, 5,  2, 8,  12, 3,  7,  0,  4,  10, 1,  13, 11, 6,
     4,  3,  2,  12, 9, 5,  15, 10, 11, 14, 1,  7,  6,  0,  8,  13},
    {4,  11, 2,  14, 15, 0, 8,  13, 3,  12, 9, 7,  5,  10, 6, 1,
     13, 0,  11, 7,  4,  9, 1,  10, 14, 3,  5, 12, 2,  15, 8, 6,
     1,  4,  11, 13, 12, 3, 7,  14, 10, 15, 6, 8,  0,  5,  9, 2,
     6,  11, 13, 8,  1,  4, 10, 7,  9,  5,  0, 15, 14, 2,  3, 12},
    {13, 2,  8,  4, 6,  15, 11, 1,  10, 9,  3,  14, 5,  0,  12, 7,
     1,  15, 13, 8, 10, 3,  7,  4,  12, 5,  6,  11, 0,  14, 9,  2,
     7,  11, 4,  1, 9,  12, 14, 2,  0,  6,  10, 13, 15, 3,  5,  8,
     2,  1,  14, 7, 4,  10, 8,  13, 15, 12, 9,  0,  3,  5,  6,  11}};

// Picks bits of an input_bits-wide value by the 1-based positions of the table.
template <std::size_t N>
constexpr uint64_t Permute(uint64_t input, int input_bits, const unsigned char (&table)[N]) {
    uint64_t output = 0;
    for (unsigned char position : table) {
        output = (output << 1) | ((input >> (input_bits - position)) & 1u);
    }
    return output;
}

// A bit permutation as lookup tables: the input cut into chunks of `Width` bits, each
// chunk value mapped to its bits' places in the output, so a permutation costs one
// lookup per chunk instead of one step per bit. Chunk 0 is the most significant.
template <int InputBits, int Width>
struct ChunkedPermutation {
    static constexpr int kChunks = InputBits / Width;
    uint64_t part[kChunks][1 << Width] = {};

    template <std::size_t N>
    constexpr explicit ChunkedPermutation(const unsigned char (&table)[N]) {
        for (int chunk = 0; chunk < kChunks; ++chunk) {
            const int shift = InputBits - Width * (chunk + 1);
            for (uint64_t value = 0; value < (uint64_t{1} << Width); ++value)
                part[chunk][value] = Permute(value << shift, InputBits, table);
        }
    }
    uint64_t operator()(uint64_t input) const {
        uint64_t output = 0;
        for (int chunk = 0; chunk < kChunks; ++chunk) {
            const int shift = InputBits - Width * (chunk + 1);
            output |= part[chunk][(input >> shift) & ((uint64_t{1} << Width) - 1)];
        }
        return output;
    }
};

constexpr ChunkedPermutation<64, 8> kInitial(kInitialPermutation);
constexpr ChunkedPermutation<64, 8> kFinal(kFinalPermutation);
constexpr ChunkedPermutation<64, 8> kChoice1(kPermutedChoice1);

// Permuted choice 2 on the 28-bit halves C and D apart (its first 24 output bits
// come from C, the last 24 from D), in 7-bit chunks: 8 lookups per subkey.
constexpr unsigned char kChoice2FromC[24] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10,
                                             23, 19, 12, 4,  26, 8,  16, 7,  27, 20, 13, 2};
constexpr unsigned char kChoice2FromD[24] = {13, 24, 3,  9,  19, 27, 2,  12, 23, 17, 5,  20,
                                             16, 21, 11, 28, 6,  25, 18, 14, 22, 8,  1,  4};
constexpr ChunkedPermutation<28, 7> kChoice2C(kChoice2FromC);
constexpr ChunkedPermutation<28, 7> kChoice2D(kChoice2FromD);

// The S-boxes and the permutation P in one: for S-box `box` and its 6 input bits (in
// expansion order), the box's 4 output bits already moved to their places after P.
struct SpTables {
    uint32_t sp[8][64] = {};
    constexpr SpTables() {
        for (int box = 0; box < 8; ++box) {
            for (unsigned six = 0; six < 64; ++six) {
                const unsigned row = ((six & 0x20) >> 4) | (six & 0x01);
                const unsigned column = (six >> 1) & 0x0F;
                const uint64_t substituted = uint64_t{kSBoxes[box][row * 16 + column]} << (28 - 4 * box);
                sp[box][six] = static_cast<uint32_t>(Permute(substituted, 32, kPermutation));
            }
        }
    }
};
constexpr SpTables kSp;

uint32_t Rotate28(uint32_t half, int count) {
    return ((half << count) | (half >> (28 - count))) & 0x0FFFFFFFu;
}

// The round function: the expansion E picks, for S-box j, the six bits of R at
// positions 4j .. 4j+5 (1-based, wrapping round): with R widened to 34 bits as
// [R32 R1..R32 R1] they are consecutive.
uint32_t Feistel(uint32_t right, const unsigned char* subkey) {
    const uint64_t wide = (uint64_t{right & 1u} << 33) | (uint64_t{right} << 1) | (right >> 31);
    uint32_t out = 0;
    for (int box = 0; box < 8; ++box)
        out |= kSp.sp[box][((wide >> (28 - 4 * box)) & 0x3F) ^ subkey[box]];
    return out;
}

// The sixteen rounds on a block after the initial permutation, up to the final
// one. Triple DES runs three of them between one initial and one final
// permutation: between two passes the final permutation and the next initial
// one undo each other.
uint64_t Rounds(const KeySchedule& schedule, uint64_t permuted, bool decrypt) {
    uint32_t left = static_cast<uint32_t>(permuted >> 32);
    uint32_t right = static_cast<uint32_t>(permuted);
    for (int round = 0; round < 16; ++round) {
        const uint32_t next = left ^ Feistel(right, schedule.subkeys[decrypt ? 15 - round : round]);
        left = right;
        right = next;
    }
    // The halves are swapped once more before the final permutation.
    return (static_cast<uint64_t>(right) << 32) | left;
}

uint64_t Crypt(const KeySchedule& schedule, uint64_t block, bool decrypt) {
    return kFinal(Rounds(schedule, kInitial(block), decrypt));
}

// Encrypt-decrypt-encrypt (or its inverse) under key1, key2, key1.
uint64_t Triple(uint64_t key1, uint64_t key2, uint64_t block, bool decrypt) {
    const KeySchedule first = MakeKeySchedule(key1);
    const KeySchedule second = MakeKeySchedule(key2);
    const uint64_t once = Rounds(first, kInitial(block), decrypt);
    return kFinal(Rounds(first, Rounds(second, once, !decrypt), decrypt));
}

unsigned HexValue(char c) {
    const int value = static_cast<unsigned char>(c) > '9' ? static_cast<unsigned char>(c) - 7
                                                          : static_cast<unsigned char>(c);
    return static_cast<unsigned>(value) & 0x0Fu;
}

}  // namespace

KeySchedule MakeKeySchedule(uint64_t key) {
    KeySchedule schedule{};
    // PC1 on the 64-bit key gives its 56 bits in the low bits of the 64-bit result.
    const uint64_t chosen = kChoice1(key);
    uint32_t c = static_cast<uint32_t>(chosen >> 28) & 0x0FFFFFFFu;
    uint32_t d = static_cast<uint32_t>(chosen) & 0x0FFFFFFFu;
    for (int round = 0; round < 16; ++round) {
        c = Rotate28(c, kShifts[round]);
        d = Rotate28(d, kShifts[round]);
        const uint64_t subkey = (kChoice2C(c) << 24) | kChoice2D(d);
        for (int box = 0; box < 8; ++box)
            schedule.subkeys[round][box] = static_cast<unsigned char>((subkey >> (42 - 6 * box)) & 0x3F);
    }
    return schedule;
}

uint64_t Encrypt(const KeySchedule& schedule, uint64_t block) { return Crypt(schedule, block, false); }
uint64_t Decrypt(const KeySchedule& schedule, uint64_t block) { return Crypt(schedule, block, true); }

uint64_t TripleEncrypt(uint64_t key1, uint64_t key2, uint64_t block) { return Triple(key1, key2, block, false); }
uint64_t TripleDecrypt(uint64_t key1, uint64_t key2, uint64_t block) { return Triple(key1, key2, block, true); }

uint64_t LoadBlock(const unsigned char* bytes) {
    uint64_t block = 0;
    for (int i = 0; i < 8; ++i) block = (block << 8) | bytes[i];
    return block;
}

void StoreBlock(uint64_t block, unsigned char* bytes) {
    for (int i = 7; i >= 0; --i) {
        bytes[i] = static_cast<unsigned char>(block);
        block >>= 8;
    }
}

uint64_t ReadHexBlock(const char* text) {
    // A text shorter than 16 characters is not read past its zero: the characters it
    // lacks count as "0" (the zero itself reads as 0 too).
    uint64_t block = 0;
    bool ended = false;
    for (int i = 0; i < 16; ++i) {
        ended = ended || text[i] == '\0';
        block = (block << 4) | (ended ? 0u : HexValue(text[i]));
    }
    return block;
}

void WriteHexBlock(uint64_t block, char* text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int i = 15; i >= 0; --i) {
        text[i] = kDigits[block & 0x0F];
        block >>= 4;
    }
}

bool IsUpperHex16(const char* text) {
    if (text == nullptr) return false;
    for (int i = 0; i < 16; ++i) {
        const char c = text[i];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;  // stops at the zero
    }
    return text[16] == '\0';
}

}  // namespace ztb::des
