#pragma once
// The payment dialog with its whole OK chain installed (host requests,
// posting, approval record, slips): the card-host double on loopback, the
// payment library beside the program, a cashier and no slip printer. Every
// OK box is answered.
#include "card_fixture.h"
#include "pos/payment/payment_complete.h"
#include "tools/card_host_double/card_host_double.h"

namespace card_test {

class CompletionTest : public CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        InstallPaymentCompletion();
        G_CardIP = "127.0.0.1";
        G_CardPort = std::to_string(host.Port());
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
        CardTest::TearDown();
    }

    cardhost::CardHostDouble host;
};

}  // namespace card_test
