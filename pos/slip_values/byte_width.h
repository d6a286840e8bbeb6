#pragma once
// Widths of receipt columns in code page 949, the code page in which every text
// reaches a printer: an ASCII character takes one column, every other character
// two (one for a character that CP949 lacks, as the "?" that stands for it).
//
//   LenByte("a가") == 3
//   AlignRight("홍길", 20) == std::string(16, ' ') + "홍길"    // never cuts a wider text
//   AlignLeft("ab", 5) == "ab   "
//   MidByte("가나다", 3, 2) == "나"                           // byte positions from 1
// One implementation for the slips at the sale, their reprints and the plain
// sale receipt.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Width in CP949 bytes; vb::Error 6 (overflow) above 32,767.
std::int16_t LenByte(std::string_view Message);
// Spaces in front (AlignRight) or behind (AlignLeft) until the text is at least
// nLen wide; a text as wide or wider comes back unchanged.
std::string AlignRight(std::string_view strText, std::int32_t nLen);
std::string AlignLeft(std::string_view strText, std::int32_t nLen);
// The characters filling byte positions start .. start + length - 1. vb::Error 5
// (invalid argument) when the part does not begin and end on character
// boundaries inside the text (a start on the second byte of a Hangul character,
// a start below 1, a range past the end).
std::string MidByte(std::string_view Message, std::int16_t start, std::int16_t length);
// The text cut into its characters (its UTF-8 sequences), for fitting a
// text character by character.
std::vector<std::string_view> Characters(std::string_view s);
