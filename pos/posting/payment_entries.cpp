// Payment entries: one cash and one card entry at most, under one voucher
// number, through the accounting procedure.
#include "platform/db/sql_text.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/amounts.h"
#include "pos/foundation/globals.h"
#include "pos/posting/posting.h"
#include "pos/posting/posting_db.h"
#include "pos/sale/globals.h"

namespace posting {

namespace {

// One part of the payment: card selects the kind, merchant fields and wording in Book, which
// formats amountText into a number itself.
struct Entry {
    bool card = false;
    std::string amountText;  // the box's text
};

// The sign picks the wording: above zero is money taken in, anything else a payout or refund. A
// sale counts as a member's by its card caption, not by memberId; without one, cash and card share
// the same text.
std::string Description(bool card, double amount) {
    const SaleHeader& sale = detail::Posted().sale;
    const std::string member = vb::Trim(sale.memberCard);
    if (member.empty()) return amount > 0 ? "POS 고객매출" : "POS 고객매출에 의한 지불(환불)";
    const char* suffix = card ? (amount > 0 ? " POS 고객 카드입금" : " POS 고객 카드취소/환불")
                              : (amount > 0 ? " POS 고객 현금입금" : " POS 고객 현금지급/환불");
    return member + ":" + vb::Trim(sale.memberName) + suffix;
}

void Book(const Entry& e, const std::string& acNo) {
    const card::PaymentResult& paid = detail::Payment();
    const double a = vb::Val(vb::Format(e.amountText, "###0"));
    // With VAT the amount includes the tax: 11000 gives a supply of 10000 and 1000 VAT. Taking VAT
    // as the remainder keeps the two adding up to a, however the supply was rounded.
    const double supply = paid.vat ? vb::Round(a / 1.1) : a;
    const double vat = a - supply;
    std::string merchant, company;
    // Cash, and cards when G_PosVer is not "3", are booked with merchant and company empty.
    if (e.card && G_PosVer == "3") {
        if (a > 0 && paid.notCard && !paid.notCardName.empty()) {
            merchant = paid.notCardMerchantNo;
            company = paid.notCardName;
        } else if (a < 0 && paid.notCard && !(paid.cancelCardCode.empty() && paid.cancelCardMerchantNo.empty())) {
            // The refund of a card taken without approval goes to the card
            // company under the sale's own merchant number, so that it can
            // be matched to the sale.
            merchant = !paid.cancelCardMerchantNo.empty() ? paid.cancelCardMerchantNo
                                                          : card::CardGaNoOfCode(paid.cancelCardCode);
            company = paid.cancelCardName;
        } else {
            merchant = paid.merchantNo;
            company = paid.acquirerName;
        }
    }
    const bool bank = !G_CashBankCode.empty();
    const std::string kind = e.card ? "723" : (bank ? "722" : "721");
    auto n = [](double v) { return vb::Format(v, "###0"); };
    // Goes through Query, not Exec, because the procedure answers a row whose AC_NO is read below.
    // PaymentSlip is read at this moment, so a newly drawn slip must have gone through
    // ShowPaymentSlip before.
    detail::Query("Moriq_SP_ACCT_IPJI_INFO_POS_INSERT " + db::SqlQuoted(vb::Trim(G_AdminCode)) + "," +
                  db::SqlQuoted(acNo) + "," + db::SqlQuoted(vb::Format(BusinessDate(), "yyyy-mm-dd")) + "," +
                  db::SqlQuoted(vb::Trim(detail::PaymentSlip())) + "," + db::SqlQuoted(G_PosGereaCheCode) + "," +
                  db::SqlQuoted(kind) + "," + db::SqlQuoted(Description(e.card, a)) + "," +
                  db::SqlQuoted(e.card ? "" : G_CashBankCode) + "," + db::SqlQuoted(e.card ? "" : G_CashBankName) +
                  ",''," + db::SqlQuoted(merchant) + "," + db::SqlQuoted(company) + ",''," + n(vat) + "," + n(supply) +
                  "," + n(a) + "," + db::SqlQuoted(vb::Trim(G_UserID)) + ",0");
    // Reached only when the procedure succeeded, since Query throws otherwise; refunds count as
    // negative amounts.
    detail::Written().entries += a;
    if (!G_AdoRs.Eof()) detail::ShowVoucher(G_AdoRs["AC_NO"].Value().TextOrEmpty());
}

}  // namespace

bool IpjiInfoInsert() {
    return detail::AsStep([] {
        const card::PaymentResult& paid = detail::Payment();
        // Drawn once, so both entries of a split payment carry it. Zero parts are skipped: 5000
        // cash with 0 card books one entry.
        const std::string acNo = MakeAcNo();
        const double c = AmountOf(paid.cashAmt);
        const double k = AmountOf(paid.cardAmt);
        if (c != 0) Book({false, paid.cashAmt}, acNo);
        if (k != 0) Book({true, paid.cardAmt}, acNo);
        detail::CloseMain();
    });
}

}  // namespace posting
