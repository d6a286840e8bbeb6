#include "pos/orders/install.h"

#include "platform/forms/runtime.h"
#include "pos/orders/frm_before_sale.h"
#include "pos/orders/frm_boryu.h"
#include "pos/orders/frm_discount.h"
#include "pos/orders/held_save.h"
#include "pos/sale/standins.h"

void InstallOrders() {
    G_HeldOrderSave = [] { return orders::HeldOrderSave(); };
    G_ShowBoRyu = [] { forms::Instance<orders::Frm_BoRyu>().Show(forms::vbModal); };
    G_ShowBeforeSale = [] { forms::Instance<orders::Frm_BeforeSale>().Show(forms::vbModal); };
    G_ShowDisCount = [] { forms::Instance<orders::Frm_DisCount>().Show(forms::vbModal); };
}
