// ASCII <-> EBCDIC conversion used by the EBCDIC host exchange: the POSIX dd
// conversion table with the host's nine changed entries, and its exact inverse.
#pragma once

#include <cstddef>

namespace ztb {

// Converts `length` bytes by table lookup: direction text starting with "E" converts
// ASCII to EBCDIC, anything else ("A") EBCDIC to ASCII. Source and target may be
// the same buffer.
void EbcdicConvert(const char* direction, const unsigned char* source, std::size_t length,
                   unsigned char* target);

unsigned char AsciiToEbcdic(unsigned char byte);
unsigned char EbcdicToAscii(unsigned char byte);

// The longest text SendEbcdic takes.
inline constexpr std::size_t kEbcdicSendLimit = 256;

// Converts the zero-terminated text (at most kEbcdicSendLimit bytes) to EBCDIC and
// sends it in one send call. An empty or too long text, or a short send, closes
// the socket and gives 0.
int SendEbcdic(int& socket, const char* text);

}  // namespace ztb
