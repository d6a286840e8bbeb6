// The settings save: its checks, the statements it sends, each step's
// failure, and the settings values it leaves in force.
#include "platform/db/error.h"
#include "pos/foundation/foundation_messages.h"
#include "pos/settings/posinfo_save.h"
#include "tests/pos/settings/settings_fixture.h"
#include "tests/support/debug_log.h"

namespace settings_test {
namespace {

// Shown by a save that went through. Tests check its presence after a success and its absence
// after a refusal, so a wording change breaks both kinds of check here.
const char* const kSaved = "환경설정이 저장/적용 되었습니다.";

class SaveTest : public SettingsTest {
protected:
    // Gives every box one value, so the joined flag lists in the expected statements are uniform:
    // 14 column flags and 17 button flags, all 1 or all 0. A box added to either group lengthens
    // those lists.
    void TickAll(Frm_Posinfo& f, int v) {
        for (auto* b : f.ColumnBoxes()) b->SetValue(v);
        for (auto* b : f.ButtonBoxes()) b->SetValue(v);
        // These boxes belong to neither group. They travel as single fields, some as Y or N and
        // some as 1 or 0.
        for (auto* b : {&f.ChkCardYN, &f.ChkServeYN, &f.Chk_Point_Gubun, &f.Chk_Point_Location, &f.chkPointYN,
                        &f.chkMeachulTodayView, &f.chkTirloMeachul})
            b->SetValue(v);
    }
};

TEST_F(SaveTest, AllTickedScreenInsertsThisRow) {
    ScriptCompany();
    // The fragment matches both the count of live rows and the count of deleted rows. With both at
    // 0 the save has nothing to update or revive, so it inserts.
    fake.On("Count(*)").Rows({"n"}, {{0}});
    Frm_Posinfo& f = Open();
    TickAll(f, forms::vbChecked);
    // The padding and the apostrophe exercise two conversions at once: outer spaces are trimmed,
    // and the quote is doubled to stay inside the SQL literal, giving 'O''Brien 상점'.
    f.TxtGName.SetText("  O'Brien 상점 ");
    f.BtnSave_Click();

    const auto inserts = Statements("insert into Comm_Pos_Info");
    ASSERT_EQ(inserts.size(), 1u);
    // The whole text is compared, so column order and value order are fixed together. With
    // everything ticked Point_Yul and PointUSe go out as 0, while the unticked screen further down
    // sends 1.0 and 1000. A new row leaves up_date and up_user empty.
    EXPECT_EQ(inserts[0],
              "insert into Comm_Pos_Info( Admin_Code, SalePlaceCode, Goods_DisYul, Point_Yul, SpsColGuBun, "
              "                       PosSiJeainfo, in_date, in_user , up_date, up_user, stts, "
              "                       GName, Gceo, Gsano, Gaddr, Gtel, Remk1, Remk2, Remk3, Remk4, img_up, img_Down, "
              "PointUSe,"
              "                       Member_Find_Len, PosButtonGubun, Set_SalePlaceCode, Set_ChangGoCode, "
              "                       Card_ip, Card_port, CardUSe_YN,Termid, TermVersion, ServeAmt_YN, Pos_PanDanGu, "
              "PrinterKind, PortKind, user_id,"
              "                       Point_Gubun, Point_Location, Point_Update, meachulTodayView, tirloMeachul) "
              " Values( 'MQ' , 'S01', '2.50' , '0' , '1,1,1,1,1,1,1,1,1,1,1,1,1,1' , '50000', '2026-12-12' , 'u01' ,"
              " '','', '0', 'O''Brien 상점', '홍길동', '123-45-67890', '서울시 중구', '02-123-4567',"
              " '감사합니다', '또 오세요', '교환은 7일 이내', '영수증 지참', '',  '',  '0' , '8' ,"
              " '1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1', 'S01' , 'W02' , '10.0.0.9' , '9000' , 'Y' , 'T0001' , 'V1' ,"
              " 'Y' , '2',  'WTP-150',  '3' , 'u01', '1' , '1',  'Y',  'Y',  'Y'  )");
    EXPECT_TRUE(Shown(kSaved));
    EXPECT_TRUE(forms::Instance<Frm_Posinfo>().Saved);
}

// No count is scripted here, so the answer set up by ScriptCompany stands: the user already has a
// live row and the save takes the update route.
TEST_F(SaveTest, AllUntickedScreenUpdatesTheLiveRows) {
    ScriptCompany();
    Frm_Posinfo& f = Open();
    TickAll(f, forms::vbUnchecked);
    f.TxtGName.SetText("O'Brien 상점");
    f.BtnSave_Click();

    const auto updates = Statements("Update Comm_POs_info");
    ASSERT_EQ(updates.size(), 1u);
    // The Where clause names company and user and leaves out rows with status 9. The isnull
    // matters: a row whose stts is null would otherwise fail the comparison and be missed.
    EXPECT_EQ(updates[0],
              "Update Comm_POs_info Set "
              "  Goods_DisYul = '2.50',   Point_Yul ='1.0',   SpsColGuBun = '0,0,0,0,0,0,0,0,0,0,0,0,0,0', "
              " GName = 'O''Brien 상점',  Gceo = '홍길동', Gsano = '123-45-67890',  Gaddr = '서울시 중구' , "
              " Gtel = '02-123-4567' ,  Remk1 = '감사합니다' ,  Remk2 = '또 오세요',  Remk3 = '교환은 7일 이내' ,"
              " Remk4 = '영수증 지참', img_up = '',  img_Down = '',   PosSiJeainfo = '50000',   PointUSe = '1000', "
              "  up_date = '2026-12-12' ,   up_user = 'u01' ,   stts = '0' ,  Member_Find_Len = '8' ,"
              "       PosButtonGubun  = '0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0' ,       salePlaceCode = 'S01' ,"
              "       Set_SalePlaceCode = 'S01' ,       Set_ChangGoCode = 'W02' ,       Card_ip = '10.0.0.9' , "
              "       Card_port = '9000' ,        CardUSe_YN = 'N' ,        Termid = 'T0001', "
              "       TermVersion = 'V1',        ServeAmt_YN = 'N' , Pos_PanDanGu = '2',  PrinterKind = 'WTP-150', "
              " PortKind = '3' , Point_Gubun = '0' , Point_Location = '0',  Point_Update = 'N', "
              " meachulTodayView = 'N',  tirloMeachul = 'N'  Where Admin_Code = 'MQ' and         User_id = 'u01'"
              " and isnull(stts, '0') <> '9'");
    // The count takes every live row, also one without a store.
    EXPECT_EQ(Statements("Count(")[0],
              "Select isnull(Count(*), 0)  From Comm_Pos_info  where Admin_Code = 'MQ' and        User_Id = 'u01' "
              "And        isnull(stts, '0') <> '9'");
    EXPECT_EQ(Statements("Update Comm_Sale_Place_M")[0],
              "Update Comm_Sale_Place_M Set close_time='23:30' Where admin_code='MQ' and sale_place_code='S01' ");
    EXPECT_EQ(Statements("Update Cominfo_T")[0],
              "Update Cominfo_T Set sale_place_code='S01',  ChangGo_Code='W02' Where com_code='MQ' and user_id='u01' ");
    // Version 3 is tied to a row the save creates. This user's row existed already, so no version
    // statement goes out.
    EXPECT_TRUE(Statements("PosVer='3'").empty());
    // The settings values follow the screen.
    EXPECT_EQ(G_SpsColGuBun, "0,0,0,0,0,0,0,0,0,0,0,0,0,0");
    // The doubled quote exists only in the statement; the value in memory keeps the single
    // apostrophe.
    EXPECT_EQ(G_GName, "O'Brien 상점");
    EXPECT_EQ(G_GoodsDisYul, 2);  // 2.50 halves to even
    EXPECT_EQ(G_PosSiJeainfo, 50000);
    EXPECT_EQ(G_PointUse, 1000);
    EXPECT_EQ(G_CardUseYN, "N");
    EXPECT_EQ(G_meachulTodayView, "N");
    EXPECT_EQ(G_tirloMeachul, "N");
    EXPECT_EQ(G_SalePlaceCode, "S01");
    EXPECT_EQ(fake.OpenSessions(), 0);
}

TEST_F(SaveTest, ThePointsRateTakesEffectWithItsDecimals) {
    ScriptCompany();
    Frm_Posinfo& f = Open();
    f.TxtPointYul.SetText("2.5");
    f.BtnSave_Click();
    EXPECT_NE(Statements("Update Comm_POs_info").at(0).find("Point_Yul ='2.5',"), std::string::npos);
    // Unlike the discount rate, which is rounded to a whole number, this one keeps its fraction:
    // 2.5 stays 2.5 and does not become 2.
    EXPECT_EQ(G_Point_Yul, 2.5);
}

// One way to spoil an otherwise valid screen. Each change touches a single field, so the message
// identifies the check that stopped the save.
struct CheckCase {
    const char* name;
    std::function<void(Frm_Posinfo&)> change;
    const char* message;
};

class SaveChecks : public SaveTest, public ::testing::WithParamInterface<CheckCase> {};
// GoogleTest finds this overload by argument type and prints the case name; without it a failing
// case would be shown as raw bytes.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

TEST_P(SaveChecks, RefusedBeforeAnyStatement) {
    ScriptCompany();
    // The third store has a name but an empty code. The placeholder takes index 0, so this row is
    // selected with index 3 in the table below.
    fake.On("FROM    Comm_Sale_Place_M")
        .Rows({"SALE_PLACE_CODE", "SALE_PLACE_NAME"}, {{"S01", "본점"}, {"S02", "강남점"}, {"", "무코드점"}});
    // The same arrangement for the warehouses of S01: index 3 is an entry that can be picked but
    // carries no code.
    fake.OnAll({"Comm_Sale_Place_ChangGo", "C.SALE_PLACE_CODE  = 'S01'"})
        .Rows({"CHANGGO_CODE", "CHANGGO_NAME"}, {{"W01", "매장창고"}, {"W02", "보조창고"}, {"", "무코드창고"}});
    Frm_Posinfo& f = Open();
    GetParam().change(f);
    // Opening the screen has sent statements of its own. Clearing them here makes the empty log
    // below speak for the save alone.
    fake.ClearLog();
    f.BtnSave_Click();
    // Only the last box is compared, because changing a selection may already have shown a box
    // before the save was clicked.
    EXPECT_EQ(ui->Boxes().back().prompt, GetParam().message);
    EXPECT_TRUE(fake.Statements().empty());
    EXPECT_FALSE(Shown(kSaved));
    EXPECT_FALSE(forms::Instance<Frm_Posinfo>().Saved);
}

// Selections fail on the placeholder, on no selection, or on an entry without a code. Numbers fail
// on stray text and also on size: thousands separators are accepted elsewhere, so 9,999,999,999 is
// refused for its magnitude. An empty points rate is refused, whereas an empty member length is
// taken as 0 in a later test.
const CheckCase kChecks[] = {
    {"store placeholder", [](Frm_Posinfo& f) { f.CboSalePlace.SetListIndex(0); }, "매장선택은 필수사항입니다."},
    {"warehouse placeholder", [](Frm_Posinfo& f) { f.CboChangGo.SetListIndex(0); }, "창고선택은 필수사항입니다."},
    {"store without a code", [](Frm_Posinfo& f) { f.CboSalePlace.SetListIndex(3); }, "매장선택은 필수사항입니다."},
    {"warehouse without a code", [](Frm_Posinfo& f) { f.CboChangGo.SetListIndex(3); }, "창고선택은 필수사항입니다."},
    {"price kind unset", [](Frm_Posinfo& f) { f.CboPanDanGu.SetListIndex(0); }, "판매단가 구분은 필수선택사항입니다."},
    {"price kind none", [](Frm_Posinfo& f) { f.CboPanDanGu.SetListIndex(-1); }, "판매단가 구분은 필수선택사항입니다."},
    {"printer none", [](Frm_Posinfo& f) { f.cboPrinterKind.SetListIndex(-1); }, "프린터선택은 필수사항입니다"},
    {"rate not a number", [](Frm_Posinfo& f) { f.TxtGoodsYul.SetText("5%"); }, "상품할인율에는 숫자를 입력하세요."},
    {"points rate empty", [](Frm_Posinfo& f) { f.TxtPointYul.SetText(""); }, "적립금율에는 숫자를 입력하세요."},
    {"till float too big", [](Frm_Posinfo& f) { f.TxtCashSiJea.SetText("9,999,999,999"); },
     "기본 현금시제에는 숫자를 입력하세요."},
    {"threshold not a number", [](Frm_Posinfo& f) { f.TxtUSePoint.SetText("abc"); },
     "적립금 시작점수에는 숫자를 입력하세요."},
    {"member length not a number", [](Frm_Posinfo& f) { f.TxtMember_Find_Len.SetText("8자리"); },
     "회원바코드길이에는 숫자를 입력하세요."},
};
INSTANTIATE_TEST_SUITE_P(Table, SaveChecks, ::testing::ValuesIn(kChecks));

// One statement of the save being refused, with the effects expected at that point. The insert
// flag picks the route and also decides which version the later successful save leaves.
struct StepCase {
    const char* name;
    const char* failing;  // fragment of the refused statement
    bool insert;          // the user has no live row yet
    const char* transaction;  // the company transaction's events: B begin, M commit, R rollback
    // Fragments of statements that come later in the save, or belong to the other route, and so
    // must be absent after the refusal.
    std::vector<const char*> notSent;
};

class SaveSteps : public SaveTest, public ::testing::WithParamInterface<StepCase> {};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

// Reduces the fake's trace to begin, commit and rollback, so a whole transaction reads as a short
// string: BM for committed, BR for rolled back, empty if none was started.
std::string TransactionEvents(const db::FakeDatabase& fake) {
    std::string out;
    for (char c : fake.Trace())
        if (c == 'B' || c == 'M' || c == 'R') out += c;
    return out;
}

TEST_P(SaveSteps, FirstRefusalEndsTheSaveWithItsMessageAndTheOldValuesInForce) {
    const StepCase& c = GetParam();
    ScriptCompany();
    if (c.insert) fake.On("Count(*)").Rows({"n"}, {{0}});
    Frm_Posinfo& f = Open();
    f.TxtGoodsYul.SetText("7");
    f.TxtGName.SetText("새 상호");
    // The running values are set after Open, since loading the screen fills them too. Each differs
    // from what the save would store, for example S02 here against S01 on the screen, so an
    // assignment made too early would show.
    const std::string placeBefore = G_SalePlaceCode = "S02";
    G_PosVer = "2";
    G_GoodsDisYul = 3;
    G_GName = "옛 상호";
    // Once limits the refusal to the first matching statement; the second click then meets the
    // ordinary answers and can succeed.
    fake.On(c.failing).Fail(db::kErrErrorsInCommand, "refused: " + std::string(c.name)).Once();
    fake.ClearLog();
    test_support::DebugLog log;
    f.BtnSave_Click();

    // The user sees a general message with the error number. The driver's own text goes to the
    // debug log, which is checked next.
    EXPECT_EQ(ui->Boxes().back().prompt, std::string(foundation_text::kDatabaseFailed) + " (오류번호 -2147217900)");
    EXPECT_TRUE(log.Holds("refused: " + std::string(c.name))) << log.Text();
    EXPECT_FALSE(Shown(kSaved));
    EXPECT_FALSE(forms::Instance<Frm_Posinfo>().Saved);
    for (const char* fragment : c.notSent) EXPECT_TRUE(Statements(fragment).empty()) << fragment;
    // The settings row and the closing time go in together or not at all.
    EXPECT_EQ(TransactionEvents(fake), c.transaction);
    // The running till keeps the values it had: set only by a save that went through.
    EXPECT_EQ(G_GoodsDisYul, 3);
    EXPECT_EQ(G_GName, "옛 상호");
    EXPECT_EQ(G_SalePlaceCode, placeBefore);
    EXPECT_EQ(G_PosVer, "2");
    EXPECT_EQ(fake.OpenSessions(), 0);  // both connections closed
    EXPECT_TRUE(f.IsLoaded());

    // The next save writes everything again and puts the values in force.
    f.BtnSave_Click();
    EXPECT_TRUE(Shown(kSaved));
    EXPECT_TRUE(forms::Instance<Frm_Posinfo>().Saved);
    EXPECT_EQ(G_GoodsDisYul, 7);
    EXPECT_EQ(G_GName, "새 상호");
    EXPECT_EQ(G_SalePlaceCode, "S01");
    // The scripted count is still 0 in the insert cases, so the second click takes the insert
    // route again and ends at version 3. In the update cases the version stays at 2.
    EXPECT_EQ(G_PosVer, c.insert ? "3" : "2");
    EXPECT_EQ(fake.OpenSessions(), 0);
}

// The rows follow the order of the save. Both counts run before the transaction, so their events
// are empty. A refused settings row or closing time gives BR. The user's store and the version
// come after the commit, so their failure still gives BM and the settings row remains written.
const StepCase kSteps[] = {
    {"count", "Count(*)", false, "", {"Update Comm_POs_info", "Update Comm_Sale_Place_M", "Update Cominfo_T"}},
    {"deleted rows count", "stts = '9'", true, "", {"insert into", "Update Comm_POs_info", "Update Cominfo_T"}},
    {"insert", "insert into Comm_Pos_Info", true, "BR", {"Update Comm_Sale_Place_M", "Update Cominfo_T"}},
    {"update", "Update Comm_POs_info", false, "BR", {"Update Comm_Sale_Place_M", "Update Cominfo_T"}},
    {"closing time", "Update Comm_Sale_Place_M", false, "BR", {"Update Cominfo_T"}},
    {"user store", "Update Cominfo_T Set sale_place_code", true, "BM", {"PosVer='3'"}},
    {"version", "PosVer='3'", true, "BM", {}},
};
INSTANTIATE_TEST_SUITE_P(Table, SaveSteps, ::testing::ValuesIn(kSteps));

TEST_F(SaveTest, AUserWhoseOnlyRowIsDeletedGetsItBack) {
    // The table keeps one row per company and user: a new row would collide
    // with the deleted one, so that row is written afresh and made live.
    ScriptCompany();
    fake.On("Count(*)").Rows({"n"}, {{0}});
    // This narrower answer takes over for the count of deleted rows only. The live count contains
    // <> '9' rather than = '9', so it still gets 0.
    fake.On("stts = '9'").Rows({"n"}, {{1}});
    Frm_Posinfo& f = Open();
    f.TxtGName.SetText("O'Brien 상점");
    f.BtnSave_Click();

    EXPECT_TRUE(Statements("insert into").empty());
    // The fatal form is needed because front() on an empty vector is undefined.
    ASSERT_FALSE(Statements("stts = '9'").empty());
    // The reviving update carries the same fragment in its Where clause, so the first match is
    // taken: the count comes before the update.
    EXPECT_EQ(Statements("stts = '9'").front(),
              "Select isnull(Count(*), 0)  From Comm_Pos_info  where Admin_Code = 'MQ' and        User_Id = 'u01' "
              "And        stts = '9'");
    const auto revived = Statements("Update Comm_POs_info");
    ASSERT_EQ(revived.size(), 1u);
    const std::string& sql = revived[0];
    // Searching backwards from position 0 can match only at the start, which makes this a
    // starts-with test.
    EXPECT_EQ(sql.rfind("Update Comm_POs_info Set   Goods_DisYul = '2.50',   Point_Yul ='1.0', ", 0), 0u) << sql;
    // Stamped as a new row: created today by the logged-in user, not updated.
    EXPECT_NE(sql.find("  in_date = '2026-12-12' ,   in_user = 'u01' ,   up_date = '' ,   up_user = '' , "
                       "  stts = '0' ,"),
              std::string::npos)
        << sql;
    EXPECT_NE(sql.find(" GName = 'O''Brien 상점', "), std::string::npos) << sql;
    // The condition is the opposite of the ordinary update's: it selects the row with status 9,
    // which the usual clause excludes.
    EXPECT_EQ(sql.substr(sql.find(" Where ")), " Where Admin_Code = 'MQ' and         User_id = 'u01' and stts = '9'");
    // The row was created by this save: the user moves to version 3.
    EXPECT_EQ(Statements("PosVer='3'").size(), 1u);
    EXPECT_EQ(G_PosVer, "3");
    EXPECT_EQ(G_GName, "O'Brien 상점");
    EXPECT_TRUE(Shown(kSaved));
    EXPECT_TRUE(forms::Instance<Frm_Posinfo>().Saved);
}

TEST_F(SaveTest, AfterAFailedVersionUpdateTheNextSaveRunsIt) {
    ScriptCompany();
    fake.On("Count(*)").Rows({"n"}, {{0}});
    Frm_Posinfo& f = Open();
    fake.On("PosVer='3'").Fail(db::kErrErrorsInCommand, "refused").Once();
    f.BtnSave_Click();
    EXPECT_NE(G_PosVer, "3");
    // The row now exists, so this save updates instead of inserting. The version statement must
    // still go out, which means the form remembers the unfinished step and does not rely on the
    // count alone.
    fake.On("Count(*)").Rows({"n"}, {{1}});
    f.BtnSave_Click();
    EXPECT_EQ(Statements("PosVer='3'").size(), 2u);
    EXPECT_EQ(G_PosVer, "3");
    f.BtnSave_Click();
    EXPECT_EQ(Statements("PosVer='3'").size(), 2u);  // once done, never again
}

TEST_F(SaveTest, FirstSaveOfTheLoggedInUserMovesTheRunToVersion3) {
    ScriptCompany();
    fake.On("Count(*)").Rows({"n"}, {{0}});
    Frm_Posinfo& f = Open();
    f.BtnSave_Click();
    // Comparing the whole list checks the text and also that the statement was sent exactly once.
    EXPECT_EQ(Statements("PosVer='3'"),
              std::vector<std::string>{"Update Cominfo_T Set PosVer='3'  Where com_code='MQ' and user_id='u01' "});
    EXPECT_EQ(G_PosVer, "3");
    EXPECT_EQ(G_CashBankCode, "B01");  // the store's cash account looked up in the same click
    EXPECT_EQ(Statements("sp_POS_CASH_BANK_Check")[0], " exec sp_POS_CASH_BANK_Check 'MQ', 'S01'");
}

TEST_F(SaveTest, AnotherUsersFirstSaveLeavesTheRunsVersion) {
    ScriptCompany();
    fake.On("Count(*)").Rows({"n"}, {{0}});
    // The hand-off is replaced before Open, because opening the screen consumes it.
    forms::Instance<Frm_Posinfo>().Request = PosinfoRequest{"S02", "강남점", "u02", "이영희"};
    Frm_Posinfo& f = Open();
    f.BtnSave_Click();
    EXPECT_EQ(Statements("PosVer='3'").size(), 1u);
    EXPECT_NE(Statements("PosVer='3'")[0].find("user_id='u02'"), std::string::npos);
    // The database row of u02 moves to version 3, but the running program belongs to u01, so its
    // version and cash account are left alone.
    EXPECT_EQ(G_PosVer, "");
    EXPECT_TRUE(Statements("sp_POS_CASH_BANK_Check").empty());
    EXPECT_TRUE(forms::Instance<Frm_Posinfo>().Saved);
}

TEST_F(SaveTest, AnotherUsersSaveLeavesTheRunningValues) {
    ScriptCompany();
    forms::Instance<Frm_Posinfo>().Request = PosinfoRequest{"S02", "강남점", "u02", "이영희"};
    Frm_Posinfo& f = Open();
    // What the logged-in user's till runs with.
    G_SalePlaceCode = "S01";
    G_tirloMeachul = "N";
    G_PosSiJeainfo = 30000;
    G_SpsColGuBun = "1,1,1,1,1,1,1,1,1,1,1,1,0,0";
    // Makes the saved record differ from the running N, so a value copied by mistake would be
    // noticed.
    f.chkTirloMeachul.SetValue(forms::vbChecked);
    f.BtnSave_Click();
    EXPECT_EQ(Statements("Update Comm_POs_info").size(), 1u);
    EXPECT_TRUE(Shown(kSaved));
    EXPECT_EQ(G_SalePlaceCode, "S01");
    EXPECT_EQ(G_tirloMeachul, "N");
    EXPECT_EQ(G_PosSiJeainfo, 30000);
    EXPECT_EQ(G_SpsColGuBun, "1,1,1,1,1,1,1,1,1,1,1,1,0,0");
}

TEST_F(SaveTest, ClosingTimeBelongsToTheStoreItWasLoadedFor) {
    ScriptCompany();
    Frm_Posinfo& f = Open();
    f.CboSalePlace.SetListIndex(2);  // 강남점
    // Changing the store rebuilt the warehouse list without choosing an entry. Index 1 is W11, and
    // without this pick the warehouse check would stop the save.
    f.CboChangGo.SetListIndex(1);
    f.BtnSave_Click();
    // The time was read for S01 when the screen opened. Although S02 is now selected, it is
    // written back to S01, while the user's own row moves to S02 and W11.
    EXPECT_EQ(Statements("Update Comm_Sale_Place_M")[0],
              "Update Comm_Sale_Place_M Set close_time='23:30' Where admin_code='MQ' and sale_place_code='S01' ");
    EXPECT_NE(Statements("Update Cominfo_T")[0].find("sale_place_code='S02',  ChangGo_Code='W11'"), std::string::npos);
    EXPECT_EQ(G_SalePlaceCode, "S02");
}

TEST_F(SaveTest, NoClosingTimeIsWrittenWhenNoneIsChosen) {
    ScriptCompany();
    // The query succeeds but returns no row, which leaves the screen without a closing time.
    fake.On("isnull(close_time").Rows({"close_time"}, {});
    Frm_Posinfo& f = Open();
    f.BtnSave_Click();
    EXPECT_TRUE(Statements("Update Comm_Sale_Place_M").empty());
    EXPECT_TRUE(Shown(kSaved));
}

TEST_F(SaveTest, NumbersAreHeldAsWholeNumbersAndSentAsTyped) {
    ScriptCompany();
    Frm_Posinfo& f = Open();
    // The statement keeps the text 3.5 while the variable becomes 4, the even neighbour. Together
    // with 2.50 becoming 2 in an earlier test, this pins the rounding rule.
    f.TxtGoodsYul.SetText("3.5");
    f.TxtCashSiJea.SetText("1,000");
    // An empty length is not refused: it becomes 0 in the statement, in the variable and in the
    // text box itself.
    f.TxtMember_Find_Len.SetText("");
    f.BtnSave_Click();
    const std::string update = Statements("Update Comm_POs_info").at(0);
    EXPECT_NE(update.find("Goods_DisYul = '3.5'"), std::string::npos);
    EXPECT_NE(update.find("PosSiJeainfo = '1000'"), std::string::npos);
    EXPECT_NE(update.find("Member_Find_Len = '0'"), std::string::npos);
    EXPECT_EQ(G_GoodsDisYul, 4);
    EXPECT_EQ(G_PosSiJeainfo, 1000);
    EXPECT_EQ(G_Member_Find_Len, 0);
    EXPECT_EQ(f.TxtMember_Find_Len.Text(), "0");
}

TEST_F(SaveTest, CompanyHbxwReloadsTheSaleScreenItself) {
    ScriptCompany();
    // The mixed case shows that the company code is compared without regard to case. It is set
    // before Open, so the whole life of the screen runs under it.
    G_AdminCode = "hbXw";
    Frm_Posinfo& f = Open();
    f.BtnSave_Click();
    // The sale screen's own settings load ran, for the logged-in user.
    EXPECT_FALSE(Statements("'설정조회'").empty());
    EXPECT_TRUE(Shown(kSaved));
    // Saved stays false although the save succeeded, so for this company the flag cannot be read
    // as a sign of success.
    EXPECT_FALSE(forms::Instance<Frm_Posinfo>().Saved);
}

TEST_F(SaveTest, CompanyHbxwWhoseReloadFailsIsTold) {
    ScriptCompany();
    G_AdminCode = "HBXW";
    // Without Once the refusal holds for every matching call. The settings have been written by
    // then; it is the reload that fails, and the success message is replaced by the one below.
    fake.On("'설정조회'").Fail(db::kErrErrorsInCommand, "no procedure");
    Frm_Posinfo& f = Open();
    f.BtnSave_Click();
    EXPECT_TRUE(Shown("적용에 실패하였습니다. 한번더 확인하세요"));
    EXPECT_FALSE(Shown(kSaved));
    EXPECT_FALSE(forms::Instance<Frm_Posinfo>().Saved);
}

}  // namespace
}  // namespace settings_test
