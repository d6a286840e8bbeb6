// The two till screens: the pad, the float lookup, the posting of an entry
// and the older float's writes, with the exact statements.
#include <gtest/gtest.h>

#include "pos/foundation/foundation_messages.h"
#include "pos/reports/frm_sijea.h"
#include "pos/reports/frm_sijea_texts.h"
#include "pos/sale/sale_messages.h"
#include "pos/sale/screen_hooks.h"
#include "reports_fixture.h"
#include "tests/support/debug_log.h"

namespace reports_test {
namespace {

using reports::Frm_SiJea;
using reports::Frm_SiJea_Old;

// The fake matches statements by their text, so the uneven spaces belong to the key and must
// follow the statement that the screen sends.
const char* const kFloatByName =
    "Select isnull(PosSijeainfo, 0) From Comm_Pos_Info  Where admin_code='A1' and        salePlaceCode='S01' ";

// The pad works on the number, not on the text: commas are dropped and a lone 0 is replaced
// instead of kept in front. A sixteenth 9 exceeds the 15 significant digits shown, so the result
// is rounded and appears as 1e+16.
TEST(TillPad, KeysAndBackSpaceAsTheCashierSeesThem) {
    struct Case {
        std::string text, key, expected;
    };
    for (const Case& c : {Case{"100,000", "5", "1000005"}, Case{"0", "5", "5"}, Case{"5", "00", "500"},
                          Case{"", "7", "7"}, Case{"1,234", "00", "123400"}, Case{"999999999999999", "9", "1e+16"}})
        EXPECT_EQ(reports::TillPadAppend(c.text, c.key), c.expected) << c.text << " + " << c.key;
    // Removing the last remaining digit leaves 0, but an empty text stays empty. The key is unused
    // in these cases.
    for (const Case& c : {Case{"7", "", "0"}, Case{"0", "", "0"}, Case{"1234", "", "123"}, Case{"", "", ""}})
        EXPECT_EQ(reports::TillPadBack(c.text), c.expected) << c.text;
}

// Thousands commas and surrounding spaces are accepted, so 50,000 gives 50000. A sign, a fraction,
// letters after the digits or an empty text give no value at all rather than a partly read number.
TEST(TillPad, OlderFloatAmountIsAWholeNumberNotBelowZero) {
    struct Case {
        std::string text;
        std::optional<long long> expected;
    };
    for (const Case& c :
         {Case{"50,000", 50000}, Case{"0", 0}, Case{" 7 ", 7}, Case{"abc", std::nullopt}, Case{"-5", std::nullopt},
          Case{"1.5", std::nullopt}, Case{"", std::nullopt}, Case{"10만", std::nullopt}})
        EXPECT_EQ(reports::TillFloatAmount(c.text), c.expected) << c.text;
}

// The store and user the sale screen's till button hands over.
const TillRequest kHandOff{"S01", "본점", "u1 ", "홍길동"};

// Adds the cash account and customer codes that a posting needs to the common set-up. The quotes
// in B'01 and kim'o are there to show that values are doubled before they enter a statement.
class TillTest : public ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        G_CashBankCode = "B'01";
        G_PosGereaCheCode = "G01";
        G_LoginID = "kim'o";
    }
    // Shows the till screen with the sale screen's hand-off; `work` acts in it.
    template <class F>
    bool Run(const std::string& form, const std::function<void(F&)>& work) {
        // Tells the caller whether the form was still loaded when work had finished, that is,
        // whether the action under test closed it.
        bool open = false;
        ui->OnModal<F>(form, [&](F& d) {
            work(d);
            open = d.IsLoaded();
            // A form that is still open must be closed here, or the modal Show below would not
            // return.
            if (open) forms::user::Click(d.BtnClose);
        });
        // The forms are shared instances that take the request while loading, so it is handed over
        // anew before each Show.
        forms::Instance<F>().Request = kHandOff;
        forms::Instance<F>().Show(forms::vbModal);
        return open;
    }
};

// A float found in the settings preselects the deposit and fills in the amount. The cashier then
// just saves, and the screen closes itself after the posting.
TEST_F(TillTest, TheFloatFoundChoosesTheDepositAndPostsItWithEveryValueQuoted) {
    fake.On(kFloatByName).Rows({"c"}, {{100000}});
    fake.On("Moriq_Sp_Acct_Account_Insert").Rows({"KL_No"}, {{"KL-0007"}});
    ui->Answer(forms::vbOK);
    const bool open = Run<Frm_SiJea>("Frm_SiJea", [&](Frm_SiJea& d) {
        EXPECT_TRUE(d.Opt1.Value());
        EXPECT_EQ(d.TxtCal.Text(), "100,000");
        // The request is used up by loading, so a later Show without a new one cannot reuse the
        // old store and user.
        EXPECT_FALSE(d.Request);
        forms::user::Click(d.BtnSave);
    });
    EXPECT_FALSE(open);
    const auto calls = Sql("Moriq_Sp_Acct_Account_Insert");
    ASSERT_EQ(calls.size(), 1u);
    // The displayed 100,000 is sent as the bare number 100000, a deposit carries the kind C, and
    // both quoted codes arrive doubled.
    EXPECT_EQ(calls[0],
              " Moriq_Sp_Acct_Account_Insert 'A1','2026-12-12','B','B''01','10100','C','G01','POS 일반소비자','','',"
              "'POS 당일 시재 입금','',100000,'','','','kim''o'");
    EXPECT_EQ(ui->Boxes().back().prompt, "경리번호:KL-0007 로 시제처리가 완료되었습니다.");
    EXPECT_EQ(ui->Boxes().back().title, "시제처리완료");
}

TEST_F(TillTest, AWithdrawalTakesItsCaptionAndTheKindD) {
    // The column is there but no row is, so no voucher number comes back. The statement has been
    // sent, yet the cashier is told that the posting failed.
    fake.On("Moriq_Sp_Acct_Account_Insert").Rows({"KL_No"});
    ui->Answer(forms::vbOK);
    Run<Frm_SiJea>("Frm_SiJea", [&](Frm_SiJea& d) {
        // No float is scripted here, so the amount starts at 0 and no kind is preselected.
        EXPECT_EQ(d.TxtCal.Text(), "0");
        EXPECT_FALSE(d.ChosenKind());
        forms::user::Click(d.Opt4);
        // Key 3 replaces the 0 and key 00 is appended, which gives the 300 in the statement.
        forms::user::Click(d.Btn3);
        forms::user::Click(d.Btn00);
        forms::user::Click(d.BtnSave);
    });
    const auto calls = Sql("Moriq_Sp_Acct_Account_Insert");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].find("'D','G01','POS 일반소비자','','','POS 당일 시재 출금 (식대)','',300,'','','','kim''o'"),
              std::string::npos)
        << calls[0];
    EXPECT_EQ(ui->Boxes().back().prompt, till::kPostFailed);
}

// The refusal leaves the typed amount in place, so the cashier can choose a kind and save again
// without retyping.
TEST_F(TillTest, SavingWithoutAKindIsRefusedAndTheScreenStays) {
    const bool open = Run<Frm_SiJea>("Frm_SiJea", [&](Frm_SiJea& d) {
        forms::user::Click(d.Btn5);
        forms::user::Click(d.BtnSave);
        EXPECT_EQ(d.TxtCal.Text(), "5");
    });
    EXPECT_TRUE(open);
    EXPECT_TRUE(Sql("Moriq_Sp_Acct_Account_Insert").empty());
    EXPECT_EQ(Prompts(), std::vector<std::string>{till::kNoKind});
}

// An amount beyond what the till's numbers hold is told as the number boxes
// tell it; the runtime's "Overflow" goes to the log, and nothing is posted.
TEST_F(TillTest, AnAmountTooLargeIsToldAsTheNumberBoxesTellItAndNothingIsPosted) {
    test_support::DebugLog log;
    const bool open = Run<Frm_SiJea>("Frm_SiJea", [&](Frm_SiJea& d) {
        forms::user::Click(d.Opt1);
        // 3,000,000,000 lies above 2,147,483,647, the largest signed 32-bit number. The text is
        // set directly instead of through the pad.
        forms::user::SetText(d.TxtCal, "3,000,000,000");
        forms::user::Click(d.BtnSave);
    });
    EXPECT_TRUE(open);
    EXPECT_TRUE(Sql("Moriq_Sp_Acct_Account_Insert").empty());
    EXPECT_EQ(Prompts(), std::vector<std::string>{sale_text::kNumberTooLarge});
    EXPECT_TRUE(log.Holds("Overflow")) << log.Text();
}

TEST_F(TillTest, NoCashAccountIsRefused) {
    // The account is emptied after SetUp has filled it. The amount is still 0 at this point, and
    // the missing account is nevertheless the one thing reported.
    G_CashBankCode.clear();
    const bool open = Run<Frm_SiJea>("Frm_SiJea", [&](Frm_SiJea& d) {
        forms::user::Click(d.Opt2);
        forms::user::Click(d.BtnSave);
    });
    EXPECT_TRUE(open);
    EXPECT_TRUE(Sql("Moriq_Sp_Acct_Account_Insert").empty());
    EXPECT_EQ(Prompts(), std::vector<std::string>{till::kNoCashAccount});
}

TEST_F(TillTest, EnterAsksAndNoKeepsTheScreen) {
    // Enter asks before saving, unlike a click on the save button. No ends it there: the single
    // box shows that not even the check for a missing kind has run.
    ui->Answer(forms::vbNo);
    const bool open = Run<Frm_SiJea>("Frm_SiJea", [&](Frm_SiJea& d) {
        forms::user::Press(forms::vbKeyNumpad0 + 4);
        forms::user::Press(forms::vbKeyReturn);
        EXPECT_EQ(d.TxtCal.Text(), "4");
    });
    EXPECT_TRUE(open);
    ASSERT_EQ(ui->Boxes().size(), 1u);
    EXPECT_EQ(ui->Boxes()[0].title, "시제저장");
}

TEST_F(TillTest, EmptyHandOffIsToldAndCloses) {
    ui->Answer(forms::vbOK);
    // The handler runs only if the form really becomes modal. A form without a request has to
    // close during loading, so reaching the handler is a failure.
    ui->OnModal<Frm_SiJea>("Frm_SiJea", [&](Frm_SiJea&) { ADD_FAILURE() << "should have closed"; });
    // The shared instance is cleared explicitly so that the test does not depend on what an
    // earlier one left behind.
    forms::Instance<Frm_SiJea>().Request.reset();
    forms::Instance<Frm_SiJea>().Show(forms::vbModal);
    EXPECT_EQ(Prompts(), std::vector<std::string>{till::kHandOffMissing});
}

// A store or user name holding ";" is shown whole on both screens.
TEST_F(TillTest, NamesHoldingASemicolonAreShownWhole) {
    const TillRequest request{"S01", "본점;1층", "u1 ", "홍;길동"};
    // The store code sits in the label's tag and the name in its caption. The fields arrive
    // separately in the request, so a semicolon in a name must not cut it short or shift the next
    // field.
    ui->OnModal<Frm_SiJea_Old>("Frm_SiJea_Old", [&](Frm_SiJea_Old& d) {
        EXPECT_EQ(d.LblPosCode.Tag(), "S01");
        EXPECT_EQ(d.LblPosCode.Caption(), "본점;1층");
        EXPECT_EQ(d.LblUSerid.Caption(), "u1 ");
        EXPECT_EQ(d.LblUserName.Caption(), "홍;길동");
        forms::user::Click(d.BtnClose);
    });
    forms::Instance<Frm_SiJea_Old>().Request = request;
    forms::Instance<Frm_SiJea_Old>().Show(forms::vbModal);
    ui->OnModal<Frm_SiJea>("Frm_SiJea", [&](Frm_SiJea& d) {
        EXPECT_EQ(d.LblPosCode.Tag(), "S01");
        EXPECT_EQ(d.LblPosCode.Caption(), "본점;1층");
        forms::user::Click(d.BtnClose);
    });
    forms::Instance<Frm_SiJea>().Request = request;
    forms::Instance<Frm_SiJea>().Show(forms::vbModal);
    ui->Verify();
}

TEST_F(TillTest, OlderFloatWithSettingsRowsUpdatesTheDayAndTheSettings) {
    fake.On(kFloatByName).Rows({"c"}, {{30000}});
    // The count decides how the amount is written: with settings rows present the screen updates,
    // with a count of 0 it inserts the day row.
    fake.On("Select count(admin_code)").Rows({"n"}, {{2}});
    fake.On("Update Comm_Pos_SiJea").Rows({});
    const bool open = Run<Frm_SiJea_Old>("Frm_SiJea_Old", [&](Frm_SiJea_Old& d) {
        EXPECT_EQ(d.TxtSamt.Text(), "30,000");
        EXPECT_EQ(d.LblUSerid.Caption(), "u1 ");
        d.TxtSamt.SetText("50,000");
        forms::user::Click(d.BtnSave);
    });
    EXPECT_FALSE(open);
    EXPECT_EQ(Sql("Select count")[0],
              "Select count(admin_code) From Comm_Pos_Info  Where admin_code='A1' and        salePlaceCode='S01' ");
    const auto writes = Sql("Update");
    // Both updates travel in one statement text, separated by a semicolon, so a single call is
    // recorded for the two tables. The amount typed as 50,000 is written as 50000.
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0],
              "Update Comm_Pos_SiJea Set S_Amt = '50000'  Where     ADmin_Code = 'A1' and           Sale_Place_Code = "
              "'S01' and            in_date     = '2026-12-12'; Update Comm_Pos_Info Set PosSijeaInfo='50000'  Where  "
              "   admin_code='A1' and            SalePlaceCode = 'S01' ");
    EXPECT_TRUE(Sql("Insert").empty());
}

TEST_F(TillTest, OlderFloatWithoutSettingsRowsInsertsTheDayRow) {
    fake.On("Select count(admin_code)").Rows({"n"}, {{0}});
    fake.On("Insert into COMM_POS_SIJEA").Rows({});
    Run<Frm_SiJea_Old>("Frm_SiJea_Old", [&](Frm_SiJea_Old& d) {
        EXPECT_EQ(d.TxtSamt.Text(), "0");
        // An emptied box is saved as 0 here, although TillFloatAmount itself gives no value for an
        // empty text.
        d.TxtSamt.SetText("");
        forms::user::Click(d.BtnSave);
    });
    const auto writes = Sql("Insert");
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0],
              "Insert into COMM_POS_SIJEA(admin_code, Sale_Place_code , in_date, S_Amt , stts) values(  'A1', 'S01' ,"
              " '2026-12-12', '0' , '0')");
}

// The amount is checked before the settings rows are counted, so a refused amount leaves the
// database without any count query. The boxes are answered by the automatic OK of the fixture.
TEST_F(TillTest, OlderFloatRefusesAnAmountThatIsNoWholeNumber) {
    for (const std::string bad : {"abc", "-5", "1.5"}) {
        const bool open = Run<Frm_SiJea_Old>("Frm_SiJea_Old", [&](Frm_SiJea_Old& d) {
            d.TxtSamt.SetText(bad);
            forms::user::Click(d.BtnSave);
        });
        EXPECT_TRUE(open) << bad;
    }
    EXPECT_TRUE(Sql("Select count").empty());
    EXPECT_EQ(Prompts(), (std::vector<std::string>{till::kBadAmount, till::kBadAmount, till::kBadAmount}));
}

TEST_F(TillTest, TheSaleScreensHookShowsTheRealScreens) {
    // Connects the sale screen's hooks to the real forms, so ShowSiJeaOld below opens the form
    // without the sale code knowing it.
    InstallTillScreens();
    bool shown = false;
    ui->OnModal<Frm_SiJea_Old>("Frm_SiJea_Old", [&](Frm_SiJea_Old& d) {
        shown = true;
        forms::user::Click(d.BtnClose);
    });
    ShowSiJeaOld(kHandOff);
    EXPECT_TRUE(shown);
    // The hooks are process-wide pointers and are cleared so that later tests do not start with
    // them installed.
    G_ShowSiJea = nullptr;
    G_ShowSiJeaOld = nullptr;
}

}  // namespace
}  // namespace reports_test

namespace reports_test {
namespace {

// Escape and Alt+X close the screen, while Delete and BackSpace both remove the last digit: 1 and
// 2 typed give 12, and one key press leaves 1.
TEST_F(TillTest, KeysOfTheTillScreen) {
    struct Case {
        int key, shift;
        bool stillOpen;
        std::string text;
    };
    for (const Case& c : {Case{forms::vbKeyEscape, 0, false, ""}, Case{forms::vbKeyX, forms::vbAltMask, false, ""},
                          Case{forms::vbKeyDelete, 0, true, "1"}, Case{forms::vbKeyBack, 0, true, "1"}}) {
        std::string text;
        bool open = true;
        ui->OnModal<Frm_SiJea>("Frm_SiJea", [&](Frm_SiJea& d) {
            forms::user::Press(forms::vbKeyNumpad0 + 1);
            forms::user::Press(forms::vbKeyNumpad0 + 2);
            forms::user::Press(c.key, c.shift);
            text = d.TxtCal.Text();
            open = d.IsLoaded();
            if (open) forms::user::Click(d.BtnClose);
        });
        forms::Instance<Frm_SiJea>().Request = kHandOff;
        forms::Instance<Frm_SiJea>().Show(forms::vbModal);
        EXPECT_EQ(open, c.stillOpen) << c.key;
        // After a closing key the text is not compared, since the form is no longer loaded.
        if (c.stillOpen) {
            EXPECT_EQ(text, c.text) << c.key;
        }
    }
    EXPECT_TRUE(Sql("Moriq_Sp_Acct_Account_Insert").empty());
}

TEST_F(TillTest, AFloatLookupErrorIsShownAndTheScreenStaysUsable) {
    test_support::DebugLog log;
    // The fragment is shorter than the full statement, so the lookup fails whatever its exact
    // spacing.
    fake.On("From Comm_Pos_Info").Fail(db::kErrErrorsInCommand, "no such column");
    // A failed lookup leaves 100,000 in the box, whereas the insert test, which scripts no float,
    // sees 0.
    const bool open =
        Run<Frm_SiJea_Old>("Frm_SiJea_Old", [&](Frm_SiJea_Old& d) { EXPECT_EQ(d.TxtSamt.Text(), "100,000"); });
    EXPECT_TRUE(open);
    EXPECT_EQ(Prompts(),
              std::vector<std::string>{std::string(foundation_text::kDatabaseFailed) + " (오류번호 -2147217900)"});
    EXPECT_TRUE(log.Holds("no such column")) << log.Text();
    // The session opened for the lookup must be closed on the error path as well.
    EXPECT_EQ(fake.OpenSessions(), 0);
}

}  // namespace
}  // namespace reports_test
