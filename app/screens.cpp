/*
 * Calls the installers of the separate screen modules one after another, keeping no state of its
 * own and checking no result.
 */
#include "app/screens.h"

#include "pos/card/frm_card.h"
#include "pos/members/frm_member_find.h"
#include "pos/orders/install.h"
#include "pos/payment/payment_complete.h"
#include "pos/reports/frm_dayrpt.h"
#include "pos/reports/frm_sijea.h"
#include "pos/reports/jego_install.h"
#include "pos/settings/frm_posinfo.h"

// main runs this before TakeConfiguration and before the sale screen is shown, so an installer
// added here cannot count on the configured database.
void InstallScreens() {
    InstallMemberFind();
    InstallPosinfo();
    InstallPaymentDialog();
    InstallPaymentCompletion();
    InstallTillScreens();
    InstallDayReport();
    InstallOrders();
    InstallStockReports();
}
