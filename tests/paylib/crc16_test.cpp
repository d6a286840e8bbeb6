// The CRC-16/XMODEM of the handshake frames against a bit-by-bit reference, at every
// length that exercises the eight-byte steps and the bytes left after them.

#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "paylib/crc16.h"

namespace {

uint16_t BitByBit(const std::vector<unsigned char>& bytes) {
    uint16_t crc = 0;
    for (unsigned char c : bytes) {
        crc = static_cast<uint16_t>(crc ^ (c << 8));
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint16_t>((crc & 0x8000) != 0 ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

TEST(Crc16, TheCheckValueOfTheStandardText) { EXPECT_EQ(ztb::CalcCrc16("123456789", 9), 0x31C3); }

TEST(Crc16, AgreesWithTheBitwiseReferenceAtEveryLength) {
    std::mt19937 random(22);
    for (std::size_t length = 0; length <= 1100; length += (length < 40 ? 1 : 37)) {
        std::vector<unsigned char> bytes(length);
        for (auto& b : bytes) b = static_cast<unsigned char>(random());
        SCOPED_TRACE(length);
        EXPECT_EQ(ztb::CalcCrc16(bytes.data(), bytes.size()), BitByBit(bytes));
    }
}

}  // namespace
