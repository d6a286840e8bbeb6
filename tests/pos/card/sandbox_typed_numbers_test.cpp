// Typed quantities and prices end as one figure everywhere: on the sale
// screen, in the header, the lines, the payment entry, the stock and on the
// printed receipt, or they are refused when typed and the line keeps its
// values. Each value goes through the barcode box and F3/F4 and through the
// number pad, and the sale is then paid in cash on the ERP sandbox.
#include "platform/db/sql_text.h"
#include "platform/printer/printer.h"
#include "platform/printer/recording.h"
#include "platform/sys/config.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/card/card_messages.h"
#include "pos/posting/posting_messages.h"
#include "pos/sale/frm_cal.h"
#include "pos/sale/sale_messages.h"
#include "tests/pos/card/pay_on_sandbox.h"

namespace sandbox_test {
namespace {

using line_rules::Field;

class TypedNumbersOnSandbox : public PayOnSandboxWithSlips {
protected:
    double Number(const std::string& sql) { return vb::Val(Scalar(sql).TextOrEmpty()); }
    double Stock() {
        return Number("select Qty from JeGoM where G_Code = '9801234000016' and ChangGo_Code = '101'");
    }
    std::string LastReceipt() {
        auto rec = std::dynamic_pointer_cast<printer::RecordingBackend>(printer::BackendOf("SEWOO WTP-150"));
        std::string text;
        if (rec && !rec->Documents().empty())
            for (const auto& line : rec->Documents().back().lines) text += line.text + "\n";
        return text;
    }
    // The figures the last printed receipt shows beside the goods' name:
    // price, quantity and amount.
    std::vector<std::string> PrintedLine(const std::string& name) {
        auto rec = std::dynamic_pointer_cast<printer::RecordingBackend>(printer::BackendOf("SEWOO WTP-150"));
        if (!rec || rec->Documents().empty()) return {};
        const auto& lines = rec->Documents().back().lines;
        for (size_t i = 0; i + 3 < lines.size(); ++i)
            if (vb::Trim(lines[i].text) == name)
                return {vb::Trim(lines[i + 1].text), vb::Trim(lines[i + 2].text), vb::Trim(lines[i + 3].text)};
        return {};
    }
    bool Told(const std::string& text, size_t from) {
        for (size_t i = from; i < ui->Boxes().size(); ++i)
            if (ui->Boxes()[i].prompt == text) return true;
        return false;
    }
};

// Goods 1 costs 4,200 won; each case starts from one unit of it.
TEST_F(TypedNumbersOnSandbox, EveryTypedNumberEndsAsOneFigureOrIsRefusedWhenTyped) {
    struct Case {
        Field field;
        std::string typed;
        const char* refusal;  // nullptr: taken
        double qty, price;    // the line afterwards
    };
    const double p = 4200;
    const Case cases[] = {
        {Field::Qty, "2.5", sale_text::kQtyWholeOnly, 1, p},
        {Field::Qty, "0", nullptr, 0, p},
        {Field::Qty, "-5", nullptr, -5, p},
        {Field::Qty, "99999999999", sale_text::kNumberTooLarge, 1, p},
        {Field::Qty, "1e308", sale_text::kNotANumber, 1, p},
        {Field::Qty, "1e3", sale_text::kNotANumber, 1, p},
        {Field::Qty, "1,0", sale_text::kNotANumber, 1, p},
        {Field::Qty, "999999999999999999999", sale_text::kNumberTooLarge, 1, p},
        {Field::Qty, "600000", sale_text::kLineTooLarge, 1, p},
        {Field::Qty, " 3 ", nullptr, 3, p},
        {Field::Qty, "3,000", nullptr, 3000, p},
        {Field::Qty, "abc", sale_text::kNotANumber, 1, p},
        {Field::Qty, "３", sale_text::kNotANumber, 1, p},  // full-width 3
        {Field::Qty, "٣", sale_text::kNotANumber, 1, p},   // Arabic-Indic 3
        {Field::Qty, "수량", sale_text::kNotANumber, 1, p},
        {Field::Qty, std::string(500, '9'), sale_text::kNumberTooLarge, 1, p},
        {Field::Price, "2.5", sale_text::kPriceWholeOnly, 1, p},
        {Field::Price, "0", nullptr, 1, 0},
        {Field::Price, "-5", nullptr, 1, -5},
        {Field::Price, "99999999999", sale_text::kNumberTooLarge, 1, p},
        {Field::Price, "999999999999999", sale_text::kNumberTooLarge, 1, p},
        {Field::Price, "1e20", sale_text::kNotANumber, 1, p},
        {Field::Price, "1e3", sale_text::kNotANumber, 1, p},
        {Field::Price, "1,0", sale_text::kNotANumber, 1, p},
        {Field::Price, " 3 ", nullptr, 1, 3},
        {Field::Price, "3,000", nullptr, 1, 3000},
        {Field::Price, "abc", sale_text::kNotANumber, 1, p},
        {Field::Price, "３", sale_text::kNotANumber, 1, p},
        {Field::Price, std::string(500, '9'), sale_text::kNumberTooLarge, 1, p},
    };
    StartSaleWithTheCardHost("WTP-150");
    Frm_Sale& f = sale();
    for (bool pad : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(pad ? "number pad " : "box then key ") + c.typed.substr(0, 20) +
                         (c.field == Field::Qty ? " as quantity" : " as price"));
            Scan(DemoGoods{1}.Barcode());
            ASSERT_EQ(f.sps.MaxRows(), 1);
            const size_t boxes = ui->Boxes().size();
            forms::CommandButton& button = c.field == Field::Qty ? f.BtnQtyChange : f.BtnPriceChange;
            if (pad) {
                ui->OnModal<Frm_Cal>("Frm_Cal", [&](Frm_Cal& d) {
                    d.TxtCal.SetText(c.typed);
                    forms::user::Click(d.BtnCalOK);
                });
                forms::user::Click(button);
            } else {
                forms::user::SetText(f.TxtBarcode, c.typed);
                forms::user::Press(f.TxtBarcode, c.field == Field::Qty ? forms::vbKeyF4 : forms::vbKeyF3);
            }
            ui->Verify();
            // Whatever was typed is taken or refused with its message; the
            // box is empty for the next scan either way.
            if (c.refusal) {
                EXPECT_TRUE(Told(c.refusal, boxes));
            } else {
                EXPECT_EQ(ui->Boxes().size(), boxes);
            }
            EXPECT_EQ(f.TxtBarcode.Text(), "");
            f.TxtBarcode.SetText("");
            const double amount = c.qty * c.price;
            EXPECT_EQ(f.CellNumber(Col(SaleCol::Qty), 1), c.qty);
            EXPECT_EQ(f.CellNumber(Col(SaleCol::Price), 1), c.price);
            EXPECT_EQ(f.CellNumber(Col(SaleCol::Amount), 1), amount);
            EXPECT_EQ(f.sps.GetText(Col(SaleCol::Amount), 1), vb::Format(amount, "#,##0"));
            EXPECT_EQ(f.TxtAmt.Text(), vb::Format(amount, "#,##0"));

            const double stock = Stock();
            Pay(f.BtnCash, [](Frm_Card& d) { forms::user::Click(d.BtnOK); });
            ASSERT_EQ(f.sps.MaxRows(), 0) << FailedStatements();
            const std::string slip = Scalar("select max(Sl_No) from Sale_MeaChulM").TextOrEmpty();
            const std::string of = " where Sl_No = '" + db::SqlText(slip) + "'";
            EXPECT_EQ(Number("select MeaChul_Amt from Sale_MeaChulM" + of), amount);
            EXPECT_EQ(Number("select sum(Amt) from Sale_MeaChulT" + of), amount);
            EXPECT_EQ(Number("select G_Qty from Sale_MeaChulT" + of), c.qty);
            EXPECT_EQ(Number("select G_Price from Sale_MeaChulT" + of), c.price);
            EXPECT_EQ(Number("select ifnull(sum(hap_amt), 0) from Acct_IpJi_Info" + of), amount);
            EXPECT_EQ(Stock(), stock - c.qty);
            const std::string receipt = LastReceipt();
            EXPECT_NE(receipt.find(vb::Format(amount, "#,##0")), std::string::npos) << receipt;
            EXPECT_EQ(PrintedLine("생수 1"), (std::vector<std::string>{vb::Format(c.price, "#,##0"),
                                                                      vb::Format(c.qty, "#,##0"),
                                                                      vb::Format(amount, "#,##0")}))
                << receipt;
            EXPECT_EQ(FailedStatements(), "");
        }
}

// A line whose amount cell lost its figure (as a value beyond the cell once
// left it blank): the total and the payment leave it out, the line call
// stores it. The posting's last guard finds that the books would disagree,
// keeps nothing and says so; a card approval granted for it is cancelled and
// told, a cash sale has none to tell about.
TEST_F(TypedNumbersOnSandbox, ASaleThatDoesNotAddUpIsRolledBackAndOnlyAGrantedApprovalIsCancelled) {
    for (bool card : {false, true}) {
        SCOPED_TRACE(card ? "card" : "cash");
        ThreeGoods();
        sale().sps.SetText(Col(SaleCol::Amount), 1, "");
        ASSERT_TRUE(sale().AmtSum());
        const size_t boxes = ui->Boxes().size();
        const size_t requests = host.Requests().size();
        Pay(card ? sale().BtnCard : sale().BtnCash, [&](Frm_Card& d) {
            if (card) d.TxtCardNo.SetText(kTrack);
            forms::user::Click(d.BtnOK);
        });
        EXPECT_EQ(Count("Sale_MeaChulM"), 0);
        EXPECT_EQ(Count("Sale_MeaChulT"), 0);
        EXPECT_EQ(Count("Acct_IpJi_Info"), 0);
        EXPECT_EQ(Count("Card_infoM"), 0);
        EXPECT_TRUE(Told(posting::msg::kNotAddingUp, boxes));
        EXPECT_EQ(Told(card_text::kGrantsCancelled, boxes), card);
        std::vector<std::string> kinds;
        for (size_t i = requests; i < host.Requests().size(); ++i) kinds.push_back(host.Requests()[i].kind);
        const std::vector<std::string> granted{"1100", "1102"};
        EXPECT_EQ(kinds, card ? granted : std::vector<std::string>());
        EXPECT_EQ(sale().sps.DataRowCnt(), 3);  // the sale stays on the screen
        sale().SaleClear();
    }
}

}  // namespace
}  // namespace sandbox_test
