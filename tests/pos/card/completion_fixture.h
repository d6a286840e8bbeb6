#pragma once
// The payment dialog with its whole OK chain installed (host requests,
// posting, approval record, slips) and the card-host double on loopback, the
// payment library beside the program, a cashier and no slip printer. Every
// OK box is answered.
#include "card_host_fixture.h"
#include "pos/payment/payment_complete.h"

namespace card_test {

class CompletionTest : public CardHostTest {
protected:
    void SetUp() override {
        CardHostTest::SetUp();
        InstallPaymentCompletion();
        G_UserID = "cashier1";
        G_PrinterKind = "";
        ui->AutoAnswerOk(true);
        PutLibraryBeside();
    }
    void TearDown() override {
        Frm_Card::Completion = nullptr;
        Frm_Card::ReleaseGrants = nullptr;
        Frm_Card::AmtSum = nullptr;
        dlg().Replies.clear();
        CardHostTest::TearDown();
    }
    // One line of `amount` sold from the store's warehouse, ready for the posting.
    void Goods(double amount) {
        PutLines({{"사과", 1, amount}});
        forms::Spread& s = sale().sps;
        s.SetCellTag(Col(SaleCol::Kind), 1, "221");
        s.SetText(Col(SaleCol::Kind), 1, "매출출고");
        s.SetCellTag(Col(SaleCol::Warehouse), 1, "001");
        s.SetText(Col(SaleCol::Warehouse), 1, "본점창고");
        s.SetNumber(Col(SaleCol::Price), 1, amount);
        s.SetNumber(Col(SaleCol::Amount), 1, amount);
        sale().TxtAmt.SetText(vb::Format(amount, "#,##0"));  // the total as the screen shows it
    }
};

}  // namespace card_test
