// The reference page: the card customer copy of an approval with a member,
// every line with its position and font as the slip printer gets it.
#include "tests/pos/slips/slips_fixture.h"

#include "pos/slips/at_sale.h"

namespace slips_test {
namespace {

using L = Line;
// Fifty-three dashes frame the "FontControl" headings. The rules drawn in "굴림체" are shorter and
// have their own constants below, so the two kinds can't be swapped in the expected page.
const std::string kDash(53, '-');
// The dash lines in "굴림체" as many as the 72 mm the roll prints: 40 at
// size 10, 45 at size 9 (53 would run 93 and 84 mm).
const std::string kDash10(40, '-');
// The rows with this text are the only ones on the page expected in regular weight. The size 10
// rule under the goods is bold.
const std::string kDash9(45, '-');

// Calls the customer copy directly with prepared values, so one document is expected, and compares
// the whole page rather than picked lines.
TEST_F(SlipsTest, TheCardCustomerCopyPrintsTheReferencePageLineForLine) {
    ReceptPrint(CardSaleWithMember());
    ASSERT_EQ(slip->Documents().size(), 1u);
    // The other printer stands first in the list, so its empty record shows that the slip printer
    // was chosen by name and not by position.
    EXPECT_TRUE(other->Documents().empty());
    // Rows stand in drawing order, and y is the running sum of the line heights. After a size 10
    // "FontControl" row it grows by 240, after a size 9 one by 216: 0, 240, 480, 696. The size 11
    // totals step by 300 and the barcode takes 480. Texts that share a y form one printed line,
    // and the pair at 4152 steps by 240 because its amount is size 10. Amounts are padded to ten
    // characters and quantities to four, so the leading spaces are part of the expected text.
    std::vector<Line> expected = {
        // store header
        L{0, 0, "FontControl", 10, true, "모리크상사 강남점"},
        L{0, 240, "FontControl", 10, true, ""},
        L{0, 480, "FontControl", 9, true, "123-45-67890                      대표자 : 홍길동"},
        L{0, 696, "FontControl", 9, true, "서울시 강남구 테헤란로 1"},
        L{0, 912, "FontControl", 9, true, "Tel ) 02-123-4567"},
        L{0, 1128, "FontControl", 9, true, "판매자 : 김점원"},
        L{0, 1344, "FontControl", 9, true, ""},
        L{0, 1560, "FontControl", 9, true, "감사합니다"},
        L{0, 1776, "FontControl", 9, true, ""},
        L{0, 1992, "FontControl", 9, true, "2026년 12월 12일 14시30분 강남점"},
        // card approval
        L{0, 2208, "FontControl", 9, true, kDash},
        L{0, 2424, "FontControl", 9, true, "***** 모리카드(신용구매전표) *****"},
        L{0, 2640, "FontControl", 9, true, kDash},
        L{0, 2856, "FontControl", 9, true, "[신용승인정보(고객용)]"},
        L{0, 3072, "FontControl", 9, true, "카드번호 : 9410-****-****-1234(**/**)"},
        L{0, 3288, "FontControl", 9, true, "가맹점No : 12345678"},
        L{0, 3504, "FontControl", 9, true, "승  인No : 30012345"},
        L{0, 3720, "FontControl", 9, true, "매 입 사 : 모리카드사"},
        L{0, 3936, "FontControl", 9, true, "일    시 : 2026/12/12/14 30:05  [할부] : 00"},
        L{0, 4152, "굴림체", 9, true, "승인금액"},
        L{2900, 4152, "굴림체", 10, true, "    15,000"},
        // item table
        L{0, 4392, "FontControl", 9, true, kDash},
        L{0, 4608, "FontControl", 9, true, "상품명                    단가      수량         금액"},
        L{0, 4824, "FontControl", 9, true, kDash},
        L{0, 5040, "verdana", 10, true, "아메리카노"},
        L{1800, 5280, "굴림체", 10, true, "4,500"},
        L{2400, 5280, "굴림체", 10, true, "   2"},
        L{2900, 5280, "굴림체", 10, true, "     9,000"},
        L{0, 5520, "verdana", 10, true, "카페라떼"},
        L{1800, 5760, "굴림체", 10, true, "6,000"},
        L{2400, 5760, "굴림체", 10, true, "   1"},
        L{2900, 5760, "굴림체", 10, true, "     6,000"},
        L{0, 6000, "굴림체", 10, true, kDash10},
        // totals
        L{0, 6240, "굴림체", 11, true, "합계"},
        L{2800, 6240, "굴림체", 11, true, "    15,000"},
        L{0, 6540, "굴림체", 11, true, "합계 할인 금액"},
        L{2800, 6540, "굴림체", 11, true, "         0"},
        L{0, 6840, "굴림체", 11, true, "포인트사용"},
        L{2800, 6840, "굴림체", 11, true, "         0"},
        L{0, 7140, "굴림체", 11, true, "총합계"},
        L{2800, 7140, "굴림체", 11, true, "    15,000"},
        L{0, 7440, "굴림체", 11, true, "거래구분                     카드"},
        L{0, 7740, "굴림체", 9, false, kDash9},
        // member
        L{0, 8040, "굴림체", 9, true, "회원성명"},
        L{1900, 8040, "굴림체", 9, true, std::string(14, ' ') + "김회원"},
        L{0, 8340, "굴림체", 9, true, "회원카드번호"},
        L{2700, 8340, "굴림체", 9, true, "     M0001"},
        L{0, 8640, "굴림체", 9, true, "포인트잔액"},
        L{2900, 8640, "굴림체", 9, true, "     1,150"},
        L{0, 8856, "굴림체", 9, false, kDash9},
        // footer
        L{0, 9072, "Code128", 20, true, "{A{SOT202612120001"},
        L{0, 9552, "FontControl", 9, true, "교환은 7일 이내"},
        L{0, 9768, "FontControl", 9, true, ""},
        L{0, 9984, "FontControl", 9, true, "14시30분05초          담당자 : 김점원"},
    };
    // One comparison of the whole list: an extra, missing, moved or reordered line fails it, as
    // does a change of font, size or weight.
    EXPECT_EQ(LinesOf(Doc(0)), expected);

    // The page starts on the slip printer with a fresh document and ends in the
    // printer's mode fonts; the setting keeps its marker.
    const auto& ops = slip->Operations();
    // The loop below starts at size() - 6, which is unsigned and would wrap to a huge index with
    // fewer operations, so the test has to stop here.
    ASSERT_GE(ops.size(), 6u);
    EXPECT_EQ(ops.front().kind, printer::OpKind::KillDoc);
    // The last six operations as kind and value. A font name is carried in the text, the other
    // kinds in the number, so numbers are turned into strings to fit one list.
    std::vector<std::pair<printer::OpKind, std::string>> tail;
    for (size_t i = ops.size() - 6; i < ops.size(); ++i)
        tail.push_back({ops[i].kind, ops[i].kind == printer::OpKind::FontName ? ops[i].text : std::to_string(ops[i].value)});
    using K = printer::OpKind;
    // The order counts: size, name and weight for one font, then size and name for the next, and
    // the end of the document last. The numbers go through std::to_string on both sides, so 9.5 is
    // compared as "9.500000".
    EXPECT_EQ(tail, (std::vector<std::pair<K, std::string>>{{K::FontSize, std::to_string(1.0)},
                                                            {K::FontName, "Korean2x1"},
                                                            {K::FontBold, std::to_string(0.0)},
                                                            {K::FontSize, std::to_string(9.5)},
                                                            {K::FontName, "FontControl"},
                                                            {K::EndDoc, std::to_string(0.0)}}));
    // The choice of printer outlives the print: the slip printer is still the current one after
    // the document has ended.
    EXPECT_EQ(printer::Printer().DeviceName(), "SEWOO WTP-150");
    EXPECT_EQ(settings.Remk3, "(비)교환은 7일 이내");
}

}  // namespace
}  // namespace slips_test
