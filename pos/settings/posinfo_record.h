#pragma once
// The settings record Comm_Pos_info of one POS user: its load query, the row
// read into a plain struct, and the settings values that a load puts in force.
//
//   std::optional<PosinfoRecord> r = PosinfoRead(G_UserID);   // throws vb::Error
//   PosinfoValuesTake(r);   // card, price kind, store and points values in force
//
// Only live rows (stts other than '9') are read.
#include <optional>
#include <string>

namespace db {
class Recordset;
}

inline const char* const kDefaultColumnFlags = "1,0,1,1,1,0,0,1,1,1,1,1,0,0";
inline const char* const kDefaultButtonFlags = "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1";

struct PosinfoRecord {
    double Goods_DisYul = 0, Point_Yul = 0, PosSiJeainfo = 0, PointUse = 0;
    std::string SpsColGuBun = kDefaultColumnFlags;
    std::string IMG_UP, IMG_DOWN;
    std::string GName, GSano, GCeo, GAddr, GTel, Remk1, Remk2, Remk3, Remk4;
    std::string Member_Find_Len = "0";
    std::string PosButtonGubun = kDefaultButtonFlags;
    std::string Set_PlaceCode, Set_ChangGoCode;
    std::string Card_ip, Card_port, CardUSe_YN = "N", Termid, TermVersion, ServeAmt_YN = "N";
    std::string Pos_PanDanGu = "3", PrinterKind, PortKind;
    std::string Point_Gubun = "0", Point_Location = "0", Point_Search_Url, Point_Minus_Url, Point_Update;
    std::string meachulTodayView = "Y", tirloMeachul = "N";
};

// The settings query of a company's user (the id is trimmed).
std::string PosinfoSelectSql(const std::string& UserID);
// The row of an answer of that query.
PosinfoRecord PosinfoFromRow(const db::Recordset& rs);
// Runs the query on the company database (connection opened and closed);
// nullopt when the user has no live record. Failures throw vb::Error.
std::optional<PosinfoRecord> PosinfoRead(const std::string& UserID);

// The settings values a load puts in force: with a record the card rule, the
// price kind, the store and the points values; without one the price kind
// "3" and empty points values, card and store left as they are.
void PosinfoValuesTake(const std::optional<PosinfoRecord>& r);

// Card rule: "N" exactly clears the card values, "Y" exactly takes the
// record's, anything else leaves them. Answers which of the two applied
// ('N', 'Y' or 0).
char CardRule(const PosinfoRecord& r);
