// A payment library of an older build: it offers the card scrambler but not
// the host exchange DataProcess, so binding DataProcess finds no entry point.
#include <cstdint>
#include <cstring>

extern "C" __attribute__((visibility("default"))) std::int32_t cryptCard(std::int32_t, char* card_field,
                                                                         char* output) {
    std::memcpy(output, card_field, 40);
    return 0;
}
