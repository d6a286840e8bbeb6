#pragma once
// The order screens behind the sale screen's buttons, taken away again after
// a test that installed them (InstallOrders).
#include "pos/orders/install.h"
#include "pos/sale/screen_hooks.h"

namespace orders_test {

inline void RemoveOrders() {
    G_HeldOrderSave = nullptr;
    G_ShowBoRyu = nullptr;
    G_ShowBeforeSale = nullptr;
    G_ShowDisCount = nullptr;
}

}  // namespace orders_test
