#pragma once
// Puts the orders area's screens behind the sale screen's buttons: the hold
// (save and list), the earlier-sales list and the discount dialog.
//
//   InstallOrders();   // once at start-up, after the sale screen's library is linked
void InstallOrders();
