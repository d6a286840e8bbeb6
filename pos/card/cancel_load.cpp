// Cancel mode: the slip of a "CANCELCARD;<slip>;<total>" request is turned
// into its cancellation. Every line becomes a return, the approvals stored
// for the slip fill the cancel grid (one cancel per row), and the payment
// entries give the amounts, the payment kind and the identity.
#include <cstdint>

#include "platform/db/sql_text.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/card/frm_card.h"
#include "pos/foundation/globals.h"
#include "pos/foundation/discount_lines.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"
#include "pos/sale/step_errors.h"

namespace card {

namespace {

Frm_Sale& Sale() { return forms::Instance<Frm_Sale>(); }

double Number(const std::string& text) { return vb::Val(vb::Trim(vb::Replace(text, ",", ""))); }

std::string ApprovalsQuery(const std::string& slNo) {
    const std::string admin = db::SqlText(G_AdminCode), slip = db::SqlText(slNo);
    return std::string("Select version, auth_gibun, term_id, tx_type, re_authno, ins_mon ") +
           "   , amount, svcAmt, taxAmt, otx_dt, ms_data " +
           "   , '' as subul_kind, 0 as hap_amt, '' as card_code, '' as card_name " +
           "From card_infoM Where admin_code='" + admin + "' and sl_no='" + slip + "' " + "Union All " +
           "Select '' as version, '' as auth_gibun, '' as term_id, '' as tx_type, '' as re_authno, '' as ins_mon " +
           "   , 0 as amount, 0 as svcAmt, 0 as taxAmt, '' as otx_dt, '' as ms_data " +
           "   , subul_kind, hap_amt, card_code, card_name " + "From acct_ipji_info Where admin_code='" + admin +
           "' and sl_no='" + slip + "' ";
}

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
        for (int r = 1; r <= s.sps.DataRowCnt(); ++r)
            kinds.push_back({s.sps.GetText(salegrid::kKind, r), s.sps.GetCellTag(salegrid::kKind, r)});
    }
    void Give(Frm_Sale& s) const {
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            const int r = static_cast<int>(i) + 1;
            s.sps.SetText(salegrid::kKind, r, kinds[i].text);
            s.sps.SetCellTag(salegrid::kKind, r, kinds[i].tag);
        }
        s.TxtAmt.SetText(total);
    }
};

void ToReturn(forms::Spread& g, int r) {
    g.SetCellTag(salegrid::kKind, r, "212");
    g.SetText(salegrid::kKind, r, "매출반품");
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
        if (request.slipNo.empty()) throw vb::Error(5, "취소할 전표번호가 없습니다.");
        CancelSlNo = vb::Left(request.slipNo, 14);
        OptApprovalCancel.SetValue(true);

        // Every line becomes a return; the discount lines fill their boxes.
        forms::Spread& g = sale.sps;
        double dis = 0, points = 0;
        for (int r = 1; r <= g.DataRowCnt(); ++r) {
            if (vb::InStr(g.GetText(salegrid::kKind, r), "매출출고") > 0) ToReturn(g, r);
            const discount_lines::Kind line = discount_lines::KindOf(g.GetText(salegrid::kName, r));
            if (line == discount_lines::Kind::SaleDiscount) {
                ToReturn(g, r);
                dis += -Number(g.GetText(salegrid::kListAmount, r));
            }
            if (line == discount_lines::Kind::PointsDiscount) {
                ToReturn(g, r);
                points += -Number(g.GetText(salegrid::kListAmount, r));
            }
        }
        TxtMeachul_Dis.SetText(vb::Format(vb::Round(dis), "#,##0"));
        TxtPointAmt.SetText(vb::Format(vb::Round(points), "#,##0"));
        if (AmtSum)
            AmtSum();
        else
            sale.AmtSum();

        if (G_PointLocation == "0") {
            const double total = vb::Val(vb::Format(std::string_view(sale.TxtAmt.Text()), "###0"));
            TxtPoint_Deposit.SetText(vb::Format(vb::Round(G_Point_Yul / 100.0 * total), "#,##0"));
        } else {
            std::int64_t earned = 0;
            for (int r = 1; r <= g.DataRowCnt(); ++r) {
                const double perUnit = Number(g.GetText(salegrid::kPoints, r));
                if (perUnit > 0)
                    earned += static_cast<std::int64_t>(Number(g.GetText(salegrid::kQty, r)) * vb::Round(perUnit));
            }
            TxtPoint_Deposit.SetText(std::to_string(-earned));
        }

        CancelSlNo = vb::Replace(vb::Replace(CancelSlNo, "(과)", ""), "(비)", "");
        sale_steps::OpenMain();
        sale_steps::Select(ApprovalsQuery(CancelSlNo));
        Sps_Cancel.SetMaxRows(0);
        if (Sps_Cancel.MaxCols() < 12) Sps_Cancel.SetMaxCols(12);
        int row = 1, approvals = 0, cardApprovals = 0, cashApprovals = 0;
        bool cardSeen = false, cashSeen = false;
        double cash = 0, card = 0, billed = 0, settled = 0;
        while (!G_AdoRs.Eof()) {
            auto f = [](const char* name) { return G_AdoRs[name].TextOrEmpty(); };
            // An approval record is told by its kind (the payment entries' half
            // of the query has none), never by the terminal version, which a
            // till may keep empty.
            if (vb::Trim(f("auth_gibun")) != "" || vb::Trim(f("version")) != "") {
                ++approvals;
                Sps_Cancel.SetMaxRows(row);
                Sps_Cancel.SetRow(row);
                const std::string kind = vb::Trim(f("auth_gibun"));
                const std::string msData = f("ms_data");
                Sps_Cancel.SetText(1, row, CancelSlNo);
                Sps_Cancel.SetText(2, row, f("version"));
                Sps_Cancel.SetText(3, row, f("auth_gibun"));
                Sps_Cancel.SetText(4, row, f("term_id"));
                Sps_Cancel.SetText(5, row, f("tx_type"));
                Sps_Cancel.SetText(6, row, f("re_authno"));
                Sps_Cancel.SetText(7, row, vb::Trim(f("ins_mon")));
                if (kind == "1100") {
                    TxtCardMonth.SetText(vb::Format(std::string_view(vb::Trim(f("ins_mon"))), "00"));
                } else if (kind == "7100") {
                    const bool consumer = vb::Trim(f("ins_mon")) == "0";
                    optCashCustomer.SetValue(consumer);
                    optCashCompany.SetValue(!consumer);
                }
                Sps_Cancel.SetNumber(8, row, Number(f("amount")));
                if (kind == "1100") {
                    TxtCardNo.SetText(vb::Trim(vb::Replace(msData, ";", "")));
                    ++cardApprovals;
                    cardSeen = true;
                } else if (kind == "7100") {
                    if (vb::InStr(msData, "=") > 0)
                        TxtCardNo.SetText(vb::Trim(vb::Replace(msData, ";", "")));
                    else
                        TxtCardKeyin.SetText(vb::Replace(msData, ";", ""));
                    ChkCashReceipt.SetValue(forms::vbChecked);
                    ++cashApprovals;
                    cashSeen = true;
                }
                Sps_Cancel.SetNumber(9, row, Number(f("svcAmt")));
                Sps_Cancel.SetNumber(10, row, Number(f("taxAmt")));
                Sps_Cancel.SetText(11, row, f("otx_dt"));
                Sps_Cancel.SetText(12, row, vb::Replace(msData, ";", ""));
                if (G_CardUseYN == "Y" && TxtCardNo.IsUsable()) TxtCardNo.SetFocus();
                ++row;
            } else {
                const std::string subul = vb::Trim(f("subul_kind"));
                const double amount = Number(f("hap_amt"));
                if (subul == "723") {
                    card += amount;
                    billed += amount;
                    settled += amount;
                    if (cardApprovals == 0) {
                        CancelCardName = vb::Trim(vb::Replace(vb::Replace(f("card_name"), "POS ", ""), "(매입사)", ""));
                        CancelCardCode = vb::Trim(f("card_code"));
                    }
                    cardSeen = true;
                } else if (subul == "721" || subul == "722") {
                    cash += amount;
                    billed += amount;
                    settled += amount;
                    if (cashApprovals == 0) SelectPayKind(OptCash);
                    cashSeen = true;
                }
            }
            G_AdoRs.MoveNext();
        }
        sale_steps::CloseMain();

        // Without the host only when the slip holds no approval at all.
        if (card > 0 && approvals == 0) {
            chkNotCard.SetValue(forms::vbChecked);
            chkNotCard.SetEnabled(false);
        }
        if (cashSeen && cardSeen)
            SelectPayKind(Optetc);
        else if (cashSeen)
            SelectPayKind(OptCash);
        else if (cardSeen)
            SelectPayKind(OptCredit);
        if (cashApprovals > 0) {
            TxtCardKeyin.SetEnabled(true);
            if (vb::Trim(TxtCardKeyin.Text()).empty())
                TxtCardKeyin.SetText(MemberJuminHpSelect(sale.LblOffID.Caption()));
            ChkCashReceipt.SetValue(forms::vbChecked);
        } else if (cardApprovals > 0) {
            ChkCashReceipt.SetValue(forms::vbUnchecked);
        }
        TxtCashAmt.SetText(vb::Format(-cash, "#,##0"));
        TxtCardAmt.SetText(vb::Format(-card, "#,##0"));
        TxtChengGuAmt.SetText(vb::Format(-billed, "#,##0"));
        TxtKelJaeAmt.SetText(vb::Format(-settled, "#,##0"));
        return true;
    } catch (const std::exception& e) {
        // Nothing half set: the sale screen gets its lines back, OK stays off.
        sale_steps::CloseMain();
        before.Give(sale);
        Sps_Cancel.SetMaxRows(0);
        BtnOK.SetEnabled(false);
        const auto* err = dynamic_cast<const vb::Error*>(&e);
        forms::MsgBox(err ? err->description : std::string(e.what()));
        return false;
    }
}

}  // namespace card
