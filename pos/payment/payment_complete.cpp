// The OK button's chain once its checks (the settled amounts among them)
// passed: drawer, discount lines, host requests, posting with the approval record, slips, "S".
#include "pos/payment/payment_complete.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/card/card_messages.h"
#include "pos/card/grant_journal.h"
#include "pos/card/grant_recovery.h"
#include "pos/foundation/cashier_text.h"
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

Frm_Sale& Sale() { return forms::Instance<Frm_Sale>(); }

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
        const std::string amount = vb::Trim(vb::Replace(l.box.Text(), ",", ""));
        if (vb::Val(amount) == 0) continue;
        if (!posting::DisCountGoodsInsert(l.code, l.name, l.barcode, amount, G_UserChangGoCode)) return false;
    }
    return true;
}

// The sale screen's lines and total as they were before a press of OK added
// its discount lines: given back when the press ends without a posting (a
// refused request, a refused or failed posting), so that no discount line
// stands on the sale for a payment that was not made, and the next press
// adds them afresh.
class LinesBeforeThePress {
public:
    LinesBeforeThePress() {
        const forms::Spread& g = Sale().sps;
        rows_ = g.DataRowCnt();
        maxRows_ = g.MaxRows();
        total_ = Sale().TxtAmt.Text();
        for (int r = 1; r <= rows_; ++r)
            for (int c : kAmountCols) cells_.push_back(g.GetText(c, r));
    }
    LinesBeforeThePress(const LinesBeforeThePress&) = delete;
    LinesBeforeThePress& operator=(const LinesBeforeThePress&) = delete;
    ~LinesBeforeThePress() {
        if (posted_) return;
        forms::Spread& g = Sale().sps;
        // Rows past the lines held no data: dropped, then given back empty.
        g.SetMaxRows(rows_);
        g.SetMaxRows(maxRows_);
        std::size_t i = 0;
        for (int r = 1; r <= rows_; ++r)
            for (int c : kAmountCols) g.SetText(c, r, cells_[i++]);
        Sale().TotalShow(total_);
    }
    // The sale was posted: its lines stay as they are.
    void Posted() { posted_ = true; }

private:
    static constexpr int kAmountCols[] = {Col(SaleCol::Qty), Col(SaleCol::Price), Col(SaleCol::ListPrice),
                                          Col(SaleCol::Amount), Col(SaleCol::ListAmount)};
    int rows_ = 0, maxRows_ = 0;
    std::string total_;
    std::vector<std::string> cells_;
    bool posted_ = false;
};

// The sale total after the discount lines; false when the sale has lines and
// their total could not be worked out (told).
bool TotalWorkedOut() { return posting::SaleAmtSum() || Sale().sps.DataRowCnt() == 0; }

bool IsHeld(const Frm_Card& d, long id) { return std::find(d.Held.begin(), d.Held.end(), id) != d.Held.end(); }

// Sends the request of `kind`, or takes the approval granted earlier in this
// opening for the same amount and identity (the journal marks it reused).
bool SendOrReuse(Frm_Card& d, VanRecordKind kind) {
    const bool cash = kind == VanRecordKind::Cash;
    JournalEntry key;
    if (d.RequestKey(cash ? "2" : "1", key)) {
        for (const JournalEntry& e : Journal().Unsettled()) {
            if (e.opening != d.Opening || e.kind != key.kind || IsHeld(d, e.id) || e.amount != key.amount ||
                e.cardText != key.cardText || e.insMon != key.insMon || e.txType != key.txType ||
                e.taxAmt != key.taxAmt)
                continue;
            const auto reply = d.Replies.find(e.id);
            if (reply == d.Replies.end()) continue;
            if (cash) {
                d.CashSendData = reply->second.send;
                d.CashRecvData = reply->second.cash;
            } else {
                d.CardSendData = reply->second.send;
                d.CardRecvData = reply->second.card;
            }
            Journal().MarkReused(e.id);
            return true;
        }
    }
    return d.VanApprovalSend(cash ? "2" : "1");
}

// The approvals of this opening the posting will record: the sale's card
// approval and, only when the sale asks for one, its cash receipt. A grant
// the sale does not use leaves no record under the sale; it is released when
// the dialog closes.
void KeepOnlyUsed(Frm_Card& d, bool recorded) {
    const bool card = recorded && (d.OptCredit.Value() || d.Optetc.Value());
    const bool receipt =
        recorded && d.ChkCashReceipt.Value() == forms::vbChecked && (d.OptCash.Value() || d.Optetc.Value());
    if (!card) d.CardRecvData.AuthNo.clear();
    if (!receipt) {
        d.CashRecvData.AuthNo.clear();
        d.CashSendData.Put(&VanSendData::AuthGibun, "");
    }
    d.Held.clear();
    for (const JournalEntry& e : Journal().Unsettled()) {
        if (e.IsCancel() || e.opening != d.Opening) continue;
        const bool cashGrant = e.kind == "7100";
        const std::string held = vb::Trim(cashGrant ? d.CashRecvData.AuthNo : d.CardRecvData.AuthNo);
        if (!held.empty() && e.authNo == held) d.Held.push_back(e.id);
    }
}

// The posting committed: the grants it holds are settled.
void SettleHeld(Frm_Card& d) {
    for (long id : d.Held) Journal().Settle(id);
}

// The end both approval modes share: `requests` runs the host requests and
// answers whether the last one was granted. A failure it raises is a refusal
// the cashier is told of (its text in a box); the journal's slip mark never
// outlives the requests; a refusal blanks the slip number shown on both
// screens.
bool RunRequests(Frm_Card& d, const std::function<bool()>& requests) {
    struct ClearSlipMark {
        Frm_Card& d;
        ~ClearSlipMark() { d.JournalSlip.clear(); }
    } clearSlipMark{d};
    bool ok = false;
    try {
        ok = requests();
    } catch (const std::exception& e) {
        forms::MsgBox(foundation::CashierText(e));
    }
    if (!ok) {
        d.LblAcno.SetCaption("");
        d.LblSlNo.SetCaption("");
        Sale().LblSlNo.SetCaption("");
    }
    return ok;
}

// Approve mode: cash receipt before card; the result of the last request.
bool ApprovalRequest(Frm_Card& d) {
    return RunRequests(d, [&d] {
        if (!d.OptApprovalOk.Value()) return true;
        const bool receipt = d.ChkCashReceipt.Value() == forms::vbChecked;
        if (d.OptCredit.Value()) return SendOrReuse(d, VanRecordKind::Card);
        if (d.OptCash.Value()) return !receipt || SendOrReuse(d, VanRecordKind::Cash);
        if (d.Optetc.Value())
            return (!receipt || SendOrReuse(d, VanRecordKind::Cash)) && SendOrReuse(d, VanRecordKind::Card);
        return true;
    });
}

// The cancels the host granted for the slip being cancelled and no posted
// cancellation holds yet (from this run or an earlier one).
std::vector<JournalEntry> OpenCancels(const Frm_Card& d) {
    std::vector<JournalEntry> out;
    for (const JournalEntry& e : Journal().Unsettled())
        if (e.IsCancel() && !e.slip.empty() && e.slip == d.CancelSlNo) out.push_back(e);
    return out;
}

// Cancel mode: one cancel per grid row, stopping at the first refusal. A
// row the host already cancelled (an earlier press, opening or run) is not
// sent again; every cancel granted is in the journal under the slip.
bool ApprovalCancel(Frm_Card& d) {
    return RunRequests(d, [&d] {
        bool ok = d.OptApprovalCancel.Value();
        for (int r = 1; ok && r <= d.Sps_Cancel.DataRowCnt(); ++r) {
            const std::string kind = vb::Trim(d.Sps_Cancel.GetText(3, r));
            const std::string authNo = vb::Trim(d.Sps_Cancel.GetText(6, r));
            bool done = false;
            for (const JournalEntry& e : OpenCancels(d))
                done = done || (e.cancelledAuthNo == authNo && (e.kind == "7102") == (kind == "7100"));
            if (done) continue;
            d.JournalSlip = d.CancelSlNo;
            ok = d.VanCancelSend(static_cast<std::int16_t>(r));
            d.JournalSlip.clear();
        }
        return ok;
    });
}

// A cancel's records as the journal keeps it, for a cancel granted in an
// earlier run (its full reply is gone with that run).
Frm_Card::HostReply ReplyFromJournal(const JournalEntry& e) {
    const bool cash = e.kind == "7102";
    Frm_Card::HostReply r;
    r.send = VanSendData::Blank(cash ? VanRecordKind::Cash : VanRecordKind::Card);
    r.send.Put(&VanSendData::Version, G_TermVersion);
    r.send.Put(&VanSendData::AuthGibun, e.kind);
    r.send.Put(&VanSendData::TermId, e.termId);
    r.send.Put(&VanSendData::TxType, e.txType);
    r.send.Put(&VanSendData::InsMon, e.insMon);
    r.send.Put(&VanSendData::Amount, vb::Format(vb::Val(e.amount), "00000000"));
    r.send.Put(&VanSendData::SvcAmt, "00000000");
    r.send.Put(&VanSendData::TaxAmt, vb::Format(vb::Val(e.taxAmt), "00000000"));
    r.send.Put(&VanSendData::OtxDt, e.otxDt);
    r.send.Put(&VanSendData::ReAuthNo, e.cancelledAuthNo);
    r.card.TermId = r.cash.TermId = FixedField(e.termId, 15);
    r.card.RespCode = r.cash.RespCode = "0000";
    r.card.AuthNo = r.cash.AuthNo = e.authNo;
    return r;
}

// The cancellation's records: one per cancel granted for the slip, inside
// the posting's transaction.
bool RecordCancels(Frm_Card& d) {
    // The slips read the last reply of each kind afterwards.
    struct Keep {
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
    for (const JournalEntry& e : OpenCancels(d)) {
        const auto found = d.Replies.find(e.id);
        const Frm_Card::HostReply g = found != d.Replies.end() ? found->second : ReplyFromJournal(e);
        d.CardRecvData.AuthNo.clear();
        d.CashRecvData.AuthNo.clear();
        if (e.kind == "7102") {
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

void Finish(Frm_Card& d) {
    // The posted sale holds its grants (settled); any other granted in this
    // opening is cancelled when the dialog closes.
    SettleHeld(d);
    d.UnknownInSale.clear();
    PrintSlips(d);
    d.Saved = true;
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
    if (d.TxtMsg.Text() == card_text::kApprovedText) return;
    d.TxtCardNo.SetText("");
    d.BtnOK.SetEnabled(true);
}

}  // namespace

void PrintSlips(Frm_Card& d) {
    const std::string kind = PrinterKind();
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

std::vector<JournalEntry> UnheldGrants(const Frm_Card& d) {
    std::vector<JournalEntry> out;
    for (const JournalEntry& e : Journal().Unsettled())
        if (!e.IsCancel() && e.opening == d.Opening && !IsHeld(d, e.id) &&
            std::find(d.Released.begin(), d.Released.end(), e.id) == d.Released.end())
            out.push_back(e);
    return out;
}

std::string SalePaidGrantsReleased(const std::vector<JournalEntry>& released) {
    std::string text = card_text::kSalePaidGrantsReleased;
    for (const JournalEntry& e : released)
        text += "\r\n" + std::string(e.kind == "7100" ? card_text::kCashReceiptGrant : card_text::kCardGrant) + " " +
                vb::Format(vb::Val(e.amount), "#,##0") + card_text::kWon + " (" + card_text::kAuthNoLabel +
                vb::Trim(e.authNo) + ")";
    return text;
}

std::vector<std::string> CancelGrants(Frm_Card& d) {
    std::vector<std::string> left;
    for (const JournalEntry& e : UnheldGrants(d)) {
        // Tried once per opening; one the host would not cancel waits for the next start.
        d.Released.push_back(e.id);
        if (!CancelFromJournal(d, e)) left.push_back(e.authNo);
    }
    return left;
}

void CompletePayment(Frm_Card& d) {
    // The amounts were checked with OK's other checks (Frm_Card::AmountsSettled).
    d.CashDrawerOpen();
    LinesBeforeThePress before;
    const bool approve = d.OptApprovalOk.Value();
    if (d.chkNotCard.Value() == forms::vbChecked) {
        if (approve) {
            BlankBoxes(d);
            if (!DiscountLines(d)) {
                d.BtnOK.SetEnabled(true);
                return;
            }
            if (!TotalWorkedOut()) {
                d.BtnOK.SetEnabled(true);
                return;
            }
            // Paid without the host: no grant of this opening is recorded.
            KeepOnlyUsed(d, false);
            if (!posting::SaleSave(posting::SaleOnScreen(d.Result(), d.Captions()))) return;
        } else if (!posting::SaleCancel(posting::SaleOnScreen(d.Result(), d.Captions()))) {
            return;
        }
        before.Posted();
        Finish(d);
        return;
    }

    BlankBoxes(d);
    // A failed registration stops before any request reaches the host.
    if (!DiscountLines(d)) {
        d.BtnOK.SetEnabled(true);
        return;
    }
    // No request reaches the host for a total that could not be worked out.
    if (!TotalWorkedOut()) {
        d.BtnOK.SetEnabled(true);
        return;
    }
    if (!(approve ? ApprovalRequest(d) : ApprovalCancel(d))) {
        AfterRefusal(d);
        return;
    }
    const auto record = [&d] {
        FaultPoint("card-before-commit");
        return d.CardInfoWrite();
    };
    const auto recordCancels = [&d] { return RecordCancels(d); };
    if (approve) KeepOnlyUsed(d, true);
    const std::vector<JournalEntry> cancels = approve ? std::vector<JournalEntry>{} : OpenCancels(d);
    if (approve ? posting::SaleSave(posting::SaleOnScreen(d.Result(), d.Captions()), record)
                : posting::SaleCancel(posting::SaleOnScreen(d.Result(), d.Captions()), recordCancels)) {
        for (const JournalEntry& e : cancels) {
            Journal().Settle(e.id);
            d.Replies.erase(e.id);
        }
        before.Posted();
        Finish(d);
        return;
    }
    // Posted nothing (rolled back): the customer must not stay charged. Only
    // a sale that held a grant has approvals to cancel and to tell about.
    d.Held.clear();
    if (approve && !UnheldGrants(d).empty()) {
        const std::vector<std::string> left = CancelGrants(d);
        if (left.empty())
            forms::MsgBox(card_text::kGrantsCancelled, forms::vbInformation, card_text::kCompleteTitle);
        else
            TellLeft(left);
    }
    d.Unload();
}

}  // namespace card

void InstallPaymentCompletion() {
    card::Frm_Card::Completion = [](card::Frm_Card& d) { card::CompletePayment(d); };
    card::Frm_Card::AmtSum = [] { posting::SaleAmtSum(); };
    card::Frm_Card::ReleaseGrants = [](card::Frm_Card& d) {
        const std::vector<card::JournalEntry> released = card::UnheldGrants(d);
        if (released.empty()) return;
        const std::vector<std::string> left = card::CancelGrants(d);
        if (!left.empty())
            card::TellLeft(left);
        else if (d.Saved)
            forms::MsgBox(card::SalePaidGrantsReleased(released), forms::vbInformation, card_text::kCompleteTitle);
        else
            forms::MsgBox(card_text::kGrantsReleased, forms::vbInformation, card_text::kCompleteTitle);
    };
}
