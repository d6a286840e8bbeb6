#pragma once
// The sale posting's routines the discount dialog calls, reached through this
// one narrow seam so the dialog does not depend on how the posting is built:
//
//   if (!orders::posting::DisCountGoodsInsert("90001", "매출할인", "매출할인 적용바코드", "1000", "W01"))
//       return;                                  // told already; nothing added
//   orders::posting::SaleAmtSum();
//
// DisCountGoodsInsert registers the pseudo-goods and sets its line in the sale
// grid (minus the amount, quantity 1); an existing line of the same goods code
// takes the new amount. False when the registration failed: the failure has
// been shown and no line was added or changed.
// Both are the sale posting's own routines.
#include <functional>
#include <string>

namespace orders::posting {

bool DisCountGoodsInsert(const std::string& GoodsCode, const std::string& GoodsName, const std::string& BarcodeText,
                         const std::string& Amount, const std::string& ChangGoCode);
// The sale total into the sale screen's TxtAmt; false with an empty grid.
bool SaleAmtSum();

}  // namespace orders::posting
