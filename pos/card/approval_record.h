#pragma once
// The approval record: one "exec SP_POS_CardinfoM_Save ..." of 50 arguments
// per card-host approval or cancel, keyed by company, slip and approval number.
//
//   // inside the sale's transaction (the posting's hook):
//   posting::SaleSave(posting::SaleOnScreen(dialog.Result(), dialog.Captions()),
//                     [&] { return dialog.CardInfoWrite(); });
//   // outside a transaction (opens and closes the company connection itself):
//   dialog.CardInfoSave();
//
// Every value goes through db::SqlText. Amounts are stored without sign as the
// request carried them; a cancel is told by its kind ("1102", "7102"). The card
// data (argument 9) is stored as cancel mode needs it and is never shown,
// logged or traced: text::MaskCardField() is what a message or log may carry.
#include <string>

namespace card {

class Frm_Card;

// The statement of the card record (cash == false: CardSendData and
// CardRecvData) or the cash-receipt record, for slip `slNo` at time `now`
// ("yyyy-mm-dd hh:nn:ss").
std::string CardInfoStatement(const Frm_Card& d, bool cash, const std::string& slNo, const std::string& now);

}  // namespace card
