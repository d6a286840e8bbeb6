// Stand-in of the posting's pseudo-goods line and total (see posting_calls.h).
#include "pos/orders/posting_calls.h"

#include "platform/forms/runtime.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/sale/frm_sale.h"

using namespace salegrid;

namespace orders::posting {

bool DisCountGoodsInsert(const std::string& GoodsCode, const std::string& GoodsName, const std::string& BarcodeText,
                         const std::string& Amount, const std::string& ChangGoCode) {
    if (G_RegistrationForTest && !G_RegistrationForTest(GoodsCode, Amount)) return false;
    Frm_Sale& s = forms::Instance<Frm_Sale>();
    forms::Spread& g = s.sps;
    const double minus = -vb::Val(vb::Replace(vb::Trim(Amount), ",", ""));
    auto money = [&](int row) {
        for (int col : {kPrice, kListPrice, kAmount, kListAmount}) {
            g.SetNumber(col, row, minus);
            g.SetCellLock(col, row, true);
        }
        g.SetText(kQty, row, "1");
    };
    bool matched = false;
    for (int row = 1; row <= g.MaxRows(); ++row)
        if (vb::Trim(g.GetText(kGoodsCode, row)) == GoodsCode) {
            money(row);
            matched = true;
        }
    if (matched) return true;
    const int row = g.MaxRows() + 1;
    g.SetMaxRows(row);
    g.SetRowHeight(row, 25);
    g.SetCellTag(kState, row, "I");
    g.SetText(kGoodsCode, row, GoodsCode);
    g.SetText(kName, row, GoodsName);
    g.SetText(kStandard, row, BarcodeText);
    g.SetText(kKind, row, "매출출고");
    g.SetCellTag(kKind, row, "221");
    g.SetText(kWarehouse, row, s.LblChangGoMain.Caption());
    g.SetCellTag(kWarehouse, row, ChangGoCode);
    money(row);
    return true;
}

bool SaleAmtSum() {
    Frm_Sale& s = forms::Instance<Frm_Sale>();
    if (s.sps.MaxRows() == 0) return false;
    return s.AmtSum();
}

}  // namespace orders::posting
