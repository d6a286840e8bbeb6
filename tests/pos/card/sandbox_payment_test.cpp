// Paying end to end on the ERP sandbox with the card-host double on loopback
// and the real payment library: scan, pay in cash or by card, post, record
// the approval, answer "S". Every statement runs on the sandbox as it is.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/db/sql_text.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/card/card_messages.h"
#include "pos/payment/payment_complete.h"
#include "pos/card/frm_card.h"
#include "pos/card/grant_journal.h"
#include "platform/printer/printer.h"
#include "platform/printer/recording.h"
#include "platform/sys/config.h"
#include "pos/receipts/recept_data_load.h"
#include "pos/slips/printer_kinds.h"
#include "pos/slips/reprints.h"
#include "pos/card/ztbdll_binding.h"
#include "pos/sale/screen_hooks.h"
#include "tests/erp-sandbox/sale_e2e_fixture.h"
#include "tests/pos/card/pay_on_sandbox.h"
#include "tools/card_host_double/card_host_double.h"

namespace sandbox_test {
namespace {

TEST_F(PayOnSandbox, ACashSaleIsPostedWithoutTheHost) {
    ThreeGoods();
    Pay(sale().BtnCash, [](Frm_Card& d) { forms::user::Click(d.BtnOK); });
    EXPECT_TRUE(host.Requests().empty());
    EXPECT_EQ(sale().sps.DataRowCnt(), 0);  // "S": the screen cleared the sale
    EXPECT_EQ(Count("Sale_MeaChulM"), 1);
    EXPECT_EQ(Count("Card_infoM"), 0);
    EXPECT_EQ(FailedStatements(), "");
}

// The demo's settings choose the printer kind "WTP-150"; with the printers
// the sandbox tool configures, every copy of a cash sale and of a card sale
// lands in the folder as a PDF file with its PNG page.
TEST_F(PayOnSandbox, TheDemoSettingsPrintEverySaleAsFiles) {
    const std::filesystem::path folder = dir.path() / "printed";
    sys::PlatformConfig config = sys::Config();
    config.printers = {{"SEWOO WTP-150", "pdf:" + folder.string()}, {"SAMSUNG STP-131", "pdf:" + folder.string()}};
    sys::SetConfig(config);
    printer::ResetPrinters();
    auto files = [&](const char* extension) {
        int n = 0;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(folder, ec))
            if (e.path().extension() == extension) ++n;
        return n;
    };
    ThreeGoods();
    G_PrinterKind = Scalar("select PrinterKind from Comm_Pos_info where User_ID = 'fenwadiro'").TextOrEmpty();
    EXPECT_EQ(G_PrinterKind, "WTP-150");
    Pay(sale().BtnCash, [](Frm_Card& d) { forms::user::Click(d.BtnOK); });
    EXPECT_EQ(files(".pdf"), 2);  // the cash copies: customer and merchant
    EXPECT_GE(files(".png"), 2);
    for (int n : {1, 2}) Scan(DemoGoods{n}.Barcode());
    Pay(sale().BtnCard, [](Frm_Card& d) {
        d.TxtCardNo.SetText(kTrack);
        forms::user::Click(d.BtnOK);
    });
    EXPECT_EQ(Count("Sale_MeaChulM"), 2);
    EXPECT_EQ(files(".pdf"), 5);  // and the three card copies
    EXPECT_GE(files(".png"), 5);
    EXPECT_EQ(FailedStatements(), "");
    printer::ResetPrinters();
}

// Settings without a printer kind print nothing: the first sale that would
// print tells the cashier, once per run; every sale is saved.
TEST_F(PayOnSandbox, WithoutAPrinterTheFirstSaleThatWouldPrintTellsSo) {
    ResetNoPrinterTold();
    ThreeGoods();
    ui->AutoAnswerOk(false);
    const std::string told = "환경설정에 프린터 종류가 선택되어 있지 않아 영수증과 전표를 출력하지 않습니다.";
    // Paper not asked for: nothing to tell.
    Pay(sale().BtnCash, [](Frm_Card& d) {
        d.Chkrecipt.SetValue(forms::vbUnchecked);
        forms::user::Click(d.BtnOK);
    });
    for (int n : {1, 2}) Scan(DemoGoods{n}.Barcode());
    ui->Answer(forms::vbOK, told);
    Pay(sale().BtnCash, [](Frm_Card& d) {
        d.Chkrecipt.SetValue(forms::vbChecked);
        forms::user::Click(d.BtnOK);
    });
    Scan(DemoGoods{3}.Barcode());
    Pay(sale().BtnCard, [](Frm_Card& d) {
        d.Chkrecipt.SetValue(forms::vbChecked);
        d.TxtCardNo.SetText(kTrack);
        forms::user::Click(d.BtnOK);
    });
    ui->Verify();
    int toldTimes = 0;
    for (const auto& b : ui->Boxes()) toldTimes += b.prompt.find(told) != std::string::npos;
    EXPECT_EQ(toldTimes, 1);
    EXPECT_EQ(Count("Sale_MeaChulM"), 3);
    EXPECT_EQ(FailedStatements(), "");
    ResetNoPrinterTold();
}

TEST_F(PayOnSandbox, ACardSaleIsPostedWithItsApprovalRecord) {
    ThreeGoods();
    Pay(sale().BtnCard, [](Frm_Card& d) {
        d.TxtCardNo.SetText(kTrack);
        forms::user::Click(d.BtnOK);
    });
    EXPECT_EQ(Kinds(), std::vector<std::string>{"1100"});
    EXPECT_EQ(sale().sps.DataRowCnt(), 0);
    EXPECT_EQ(Count("Sale_MeaChulM"), 1);
    EXPECT_EQ(Count("Card_infoM where auth_gibun = '1100'"), 1);
    EXPECT_EQ(Count("Card_infoT where StrRespMsgCode = '0000'"), 1);
    // The record is under the sale's slip.
    EXPECT_EQ(Scalar("select sl_no from Card_infoM").TextOrEmpty(),
              Scalar("select Sl_No from Sale_MeaChulM").TextOrEmpty());
    EXPECT_EQ(FailedStatements(), "");
    // The approval record carries the track, but the statement log never
    // holds the card number in clear nor anything after "=".
    const std::string log = Log();
    EXPECT_NE(log.find("SP_POS_CardinfoM_Save"), std::string::npos);
    EXPECT_EQ(log.find("9410123412341234"), std::string::npos);
    EXPECT_EQ(log.find("2512101"), std::string::npos);
}

TEST_F(PayOnSandbox, APostingFailureAfterApprovalSendsTheCancel) {
    ThreeGoods();
    // The approval record cannot be written: the posting rolls back.
    Execute("drop table Card_infoT");
    Pay(sale().BtnCard, [](Frm_Card& d) {
        d.TxtCardNo.SetText(kTrack);
        forms::user::Click(d.BtnOK);
    });
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"1100", "1102"}));
    EXPECT_EQ(Count("Sale_MeaChulM"), 0);
    EXPECT_EQ(Count("Card_infoM"), 0);
    EXPECT_EQ(sale().sps.DataRowCnt(), 3);  // the sale stays on screen
    for (const auto& b : ui->Boxes()) EXPECT_EQ(b.prompt.find("9410123412341234"), std::string::npos);
}

// The till dies after the host granted the card and before the posting
// committed (a fault point armed in a child running the sale). At the next
// start the approval is found in no record: it is cancelled at the host, the
// cashier is told, and the books hold no sale.
TEST_F(PayOnSandbox, AnApprovalLeftByACrashBeforeTheCommitIsCancelledAtTheNextStart) {
    Execute("update Comm_Pos_info set CardUSe_YN = 'Y', Card_ip = '127.0.0.1', Card_Port = '" +
            std::to_string(host.Port()) + "', Termid = 'T0001', TermVersion = 'V1', PrinterKind = ''");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The till: a card sale that dies inside the posting's transaction.
        try {
            ThreeGoods();
            ::setenv("MORIQ_FAULT_POINT", "card-before-commit", 1);
            Pay(sale().BtnCard, [](Frm_Card& d) {
                d.TxtCardNo.SetText(kTrack);
                forms::user::Click(d.BtnOK);
            });
        } catch (...) {
        }
        ::_exit(1);  // the fault point was never reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 70);
    ASSERT_EQ(Kinds(), std::vector<std::string>{"1100"});
    const std::string authNo = host.Requests()[0].authNo;
    ASSERT_FALSE(authNo.empty());
    EXPECT_EQ(Count("Sale_MeaChulM"), 0);

    // The next start, before the first scan.
    ui->AutoAnswerOk(true);
    StartSale();
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"1100", "1102"}));
    EXPECT_TRUE(host.Requests()[1].matched);
    EXPECT_EQ(host.Requests()[1].cancelsAuthNo, authNo);
    EXPECT_EQ(Count("Sale_MeaChulM"), 0);
    EXPECT_EQ(Count("Card_infoM"), 0);
    bool told = false;
    for (const auto& b : ui->Boxes())
        told = told || (b.prompt.find(card_text::kRecoveredCancelled) != std::string::npos &&
                        b.prompt.find(authNo) != std::string::npos);
    EXPECT_TRUE(told);
    EXPECT_TRUE(card::Journal().Unsettled().empty());
    // Settled for good: another start sends nothing.
    card::Journal().Load();
    EXPECT_TRUE(card::Journal().Unsettled().empty());
    EXPECT_EQ(FailedStatements(), "");
}

TEST_F(PayOnSandbox, ADeclinedCardThenARetryAsksForNoSecondCashReceipt) {
    ThreeGoods();
    Pay(sale().BtnCard, [this](Frm_Card& d) {
        const double total = vb::Val(vb::Replace(d.TxtKelJaeAmt.Text(), ",", ""));
        d.SelectPayKind(d.Optetc);
        // The host double refuses amounts ending in 444: the card is refused
        // after the cash receipt was granted.
        d.TxtCardAmt.SetText("9444");
        d.TxtCashAmt.SetText(vb::Format(total - 9444, "0"));
        d.ChkCashReceipt.SetValue(forms::vbChecked);
        d.TxtCardKeyin.SetText("01012345678");
        d.TxtCardNo.SetText(kTrack);
        forms::user::Click(d.BtnOK);
        ASSERT_TRUE(d.IsLoaded());
        host.SetMode(cardhost::Mode::Approve);
        d.TxtCardNo.SetText(kTrack);
        forms::user::Click(d.BtnOK);
    });
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"7100", "1100", "1100"}));
    EXPECT_EQ(Count("Sale_MeaChulM"), 1);
    EXPECT_EQ(Count("Card_infoM"), 2);
    EXPECT_EQ(FailedStatements(), "");
}

TEST_F(PayOnSandbox, ACardSaleIsCancelledFromTheEarlierSalesPath) {
    ThreeGoods();
    Pay(sale().BtnCard, [](Frm_Card& d) {
        d.TxtCardNo.SetText(kTrack);
        forms::user::Click(d.BtnOK);
    });
    const std::string slip = Scalar("select Sl_No from Sale_MeaChulM").TextOrEmpty();
    ASSERT_EQ(Count("Card_infoM"), 1);
    // The finished sale back on screen, as the earlier-sales list loads it.
    for (int n : {1, 2, 3}) Scan(DemoGoods{n}.Barcode());
    for (int r = 1; r <= 3; ++r) sale().sps.SetCellTag(Col(SaleCol::State), r, "UU");
    sale().LblSlNo.SetCaption(slip + "(과)");
    sale().LblSlNo.SetTag(slip);
    sale().BtnCardCancel.SetVisible(true);  // the list shows it for a finished sale
    Pay(sale().BtnCardCancel, [](Frm_Card& d) {
        ASSERT_EQ(d.Sps_Cancel.DataRowCnt(), 1);
        EXPECT_TRUE(d.OptCredit.Value());
        EXPECT_EQ(d.TxtCardAmt.Text(), "-" + d.TxtKelJaeAmt.Text().substr(1));
        forms::user::Click(d.BtnOK);
    });
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"1100", "1102"}));
    EXPECT_EQ(sale().sps.DataRowCnt(), 0);
    EXPECT_EQ(Count("Card_infoM where auth_gibun = '1102' and sl_no <> '" + db::SqlText(slip) + "'"), 1);
    EXPECT_EQ(FailedStatements(), "");
    for (const auto& b : ui->Boxes()) EXPECT_EQ(b.prompt.find("9410123412341234"), std::string::npos);
}

// The cashier's way to cancel: scan the slip's barcode (the finished sale comes
// back with its approval-cancel button), cancel at the host, and the
// cancelling slip is posted with the original marked.
TEST_F(PayOnSandbox, AScannedSlipIsCancelledAtTheHostAndTheOriginalMarked) {
    ThreeGoods();
    Pay(sale().BtnCard, [](Frm_Card& d) {
        d.TxtCardNo.SetText(kTrack);
        forms::user::Click(d.BtnOK);
    });
    const std::string slip = Scalar("select Sl_No from Sale_MeaChulM").TextOrEmpty();
    ASSERT_FALSE(slip.empty());
    Scan(slip);
    ASSERT_EQ(sale().sps.DataRowCnt(), 3);
    ASSERT_TRUE(sale().BtnCardCancel.Visible());
    Pay(sale().BtnCardCancel, [](Frm_Card& d) {
        ASSERT_EQ(d.Sps_Cancel.DataRowCnt(), 1);
        forms::user::Click(d.BtnOK);
    });
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"1100", "1102"}));
    const std::string cancelling =
        Scalar("select OffSet_Sl_No from Sale_MeaChulM where Sl_No = '" + db::SqlText(slip) + "'").TextOrEmpty();
    EXPECT_FALSE(cancelling.empty());
    EXPECT_NE(cancelling, slip);
    EXPECT_EQ(Count("Sale_MeaChulM where Sl_No = '" + db::SqlText(cancelling) + "'"), 1);
    EXPECT_EQ(Count("Card_infoM where auth_gibun = '1102' and sl_no = '" + db::SqlText(cancelling) + "'"), 1);
    EXPECT_EQ(FailedStatements(), "");
}

// What a card sale wrote is what a reprint reads back: the approval record and
// the lines on the sandbox, printed on the slip printer.
TEST_F(PayOnSandbox, AReprintReadsTheStoredApprovalAndLinesAndPrintsThem) {
    ThreeGoods();
    Pay(sale().BtnCard, [](Frm_Card& d) {
        d.TxtCardNo.SetText(kTrack);
        forms::user::Click(d.BtnOK);
    });
    const std::string slip = Scalar("select Sl_No from Sale_MeaChulM").TextOrEmpty();
    const std::string authNo = Scalar("select re_authno from Card_infoM").TextOrEmpty();
    ASSERT_FALSE(authNo.empty());
    ASSERT_TRUE(ReceptDataLoad("ReCard", slip));
    EXPECT_EQ(G_CardAuth.Re_AuthNo, authNo);
    EXPECT_EQ(G_CardAuth.msg_cd, "1100");
    ASSERT_EQ(G_ReceptLines.size(), 3u);
    EXPECT_EQ(vb::Val(G_ReceptLines[0].meachul_amt), vb::Val(Scalar("select MeaChul_Amt from Sale_MeaChulM").TextOrEmpty()));

    sys::SetConfig(sys::ParsePlatformConfig("[printers]\nSEWOO WTP-150 = record\n", "/tmp/p.conf"));
    printer::ResetPrinters();
    Module_Printer::ReceptPrint("ReCard", slip);
    auto rec = std::dynamic_pointer_cast<printer::RecordingBackend>(printer::BackendOf("SEWOO WTP-150"));
    ASSERT_TRUE(rec);
    ASSERT_EQ(rec->Documents().size(), 1u);
    std::string text;
    for (const auto& line : rec->Documents()[0].lines) text += line.text + "\n";
    EXPECT_NE(text.find(authNo), std::string::npos) << text;
    EXPECT_EQ(text.find("9410123412341234"), std::string::npos);
    EXPECT_EQ(FailedStatements(), "");
}

}  // namespace
}  // namespace sandbox_test
