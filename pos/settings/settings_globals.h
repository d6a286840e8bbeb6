#pragma once
// Settings values of the till that only the settings record carries and the
// sale screen's values do not hold yet; mirrored from Comm_Pos_info like the
// rest (pos/sale/globals.h). Tests put them back with ResetSettingsGlobals().
//
//   G_PosSiJeainfo = 50000;   // the default till float in won
#include <cstdint>
#include <string>

inline std::int32_t G_PosSiJeainfo = 0;  // default till float, won
inline std::string G_Img_Up;             // picture file names, used by no screen
inline std::string G_Img_Down;
inline std::string G_ServeAmt_YN;   // "Y" = service charge in use
inline std::string G_tirloMeachul;  // "Y" = customer export switched on

void ResetSettingsGlobals();
