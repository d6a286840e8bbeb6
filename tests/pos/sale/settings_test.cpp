// The settings loader: columns into the settings values with their
// conversions, the card rule, the closing time, the no-row paths.
#include "pos/foundation/foundation_messages.h"
#include "pos/sale/settings_loader.h"
#include "pos/slip_values/slip_values.h"
#include "sale_fixture.h"
#include "tests/support/debug_log.h"

namespace sale_test {
namespace {

// Runs the form's settings load against scripted rows and checks the globals, the grid layout and
// the messages it leaves behind. A load queries the settings and then the closing time, and the
// tests replace either answer to reach conversions, missing rows and failures. Values live in
// process-wide globals, so tests give them recognisable old contents when they must tell kept from
// cleared. The closing-time parser is also tested directly, and the slip settings are read once
// after a load.
class SettingsLoad : public SaleTest {
protected:
    void SetUp() override {
        SaleTest::SetUp();
        // Set after the base SetUp, which resets the globals. Administrator code, user and store
        // appear again as parameters in the expected statements.
        G_AdminCode = "pelmardoxi";
        G_UserID = "u01";
        // Level "1" takes the administrator's path when no settings row exists; the cashier test
        // switches to "2".
        G_UserLevel = "1";
        G_SalePlaceCode = "S01";
        G_ConnMain = "DRIVER={SQL Server};SERVER=x;DATABASE=COMPANY_DB;UID=sa;PWD=p;";
        // A usable closing time for all tests; those about the closing time script another answer
        // over it.
        fake.On("'마감시간'").Rows({"close_time"}, {{"22:00"}});
    }
    bool Load(const SettingsRow& row) {
        fake.On("'설정조회'").Rows(row.columns, {row.values});
        // The argument deliberately names no real store: the statements must still carry S01 from
        // G_SalePlaceCode.
        std::string other = "ignored";
        return sale().DataSelectPOSinfo(other);
    }
};

TEST_F(SettingsLoad, EveryColumnReachesItsValue) {
    ASSERT_TRUE(Load(SettingsRow()));
    // The row holds " 5 ", so the blanks around a number have to be tolerated.
    EXPECT_EQ(G_GoodsDisYul, 5);
    EXPECT_EQ(G_Point_Yul, 1);
    EXPECT_EQ(G_SpsColGuBun, "1,0,1,1,1,1,0,1,1,1,1,1,0,0");
    EXPECT_EQ(G_GName, "모리크 상점");
    EXPECT_EQ(G_Gsano, "123-45-67890");
    EXPECT_EQ(G_GCeo, "홍길동");
    EXPECT_EQ(G_GAddr, "서울시 중구");
    EXPECT_EQ(G_GTel, "02-123-4567");
    EXPECT_EQ(G_Remk1 + "|" + G_Remk2 + "|" + G_Remk3 + "|" + G_Remk4, "감사합니다|또 오세요|교환은 7일 이내|영수증 지참");
    EXPECT_EQ(G_PointUse, 1000);
    EXPECT_EQ(G_Member_Find_Len, 8);
    EXPECT_EQ(G_PosButtonGubun, "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1");
    // The warehouse code goes to a member of the form, unlike the neighbouring settings, which go
    // to globals.
    EXPECT_EQ(sale().G_ChangGoCode, "W02");
    EXPECT_EQ(G_CardUseYN, "Y");
    EXPECT_EQ(G_CardIP, "127.0.0.1");
    EXPECT_EQ(G_CardPort, "9000");
    EXPECT_EQ(G_TermID, "T0001");
    EXPECT_EQ(G_TermVersion, "V1");
    EXPECT_EQ(G_Pos_PanDanGu, "2");
    EXPECT_EQ(G_PrinterKind, "WTP-150");
    EXPECT_EQ(G_PortKind, "3");
    EXPECT_EQ(G_PointGubun, "1");
    EXPECT_EQ(G_PointLocation, "0");
    EXPECT_EQ(G_PointSearchUrl, "http://p/");
    EXPECT_EQ(G_PointMinusUrl, "http://m/");
    EXPECT_EQ(G_PointUpdate, "Y");
    EXPECT_EQ(G_meachulTodayView, "Y");
    // 22:00 is kept as minutes after midnight: 22 * 60 = 1320.
    EXPECT_EQ(G_CloseTime, 1320);
    // Both queries use the current store, whatever the argument.
    const auto st = fake.Statements();
    // The start-up is not run in this test, so the log holds exactly the two queries of the load,
    // settings first.
    ASSERT_EQ(st.size(), 2u);
    EXPECT_EQ(st[0].sql, "EXEC Sp_POS_Select        @mode         = '설정조회'    , @Admin_Code   = 'pelmardoxi'   , "
                         "@Sale_Place   = 'S01'   , @user         = 'u01'");
    EXPECT_EQ(st[1].sql, "EXEC Sp_POS_Select        @mode         = '마감시간'    , @Admin_Code   = 'pelmardoxi'   , "
                         "@Sale_Place   = 'S01'");
    EXPECT_EQ(fake.OpenSessions(), 0);
    // The layout followed: barcode and warehouse hidden, the kind shown.
    EXPECT_TRUE(sale().sps.ColHidden(Col(SaleCol::Barcode)));
    // Flag positions are not column numbers throughout: the seventh flag is 0, yet the kind in
    // column 7 stays visible and the warehouse in column 8 is hidden.
    EXPECT_TRUE(sale().sps.ColHidden(Col(SaleCol::Warehouse)));
    EXPECT_FALSE(sale().sps.ColHidden(Col(SaleCol::Kind)));
}

// The slips and receipts print from the settings just loaded (header,
// remarks and printer model), not from empty values.
TEST_F(SettingsLoad, TheSlipsPrintTheLoadedSettings) {
    ASSERT_TRUE(Load(SettingsRow()));
    const SlipSettings s = SlipSettingsSource();
    EXPECT_EQ(s.GName, "모리크 상점");
    EXPECT_EQ(s.Gsano, "123-45-67890");
    EXPECT_EQ(s.Remk4, "영수증 지참");
    EXPECT_EQ(s.PrinterKind, "WTP-150");
}

TEST_F(SettingsLoad, TextValuesAreQuotedInTheStatements) {
    G_SalePlaceCode = "S'01";
    // The result is not checked because only the statement matters: the quote in S'01 must arrive
    // doubled, as S''01.
    Load(SettingsRow());
    EXPECT_NE(fake.Statements()[0].sql.find("@Sale_Place   = 'S''01'"), std::string::npos);
}

// The goods discount rate is a whole number (halves to even); the points rate
// keeps the decimals the record holds.
TEST_F(SettingsLoad, TheDiscountRateIsWholeAndThePointsRateKeepsItsDecimals) {
    struct Case {
        db::Value in;
        std::int32_t goods;
        double points;
    } cases[] = {{" 10 ", 10, 10}, {"2.5", 2, 2.5}, {"3.5", 4, 3.5}, {2.5, 2, 2.5}, {7, 7, 7}, {"1.25", 1, 1.25}};
    // The same input goes into both columns. Text "2.5" gives 2 for goods, as 2 is the even
    // neighbour, and 2.5 for points; "3.5" gives 4 and 3.5. The number 2.5 must behave like the
    // text.
    for (const Case& c : cases) {
        ASSERT_TRUE(Load(SettingsRow().Set("Goods_DisYul", c.in).Set("Point_Yul", c.in))) << c.in;
        EXPECT_EQ(G_GoodsDisYul, c.goods) << c.in;
        EXPECT_EQ(G_Point_Yul, c.points) << c.in;
    }
}

TEST_F(SettingsLoad, TheCardRuleClearsLoadsOrKeeps) {
    struct Case {
        db::Value flag;
        std::string useYN, ip, port, term, version;
    } cases[] = {
        {"N", "N", "", "", "", ""},
        {"Y", "Y", "10.0.0.5", "7000", "T9", "V2"},
        {"y", "old", "old-ip", "old-port", "old-term", "old-ver"},
        {db::Null, "old", "old-ip", "old-port", "old-term", "old-ver"},
    };
    // Only capital "N" and "Y" have an effect: N empties the four card values, Y takes them from
    // the row, and "y" or Null leaves even the flag itself at "old". The row always offers new
    // values, and the globals are set again each round because they outlast a load.
    for (const Case& c : cases) {
        G_CardUseYN = "old";
        G_CardIP = "old-ip";
        G_CardPort = "old-port";
        G_TermID = "old-term";
        G_TermVersion = "old-ver";
        ASSERT_TRUE(Load(SettingsRow()
                             .Set("CardUSe_YN", c.flag)
                             .Set("Card_ip", "10.0.0.5")
                             .Set("Card_Port", "7000")
                             .Set("Termid", "T9")
                             .Set("TermVersion", "V2")))
            << c.flag;
        EXPECT_EQ(G_CardUseYN, c.useYN) << c.flag;
        EXPECT_EQ(G_CardIP, c.ip) << c.flag;
        EXPECT_EQ(G_CardPort, c.port) << c.flag;
        EXPECT_EQ(G_TermID, c.term) << c.flag;
        EXPECT_EQ(G_TermVersion, c.version) << c.flag;
    }
}

TEST(CloseTime, HoursAndMinutesWithTheSignOfTheText) {
    struct Case {
        const char* text;
        int minutes;
    } cases[] = {{"22:00", 1320}, {"", 1320},     {"09:30", 570}, {"-2:00", -120},
                 {"-1:30", -90},  {"-0:30", -30}, {"0:45", 45},   {"1:30:15", 90}};
    // The sign covers the whole time: -1:30 is -(60 + 30) = -90. For -0:30 the hour is zero and
    // has no sign as a number, so the minus must come from the text. Empty text means 22:00, and
    // the seconds in 1:30:15 are dropped, giving 90.
    for (const Case& c : cases) EXPECT_EQ(CloseTimeMinutes(c.text), c.minutes) << c.text;
    // These have no colon, no digits, or too large a result: 600:00 would be 36,000 minutes,
    // beyond a signed 16-bit number.
    for (const char* bad : {"2200", "ab:cd", "600:00"}) EXPECT_THROW(CloseTimeMinutes(bad), vb::Error) << bad;
}

TEST_F(SettingsLoad, TheClosingTimeWithoutARowIsZeroAndABadOneFailsTheLoad) {
    fake.On("'마감시간'").Rows({"close_time"}, {});
    // An unlikely start value, so the 0 below must come from the load. A missing row gives 0,
    // whereas an empty text would give 1320.
    G_CloseTime = 99;
    ASSERT_TRUE(Load(SettingsRow()));
    EXPECT_EQ(G_CloseTime, 0);

    // Both values do return a row, but one has no colon and the other is Null. Each must show one
    // message, fail the load and leave no session open.
    for (db::Value bad : {db::Value("2200"), db::Value(db::Null)}) {
        fake.On("'마감시간'").Rows({"close_time"}, {{bad}});
        ui->Answer(forms::vbOK);
        EXPECT_FALSE(Load(SettingsRow())) << bad;
        EXPECT_EQ(fake.OpenSessions(), 0);
    }
    ui->Verify();
}

TEST_F(SettingsLoad, ANullTextColumnFailsTheLoadWithoutTheLayout) {
    test_support::DebugLog log;
    // The scripted flags are all 0 and could hide this column, so its staying visible shows that
    // the layout step was not reached.
    sale().sps.SetColHidden(Col(SaleCol::Name), false);
    // The driver's text goes to the log; the cashier reads it in Korean.
    ui->Answer(forms::vbOK, std::string(foundation_text::kDatabaseFailed) + " (오류번호 94)");
    EXPECT_FALSE(Load(SettingsRow().Set("GName", db::Null).Set("SpsColGuBun", "0,0,0,0,0,0,0,0,0,0,0,0")));
    // A failed load is not rolled back: values read before the Null column stay in the globals.
    EXPECT_EQ(G_SpsColGuBun, "0,0,0,0,0,0,0,0,0,0,0,0");  // read before the failure
    EXPECT_FALSE(sale().sps.ColHidden(Col(SaleCol::Name)));  // layout not applied
    EXPECT_EQ(fake.OpenSessions(), 0);
    EXPECT_TRUE(log.Holds("Invalid use of Null")) << log.Text();
    ui->Verify();
}

TEST_F(SettingsLoad, NoRowForAnAdministratorTakesTheDefaults) {
    // A result without rows is not an error: the load reports it, takes the defaults and still
    // answers true.
    fake.On("'설정조회'").Rows({"GName"}, {});
    // Printer, port and warehouse have no default and must keep these values, while the old shop
    // name is cleared.
    G_PrinterKind = "KM-1000";
    G_PortKind = "5";
    sale().G_ChangGoCode = "W09";
    G_GName = "이전 상호";
    ui->Answer(forms::vbOK, "포스사용자로 등록되어있지 않습니다. 환경설정에서 정보를 세팅하신 후 사용해주십시요");
    std::string code = "S01";
    EXPECT_TRUE(sale().DataSelectPOSinfo(code));
    EXPECT_EQ(G_SpsColGuBun, "1,0,1,1,1,0,0,1,1,1,1,1,0,0");
    EXPECT_EQ(G_PosButtonGubun, "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1");
    EXPECT_EQ(G_CardUseYN, "N");
    EXPECT_EQ(G_Pos_PanDanGu, "3");
    EXPECT_EQ(G_PointGubun, "0");
    EXPECT_EQ(G_PointUpdate, "N");
    EXPECT_EQ(G_meachulTodayView, "Y");
    EXPECT_EQ(G_GName, "");
    // unchanged ones
    EXPECT_EQ(G_PrinterKind, "KM-1000");
    EXPECT_EQ(G_PortKind, "5");
    EXPECT_EQ(sale().G_ChangGoCode, "W09");
    // The administrator gets the settings button to enter the missing data; in the cashier test
    // below it stays hidden.
    EXPECT_TRUE(sale().BtnPOSinfo.Visible());
    EXPECT_TRUE(sale().sps.ColHidden(Col(SaleCol::Barcode)));
    ui->Verify();
}

TEST_F(SettingsLoad, NoRowForACashierAsksToCloseTheScreen) {
    ScriptCompany();
    sale().Show();  // a screen that is up, so it can be asked to close
    fake.On("'설정조회'").Rows({"GName"}, {});
    // Set after Show, because the scripted start-up answers carry user level "1" and would
    // overwrite it.
    G_UserLevel = "2";
    std::string code = "S01";
    // No: the screen stays and the defaults are taken.
    ui->Answer(forms::vbOK, "포스사용자로 등록되어있지 않습니다. 관리자로 로그인하여 사용자등록을 해주십시요.");
    // Two boxes come in this order, the notice and then the question; only the answer to the
    // second decides whether the screen stays.
    ui->Answer(forms::vbNo, "종료하시겠습니까?");
    EXPECT_TRUE(sale().DataSelectPOSinfo(code));
    EXPECT_TRUE(sale().IsLoaded());
    EXPECT_EQ(G_Pos_PanDanGu, "3");
    EXPECT_FALSE(sale().BtnPOSinfo.Visible());
    // Yes: the program ends.
    ui->Answer(forms::vbOK);
    ui->Answer(forms::vbYes, "종료하시겠습니까?");
    // The base fixture's end hook throws ProgramEnd in place of ending the process, so the exit
    // can be observed here.
    EXPECT_THROW(sale().DataSelectPOSinfo(code), sys::ProgramEnd);
    ui->Verify();
}

}  // namespace
}  // namespace sale_test
