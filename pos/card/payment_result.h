#pragma once
// What the payment dialog settled, as a value the posting reads, and where a
// posting shows the numbers it draws while it runs.
//
//   card::PaymentResult paid = dialog.Result();      // after the host answered
//   if (paid.cancel) Refund(paid.cancelSlNo, paid.cashAmt);
//   card::PaymentCaptions show = dialog.Captions();  // the dialog's slip and voucher labels
//   show.slip("OT202612120001");
#include <functional>
#include <string>

namespace card {

struct PaymentResult {
    // The amounts as the dialog's boxes hold them (thousands separators allowed).
    std::string cashAmt;       // paid in cash (negative: paid back)
    std::string cardAmt;       // paid by card
    std::string settledAmt;    // the amount settled, after discounts and points
    std::string pointAmt;      // points spent on the sale
    std::string pointDeposit;  // points the sale earns
    bool vat = true;           // the amounts include VAT (the sale is taxable)
    bool cancel = false;       // a posted sale is being cancelled
    // A card payment made without the host (the terminal was unreachable):
    // the card company the cashier chose and its merchant number.
    bool notCard = false;
    std::string notCardName;
    std::string notCardMerchantNo;
    // The host's answer to the card request.
    std::string merchantNo;
    std::string acquirerName;
    // The slip being cancelled and the card company it was paid with, as its
    // card entry holds them (code, name, merchant number).
    std::string cancelSlNo;
    std::string cancelCardCode;
    std::string cancelCardName;
    std::string cancelCardMerchantNo;
    // The slip number the dialog shows when the posting starts.
    std::string slNo;
};

// Where a posting shows the slip number it draws (or empties) and the voucher
// number its payment entries were booked under; either may be left empty.
struct PaymentCaptions {
    std::function<void(const std::string&)> slip;
    std::function<void(const std::string&)> voucher;
};

// The merchant number stored for a card company code (Comm_Card); "" when
// there is none. Runs on the company connection as it stands.
std::string CardGaNoOfCode(const std::string& Code);

}  // namespace card
