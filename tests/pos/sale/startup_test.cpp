// The sale screen's start-up: every step's statement and what it leaves on
// screen, and how each kind of failing step stops (or does not stop) it.
#include "pos/foundation/foundation_messages.h"
#include "pos/foundation/login.h"
#include "sale_fixture.h"
#include "tests/support/debug_log.h"

namespace sale_test {
namespace {

// The blanks at the end belong to the expected text, since whole statements are compared character
// by character.
const std::string kSel = "EXEC Sp_POS_Select   ";

// The company statements of a start-up without trouble, in the order they must run. Both the order
// and the runs of blanks count. Each call returns a fresh vector, so a test for another program
// version can add its own steps at either end without touching what other tests compare with.
std::vector<std::string> HappyStatements() {
    return {
        kSel + "     @mode         = '시스템아이디' " + "   , @Admin_Code   = 'pelmardoxi'",
        kSel + "     @mode         = '설정조회' " + "   , @Admin_Code   = 'pelmardoxi'" + "   , @Sale_Place   = 'S01'" +
            "   , @user         = 'u01'",
        kSel + "     @mode         = '마감시간' " + "   , @Admin_Code   = 'pelmardoxi'" + "   , @Sale_Place   = 'S01'",
        kSel + "     @mode         = '사용매장' " + "   , @Admin_Code   = 'pelmardoxi'",
        kSel + "     @mode         = '사용창고' " + "   , @Admin_Code   = 'pelmardoxi'" + "   , @Sale_Place   = 'S01'",
        kSel + "     @mode         = 'POS용거래처' " + "   , @Admin_Code   = 'pelmardoxi'",
        kSel + "     @mode         = '금일판매금액0시' " + "   , @Admin_Code   = 'pelmardoxi'" +
            "   , @Sale_Place   = 'S01'" + "   , @user         = 'u01'" + "   , @startDate    = '2026-12-12'",
    };
}

// The last box of a start-up that stopped. Most failing steps show it after their own message,
// while an error that no step handles has it as the second line of a single box.
const std::string kStopped = "판매 화면을 시작하지 못하여 프로그램을 종료합니다. 관리자에게 확인하세요.";

// Shows the sale screen and answers the exit status the start-up ended the
// program with (-1 when it did not end it).
int StartUpEnd() {
    // Only sys::ProgramEnd is turned into a status. An exception of an unrelated type passes
    // through and fails the calling test, so it cannot be mistaken for an orderly end.
    try {
        forms::Instance<Frm_Sale>().Show();
    } catch (const sys::ProgramEnd& end) {
        return end.exitCode;
    }
    return -1;
}

// The start-up's required wait sleeps in the event loop (the window keeps
// painting, no core spins) for its whole length: here the clock moves by
// the time slept and a hair per reading, so a wait that spun instead of
// sleeping would end having slept nothing.
TEST_F(SaleTest, TheStartUpsWaitSleepsInTheEventLoopForItsLength) {
    ScriptCompany();
    // Each reading of the clock adds a millisecond, so even a spinning wait comes to an end: about
    // 1500 readings would pass for 1.5 seconds. The test then fails on the slept time instead of
    // hanging.
    double readings = 0;
    // Adds up the waits anew on each call, so the clock source below sees a wait as soon as the
    // user interface has recorded it.
    auto slept = [this] {
        double sum = 0;
        for (double w : ui->Waits()) sum += w;
        return sum;
    };
    sys::SetElapsedSecondsSource([&] { return (readings += 1e-3) + slept(); });
    sale().Show();
    EXPECT_EQ(CompanyStatements(), HappyStatements());
    // The readings move the clock as well, so the time slept may fall short of the full wait by a
    // millisecond per reading.
    EXPECT_GE(slept(), 1.5);
    // With at most 0.05 seconds a slice, 1.5 seconds take at least 30 waits. A slice of zero
    // length would be spinning under another name, so it is refused too.
    for (double w : ui->Waits()) {
        EXPECT_GT(w, 0);
        EXPECT_LE(w, 0.05);  // in short slices: events are handled between them
    }
}

TEST_F(SaleTest, AStartWithoutTroubleRunsEveryStepInOrderAndFillsTheScreen) {
    ScriptCompany();
    Frm_Sale& f = sale();
    f.Show();

    EXPECT_EQ(CompanyStatements(), HappyStatements());
    // Looks at the statements of both databases, unlike CompanyStatements. The connection string
    // tells them apart: company statements carry the timeout 0, the others 100.
    for (const db::FakeEvent& e : fake.Statements()) EXPECT_EQ(e.timeoutSeconds, e.connection.find("COMPANY_DB") != std::string::npos ? 0 : 100) << e.sql;
    EXPECT_EQ(fake.OpenSessions(), 0);  // every step closed its connection
    EXPECT_TRUE(ui->Boxes().empty());

    // Screen: caption, size, centred on the 1920 x 1080 screen, labels.
    EXPECT_EQ(f.Caption(), "Moriq POS");
    // Form sizes and positions are in twips, 15 to the pixel, so the width is 15360.
    EXPECT_EQ(f.Width(), 1024 * 15);
    EXPECT_EQ(f.Height(), 768 * 15);
    // Half of the room left over: (1920 - 1024) * 15 / 2 = 6720 from the left and, by the same
    // rule, (1080 - 768) * 15 / 2 = 2340 from the top.
    EXPECT_EQ(f.Left(), (1920 - 1024) * 15 / 2);
    EXPECT_EQ(f.Top(), (1080 - 768) * 15 / 2);
    EXPECT_TRUE(f.KeyPreview());
    EXPECT_EQ(f.Skin_Main.Skinned(), std::vector<std::string>{"Frm_Sale"});
    EXPECT_EQ(f.LblAdminCode.Caption(), "u01");
    EXPECT_EQ(f.LblAdminName.Caption(), "김철수");
    EXPECT_EQ(f.LblSalePlaceMain.Caption(), "본점");
    // The name that belongs to W02, the warehouse in force, which is the second in the list and
    // not simply the first one read.
    EXPECT_EQ(f.LblChangGoMain.Caption(), "보조창고");
    EXPECT_EQ(f.LblTodaySum.Caption(), "1,234,567");
    EXPECT_TRUE(f.LblTodaySum.Visible());
    EXPECT_TRUE(f.btnTirlo.Visible());          // test mode
    EXPECT_TRUE(f.btnOpenCommTest.Visible());   // test mode
    EXPECT_FALSE(f.BtnCardCancel.Visible());
    EXPECT_TRUE(f.Command1.Visible());
    EXPECT_TRUE(f.TxtBarcode.HasFocus());
    EXPECT_FALSE(f.MaxButton());
    EXPECT_TRUE(f.SizeLocked());

    // Values: server list (built in: no web host), system id, lists,
    // walk-in customer, settings.
    EXPECT_EQ(G_Server1, "db1.moriq-erp.co.kr,1533");
    EXPECT_EQ(G_DbUser, "sa");
    EXPECT_EQ(G_SysSpCode, "88012");
    // Element 0 is an empty placeholder and the rows read start at 1. Codes and names share their
    // index, so S01 at 1 goes with the name at 1 in the list below.
    EXPECT_EQ(G_SalePlaceCodes, (std::vector<std::string>{"", "S01", "S02"}));
    EXPECT_EQ(G_SalePlaceNames, (std::vector<std::string>{"", "본점", "강남점"}));
    EXPECT_EQ(G_ChangGoCodes, (std::vector<std::string>{"", "W01", "W02"}));
    EXPECT_EQ(G_PosGereaCheCode, "C0001");
    EXPECT_EQ(G_GoodsDisYul, 5);
    EXPECT_EQ(G_CloseTime, 1320);
    EXPECT_EQ(f.G_ChangGoCode, "W02");

    // The grid: points hidden, data columns 11 point bold, no line.
    EXPECT_TRUE(f.sps.ColHidden(Col(SaleCol::Points)));
    EXPECT_EQ(f.sps.Resolved(Col(SaleCol::Name), 1).font.Size, 11);
    EXPECT_TRUE(f.sps.Resolved(Col(SaleCol::Name), 1).font.Bold);
    EXPECT_EQ(f.sps.MaxRows(), 0);
    EXPECT_EQ(f.TxtAmt.Text(), "0");
    EXPECT_FALSE(f.lblOrder.Visible());
    ui->Verify();
}

TEST_F(SaleTest, VersionThreeRunsTheOfflineCardStepAndTheCashAccount) {
    Company c;
    c.posVer = "3";
    ScriptCompany(c);
    sale().Show();
    std::vector<std::string> expected = HappyStatements();
    // The offline card step runs before everything else and the cash account after today's sales,
    // so the seven ordinary statements stay together and in order between them.
    expected.insert(expected.begin(), "Exec Moriq_sp_POS_OffLine_Cardinfo_Cretate 'pelmardoxi' ");
    expected.push_back(" exec sp_POS_CASH_BANK_Check 'pelmardoxi', 'S01'");
    EXPECT_EQ(CompanyStatements(), expected);
    EXPECT_EQ(G_CashBankCode, "B01");
    // This button is visible in the ordinary start-up, so here it is the program version that
    // hides it.
    EXPECT_FALSE(sale().Command1.Visible());
}

TEST_F(SaleTest, TheMachineCheckSendsTheLoginsAddressListsToTheManagementDatabase) {
    ScriptCompany();
    sale().Show();
    std::string mac;
    // The machine check goes to the management database, so it is looked up among all statements
    // and not through CompanyStatements.
    for (const db::FakeEvent& e : fake.Statements())
        if (e.sql.find("Cominfo_T_MacAddress") != std::string::npos) mac = e.sql;
    std::string expected = std::string("set nocount on ") + " declare @Com_Code varchar(20), @user_id varchar(20) " +
                           " set @Com_Code='pelmardoxi' " + " set @user_id='fenwadiro' " + "\r\n";
    // One select for each of the five address columns. Only the first names the result column,
    // because a union takes its column names from its first select. The length test keeps full
    // addresses only: six pairs and five separators make 17 characters. Each select, the fifth
    // included, ends in Union All, since the company-wide select still follows.
    for (int n = 1; n <= 5; ++n) {
        std::string col = "MacAddress" + std::to_string(n);
        expected += " select " + col + (n == 1 ? " as MacAddress" : "") + " from Cominfo_T_MacAddress " + " Where " +
                    " Com_Code=@Com_Code and " + " user_id=@user_id and " + " (Lock_Kind='M' or Lock_Kind='2') and " +
                    " len(rtrim(" + col + "))=17 " + "     Union All " + "\r\n";
    }
    // The company-wide addresses count only if this user has a row whose Lock_Kind is C or 2. The
    // user's own columns above ask for M or 2, so a row with 2 opens both lists.
    expected += std::string(" select MacAddress from Cominfo_M_MacAddress ") + " Where " + " Com_Code=@Com_Code and " +
                " exists(select * from Cominfo_T_MacAddress where Com_Code=@Com_Code and user_id=@user_id and "
                "(Lock_Kind='C' or Lock_Kind='2') " +
                " ) ";
    EXPECT_EQ(mac, expected);
}

TEST_F(SaleTest, AListedAddressInAnyLetterCaseLetsTheTillStart) {
    ScriptCompany();
    // The first address is the one that the next test sees refused, so the start can only come
    // from the second row. The check must therefore read past a row that does not match, and must
    // ignore the case of the letters.
    fake.On("Cominfo_T_MacAddress").Rows({"MacAddress"}, {{"AA BB CC DD EE FF"}, {"00 1a 2b 3c 4d 5e"}});
    sale().Show();
    EXPECT_TRUE(Ran("'시스템아이디'"));
    EXPECT_TRUE(ui->Boxes().empty());
}

TEST_F(SaleTest, ARefusedMachineEndsTheProgramWithItsAddressOnTheClipboard) {
    ScriptCompany();
    // One well-formed address of another machine: the list is not empty, it just does not hold
    // this one.
    fake.On("Cominfo_T_MacAddress").Rows({"MacAddress"}, {{"AA BB CC DD EE FF"}});
    // Answered without naming the text, because the prompt contains the machine's address and is
    // compared in full below.
    ui->Answer(forms::vbOK);
    EXPECT_EQ(StartUpEnd(), kStartUpFailedExit);
    EXPECT_EQ(forms::Clipboard.GetText(), kMachineMac);
    ASSERT_EQ(ui->Boxes().size(), 1u);
    EXPECT_EQ(ui->Boxes()[0].prompt, std::string("사용허가된 맥어드레스가 아닙니다.(") + kMachineMac + ")\r\n" +
                                          "맥어드레스를 클립보드에 복사하였습니다. 관리자에게 허가요청을 하십시오.");
    EXPECT_EQ(ui->Boxes()[0].icon, forms::vbCritical);
    EXPECT_EQ(ui->Boxes()[0].title, "프로그램종료");
    // The check comes before the company steps, so a refused machine runs none of the start-up's
    // selects.
    EXPECT_FALSE(Ran("Sp_POS_Select"));
    EXPECT_EQ(fake.OpenSessions(), 0);
}

// One failing step of each kind: what stops, what is shown, what still runs.
// A step that stops the start-up tells its error, then the cashier is told
// that the till cannot start, and the program ends with a failure status.
TEST_F(SaleTest, AFailingOfflineCardStepIsToldAndEndsTheProgram) {
    // Created before the screen is shown, so that it is there when the failing step writes the
    // driver's text.
    test_support::DebugLog log;
    Company c;
    c.posVer = "3";
    ScriptCompany(c);
    fake.On("Moriq_sp_POS_OffLine_Cardinfo_Cretate").Fail(3604, "procedure failed");
    // The driver's text goes to the log; the cashier reads it in Korean.
    ui->Answer(forms::vbOK, std::string(foundation_text::kWorkFailed) + " (오류번호 3604)");
    // Answers are queued in the order the boxes appear: first the step's own error, then the
    // notice that the till cannot start.
    ui->Answer(forms::vbOK, kStopped);
    EXPECT_EQ(StartUpEnd(), kStartUpFailedExit);
    EXPECT_EQ(ui->Boxes().back().title, "프로그램종료");
    EXPECT_EQ(ui->Boxes().back().icon, forms::vbCritical);
    // With version 3 the offline card step is the first company statement, so its failure must
    // keep all the selects from running.
    EXPECT_FALSE(Ran("Sp_POS_Select"));
    EXPECT_EQ(fake.OpenSessions(), 0);
    EXPECT_TRUE(log.Holds("procedure failed")) << log.Text();
    ui->Verify();
}

TEST_F(SaleTest, AFailingSystemIdShowsTheErrorAndStops) {
    test_support::DebugLog log;
    ScriptCompany();
    fake.On("'시스템아이디'").Fail(208, "Invalid object name");
    ui->Answer(forms::vbOK, std::string(foundation_text::kWorkFailed) + " (오류번호 208)");
    ui->Answer(forms::vbOK, kStopped);
    EXPECT_EQ(StartUpEnd(), kStartUpFailedExit);
    EXPECT_EQ(ui->Boxes().at(0).title, forms::AppTitle());  // a box without a title of its own
    // The settings query directly follows the system id in the normal order, so its absence shows
    // that the start-up stopped at once.
    EXPECT_FALSE(Ran("'설정조회'"));
    EXPECT_EQ(fake.OpenSessions(), 0);
    EXPECT_TRUE(log.Holds("Invalid object name")) << log.Text();
    ui->Verify();
}

// Unlike the system id, the settings may fail: a single box is shown, without the closing notice,
// and the later steps still run. Today's total is the last thing read in this version, so its
// caption proves that the start-up got to the end.
TEST_F(SaleTest, AFailingSettingsQueryIsShownAndTheStartUpGoesOn) {
    test_support::DebugLog log;
    ScriptCompany();
    fake.On("'설정조회'").Fail(208, "no settings table");
    ui->Answer(forms::vbOK, std::string(foundation_text::kWorkFailed) + " (오류번호 208)");
    sale().Show();
    EXPECT_TRUE(Ran("'사용매장'"));
    EXPECT_EQ(sale().LblTodaySum.Caption(), "1,234,567");
    EXPECT_TRUE(log.Holds("no settings table")) << log.Text();
    ui->Verify();
}

TEST_F(SaleTest, ACompanyWithoutStoresIsToldAndEndsTheProgram) {
    ScriptCompany();
    // A result with its columns but no rows. This is a successful query, so it takes another path
    // than Fail and shows a message of its own instead of an error number.
    fake.On("'사용매장'").Rows({"Sale_Place_Code", "Sale_Place_Name"}, {});
    ui->Answer(forms::vbOK, "매장이 등록되어있지 않습니다. 먼저 매장등록을 Moriq에서 처리 하신후에 다시 로그인해 주세요.");
    ui->Answer(forms::vbOK, kStopped);
    EXPECT_EQ(StartUpEnd(), kStartUpFailedExit);
    EXPECT_FALSE(Ran("'사용창고'"));
    EXPECT_FALSE(Ran("'POS용거래처'"));
    ui->Verify();
}

// A start-up step that asks whether to end: Yes is a start-up that stopped,
// so the program ends with the failure status, never the normal close's 0.
class StartUpQuestion : public SaleTest {
protected:
    // The caller scripts the failing step first; this then queues the step's message and the Yes
    // to the question, and runs the start-up. Today's sales come late in the order, so their
    // absence shows that nothing went on after the answer.
    void ExpectYesEndsWithTheFailureStatus(const std::string& told) {
        ui->Answer(forms::vbOK, told);
        ui->Answer(forms::vbYes, "종료하시겠습니까?");
        EXPECT_EQ(StartUpEnd(), kStartUpFailedExit);
        EXPECT_FALSE(Ran("'금일판매금액0시'"));
        ui->Verify();
    }
};

TEST_F(StartUpQuestion, ACashierWithoutSettings) {
    Company cashier;
    // The case needs both halves: a user of level 2 and a settings query that returns no row.
    cashier.userLevel = "2";
    ScriptCompany(cashier);
    fake.On("'설정조회'").Rows({"GName"}, {});
    ExpectYesEndsWithTheFailureStatus("포스사용자로 등록되어있지 않습니다. 관리자로 로그인하여 사용자등록을 해주십시요.");
}

TEST_F(StartUpQuestion, AStoreThatIsNotThere) {
    ScriptCompany();
    // A row does come back, and with the right code S01. It is the name No_Place that marks the
    // store as missing, so this differs from the empty list, which ends without a question.
    fake.On("'사용매장'").Rows({"Sale_Place_Code", "Sale_Place_Name"}, {{"S01", "No_Place"}});
    ExpectYesEndsWithTheFailureStatus("매장이 존재하지않습니다. Moriq에서 매장을 생성하고 사용하세요");
}

TEST_F(SaleTest, AStoreWithoutWarehousesGetsTheHeadOfficeWarehouse) {
    ScriptCompany();
    // An empty warehouse list is not fatal, in contrast to an empty store list: one warehouse with
    // the code 101 is put in its place behind the usual empty element.
    fake.On("'사용창고'").Rows({"CHANGGO_CODE", "CHANGGO_NAME"}, {});
    ui->Answer(forms::vbOK, "창고등록이 되어있지않습니다. 기본적으로 본사창고로 등록됩니다\r\n매장이나 창고변경을 원하시면 환경설정에서 수정해주세요");
    sale().Show();
    EXPECT_EQ(G_ChangGoCodes, (std::vector<std::string>{"", "101"}));
    EXPECT_EQ(G_ChangGoNames, (std::vector<std::string>{"", "본사창고"}));
    EXPECT_EQ(sale().LblChangGoMain.Caption(), "");  // W02 is not among them: element 0
    EXPECT_TRUE(Ran("'POS용거래처'"));
    ui->Verify();
}

TEST_F(SaleTest, AMissingWalkInCustomerIsCreatedWithTodaysDate) {
    ScriptCompany();
    // No row means that the customer does not exist yet, and this is what sends the start-up to
    // the insert procedure.
    fake.On("'POS용거래처'").Rows({"code"}, {});
    // The procedure answers with the new code, and that code must end up in G_PosGereaCheCode
    // without a second query for the customer.
    fake.On("Moriq_Sp_Comm_GereaChei_B2B_Insert").Rows({"code"}, {{"C0777"}});
    sale().Show();
    EXPECT_EQ(fake.Count("Moriq_Sp_Comm_GereaChei_B2B_Insert"), 1);
    std::vector<std::string> s = CompanyStatements();
    // The whole text is compared because the arguments go by position: an empty one left out would
    // shift the date into another parameter.
    EXPECT_NE(std::find(s.begin(), s.end(),
                        "exec Moriq_Sp_Comm_GereaChei_B2B_Insert 'pelmardoxi' , 'POS 일반소비자', '', '', '', '', '', "
                        "'0', '', '', '2026-12-12' ,''"),
              s.end());
    EXPECT_EQ(G_PosGereaCheCode, "C0777");
    EXPECT_TRUE(Ran("'금일판매금액0시'"));
}

TEST_F(SaleTest, AWalkInCustomerThatCannotBeCreatedIsToldAndEndsTheStartUp) {
    ScriptCompany();
    fake.On("'POS용거래처'").Rows({"code"}, {});
    // The insert runs without an error but returns no code. That counts as a failure too, as there
    // would be no customer to book sales on.
    fake.On("Moriq_Sp_Comm_GereaChei_B2B_Insert").Rows({"code"}, {});
    ui->Answer(forms::vbOK, "POS 일반소비자 거래처를 만들지 못했습니다.");
    ui->Answer(forms::vbOK, kStopped);
    EXPECT_EQ(StartUpEnd(), kStartUpFailedExit);
    EXPECT_EQ(G_PosGereaCheCode, "");
    // The closing quote is left out on purpose, so that this covers both forms of the mode, the
    // one ending in 0시 and the one ending in -시.
    EXPECT_FALSE(Ran("'금일판매금액"));
    EXPECT_EQ(fake.OpenSessions(), 0);
    ui->Verify();
}

TEST_F(SaleTest, AFailingTodaysSalesIsShownAndTheStartUpGoesOn) {
    test_support::DebugLog log;
    Company c;
    // Version 3 has one more step after today's sales. Without it nothing would follow the failing
    // query to show that the start-up went on.
    c.posVer = "3";
    ScriptCompany(c);
    fake.On("'금일판매금액0시'").Fail(1205, "deadlock victim");
    ui->Answer(forms::vbOK, std::string(foundation_text::kWorkFailed) + " (오류번호 1205)");
    sale().Show();
    // A total that could not be read shows as 0, and the cashier has been told of the error.
    EXPECT_EQ(sale().LblTodaySum.Caption(), "0");
    EXPECT_TRUE(Ran("sp_POS_CASH_BANK_Check"));
    EXPECT_TRUE(log.Holds("deadlock victim")) << log.Text();
    ui->Verify();
}

TEST_F(SaleTest, TodaysSalesFollowTheClosingTimeAndHideWhenTheSettingsSaySo) {
    ScriptCompany({}, SettingsRow().Set("meachulTodayView", "N"));
    // A closing time that starts with a minus sign selects the other mode for today's sales, the
    // one ending in -시.
    fake.On("'마감시간'").Rows({"close_time"}, {{"-1:00"}});
    // A NULL sum must appear as 0 and not as an empty caption.
    fake.On("'금일판매금액-시'").Rows({"amount"}, {{db::Null}});
    sale().Show();
    EXPECT_TRUE(Ran("'금일판매금액-시'"));
    EXPECT_FALSE(Ran("'금일판매금액0시'"));
    EXPECT_EQ(sale().LblTodaySum.Caption(), "0");
    // The setting hides the total but does not save the query: the statement has run and the
    // caption is filled in.
    EXPECT_FALSE(sale().LblTodaySum.Visible());
    EXPECT_FALSE(sale().lblTodaySum_blank.Visible());
}

TEST_F(SaleTest, OneCompanyGetsTheSmallWindowInItsExactSpelling) {
    for (const char* company : {"zuvuzzuvz", "ZUVUZZUVZ"}) {
        // Both spellings run in one test, so the globals and the headless screen are set up anew
        // before each, and the script after them. Otherwise the second pass would start from what
        // the first one left.
        ResetFoundationGlobals();
        forms::headless::Install();
        ScriptCompany();
        // The session query answers for the test-mode company; the window
        // size depends on G_AdminCode, set here through the login hook.
        G_ShowCommTestButtonHook = [company] { G_AdminCode = company; };
        sale().Show();
        // Only the lower-case spelling gets 800 x 600 pixels, which is 12000 x 9000 twips. The
        // upper-case one keeps the usual 15360 x 11520.
        const bool small = std::string(company) == "zuvuzzuvz";
        EXPECT_EQ(sale().Width(), (small ? 800 : 1024) * 15) << company;
        EXPECT_EQ(sale().Height(), (small ? 600 : 768) * 15) << company;
    }
}

// An error no step handles: its description and the end in one box.
TEST_F(SaleTest, AFailingMachineCheckIsToldEndsTheProgramAndClosesItsConnection) {
    ScriptCompany();
    fake.On("Cominfo_T_MacAddress").Fail(208, "Invalid object name 'Cominfo_T_MacAddress'");
    // One box holds both lines, and here the cashier sees the driver's own text, whereas the steps
    // that handle their errors show a Korean message with the number.
    ui->Answer(forms::vbOK, "Invalid object name 'Cominfo_T_MacAddress'\r\n" + kStopped);
    EXPECT_EQ(StartUpEnd(), kStartUpFailedExit);
    EXPECT_EQ(ui->Boxes().size(), 1u);
    EXPECT_FALSE(Ran("Sp_POS_Select"));
    EXPECT_EQ(fake.OpenSessions(), 0);
    ui->Verify();
}

TEST_F(SaleTest, CodesAndNamesStayPairedWhateverTheyHold) {
    ScriptCompany();
    // The caret stands inside a name here and inside a code below. If the lists were ever joined
    // and split at that character, every later pair would move by one.
    fake.On("'사용매장'").Rows({"Sale_Place_Code", "Sale_Place_Name"}, {{"S01", "본점^1층"}, {"S02", "강남점"}});
    fake.On("'사용창고'").Rows({"CHANGGO_CODE", "CHANGGO_NAME"}, {{"W^1", "창고 ^A"}, {"W02", "보조창고"}});
    sale().Show();
    EXPECT_EQ(G_SalePlaceNames, (std::vector<std::string>{"", "본점^1층", "강남점"}));
    EXPECT_EQ(G_ChangGoCodes, (std::vector<std::string>{"", "W^1", "W02"}));
    EXPECT_EQ(sale().LblSalePlaceMain.Caption(), "본점^1층");
    // W02 comes after the code with the caret, so its name is found only if that row still counts
    // as one entry.
    EXPECT_EQ(sale().LblChangGoMain.Caption(), "보조창고");
}

TEST_F(SaleTest, ALauncherLoginKeepsTheTestModeButtonsHidden) {
    // An empty command line, a number in the registry and a row in log_History together make up
    // this login. All three must be in place before Show, which runs the login.
    sys::SetCommand("");
    sys::Registry(dir.path() / "registry.ini").WriteString("Software\\Moriq_POS\\Server_Ver_POS", "Num", "2026:12:12:77");
    fake.On("from log_History").Rows({"LogNum", "admin_code", "login_id"}, {{"x", "ACME", "kim"}});
    ScriptCompany();
    sale().Show();
    // The label shows the user of the session query and not the login_id of the history row, while
    // the company code below does come from that row.
    EXPECT_EQ(sale().LblAdminCode.Caption(), "u01");
    EXPECT_NE(CompanyStatements().at(0).find("@Admin_Code   = 'ACME'"), std::string::npos);
    EXPECT_FALSE(sale().btnTirlo.Visible());
    EXPECT_FALSE(sale().btnOpenCommTest.Visible());
}

TEST_F(SaleTest, AFailedLoginEndsTheProgramThroughItsOneEnd) {
    // No session row: the login ends the program. With the program's own
    // end installed, ports and connections close and every form goes.
    fake.On("from  Cominfo_M M").Rows({"User_ID"}, {});
    // With this end installed the program's end arrives as forms::ProgramEnded, which is why the
    // test has its own catch and does not use StartUpEnd.
    InstallPosProgramEnd();
    // Opened by hand, because the failed login comes before the step that would open the printer
    // port. The end must close it all the same.
    sale().MSComm2.SetCommPort(kPrinterComPort);
    sale().MSComm2.SetPortOpen(true);
    try {
        sale().Show();
        // Reached only if Show returns. Without this line a login that wrongly went through would
        // skip the check of the exit code in silence.
        ADD_FAILURE() << "the program did not end";
    } catch (const forms::ProgramEnded& e) {
        EXPECT_EQ(e.code, kStartUpFailedExit);
    }
    EXPECT_FALSE(sale().IsLoaded());
    EXPECT_FALSE(sale().MSComm2.PortOpen());
    EXPECT_FALSE(G_AdoManage.IsOpen());
    EXPECT_EQ(ui->EndedWith(), kStartUpFailedExit);
}

}  // namespace
}  // namespace sale_test
