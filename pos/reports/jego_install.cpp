#include "pos/reports/jego_install.h"

#include "pos/reports/frm_jego_state.h"
#include "pos/sale/standins.h"

void InstallStockReports() {
    G_ShowJeGoState = [] { forms::Instance<Frm_JeGo_State>().Show(forms::vbModal); };
}
