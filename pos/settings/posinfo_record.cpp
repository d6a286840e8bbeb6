/*
 * Loads one user's settings row and puts part of it in force. PosinfoRead builds the query text,
 * runs it over the shared G_AdoMain connection and copies the first row of G_AdoRs into a
 * PosinfoRecord. That step changes no settings value, so a caller can read first and apply the
 * result later with PosinfoValuesTake, which passes the card fields through CardRule. The aliases
 * in the query are the names PosinfoFromRow looks up, so a renamed column has to change in both
 * places.
 */
#include "pos/settings/posinfo_record.h"

#include "platform/db/recordset.h"
#include "platform/db/sql_text.h"
#include "platform/vb/error.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/database.h"
#include "pos/foundation/globals.h"
#include "pos/sale/globals.h"
#include "pos/settings/settings_globals.h"

// The isnull defaults replace NULL only: an empty string stored in Pos_PanDanGu comes back empty,
// not as '3'. Set_SalePlaceCode is renamed to Set_PlaceCode here, and the row reader asks for the
// new name. A row whose stts is NULL counts as '0' and is therefore live.
std::string PosinfoSelectSql(const std::string& UserID) {
    return std::string("Select isnull(Goods_DisYul, 0) as Goods_DisYul,") + " isnull(Point_Yul, 0) as Point_Yul," +
           " isnull(SpsColGuBun, '1,0,1,1,1,0,0,1,1,1,1,1,0,0') as SpsColGuBun," + " isnull(IMG_UP, '') as IMG_UP," +
           " isnull(IMG_DOWN, '') as IMG_DOWN," + " isnull(GNAME, '') as GNAME," + " isnull(GSANO, '') as GSANO," +
           " isnull(GCEO, '') as GCEO," + " isnull(GADDR, '') as GADDR," + " isnull(GTEL, '') as GTEL," +
           " isnull(REMK1, '') as REMK1," + " isnull(REMK2, '') as REMK2," + " isnull(REMK3, '') as REMK3," +
           " isnull(REMK4, '') as REMK4," + " isnull(PosSiJeainfo, 0) as PosSiJeainfo ," +
           " isnull(PointUse, 0) as PointUse ," + " isnull(Member_Find_Len, 0) as Member_Find_Len , " +
           " isnull(PosButtonGubun , '1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1') as PosButtonGuBun ," +
           " isnull(Set_SalePlaceCode, '') as Set_PlaceCode ," + " isnull(Set_changGoCode, '') as Set_ChangGoCode ," +
           " isnull(Card_ip, '') as Card_ip ," + " isnull(Card_port, '') as Card_port ," +
           " isnull(CardUSe_YN, 'N') as CardUSe_YN ," + " isnull(Termid, '') as Termid ," +
           " isnull(TermVersion, '') as TermVersion ," + " isnull(ServeAmt_YN, 'N') as ServeAmt_YN, " +
           " isnull(Pos_PanDanGu, '3') as Pos_PanDanGu, " + " isnull(PrinterKind, '') as PrinterKind, " +
           " isnull(PortKind, '') as PortKind, " + " isnull(Point_Gubun, '0') as Point_Gubun," +
           " isnull(Point_location, '0') as Point_Location, " + " isnull(Point_Search_Url, '') as Point_Search_Url," +
           " isnull(Point_Minus_Url, '') as Point_Minus_Url, " + " isnull(Point_Update, '') as Point_Update, " +
           " isnull(meachulTodayView, 'Y') as meachulTodayView,  " + " isnull(tirloMeachul, 'N') as tirloMeachul " +
           " from Comm_Pos_info " + " where admin_code = '" + db::SqlText(G_AdminCode) + "' and " + " user_id = '" +
           db::SqlText(vb::Trim(UserID)) + "'  " + " and isnull(stts, '0') <> '9' ";
}

namespace {

// A number column: a number as it is, a text by its leading number.
double Num(const db::Recordset& rs, const char* name) {
    // NULL is tested before the value is looked at and gives 0. Text goes through Val, so "12abc"
    // gives 12 and text without a leading number gives 0.
    const db::Field f = rs[name];
    if (f.IsNull()) return 0;
    if (f.Value().IsNumber()) return f.Number();
    return vb::Val(f.Text());
}
std::string Txt(const db::Recordset& rs, const char* name) { return rs[name].TextOrEmpty(); }

}  // namespace

// Reads the current row without moving the recordset, so the caller must have checked Eof first.
// Some names differ from the query's aliases in letter case, such as GName and GNAME, so the
// lookup has to ignore case.
PosinfoRecord PosinfoFromRow(const db::Recordset& rs) {
    PosinfoRecord r;
    r.Goods_DisYul = Num(rs, "Goods_DisYul");
    r.Point_Yul = Num(rs, "Point_Yul");
    r.SpsColGuBun = Txt(rs, "SpsColGuBun");
    r.IMG_UP = Txt(rs, "IMG_UP");
    r.IMG_DOWN = Txt(rs, "IMG_DOWN");
    r.GName = Txt(rs, "GName");
    r.GSano = Txt(rs, "Gsano");
    r.GCeo = Txt(rs, "GCeo");
    r.GAddr = Txt(rs, "Gaddr");
    r.GTel = Txt(rs, "GTel");
    r.Remk1 = Txt(rs, "Remk1");
    r.Remk2 = Txt(rs, "Remk2");
    r.Remk3 = Txt(rs, "Remk3");
    r.Remk4 = Txt(rs, "Remk4");
    r.PosSiJeainfo = Num(rs, "PosSiJeainfo");
    r.PointUse = Num(rs, "PointUse");
    r.Member_Find_Len = Txt(rs, "Member_Find_Len");
    r.PosButtonGubun = Txt(rs, "PosButtonGuBun");
    r.Set_PlaceCode = Txt(rs, "Set_PlaceCode");
    r.Set_ChangGoCode = Txt(rs, "Set_ChangGoCode");
    r.Card_ip = Txt(rs, "Card_ip");
    r.Card_port = Txt(rs, "Card_Port");
    r.CardUSe_YN = Txt(rs, "CardUSe_YN");
    r.Termid = Txt(rs, "Termid");
    r.TermVersion = Txt(rs, "TermVersion");
    r.ServeAmt_YN = Txt(rs, "ServeAmt_YN");
    r.Pos_PanDanGu = Txt(rs, "Pos_PanDanGu");
    r.PrinterKind = Txt(rs, "PrinterKind");
    r.PortKind = Txt(rs, "PortKind");
    r.Point_Gubun = Txt(rs, "Point_Gubun");
    r.Point_Location = Txt(rs, "Point_Location");
    r.Point_Search_Url = Txt(rs, "Point_Search_Url");
    r.Point_Minus_Url = Txt(rs, "Point_Minus_Url");
    r.Point_Update = Txt(rs, "Point_Update");
    r.meachulTodayView = Txt(rs, "meachulTodayView");
    r.tirloMeachul = Txt(rs, "tirloMeachul");
    return r;
}

std::optional<PosinfoRecord> PosinfoRead(const std::string& UserID) {
    // The connection is shared, so one left open by earlier work is closed before it is opened
    // again.
    if (G_AdoMain.IsOpen()) G_AdoMain.Close();
    G_AdoMain.Open(G_ConnMain);
    G_Sql = PosinfoSelectSql(UserID);
    // DbSelect reports failure by its result; raising the error held in Err again turns that into
    // an exception for the caller.
    if (!DbSelect(G_Sql, 100)) vb::Err.Raise(vb::Err.Number, vb::Err.Description);
    std::optional<PosinfoRecord> r;
    // The row is copied into the struct before the connection closes, so the result does not
    // depend on it. No row leaves r empty.
    if (!G_AdoRs.Eof()) r = PosinfoFromRow(G_AdoRs);
    if (G_AdoMain.IsOpen()) G_AdoMain.Close();
    return r;
}

// The comparison is exact, so "y" or an empty string matches neither branch and all six card
// globals keep their values.
char CardRule(const PosinfoRecord& r) {
    if (r.CardUSe_YN == "N") {
        G_CardIP.clear();
        G_CardPort.clear();
        G_CardUseYN = "N";
        G_TermID.clear();
        G_TermVersion.clear();
        // The record's own ServeAmt_YN is ignored here: with CardUSe_YN "N" and ServeAmt_YN "Y"
        // the value in force is still "N".
        G_ServeAmt_YN = "N";
        return 'N';
    }
    if (r.CardUSe_YN == "Y") {
        G_CardIP = r.Card_ip;
        G_CardPort = r.Card_port;
        G_CardUseYN = r.CardUSe_YN;
        G_TermID = r.Termid;
        G_TermVersion = r.TermVersion;
        G_ServeAmt_YN = r.ServeAmt_YN;
        return 'Y';
    }
    return 0;
}

void PosinfoValuesTake(const std::optional<PosinfoRecord>& r) {
    if (!r) {
        // These are the same defaults the query gives for NULL columns, so a missing record and a
        // record with NULLs agree on them.
        G_Pos_PanDanGu = "3";
        G_PointGubun = "0";
        G_PointLocation = "0";
        G_PointSearchUrl.clear();
        G_PointMinusUrl.clear();
        return;
    }
    CardRule(*r);
    G_Pos_PanDanGu = r->Pos_PanDanGu;
    // A NULL store column arrives as an empty string and empties G_SalePlaceCode, whereas a
    // missing record leaves it alone.
    G_SalePlaceCode = r->Set_PlaceCode;
    G_PointGubun = r->Point_Gubun;
    G_PointLocation = r->Point_Location;
    G_PointSearchUrl = r->Point_Search_Url;
    G_PointMinusUrl = r->Point_Minus_Url;
}
