/*
 * Fills global hooks with lambdas that save the held order or open one of the order dialogs
 * modally, so a button only has to call its hook.
 */
#include "pos/orders/install.h"

#include "platform/forms/runtime.h"
#include "pos/orders/frm_before_sale.h"
#include "pos/orders/frm_boryu.h"
#include "pos/orders/frm_discount.h"
#include "pos/orders/held_save.h"
#include "pos/sale/screen_hooks.h"

void InstallOrders() {
    G_HeldOrderSave = [] { return orders::HeldOrderSave(); };
    G_ShowBoRyu = [] { forms::Instance<orders::Frm_BoRyu>().Show(forms::vbModal); };
    G_ShowBeforeSale = [] { forms::Instance<orders::Frm_BeforeSale>().Show(forms::vbModal); };
    G_ShowDisCount = [](const DiscountRequest& request) {
        orders::Frm_DisCount& d = forms::Instance<orders::Frm_DisCount>();
        // The request must be in place before Show, which is modal and returns only once the
        // dialog closes.
        d.Request = request;
        d.Show(forms::vbModal);
        // A request the dialog did not take is not left for its next opening.
        d.Request.reset();
    };
}
