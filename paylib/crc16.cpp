#include "paylib/crc16.h"

#include <array>

namespace ztb {

namespace {

// Slice by 8: kTables[k][v] is what byte v followed by k zero bytes adds to the CRC,
// so eight bytes take eight lookups and no dependency between them.
using Crc16Tables = std::array<std::array<uint16_t, 256>, 8>;

constexpr Crc16Tables MakeCrc16Tables() {
    Crc16Tables tables{};
    for (unsigned value = 0; value < 256; ++value) {
        uint16_t crc = static_cast<uint16_t>(value << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint16_t>((crc & 0x8000) != 0 ? (crc << 1) ^ 0x1021 : crc << 1);
        tables[0][value] = crc;
    }
    for (std::size_t k = 1; k < tables.size(); ++k) {
        for (unsigned value = 0; value < 256; ++value) {
            const uint16_t previous = tables[k - 1][value];
            tables[k][value] = static_cast<uint16_t>((previous << 8) ^ tables[0][previous >> 8]);
        }
    }
    return tables;
}

constexpr Crc16Tables kTables = MakeCrc16Tables();

}  // namespace

uint16_t CalcCrc16(const void* data, std::size_t length) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    uint16_t crc = 0;
    for (; length >= 8; length -= 8, bytes += 8) {
        crc = static_cast<uint16_t>(
            kTables[7][bytes[0] ^ (crc >> 8)] ^ kTables[6][bytes[1] ^ (crc & 0xFF)] ^ kTables[5][bytes[2]] ^
            kTables[4][bytes[3]] ^ kTables[3][bytes[4]] ^ kTables[2][bytes[5]] ^ kTables[1][bytes[6]] ^
            kTables[0][bytes[7]]);
    }
    for (; length > 0; --length, ++bytes)
        crc = static_cast<uint16_t>((crc << 8) ^ kTables[0][((crc >> 8) ^ *bytes) & 0xFF]);
    return crc;
}

}  // namespace ztb
