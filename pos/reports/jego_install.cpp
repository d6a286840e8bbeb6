/*
 * Binds each report hook to a lambda that fetches its form only when the hook runs and shows it
 * modally, so start-up builds no screen.
 */
#include "pos/reports/jego_install.h"

#include "pos/reports/frm_jego_state.h"
#include "pos/reports/frm_meachul_brand_sum.h"
#include "pos/reports/frm_tirlo.h"
#include "pos/sale/screen_hooks.h"

void InstallStockReports() {
    G_ShowJeGoState = [] { forms::Instance<Frm_JeGo_State>().Show(forms::vbModal); };
    G_ShowBrandSum = [] { forms::Instance<Frm_MeaChul_Report_Brand_Sum>().Show(forms::vbModal); };
    G_ShowTirlo = [] { forms::Instance<Frm_Tirlo>().Show(forms::vbModal); };
}
