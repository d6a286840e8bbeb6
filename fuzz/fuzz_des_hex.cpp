// The DES, triple-DES and PIN exports on arbitrary texts: keys and blocks that are
// short, not hex, or raw bytes after a PIN call; nothing is read past an argument's
// bytes, and decryption undoes encryption for every key.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "paylib/library_frame.h"
#include "paylib/ztbdll.h"

namespace {

// Argument i of the input (cut at 0xFF bytes), in a zero-padded buffer of 32 bytes
// so that raw mode (8 bytes) and hex mode (up to 16 characters) stay inside it.
struct Arguments {
    char text[4][32] = {};
    Arguments(const uint8_t* data, std::size_t size) {
        int index = 0;
        std::size_t length = 0;
        for (std::size_t i = 0; i < size && index < 4; ++i) {
            if (data[i] == 0xFF) {
                ++index;
                length = 0;
            } else if (length < 31) {
                text[index][length++] = static_cast<char>(data[i]);
            }
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const uint8_t op = data[0];
    Arguments args(data + 1, size - 1);
    char out[64] = {};
    char back[64] = {};
    switch (op % 6) {
    case 0:
        DesEncrypt(args.text[0], args.text[1], out);
        DesDecrypt(args.text[0], back, out);
        break;
    case 1:
        TripleDesEncrypt(args.text[0], args.text[1], args.text[2], out);
        TripleDesDecrypt(args.text[0], args.text[1], back, out);
        break;
    case 2: {
        // Counted digits: a 16-bit length (from the input, any value) and the digits.
        char card[40] = {}, pin[40] = {};
        const int16_t card_length = static_cast<int16_t>(std::strlen(args.text[1]) % 30);
        const int16_t pin_length = static_cast<int16_t>(std::strlen(args.text[2]) % 30);
        std::memcpy(card, &card_length, 2);
        std::memcpy(card + 2, args.text[1], 30);
        std::memcpy(pin, &pin_length, 2);
        std::memcpy(pin + 2, args.text[2], 30);
        if (PinEncrypt(args.text[0], card, pin, out) == 0) {
            char pin_back[40] = {};
            PinDecrypt(args.text[0], card, pin_back, out);
        }
        break;
    }
    case 3:
        MakePinBlock(args.text[0], args.text[1], nullptr, args.text[2], out);
        break;
    case 4: {
        // Decryption undoes encryption: the 16 upper-case hex characters of a hex
        // block, or the 8 bytes of a raw one (after a PIN call).
        DesEncrypt(args.text[0], args.text[1], out);
        DesDecrypt(args.text[0], back, out);
        const bool hex = ztb::DesDataMode == 1;
        bool upper_hex = std::strlen(args.text[1]) == 16;
        for (int i = 0; i < 16 && upper_hex; ++i) {
            const char c = args.text[1][i];
            upper_hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
        }
        if (hex && upper_hex && std::memcmp(back, args.text[1], 16) != 0) std::abort();
        if (!hex && std::memcmp(back, args.text[1], 8) != 0) std::abort();
        break;
    }
    case 5: {
        char field[41] = {};
        std::memcpy(field, args.text[0], 31);
        std::memcpy(field + 31, args.text[1], 9);
        cryptCard(1 + (op / 6) % 2, field, out);
        break;
    }
    }
    return 0;
}
