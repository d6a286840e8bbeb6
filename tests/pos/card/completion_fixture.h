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
};

}  // namespace card_test
