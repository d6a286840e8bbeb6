// A posting the ERP refuses, on the ERP sandbox: the cashier reads what failed
// in Korean; the ERP's own (English) words and the statement go to the log.
#include "platform/db/sql_text.h"
#include "platform/vb/strings.h"
#include "pos/posting/posting_messages.h"
#include "tests/pos/card/pay_on_sandbox.h"
#include "tests/support/debug_log.h"

namespace sandbox_test {
namespace {

class FailureTextsOnSandbox : public PayOnSandbox {
protected:
    // The texts of the boxes shown from `first` on.
    std::vector<std::string> PromptsFrom(size_t first) const {
        std::vector<std::string> out;
        for (size_t i = first; i < ui->Boxes().size(); ++i) out.push_back(ui->Boxes()[i].prompt);
        return out;
    }
};

// A cash sale is scanned back for its refund; before the cashier confirms it,
// another till refunds the same slip. The ERP's cancel procedure refuses the
// second refund: the cashier is told the slip is cancelled already (not to
// try again), without the procedure's text or its statement.
TEST_F(FailureTextsOnSandbox, ASlipRefundedMeanwhileByAnotherTillIsToldInKorean) {
    StartSaleWithTheCardHost("");
    Scan(DemoGoods{1}.Barcode());
    Pay(sale().BtnCash, [](Frm_Card& d) { forms::user::Click(d.BtnOK); });
    const std::string slip = Scalar("select max(Sl_No) from Sale_MeaChulM").TextOrEmpty();
    ASSERT_FALSE(slip.empty());
    Scan(slip);
    ASSERT_TRUE(sale().BtnCardCancel.Visible());
    Execute("update Sale_MeaChulM set OffSet_Sl_No = 'OT-OTHER-TILL' where Sl_No = '" + db::SqlText(slip) + "'");

    test_support::DebugLog log;
    const size_t before = ui->Boxes().size();
    Pay(sale().BtnCardCancel, [](Frm_Card& d) { forms::user::Click(d.BtnOK); });
    const std::vector<std::string> shown = PromptsFrom(before);
    ASSERT_FALSE(shown.empty());
    // The slip is cancelled already, by which slip, in one box: trying again cannot help.
    EXPECT_EQ(shown, std::vector<std::string>{posting::msg::SlipAlreadyCancelled(slip, "OT-OTHER-TILL")});
    EXPECT_EQ(shown[0].find("다시한번"), std::string::npos) << shown[0];
    for (const std::string& prompt : shown) {
        EXPECT_EQ(prompt.find("ERP sandbox"), std::string::npos) << prompt;
        EXPECT_EQ(prompt.find("in statement"), std::string::npos) << prompt;
        EXPECT_EQ(prompt.find("Moriq_Sp_"), std::string::npos) << prompt;
    }
    // The procedure's words reach the program's log and the statement log.
    EXPECT_TRUE(log.Holds("slip " + slip + " is already cancelled")) << log.Text();
    EXPECT_NE(FailedStatements().find("is already cancelled"), std::string::npos) << FailedStatements();
    // Nothing of the second refund is booked.
    EXPECT_EQ(Scalar("select count(*) from Sale_MeaChulM where MeaChul_Amt < 0").TextOrEmpty(), "0");
}

}  // namespace
}  // namespace sandbox_test
