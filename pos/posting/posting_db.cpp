#include "pos/posting/posting_db.h"

#include "platform/forms/form.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/card/frm_card.h"
#include "pos/foundation/database.h"
#include "pos/foundation/globals.h"
#include "pos/sale/frm_sale.h"

namespace posting::detail {

[[noreturn]] void RaisePending() {
    const long number = vb::Err.Number ? vb::Err.Number : vb::kErrGeneralFailure;
    throw vb::Error(number, vb::Err.Description);
}

void Query(const std::string& sql) {
    G_Sql = sql;
    if (!DbSelect(G_Sql, 100)) RaisePending();
}

void Exec(const std::string& sql) {
    G_Sql = sql;
    if (!DbExecute(G_Sql, 100)) RaisePending();
}

void CloseMain() noexcept {
    try {
        if (G_AdoMain.IsOpen() && !G_AdoMain.InTransaction()) G_AdoMain.Close();
    } catch (...) {
    }
}

std::vector<int>& MarkedRows() {
    static std::vector<int> rows;
    return rows;
}

Frm_Sale& Sale() { return forms::Instance<Frm_Sale>(); }
namespace {
card::Frm_Card* g_dialog = nullptr;
}

card::Frm_Card& Card() { return g_dialog ? *g_dialog : forms::Instance<card::Frm_Card>(); }

double Amount(const std::string& text) { return vb::Val(vb::Trim(vb::Replace(text, ",", ""))); }

}  // namespace posting::detail

namespace posting {
void UsePaymentDialog(card::Frm_Card* dialog) { detail::g_dialog = dialog; }
}  // namespace posting
