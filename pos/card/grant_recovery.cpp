#include "pos/card/grant_recovery.h"

#include <cstdio>
#include <cstring>

#include "platform/db/sql_text.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"
#include "platform/text/cp949.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/card/card_messages.h"
#include "pos/card/frm_card.h"
#include "pos/card/ztbdll_binding.h"
#include "pos/foundation/error_path.h"
#include "pos/foundation/globals.h"
#include "pos/sale/globals.h"
#include "pos/sale/step_errors.h"

namespace card {

namespace {

bool Approval(const JournalEntry& e) { return e.kind == "1100" || e.kind == "7100"; }

std::string WholeNumber(const std::string& text) {
    return std::to_string(static_cast<long long>(vb::Round(vb::Val(vb::Trim(text)))));
}

// Whether the grant's record is in Card_infoM; false when the books could not
// be read (the grant then waits for the next start), with the database's
// reason in `reason`.
bool Recorded(const JournalEntry& e, bool& found, std::string& reason) {
    found = false;
    foundation::ErrorPathOptions silent;
    silent.silent = true;
    return foundation::WithErrorPath(
        [&] {
            try {
                sale_steps::OpenMain();
                sale_steps::Select("Select count(*) as cnt From card_infoM Where admin_code='" +
                                   db::SqlText(G_AdminCode) + "' and term_id='" + db::SqlText(e.termId) +
                                   "' and re_authno='" + db::SqlText(e.authNo) + "' and otx_dt='" +
                                   db::SqlText(e.otxDt) + "' and amount=" + WholeNumber(e.amount));
                found = !G_AdoRs.Eof() && vb::Val(G_AdoRs["cnt"].TextOrEmpty()) > 0;
                sale_steps::CloseMain();
            } catch (const std::exception& ex) {
                reason = ex.what();
                throw;
            }
            return true;
        },
        silent);
}

void Tell(const char* head, const std::vector<std::string>& lines, int icon) {
    if (lines.empty()) return;
    std::string text = head;
    for (const std::string& l : lines) text += "\n" + l;
    forms::MsgBox(text, icon, card_text::kRecoveryTitle);
}

// The card data a journalled card grant went out with: its field as the
// library scrambled it for the host, shown again for the cancel builder (which
// scrambles it the same way). A field it cannot read back is taken as it is
// (an older journal kept it in clear).
std::string TrackOf(const std::string& field) {
    constexpr std::size_t kFieldBytes = 40;
    std::string in = text::ToCp949Lossy(field);
    in.resize(kFieldBytes, ' ');
    char out[kFieldBytes] = {};
    if (ztb::cryptCard(2, in.data(), out) != 0) return field;
    return vb::Trim(text::FromCp949Lossy(std::string(out, kFieldBytes)));
}

const char* KindName(const std::string& kind) {
    if (kind == "1100") return card_text::kKindCardApproval;
    if (kind == "1102") return card_text::kKindCardCancel;
    if (kind == "7100") return card_text::kKindCashApproval;
    return card_text::kKindCashCancel;
}

// Requests of earlier runs whose reply could not be read: told once, to be
// checked with the card company, then let go.
void TellUnknowns(GrantJournal& journal) {
    std::vector<std::string> lines;
    for (const UnknownOutcome& u : journal.Unknowns())
        lines.push_back(std::string(KindName(u.kind)) + "  " + card_text::kAmountLabel +
                        vb::Format(vb::Val(u.amount), "#,##0") + "  " + card_text::kTimeLabel + u.time);
    Tell(card_text::kUnknownsEarlier, lines, forms::vbExclamation);
    journal.ForgetUnknowns();
}

}  // namespace

std::string GrantText(const JournalEntry& e) {
    return std::string(card_text::kAmountLabel) + vb::Format(vb::Val(e.amount), "#,##0") + "  " +
           card_text::kAuthNoLabel + e.authNo;
}

bool CancelFromJournal(Frm_Card& d, const JournalEntry& e) {
    // The boxes the cancel builder reads, given back afterwards.
    const std::string cardNo = d.TxtCardNo.Text(), keyin = d.TxtCardKeyin.Text();
    const int vat = d.chkVat.Value();
    forms::Spread& grid = d.Sps_Cancel;
    bool cancelled = false;
    d.LastGrant = 0;
    try {
        const bool card = e.kind == "1100";
        const std::string sent = card ? TrackOf(e.cardText) : e.cardText;
        if (grid.MaxCols() < 12) grid.SetMaxCols(12);
        grid.SetMaxRows(0);
        grid.SetMaxRows(1);
        const std::vector<std::string> row = {"",       "",       e.kind,   e.termId, e.txType, e.authNo,
                                              e.insMon, e.amount, "0",      e.taxAmt, e.otxDt,  sent};
        for (std::size_t c = 0; c < row.size(); ++c) grid.SetText(static_cast<int>(c) + 1, 1, row[c]);
        if (card) {
            d.TxtCardNo.SetText(sent);
            d.chkVat.SetValue(vb::Val(e.taxAmt) != 0 ? forms::vbChecked : forms::vbUnchecked);
        } else {
            // The identity exactly as the receipt went out.
            d.TxtCardNo.SetText("");
            d.TxtCardKeyin.SetText(sent);
        }
        cancelled = d.VanCancelSend(1);
    } catch (const std::exception& ex) {
        // The grant stays in the journal and is listed to settle by hand.
        std::fprintf(stderr, "Moriq_POS: the cancel of card grant %s failed: %s\n", e.authNo.c_str(), ex.what());
        cancelled = false;
    }
    d.TxtCardNo.SetText(cardNo);
    d.TxtCardKeyin.SetText(keyin);
    d.chkVat.SetValue(vat);
    grid.SetMaxRows(0);
    if (cancelled) {
        if (d.LastGrant) Journal().Settle(d.LastGrant);
        d.Replies.erase(d.LastGrant);
        Journal().Settle(e.id);
    }
    return cancelled;
}

void RecoverGrants() {
    GrantJournal& journal = Journal();
    journal.Load();
    // Tills of this user still running keep theirs.
    journal.AdoptLeftBehind();
    std::vector<JournalEntry> open = journal.Unsettled();
    std::vector<std::string> cancelled, left, refunds;
    // A release cancel the host granted settles its approval, even when the
    // run ended before it could say so.
    for (const JournalEntry& c : open) {
        if (!c.IsCancel() || !c.slip.empty()) continue;
        for (const JournalEntry& a : open)
            if (Approval(a) && a.authNo == c.cancelledAuthNo && a.kind.substr(0, 2) == c.kind.substr(0, 2))
                journal.Settle(a.id);
        journal.Settle(c.id);
    }
    open = journal.Unsettled();
    Frm_Card& d = forms::Instance<Frm_Card>();
    std::vector<std::string> unchecked;
    std::string reason;
    for (const JournalEntry& e : open) {
        bool found = false;
        if (!Recorded(e, found, reason)) {
            unchecked.push_back(GrantText(e));
            continue;
        }
        if (found) {
            journal.Settle(e.id);
        } else if (e.IsCancel()) {
            refunds.push_back(GrantText(e) + "  " + card_text::kSlipLabel + e.slip);
        } else if (CancelFromJournal(d, e)) {
            cancelled.push_back(GrantText(e));
        } else {
            left.push_back(GrantText(e));
        }
    }
    Tell(card_text::kRecoveredCancelled, cancelled, forms::vbInformation);
    Tell(card_text::kRefundsMade, refunds, forms::vbExclamation);
    Tell(card_text::kGrantsLeft, left, forms::vbExclamation);
    Tell((std::string(card_text::kGrantsUnchecked) + "\n(" + reason + ")").c_str(), unchecked, forms::vbExclamation);
    TellUnknowns(journal);
    journal.Compact();
}

}  // namespace card
