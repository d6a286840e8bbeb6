// The opening amounts of a payment: the member discount line by line, the
// split between cash and card, the slip discount and spent points already on
// the sale, the member's balance and the points the sale earns.
#include <algorithm>
#include <vector>

#include "platform/db/sql_text.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/card/card_messages.h"
#include "pos/card/frm_card.h"
#include "pos/foundation/globals.h"
#include "pos/foundation/discount_lines.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"
#include "pos/sale/member_benefits.h"
#include "pos/sale/sale_line.h"
#include "pos/sale/step_errors.h"

namespace card {

namespace {

// The purchase below which a first purchase of company HBXW earns nothing.
constexpr double kFirstPurchaseAllowance = 20000;

std::string Money(double v) { return vb::Format(v, "#,##0"); }
double Number(const std::string& text) { return vb::CDbl(vb::Trim(text)); }

std::string PurchaseTotalQuery(const std::string& memberCode) {
    return "Select  isnull(gumea_amt , 0)  From Comm_MeMber_Deposit_info  Where Admin_Code = '" +
           db::SqlText(G_AdminCode) + "' and        Gubun   = '1' and        Mid     = '" + db::SqlText(memberCode) +
           "' ";
}

}  // namespace

bool Frm_Card::PayAmtSetting() {
    if (!Request) return false;
    const PaymentRequest request = *Request;
    Request.reset();

    Frm_Sale& sale = forms::Instance<Frm_Sale>();
    const std::vector<SaleLine> lines = SaleLines(sale.sps);
    return sale_steps::WithErrorPath([&] {
        const double amount = static_cast<double>(request.amount);
        const bool member = !sale.LblOffID.Caption().empty() && vb::UCase(G_AdminCode) != "HBXW";

        // ---- opening split ----
        if (request.kind == PaymentKind::Cash || request.kind == PaymentKind::Card) {
            const bool cash = request.kind == PaymentKind::Cash;
            // Cash and card bill the same: only a member's grade takes more
            // off what the screen shows (the goods rate is in every line's
            // price already), and never more than is left to pay once a slip
            // discount or points have been taken off.
            const double grade = GradeDiscount(sale);
            const double discount = std::min(grade, std::max(amount, 0.0));
            const double toPay = amount - discount;
            // The discount box carries whatever was taken off, so that the
            // sale posts it as its discount line and the sale's total, its
            // lines and its payment agree.
            TxtMeachul_Dis.SetText(Money(discount));
            for (forms::TextBox* t : {&TxtChengGuAmt, &TxtKelJaeAmt, cash ? &TxtCashAmt : &TxtCardAmt})
                t->SetText(Money(toPay));
            for (forms::TextBox* t : {cash ? &TxtCardAmt : &TxtCashAmt, &TxtPointAmt, &TxtPoint_Deposit})
                t->SetText("0");
            LblPoint.SetCaption("0");
            if (member) sale.TotalShow(Money(toPay));
            SelectPayKind(cash ? OptCash : OptCredit);
            if (!(cash && member)) ChkCashReceipt.SetValue(forms::vbUnchecked);
        }

        // ---- slip discount and spent points already on the sale ----
        auto lineScan = [&] {
            for (const SaleLine& l : lines) {
                const double listAmount = Number(l.listAmount);
                const discount_lines::Kind line = discount_lines::KindOf(l.name);
                if (line == discount_lines::Kind::SaleDiscount)
                    TxtMeachul_Dis.SetText(vb::CStr(Number(TxtMeachul_Dis.Text()) + -1 * listAmount));
                if (line == discount_lines::Kind::PointsDiscount)
                    TxtPointAmt.SetText(vb::CStr(Number(TxtPointAmt.Text()) + -1 * listAmount));
            }
        };
        const auto billed = [&] { return Number(vb::Replace(TxtChengGuAmt.Text(), ",", "")); };
        const auto byRate = [&](double base) { return PointsAtRate(base); };

        // ---- balance and points to earn ----
        if (sale.LblOffID.Caption().empty()) {
            lineScan();
            TxtPoint_Deposit.SetText("0");
            return true;
        }
        sale_steps::OpenMain();
        sale_steps::Select(PurchaseTotalQuery(vb::Trim(sale.LblOffID.Tag())));
        const double purchases = G_AdoRs.Eof() ? 0 : G_AdoRs[0].NumberOrZero();
        sale_steps::CloseMain();
        const std::string balance = vb::Trim(sale.LblOffPointSum.Caption());

        if (vb::UCase(G_AdminCode) != "HBXW") {
            LblPoint.SetCaption(balance);
            lineScan();
            if (G_PointLocation != "0") {
                TxtPoint_Deposit.SetText("0");
                for (const SaleLine& l : lines) {
                    if (Number(l.points) <= 0) continue;
                    PointPerUnit = vb::CInt(Number(l.points));
                    TxtPoint_Deposit.SetText(vb::CStr(Number(TxtPoint_Deposit.Text()) + PointPerUnit * Number(l.qty)));
                }
            } else {
                TxtPoint_Deposit.SetText(vb::CStr(byRate(billed())));
            }
            return true;
        }

        // Company HBXW: points always by the rate; a first purchase asks.
        if (purchases < 0) return true;
        if (purchases == 0) {
            const int answer = forms::MsgBox(card_text::kFirstPurchase, forms::vbYesNoCancel + forms::vbInformation,
                                             card_text::kFirstPurchaseTitle);
            LblPoint.SetCaption(balance);
            lineScan();
            if (answer == forms::vbYes)
                // A purchase under the allowance earns nothing; it never takes points off.
                TxtPoint_Deposit.SetText(vb::CStr(std::max(0.0, byRate(billed() - kFirstPurchaseAllowance))));
            else if (answer == forms::vbNo)
                TxtPoint_Deposit.SetText(vb::CStr(byRate(billed())));
            else
                TxtPoint_Deposit.SetText("0");
            return true;
        }
        LblPoint.SetCaption(balance);
        lineScan();
        TxtPoint_Deposit.SetText(vb::CStr(byRate(billed())));
        return true;
    });
}

}  // namespace card
