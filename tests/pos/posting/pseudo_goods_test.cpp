// The discount pseudo-lines: registered under a fresh goods code, added red
// and locked, updated in place when the line exists; a failed registration
// changes nothing and says so. And the sale total over the lines.
#include "platform/db/error.h"
#include "posting_fixture.h"

namespace posting_test {
namespace {

class PseudoGoods : public PostingTest {};

// The query adds 1 itself, so the scripted 43 is the next number, not the last one used. The
// prefix and five digits make 980123400043, and the EAN-13 check digit completes it: 19 from the
// odd places plus 3 x 15 from the even ones is 64, and 6 more make 70, hence 9801234000436.
TEST_F(PseudoGoods, ANewLineIsAddedUnderTheFreshCodeRedAndLocked) {
    PutLines({{"I", "9801234000011", "", "사과", "", "221", "101", "1", "5000", "5000"}});
    fake.On("from Comm_Goods").Rows({"Code"}, {{42 + 1}});
    ASSERT_TRUE(posting::DisCountGoodsInsert("90001", "매출할인", "매출할인 적용바코드", "1500", "101"));
    const auto t = Texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0],
              " select  isnull(SubString(Max(G_code),8,5) + 1,'00000')  as Code from Comm_Goods   where  "
              "SubString(G_Code,1,7) = '9801234' and  Admin_code = 'MQ01'");
    EXPECT_EQ(t[1],
              "Moriq_Sp_Comm_Goods_Mall_Insert_Power 'MQ01','9801234000436','90001','매출할인',0,'','001',"
              "'매출할인 적용바코드','0','2026-12-12','cashier1','0','','','','N','2'");
    forms::Spread& g = sale().sps;
    ASSERT_EQ(g.DataRowCnt(), 2);
    EXPECT_EQ(g.GetCellTag(0, 2), "I");
    EXPECT_EQ(g.GetText(1, 2), "9801234000436");  // the registration answered no row
    EXPECT_EQ(g.GetText(4, 2), "매출할인");
    EXPECT_EQ(g.GetText(5, 2), "매출할인 적용바코드");
    EXPECT_EQ(g.GetCellTag(7, 2), "221");
    EXPECT_EQ(g.GetText(7, 2), "매출출고");
    EXPECT_EQ(g.GetCellTag(8, 2), "101");
    EXPECT_EQ(g.GetText(8, 2), "본점창고");
    // The caller passes "1500" and the amount columns get -1500 with a quantity of 1, so the line
    // lowers the total when it is summed.
    for (int col : {9, 10, 11, 12, 13}) EXPECT_EQ(g.GetNumber(col, 2), col == 9 ? 1 : -1500) << col;
    for (int col : {2, 4, 5, 7, 8, 10, 11, 12, 13}) {
        // Lock and CellForeColor read the cell chosen by SetRow and SetCol. The colour checks
        // after the loop rely on row 2 still being chosen.
        g.SetRow(2);
        g.SetCol(col);
        EXPECT_TRUE(g.Lock()) << col;
    }
    g.SetCol(12);
    EXPECT_EQ(g.CellForeColor(), forms::vbRed);
    g.SetCol(4);
    EXPECT_EQ(g.CellForeColor(), forms::vbRed);
    EXPECT_DOUBLE_EQ(g.RowHeight(2), 25);
    EXPECT_FALSE(G_AdoMain.IsOpen());
}

// The registration answers 9801234000999, and that code wins over the drawn 9801234000009. Both
// calls register, hence the count of 2, but the second finds the line and sets it to -700; the
// earlier 500 is not added to it.
TEST_F(PseudoGoods, ASecondOkUpdatesTheExistingLineAndAddsNone) {
    fake.On("from Comm_Goods").Rows({"Code"}, {{"0"}});
    fake.On("Moriq_Sp_Comm_Goods_Mall_Insert_Power").Rows({"G_Code"}, {{"9801234000999"}});
    PutLines({{"I", "9801234000011", "", "사과", "", "221", "101", "1", "5000", "5000"}});
    ASSERT_TRUE(posting::DisCountGoodsInsert("90002", "적립금할인", "적립금할인 적용바코드", "500", "101"));
    ASSERT_TRUE(posting::DisCountGoodsInsert("90002", "적립금할인", "적립금할인 적용바코드", "700", "101"));
    forms::Spread& g = sale().sps;
    EXPECT_EQ(g.DataRowCnt(), 2);
    EXPECT_EQ(g.GetText(1, 2), "9801234000999");
    EXPECT_EQ(g.GetNumber(12, 2), -700);
    EXPECT_EQ(g.GetNumber(13, 2), -700);
    EXPECT_EQ(fake.Count("'9801234000009'"), 2);  // "0" reads as "00000"
}

TEST_F(PseudoGoods, AFailedRegistrationOrCodeChangesNothingAndIsReported) {
    struct Case {
        std::string what;
        std::function<void(db::FakeDatabase&)> arrange;
    };
    const std::vector<Case> cases = {
        {"code query", [](db::FakeDatabase& f) { f.On("from Comm_Goods").Fail(db::kErrGeneralFailure, "down"); }},
        {"registration",
         [](db::FakeDatabase& f) {
             f.On("from Comm_Goods").Rows({"Code"}, {{"1"}});
             f.On("Mall_Insert_Power").Fail(db::kErrErrorsInCommand, "refused");
         }},
        // another till holding the lock past the busy wait
        {"locked",
         [](db::FakeDatabase& f) {
             f.On("from Comm_Goods").Rows({"Code"}, {{"1"}});
             f.On("Mall_Insert_Power").Fail(db::kErrGeneralFailure, "database is locked");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.Reset();
        c.arrange(fake);
        // The stale code is that of the apple line. If a failed draw fell through to it, the
        // discount could land on that line, which the row count and the 5000 below would show.
        G_NewGoodsCode = "9801234000011";
        PutLines({{"I", "9801234000011", "", "사과", "", "221", "101", "1", "5000", "5000"}});
        // Boxes pile up over the cases, so the new ones are counted from here. Two are expected:
        // the database failure, then the discount line's own message.
        const size_t boxes = ui->Boxes().size();
        EXPECT_FALSE(posting::DisCountGoodsInsert("90001", "매출할인", "매출할인 적용바코드", "1500", "101"));
        // The cashier reads the Korean message with the database's own
        // description, as for every posting failure.
        ASSERT_EQ(ui->Boxes().size(), boxes + 2);
        EXPECT_FALSE(ui->Boxes()[boxes].prompt.empty());
        EXPECT_EQ(ui->Boxes()[boxes + 1].prompt, posting::msg::DiscountLineFailed("매출할인"));
        EXPECT_EQ(ui->Boxes()[boxes + 1].title, posting::msg::kSaveTitle);
        EXPECT_EQ(sale().sps.DataRowCnt(), 1);
        EXPECT_EQ(sale().sps.GetNumber(12, 1), 5000);
        EXPECT_FALSE(G_AdoMain.IsOpen());
    }
}

// No code can be made of the prefix and the range: no stale code is reused,
// and the one message says why and whom to ask, never to try again.
TEST_F(PseudoGoods, ARangeUsedUpOrABadPrefixIsToldOnceWithWhomToAsk) {
    // The answer 100000 has six digits where the code has room for five. The short prefix gives
    // 980123 and 00001, eleven digits where the check digit needs twelve. Both are found before
    // the registration is called, and lead to one box instead of the two for a database failure.
    struct Case {
        std::string what, prefix, answer, told;
    };
    const std::vector<Case> cases = {
        {"the range used up", "9801234", "100000", posting::msg::GoodsCodeRangeFull("9801234")},
        {"a prefix of 6 digits", "980123", "1", posting::msg::GoodsCodeNotMadeFrom("98012300001")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.Reset();
        fake.On("from Comm_Goods").Rows({"Code"}, {{c.answer}});
        G_SysSpCode = c.prefix;
        G_NewGoodsCode = "9801234000011";
        PutLines({{"I", "9801234000011", "", "사과", "", "221", "101", "1", "5000", "5000"}});
        const size_t boxes = ui->Boxes().size();
        EXPECT_FALSE(posting::DisCountGoodsInsert("90001", "매출할인", "매출할인 적용바코드", "1500", "101"));
        ASSERT_EQ(ui->Boxes().size(), boxes + 1);
        EXPECT_EQ(ui->Boxes()[boxes].prompt, c.told);
        EXPECT_NE(c.told.find("ERP 관리자"), std::string::npos);
        EXPECT_EQ(fake.Count("Mall_Insert_Power"), 0);
        EXPECT_EQ(sale().sps.DataRowCnt(), 1);
        EXPECT_EQ(sale().sps.GetNumber(12, 1), 5000);
        EXPECT_FALSE(G_AdoMain.IsOpen());
    }
}

// Kind 221 adds and 212 subtracts, so a lone 212 line of 3,000 gives -3,000, and 5,000 with a
// discount of -1,500 gives 3,500. The amounts are read with their commas.
TEST_F(PseudoGoods, TheTotalAddsSalesAndSubtractsOtherKinds) {
    sale().TxtAmt.SetText("7");
    posting::SaleAmtSum();
    EXPECT_EQ(sale().TxtAmt.Text(), "7");  // an empty grid leaves it
    PutLines({{"I", "1", "", "", "", "212", "101", "1", "3000", "3,000"}});
    posting::SaleAmtSum();
    EXPECT_EQ(sale().TxtAmt.Text(), "-3,000");
    PutLines({{"I", "1", "", "", "", "221", "101", "1", "5000", "5,000"},
              {"I", "2", "", "", "", "221", "101", "1", "-1500", "-1,500"}});
    posting::SaleAmtSum();
    EXPECT_EQ(sale().TxtAmt.Text(), "3,500");
}

// Each amount fits a signed 32-bit integer, which ends at 2,147,483,647, but their sum of
// 4,000,000,000 does not. The old 3,500 has to stay on the screen; a wrapped or cut total there
// could be posted.
TEST_F(PseudoGoods, ATotalBeyondTheWholeWonRangeIsToldAndLeavesTheShownTotal) {
    sale().TxtAmt.SetText("3,500");
    PutLines({{"I", "1", "", "", "", "221", "101", "1", "2000000000", "2,000,000,000"},
              {"I", "2", "", "", "", "221", "101", "1", "2000000000", "2,000,000,000"}});
    const size_t boxes = ui->Boxes().size();
    posting::SaleAmtSum();
    ASSERT_EQ(ui->Boxes().size(), boxes + 1);
    EXPECT_FALSE(ui->Boxes().back().prompt.empty());
    EXPECT_EQ(sale().TxtAmt.Text(), "3,500");
    EXPECT_FALSE(G_AdoMain.IsOpen());
}

}  // namespace
}  // namespace posting_test
