// Cancel mode: the slip of a cancel request (PaymentKind::CancelCard) is turned
// into its cancellation. Every line becomes a return, the approvals stored
// for the slip fill the cancel grid (one cancel per row), and the payment
// entries give the amounts, the payment kind and the identity.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/db/sql_text.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/card/card_messages.h"
#include "pos/card/frm_card.h"
#include "pos/foundation/amounts.h"
#include "pos/foundation/cashier_text.h"
#include "pos/foundation/discount_lines.h"
#include "pos/foundation/globals.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"
#include "pos/sale/sale_line.h"
#include "pos/sale/step_errors.h"

namespace card {

namespace {

Frm_Sale& Sale() { return forms::Instance<Frm_Sale>(); }

std::string ApprovalsQuery(const std::string& slNo) {
    const std::string admin = db::SqlText(G_AdminCode), slip = db::SqlText(slNo);
    return std::string("Select version, auth_gibun, term_id, tx_type, re_authno, ins_mon ") +
           "   , amount, svcAmt, taxAmt, otx_dt, ms_data " +
           "   , '' as subul_kind, 0 as hap_amt, '' as card_code, '' as card_name, '' as card_gano " +
           "From card_infoM Where admin_code='" + admin + "' and sl_no='" + slip + "' " + "Union All " +
           "Select '' as version, '' as auth_gibun, '' as term_id, '' as tx_type, '' as re_authno, '' as ins_mon " +
           "   , 0 as amount, 0 as svcAmt, 0 as taxAmt, '' as otx_dt, '' as ms_data " +
           "   , subul_kind, hap_amt, card_code, card_name, card_gano " + "From acct_ipji_info Where admin_code='" +
           admin + "' and sl_no='" + slip + "' ";
}

constexpr int kKindCol = Col(SaleCol::Kind);

// What the conversion into returns changes on the sale screen, to give it
// back when the load fails.
struct SaleSnapshot {
    struct Cell {
        std::string text, tag;
    };
    std::vector<Cell> kinds;
    std::string total;
    void Take(Frm_Sale& s) {
        total = s.TxtAmt.Text();
        for (const SaleLine& l : SaleLines(s.sps)) kinds.push_back({l.kindName, l.kindCode});
    }
    void Give(Frm_Sale& s) const {
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            const int r = static_cast<int>(i) + 1;
            s.sps.SetText(kKindCol, r, kinds[i].text);
            s.sps.SetCellTag(kKindCol, r, kinds[i].tag);
        }
        s.TotalShow(total);
    }
};

void ToReturn(forms::Spread& g, int r) {
    g.SetCellTag(kKindCol, r, "212");
    g.SetText(kKindCol, r, "매출반품");
}

// The slip the request names (its first 14 characters); cancel mode is on.
void TakeCancelRequest(Frm_Card& d, const PaymentRequest& request) {
    if (request.slipNo.empty()) throw vb::Error(5, card_text::kNoSlipToCancel);
    d.CancelSlNo = vb::Left(request.slipNo, 14);
    d.OptApprovalCancel.SetValue(true);
}

// Every issued line becomes a return, and so do the discount lines, whose
// amounts fill the discount and spent-points boxes. A line is told issued by
// its kind's code ("22..", as the total counts it), never by the kind's name,
// which each shop's code table words its own way: a kind named otherwise
// still comes back, and the refund's total is the sale's, negated.
void TurnLinesIntoReturns(Frm_Card& d, forms::Spread& g, const std::vector<SaleLine>& lines) {
    double dis = 0, points = 0;
    for (const SaleLine& l : lines) {
        if (IsIssueKind(l.kindCode)) ToReturn(g, l.row);
        const discount_lines::Kind line = discount_lines::KindOf(l.name);
        if (line == discount_lines::Kind::SaleDiscount) {
            ToReturn(g, l.row);
            dis += -AmountOf(l.listAmount);
        }
        if (line == discount_lines::Kind::PointsDiscount) {
            ToReturn(g, l.row);
            points += -AmountOf(l.listAmount);
        }
    }
    d.TxtMeachul_Dis.SetText(vb::Format(vb::Round(dis), "#,##0"));
    d.TxtPointAmt.SetText(vb::Format(vb::Round(points), "#,##0"));
}

// The points the slip's sale earned as the till recorded them with the sale;
// none for a slip posted before it kept them.
std::optional<double> PointsTheSaleEarned(const std::string& slNo) {
    sale_steps::OpenMain();
    sale_steps::Select("Select Add_Point From Sale_MeaChulM_POS_Point Where Admin_Code = '" + db::SqlText(G_AdminCode) +
                       "' and Sl_No = '" + db::SqlText(slNo) + "'");
    std::optional<double> earned;
    if (!G_AdoRs.Eof()) earned = G_AdoRs["Add_Point"].NumberOrZero();
    sale_steps::CloseMain();
    return earned;
}

// The points the sale earned, to take back: exactly what it recorded; for a
// slip without a record, by the rate of the new total, or the lines' points
// per unit times their quantities.
void PointsToTakeBack(Frm_Card& d, Frm_Sale& sale, const std::vector<SaleLine>& lines) {
    if (!sale.LblOffID.Caption().empty()) {
        if (const std::optional<double> earned = PointsTheSaleEarned(d.CancelSlNo)) {
            d.TxtPoint_Deposit.SetText(vb::Format(0.0 - *earned, "#,##0"));  // never "-0"
            return;
        }
    }
    if (G_PointLocation == "0") {
        const double total = vb::Val(vb::Format(std::string_view(sale.TxtAmt.Text()), "###0"));
        d.TxtPoint_Deposit.SetText(vb::Format(PointsAtRate(total), "#,##0"));
        return;
    }
    std::int64_t earned = 0;
    for (const SaleLine& l : lines) {
        const double perUnit = AmountOf(l.points);
        if (perUnit > 0) earned += static_cast<std::int64_t>(AmountOf(l.qty) * vb::Round(perUnit));
    }
    d.TxtPoint_Deposit.SetText(std::to_string(-earned));
}

// What the slip's approval records and payment entries add up to.
struct StoredPayments {
    int approvals = 0, cardApprovals = 0, cashApprovals = 0;
    bool cardSeen = false, cashSeen = false;
    double cash = 0, card = 0, total = 0;
};

std::string Field(const char* name) { return G_AdoRs[name].TextOrEmpty(); }

// An approval record (the current row) as the cancel grid's next row: the
// cancel sent at OK is built from it.
void AddCancelRow(Frm_Card& d, int row) {
    forms::Spread& g = d.Sps_Cancel;
    g.SetMaxRows(row);
    g.SetRow(row);
    g.SetText(1, row, d.CancelSlNo);
    g.SetText(2, row, Field("version"));
    g.SetText(3, row, Field("auth_gibun"));
    g.SetText(4, row, Field("term_id"));
    g.SetText(5, row, Field("tx_type"));
    g.SetText(6, row, Field("re_authno"));
    g.SetText(7, row, vb::Trim(Field("ins_mon")));
    g.SetNumber(8, row, AmountOf(Field("amount")));
    g.SetNumber(9, row, AmountOf(Field("svcAmt")));
    g.SetNumber(10, row, AmountOf(Field("taxAmt")));
    g.SetText(11, row, Field("otx_dt"));
    g.SetText(12, row, vb::Replace(Field("ms_data"), ";", ""));
}

// The boxes of the approval's family: a card approval's months and card data,
// a cash receipt's purpose and identity.
void ShowApproval(Frm_Card& d, StoredPayments& t) {
    const std::string kind = vb::Trim(Field("auth_gibun"));
    const std::string msData = Field("ms_data");
    const std::string months = vb::Trim(Field("ins_mon"));
    if (kind == "1100") {
        d.TxtCardMonth.SetText(vb::Format(std::string_view(months), "00"));
        d.TxtCardNo.SetText(vb::Trim(vb::Replace(msData, ";", "")));
        ++t.cardApprovals;
        t.cardSeen = true;
    } else if (kind == "7100") {
        const bool consumer = months == "0";
        d.optCashCustomer.SetValue(consumer);
        d.optCashCompany.SetValue(!consumer);
        if (vb::InStr(msData, "=") > 0)
            d.TxtCardNo.SetText(vb::Trim(vb::Replace(msData, ";", "")));
        else
            d.TxtCardKeyin.SetText(vb::Replace(msData, ";", ""));
        d.ChkCashReceipt.SetValue(forms::vbChecked);
        ++t.cashApprovals;
        t.cashSeen = true;
    }
    if (G_CardUseYN == "Y" && d.TxtCardNo.IsUsable()) d.TxtCardNo.SetFocus();
}

// A payment entry (the current row): card ("723") or cash ("721", "722").
// Without an approval of its family before it, a card entry names the card
// company and a cash entry selects cash.
void AddPaymentEntry(Frm_Card& d, StoredPayments& t) {
    const std::string subul = vb::Trim(Field("subul_kind"));
    const double amount = AmountOf(Field("hap_amt"));
    if (subul == "723") {
        t.card += amount;
        t.total += amount;
        if (t.cardApprovals == 0) {
            d.CancelCardName = vb::Trim(vb::Replace(vb::Replace(Field("card_name"), "POS ", ""), "(매입사)", ""));
            d.CancelCardCode = vb::Trim(Field("card_code"));
            d.CancelCardGaNo = vb::Trim(Field("card_gano"));
        }
        t.cardSeen = true;
    } else if (subul == "721" || subul == "722") {
        t.cash += amount;
        t.total += amount;
        if (t.cashApprovals == 0) d.SelectPayKind(d.OptCash);
        t.cashSeen = true;
    }
}

// The slip's approvals into the cancel grid and its payment entries added up,
// in the order the server gives them.
StoredPayments LoadStoredPayments(Frm_Card& d) {
    sale_steps::OpenMain();
    sale_steps::Select(ApprovalsQuery(d.CancelSlNo));
    d.Sps_Cancel.SetMaxRows(0);
    if (d.Sps_Cancel.MaxCols() < 12) d.Sps_Cancel.SetMaxCols(12);
    StoredPayments t;
    while (!G_AdoRs.Eof()) {
        // An approval record is told by its kind (the payment entries' half
        // of the query has none), never by the terminal version, which a
        // till may keep empty.
        if (vb::Trim(Field("auth_gibun")) != "" || vb::Trim(Field("version")) != "") {
            AddCancelRow(d, ++t.approvals);
            ShowApproval(d, t);
        } else {
            AddPaymentEntry(d, t);
        }
        G_AdoRs.MoveNext();
    }
    sale_steps::CloseMain();
    return t;
}

// The payment kind, the cash receipt and the negated amounts of what the
// slip was paid with.
void ShowPayments(Frm_Card& d, Frm_Sale& sale, const StoredPayments& t) {
    // Without the host only when the slip holds no approval at all.
    if (t.card > 0 && t.approvals == 0) {
        d.chkNotCard.SetValue(forms::vbChecked);
        d.chkNotCard.SetEnabled(false);
    }
    if (t.cashSeen && t.cardSeen)
        d.SelectPayKind(d.Optetc);
    else if (t.cashSeen)
        d.SelectPayKind(d.OptCash);
    else if (t.cardSeen)
        d.SelectPayKind(d.OptCredit);
    else if (t.approvals == 0)
        // Paid wholly by points and discounts: nothing goes back by card, so
        // the refund asks for no card and sends the host nothing.
        d.SelectPayKind(d.OptCash);
    if (t.cashApprovals > 0) {
        d.TxtCardKeyin.SetEnabled(true);
        if (vb::Trim(d.TxtCardKeyin.Text()).empty())
            d.TxtCardKeyin.SetText(d.MemberJuminHpSelect(sale.LblOffID.Caption()));
        d.ChkCashReceipt.SetValue(forms::vbChecked);
    } else if (t.cardApprovals > 0) {
        d.ChkCashReceipt.SetValue(forms::vbUnchecked);
    }
    d.TxtCashAmt.SetText(vb::Format(-t.cash, "#,##0"));
    d.TxtCardAmt.SetText(vb::Format(-t.card, "#,##0"));
    d.TxtChengGuAmt.SetText(vb::Format(-t.total, "#,##0"));
    d.TxtKelJaeAmt.SetText(vb::Format(-t.total, "#,##0"));
}

}  // namespace

bool Frm_Card::CancelDataLoad() {
    if (!Request) return false;
    const PaymentRequest request = *Request;
    Request.reset();
    Frm_Sale& sale = Sale();
    SaleSnapshot before;
    before.Take(sale);
    try {
        TakeCancelRequest(*this, request);
        const std::vector<SaleLine> lines = SaleLines(sale.sps);
        TurnLinesIntoReturns(*this, sale.sps, lines);
        if (AmtSum)
            AmtSum();
        else
            sale.AmtSum();
        CancelSlNo = vb::Replace(vb::Replace(CancelSlNo, "(과)", ""), "(비)", "");
        PointsToTakeBack(*this, sale, lines);
        // The member's balance before the refund, as a sale shows it: the
        // refund's slips print the balance after it from this one.
        if (!sale.LblOffID.Caption().empty()) LblPoint.SetCaption(vb::Trim(sale.LblOffPointSum.Caption()));
        ShowPayments(*this, sale, LoadStoredPayments(*this));
        return true;
    } catch (const std::exception& e) {
        // Nothing half set: the sale screen gets its lines back, OK stays off.
        sale_steps::CloseMain();
        before.Give(sale);
        Sps_Cancel.SetMaxRows(0);
        BtnOK.SetEnabled(false);
        forms::MsgBox(foundation::CashierText(e));
        return false;
    }
}

}  // namespace card
