// The serial slip's lines where they depend on the values: title forms by the
// card company's name, a keyed-in card number, remark lines and their blank
// lines, a cancel at the sale, a cash payment without a cash receipt.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pos/receipts/serial_slip_print.h"
#include "tests/pos/receipts/receipts_fixture.h"

namespace {

using receipts_test::Has;
using receipts_test::SerialLines;

// The line after the first one that reads `text` ("" at the end).
std::string After(const std::vector<std::string>& lines, const std::string& text) {
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i] == text) return lines[i + 1];
    return "<none>";
}

using SerialSlipLayoutTest = receipts_test::ReceiptsTest;

TEST_F(SerialSlipLayoutTest, TitleFormsFollowTheLengthOfTheCardCompanysName) {
    struct Case {
        const char* name;
        const char* code;
        std::string title, amountLine;
    } cases[] = {
        {"모리카드", "1100", "******** 모리카드(신용구매전표) ********", "승인금액" + std::string(28, ' ') + "15,000"},
        {"국민", "1100", "********** 국민(신용구매전표) **********", "승인금액" + std::string(28, ' ') + "15,000"},
        {"모리카드", "1102", "******** 모리카드(신용취소전표) ********",
         "승인취소금액" + std::string(24, ' ') + "15,000"},
        {"BC", "1102", "*********** BC(신용취소전표) ***********", "승인취소금액" + std::string(24, ' ') + "15,000"},
    };
    for (const Case& c : cases) {
        SlipValues v = receipts_test::CardAndCashSale();
        v.CardName = c.name;
        v.CardMsgCd = c.code;
        auto lines = SerialLines("Card", v, settings);
        EXPECT_TRUE(Has(lines, c.title)) << c.title;
        EXPECT_TRUE(Has(lines, c.amountLine)) << c.amountLine;
    }
}

TEST_F(SerialSlipLayoutTest, AKeyedInCardNumberPrintsTheLabelAlone) {
    SlipValues v = receipts_test::CardAndCashSale();
    v.TxtCardNo = "9410123456781234";
    EXPECT_TRUE(Has(SerialLines("Card", v, settings), "카드번호 : "));
}

TEST_F(SerialSlipLayoutTest, RemarkLinesAndTheirBlankLines) {
    SlipValues v = receipts_test::CardAndCashSale();
    settings.Remk1 = "첫째 줄";
    settings.Remk2 = "";
    settings.Remk3 = " ";
    settings.Remk4 = "";
    auto lines = SerialLines("Card", v, settings);
    auto seller = std::find(lines.begin(), lines.end(), "판매자 : 김점원");
    ASSERT_LT(seller + 4, lines.end());
    EXPECT_EQ(std::vector<std::string>(seller + 1, seller + 5),
              (std::vector<std::string>{"", "첫째 줄", "", "2026년 12월 12일 14시30분 강남점"}));
    // Blank remarks 3 and 4: the footer's blank line, then the clerk.
    EXPECT_EQ(After(lines, "- 고객용 -"), "");
    EXPECT_EQ(lines[lines.size() - 3], "14시30분05초" + std::string(11, ' ') + "담당자 : 김점원");
}

TEST_F(SerialSlipLayoutTest, ACashSaleWithoutCashReceiptPrintsNoApprovalBlock) {
    SlipValues v = receipts_test::CardAndCashSale();
    v.PayKind = SlipPayKind::Cash;
    v.CardMsgCd = "    ";
    v.CashMsgCd = "    ";
    auto lines = SerialLines("Cash", v, settings);
    EXPECT_FALSE(Has(lines, "************ 현금영수증 ************"));
    EXPECT_EQ(After(lines, "2026년 12월 12일 14시30분 강남점"), std::string(42, '-'));
    EXPECT_TRUE(Has(lines, "총합계" + std::string(30, ' ') + "15,000"));
}

}  // namespace
