// Faults at the sale: a printer that fails on demand, values that do not read,
// values too wide for their columns, keyed card numbers, and the member's
// balance in cancel mode.
#include "tests/pos/slips/slips_fixture.h"

#include "platform/printer/errors.h"
#include "platform/vb/error.h"
#include "pos/slips/at_sale.h"
#include "pos/slips/slip_messages.h"
#include "tests/support/debug_log.h"

namespace slips_test {
namespace {

using printer::OpKind;

class SlipGuardsTest : public SlipsTest {
protected:
    void SetUp() override {
        SlipsTest::SetUp();
        ui->AutoAnswerOk(true);
    }
    int KillDocs() const {
        int n = 0;
        for (const auto& op : slip->Operations()) n += op.kind == OpKind::KillDoc;
        return n;
    }
};

TEST_F(SlipGuardsTest, AFailingCopyIsDiscardedTheOthersPrintAndTheCashierIsToldOnce) {
    test_support::DebugLog log;
    slip->FailWhen([](const printer::Operation& op) {
        return op.kind == OpKind::Print && op.text == "[신용승인정보(판매자용)]";
    });
    SlipValues v = CardSaleWithMember();
    v.PayKind = SlipPayKind::CardAndCash;
    EXPECT_FALSE(PrintPaymentSlips(v));
    ASSERT_EQ(slip->Documents().size(), 4u);
    EXPECT_TRUE(HasText(Doc(0), "[신용승인정보(고객용)]"));
    EXPECT_TRUE(HasText(Doc(1), "[신용승인정보(회수용)]"));
    EXPECT_TRUE(HasText(Doc(3), "거래구분                     현금"));
    EXPECT_EQ(KillDocs(), 5 + 1);  // every page start, and the failed copy's
    ASSERT_EQ(ui->Boxes().size(), 1u);
    // What failed, in the cashier's words; the printer's own text goes to the log.
    EXPECT_EQ(ui->Boxes()[0].prompt, SlipMessage(SlipMsg::PrintFailedSaleSaved));
    EXPECT_TRUE(log.Holds("Printer error")) << log.Text();
    EXPECT_FALSE(printer::Printer().DocumentOpen());
}

TEST_F(SlipGuardsTest, APrinterThatTakesNoDocumentGivesOneMessageForThePayment) {
    slip->FailOutput(true);
    EXPECT_FALSE(PrintPaymentSlips(CardSaleWithMember()));
    int ends = 0;
    for (const auto& op : slip->Operations()) ends += op.kind == OpKind::EndDoc;
    EXPECT_EQ(ends, 3);  // every copy was tried
    EXPECT_EQ(ui->Boxes().size(), 1u);
}

TEST_F(SlipGuardsTest, AMemberValueThatIsNoNumberFailsOnlyTheCopiesWithTheMemberBlock) {
    test_support::DebugLog log;
    SlipValues v = CardSaleWithMember();
    v.LblOffPoint = "많음";
    EXPECT_FALSE(PrintPaymentSlips(v));
    ASSERT_EQ(slip->Documents().size(), 1u);
    EXPECT_TRUE(HasText(Doc(0), "[신용승인정보(판매자용)]"));
    ASSERT_EQ(ui->Boxes().size(), 1u);
    EXPECT_EQ(ui->Boxes()[0].prompt, SlipMessage(SlipMsg::PrintFailedSaleSaved));
    EXPECT_TRUE(log.Holds("Type mismatch")) << log.Text();

    // The single operation lets the failure reach its caller.
    try {
        ReceptPrint(v);
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number, vb::kErrTypeMismatch);
    }
}

TEST_F(SlipGuardsTest, KeyedCardNumbersPrintTheirApprovalLinesMaskedAndNothingAfterTheEqualsSign) {
    struct Case {
        std::string code, data, masked;
    } cases[] = {
        {"1100", "9410777788881234", "카드번호 : 9410-****-****-1234(**/**)"},
        {"1100", " 9410777788881234=25121019999 ", "카드번호 : 9410-****-****-1234(**/**)"},
        {"1102", "941077778888123", "카드번호 : 9410-****-****-123(**/**)"},
        {"1102", "94107777888812345", "카드번호 : 9410-****-****-1234(**/**)"},
    };
    for (const auto& c : cases) {
        slip->Clear();
        SlipValues v = CardSaleWithMember();
        v.CardMsgCd = c.code;
        v.CardCoAmount = "00015000";
        v.TxtCardNo = c.data;
        ReceptPrint(v);
        const auto& doc = Doc(0);
        EXPECT_TRUE(HasText(doc, c.masked)) << c.data;
        EXPECT_TRUE(HasText(doc, "승  인No : 30012345")) << c.data;
        EXPECT_TRUE(HasText(doc, c.code == "1100" ? "승인금액" : "승인취소금액")) << c.data;
        for (const auto& line : doc.lines) {
            EXPECT_EQ(line.text.find("9999"), std::string::npos) << line.text;
            EXPECT_EQ(line.text.find("7777"), std::string::npos) << line.text;
        }
    }
}

// A value wider than its column starts at its column all the same and is
// printed whole; where it would touch its neighbour it moves to the line below,
// where it would pass the paper's printable width it ends there instead.
TEST_F(SlipGuardsTest, ValuesWiderThanTheirColumnsPrintWholeWithoutTouchingTheirNeighbours) {
    SlipValues v = CardSaleWithMember();
    std::string longPrice(25, '9');
    v.Rows = {{"대량", "1000", "100", "100000000"}, {"긴 가격", "1", longPrice, "-10000000"}};
    v.TxtKelJaeAmt = "-10000000";
    ReceptPrint(v);
    const auto& doc = Doc(0);
    const auto* qty = FindLine(doc, "1,000");
    ASSERT_TRUE(qty);
    EXPECT_EQ(qty->x, 2400);
    const auto* amount = FindLine(doc, "100,000,000");
    ASSERT_TRUE(amount);
    // "1,000" ends at 2900, where the amount would start: the amount goes below.
    EXPECT_EQ(amount->x, 2900);
    EXPECT_EQ(amount->y, qty->y + 240);
    const auto* price = FindLine(doc, longPrice);
    ASSERT_TRUE(price);
    EXPECT_EQ(price->x, 0);
    // The long price runs into the quantity's column but not up to its digit.
    const auto* one = FindLine(doc, "   1");
    ASSERT_TRUE(one);
    EXPECT_EQ(one->y, price->y);
    int total = 0;
    for (const auto& line : doc.lines)
        if (line.text == "-10,000,000" && line.font.size == 11) {
            ++total;
            EXPECT_EQ(line.x, 2800);
        }
    EXPECT_EQ(total, 1);
}

TEST_F(SlipGuardsTest, TheMemberBalanceIsTheOneAfterThePaymentInBothModes) {
    struct Case {
        bool cancel;
        std::string deposit, spent, balance;
    } cases[] = {
        {false, "150", "200", "       950"},   // 1,000 + 150 - 200
        {true, "-50", "200", "     1,150"},    // 1,000 - 50 + 200: the points come back
        {true, "-50", "0", "       950"},
    };
    for (const auto& c : cases) {
        slip->Clear();
        SlipValues v = CardSaleWithMember();
        v.ApprovalCancel = c.cancel;
        v.CardMsgCd = c.cancel ? "1102" : "1100";
        v.TxtPoint_Deposit = c.deposit;
        v.TxtPointAmt = c.spent;
        ReceptPrint(v);
        const auto* label = FindLine(Doc(0), "포인트잔액");
        ASSERT_TRUE(label);
        const auto* value = FindLine(Doc(0), c.balance);
        ASSERT_TRUE(value) << c.balance;
        EXPECT_EQ(value->y, label->y);
    }
}

TEST_F(SlipGuardsTest, RemarkMarkersLeaveThePrintedLineButNotTheSettings) {
    settings.Remk3 = "(비)";
    settings.Remk4 = "(과)반품 불가";
    SlipValues v = CardSaleWithMember();
    v.PayKind = SlipPayKind::Card;
    EXPECT_TRUE(PrintPaymentSlips(v));
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(HasText(Doc(i), "반품 불가")) << i;
        const auto* code = FindLine(Doc(i), "{A{SOT202612120001");
        ASSERT_TRUE(code);
        // Remark 3 is an empty line of its own, as its cleaned text.
        EXPECT_EQ(Doc(i).lines.at(static_cast<size_t>(code - Doc(i).lines.data()) + 1).text, "");
    }
    EXPECT_EQ(settings.Remk3, "(비)");
    EXPECT_EQ(SlipSettingsSource().Remk4, "(과)반품 불가");
}

}  // namespace
}  // namespace slips_test
