#pragma once
#include <string>

// Makes a 13-digit goods code: the 12-digit body followed by its EAN-13 check
// digit, into G_NewGoodsCode. A body that is not exactly 12 decimal digits
// clears G_NewGoodsCode and answers false, so that no caller registers goods
// under the code of an earlier call.
bool BarCodeCheckDigit(const std::string& Code);
