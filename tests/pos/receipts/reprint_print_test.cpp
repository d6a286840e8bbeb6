// Reprints over the stored rows of a slip (scripted company database): the
// serial copy on the sale screen's printer port for an approval, a cancel and
// a cash receipt, and the plain receipt whose kind and member come from the
// stored slip.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/printer/printer.h"
#include "platform/printer/recording.h"
#include "platform/serial/mscomm.h"
#include "platform/sys/config.h"
#include "platform/text/cp949.h"
#include "pos/foundation/foundation_messages.h"
#include "pos/receipts/sale_recept.h"
#include "pos/receipts/sale_screen_ports.h"
#include "pos/receipts/serial_slip_print.h"
#include "tests/pos/receipts/receipts_fixture.h"
#include "tests/pos/receipts/reprint_fixture.h"
#include "tests/support/debug_log.h"
#include "tests/support/pty_pair.h"

namespace {

using namespace reprint_test;

// Joins the receipt settings and fixed clock of the base fixture with a scripted database and a
// printer port on a pseudo-terminal. The storing helpers are repeated here because this class does
// not derive from ReprintDataTest.
class ReprintPrintTest : public receipts_test::ReceiptsTest {
protected:
    void SetUp() override {
        ReceiptsTest::SetUp();
        G_ConnMain = "Driver={SQL Server};Server=erp;Database=MQ01";
        fake.Install();
        // COM3 must lead to the pseudo-terminal before the port is opened on it.
        line.MapAsComPort(3);
        port.SetCommPort(3);
        port.SetPortOpen(true);
        // Only the printer's port is given; the second pointer, the customer display's, stays
        // null.
        G_SaleScreenPorts = {&port, nullptr};
    }
    void TearDown() override {
        // The global pointer goes first, while the port it names still exists; the base class,
        // whose SetUp ran first, is taken down last.
        G_SaleScreenPorts = {};
        port.SetPortOpen(false);
        sys::ResetConfig();
        ReceiptsTest::TearDown();
    }
    // Everything the copy wrote, up to the ESC @ that ends it.
    std::string Copy() {
        const std::string end = "\r\n\x1bi\x1b@";
        std::string got;
        // Reading byte by byte stops right at the end mark, so anything sent after it stays
        // pending for the test to notice. An empty read ends the loop too, so a copy that breaks
        // off fails the checks instead of hanging.
        while (!got.ends_with(end)) {
            std::string more = line.Read(1);
            if (more.empty()) break;  // nothing more came
            got += more;
        }
        // The printer gets CP949, while the expected texts are compared as the literals of this
        // source, so the bytes are converted once the copy is complete.
        return text::FromCp949Lossy(got);
    }
    void StoreApprovals(std::vector<std::vector<db::Value>> rows) {
        fake.On("from Card_infoM").Rows(kApprovalColumns, std::move(rows));
    }
    void StoreLines(std::vector<std::vector<db::Value>> rows) {
        fake.On("from sale_meachulM").Rows(kLineColumns, std::move(rows));
    }
    // This finds a part of the text, unlike the helper of the same name in receipts_test, which
    // wants a whole line; callers add CR LF on both sides where a whole line is meant.
    static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

    db::FakeDatabase fake;
    test_support::PtyPair line;
    serial::MSComm port;
};

// The amount lines are 42 columns wide with Hangul counted as two: 승인금액 takes 8, then 28 spaces
// and 6 for 15,000. The cancel's approval row holds a positive 15000 and is still printed as
// -15,000, while its sale total is already stored negative.
TEST_F(ReprintPrintTest, SerialReprintsOfAnApprovalACancelAndACashReceipt) {
    struct Case {
        const char* kind;
        std::vector<db::Value> approval;
        long long total;
        std::vector<std::string> expected;
    } cases[] = {
        {"ReCard",
         CardRow("30001234", "1100", 15000, 0),
         15000,
         {"******** 모리카드(신용구매전표) ********", "카드번호 : 9410-****-****-1234(**/**)", "가맹점No : 12345678",
          "일   시 : 2026/12/12/14:30:05 [할부] : 03", "승인금액" + std::string(28, ' ') + "15,000",
          "- 고객용(재발행) -", "회원성명" + std::string(28, ' ') + "김회원",
          "회원카드번호" + std::string(24, ' ') + "MQ0001", "포인트잔액" + std::string(27, ' ') + "1,000"}},
        {"ReCard",
         CardRow("30001234", "1102", 15000, 15000),
         -15000,
         {"******** 모리카드(신용취소전표) ********", "승인취소금액" + std::string(23, ' ') + "-15,000",
          "총합계" + std::string(29, ' ') + "-15,000", "합계" + std::string(31, ' ') + "-15,000"}},
        {"ReCash_Pan",
         CashRow("C7001", "7100", 15000, 0),
         15000,
         {"************ 현금영수증 ************", "거래고유번호 : TX9001", "승 인No : C7001",
          "총합계" + std::string(30, ' ') + "15,000", "거래구분" + std::string(30, ' ') + "현금",
          "- 판매자용(재발행) -"}},
    };
    for (const Case& c : cases) {
        fake.Reset();
        StoreApprovals({c.approval});
        StoreLines({LineRow("아메리카노", 4500, 2, true, c.total), LineRow("카페라떼", 6000, 1, true, c.total)});
        Module_Printer::ReceptPrintCom(c.kind, "OT202612120001");
        std::string copy = Copy();
        for (const std::string& e : c.expected) EXPECT_TRUE(Has(copy, "\r\n" + e + "\r\n")) << c.kind << ": " << e;
        // GS k starts a barcode, 0x49 selects its type and 0x0e is the length, 14, which is the
        // number of characters in OT202612120001.
        EXPECT_TRUE(Has(copy, "\x1dk\x49\x0eOT202612120001"));
        // All three sales have a member, but the ReCash_Pan copy leaves the member's name out.
        EXPECT_EQ(Has(copy, "회원성명"), std::string(c.kind) != "ReCash_Pan");
    }
    // Each copy was read up to its end mark, so nothing may be left over after the third.
    EXPECT_FALSE(line.HasPending());
    EXPECT_TRUE(ui->Boxes().empty());
}

// The amount barcode of the company that prints one carries the settled amount
// on a cash slip too, where no card record was loaded.
TEST_F(ReprintPrintTest, TheAmountBarcodeOfACashReprintIsTheSettledAmount) {
    G_AdminCode = "VORTELANS";
    StoreLines({LineRow("아메리카노", 4500, 2, false, 9000)});
    Module_Printer::ReceptPrintCom("ReCash", "OT202612120001");
    std::string copy = Copy();
    // The length byte 4 counts the digits of 9000. The literal is split after \x04 because a hex
    // escape runs on through following hex digits and would swallow the 9000.
    EXPECT_TRUE(Has(copy,
                    "\r\n\x1dk\x45\x04"
                    "9000\r\n- 고객용(재발행) -"));
}

TEST_F(ReprintPrintTest, NoSlipNumberOrNoPortPrintsNothingAndAMissingPortIsTold) {
    Module_Printer::ReceptPrintCom("ReCard", "");
    // An empty slip number ends the call before the database is asked.
    EXPECT_TRUE(fake.Statements().empty());
    G_SaleScreenPorts = {};
    StoreLines({LineRow("아메리카노", 4500, 2, false)});
    Module_Printer::ReceptPrintCom("ReCard", "OT202612120001");
    ASSERT_EQ(ui->Boxes().size(), 1u);
    // The port itself is still open on COM3, so bytes sent in spite of the missing pointer would
    // show up here.
    EXPECT_FALSE(line.HasPending());
}

class SaleReceptReprintTest : public ReprintPrintTest {
protected:
    void SetUp() override {
        ReprintPrintTest::SetUp();
        // The receipt printer is installed second, so a print that simply took the first one would
        // end up in the other recording.
        printer::InstallPrinters({{"Microsoft Print to PDF", other}, {"SAMSUNG STP-131", stp}});
    }
    void TearDown() override {
        printer::ResetPrinters();
        ReprintPrintTest::TearDown();
    }
    // Compares whole lines of the first document only. at(0) throws when nothing was printed, so a
    // test checks the number of documents beforehand.
    bool Printed(const std::string& text) const {
        for (const auto& l : stp->Documents().at(0).lines)
            if (l.text == text) return true;
        return false;
    }
    std::shared_ptr<printer::RecordingBackend> other = std::make_shared<printer::RecordingBackend>();
    std::shared_ptr<printer::RecordingBackend> stp = std::make_shared<printer::RecordingBackend>();
};

// The kind line follows from the set of Subul_Kind values: 723 alone is a card sale, 721 alone
// cash, 723 with 722 both, and 703 or 701 with 703 the cancels. The line is filled to 33 columns,
// so the longer the kind, the fewer the spaces before it.
TEST_F(SaleReceptReprintTest, KindFromThePaymentEntriesAndMemberFromTheStoredSale) {
    struct Case {
        std::vector<std::vector<db::Value>> entries;
        long long total;
        std::string kindLine;
    } cases[] = {
        {{{"723"}}, 15000, "거래구분             카드(재발행)"},
        {{{"721"}}, 15000, "거래구분             현금(재발행)"},
        {{{"723"}, {"722"}}, 15000, "거래구분        카드+현금(재발행)"},
        {{{"703"}}, -15000, "거래구분         카드취소(재발행)"},
        {{{"701"}, {"703"}}, -15000, "거래구분   카드+현금 취소(재발행)"},
    };
    for (const Case& c : cases) {
        fake.Reset();
        // Without clearing the recording, the document count below would grow and Printed would
        // keep reading the first case's receipt.
        stp->Clear();
        fake.On("from Acct_IpJi_Info").Rows({"Subul_Kind"}, c.entries);
        StoreLines({LineRow("아메리카노", 4500, 2, true, c.total)});
        Module_Printer::SaleReceptPrint("", "OT202612120001");
        ASSERT_EQ(stp->Documents().size(), 1u);
        EXPECT_TRUE(Printed(c.kindLine)) << c.kindLine;
        EXPECT_TRUE(Printed("{A{SOT202612120001"));
        // MQ0001 is the Off_ID of the stored row, set right in ten columns, as is the deposit of
        // 1,000 below.
        EXPECT_TRUE(Printed("    MQ0001"));  // the stored member's card, not the one on screen
        EXPECT_TRUE(Printed("     1,000"));
    }
    bool asked = false;
    for (const db::FakeEvent& e : fake.Statements())
        asked |=
            e.sql == "select Subul_Kind from Acct_IpJi_Info where Admin_Code = 'MQ01' and Sl_No = 'OT202612120001'";
    EXPECT_TRUE(asked);
    EXPECT_TRUE(ui->Boxes().empty());
}

// The lines are scripted and readable, so it is the failed kind statement alone that stops the
// print; no receipt with a guessed kind may come out.
TEST_F(SaleReceptReprintTest, APaymentKindThatCannotBeReadIsShownAndNothingPrinted) {
    test_support::DebugLog log;
    fake.On("from Acct_IpJi_Info").Fail(-2147217900, "Invalid object name 'Acct_IpJi_Info'.");
    StoreLines({LineRow("아메리카노", 4500, 2, true, 9000)});
    Module_Printer::SaleReceptPrint("", "OT202612120001");
    ASSERT_EQ(ui->Boxes().size(), 1u);
    EXPECT_EQ(ui->Boxes()[0].prompt, std::string(foundation_text::kDatabaseFailed) + " (오류번호 -2147217900)");
    EXPECT_TRUE(log.Holds("Invalid object name 'Acct_IpJi_Info'.")) << log.Text();
    EXPECT_TRUE(stp->Documents().empty());
    // The failure must also leave the shared connection closed and no error set, since both are
    // global and outlast the call.
    EXPECT_FALSE(G_AdoMain.IsOpen());
    EXPECT_FALSE(vb::Err);
}

// The printer is chosen before the slip number is looked at, so the selection changes even though
// no statement is sent and no document begun.
TEST_F(SaleReceptReprintTest, AnEmptySlipNumberChoosesThePrinterAndPrintsNothing) {
    Module_Printer::SaleReceptPrint("", "");
    EXPECT_EQ(printer::Printer().DeviceName(), "SAMSUNG STP-131");
    EXPECT_TRUE(stp->Documents().empty());
    EXPECT_TRUE(fake.Statements().empty());
}

}  // namespace
