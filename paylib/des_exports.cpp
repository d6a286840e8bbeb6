// DES and two-key triple DES on one block, and ISO 9564-1 format-0 PIN blocks.
//
// Keys and blocks travel as 16 hexadecimal characters or as 8 raw bytes, chosen by
// the process-wide DesDataMode (1 = hex text at load). PinEncrypt and PinDecrypt
// switch it to raw bytes once their arguments pass their checks, MakePinBlock back
// to hex text at its start; the DES exports themselves never change it.

#include <cstring>

#include "paylib/des.h"
#include "paylib/key_material.h"
#include "paylib/library_frame.h"
#include "paylib/ztbdll.h"

using namespace ztb;

namespace {

constexpr int32_t kHexMode = 1;
constexpr int32_t kRawMode = 2;

// The longest card-number or PIN text MakePinBlock takes.
constexpr std::size_t kMakePinBlockTextLimit = 34;

void SetDesModes(int32_t mode) {
    DesDataMode = mode;
    DesKeyMode = mode;
}

uint64_t ReadArgument(const char* argument) {
    return DesDataMode == kHexMode ? des::ReadHexBlock(argument)
                                   : des::LoadBlock(reinterpret_cast<const unsigned char*>(argument));
}

void WriteArgument(uint64_t block, char* argument) {
    if (DesDataMode == kHexMode)
        des::WriteHexBlock(block, argument);
    else
        des::StoreBlock(block, reinterpret_cast<unsigned char*>(argument));
}

// A counted-digits argument: a signed 16-bit length followed by the digits.
struct CountedDigits {
    int16_t length = 0;
    const char* digits = nullptr;
};

CountedDigits ReadCounted(const void* argument) {
    CountedDigits counted;
    if (argument == nullptr) return counted;
    std::memcpy(&counted.length, argument, sizeof counted.length);
    counted.digits = static_cast<const char*>(argument) + sizeof counted.length;
    return counted;
}

bool AllDigits(const CountedDigits& counted) {
    for (int i = 0; i < counted.length; ++i) {
        if (counted.digits[i] < '0' || counted.digits[i] > '9') return false;
    }
    return true;
}

// Card number: 13 digits or more.
bool ValidCardNumber(const CountedDigits& card) { return card.length >= 13 && AllDigits(card); }

// PIN: 1 to 9 digits.
bool ValidPin(const CountedDigits& pin) { return pin.length >= 1 && pin.length <= 9 && AllDigits(pin); }

// PAN block: two zero bytes, then the twelve digits before the card number's last
// (check) digit.
uint64_t PanBlock(const CountedDigits& card) {
    uint64_t block = 0;
    for (int i = card.length - 13; i < card.length - 1; ++i)
        block = (block << 4) | static_cast<unsigned>(card.digits[i] - '0');
    return block;
}

// PIN block, format 0: 0x0N, the N digits, F half-bytes to the end.
uint64_t PinBlock(const CountedDigits& pin) {
    uint64_t block = static_cast<uint64_t>(pin.length);  // the control half 0, then N
    for (int i = 0; i < 14; ++i)
        block = (block << 4) | (i < pin.length ? static_cast<unsigned>(pin.digits[i] - '0') : 0x0Fu);
    return block;
}

}  // namespace

ZTB_EXPORT int32_t DesEncrypt(const char* key, const char* input, char* output) noexcept try {
    if (key == nullptr || input == nullptr || output == nullptr) return 0;
    const des::KeySchedule schedule = des::MakeKeySchedule(ReadArgument(key));
    WriteArgument(des::Encrypt(schedule, ReadArgument(input)), output);
    return 0;
} catch (...) {
    return 0;
}

ZTB_EXPORT int32_t DesDecrypt(const char* key, char* output, const char* input) noexcept try {
    if (key == nullptr || input == nullptr || output == nullptr) return 0;
    const des::KeySchedule schedule = des::MakeKeySchedule(ReadArgument(key));
    WriteArgument(des::Decrypt(schedule, ReadArgument(input)), output);
    return 0;
} catch (...) {
    return 0;
}

ZTB_EXPORT int32_t TripleDesEncrypt(const char* key1, const char* key2, const char* input, char* output) noexcept try {
    if (key1 == nullptr || key2 == nullptr || input == nullptr || output == nullptr) return 0;
    WriteArgument(des::TripleEncrypt(ReadArgument(key1), ReadArgument(key2), ReadArgument(input)), output);
    return 0;
} catch (...) {
    return 0;
}

ZTB_EXPORT int32_t TripleDesDecrypt(const char* key1, const char* key2, char* output, const char* input) noexcept try {
    if (key1 == nullptr || key2 == nullptr || input == nullptr || output == nullptr) return 0;
    WriteArgument(des::TripleDecrypt(ReadArgument(key1), ReadArgument(key2), ReadArgument(input)), output);
    return 0;
} catch (...) {
    return 0;
}

// 0 done; 1 bad key; 2 bad card number; 3 bad PIN.
ZTB_EXPORT int32_t PinEncrypt(const char* key, const void* card_number, const void* pin, char* output) noexcept try {
    if (!des::IsUpperHex16(key)) return 1;
    const CountedDigits card = ReadCounted(card_number);
    if (!ValidCardNumber(card)) return 2;
    const CountedDigits digits = ReadCounted(pin);
    if (!ValidPin(digits)) return 3;
    if (output == nullptr) return 3;  // no room for the block: refused like a bad PIN, nothing written

    SetDesModes(kRawMode);
    const uint64_t clear = PinBlock(digits) ^ PanBlock(card);
    const uint64_t encrypted = des::Encrypt(des::MakeKeySchedule(des::ReadHexBlock(key)), clear);
    des::WriteHexBlock(encrypted, output);
    return 0;
} catch (...) {
    return 1;
}

// 0 done; 1 bad key; 2 bad card number; 4 bad block.
ZTB_EXPORT int32_t PinDecrypt(const char* key, const void* card_number, void* pin_output,
                              const char* pin_block) noexcept try {
    if (!des::IsUpperHex16(key)) return 1;
    const CountedDigits card = ReadCounted(card_number);
    if (!ValidCardNumber(card)) return 2;
    if (!des::IsUpperHex16(pin_block) || pin_output == nullptr) return 4;

    SetDesModes(kRawMode);
    const uint64_t clear = des::Decrypt(des::MakeKeySchedule(des::ReadHexBlock(key)),
                                        des::ReadHexBlock(pin_block)) ^
                           PanBlock(card);
    const unsigned control = static_cast<unsigned>(clear >> 60);
    const int16_t count = static_cast<int16_t>((clear >> 56) & 0x0F);
    if (control != 0 || count < 1 || count > 9) return 4;

    auto* out = static_cast<unsigned char*>(pin_output);
    std::memcpy(out, &count, sizeof count);
    for (int i = 0; i < count; ++i)
        out[sizeof count + i] = static_cast<unsigned char>(((clear >> (52 - 4 * i)) & 0x0F) + 0x30);
    return 0;
} catch (...) {
    return 1;
}

// The PIN block under a working key that arrives encrypted under the library's
// master key. 1 done (16 hex characters in output), 0 failed (output untouched).
ZTB_EXPORT int32_t MakePinBlock(const char* card_number, const char* pin, const char* /*unused*/,
                                const char* encrypted_working_key, char* output) noexcept try {
    SetDesModes(kHexMode);
    if (card_number == nullptr || pin == nullptr || encrypted_working_key == nullptr || output == nullptr)
        return 0;
    // The texts go into counted-digit buffers of 34 characters; longer ones, and a
    // working key shorter than its 16 characters, are refused.
    const std::size_t card_length = std::strlen(card_number);
    const std::size_t pin_length = std::strlen(pin);
    if (card_length > kMakePinBlockTextLimit || pin_length > kMakePinBlockTextLimit) return 0;
    if (strnlen(encrypted_working_key, 16) < 16) return 0;

    char working_key[17] = {};
    DesDecrypt(keys::MasterKey(), working_key, encrypted_working_key);

    struct {
        int16_t length;
        char digits[kMakePinBlockTextLimit];
    } card{}, digits{};
    card.length = static_cast<int16_t>(card_length);
    std::memcpy(card.digits, card_number, card_length);
    digits.length = static_cast<int16_t>(pin_length);
    std::memcpy(digits.digits, pin, pin_length);

    char block[16];
    if (PinEncrypt(working_key, &card, &digits, block) != 0) return 0;
    std::memcpy(output, block, sizeof block);
    return 1;
} catch (...) {
    return 0;
}
