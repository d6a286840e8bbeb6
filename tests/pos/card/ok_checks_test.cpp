// The OK button's checks before anything is sent: each refusal tells, gives
// OK back and leaves the payment as it was.
#include "card_fixture.h"

namespace card_test {
namespace {

// A payment whose checks pass, so PaymentComplete can be seen running.
class CompletingCard : public card::Frm_Card {
public:
    // Counts across payments: it belongs to the form instance and is not reset when the dialog
    // unloads.
    int completions = 0;
    // Replaces the real completion, so a click on OK ends here once the checks have passed.
    void PaymentComplete() override { ++completions; }
};

class OkChecks : public CardTest {
protected:
    CompletingCard& Dlg() { return forms::Instance<CompletingCard>(); }
    // Lines and request are in place before Show, because the dialog works out its amounts from
    // them as it opens.
    CompletingCard& Pay(const PaymentRequest& request) {
        PutLines({{"사과", 1, static_cast<double>(request.amount)}});
        Dlg().Request = request;
        Dlg().Show();
        return Dlg();
    }
    void TearDown() override {
        // A test that stops early can leave the dialog loaded, so it is unloaded before the base
        // fixture is taken down.
        if (Dlg().IsLoaded()) Dlg().Unload();
        CardTest::TearDown();
    }
};

TEST_F(OkChecks, RefusalsTellAndGiveOkBack) {
    struct Case {
        std::string what;
        PaymentRequest request;
        // Runs on the opened dialog, after its amounts are set, as the cashier's input would.
        std::function<void(CompletingCard&)> arrange;
        std::string message, title;
    };
    // Each row breaks one check and satisfies the others it could trip over. The last two fill in
    // a card number so that the first refusal does not hide theirs, and 100,000,000 is one won
    // above the largest amount accepted.
    const std::vector<Case> cases = {
        {"card number", CardRequest(15000), [](CompletingCard&) {}, "카드번호는 필수입력사항입니다. 한번더 확인하세요.",
         "필수입력"},
        {"identity", CashRequest(15000), [](CompletingCard& d) { d.ChkCashReceipt.SetValue(forms::vbChecked); },
         "핸드폰번호/주민번호는 필수입력사항입니다. 한번더 확인하세요.", "필수입력"},
        {"cash of a receipt", CardRequest(15000),
         [](CompletingCard& d) {
             // The request is all card, so a cash receipt is asked for while the cash amount is 0.
             d.Optetc.SetValue(true);
             d.ChkCashReceipt.SetValue(forms::vbChecked);
             d.TxtCardNo.SetText("9410=1");
         },
         "현금영수증 발행을 요청하셨습니다. 현금 금액을 확인해 주신 후에 다시 승인을 요청하세요.", "승인실패"},
        {"amount beyond eight digits", CardRequest(100000000), [](CompletingCard& d) { d.TxtCardNo.SetText("9410=1"); },
         "승인 요청 금액은 0원부터 99,999,999원까지입니다. 금액을 확인하세요.", "승인실패"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CompletingCard& d = Pay(c.request);
        c.arrange(d);
        ui->Answer(forms::vbOK, c.message);
        forms::user::Click(d.BtnOK);
        EXPECT_EQ(ui->Boxes().back().title, c.title);
        EXPECT_TRUE(d.BtnOK.Enabled());
        EXPECT_EQ(d.completions, 0);
        // Four blanks mean the send record has not been filled in: the refusal came before any
        // request was built.
        EXPECT_EQ(d.CardSendData.AuthGibun, "    ");
        d.Unload();
    }
    ui->Verify();
}

TEST_F(OkChecks, ChecksPassedCarryThePaymentOn) {
    CompletingCard& d = Pay(CardRequest(15000));
    d.TxtCardNo.SetText(";9410123412341234=2512?");
    forms::user::Click(d.BtnOK);
    EXPECT_EQ(d.completions, 1);
    EXPECT_FALSE(d.BtnOK.Enabled());  // the completion decides
    d.Unload();
    // Without a card terminal every payment goes without the host.
    G_CardUseYN = "N";
    CompletingCard& n = Pay(CardRequest(15000));
    // No card number is typed and no company chosen, yet OK goes through. The dialog ticks
    // chkNotCard itself, and the checks that would have asked for either do not stop it.
    forms::user::Click(n.BtnOK);
    EXPECT_EQ(n.chkNotCard.Value(), forms::vbChecked);
    // The same form instance serves both payments, so this is the second completion on one
    // counter.
    EXPECT_EQ(n.completions, 2);
    EXPECT_TRUE(ui->Boxes().empty());
}

}  // namespace
}  // namespace card_test
