#pragma once
// Conversions of the settings loader, apart so they can be checked alone.
//
//   std::int16_t minutes = CloseTimeMinutes("-1:30");   // -90
#include <cstdint>
#include <string>

// Minutes of a closing time "H:M": hours * 60 + minutes, the minutes taking
// the sign of the text ("-1:30" = -90, "-0:30" = -30); the empty text counts
// as "22:00". A text without ":", parts that are not whole numbers or a
// result outside 16 bits raise vb::Error.
std::int16_t CloseTimeMinutes(const std::string& closeTime);
