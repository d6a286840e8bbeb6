// What the customer sees and the paper keeps is what was charged, on the ERP
// sandbox: the pole display (COM4, a pseudo-terminal) follows the amount to
// pay through a discount, the member's price and a deleted line; the card
// slips at the sale and their reprints, on the driver printer and on a serial
// printer (a pseudo-terminal), print the member's card number and the balance
// the books hold; the plain receipt prints the shop's own name.
#include <memory>
#include <string>
#include <vector>

#include "platform/db/sql_text.h"
#include "platform/printer/printer.h"
#include "platform/printer/recording.h"
#include "platform/sys/config.h"
#include "platform/text/cp949.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/orders/frm_discount.h"
#include "pos/receipts/serial_slip_print.h"
#include "pos/sale/sale_line.h"
#include "pos/slips/reprints.h"
#include "tests/pos/card/pay_on_sandbox.h"
#include "tests/pos/orders/order_hooks.h"
#include "tests/support/pty_pair.h"

namespace sandbox_test {
namespace {

const char* const kMemberCard = "MQ00000003";

class ChargedOnSandbox : public PayOnSandbox {
protected:
    void SetUp() override {
        PayOnSandbox::SetUp();
        InstallOrders();
        RecordSlips();
    }
    void TearDown() override {
        orders_test::RemoveOrders();
        printer::ResetPrinters();
        PayOnSandbox::TearDown();
    }

    // The total of the display's next frame: the clear code and 25
    // characters (29 bytes in its code page), the total at their end. Empty
    // when no frame came.
    std::string NextDisplayed() {
        const std::string frame = poleDisplay.Read(33);
        if (frame.size() < 33) return "";
        return frame.substr(frame.rfind(' ') + 1);
    }
    // Waits until the display shows `total` (frames before it are passed
    // over); answers what it showed last.
    std::string DisplayReaches(const std::string& total) {
        std::string shown;
        for (std::string next; !(next = NextDisplayed()).empty();) {
            shown = next;
            if (shown == total) break;
        }
        return shown;
    }
    // The discount dialog: a slip discount and points spent, then OK.
    void Discount(const std::string& amount, const std::string& points) {
        ui->OnModal<orders::Frm_DisCount>("Frm_DisCount", [&](orders::Frm_DisCount& d) {
            d.TxtDisAmt.SetText(amount);
            d.TxtUsePoint.SetText(points);
            forms::user::Click(d.BtnSave);
        });
        forms::user::Click(sale().BtnDiscount);
        ui->Verify();
    }
    std::string Text(const std::string& sql) { return Scalar(sql).TextOrEmpty(); }
    // The member's balance as the books hold it, as the slips print it.
    std::string BooksBalance() {
        return vb::Format(vb::Val(Text("select Deposit from Comm_MeMber_Deposit_info where MID = 'M000003'")), "#,##0");
    }
    // What the documents of `name` from `first` on print beside the label
    // `label` (as the card copies print the member).
    std::vector<std::string> PrintedBeside(const char* name, const std::string& label, size_t first = 0) {
        std::vector<std::string> out;
        const auto docs = Recorded(name)->Documents();
        for (size_t i = first; i < docs.size(); ++i)
            for (const auto& l : docs[i].lines)
                if (l.text == label)
                    for (const auto& value : docs[i].lines)
                        if (value.y == l.y && &value != &l && !vb::Trim(value.text).empty())
                            out.push_back(vb::Trim(value.text));
        return out;
    }
    // The figures a serial printer printed after `label` on its lines.
    static std::vector<std::string> SerialBeside(const std::string& bytes, const std::string& label) {
        std::vector<std::string> out;
        const std::string key = text::ToCp949(label);
        for (size_t at = bytes.find(key); at != std::string::npos; at = bytes.find(key, at + 1)) {
            const size_t from = at + key.size();
            const size_t end = bytes.find_first_of("\r\n", from);
            out.push_back(vb::Trim(bytes.substr(from, end == std::string::npos ? std::string::npos : end - from)));
        }
        return out;
    }
    // The bytes of `copies` slips on a serial printer's line, each up to its
    // cut and the reset after it.
    static std::string SerialCopies(const test_support::PtyPair& line, int copies) {
        const std::string end = "\r\n\x1bi\x1b@";
        std::string got;
        for (int seen = 0; seen < copies;) {
            const std::string more = line.Read(1);
            if (more.empty()) break;  // nothing more came
            got += more;
            if (got.ends_with(end)) ++seen;
        }
        return got;
    }
    // The member's card sale of goods 1 and 2 with a slip discount of 1,000
    // and 500 points spent; answers its slip.
    std::string MembersCardSale() {
        Scan(kMemberCard);
        EXPECT_EQ(sale().LblOffID.Caption(), kMemberCard);
        for (int n : {1, 2}) Scan(DemoGoods{n}.Barcode());
        Discount("1000", "500");
        Pay(sale().BtnCard, [](Frm_Card& d) {
            d.TxtCardNo.SetText(kTrack);
            forms::user::Click(d.BtnOK);
        });
        return Text("select max(Sl_No) from Sale_MeaChulM");
    }
};

// The water (4,200) with a slip discount of 500: the screen, the books and the
// display say 3,700. A member (grade VIP, 10 %) buys goods 2 (7,900) spending
// 1,000 points: 6,900, then 6,110 once the payment dialog takes the grade's
// discount off, which the books hold. A deleted line is followed too.
TEST_F(ChargedOnSandbox, TheDisplayShowsTheAmountToPayWheneverItChanges) {
    StartSaleWithTheCardHost("WTP-150");
    Scan(DemoGoods{1}.Barcode());
    ASSERT_EQ(DisplayReaches("4,200"), "4,200");
    Discount("500", "0");
    ASSERT_EQ(sale().TxtAmt.Text(), "3,700");
    EXPECT_EQ(DisplayReaches("3,700"), "3,700") << "after the slip discount";
    Pay(sale().BtnCash, [](Frm_Card& d) { forms::user::Click(d.BtnOK); });
    EXPECT_EQ(vb::Val(Text("select MeaChul_Amt from Sale_MeaChulM")), 3700);

    Scan(kMemberCard);
    Scan(DemoGoods{2}.Barcode());
    EXPECT_EQ(DisplayReaches("7,900"), "7,900");
    Discount("0", "1000");
    EXPECT_EQ(DisplayReaches("6,900"), "6,900") << "after the points spent";
    std::string inDialog;
    Pay(sale().BtnCash, [&](Frm_Card& d) {
        inDialog = DisplayReaches("6,110");
        forms::user::Click(d.BtnOK);
    });
    EXPECT_EQ(inDialog, "6,110") << "when the payment dialog took the member's discount off";
    EXPECT_EQ(vb::Val(Text("select max(MeaChul_Amt) from Sale_MeaChulM where User_id = 'M000003'")), 6110);

    // Two lines and a discount; the first line deleted.
    for (int n : {1, 2}) Scan(DemoGoods{n}.Barcode());
    EXPECT_EQ(DisplayReaches("12,100"), "12,100");
    Discount("500", "0");
    EXPECT_EQ(DisplayReaches("11,600"), "11,600");
    sale().sps.SetActiveCell(Col(SaleCol::Name), 1);
    ui->Answer(forms::vbYes);
    forms::user::Click(sale().BtnDelete);
    ui->Verify();
    ASSERT_EQ(sale().TxtAmt.Text(), "7,400");
    EXPECT_EQ(DisplayReaches("7,400"), "7,400") << "after a line was deleted";
    EXPECT_EQ(FailedStatements(), "");
}

// The member's card sale prints the balance the books hold after it on the
// copies at the sale; the reprints print that balance and the member's card
// number as the copies at the sale did, on the driver printer and on a serial
// printer.
TEST_F(ChargedOnSandbox, AReprintPrintsTheBalanceTheBooksHoldAndTheMembersCard) {
    StartSaleWithTheCardHost("WTP-150");
    const std::string slip = MembersCardSale();
    ASSERT_FALSE(slip.empty()) << FailedStatements();
    const std::string balance = BooksBalance();
    ASSERT_EQ(balance, "53,894");  // 54,300 - 500 spent + 94 earned
    EXPECT_EQ(PrintedBeside("SEWOO WTP-150", "포인트잔액"), (std::vector<std::string>{balance, balance}));
    const size_t atSale = Recorded("SEWOO WTP-150")->Documents().size();

    Module_Printer::ReceptPrint("ReCard", slip);
    Module_Printer::CardReceptPrint_Recover("ReCard", slip);
    EXPECT_EQ(PrintedBeside("SEWOO WTP-150", "포인트잔액", atSale), (std::vector<std::string>{balance, balance}));
    EXPECT_EQ(PrintedBeside("SEWOO WTP-150", "회원카드번호", atSale),
              (std::vector<std::string>{kMemberCard, kMemberCard}));

    for (const char* kind : {"KM-1000", "TM-T88Ⅲ"}) {
        SCOPED_TRACE(kind);
        test_support::PtyPair line;
        line.MapAsComPort(3, sys::Config());
        G_PrinterKind = kind;
        G_PortKind = "3";
        sale().PrinterPortOpen("start");
        ASSERT_TRUE(sale().MSComm2.PortOpen());
        Module_Printer::ReceptPrintCom("ReCard", slip);
        const std::string got = SerialCopies(line, 1);
        sale().PrinterPortOpen("end");
        EXPECT_EQ(SerialBeside(got, "포인트잔액"), std::vector<std::string>{balance}) << text::FromCp949Lossy(got);
        EXPECT_EQ(SerialBeside(got, "회원카드번호"), std::vector<std::string>{kMemberCard})
            << text::FromCp949Lossy(got);
    }
    EXPECT_EQ(FailedStatements(), "");
}

// On a serial printer, a member's card sale and a member's cash refund print
// the balance the books hold after them on every copy with the member.
TEST_F(ChargedOnSandbox, SerialSlipsPrintTheMembersBalance) {
    StartSaleWithTheCardHost("");
    for (const char* kind : {"KM-1000", "TM-T88Ⅲ"}) {
        SCOPED_TRACE(kind);
        test_support::PtyPair line;
        line.MapAsComPort(1, sys::Config());
        G_PrinterKind = kind;
        G_PortKind = "1";
        const std::string slip = MembersCardSale();
        ASSERT_FALSE(slip.empty()) << FailedStatements();
        std::string got = SerialCopies(line, 3);  // customer, merchant, card company
        std::vector<std::string> printed = SerialBeside(got, "포인트잔액");
        ASSERT_FALSE(printed.empty()) << text::FromCp949Lossy(got);
        for (const std::string& b : printed) EXPECT_EQ(b, BooksBalance()) << text::FromCp949Lossy(got);

        // A cash sale of the member, refunded: the balance back where it was.
        const std::string before = BooksBalance();
        Scan(kMemberCard);
        Scan(DemoGoods{1}.Barcode());
        Pay(sale().BtnCash, [](Frm_Card& d) { forms::user::Click(d.BtnOK); });
        SerialCopies(line, 2);
        const std::string cash = Text("select max(Sl_No) from Sale_MeaChulM");
        Scan(cash);
        ASSERT_TRUE(sale().BtnCardCancel.Visible());
        Pay(sale().BtnCardCancel, [](Frm_Card& d) { forms::user::Click(d.BtnOK); });
        ASSERT_FALSE(Text("select OffSet_Sl_No from Sale_MeaChulM where Sl_No = '" + db::SqlText(cash) + "'").empty());
        ASSERT_EQ(BooksBalance(), before);
        got = SerialCopies(line, 2);  // the refund's cash copies
        printed = SerialBeside(got, "포인트잔액");
        ASSERT_FALSE(printed.empty()) << text::FromCp949Lossy(got);
        for (const std::string& b : printed) EXPECT_EQ(b, before) << text::FromCp949Lossy(got);
        sale().SaleClear();
    }
    EXPECT_EQ(FailedStatements(), "");
}

// With card payment off the plain receipt prints: the shop's business name
// from its settings heads it, and no other company's name or web address; a
// member's receipt prints the member's card and balance.
TEST_F(ChargedOnSandbox, ThePlainReceiptPrintsTheShopsOwnName) {
    Execute("update Comm_Pos_info set CardUSe_YN = 'N'");
    StartSale();
    ui->AutoAnswerOk(true);
    const std::string shop = Text("select GName from Comm_Pos_info where User_ID = 'fenwadiro'");
    ASSERT_FALSE(vb::Trim(shop).empty());
    ASSERT_EQ(G_CardUseYN, "N");
    Scan(DemoGoods{1}.Barcode());
    Pay(sale().BtnCash, [](Frm_Card& d) {
        d.Chkrecipt.SetValue(forms::vbChecked);
        forms::user::Click(d.BtnOK);
    });
    ASSERT_EQ(Count("Sale_MeaChulM"), 1) << FailedStatements();
    const auto rec = Recorded("SAMSUNG STP-131");
    ASSERT_EQ(rec->Documents().size(), 1u);
    std::string text;
    for (const auto& l : rec->Documents()[0].lines) text += l.text + "\n";
    ASSERT_GE(rec->Documents()[0].lines.size(), 2u);
    EXPECT_EQ(rec->Documents()[0].lines[1].text, vb::Trim(shop)) << text;  // after the font control line
    for (const char* other : {"halvrin", "bexwort", "www.", "web page"})
        EXPECT_EQ(text.find(other), std::string::npos) << other << "\n" << text;

    // A member's sale prints its receipt too, with the member's card and the
    // balance the books hold after it.
    const size_t boxes = ui->Boxes().size();
    Scan(kMemberCard);
    Scan(DemoGoods{1}.Barcode());
    Pay(sale().BtnCash, [](Frm_Card& d) {
        d.Chkrecipt.SetValue(forms::vbChecked);
        forms::user::Click(d.BtnOK);
    });
    ASSERT_EQ(Count("Sale_MeaChulM"), 2) << FailedStatements();
    EXPECT_EQ(ui->Boxes().size(), boxes) << ui->Boxes().back().prompt;  // no "not printed"
    ASSERT_EQ(rec->Documents().size(), 2u);
    EXPECT_EQ(PrintedBeside("SAMSUNG STP-131", "회원카드번호", 1), std::vector<std::string>{kMemberCard});
    EXPECT_EQ(PrintedBeside("SAMSUNG STP-131", "포인트잔액", 1), std::vector<std::string>{BooksBalance()});
}

}  // namespace
}  // namespace sandbox_test
