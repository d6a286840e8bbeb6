#pragma once
// The approval slips printed at the sale, from the values the payment dialog
// hands over (slip_values.h). Each operation prints one copy as one document and
// nothing when the slip-print box is not ticked; a printer or value failure goes
// to the caller. The payment dialog's OK handler, once the sale (or its
// cancellation) is saved and with printer kind "WTP-150", calls the run instead:
//
//   if (!PrintPaymentSlips(values)) { /* told the cashier once; the sale stands */ }
#include "pos/slips/slip_page.h"
#include "pos/slip_values/slip_values.h"

void ReceptPrint(const SlipValues& v);              // card, customer copy
void CardReceptPrint_Pan(const SlipValues& v);      // card, merchant copy
void CardReceptPrint_Recover(const SlipValues& v);  // card, card-company copy (signature)
void CashReceptPrint(const SlipValues& v);          // cash receipt, customer copy
void CashReceptPrint_Pan(const SlipValues& v);      // cash receipt, merchant copy

// The page of one copy from the dialog's values. vb::Error 13 when a member
// value does not read as a number.
SlipPage SlipPageAtSale(const SlipCopy& copy, const SlipValues& v);

// The copies of the payment kind in their order: card: customer, merchant,
// card-company; cash: customer, merchant; card and cash: all five, card first.
// Each copy is guarded: a failing copy's document is discarded and the next
// copy goes on. When any copy failed the cashier gets one message that printing
// failed and the sale is saved, and the answer is false. Never throws.
bool PrintPaymentSlips(const SlipValues& v);
