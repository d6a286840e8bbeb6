/*
 * Zeroes the float and empties the four strings, matching their initialisers.
 */
#include "pos/settings/settings_globals.h"

void ResetSettingsGlobals() {
    G_PosSiJeainfo = 0;
    G_Img_Up.clear();
    G_Img_Down.clear();
    G_ServeAmt_YN.clear();
    G_tirloMeachul.clear();
}
