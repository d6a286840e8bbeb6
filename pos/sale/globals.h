#pragma once
// Process-wide values of the sale screen: what its start-up adds to the
// session, the till's settings loaded by DataSelectPOSinfo, the business-day
// offset and the member's grade discount. They live for the whole run;
// tests put them back with ResetSaleGlobals().
//
// Settings marked "as is" keep the column's value as text; a NULL reads "".
#include <cstdint>
#include <string>

// ---- start-up values ----
inline std::string G_SysSpCode;        // goods-code prefix (system id query)
inline std::string G_PosGereaCheCode;  // trading partner of the walk-in customer

// ---- settings of the logged-in user (Comm_Pos_info) ----
inline std::int32_t G_GoodsDisYul = 0;  // goods discount rate, percent
// Points accrual rate, percent, with the decimals the settings record keeps
// (two): 2.5 earns 2.5 % of the bill.
inline double G_Point_Yul = 0;
inline std::string G_SpsColGuBun;       // 14 flags: sale-grid columns shown
inline std::string G_GName, G_Gsano, G_GCeo, G_GAddr, G_GTel;  // receipt header
inline std::string G_Remk1, G_Remk2, G_Remk3, G_Remk4;         // receipt remarks
inline std::int32_t G_PointUse = 0;         // minimum balance before points may be spent
inline std::int32_t G_Member_Find_Len = 0;  // length of a member-card number (0 = none)
inline std::string G_PosButtonGubun;        // 17 flags: sale-screen buttons shown
inline std::string G_CardUseYN;             // "Y" = card terminal in use (as is)
inline std::string G_CardIP;                // card host address (as is)
inline std::string G_CardPort;              // card host port (as is)
inline std::string G_TermID;                // terminal id (as is)
inline std::string G_TermVersion;           // message version of card requests (as is)
inline std::string G_Pos_PanDanGu;          // price kind "1".."5"
inline std::string G_PrinterKind;           // receipt-printer model (as is)
inline std::string G_PortKind;              // COM port number of the serial printer
inline std::string G_PointGubun;            // "1" = members looked up online
inline std::string G_PointLocation;         // "0" = points kept locally
inline std::string G_PointSearchUrl;        // online member and points address prefix
inline std::string G_PointMinusUrl;         // online points deduction address prefix
inline std::string G_PointUpdate;           // "Y" = any user edits point balances
inline std::string G_meachulTodayView;      // "N" hides today's sales figure

// Business-day offset in minutes (hours * 60 + minutes of the store's
// closing time); negative selects the "from the day before" sales query.
inline std::int16_t G_CloseTime = 0;

// Grade discount percent of the member on the sale; 0 whenever no member is
// on the sale (every routine that clears the member labels resets it).
inline std::int32_t G_MemberDisPercent = 0;

// The customer display's failure was told and it has not worked since: a
// missing display is told once, not at every change of the total.
inline bool G_DisplayFailureTold = false;

// Puts every value above back to its start (texts empty, numbers 0, flags off).
void ResetSaleGlobals();

// The points a bill of `amount` won earns at G_Point_Yul: the rate taken to
// its hundredths, the points rounded to whole ones, halves to even.
double PointsAtRate(double amount);
