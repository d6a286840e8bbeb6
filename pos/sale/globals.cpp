#include "pos/sale/globals.h"

#include <cmath>

#include "platform/vb/numbers.h"

void ResetSaleGlobals() {
    for (std::string* s :
         {&G_SysSpCode, &G_PosGereaCheCode, &G_SpsColGuBun, &G_GName, &G_Gsano, &G_GCeo, &G_GAddr, &G_GTel,
          &G_Remk1, &G_Remk2, &G_Remk3, &G_Remk4, &G_PosButtonGubun, &G_CardUseYN, &G_CardIP, &G_CardPort,
          &G_TermID, &G_TermVersion, &G_Pos_PanDanGu, &G_PrinterKind, &G_PortKind, &G_PointGubun,
          &G_PointLocation, &G_PointSearchUrl, &G_PointMinusUrl, &G_PointUpdate, &G_meachulTodayView})
        s->clear();
    for (std::int32_t* n : {&G_GoodsDisYul, &G_PointUse, &G_Member_Find_Len, &G_MemberDisPercent}) *n = 0;
    G_Point_Yul = 0;
    G_CloseTime = 0;
    G_DisplayFailureTold = false;
}

double PointsAtRate(double amount) {
    // In whole hundredths of a percent the product is exact for whole won, so
    // a half point stays a half and rounds to even.
    const double hundredths = std::round(G_Point_Yul * 100);
    return vb::Round(amount * hundredths / 10000);
}
