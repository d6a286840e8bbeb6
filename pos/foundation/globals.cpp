/*
 * Puts the process-wide values back to their start by walking one list of pointers to texts and
 * one to lists, so a global added to the header has to be added here as well.
 */
#include "pos/foundation/globals.h"

void ResetFoundationGlobals() {
    for (std::string* s :
         {&G_AdminCode,       &G_LoginID,     &G_UserID,      &G_UserName,     &G_UserLevel,    &G_SalePlaceCode,
          &G_UserChangGoCode, &G_PosVer,      &G_LoginSpCode, &G_CashBankCode, &G_CashBankName, &G_Server1,
          &G_Server2,         &G_DbUser,      &G_DbPass,      &G_ConnManage,   &G_ConnMain,     &G_Sql,
          &G_DbErrText,       &G_CalValue,    &G_NewGoodsCode})
        s->clear();
    for (std::vector<std::string>* list :
         {&G_SalePlaceCodes, &G_SalePlaceNames, &G_ChangGoCodes, &G_ChangGoNames, &G_PosUserIDs, &G_PosUserNames})
        list->clear();

    if (G_AdoManage.IsOpen()) G_AdoManage.Close();
    if (G_AdoMain.IsOpen()) G_AdoMain.Close();
    // Close above runs while the connection still has its backend.
    G_AdoManage.SetBackend(nullptr);
    G_AdoMain.SetBackend(nullptr);
    // A new command also drops the ActiveConnection pointer that LoginInfoLoad set to G_AdoManage.
    G_AdoCmd = db::Command{};
    G_AdoRs = db::Recordset{};

    G_ShowCommTestButton = false;
    G_ShowCommTestButtonHook = nullptr;
}
