// CRC-16/XMODEM of the handshake exchanges' frames: polynomial 0x1021, initial value
// 0, most significant bit first, no reflection, no final exclusive or.
//
//   CalcCrc16("123456789", 9) == 0x31C3
#pragma once

#include <cstddef>
#include <cstdint>

namespace ztb {

uint16_t CalcCrc16(const void* data, std::size_t length);

}  // namespace ztb
