#pragma once
#include <string>

// This machine's network address as "AA BB CC DD EE FF" (six upper-case
// hexadecimal bytes joined by single blanks).
// The first adapter that carries an IP address and has a hardware address
// counts; when none does, the first other adapter with a hardware address
// (loopback and all-zero addresses never count). When no adapter has an
// address the result is "00 00 00 00 00 00". Never throws.
std::string GetMacAddress();
