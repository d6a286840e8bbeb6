// The posting's pseudo-goods line and total, as the discount dialog calls them
// (see posting_calls.h).
#include "pos/orders/posting_calls.h"

#include "platform/forms/runtime.h"
#include "pos/posting/posting.h"
#include "pos/sale/frm_sale.h"

namespace orders::posting {

bool DisCountGoodsInsert(const std::string& GoodsCode, const std::string& GoodsName, const std::string& BarcodeText,
                         const std::string& Amount, const std::string& ChangGoCode) {
    return ::posting::DisCountGoodsInsert(GoodsCode, GoodsName, BarcodeText, Amount, ChangGoCode);
}

bool SaleAmtSum() {
    if (forms::Instance<Frm_Sale>().sps.MaxRows() == 0) return false;
    ::posting::SaleAmtSum();
    return true;
}

}  // namespace orders::posting
