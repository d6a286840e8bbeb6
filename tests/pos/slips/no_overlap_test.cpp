// Every printed document of a sale with values too wide for their columns (a
// quantity of 1,500, an amount of eleven characters, a long goods name, a long
// member name): in the page dump no two texts on one line touch, and none
// passes the printable width the printer reports.
#include "tests/pos/slips/slips_fixture.h"

#include <sstream>

#include "platform/printer/page_render.h"
#include "pos/receipts/sale_recept.h"
#include "pos/slips/at_sale.h"

namespace slips_test {
namespace {

std::string Describe(const printer::TextBox& b) {
    std::ostringstream out;
    out << "\"" << b.line->text << "\" " << b.line->font.name << " " << b.line->font.size << " [" << b.left << ", "
        << b.right << "] x [" << b.top << ", " << b.bottom << "]";
    return out.str();
}

void ExpectNoOverlap(const printer::Document& doc, double width, const std::string& what) {
    const std::vector<printer::TextBox> boxes = printer::PageBoxes(doc);
    ASSERT_FALSE(boxes.empty()) << what;
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_LE(boxes[i].right, width) << what << ": " << Describe(boxes[i]);
        EXPECT_GE(boxes[i].left, 0) << what << ": " << Describe(boxes[i]);
        for (size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(printer::Collide(boxes[i], boxes[j]))
                << what << ": " << Describe(boxes[i]) << " and " << Describe(boxes[j]);
    }
}

SlipValues WideSale() {
    SlipValues v = CardSaleWithMember();
    v.PayKind = SlipPayKind::CardAndCash;
    v.CashMsgCd = "7100";
    v.CashAmount = "00015000";
    v.CashReceiptKind = "0";
    v.LblOffName = "김회원김회원김회원김회원김회원";
    v.TxtKelJaeAmt = "123,456,789";
    v.TxtCardAmt = "123,456,789";
    v.Rows = {
        {"유기농 콜드브루 원액 대용량 1000ml 프리미엄 블렌드 선물세트 한정판", "1500", "82,305", "123456789"},
        {"아메리카노", "2", "4,500", "9,000"},
        {"A very long imported goods name that runs on and on", "12", "1,200,000", "14400000"},
        {"매출할인", "1", "-1,000", "-1,000"},
    };
    return v;
}

TEST_F(SlipsTest, NoTwoTextsOfAnyCopyOverlapOrPassThePaper) {
    SlipValues v = WideSale();
    EXPECT_TRUE(PrintPaymentSlips(v));
    ASSERT_EQ(slip->Documents().size(), 5u);
    printer::SelectPrinter({"SEWOO WTP-150"});
    const double width = printer::Printer().ScaleWidth();
    EXPECT_NEAR(width, 4082, 1);  // 72 mm of an 80 mm roll
    const char* copies[] = {"Card", "Card_Pan", "Card_Recover", "Cash", "Cash_Pan"};
    for (size_t i = 0; i < 5; ++i) {
        ExpectNoOverlap(Doc(i), width, copies[i]);
        // Nothing was lost on the way: the wide values are there whole.
        for (const char* text : {"1,500", "123,456,789", "82,305"}) {
            bool found = false;
            for (const auto& l : Doc(i).lines) found |= l.text.find(text) != std::string::npos;
            EXPECT_TRUE(found) << copies[i] << ": " << text;
        }
    }
    // The cancel of the same sale.
    slip->Clear();
    v.ApprovalCancel = true;
    v.CardMsgCd = "1102";
    v.CardCoAmount = "99999999";
    v.CashMsgCd = "7102";
    EXPECT_TRUE(PrintPaymentSlips(v));
    ASSERT_EQ(slip->Documents().size(), 5u);
    for (size_t i = 0; i < 5; ++i) ExpectNoOverlap(Doc(i), width, std::string(copies[i]) + " cancel");
}

TEST_F(SlipsTest, NoTwoTextsOfThePlainReceiptOverlapOrPassThePaper) {
    auto stp = std::make_shared<printer::RecordingBackend>();
    printer::InstallPrinters({{"SAMSUNG STP-131", stp}});
    SlipValues v = WideSale();
    ASSERT_TRUE(SaleReceptPrint(v));
    ASSERT_EQ(stp->Documents().size(), 1u);
    ExpectNoOverlap(stp->Documents()[0], printer::Printer().ScaleWidth(), "plain receipt");
}

}  // namespace
}  // namespace slips_test
