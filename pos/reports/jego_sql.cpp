/*
 * Builds statement text only and runs nothing. The search and the printed layout share their first
 * nine arguments through one helper and differ in the last two, so a change to the helper alters
 * both calls. Procedure arguments are passed by position, so their order and number must not
 * shift.
 */
#include "pos/reports/jego_sql.h"

#include "platform/db/sql_text.h"

namespace {

std::string Quoted(const std::string& v) { return "'" + db::SqlText(v) + "'"; }

// Arguments 1 to 9; argument 9 without its comma.
std::string FirstNine(const JeGoStateArgs& a) {
    std::string s;
    s += Quoted(a.adminCode) + ",";
    s += " " + Quoted(a.salePlaceCode) + ",";
    // An unused filter is still sent, as an empty text, to keep the later arguments in their
    // places.
    s += (a.byCode ? Quoted(a.goodsCode) : "''") + ",";
    s += (a.byName ? Quoted(a.nameLike) : "''") + ",";
    s += Quoted(a.changGoCode) + ",";
    s += "'N',";
    // Adds two arguments either way: three months with sales gives 3,'Y', while the filter
    // switched off gives 0,''.
    if (a.meaChul)
        s += std::to_string(a.months) + "," + "'" + (a.meaChulExists ? "Y" : "N") + "',";
    else
        s += "0,'',";
    s += a.notZero ? "'Y'" : "'N'";
    return s;
}

}  // namespace

std::string JeGoStateSql(const JeGoStateArgs& a) {
    std::string s = a.daiPyo ? " exec Moriq_Sp_JeGo_State_Apply_DaiPyo_POS " : " exec Moriq_Sp_JeGo_State_POS ";
    s += FirstNine(a) + ",";
    s += " 'Y',";
    s += Quoted(a.wonGaMethod);
    return s;
}

std::string JeGoStatePrintSql(const JeGoStateArgs& a) {
    std::string s = a.daiPyo ? " exec Moriq_Sp_JeGo_State_Apply_DaiPyo_POS" : " exec Moriq_Sp_JeGo_State_POS ";
    s += FirstNine(a);
    s += ",'N',";
    s += "'0' ";
    return s;
}

std::string JeGoSuBulSql(bool daiPyo, const std::string& adminCode, const std::string& goodsCode,
                         const std::string& changGoCode) {
    std::string s = daiPyo ? " exec Moriq_Sp_JeGo_SuBul_State_Apply_DaiPyo " : " exec Moriq_Sp_JeGo_SuBul_State ";
    s += Quoted(adminCode) + ",";
    s += Quoted(goodsCode) + ",";
    s += Quoted(changGoCode);
    return s;
}

std::string JeGoChangGoSql(const std::string& adminCode, const std::string& salePlaceCode) {
    // The inner join leaves out a warehouse that has no COMM_CODEX row for the company.
    return "SELECT distinct ISNULL(C.CHANGGO_CODE, '') AS  CHANGGO_CODE ,"
           " ISNULL(X.NAME, '') AS CHANGGO_NAME "
           " FROM    Comm_Sale_Place_ChangGo C INNER JOIN COMM_CODEX X     ON"
           " X.ADMIN_CODE        = C.ADMIN_CODE AND"
           " x.CODE = C.CHANGGO_CODE"
           " WHERE   C.ADMIN_CODE       = '" +
           db::SqlText(adminCode) + "' AND" + " C.SALE_PLACE_CODE  = '" + db::SqlText(salePlaceCode) + "' AND" +
           " C.STTS          = '1'";
}

std::string JeGoWonGaSql(const std::string& adminCode) {
    // An unknown company yields no row at all, so the caller needs its own default.
    return "select isnull(WonGa_Calc_Method,'0') as WonGa_Calc_Method from Cominfo_M where Com_Code = '" +
           db::SqlText(adminCode) + "'";
}
