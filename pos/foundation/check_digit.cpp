/*
 * Completes a 12-digit body with its check digit, weighting the even positions by three.
 */
#include "pos/foundation/check_digit.h"

#include <algorithm>

#include "pos/foundation/globals.h"

bool BarCodeCheckDigit(const std::string& Code) {
    const bool digits = std::all_of(Code.begin(), Code.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (Code.size() != 12 || !digits) {
        G_NewGoodsCode.clear();
        return false;
    }
    int odd = 0, even = 0;  // positions 1, 3, ..., 11 and 2, 4, ..., 12
    for (size_t i = 0; i < 12; ++i) (i % 2 == 0 ? odd : even) += Code[i] - '0';
    // For 880123456789: 28 + 3 * 33 = 127, so 10 - 7 = 3. The outer % 10 turns 10 into 0.
    const int check = (10 - (odd + 3 * even) % 10) % 10;
    G_NewGoodsCode = Code + static_cast<char>('0' + check);
    return true;
}
