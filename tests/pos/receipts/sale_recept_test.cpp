// The plain sale receipt on a recording "SAMSUNG STP-131": where the item
// lines, totals, payment kind and member block stand, in which fonts; the
// guard that keeps a printer fault from the payment; one page rendered to PDF.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/printer/page_backends.h"
#include "platform/printer/printer.h"
#include "platform/printer/recording.h"
#include "pos/receipts/receipt_messages.h"
#include "pos/receipts/sale_recept.h"
#include "pos/slip_values/byte_width.h"
#include "tests/platform/printer/tools.h"
#include "tests/pos/receipts/receipts_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

const std::string kRule(53, '-');
// The rule in "verdana" 10 as many as the roll's printable width takes.
const std::string kRule10(51, '-');

class SaleReceptTest : public receipts_test::ReceiptsTest {
protected:
    void SetUp() override {
        ReceiptsTest::SetUp();
        settings.PrinterKind = "WTP-150";
        printer::InstallPrinters({{"Microsoft Print to PDF", other}, {"SAMSUNG STP-131", stp}});
    }
    void TearDown() override {
        printer::ResetPrinters();
        ReceiptsTest::TearDown();
    }
    const printer::DrawnLine& Find(const std::string& text, size_t doc = 0) const {
        for (const auto& l : stp->Documents().at(doc).lines)
            if (l.text == text) return l;
        ADD_FAILURE() << "not printed: " << text;
        static printer::DrawnLine none;
        return none;
    }
    // Where the line with `text` stands, and in which font.
    void ExpectAt(const std::string& text, double x, double y, const char* font, double size, bool bold) const {
        const printer::DrawnLine& l = Find(text);
        EXPECT_EQ(l.x, x) << text;
        EXPECT_DOUBLE_EQ(l.y, y) << text;
        EXPECT_EQ(l.font, (printer::Font{font, size, bold})) << text;
    }

    std::shared_ptr<printer::RecordingBackend> other = std::make_shared<printer::RecordingBackend>();
    std::shared_ptr<printer::RecordingBackend> stp = std::make_shared<printer::RecordingBackend>();
};

TEST_F(SaleReceptTest, ItemLinesTotalsKindAndMemberStandWhereTheyBelong) {
    SlipValues v = receipts_test::CardAndCashSale();
    v.PayKind = SlipPayKind::Cash;
    v.Rows.push_back({"매출할인", "1", "-1,000", "-1,000"});
    ASSERT_TRUE(SaleReceptPrint(v));
    ASSERT_EQ(stp->Documents().size(), 1u);
    EXPECT_TRUE(other->Documents().empty());

    // Each item's quantity and amount stand on its price line: 430 twips below
    // the ones before would put them on the item's name.
    const printer::DrawnLine& price = Find("4,500");
    EXPECT_EQ(price.x, 0);
    EXPECT_EQ(price.font, (printer::Font{"굴림체", 10, false}));
    EXPECT_DOUBLE_EQ(Find("아메리카노").y + 240, price.y);
    ExpectAt("   2", 2000, price.y, "굴림체", 10, false);
    ExpectAt("     9,000", 2900, price.y, "굴림체", 10, false);
    ExpectAt("   1", 2000, price.y + 480, "굴림체", 10, false);
    ExpectAt("     6,000", 2900, price.y + 480, "굴림체", 10, false);
    ExpectAt("    -1,000", 2900, price.y + 960, "굴림체", 10, false);
    EXPECT_DOUBLE_EQ(Find("6,000").y, price.y + 480);
    EXPECT_DOUBLE_EQ(Find("카페라떼").y, price.y + 240);  // the flow: below the amount before

    // Totals from Y0, the line below the rule after the items.
    double y0 = Find("    -1,000").y + 240 + 240;
    ExpectAt("합계", 0, y0, "굴림체", 11, true);
    ExpectAt("포인트사용", 0, y0 + 600, "굴림체", 11, true);
    ExpectAt("총합계", 0, y0 + 900, "굴림체", 11, true);
    std::vector<std::string> totals;
    for (const auto& l : stp->Documents()[0].lines)
        if (l.x == 2700) totals.push_back(l.text);
    EXPECT_EQ(totals, (std::vector<std::string>{"    15,000", "         0", "         0", "    15,000"}));
    ExpectAt("거래구분                     현금", 0, y0 + 1200, "굴림체", 11, true);
    ExpectAt("회원성명", 0, y0 + 1800, "굴림체", 9, true);
    ExpectAt(AlignRight("김회원", 20), 1900, y0 + 1800, "굴림체", 9, true);
    ExpectAt("     M0001", 2900, y0 + 2100, "굴림체", 9, true);
    ExpectAt("     1,150", 2900, y0 + 2400, "굴림체", 9, true);  // 1,000 + 150 earned - 0 spent

    // The registration number in the slips' 3-2-5 grouping; the barcode text.
    Find("123-45-67890                   대표자 : 홍길동");
    EXPECT_EQ(Find("{A{SOT202612120001").font, (printer::Font{"Code128", 20, true}));
    EXPECT_EQ(stp->Documents()[0].lines.back().text, "P");
}

// The head of the page line by line, with an empty grid: the rule after the
// items follows the rule under the date directly.
TEST_F(SaleReceptTest, TheHeadInItsFontsAndAnEmptyGrid) {
    SlipValues v = receipts_test::CardAndCashSale();
    v.Rows.clear();
    ASSERT_TRUE(SaleReceptPrint(v));
    struct Expected {
        std::string text;
        const char* font;
        double size;
        bool bold;
    } expected[] = {
        {"w", "FontControl", 9, false},
        {"모리상회", "verdana", 11, true},  // the shop's business name
        {"", "verdana", 8, true},
        {"강남점", "verdana", 9, false},
        {"", "verdana", 9, false},
        {"123-45-67890                   대표자 : 홍길동", "verdana", 9, false},
        {"서울시 강남구 1", "verdana", 9, false},
        {"Tel ) 02-123-4567", "verdana", 9, false},
        {"판매자 : 김점원", "verdana", 9, false},
        {"", "verdana", 9, false},
        {"교환은 7일 이내", "verdana", 9, false},  // remark 1 empty: one blank line, then remark 2
        {"", "verdana", 9, false},
        {"DATE 2026-12-12 14:30", "verdana", 9, false},
        {kRule, "verdana", 9, false},
        {kRule10, "verdana", 10, false},
        {"합계", "굴림체", 11, true},
    };
    const auto& lines = stp->Documents().at(0).lines;
    ASSERT_GT(lines.size(), std::size(expected));
    double y = 0;
    for (size_t i = 0; i < std::size(expected); ++i) {
        const Expected& e = expected[i];
        EXPECT_EQ(lines[i].text, e.text) << i;
        EXPECT_EQ(lines[i].font, (printer::Font{e.font, e.size, e.bold})) << i;
        EXPECT_DOUBLE_EQ(lines[i].y, y) << i;
        y += lines[i].height;
    }
    // The foot: remark 3, a blank line, the clerk; "P" ends the page.
    std::vector<std::string> foot;
    for (size_t i = lines.size() - 8; i < lines.size(); ++i) foot.push_back(lines[i].text);
    EXPECT_EQ(foot, (std::vector<std::string>{"x", "r", "{A{SOT202612120001", "w", "감사합니다", "",
                                              "14시30분05초          담당자 : 김점원", "P"}));
    EXPECT_EQ(lines.back().font, (printer::Font{"FontControl", 9.5, false}));
}

TEST_F(SaleReceptTest, EveryKindLineIsThirtyThreeBytes) {
    for (SlipPayKind kind : {SlipPayKind::Card, SlipPayKind::Cash, SlipPayKind::CardAndCash})
        for (bool cancel : {false, true})
            for (bool reprint : {false, true})
                EXPECT_EQ(LenByte(SaleKindLine(kind, cancel, reprint)), 33) << SaleKindLine(kind, cancel, reprint);
    EXPECT_EQ(SaleKindLine(SlipPayKind::CardAndCash, true, true), "거래구분   카드+현금 취소(재발행)");
}

TEST_F(SaleReceptTest, TheBalanceFollowsTheMode) {
    struct Case {
        bool cancel;
        std::string balance, earned, spent, printed;
    } cases[] = {
        {false, "1000", "150", "200", "       950"},
        {true, "1000", "-50", "200", "     1,150"},
    };
    for (const Case& c : cases) {
        stp->Clear();
        SlipValues v = receipts_test::CardAndCashSale();
        v.ApprovalCancel = c.cancel;
        v.CancelSlNo = " OT202612120009 ";
        v.LblOffPoint = c.balance;
        v.TxtPoint_Deposit = c.earned;
        v.TxtPointAmt = c.spent;
        ASSERT_TRUE(SaleReceptPrint(v));
        Find(c.printed);
        Find(c.cancel ? "{A{SOT202612120009" : "{A{SOT202612120001");
    }
}

TEST_F(SaleReceptTest, WideValuesPrintWholeAndNoMemberLeavesTheBlockOut) {
    SlipValues v = receipts_test::CardAndCashSale();
    v.LblOffName = "";
    v.Rows = {{"냉장고", "1200", "1,000,000,000", "1,200,000,000"}};
    ASSERT_TRUE(SaleReceptPrint(v));
    Find("1,200");
    Find("1,200,000,000");
    for (const auto& l : stp->Documents()[0].lines) EXPECT_NE(l.text, "회원성명");
}

TEST_F(SaleReceptTest, UntickedBoxChoosesNoPrinterAndPrintsNothing) {
    SlipValues v = receipts_test::CardAndCashSale();
    v.Chkrecipt = false;
    EXPECT_TRUE(SaleReceptPrint(v));
    EXPECT_EQ(printer::Printer().DeviceName(), "Microsoft Print to PDF");
    EXPECT_TRUE(stp->Documents().empty());
}

// A printer fault or a balance that is no number: told once, the payment goes on.
TEST_F(SaleReceptTest, AFaultIsToldOnceAndNeverReachesThePayment) {
    stp->FailWhen([](const printer::Operation& op) { return op.kind == printer::OpKind::Print && op.text == "합계"; });
    EXPECT_FALSE(SaleReceptPrint(receipts_test::CardAndCashSale()));
    EXPECT_TRUE(stp->Documents().empty());
    stp->FailWhen({});
    SlipValues v = receipts_test::CardAndCashSale();
    v.LblOffPoint = "많음";
    EXPECT_FALSE(SaleReceptPrint(v));
    ASSERT_EQ(ui->Boxes().size(), 2u);
    for (const auto& box : ui->Boxes()) EXPECT_EQ(box.prompt.rfind(receipts::kReceiptNotPrinted, 0), 0u);
    EXPECT_FALSE(printer::Printer().DocumentOpen());
}

TEST_F(SaleReceptTest, ThePageRendersToPdf) {
    test_support::TempDir dir;
    auto folder = std::make_shared<printer::FolderBackend>(dir.path());
    printer::InstallPrinters({{"SAMSUNG STP-131", folder}});
    ASSERT_TRUE(SaleReceptPrint(receipts_test::CardAndCashSale()));
    const auto& files = folder->LastFiles();
    ASSERT_FALSE(files.empty());
    std::string text = printer_test::RunTool("pdftotext -layout '" + files[0].string() + "' -");
    for (const char* expected : {"모리상회", "강남점", "123-45-67890", "아메리카노", "9,000", "합계 할인 금액",
                                 "카드+현금", "회원카드번호", "1,150", "감사합니다", "담당자 : 김점원"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

}  // namespace
