#pragma once
// The payment dialog's completion chain, installed once at start:
//
//   InstallPaymentDialog();
//   InstallPaymentCompletion();      // OK now posts, records and prints
//
// OK then runs, after its checks (the split of the settled amount first,
// Frm_Card::AmountsSettled): the drawer, the discount lines, the
// host requests (cash receipt before card; approvals granted earlier in this
// opening are reused while amount and identity are unchanged), the posting
// with the approval record inside its transaction, the slips by printer kind
// and the answer "S". When the posting fails after the host approved, every
// approval of the attempt is cancelled at the host; what cannot be cancelled
// is shown with its approval number to cancel by hand.
#include <string>
#include <vector>

#include "pos/card/frm_card.h"

void InstallPaymentCompletion();

namespace card {

// The chain (Frm_Card::Completion).
void CompletePayment(Frm_Card& d);
// The approvals granted in this opening that no posted sale holds, as the
// grant journal keeps them.
std::vector<JournalEntry> UnheldGrants(const Frm_Card& d);
// Cancels them (Frm_Card::ReleaseGrants), each built from the grant as it was
// sent (the journal's identity or card text, approval number, date, amount),
// never from the boxes; answers the approval numbers the host did not cancel
// (they stay open in the journal for the next start).
std::vector<std::string> CancelGrants(Frm_Card& d);
// What a cashier is told when the sale was paid and posted and `released`,
// approvals of the same opening it does not use, were cancelled: the sale is
// paid, then each approval's kind, amount and number.
std::string SalePaidGrantsReleased(const std::vector<JournalEntry>& released);
// The slips of the payment by printer kind; a printer fault is told once.
void PrintSlips(Frm_Card& d);

}  // namespace card
