#pragma once
// Puts the stock state screen, the sales summary and the customer sales
// export behind the sale screen's report buttons (their hooks in
// pos/sale/screen_hooks.h). Called once at start-up:
//
//   InstallStockReports();
void InstallStockReports();
