#pragma once
// Statements of the stock state screen and its printed layout: the stock
// procedures with their eleven arguments, the movements procedures with their
// three, the warehouse list and the company's cost method.
//
//   JeGoStateArgs a;
//   a.adminCode = G_AdminCode; a.salePlaceCode = "S01"; a.changGoCode = "W01";
//   a.notZero = true; a.wonGaMethod = "1";
//   DbSelect(JeGoStateSql(a), 100);        // the screen's search
//   rpt.ADOctrl.Source = JeGoStatePrintSql(a);   // the printed layout
//
// Every text value is quoted with db::SqlText.
#include <string>

struct JeGoStateArgs {
    bool daiPyo = true;  // representative-goods variant
    std::string adminCode;
    std::string salePlaceCode;
    bool byCode = false;  // restrict to goodsCode
    std::string goodsCode;
    bool byName = false;  // restrict to names containing nameLike
    std::string nameLike;
    std::string changGoCode;     // the whole warehouse code
    bool meaChul = false;        // recent-sales filter
    int months = 0;              // 1..12, 0 when none chosen
    bool meaChulExists = false;  // "존재" chosen
    bool notZero = true;         // leave out zero stock
    std::string wonGaMethod = "0";
};

// The search: " exec Moriq_Sp_JeGo_State[_Apply_DaiPyo]_POS " + 11 arguments.
std::string JeGoStateSql(const JeGoStateArgs& a);
// The printed layout's source: the same call ending ",'N','0' " (the
// representative-goods procedure name is followed directly by its first
// argument).
std::string JeGoStatePrintSql(const JeGoStateArgs& a);
// Movements of one goods item in one warehouse.
std::string JeGoSuBulSql(bool daiPyo, const std::string& adminCode, const std::string& goodsCode,
                         const std::string& changGoCode);
// The active warehouses of a store (columns CHANGGO_CODE, CHANGGO_NAME).
std::string JeGoChangGoSql(const std::string& adminCode, const std::string& salePlaceCode);
// The company's cost method (column WonGa_Calc_Method) in the management database.
std::string JeGoWonGaSql(const std::string& adminCode);
