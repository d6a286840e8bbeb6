// The OK button's chain once its checks passed: settled amounts, drawer,
// discount lines, host requests, posting with the approval record, slips, "S".
#include "pos/card/complete/payment_complete.h"

#include <cmath>

#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"
#include "platform/vb/error.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/card/card_messages.h"
#include "pos/foundation/globals.h"
#include "pos/posting/posting.h"
#include "pos/receipts/sale_recept.h"
#include "pos/receipts/serial_slip_print.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"
#include "pos/slips/at_sale.h"
#include "pos/slips/printer_kinds.h"

namespace card {

namespace {

// Eight nines, the most the request's eight-digit amount field can carry. Settled refuses
// 100,000,000 for either part, before any request is built.
constexpr double kLargestAmount = 99999999;

Frm_Sale& Sale() { return forms::Instance<Frm_Sale>(); }

// The value of a box, separators allowed; empty is 0; false for no number.
bool Value(const forms::TextBox& box, double& out) {
    const std::string t = vb::Trim(box.Text());
    // Set before the checks, so an empty box, and one that holds no number, both leave the
    // caller's variable at 0.
    out = 0;
    if (t.empty()) return true;
    if (!vb::IsNumeric(t)) return false;
    out = vb::CDbl(t);
    return true;
}

// Cash plus card must make the settled amount, each within what a request
// carries: checked before the drawer opens, on every path.
bool Settled(Frm_Card& d) {
    double cash = 0, card = 0, settled = 0;
    // The parts are rounded as a sum, not one by one: 3,000 cash and 7,000 card pass against
    // 10,000 settled, while 3,000 and 6,000 stop here.
    if (!Value(d.TxtCashAmt, cash) || !Value(d.TxtCardAmt, card) || !Value(d.TxtKelJaeAmt, settled) ||
        vb::Round(cash + card) != vb::Round(settled)) {
        forms::MsgBox(card_text::kNotSettled, forms::vbInformation, card_text::kCompleteTitle);
        return false;
    }
    // The sign is dropped because cancel mode fills these boxes with negative amounts: a 15,000
    // refund shows as -15,000 and must meet the same limit as a sale.
    if (std::fabs(cash) > kLargestAmount || std::fabs(card) > kLargestAmount) {
        forms::MsgBox(card_text::kAmountOutOfRange, forms::vbInformation, card_text::kApprovalFailedTitle);
        return false;
    }
    return true;
}

// Runs after Settled, which already counts an empty box as 0, so filling in the zeros cannot upset
// the agreed sum.
void BlankBoxes(Frm_Card& d) {
    if (d.TxtCardAmt.Text().empty()) d.TxtCardAmt.SetText("0");
    if (vb::Trim(d.TxtMeachul_Dis.Text()).empty()) d.TxtMeachul_Dis.SetText("0");
    if (vb::Trim(d.TxtPointAmt.Text()).empty()) d.TxtPointAmt.SetText("0");
}

// The slip discount and the spent points as pseudo-goods lines; false when a
// registration failed (already told).
bool DiscountLines(Frm_Card& d) {
    struct Line {
        const forms::TextBox& box;
        const char *code, *name, *barcode;
    };
    const Line lines[] = {{d.TxtMeachul_Dis, "90001", "매출할인", "매출할인 적용바코드"},
                          {d.TxtPointAmt, "90002", "적립금할인", "적립금할인 적용바코드"}};
    for (const Line& l : lines) {
        // The separators must go before Val, which stops at the first character it cannot read:
        // "1,500" would count as 1.
        const std::string amount = vb::Trim(vb::Replace(l.box.Text(), ",", ""));
        // An empty or zero box adds no line, so a sale without discount or spent points gets no
        // pseudo-goods.
        if (vb::Val(amount) == 0) continue;
        if (!posting::DisCountGoodsInsert(l.code, l.name, l.barcode, amount, G_UserChangGoCode)) return false;
    }
    return true;
}

// Returns text, not a number, because the grants are matched by comparing strings: "10,000" and
// "10000" become the same key.
std::string AmountOf(const forms::TextBox& box) { return vb::Trim(vb::Replace(box.Text(), ",", "")); }

// Sends the request of `kind`, or takes the approval granted earlier in this
// opening for the same amount and identity.
bool SendOrReuse(Frm_Card& d, VanRecordKind kind) {
    // The key is built from the boxes as they stand now. A change of amount, identity, months,
    // receipt purpose or the chkVat box since the earlier approval makes it differ, and a new
    // request goes out.
    const bool cash = kind == VanRecordKind::Cash;
    Frm_Card::Grant key;
    key.kind = kind;
    key.amount = AmountOf(cash ? d.TxtCashAmt : d.TxtCardAmt);
    // A cash receipt is identified by the keyed-in number when there is one, otherwise by the card
    // box; a card request uses the card box alone.
    key.identity = cash && vb::Trim(d.TxtCardKeyin.Text()) != "" ? vb::Trim(d.TxtCardKeyin.Text()) : d.TxtCardNo.Text();
    // One string holds everything else that tells two requests apart: a card at "03" months with
    // chkVat ticked gives "03V", a company's cash receipt without it gives "1".
    key.months = (cash ? (d.optCashCompany.Value() ? "1" : "0") : d.TxtCardMonth.Text()) +
                 (d.chkVat.Value() == forms::vbChecked ? "V" : "");
    for (Frm_Card::Grant& g : d.Granted) {
        // A held grant already belongs to a posted sale, so using it again would pay for two sales
        // with one approval.
        if (g.held || g.kind != kind || g.amount != key.amount || g.identity != key.identity || g.months != key.months)
            continue;
        // The send and reply data go back into the dialog, where a fresh request would have left
        // them, so that Finish later recognises this grant by its approval number.
        if (cash) {
            d.CashSendData = g.send;
            d.CashRecvData = g.cash;
        } else {
            d.CardSendData = g.send;
            d.CardRecvData = g.card;
        }
        return true;
    }
    // A refusal leaves no entry in Granted, so the next press asks the host again.
    if (!d.VanApprovalSend(cash ? "2" : "1")) return false;
    // Copied at once, because the next request of the same kind overwrites the dialog's data.
    // CancelGrants later rebuilds the cancel from this copy.
    key.send = cash ? d.CashSendData : d.CardSendData;
    key.card = d.CardRecvData;
    key.cash = d.CashRecvData;
    d.Granted.push_back(key);
    return true;
}

// Approve mode: cash receipt before card; the result of the last request.
bool ApprovalRequest(Frm_Card& d) {
    bool ok = true;
    try {
        if (!d.OptApprovalOk.Value()) return true;
        const bool receipt = d.ChkCashReceipt.Value() == forms::vbChecked;
        if (d.OptCredit.Value()) {
            ok = SendOrReuse(d, VanRecordKind::Card);
        } else if (d.OptCash.Value()) {
            ok = !receipt || SendOrReuse(d, VanRecordKind::Cash);
        } else if (d.Optetc.Value()) {
            // A refused receipt stops the chain before the card is charged. If the receipt is
            // granted and the card refused, the receipt stays in Granted: the next press reuses
            // it, or closing the dialog cancels it.
            ok = (!receipt || SendOrReuse(d, VanRecordKind::Cash)) && SendOrReuse(d, VanRecordKind::Card);
        }
    } catch (const forms::UnexpectedUi&) {
        throw;
    } catch (const std::exception&) {
        // An exception counts as a refusal, so the caller never goes on to post the sale.
        ok = false;
    }
    if (!ok) {
        d.LblAcno.SetCaption("");
        d.LblSlNo.SetCaption("");
        Sale().LblSlNo.SetCaption("");
    }
    return ok;
}

// Cancel mode: one cancel per grid row, stopping at the first refusal. A
// row the host already cancelled (an earlier press or opening) is not sent
// again; every cancel granted is kept for the record.
bool ApprovalCancel(Frm_Card& d) {
    // Outside cancel mode this starts as false: the loop does not run and the caller gets a
    // refusal.
    bool ok = d.OptApprovalCancel.Value();
    try {
        for (int r = 1; ok && r <= d.Sps_Cancel.DataRowCnt(); ++r) {
            const std::string kind = vb::Trim(d.Sps_Cancel.GetText(3, r));
            const std::string authNo = vb::Trim(d.Sps_Cancel.GetText(6, r));
            bool done = false;
            // All three must agree: slip, approval number and family (cash receipt or card). The
            // number alone could occur in both families, and a cancel still due would then be
            // skipped.
            for (const Frm_Card::Grant& g : d.CancelsGranted)
                done = done || (g.slip == d.CancelSlNo && g.cancelledAuthNo == authNo &&
                                (g.kind == VanRecordKind::Cash) == (kind == "7100"));
            if (done) continue;
            ok = d.VanCancelSend(static_cast<std::int16_t>(r));
            if (!ok) break;
            // Noted right after the host's grant, before the next row is tried. If row 2 of 3 is
            // refused, row 1 is already listed and the next press starts at row 2.
            Frm_Card::Grant g;
            g.kind = kind == "7100" ? VanRecordKind::Cash : VanRecordKind::Card;
            g.send = kind == "7100" ? d.CashSendData : d.CardSendData;
            g.card = d.CardRecvData;
            g.cash = d.CashRecvData;
            g.slip = d.CancelSlNo;
            g.cancelledAuthNo = authNo;
            d.CancelsGranted.push_back(g);
        }
    } catch (const forms::UnexpectedUi&) {
        throw;
    } catch (const std::exception& e) {
        forms::MsgBox(e.what());
        ok = false;
    }
    if (!ok) {
        d.LblAcno.SetCaption("");
        d.LblSlNo.SetCaption("");
        Sale().LblSlNo.SetCaption("");
    }
    return ok;
}

// The cancellation's records: one per cancel granted for the slip, inside
// the posting's transaction.
bool RecordCancels(Frm_Card& d) {
    // The slips read the last reply of each kind afterwards.
    struct Keep {
        // Copies taken before the loop are put back by the destructor, so the dialog's data is
        // restored on success, on a failed write and on an exception alike.
        Frm_Card& d;
        VanSendData cardSend, cashSend;
        CardRecvRecord card;
        CashRecvRecord cash;
        ~Keep() {
            d.CardSendData = cardSend;
            d.CashSendData = cashSend;
            d.CardRecvData = card;
            d.CashRecvData = cash;
        }
    } keep{d, d.CardSendData, d.CashSendData, d.CardRecvData, d.CashRecvData};
    for (const Frm_Card::Grant& g : d.CancelsGranted) {
        // The list can still hold cancels of another slip whose posting failed; they must not be
        // recorded under this one.
        if (g.slip != d.CancelSlNo) continue;
        // Both numbers are cleared first, so a reply left from the previous round cannot be
        // written again beside this cancel.
        d.CardRecvData.AuthNo.clear();
        d.CashRecvData.AuthNo.clear();
        if (g.kind == VanRecordKind::Cash) {
            d.CashSendData = g.send;
            d.CashRecvData = g.cash;
        } else {
            d.CardSendData = g.send;
            d.CardRecvData = g.card;
        }
        if (!d.CardInfoWrite()) return false;
    }
    return true;
}

// The held marks must be set before Unload, because ReleaseGrants cancels whatever is not marked.
void Finish(Frm_Card& d) {
    // The approvals the posted sale holds; any other granted in this opening
    // is cancelled when the dialog closes.
    for (Frm_Card::Grant& g : d.Granted) {
        const std::string& held = g.kind == VanRecordKind::Cash ? d.CashRecvData.AuthNo : d.CardRecvData.AuthNo;
        const std::string& mine = g.kind == VanRecordKind::Cash ? g.cash.AuthNo : g.card.AuthNo;
        // Without the test for an empty number, two blank numbers would match and the grant would
        // wrongly pass as held by the sale.
        g.held = !mine.empty() && mine == held;
    }
    PrintSlips(d);
    G_ReturnValue = "S";
    Sale().LblSlNo.SetTag("");
    Sale().LblSlNo.SetCaption("");
    d.Unload();
}

void TellLeft(const std::vector<std::string>& left) {
    std::string numbers;
    for (const std::string& n : left) numbers += "\n" + std::string(card_text::kAuthNoLabel) + n;
    forms::MsgBox(std::string(card_text::kGrantsLeft) + numbers, forms::vbExclamation, card_text::kGrantsLeftTitle);
}

// After a refused or failed request the dialog stays open for another try.
void AfterRefusal(Frm_Card& d) {
    // While the result box shows the approved text, the card number and the OK button are left
    // alone; otherwise the card has to be entered again.
    if (d.TxtMsg.Text() == card_text::kApprovedText) return;
    d.TxtCardNo.SetText("");
    d.BtnOK.SetEnabled(true);
}

}  // namespace

void PrintSlips(Frm_Card& d) {
    const std::string kind = PrinterKind();
    // Built before the printer is checked, because the cashier's wish for paper, which decides on
    // the message, is part of these values.
    const SlipValues v = d.SlipData();
    if (!PrinterKindPrints(kind)) {
        // Nothing prints: a cashier who asked for paper learns why, once.
        if (v.Chkrecipt) TellNoPrinterAtSale();
        return;
    }
    if (kind == "WTP-150") {
        if (G_CardUseYN == "N")
            SaleReceptPrint(v);
        else
            PrintPaymentSlips(v);
    } else if (kind == "KM-1000" || kind == "TM-T88Ⅲ") {
        PrintSerialSlips(v, d.MSComm2);
    }
}

// Cancels every grant no posted sale holds and returns the approval numbers that could not be
// cancelled. An empty result means either all were cancelled or there was nothing to cancel.
std::vector<std::string> CancelGrants(Frm_Card& d) {
    std::vector<Frm_Card::Grant> open;
    for (const Frm_Card::Grant& g : d.Granted)
        if (!g.held) open.push_back(g);
    std::vector<std::string> left;
    if (open.empty()) return left;
    // VanCancelSend works from a grid row, so the cancel grid is borrowed, with the columns laid
    // out as the cancel load fills them.
    forms::Spread& grid = d.Sps_Cancel;
    if (grid.MaxCols() < 12) grid.SetMaxCols(12);
    grid.SetMaxRows(0);
    grid.SetMaxRows(static_cast<int>(open.size()));
    const std::string keyin = d.TxtCardKeyin.Text(), cardNo = d.TxtCardNo.Text();
    for (std::size_t i = 0; i < open.size(); ++i) {
        const Frm_Card::Grant& g = open[i];
        const int row = static_cast<int>(i) + 1;
        const bool cash = g.kind == VanRecordKind::Cash;
        const std::string authNo = vb::Trim(cash ? g.cash.AuthNo : g.card.AuthNo);
        grid.SetText(3, row, vb::Trim(g.send.AuthGibun));
        grid.SetText(4, row, vb::Trim(g.send.TermId));
        grid.SetText(5, row, vb::Trim(g.send.TxType));
        grid.SetText(6, row, authNo);
        grid.SetText(7, row, vb::Trim(g.send.InsMon));
        // Going through a number drops padding: "00010000" becomes "10000".
        grid.SetText(8, row, std::to_string(static_cast<long long>(vb::Val(g.send.Amount))));
        grid.SetText(10, row, std::to_string(static_cast<long long>(vb::Val(g.send.TaxAmt))));
        grid.SetText(11, row, vb::Trim(g.send.OtxDt));
        grid.SetText(12, row, g.identity);
        // Each cancel runs with the identity its approval was granted for, not with what was typed
        // since; the cashier's own entries are put back after the loop.
        if (cash)
            d.TxtCardKeyin.SetText(g.identity);
        else
            d.TxtCardNo.SetText(g.identity);
        bool cancelled = false;
        try {
            cancelled = d.VanCancelSend(static_cast<std::int16_t>(row));
        } catch (const forms::UnexpectedUi&) {
            throw;
        } catch (const std::exception&) {
            cancelled = false;
        }
        // A failure does not end the loop, unlike in ApprovalCancel: each remaining grant still
        // gets its try.
        if (!cancelled) left.push_back(authNo);
    }
    d.TxtCardKeyin.SetText(keyin);
    d.TxtCardNo.SetText(cardNo);
    grid.SetMaxRows(0);
    // Failed ones are dropped too, so closing the dialog does not send them a second time. From
    // here the returned list is the only trace of them in the dialog, and the caller must show it.
    d.Granted.clear();
    return left;
}

// The order matters: amounts are checked first, discount lines go in before the totals are
// recalculated, the host answers before anything is posted, and only a posted sale reaches Finish.
void CompletePayment(Frm_Card& d) {
    posting::UsePaymentDialog(&d);
    if (!Settled(d)) {
        d.BtnOK.SetEnabled(true);
        return;
    }
    d.CashDrawerOpen();
    const bool approve = d.OptApprovalOk.Value();
    // Without the host there is no approval to record, so both postings run without a callback.
    if (d.chkNotCard.Value() == forms::vbChecked) {
        if (approve) {
            BlankBoxes(d);
            if (!DiscountLines(d)) {
                d.BtnOK.SetEnabled(true);
                return;
            }
            posting::SaleAmtSum();
            if (!posting::SaleSave()) return;
        } else if (!posting::SaleCancel()) {
            return;
        }
        Finish(d);
        return;
    }

    BlankBoxes(d);
    // A failed registration stops before any request reaches the host.
    if (!DiscountLines(d)) {
        d.BtnOK.SetEnabled(true);
        return;
    }
    posting::SaleAmtSum();
    if (!(approve ? ApprovalRequest(d) : ApprovalCancel(d))) {
        AfterRefusal(d);
        return;
    }
    const auto record = [&d] { return d.CardInfoWrite(); };
    const auto recordCancels = [&d] { return RecordCancels(d); };
    if (approve ? posting::SaleSave(record) : posting::SaleCancel(recordCancels)) {
        if (!approve) {
            // Forgotten only once the return is posted. After a failed posting they stay listed,
            // so another try records them without asking the host to cancel again.
            std::erase_if(d.CancelsGranted, [&d](const Frm_Card::Grant& g) { return g.slip == d.CancelSlNo; });
        }
        Finish(d);
        return;
    }
    // Posted nothing (rolled back): the customer must not stay charged.
    if (approve) {
        // Granted is empty after this, so the Unload below finds nothing left to release.
        const std::vector<std::string> left = CancelGrants(d);
        if (left.empty())
            forms::MsgBox(card_text::kGrantsCancelled, forms::vbInformation, card_text::kCompleteTitle);
        else
            TellLeft(left);
    }
    d.Unload();
}

}  // namespace card

// Sets the dialog's hooks, which lets the dialog call the posting code without knowing it. The
// cancel load uses the sale screen's own AmtSum while this one is not set.
void InstallPaymentCompletion() {
    card::Frm_Card::Completion = [](card::Frm_Card& d) { card::CompletePayment(d); };
    card::Frm_Card::AmtSum = [] { posting::SaleAmtSum(); };
    card::Frm_Card::ReleaseGrants = [](card::Frm_Card& d) {
        bool any = false;
        // Checked first because CancelGrants also returns an empty list when there was nothing to
        // cancel, and the cashier would then be told of a cancellation that never took place.
        for (const card::Frm_Card::Grant& g : d.Granted) any = any || !g.held;
        if (!any) return;
        const std::vector<std::string> left = card::CancelGrants(d);
        if (left.empty())
            forms::MsgBox(card_text::kGrantsReleased, forms::vbInformation, card_text::kCompleteTitle);
        else
            card::TellLeft(left);
    };
}
