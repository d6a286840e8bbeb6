// The stock state screen on the scripted database: the statements of the
// stock and movement procedures for every filter, the warehouse list with
// whole codes, the grid with its total row, the movements of the selected
// row and the printed layout's source.
#include <gtest/gtest.h>

#include <functional>

#include "platform/db/fake.h"
#include "platform/forms/forms.h"
#include "platform/forms/headless.h"
#include "platform/forms/input.h"
#include "platform/sys/clock.h"
#include "platform/vb/error.h"
#include "pos/foundation/code_find.h"
#include "pos/foundation/foundation_messages.h"
#include "pos/foundation/globals.h"
#include "pos/reports/frm_jego_state.h"
#include "pos/reports/jego_sql.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"
#include "tests/pos/reports/reports_fixture.h"
#include "tests/support/debug_log.h"

namespace {

namespace user = forms::user;

// Both builders are compared character for character, uneven spaces included, so any change of
// spacing in the SQL text shows up here. Search and print share the filter arguments but differ at
// the end: the search sends 'Y' and the cost method, the print sends the fixed pair 'N','0'.
TEST(JeGoSql, StockStatementsForEachFilterCombination) {
    struct Case {
        JeGoStateArgs a;
        std::string search, print;
    };
    // The two switches left untouched here start out on: base gives the Apply_DaiPyo procedure and
    // 'Y' in the ninth argument, while plain turns both off and gets the other procedure and 'N'.
    JeGoStateArgs base;
    base.adminCode = "MQ";
    base.salePlaceCode = "S01";
    base.changGoCode = "W0012";
    base.wonGaMethod = "2";
    JeGoStateArgs plain = base;
    plain.daiPyo = false;
    plain.notZero = false;
    // The flags byCode and byName let the two texts through. The quote in O'Neil must come out
    // doubled as O''Neil, or it would end the SQL literal early. Months 3 with meaChulExists gives
    // the pair 3,'Y'.
    JeGoStateArgs filtered = base;
    filtered.byCode = true;
    filtered.goodsCode = "8801";
    filtered.byName = true;
    filtered.nameLike = "O'Neil";
    filtered.meaChul = true;
    filtered.months = 3;
    filtered.meaChulExists = true;
    // Zero months with the sales filter on still differs from the filter being off: the eighth
    // argument becomes 'N' instead of an empty text, while the month count is 0 in both.
    JeGoStateArgs noMonth = plain;
    noMonth.meaChul = true;
    noMonth.months = 0;
    const Case cases[] = {
        {base, " exec Moriq_Sp_JeGo_State_Apply_DaiPyo_POS 'MQ', 'S01','','','W0012','N',0,'','Y', 'Y','2'",
         " exec Moriq_Sp_JeGo_State_Apply_DaiPyo_POS'MQ', 'S01','','','W0012','N',0,'','Y','N','0' "},
        {plain, " exec Moriq_Sp_JeGo_State_POS 'MQ', 'S01','','','W0012','N',0,'','N', 'Y','2'",
         " exec Moriq_Sp_JeGo_State_POS 'MQ', 'S01','','','W0012','N',0,'','N','N','0' "},
        {filtered,
         " exec Moriq_Sp_JeGo_State_Apply_DaiPyo_POS 'MQ', 'S01','8801','O''Neil','W0012','N',3,'Y','Y', 'Y','2'",
         " exec Moriq_Sp_JeGo_State_Apply_DaiPyo_POS'MQ', 'S01','8801','O''Neil','W0012','N',3,'Y','Y','N','0' "},
        {noMonth, " exec Moriq_Sp_JeGo_State_POS 'MQ', 'S01','','','W0012','N',0,'N','N', 'Y','2'",
         " exec Moriq_Sp_JeGo_State_POS 'MQ', 'S01','','','W0012','N',0,'N','N','N','0' "},
    };
    // The print text ends in '0' although every case carries cost method 2, so a cost method
    // leaking into the print statement would fail here.
    for (const Case& c : cases) {
        EXPECT_EQ(JeGoStateSql(c.a), c.search);
        EXPECT_EQ(JeGoStatePrintSql(c.a), c.print);
    }
    EXPECT_EQ(JeGoSuBulSql(true, "MQ", "A'1", "W0012"),
              " exec Moriq_Sp_JeGo_SuBul_State_Apply_DaiPyo 'MQ','A''1','W0012'");
    // An empty warehouse code is sent as an empty literal, so the procedure still gets its three
    // arguments.
    EXPECT_EQ(JeGoSuBulSql(false, "MQ", "A1", ""), " exec Moriq_Sp_JeGo_SuBul_State 'MQ','A1',''");
    EXPECT_NE(JeGoChangGoSql("MQ", "S'1").find("C.SALE_PLACE_CODE  = 'S''1' AND C.STTS          = '1'"),
              std::string::npos);
}

class JeGoScreen : public reports_test::ScreenTest<Frm_JeGo_State> {
protected:
    // The base set-up resets the globals and installs the fake database, so the values and scripts
    // below must come after it.
    void SetUp() override {
        ScreenTest::SetUp();
        G_ConnManage = "DSN=MANAGE";
        // Codes and names are parallel arrays whose slot 0 is empty; the stores start at index 1,
        // so S02 goes with 강남점.
        G_SalePlaceCodes = {"", "S01", "S02"};
        G_SalePlaceNames = {"", "본점", "강남점"};
        G_UserChangGoCode = "W0012";
        // The stock screen takes its store from this caption on the sale screen: 강남점 is looked up
        // in the names and becomes S02 in the statements that the tests expect.
        forms::Instance<Frm_Sale>().LblSalePlaceMain.SetCaption("강남점");
        fake.On("Comm_Sale_Place_ChangGo")
            .Rows({"CHANGGO_CODE", "CHANGGO_NAME"}, {{"W0011", "본창고"}, {"W0012", "매장창고"}, {"W0013", "반품"}});
        // The cost method read here ends up as the last argument of the search statement, which is
        // why the expected search ends in '1'.
        fake.On("from Cominfo_M").Rows({"WonGa_Calc_Method"}, {{"1"}});
        // This fragment matches both stock procedures, but not the movement ones, whose name has
        // SuBul before State. Counting it therefore counts searches and leaves movement queries
        // out. The third row is a summary made by the procedure: it has no goods code and its sums
        // repeat the two rows above.
        fake.On("exec Moriq_Sp_JeGo_State")
            .Rows({"G_Code", "G_Name", "G_Stand", "G_JeaJoChe", "ChangGo_Code", "ChangGo_Name", "Qty", "YQty",
                   "G_GiJunJeaGo", "GYqty", "JeGo_DanGa", "JeGo_ChongAig"},
                  {{"A1", "사과", "1kg", "농장", "W0012", "매장창고", "10", "1", "5", "2", "1000", "10000"},
                   {"B2", "배", "", "농장", "W0012", "매장창고", "3", "0", "0", "1", "2000", "6000"},
                   {"", "소계", "", "", "xxx", "합계", "13", "1", "5", "3", "0", "16000"}});
        // The second row has a zero receipt and an issue of 2, so one row shows both how a zero
        // and how a real quantity are displayed.
        fake.On("exec Moriq_Sp_JeGo_SuBul_State")
            .Rows({"Subul_Date", "Subul_GuBun", "JNO", "Ger_Name", "ChangGo_Code", "ChangGo_Name", "IpGo_Qty",
                   "ChulGo_Qty", "BS_Qty"},
                  {{"2026-12-01", "입고", "J1", "농장", "W0012", "매장창고", "12", "0", "0"},
                   {"2026-12-05", "판매", "J2", "", "W0012", "매장창고", "0", "2", "0"}});
    }
    int Count(const std::string& fragment) { return fake.Count(fragment); }
};

// The preselected warehouse must match on the complete code W0012. Its neighbours W0011 and W0013
// differ in the last character alone, so a comparison of shortened codes would pick the wrong
// entry.
TEST_F(JeGoScreen, LoadListsTheStoreAndPicksTheUsersWarehouseByItsWholeCode) {
    f.Show();
    EXPECT_EQ(f.cboSale_Place.ListCount(), 3);
    EXPECT_EQ(f.cboSale_Place.Text(), "강남점");
    EXPECT_FALSE(f.cboSale_Place.Enabled());
    EXPECT_EQ(f.cboChangGo.ListCount(), 4);
    // The list opens with a blank entry, giving four entries for three warehouses. ChangGoCodes
    // has an empty code at the same place, so a list index can be used directly on the codes.
    EXPECT_EQ(f.cboChangGo.List(0), " ");
    EXPECT_EQ(f.cboChangGo.Text(), "W0012.매장창고");
    EXPECT_EQ(f.ChangGoCodes(), (std::vector<std::string>{"", "W0011", "W0012", "W0013"}));
    EXPECT_FALSE(f.cboChangGo.Enabled());
    // The warehouse query is the last statement of loading, which is what makes back() the right
    // one to inspect.
    EXPECT_NE(fake.Statements().back().sql.find("C.SALE_PLACE_CODE  = 'S02'"), std::string::npos);
    // N is the state before a successful search; a completed search turns it into R.
    EXPECT_EQ(f.FormState, "N");
    EXPECT_TRUE(f.sps.ColHidden(4));
    EXPECT_TRUE(f.spsSuBul.ColHidden(9));
}

TEST_F(JeGoScreen, AUserWithoutAStoreListsAllStoresAndUnassignedFirst) {
    // Both values must be set before Show, because the store list and the warehouse query are
    // built while the screen loads.
    G_SalePlaceCode = "ALL";
    forms::Instance<Frm_Sale>().LblSalePlaceMain.SetCaption("(전체매장 조회)");
    f.Show();
    EXPECT_EQ(f.SalePlaceNames(),
              (std::vector<std::string>{"(전체매장 조회)", "(매장미지정매입 조회)", "본점", "강남점"}));
    // The codes run parallel to the names, with ALL and NOT standing in front of the real stores.
    // The empty slot 0 of the global arrays does not appear in this list.
    EXPECT_EQ(f.SalePlaceCodes(), (std::vector<std::string>{"ALL", "NOT", "S01", "S02"}));
    EXPECT_EQ(f.cboSale_Place.Text(), "(전체매장 조회)");
    EXPECT_EQ(f.SalePlaceCode(), "ALL");
    EXPECT_NE(fake.Statements().back().sql.find("C.SALE_PLACE_CODE  = 'ALL'"), std::string::npos);
}

TEST_F(JeGoScreen, SearchFillsTheGridAndTotalsTheGoodsRowsOnly) {
    f.Show();
    user::Click(f.btnSearch);
    EXPECT_EQ(Count(" exec Moriq_Sp_JeGo_State_Apply_DaiPyo_POS 'MQ', 'S02','','','W0012','N',0,'','Y', 'Y','1'"), 1);
    // Two goods rows, the procedure's summary row and the total row that the screen appends make
    // four.
    ASSERT_EQ(f.sps.MaxRows(), 4);
    // The row state is kept in the tag of header column 0, so it can be read back without being
    // displayed.
    EXPECT_EQ(f.sps.GetCellTag(0, 1), "UU");
    EXPECT_NE(f.sps.GetText(0, 1), "UU");  // the row header shows no state
    EXPECT_EQ(f.sps.GetNumber(11, 1), 1000);
    // The procedure's summary row: grey, warehouse texts emptied.
    EXPECT_EQ(f.sps.GetText(5, 3), "");
    EXPECT_EQ(f.sps.GetText(6, 3), "");
    EXPECT_EQ(f.sps.Resolved(2, 3).back, 0x00E0E0E0);
    // Total row: the two goods rows, not the summary row again.
    EXPECT_EQ(f.sps.GetText(2, 4), "총  계");
    // Column 7 adds 10 and 3. Counting the summary row as well would give 26 here and 32000
    // instead of 16000 in column 12.
    EXPECT_EQ(f.sps.GetNumber(7, 4), 13);
    EXPECT_EQ(f.sps.GetNumber(8, 4), 1);
    EXPECT_EQ(f.sps.GetNumber(10, 4), 3);
    EXPECT_EQ(f.sps.GetNumber(12, 4), 16000);
    // Column 9 gets no total although the goods rows hold 5 and 0 there.
    EXPECT_EQ(f.sps.GetText(9, 4), "");
    EXPECT_TRUE(f.sps.Resolved(1, 4).font.Bold);
    EXPECT_EQ(f.FormState, "R");
    // Movements of row 1, zero quantities shown empty.
    EXPECT_EQ(Count(" exec Moriq_Sp_JeGo_SuBul_State_Apply_DaiPyo 'MQ','A1','W0012'"), 1);
    ASSERT_EQ(f.spsSuBul.MaxRows(), 2);
    EXPECT_EQ(f.spsSuBul.GetText(1, 2), "2026-12-05");
    EXPECT_EQ(f.spsSuBul.GetText(7, 2), "");
    EXPECT_EQ(f.spsSuBul.GetNumber(8, 2), 2);
}

// A NULL where a text is read stops the search at that cell: the grid keeps the
// rows up to it (the row's state and the cells before the NULL), no total row,
// and the error is shown.
TEST_F(JeGoScreen, ASearchStoppedByANullKeepsTheRowsUpToItAndNoTotal) {
    test_support::DebugLog log;
    // Scripting the same fragment again replaces the rows from SetUp. The NULL sits in the third
    // field of the second record, so one record is complete, one is cut off and the third is never
    // reached.
    fake.On("exec Moriq_Sp_JeGo_State")
        .Rows({"G_Code", "G_Name", "G_Stand", "G_JeaJoChe", "ChangGo_Code", "ChangGo_Name", "Qty", "YQty",
               "G_GiJunJeaGo", "GYqty", "JeGo_DanGa", "JeGo_ChongAig"},
              {{"A1", "사과", "1kg", "농장", "W0012", "매장창고", "10", "1", "5", "2", "1000", "10000"},
               {"B2", "배", db::Null, "농장", "W0012", "매장창고", "3", "0", "0", "1", "2000", "6000"},
               {"C3", "감", "", "농장", "W0012", "매장창고", "1", "0", "0", "0", "500", "500"}});
    f.Show();
    // The driver's text goes to the log; the cashier reads it in Korean.
    ui->Answer(forms::vbOK, std::string(foundation_text::kDatabaseFailed) + " (오류번호 94)");
    user::Click(f.btnSearch);
    ui->Verify();
    EXPECT_TRUE(log.Holds("Invalid use of Null")) << log.Text();
    // Row 2 was already added when the NULL was met. Its state tag, height and name are in place,
    // while columns 3 and 4 stay empty, although the record has a value for column 4.
    ASSERT_EQ(f.sps.MaxRows(), 2);
    EXPECT_EQ(f.sps.GetNumber(12, 1), 10000);
    EXPECT_EQ(f.sps.GetCellTag(0, 2), "UU");
    EXPECT_EQ(f.sps.GetText(2, 2), "배");
    EXPECT_EQ(f.sps.GetText(3, 2), "");
    EXPECT_EQ(f.sps.GetText(4, 2), "");
    EXPECT_EQ(f.sps.RowHeight(2), 14);
    // The error path has to close the connection and restore the pointer just as a finished search
    // does, or the next query would start from a connection left open.
    EXPECT_FALSE(G_AdoMain.IsOpen());
    EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
}

TEST_F(JeGoScreen, RowChangesLoadMovementsAndTheTotalRowEmptiesThem) {
    f.Show();
    user::Click(f.btnSearch);
    bool cancel = false;
    // The box is cleared after the search, yet the next movement query uses the plain procedure:
    // the choice is read when the movements are loaded, not remembered from the search.
    f.chk_DaiPyo_Apply.SetValue(0);
    // The arguments are the old column and row, then the new column and row; this call moves from
    // row 1 to row 2.
    f.sps_LeaveCell(1, 1, 1, 2, cancel);
    EXPECT_EQ(Count(" exec Moriq_Sp_JeGo_SuBul_State 'MQ','B2','W0012'"), 1);
    EXPECT_EQ(f.spsSuBul.MaxRows(), 2);
    // The statement count is the reference for the moves below: staying in the row, entering the
    // header and entering the total row must not reach the database.
    const size_t before = fake.Statements().size();
    f.sps_LeaveCell(1, 2, 2, 2, cancel);  // same row
    f.sps_LeaveCell(1, 2, 1, 0, cancel);  // header
    EXPECT_EQ(fake.Statements().size(), before);
    f.sps_LeaveCell(1, 2, 1, 4, cancel);  // total row
    EXPECT_EQ(f.spsSuBul.MaxRows(), 0);
    EXPECT_EQ(fake.Statements().size(), before);
}

TEST_F(JeGoScreen, CompaniesWithoutUnitCostSeeZero) {
    // The company code is replaced before loading. For this one the unit cost in column 11 shows
    // 0, while the amount in column 12 keeps the value from the record.
    G_AdminCode = "ruvet";
    f.Show();
    user::Click(f.btnSearch);
    EXPECT_EQ(f.sps.GetNumber(11, 1), 0);
    EXPECT_EQ(f.sps.GetNumber(12, 1), 10000);
}

TEST_F(JeGoScreen, SearchChecksRefuseMissingInputsAndAFailedQueryIsShown) {
    test_support::DebugLog log;
    f.Show();
    struct Case {
        std::function<void()> set;
        std::string message;
    };
    // The cases run in order on the same screen, and each later one first unticks the box that the
    // previous one ticked. Without that, the earlier check would answer again and hide the one
    // under test.
    const Case cases[] = {
        {[&] { f.chkG_Code.SetValue(1); }, "상품코드(명)를 입력하세요."},
        {[&] {
             f.chkG_Code.SetValue(0);
             f.chkG_Name_Like.SetValue(1);
         },
         "상품명(또는 일부분)을 입력하세요."},
        {[&] {
             f.chkG_Name_Like.SetValue(0);
             f.cboChangGo.SetListIndex(0);
         },
         "창고코드(명)을 선택하세요."},
    };
    for (const Case& c : cases) {
        c.set();
        ui->Answer(forms::vbOK, c.message);
        user::Click(f.btnSearch);
        EXPECT_EQ(ui->Boxes().back().title, "조회오류");
    }
    // The checks refuse before any SQL is built, so no search has been counted so far.
    EXPECT_EQ(Count("exec Moriq_Sp_JeGo_State"), 0);
    // Index 2 is W0012, since the blank entry takes index 0. This clears the last refusal so that
    // the search gets as far as the failing query.
    f.cboChangGo.SetListIndex(2);
    fake.On("exec Moriq_Sp_JeGo_State").Fail(-2147217900, "Invalid object").Once();
    ui->Answer(forms::vbOK, std::string(foundation_text::kDatabaseFailed) + " (오류번호 -2147217900)");
    user::Click(f.btnSearch);
    EXPECT_EQ(f.FormState, "N");
    EXPECT_TRUE(log.Holds("Invalid object")) << log.Text();
    EXPECT_FALSE(G_AdoMain.IsOpen());
    EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
    ui->Verify();
}

TEST_F(JeGoScreen, FailedMovementAndWarehouseQueriesAreToldAndCloseTheConnection) {
    test_support::DebugLog log;
    f.Show();
    // The search fills the grid first, because JeGoSuBulSelect(2) needs a goods row to read its
    // code from.
    user::Click(f.btnSearch);
    struct Case {
        const char* fragment;
        std::function<bool()> run;
    };
    bool cancel = false;
    const Case cases[] = {
        {"exec Moriq_Sp_JeGo_SuBul_State", [&] { return f.JeGoSuBulSelect(2); }},
        {"C.SALE_PLACE_CODE", [&] { return f.JeGoChangGoComboLoad(); }},
    };
    for (const Case& c : cases) {
        // The failure applies to a single call, so the same movement query can succeed again at
        // the end of the test.
        fake.On(c.fragment).Fail(-2147217900, "Invalid object").Once();
        ui->Answer(forms::vbOK, std::string(foundation_text::kDatabaseFailed) + " (오류번호 -2147217900)");
        EXPECT_FALSE(c.run()) << c.fragment;
        EXPECT_FALSE(G_AdoMain.IsOpen()) << c.fragment;
        EXPECT_TRUE(log.Holds("Invalid object")) << log.Text();
    }
    // The next query runs as before.
    f.sps_LeaveCell(1, 1, 1, 2, cancel);
    EXPECT_EQ(f.spsSuBul.MaxRows(), 2);
    ui->Verify();
}

TEST_F(JeGoScreen, PrintRunsTheLayoutOnItsOwnStatement) {
    f.Show();
    // Unticking this box turns the ninth argument of the print statement into 'N'. No search is
    // run beforehand, so the print takes its filters from the controls.
    f.chkNotZero.SetValue(0);
    std::string caption;
    // The viewer is modal and has to be unloaded inside the handler for the click on the print
    // button to return.
    ui->OnModal("Frm_RptPrint", [&](forms::Form& v) {
        caption = v.Caption();
        v.Unload();
    });
    user::Click(f.Btn_Print);
    ASSERT_NE(f.Report(), nullptr);
    // The layout runs the query itself from its source and connection string. The ending 'N','0'
    // stays even though the scripted cost method is 1.
    EXPECT_EQ(f.Report()->ADOctrl.Source,
              " exec Moriq_Sp_JeGo_State_Apply_DaiPyo_POS'MQ', 'S02','','','W0012','N',0,'','N','N','0' ");
    EXPECT_EQ(f.Report()->ADOctrl.ConnectionString, "DSN=COMPANY");
    EXPECT_EQ(f.Report()->lblYMD.Caption(), "2026-12-12");
    EXPECT_EQ(f.Report()->lblChangGo.Caption(), "0");
    EXPECT_EQ(caption, "재고현황표");
    EXPECT_FALSE(f.Report()->Pages().empty());
    ui->Verify();
}

}  // namespace

namespace {

TEST_F(JeGoScreen, GoodsFinderFillsCodeAndNameAndOnlyAChosenNameStays) {
    fake.On("from Comm_Goods G")
        .Rows({"G_code", "BarCode", "G_name", "G_Stand", "stts"}, {{"A1", "880A1", "사과", "1kg", "1"}});
    f.Show();
    // Enter on an empty name box gives this prompt instead of opening the finder.
    ui->Answer(forms::vbOK, "조회조건을 입력하세요.(상품코드 또는 상품명의 일부)");
    user::Press(f.txtG_Name, forms::vbKeyReturn);
    EXPECT_EQ(ui->Boxes().back().title, "상품조회");
    // The quote in the typed name makes the finder's own statement go through quoting as well. The
    // one scripted match then fills both boxes.
    user::SetText(f.txtG_Name, "사'과");
    user::Press(f.txtG_Name, forms::vbKeyReturn);
    EXPECT_EQ(forms::Instance<Frm_Comm_CodeFind>().OptionPos, 2);
    EXPECT_EQ(f.txtG_Code.Text(), "A1");
    EXPECT_EQ(f.txtG_Name.Text(), "사과");
    EXPECT_EQ(Count("exec Moriq_Sp_JeGo_State"), 0);  // Enter in the name box never searches
    // Typing over a chosen name does not last: leaving the box puts back the name that belongs to
    // the code. Emptying the box is different and drops the code too.
    user::SetText(f.txtG_Name, "배");
    f.txtG_Name_LostFocus();
    EXPECT_EQ(f.txtG_Name.Text(), "사과");
    user::SetText(f.txtG_Name, "");
    EXPECT_EQ(f.txtG_Code.Text(), "");
    // With the code box ticked and digits typed, the finder works on option 0 instead of the name
    // option 2.
    f.chkG_Code.SetValue(1);
    user::SetText(f.txtG_Name, "9801");
    user::Press(f.txtG_Name, forms::vbKeyReturn);
    EXPECT_EQ(forms::Instance<Frm_Comm_CodeFind>().OptionPos, 0);
    user::Click(f.btnSearch);
    // The chosen name stays on the screen and is not sent. The search passes the code A1 and
    // leaves the name argument empty, because the name filter is not ticked.
    EXPECT_EQ(Count("'MQ', 'S02','A1','','W0012'"), 1);
    ui->Verify();
}

// A goods name holding ";" and other separators arrives whole, with its code.
TEST_F(JeGoScreen, GoodsFinderTakesANameWithSeparatorsWhole) {
    fake.On("from Comm_Goods G")
        .Rows({"G_code", "BarCode", "G_name", "G_Stand", "stts"}, {{"A;1", "880A1", "우유; 1L|^", "1;2", "1"}});
    f.Show();
    user::SetText(f.txtG_Name, "우유");
    user::Press(f.txtG_Name, forms::vbKeyReturn);
    EXPECT_EQ(f.txtG_Code.Text(), "A;1");
    EXPECT_EQ(f.txtG_Name.Text(), "우유; 1L|^");
    ui->Verify();
}

TEST_F(JeGoScreen, EnterElsewhereAndAltFSearch) {
    f.Show();
    user::Press(f.txtG_Name_Like, forms::vbKeyReturn);
    EXPECT_EQ(Count("exec Moriq_Sp_JeGo_State"), 1);
    // The key goes to the grid, so the shortcut has to work wherever the focus is and not just in
    // the input boxes.
    user::Press(f.sps, forms::vbKeyF, forms::vbAltMask);
    EXPECT_EQ(Count("exec Moriq_Sp_JeGo_State"), 2);
    user::Press(f.sps, forms::vbKeyX, forms::vbAltMask);
    EXPECT_FALSE(f.IsLoaded());
}

}  // namespace
