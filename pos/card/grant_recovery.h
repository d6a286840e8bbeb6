#pragma once
// Settling what the grant journal holds open: a grant no posted sale uses is
// cancelled at the host from the journal's fields (as cancel mode cancels
// from the approval record), and at start-up every open grant of an earlier
// run is either found in the books or cancelled.
//
//   InstallPaymentDialog();   // puts RecoverGrants where the sale screen's start-up calls it
#include <string>
#include <vector>

#include "pos/card/grant_journal.h"

namespace card {

class Frm_Card;

// Sends the cancel of the journalled approval `e` through the dialog's cancel
// builder (the cancel grid and card boxes are given back afterwards). When the
// host grants it, the approval and its cancel are marked settled.
bool CancelFromJournal(Frm_Card& d, const JournalEntry& e);

// "금액: 15,000  승인번호: 30000001", as the cashier is told.
std::string GrantText(const JournalEntry& e);

// The start-up's pass over the journal, before the sale screen takes a scan
// (the journals of this user's tills that are gone taken in first):
// an open approval recorded in Card_infoM (terminal id, approval number, date
// and amount) is settled; any other is cancelled at the host and the cashier
// told which; a cancel whose cancellation was never posted is shown as a
// refund the host already made; what the host would not cancel stays open for
// the next start and is shown to settle by hand. Requests of earlier runs whose
// outcome stayed unknown are listed once (kind, amount, time) to be checked
// with the card company, and then leave the journal.
void RecoverGrants();

}  // namespace card
