#pragma once
// Holding the order on the sale screen: its master and its lines are saved in
// the company database under a held number, as one unit.
//
//   if (orders::HeldOrderSave()) sale.SaleClear();   // false: told, nothing kept
//
// The master procedure answers the held number; an order held before passes
// its number (the tag of BtnBoRyu) and its lines are replaced. Without an
// answered number nothing is kept and the hold is reported as failed.
#include <string>

namespace orders {

// The master call (15 arguments) for the order on the sale screen.
std::string HeldMasterCall();
// The line call (18 arguments) for sale-grid row `row` under held number `brNo`.
std::string HeldLineCall(const std::string& brNo, int row);
// Saves master and lines in one transaction; on success BtnBoRyu's tag holds
// the held number. Any failure is shown, rolled back and answers false with
// the tag as it was.
bool HeldOrderSave();

}  // namespace orders
