// The statements of the settings save, built from what the screen showed.
#include "platform/db/sql_text.h"
#include "platform/vb/strings.h"
#include "pos/foundation/globals.h"
#include "pos/settings/posinfo_save.h"

namespace {

// The single quotes around the value are written by the calling statement, so a result of Q must
// be placed between a pair of them.
std::string Q(const std::string& v) { return db::SqlText(v); }
// Gives exactly the two letters that CardRule compares with when CardUSe_YN is loaded again. Being
// fixed text, they need no Q.
const char* YN(bool on) { return on ? "Y" : "N"; }

}  // namespace

// The answer is a count, and PosinfoSave takes 0 as the sign that there is no live row to update.
// A NULL stts counts as live here and does not match the test for '9' in PosinfoDeletedCountSql,
// so no row is counted by both.
std::string PosinfoCountSql(const PosinfoInput& in) {
    // Live rows of the user, whatever their store column holds.
    return std::string("Select isnull(Count(*), 0) ") + " From Comm_Pos_info " + " where Admin_Code = '" +
           Q(G_AdminCode) + "' and " + "       User_Id = '" + Q(vb::Trim(in.shownUser)) + "' And " +
           "       isnull(stts, '0') <> '9'";
}

// The values are matched to the columns by position alone. A column added to the list needs its
// value at the same place below, or the later values move into the wrong columns.
std::string PosinfoInsertSql(const PosinfoInput& in, const std::string& today) {
    std::string s = "insert into Comm_Pos_Info( Admin_Code, SalePlaceCode, Goods_DisYul, Point_Yul, SpsColGuBun, ";
    s += "                       PosSiJeainfo, in_date, in_user , up_date, up_user, stts, ";
    s += "                       GName, Gceo, Gsano, Gaddr, Gtel, Remk1, Remk2, Remk3, Remk4, img_up, img_Down, "
         "PointUSe,";
    s += "                       Member_Find_Len, PosButtonGubun, Set_SalePlaceCode, Set_ChangGoCode, ";
    s += "                       Card_ip, Card_port, CardUSe_YN,Termid, TermVersion, ServeAmt_YN, Pos_PanDanGu, "
         "PrinterKind, PortKind, user_id,";
    s += "                       Point_Gubun, Point_Location, Point_Update, meachulTodayView, tirloMeachul) ";
    s += " Values(";
    // Writes the opening quote itself, while `close` brings the closing quote and the comma: "10"
    // with "' ," becomes '10' followed by a comma. Numbers also go as quoted text; PosinfoSave has
    // already checked that they convert.
    auto v = [&](const std::string& value, const char* close) { s += " '" + Q(value) + close; };
    v(G_AdminCode, "' ,");
    // The store code is written twice: trimmed here for SalePlaceCode, and as held for
    // Set_SalePlaceCode further down, which is the column the load reads.
    v(vb::Trim(in.storeCode), "',");
    v(in.goodsYul, "' ,");
    v(in.pointYul, "' ,");
    v(in.columnFlags, "' ,");
    v(in.cashSiJea, "',");
    v(today, "' ,");
    // in_user records G_UserID, while user_id further down takes the user shown on the screen; the
    // two can differ.
    v(G_UserID, "' ,");
    // The update date and user stay empty on a new row, and stts '0' makes it live.
    s += " '','', '0',";
    v(in.gName, "',");
    v(in.gCeo, "',");
    v(in.gSano, "',");
    v(in.addr, "',");
    v(in.tel, "',");
    v(in.remk1, "',");
    v(in.remk2, "',");
    v(in.remk3, "',");
    v(in.remk4, "',");
    // Both image columns are stored empty, in step with RefreshValues, which clears G_Img_Up and
    // G_Img_Down.
    s += " '', ";
    s += " '', ";
    v(in.usePoint, "' ,");
    // The input keeps this text as the box holds it, so it is trimmed here. PosinfoSave has
    // already turned a blank box into "0".
    v(vb::Trim(in.memberFindLen), "' ,");
    v(in.buttonFlags, "',");
    v(in.storeCode, "' ,");
    v(in.warehouseCode, "' ,");
    v(in.cardIP, "' ,");
    v(in.cardPort, "' ,");
    s += std::string(" '") + YN(in.cardUse) + "' ,";
    v(in.termID, "' ,");
    v(in.termVer, "' ,");
    s += std::string(" '") + YN(in.serve) + "' ,";
    v(in.priceKind, "', ");
    v(in.printerKind, "', ");
    v(in.portKind, "' ,");
    v(vb::Trim(in.shownUser), "',");
    v(in.pointGubun, "' ,");
    v(in.pointLocation, "', ");
    s += std::string(" '") + YN(in.pointUpdate) + "', ";
    s += std::string(" '") + YN(in.todayView) + "', ";
    s += std::string(" '") + YN(in.tirlo) + "' ";
    s += " )";
    return s;
}

// Asked only after PosinfoCountSql has found no live row. A count above 0 makes PosinfoSave choose
// PosinfoReviveSql instead of the INSERT.
std::string PosinfoDeletedCountSql(const PosinfoInput& in) {
    return std::string("Select isnull(Count(*), 0) ") + " From Comm_Pos_info " + " where Admin_Code = '" +
           Q(G_AdminCode) + "' and " + "       User_Id = '" + Q(vb::Trim(in.shownUser)) + "' And " +
           "       stts = '9'";
}

namespace {

// The settings row's assignments as the screen shows them; `stamps` are the
// row's date and user stamps, `rows` what follows the user in the condition.
std::string RowUpdateSql(const PosinfoInput& in, const std::string& stamps, const std::string& rows) {
    // The pieces are joined as they stand: `stamps` must end with a comma because the stts
    // assignment follows it, and `rows` must begin with " and" because it extends the condition.
    std::string s = "Update Comm_POs_info Set ";
    // Here `assign` already contains the opening quote, unlike in the INSERT, and `close` ends the
    // literal and adds the comma. The last assignment, tirloMeachul, has none, since Where follows
    // it.
    auto a = [&](const char* assign, const std::string& value, const char* close) { s += assign + Q(value) + close; };
    a("  Goods_DisYul = '", in.goodsYul, "', ");
    a("  Point_Yul ='", in.pointYul, "', ");
    a("  SpsColGuBun = '", in.columnFlags, "', ");
    a(" GName = '", in.gName, "', ");
    a(" Gceo = '", in.gCeo, "',");
    a(" Gsano = '", in.gSano, "', ");
    a(" Gaddr = '", in.addr, "' , ");
    a(" Gtel = '", in.tel, "' , ");
    a(" Remk1 = '", in.remk1, "' , ");
    a(" Remk2 = '", in.remk2, "', ");
    a(" Remk3 = '", in.remk3, "' ,");
    a(" Remk4 = '", in.remk4, "',");
    s += " img_up = '', ";
    s += " img_Down = '', ";
    a("  PosSiJeainfo = '", in.cashSiJea, "', ");
    a("  PointUSe = '", in.usePoint, "', ");
    s += stamps;
    // For a revived row this is the step that makes it live again; for a live row whose stts was
    // NULL it stores the '0' explicitly.
    s += "  stts = '0' ,";
    a("  Member_Find_Len = '", in.memberFindLen, "' ,");
    a("       PosButtonGubun  = '", in.buttonFlags, "' ,");
    // Both store columns get the same code, so they cannot drift apart on an update.
    a("       salePlaceCode = '", in.storeCode, "' ,");
    a("       Set_SalePlaceCode = '", in.storeCode, "' ,");
    a("       Set_ChangGoCode = '", in.warehouseCode, "' ,");
    a("       Card_ip = '", in.cardIP, "' , ");
    a("       Card_port = '", in.cardPort, "' , ");
    s += std::string("       CardUSe_YN = '") + YN(in.cardUse) + "' , ";
    a("       Termid = '", in.termID, "', ");
    a("       TermVersion = '", in.termVer, "', ");
    s += std::string("       ServeAmt_YN = '") + YN(in.serve) + "' ,";
    a(" Pos_PanDanGu = '", in.priceKind, "', ");
    a(" PrinterKind = '", in.printerKind, "', ");
    a(" PortKind = '", in.portKind, "' ,");
    a(" Point_Gubun = '", in.pointGubun, "' ,");
    a(" Point_Location = '", in.pointLocation, "', ");
    s += std::string(" Point_Update = '") + YN(in.pointUpdate) + "', ";
    s += std::string(" meachulTodayView = '") + YN(in.todayView) + "', ";
    s += std::string(" tirloMeachul = '") + YN(in.tirlo) + "' ";
    s += " Where Admin_Code = '" + Q(G_AdminCode) + "' and  " + "       User_id = '" + Q(in.shownUser) + "'" + rows;
    return s;
}

}  // namespace

// in_date and in_user are not among the assignments, so the stamps of the row's creation survive
// every update.
std::string PosinfoUpdateSql(const PosinfoInput& in, const std::string& today) {
    // Live rows only: a deleted row stays deleted.
    return RowUpdateSql(in, "  up_date = '" + Q(today) + "' , " + "  up_user = '" + Q(G_UserID) + "' , ",
                        " and isnull(stts, '0') <> '9'");
}

// Clearing up_date and up_user removes the stamps of the row's earlier life. Point_Search_Url and
// Point_Minus_Url are not assigned, so a revived row keeps its old addresses and the next load
// reads them.
std::string PosinfoReviveSql(const PosinfoInput& in, const std::string& today) {
    // The user's deleted row written afresh and made live, stamped as the
    // INSERT stamps a new row; what the program never writes stays.
    return RowUpdateSql(in,
                        "  in_date = '" + Q(today) + "' , " + "  in_user = '" + Q(G_UserID) + "' , " +
                            "  up_date = '' , " + "  up_user = '' , ",
                        " and stts = '9'");
}

// PosinfoSave runs this only when closeTime is set; without that test the fallback would store an
// empty time. Hour position 9 and minute position 5 arrive as "09:05". The row belongs to
// closeStore, the store whose time the screen shows, not to the store just chosen, and the
// condition names no user.
std::string CloseTimeUpdateSql(const PosinfoInput& in) {
    return "Update Comm_Sale_Place_M Set close_time='" + Q(in.closeTime.value_or("")) + "' " + "Where admin_code='" +
           Q(G_AdminCode) + "' and sale_place_code='" + Q(in.closeStore) + "' ";
}

// Runs on the management database, outside the transaction of the settings row. G_AdminCode is
// matched against com_code here, not admin_code. It assigns fixed values, so sending it again on a
// later save does no harm.
std::string UserStoreUpdateSql(const PosinfoInput& in) {
    return "Update Cominfo_T Set sale_place_code='" + Q(in.storeCode) + "', " + " ChangGo_Code='" +
           Q(in.warehouseCode) + "' " + "Where com_code='" + Q(G_AdminCode) + "' and user_id='" +
           Q(vb::Trim(in.shownUser)) + "' ";
}

// Sent while PosVerPending is set, which happens after a row was inserted or revived. The
// condition is the same as in UserStoreUpdateSql, so both statements reach the same user's row.
std::string PosVerUpdateSql(const PosinfoInput& in) {
    return std::string("Update Cominfo_T Set PosVer='3' ") + " Where com_code='" + Q(G_AdminCode) + "' and user_id='" +
           Q(vb::Trim(in.shownUser)) + "' ";
}
