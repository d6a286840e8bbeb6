// The sale grid read as lines: every column lands in its field, every state and
// the exclusion mark are read, blank rows after the last line are no lines; the
// state letters round-trip.
#include <gtest/gtest.h>

#include <memory>

#include "platform/forms/forms.h"
#include "platform/forms/headless.h"
#include "pos/sale/sale_line.h"

namespace {

// Checks the translation from grid rows to sale lines on a bare form that holds nothing but the
// grid. Tests write cell texts and cell tags, call SaleLines and compare the resulting fields. A
// row's state sits in the tag of the state column while the same cell's text carries the exclusion
// mark, so the two must be read separately. The state letters are also tested on their own,
// without a grid.
class GridForm : public forms::Form {
public:
    GridForm() : Form("GridForm", D().Caption("sale")) { sps.SetMaxCols(kSaleColumns); }
    forms::Spread sps{this, "sps", {0, 0, 15000, 7000}};
};

class SaleLineTest : public ::testing::Test {
protected:
    // The runtime must be in place before a form is built on it.
    void SetUp() override {
        forms::headless::Install();
        f = std::make_unique<GridForm>();
    }
    void TearDown() override {
        // The form goes first, while the runtime it was created under is still installed.
        f.reset();
        forms::headless::Install();
    }
    // A line whose every cell names its column and row ("r2c4"), with `state`.
    void Put(int row, const std::string& state) {
        forms::Spread& g = f->sps;
        // Only ever grows the grid, so writing a lower row later does not cut off the rows below
        // it.
        if (g.MaxRows() < row) g.SetMaxRows(row);
        g.SetCellTag(Col(SaleCol::State), row, state);
        g.SetText(Col(SaleCol::State), row, std::to_string(row));
        // Starts at column 1 and so leaves the text of the state column, which is column 0, as the
        // row number.
        for (int c = 1; c <= kSaleColumns; ++c) g.SetText(c, row, "r" + std::to_string(row) + "c" + std::to_string(c));
        // Three columns carry a second value in their tag: the line sequence behind the barcode,
        // and the codes behind the kind and warehouse names.
        g.SetCellTag(Col(SaleCol::Barcode), row, "seq" + std::to_string(row));
        g.SetCellTag(Col(SaleCol::Kind), row, "kind" + std::to_string(row));
        g.SetCellTag(Col(SaleCol::Warehouse), row, "wh" + std::to_string(row));
    }
    std::unique_ptr<GridForm> f;
};

TEST(RowStates, TheStoredLettersRoundTripAndAnythingElseIsNoState) {
    const struct {
        RowState state;
        const char* text;
    } cases[] = {{RowState::New, "I"},     {RowState::Filling, "II"}, {RowState::Stored, "UU"},
                 {RowState::Changed, "U"}, {RowState::Deleted, "D"},  {RowState::None, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(RowStateText(c.state), c.text);
        EXPECT_EQ(RowStateOf(c.text), c.state) << c.text;
    }
    // The match is exact, without trimming, case folding or prefixes: " I" and "i" are no state,
    // although "I" is one.
    for (const char* other : {"i", "III", "UUU", " I", "DD", "*", "1"})
        EXPECT_EQ(RowStateOf(other), RowState::None) << other;
}

TEST_F(SaleLineTest, AnEmptyGridHasNoLines) {
    EXPECT_TRUE(SaleLines(f->sps).empty());
    f->sps.SetMaxRows(3);  // rows without data are no lines
    EXPECT_TRUE(SaleLines(f->sps).empty());
}

TEST_F(SaleLineTest, EveryColumnLandsInItsFieldAndEveryStateIsRead) {
    const char* states[] = {"I", "UU", "D", "U", "II"};
    for (int r = 1; r <= 5; ++r) Put(r, states[r - 1]);
    // Replaces only the text that Put wrote; the tag stays "UU", so row 2 must come out both
    // Stored and excluded.
    f->sps.SetText(Col(SaleCol::State), 2, "*");  // left out of the discounts
    const std::vector<SaleLine> lines = SaleLines(f->sps);
    ASSERT_EQ(lines.size(), 5u);
    const RowState expected[] = {RowState::New, RowState::Stored, RowState::Deleted, RowState::Changed,
                                 RowState::Filling};
    for (int r = 1; r <= 5; ++r) {
        const SaleLine& l = lines[r - 1];
        // For row 2 the prefix is "r2c", so its goods code must be "r2c1" and its list amount
        // "r2c13". Two swapped columns would therefore show up by number.
        const std::string p = "r" + std::to_string(r) + "c";
        EXPECT_EQ(l.row, r);
        EXPECT_EQ(l.state, expected[r - 1]);
        EXPECT_EQ(l.excluded, r == 2);
        EXPECT_EQ(l.goodsCode, p + "1");
        EXPECT_EQ(l.barcode, p + "2");
        EXPECT_EQ(l.lineSeq, "seq" + std::to_string(r));
        EXPECT_EQ(l.ownCode, p + "3");
        EXPECT_EQ(l.name, p + "4");
        EXPECT_EQ(l.standard, p + "5");
        EXPECT_EQ(l.maker, p + "6");
        EXPECT_EQ(l.kindName, p + "7");
        EXPECT_EQ(l.kindCode, "kind" + std::to_string(r));
        EXPECT_EQ(l.warehouseName, p + "8");
        EXPECT_EQ(l.warehouseCode, "wh" + std::to_string(r));
        EXPECT_EQ(l.qty, p + "9");
        EXPECT_EQ(l.price, p + "10");
        EXPECT_EQ(l.listPrice, p + "11");
        EXPECT_EQ(l.amount, p + "12");
        EXPECT_EQ(l.listAmount, p + "13");
        EXPECT_EQ(l.points, p + "14");
    }
}

TEST_F(SaleLineTest, ADiscountLineKeepsItsNegativeAmountsAsShown) {
    forms::Spread& g = f->sps;
    Put(1, "UU");
    // Row 2 has to exist before its cells are written, since this test fills it by hand and not
    // through Put.
    g.SetMaxRows(2);
    SetRowState(g, 2, RowState::New);
    g.SetText(Col(SaleCol::GoodsCode), 2, "9801234000017");
    g.SetText(Col(SaleCol::Name), 2, "매출할인");
    g.SetCellTag(Col(SaleCol::Kind), 2, "221");
    g.SetText(Col(SaleCol::Qty), 2, "1");
    for (SaleCol c : {SaleCol::Price, SaleCol::ListPrice, SaleCol::Amount, SaleCol::ListAmount})
        g.SetText(Col(c), 2, "-1500");
    const std::vector<SaleLine> lines = SaleLines(g);
    ASSERT_EQ(lines.size(), 2u);
    // Confirms that SetRowState writes the stored letter into the tag of column 0, where SaleLines
    // looks for it.
    EXPECT_EQ(g.GetCellTag(0, 2), "I");
    EXPECT_EQ(lines[1].state, RowState::New);
    EXPECT_EQ(lines[1].name, "매출할인");
    EXPECT_EQ(lines[1].kindCode, "221");
    // The fields hold the cell's text, not a number, so the sign is compared as characters.
    EXPECT_EQ(lines[1].price, "-1500");
    EXPECT_EQ(lines[1].amount, "-1500");
    EXPECT_EQ(lines[1].listAmount, "-1500");
    // The barcode of row 2 was never written and must read as empty, not as the value of the row
    // above.
    EXPECT_EQ(lines[1].barcode, "");
}

TEST_F(SaleLineTest, ALineMarkedForDeletionIsStillALineUntilTheGridDropsIt) {
    forms::Spread& g = f->sps;
    Put(1, "I");
    Put(2, "I");
    // Changes the tag only. The row keeps its place and its data, so both lines are still
    // returned.
    SetRowState(g, 1, RowState::Deleted);
    EXPECT_EQ(g.GetCellTag(Col(SaleCol::State), 1), "D");
    std::vector<SaleLine> lines = SaleLines(g);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].state, RowState::Deleted);
    // Deleting moves row 2 up to row 1, and only then is the grid cut to one row. Cutting first
    // would remove the row that is meant to stay.
    g.DeleteRows(1, 1);
    g.SetMaxRows(1);
    lines = SaleLines(g);
    ASSERT_EQ(lines.size(), 1u);
    // The row number is the present position, not the one the line was entered at: the former row
    // 2 now reports 1.
    EXPECT_EQ(lines[0].row, 1);
    EXPECT_EQ(lines[0].goodsCode, "r2c1");
    EXPECT_EQ(lines[0].state, RowState::New);
}

}  // namespace
