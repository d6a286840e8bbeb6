// Reprints over the rows a real payment wrote on the ERP sandbox: the driver
// printer's copies of card and cash-receipt sales, their cancels, with and
// without a member, and the serial copies on the sale screen's printer port.
#include <memory>
#include <string>

#include "platform/db/sql_text.h"
#include "platform/printer/printer.h"
#include "platform/printer/recording.h"
#include "platform/sys/config.h"
#include "platform/text/cp949.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "pos/receipts/recept_data_load.h"
#include "pos/receipts/serial_slip_print.h"
#include "pos/slips/reprints.h"
#include "tests/pos/card/pay_on_sandbox.h"
#include "tests/support/pty_pair.h"

namespace sandbox_test {
namespace {

const char* const kCardNumber = "9410123412341234";

class ReprintOnSandbox : public PayOnSandbox {
protected:
    void TearDown() override {
        sys::ResetConfig();
        printer::ResetPrinters();
        PayOnSandbox::TearDown();
    }
    // The serial reprint of `kind` for `slip` on the sale screen's port, opened
    // for the shop's serial printer on a pseudo-terminal: the bytes of one copy
    // as the printer receives them, up to its cut and the reset after it.
    std::string SerialCopy(const std::string& kind, const std::string& slip) {
        test_support::PtyPair line;
        line.MapAsComPort(3);
        G_PrinterKind = "KM-1000";
        G_PortKind = "3";
        sale().PrinterPortOpen("start");
        EXPECT_TRUE(sale().MSComm2.PortOpen());
        Module_Printer::ReceptPrintCom(kind, slip);
        const std::string end = "\r\n\x1bi\x1b@";
        std::string got;
        while (!got.ends_with(end)) {
            const std::string more = line.Read(1);
            if (more.empty()) break;  // nothing more came
            got += more;
        }
        sale().PrinterPortOpen("end");
        return got;
    }
    // A sale of the three goods paid by card or in cash with a cash receipt;
    // answers its slip number.
    std::string PaidSale(bool card, bool member) {
        ThreeGoods();
        if (member) {
            Scan("MQ00000003");
            EXPECT_EQ(sale().LblOffID.Caption(), "MQ00000003");
        }
        Pay(card ? sale().BtnCard : sale().BtnCash, [card](Frm_Card& d) {
            if (card) {
                d.TxtCardNo.SetText(kTrack);
            } else {
                d.ChkCashReceipt.SetValue(forms::vbChecked);
                d.TxtCardKeyin.SetText("01012345678");
            }
            forms::user::Click(d.BtnOK);
        });
        return Scalar("select Sl_No from Sale_MeaChulM").TextOrEmpty();
    }
    // Scans the slip and cancels it at the host; answers the cancelling slip.
    std::string Cancelled(const std::string& slip, bool member) {
        Scan(slip);
        // The three goods, and with a member the sale discount line the
        // member's rate wrote with them.
        EXPECT_EQ(sale().sps.DataRowCnt(), member ? 4 : 3);
        EXPECT_TRUE(sale().BtnCardCancel.Visible());
        Pay(sale().BtnCardCancel, [](Frm_Card& d) {
            EXPECT_EQ(d.Sps_Cancel.DataRowCnt(), 1);
            forms::user::Click(d.BtnOK);
        });
        return Scalar("select OffSet_Sl_No from Sale_MeaChulM where Sl_No = '" + db::SqlText(slip) + "'").TextOrEmpty();
    }
    std::string AuthNo(const std::string& slip) {
        return Scalar("select re_authno from Card_infoM where sl_no = '" + db::SqlText(slip) + "'").TextOrEmpty();
    }
    static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

struct ReprintRow {
    bool card;
    bool cancel;
    bool member;
};

class DriverReprintOnSandbox : public ReprintOnSandbox, public ::testing::WithParamInterface<ReprintRow> {};

// Each row on a fresh sandbox: pay (and cancel), then reprint the slip the way
// the earlier-sales list does for its kind.
TEST_P(DriverReprintOnSandbox, PrintsTheStoredApprovalMarkedAsAReprint) {
    const ReprintRow c = GetParam();
    const std::string sold = PaidSale(c.card, c.member);
    ASSERT_FALSE(sold.empty());
    const double total = vb::Val(Scalar("select MeaChul_Amt from Sale_MeaChulM").TextOrEmpty());
    ASSERT_GT(total, 0);
    const std::string slip = c.cancel ? Cancelled(sold, c.member) : sold;
    ASSERT_FALSE(slip.empty());
    const std::string authNo = AuthNo(slip);
    ASSERT_FALSE(authNo.empty());

    sys::SetConfig(sys::ParsePlatformConfig("[printers]\nSEWOO WTP-150 = record\n", "/tmp/p.conf"));
    printer::ResetPrinters();
    if (c.card)
        Module_Printer::ReceptPrint("ReCard", slip);
    else
        Module_Printer::CashReceptPrint("ReCash", slip);
    auto rec = std::dynamic_pointer_cast<printer::RecordingBackend>(printer::BackendOf("SEWOO WTP-150"));
    ASSERT_TRUE(rec);
    ASSERT_EQ(rec->Documents().size(), 1u);
    std::string text;
    for (const auto& line : rec->Documents()[0].lines) text += line.text + "\n";
    EXPECT_TRUE(Has(text, authNo)) << text;
    EXPECT_TRUE(Has(text, "(재발행)")) << text;
    EXPECT_TRUE(Has(text, (c.cancel ? "-" : "") + vb::Format(total, "#,##0"))) << text;
    EXPECT_EQ(Has(text, "회원성명"), c.member) << text;
    if (c.member) {
        EXPECT_TRUE(Has(text, "이철수")) << text;
    }
    EXPECT_FALSE(Has(text, kCardNumber)) << text;
    EXPECT_EQ(FailedStatements(), "");
}

INSTANTIATE_TEST_SUITE_P(Rows, DriverReprintOnSandbox,
                         ::testing::Values(ReprintRow{true, false, false}, ReprintRow{true, false, true},
                                           ReprintRow{true, true, false}, ReprintRow{true, true, true},
                                           ReprintRow{false, false, false}, ReprintRow{false, false, true},
                                           ReprintRow{false, true, false}, ReprintRow{false, true, true}),
                         [](const ::testing::TestParamInfo<ReprintRow>& info) {
                             return std::string(info.param.card ? "Card" : "Cash") +
                                    (info.param.cancel ? "Cancel" : "Approval") +
                                    (info.param.member ? "WithMember" : "");
                         });

// The slip's discount and spent points come only from the two discount lines
// themselves: goods whose names merely hold the words count as goods.
TEST_F(ReprintOnSandbox, GoodsNamedWithTheDiscountWordsAreNotDiscountsOnAReprint) {
    const std::string slip = PaidSale(true, true);
    ASSERT_FALSE(slip.empty());
    const std::string where = " where Sl_No = '" + db::SqlText(slip) + "'";
    const double discount =
        vb::Val(Scalar("select sum(G_Price) from Sale_MeachulT" + where + " and G_Name = '매출할인'").TextOrEmpty());
    ASSERT_NE(discount, 0);
    const std::string first = Scalar("select min(G_Code) from Sale_MeachulT" + where + " and G_Name <> '매출할인'").TextOrEmpty();
    const std::string last = Scalar("select max(G_Code) from Sale_MeachulT" + where + " and G_Name <> '매출할인'").TextOrEmpty();
    ASSERT_NE(first, last);
    Execute("update Sale_MeachulT set G_Name = '적립금 쿠폰북'" + where + " and G_Code = '" + db::SqlText(first) + "'");
    Execute("update Sale_MeachulT set G_Name = '매출할인 쿠폰'" + where + " and G_Code = '" + db::SqlText(last) + "'");

    ASSERT_TRUE(ReceptDataLoad("ReCard", slip));
    ASSERT_EQ(G_ReceptLines.size(), 4u);
    for (const ReceptLine& line : G_ReceptLines) {
        EXPECT_EQ(vb::Val(line.TxtPointAmt), 0) << line.G_Name;
        EXPECT_EQ(vb::Val(line.TxtMeachul_Dis), discount) << line.G_Name;
    }
    EXPECT_EQ(FailedStatements(), "");
}

// The serial reprint writes on the sale screen's printer port as it was opened
// for the shop's serial printer.
TEST_F(ReprintOnSandbox, TheSerialReprintWritesTheStoredApprovalOnTheSaleScreensPort) {
    const std::string slip = PaidSale(true, false);
    ASSERT_FALSE(slip.empty());
    const std::string authNo = AuthNo(slip);
    ASSERT_FALSE(authNo.empty());
    const std::size_t boxes = ui->Boxes().size();  // the sale's own (no printer at the sale)

    const std::string got = SerialCopy("ReCard", slip);
    // The copy ends with its cut and the reset that follows it.
    ASSERT_TRUE(got.ends_with("\r\n\x1bi\x1b@")) << text::FromCp949Lossy(got);
    EXPECT_EQ(got.substr(0, 2), "\x1b@");
    EXPECT_TRUE(Has(got, authNo)) << text::FromCp949Lossy(got);
    EXPECT_TRUE(Has(got, text::ToCp949("(재발행)"))) << text::FromCp949Lossy(got);
    EXPECT_FALSE(Has(got, kCardNumber));
    EXPECT_EQ(ui->Boxes().size(), boxes);  // the reprint tells nothing
    EXPECT_EQ(FailedStatements(), "");
}

// The serial reprint of a cancelling slip (the card-company copy) and of a cash
// sale with a cash receipt (the customer copy), read back from the printer's
// line: the title of the approval kind, the stored approval number, the amount
// with its sign, the reprint mark, and never the card number.
struct SerialReprintRow {
    const char* name;
    bool card;           // card sale cancelled, else a cash sale with a cash receipt
    const char* kind;    // the copy reprinted
    const char* title;   // the approval block's title
    const char* label;   // the amount line's label
    const char* footer;  // the copy's footer
    bool signature;      // the "서 명 :" line
};

void PrintTo(const SerialReprintRow& row, std::ostream* os) { *os << row.name; }

class SerialReprintOnSandbox : public ReprintOnSandbox, public ::testing::WithParamInterface<SerialReprintRow> {
protected:
    // label + value right-aligned to 42 bytes, as a printed line.
    static std::string AmountLine(const std::string& label, const std::string& value) {
        const std::string l = text::ToCp949(label);
        return "\r\n" + l + std::string(42 - l.size() - value.size(), ' ') + value;
    }
};

TEST_P(SerialReprintOnSandbox, WritesTheStoredApprovalWithItsSignMarkedAsAReprint) {
    const SerialReprintRow c = GetParam();
    const std::string sold = PaidSale(c.card, false);
    ASSERT_FALSE(sold.empty());
    const double total = vb::Val(
        Scalar("select MeaChul_Amt from Sale_MeaChulM where Sl_No = '" + db::SqlText(sold) + "'").TextOrEmpty());
    ASSERT_GT(total, 0);
    const std::string slip = c.card ? Cancelled(sold, false) : sold;
    ASSERT_FALSE(slip.empty());
    const std::string authNo = AuthNo(slip);
    ASSERT_FALSE(authNo.empty());
    const std::size_t boxes = ui->Boxes().size();  // the sale's own (no printer at the sale)

    const std::string got = SerialCopy(c.kind, slip);
    const std::string shown = text::FromCp949Lossy(got);

    ASSERT_TRUE(got.ends_with("\r\n\x1bi\x1b@")) << shown;
    EXPECT_EQ(got.substr(0, 2), "\x1b@");
    EXPECT_TRUE(Has(got, "\r\n" + text::ToCp949(c.title) + "\r\n")) << shown;
    EXPECT_TRUE(Has(got, text::ToCp949("승 인No : ") + authNo + "\r\n")) << shown;
    const std::string amount = (c.card ? "-" : "") + vb::Format(total, "#,##0");
    EXPECT_TRUE(Has(got, AmountLine(c.label, amount) + "\r\n")) << shown;
    EXPECT_TRUE(Has(got, "\r\n" + text::ToCp949(c.footer) + "\r\n")) << shown;
    EXPECT_EQ(Has(got, text::ToCp949("서 명 :")), c.signature) << shown;
    // The card number only masked; the cash receipt's phone number not at all.
    EXPECT_FALSE(Has(got, kCardNumber)) << shown;
    EXPECT_EQ(Has(got, "9410-****-****-1234(**/**)"), c.card) << shown;
    EXPECT_FALSE(Has(got, "01012345678")) << shown;
    // The slip number in the barcode is the reprinted slip's.
    EXPECT_TRUE(Has(got, "\x1dk\x49\x0e" + slip)) << shown;
    EXPECT_EQ(ui->Boxes().size(), boxes);  // the reprint tells nothing
    EXPECT_EQ(FailedStatements(), "");
}

INSTANTIATE_TEST_SUITE_P(Rows, SerialReprintOnSandbox,
                         ::testing::Values(SerialReprintRow{"CardCancel", true, "ReCard_Recover",
                                                            "******** 모리크카드(신용취소전표) ********",
                                                            "승인취소금액", "- 회수용(재발행) -", true},
                                           SerialReprintRow{"CashReceipt", false, "ReCash",
                                                            "************ 현금영수증 ************", "승인금액",
                                                            "- 고객용(재발행) -", false}),
                         [](const ::testing::TestParamInfo<SerialReprintRow>& info) { return info.param.name; });

}  // namespace
}  // namespace sandbox_test
