// A finished sale loaded back onto the sale screen, as a table of slips.
#include "tests/pos/orders/orders_fixture.h"

namespace orders_test {
namespace {

// Loads a finished sale back onto the sale screen from scripted slip rows and checks what the
// cashier then sees. The rows go through the screen's own loading call, which fills the grid,
// marks the lines as already stored, works out the total and sets the slip label and the card
// cancel button. Much of it is about signs: returns come from the database as positive figures and
// must reduce the total once, also when lines are added later. Two tests look at the query text
// and at clearing the previous member.
const std::vector<std::string> kSlipColumns = {
    "Sl_no",        "USer_ID",    "Offset_Sl_No",   "vatYN", "Seq",     "ChangGo_Code",
    "ChangGo_Name", "Subul_Kind", "subulKind_Name", "Scode", "SOncode", "styleNo",
    "Sname",        "G_Stand",    "G_JeaJoChe",     "G_Qty", "G_Price", "PanMeaDanGa"};
const char* const kReloadedSlip = "OT202612120001";

// Values stand in the order of kSlipColumns. Kind, name, quantity and prices are db::Value so that
// a case can pass a null; the member is always empty and the style number always null.
std::vector<db::Value> SlipLine(const std::string& seq, db::Value kind, db::Value kindName, db::Value qty,
                                db::Value price, db::Value list, const std::string& offset = "",
                                const std::string& vat = "Y") {
    return {kReloadedSlip,     "",         offset,   vat,  seq,   "W01",    "매장창고", kind,  kindName,
            "G" + seq, "88" + seq, db::Null, "배", "2kg", "과수원", qty,        price, list};
}

class Reload : public OrdersTest {
protected:
    void SetUp() override {
        OrdersTest::SetUp();
        // Drops the statements logged while the screen was set up, so that at(0) below is the
        // reload's own query.
        fake.ClearLog();
    }
};

TEST_F(Reload, TheSlipComesBackLineByLine) {
    struct Case {
        const char* what;
        std::vector<std::vector<db::Value>> rows;
        bool loaded;
        // Its size is also the number of grid rows expected, so an empty list means that nothing
        // was loaded.
        std::vector<double> amounts;  // column 12 per row
        const char* total;            // TxtAmt
        std::string caption;
        bool cancelVisible;
        const char* message;  // a box expected, or nullptr
    };
    // The grid's amount and its share in the total differ by kind. The 212 line is shown as -2,000
    // and gives 500 - 2,000 = -1,500, while the 299 line is shown as 300 and still counts as -300.
    const Case cases[] = {
        {"plain taxable sale",
         {SlipLine("1", "221", "매출출고", 2.0, 1000.0, 1200.0)},
         true,
         {2000},
         "2,000",
         "(과)",
         true,
         nullptr},
        {"return negated",
         {SlipLine("1", "221", "매출출고", 1.0, 500.0, 500.0), SlipLine("2", "212", "매출반품", 2.0, 1000.0, 1200.0)},
         true,
         {500, -2000},
         "-1,500",
         "(과)",
         true,
         nullptr},
        {"non-taxable mark",
         {SlipLine("1", "221", "매출출고", 1.0, 100.0, 100.0, "", "N")},
         true,
         {100},
         "100",
         "(비)",
         true,
         nullptr},
        {"empty vat counts as taxable",
         {SlipLine("1", "221", "매출출고", 1.0, 100.0, 100.0, "", "")},
         true,
         {100},
         "100",
         "(과)",
         true,
         nullptr},
        {"unnamed kind still loaded",
         {SlipLine("1", "299", db::Null, 1.0, 300.0, 300.0)},
         true,
         {300},
         "-300",  // a kind not beginning "22" subtracts
         "(과)",
         true,
         nullptr},
        {"null price counts 0",
         {SlipLine("1", "221", "매출출고", 3.0, db::Null, db::Null)},
         true,
         {0},
         "0",
         "(과)",
         true,
         nullptr},
        {"cancelled sale",
         {SlipLine("1", "221", "매출출고", 1.0, 100.0, 100.0, "OT202612120009")},
         true,
         {100},
         "100",
         "(과)",
         false,
         "취소전표 : OT202612120009 는 현재 전표의 취소전표입니다"},
        {"not found", {}, false, {}, "0", "", false, "조회하신 전표가 존재하지 않습니다"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f.SaleClear();
        // Made visible on purpose: the cancelled and the missing slip have to hide it, and a
        // button that was hidden already would prove nothing.
        f.BtnCardCancel.SetVisible(true);  // left from an earlier load
        fake.On("from Sale_MeaChulM M inner join").Rows(kSlipColumns, c.rows);
        // A box is scripted just for the cases that expect one; the others have to load without a
        // message.
        if (c.message) ui->Answer(forms::vbOK, c.message);
        EXPECT_EQ(f.DataSelect_MeaChul_info(kReloadedSlip), c.loaded);
        ASSERT_EQ(f.sps.MaxRows(), static_cast<int>(c.amounts.size()));
        for (size_t i = 0; i < c.amounts.size(); ++i) {
            const int row = static_cast<int>(i) + 1;
            EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::Amount), row), c.amounts[i]);
            // "UU" marks a line that came from a stored sale, as opposed to "I" for one added on
            // the screen.
            EXPECT_EQ(f.sps.GetCellTag(Col(SaleCol::State), row), "UU");
            EXPECT_EQ(f.sps.GetCellTag(Col(SaleCol::Barcode), row), std::to_string(row));
        }
        EXPECT_EQ(f.TxtAmt.Text(), c.total);
        // The tax mark follows the slip number directly, as in OT202612120001(과); a slip that was
        // not found leaves the label empty.
        EXPECT_EQ(f.LblSlNo.Caption(), c.loaded ? std::string(kReloadedSlip) + c.caption : "");
        EXPECT_EQ(f.BtnCardCancel.Visible(), c.cancelVisible);
        ui->Verify();
    }
}

// Price and list price turn negative as well as the two amounts: 2 x -1,000 = -2,000 and 2 x
// -1,200 = -2,400, so price times quantity still agrees with the amount.
TEST_F(Reload, TheReturnLineNegatesAllFourMoneyColumns) {
    fake.On("from Sale_MeaChulM M inner join")
        .Rows(kSlipColumns, {SlipLine("1", "212", "매출반품", 2.0, 1000.0, 1200.0)});
    ASSERT_TRUE(f.DataSelect_MeaChul_info(kReloadedSlip));
    EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::Price), 1), -1000);
    EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::ListPrice), 1), -1200);
    EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::Amount), 1), -2000);
    EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::ListAmount), 1), -2400);
}

TEST_F(Reload, AReturnIsTakenOffTheTotalOnScreenAndOnThePoleDisplay) {
    // Set before the load, because the load itself sends the total to the pole display.
    G_PrinterKind = "WTP-150";
    // Goods of 5,000 and a return of 2,000: 3,000 was paid.
    fake.On("from Sale_MeaChulM M inner join")
        .Rows(kSlipColumns, {SlipLine("1", "221", "매출출고", 1.0, 5000.0, 5000.0),
                             SlipLine("2", "212", "매출반품", 1.0, 2000.0, 2000.0)});
    ASSERT_TRUE(f.DataSelect_MeaChul_info(kReloadedSlip));
    EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::Amount), 2), -2000);
    EXPECT_EQ(f.TxtAmt.Text(), "3,000");
    EXPECT_TRUE(DisplayGot(DisplayBytes("3,000")));
    // A line of its own on the screen counts by its kind, as on any sale.
    const int row = f.sps.MaxRows() + 1;
    // The row has to exist before its cells can be filled, so the grid is enlarged first.
    f.sps.SetMaxRows(row);
    f.sps.SetCellTag(Col(SaleCol::State), row, "I");
    f.sps.SetCellTag(Col(SaleCol::Kind), row, "211");
    // Entered as a positive 500 with kind 211, which AmtSum takes off: 3,000 - 500 = 2,500. The
    // reloaded return, already negative, must not change sign or be taken off twice in the same
    // pass.
    f.sps.SetNumber(Col(SaleCol::Amount), row, 500);
    f.AmtSum();
    EXPECT_EQ(f.TxtAmt.Text(), "2,500");
    EXPECT_TRUE(DisplayGot(DisplayBytes("2,500")));
}

TEST_F(Reload, TheKindIsJoinedNotFilteredTheLinesComeInOrderAndTheSlipIsQuoted) {
    fake.On("from Sale_MeaChulM M inner join").Rows(kSlipColumns, {});
    // The query is scripted to find nothing, since its text is all that matters here; the load
    // therefore reports a missing slip.
    ui->Answer(forms::vbOK, "조회하신 전표가 존재하지 않습니다");
    f.DataSelect_MeaChul_info("OT'1");
    const std::string sql = fake.Statements().at(0).sql;
    // The condition on the kind's name belongs to the join. In the where clause it would drop
    // lines whose kind has no name, such as the 299 line in the table above.
    EXPECT_NE(sql.find("X.Admin_Code and X.Kind = '002'"), std::string::npos);
    EXPECT_EQ(sql.find("where T.Admin_Code = '" + G_AdminCode + "' and X.Kind"), std::string::npos);
    // The apostrophe in the slip number is doubled, so it stays inside the literal.
    EXPECT_NE(sql.find("T.Sl_no = 'OT''1'"), std::string::npos);
    EXPECT_NE(sql.find("order by T.Seq"), std::string::npos);
}

TEST_F(Reload, ASaleWithoutMemberClearsThePreviousMemberAndItsDiscount) {
    // Left over from the sale before. The slip has an empty member, so keeping any of this would
    // credit the sale to the wrong person and apply a 7 percent discount to goods added later.
    f.LblOffID.SetTag("M001");
    f.LblOffName.SetCaption("김");
    G_MemberDisPercent = 7;
    fake.On("from Sale_MeaChulM M inner join")
        .Rows(kSlipColumns, {SlipLine("1", "221", "매출출고", 1.0, 100.0, 100.0)});
    ASSERT_TRUE(f.DataSelect_MeaChul_info(kReloadedSlip));
    EXPECT_EQ(f.LblOffID.Tag(), "");
    EXPECT_EQ(f.LblOffName.Caption(), "");
    EXPECT_EQ(G_MemberDisPercent, 0);
}

}  // namespace
}  // namespace orders_test
