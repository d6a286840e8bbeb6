// The settings screen as a user meets it: the hand-off, the lists, the user
// switch, the keys, and the settings values after every way of closing.
#include "platform/db/error.h"
#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"
#include "pos/foundation/foundation_messages.h"
#include "tests/pos/settings/settings_fixture.h"
#include "tests/support/debug_log.h"

namespace settings_test {
namespace {

using forms::user::Click;
using forms::user::Press;
using forms::user::SelectItem;

// The values a user switch hands over and the restore takes back.
struct Values {
    std::string cardIP, panDanGu, salePlace, pointLocation, pointSearchUrl;
    static Values Now() { return {G_CardIP, G_Pos_PanDanGu, G_SalePlaceCode, G_PointLocation, G_PointSearchUrl}; }
    // The defaulted comparison goes through all members, so a field added here takes part by
    // itself. PrintTo and the two constants below need it added by hand.
    bool operator==(const Values&) const = default;
};
void PrintTo(const Values& v, std::ostream* os) {
    *os << v.cardIP << "|" << v.panDanGu << "|" << v.salePlace << "|" << v.pointLocation << "|" << v.pointSearchUrl;
}
const Values kLoggedIn{"10.0.0.9", "2", "S01", "0", "http://p/"};
// Differs from kLoggedIn in all five fields, so no single value can stay behind from the other
// user without the comparison failing.
const Values kOther{"10.0.0.77", "5", "S02", "1", "http://other-p/"};

class ScreenTest : public SettingsTest {
public:
    // Public because the close actions in the table are free lambdas, which cannot reach the
    // protected ui member.
    forms::headless::Headless& Ui() { return *ui; }

protected:
    // Shows the screen modally; `drive` acts in it and must close it.
    void ShowDriven(std::function<void(Frm_Posinfo&)> drive) {
        ui->OnModal<Frm_Posinfo>("Frm_Posinfo", std::move(drive));
        screen().Show(forms::vbModal);
        // Fails if the handler left the form loaded.
        EXPECT_FALSE(screen().IsLoaded());
    }
};

// Checks are made inside the handler because the controls hold the loaded user only while the form
// is open.
TEST_F(ScreenTest, FirstOpeningShowsTheHandedUserAndConsumesTheHandOff) {
    ScriptCompany();
    ShowDriven([&](Frm_Posinfo& f) {
        EXPECT_FALSE(forms::Instance<Frm_Posinfo>().Request);
        EXPECT_EQ(f.LblAdminID.Caption(), "u01");
        EXPECT_EQ(f.LblAdminName.Caption(), "김철수");
        EXPECT_EQ(f.LblSalePlaceName.Caption(), "본점");
        EXPECT_FALSE(f.LblAdminID.Visible());
        EXPECT_EQ(f.CboUserID.Text(), "u01");
        EXPECT_EQ(G_PosUserIDs, (std::vector<std::string>{"u01", "u02"}));
        EXPECT_EQ(G_PosUserNames, (std::vector<std::string>{"김철수", "이영희"}));
        EXPECT_EQ(f.CboPanDanGu.ListCount(), 6);
        EXPECT_TRUE(f.KeyPreview());
        // Set by the load, not editable here.
        EXPECT_FALSE(f.ChkB17.Enabled());
        EXPECT_FALSE(f.ChkServeYN.Enabled());
        EXPECT_FALSE(f.cboMaH.Enabled());
        EXPECT_FALSE(f.Chk_Point_Gubun.Enabled());
        EXPECT_FALSE(f.chk14.Visible());
        // The user list's own selection during the load is no user switch.
        EXPECT_EQ(Statements("From Cominfo_T Where Com_Code=").size(), 1u);
        Click(f.BtnClose);
    });
    EXPECT_EQ(forms::Instance<Frm_Sale>().Skin_Main.Skinned().back(), "Frm_Posinfo");
}

TEST_F(ScreenTest, FirstOpeningWhoseUserRowFailsLeavesItToTheCaller) {
    ScriptCompany();
    // Both fragments must occur in a statement, so only the read of u01's own row is refused.
    fake.OnAll({"From Cominfo_T Where Com_Code=", "User_ID='u01'"}).Fail(db::kErrErrorsInCommand, "manage db refused");
    // The sale screen's settings button owns this failure (it ends the program).
    EXPECT_THROW(screen().Show(forms::vbModal), vb::Error);
    EXPECT_FALSE(G_AdoManage.IsOpen());
    // The user row is read before the settings record, so a failure there stops the load without
    // touching the settings table.
    EXPECT_TRUE(Statements("from Comm_Pos_info").empty());
}

TEST_F(ScreenTest, PointsBoxesStayEditableForOneCompanyInAnyCase) {
    ScriptCompany();
    // For the fixture's usual company the first of these boxes is disabled, as the first-opening
    // test shows. The code is written in mixed case because the comparison ignores case.
    G_AdminCode = "LutaVerco";
    ShowDriven([&](Frm_Posinfo& f) {
        EXPECT_TRUE(f.Chk_Point_Gubun.Enabled());
        EXPECT_TRUE(f.Chk_Point_Location.Enabled());
        Click(f.BtnClose);
    });
}

// A store or user name holding ";" is shown whole, and the fields after it
// stay where they belong.
TEST_F(ScreenTest, NamesHoldingASemicolonAreShownWhole) {
    ScriptCompany();
    // Code and name travel in separate members of the request, so no separator inside a name can
    // shift the fields that follow.
    screen().Request = PosinfoRequest{"S01", "본점;1층", "u01", "김;철수"};
    ShowDriven([&](Frm_Posinfo& f) {
        EXPECT_EQ(f.LblSalePlaceCode.Caption(), "S01");
        EXPECT_EQ(f.LblSalePlaceName.Caption(), "본점;1층");
        EXPECT_EQ(f.LblAdminID.Caption(), "u01");
        EXPECT_EQ(f.LblAdminName.Caption(), "김;철수");
        Click(f.BtnClose);
    });
}

TEST_F(ScreenTest, EmptyHandOffLoadsNothingAndStillCloses) {
    ScriptCompany();
    // With no request there is no store or user to load. The form still opens, tells the user, and
    // reads no settings record.
    forms::Instance<Frm_Posinfo>().Request.reset();
    ShowDriven([&](Frm_Posinfo&) {
        EXPECT_TRUE(Shown("매장이 선택되어 있지 않아서 환경설정을 진행할 수 없습니다. 한번 더 확인하세요."));
        EXPECT_TRUE(Statements("from Comm_Pos_info").empty());
        Press(forms::vbKeyX, forms::vbAltMask);
    });
    EXPECT_EQ(Values::Now(), kLoggedIn);  // closing still puts the logged-in user's values in force
}

TEST_F(ScreenTest, NamesWithACaretStayOneEntry) {
    ScriptCompany();
    // The caret sits inside the store name, so a list that was joined and split on that character
    // would gain an extra entry.
    fake.On("FROM    Comm_Sale_Place_M")
        .Rows({"SALE_PLACE_CODE", "SALE_PLACE_NAME"}, {{"S01", "본점^1층"}, {"S02", "강남점"}});
    forms::Instance<Frm_Posinfo>().Request = PosinfoRequest{"S01", "본점^1층", "u01", "김철수"};
    ShowDriven([&](Frm_Posinfo& f) {
        EXPECT_EQ(f.CboSalePlace.ListCount(), 3);
        // The code list runs parallel to the combo box, with a blank code for the placeholder at
        // index 0. An index into one is an index into the other, which is why their sizes must
        // agree: 3 and 3.
        EXPECT_EQ(f.SalePlaceCodeList, (std::vector<std::string>{" ", "S01", "S02"}));
        EXPECT_EQ(f.CboSalePlace.Text(), "본점^1층");
        EXPECT_EQ(f.CboChangGo.Text(), "보조창고");
        Click(f.BtnClose);
    });
}

TEST_F(ScreenTest, PickingAnotherUserShowsThatUsersRecord) {
    ScriptCompany();
    ShowDriven([&](Frm_Posinfo& f) {
        // Index 1 is u02. The switch replaces the labels, the lists and the record in one step,
        // and the checks below take one or more from each.
        SelectItem(f.CboUserID, 1);
        EXPECT_EQ(f.LblAdminID.Caption(), "u02");
        EXPECT_EQ(f.LblAdminName.Caption(), "이영희");
        EXPECT_EQ(f.LblSalePlaceCode.Caption(), "S02");
        EXPECT_EQ(f.LblSalePlaceName.Caption(), "강남점");
        // The form's own note of whose record is on display, separate from the label captions.
        EXPECT_EQ(f.Shown.userId, "u02");
        EXPECT_EQ(f.CboSalePlace.Text(), "강남점");
        EXPECT_EQ(f.CboChangGo.Text(), "강남창고");
        EXPECT_EQ(f.CboPanDanGu.Text(), "권장소비자가");
        EXPECT_EQ(f.TxtCardIP.Text(), "10.0.0.77");
        EXPECT_EQ(f.chkPointYN.Value(), 1);
        EXPECT_EQ(Values::Now(), kOther);  // the shown user's values while the screen is open
        // A switch must not leave a request behind, or the next opening would start from it.
        EXPECT_FALSE(forms::Instance<Frm_Posinfo>().Request);
        Click(f.BtnClose);
    });
    EXPECT_EQ(Values::Now(), kLoggedIn);
}

// One way of leaving the screen after another user was shown. The restore has to run for each,
// whether the close comes from a button, a key or code.
struct CloseCase {
    const char* name;
    std::function<void(ScreenTest&, Frm_Posinfo&)> close;
    // When set, u01's record has an empty receipt name, so the load takes the header from the
    // company record and closing asks to save first.
    bool headerFromCompany = false;
};

class RestoreOnClose : public ScreenTest, public ::testing::WithParamInterface<CloseCase> {};
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

TEST_P(RestoreOnClose, LoggedInUsersValuesAreBack) {
    const CloseCase& c = GetParam();
    Row own;
    if (c.headerFromCompany) own.Set("GNAME", "");
    ScriptCompany(own);
    ShowDriven([&](Frm_Posinfo& f) {
        // Switching first puts the other user's values in force; otherwise the final comparison
        // would hold even without a restore.
        SelectItem(f.CboUserID, 1);
        // A fatal failure inside the handler leaves only the handler, not the test. The form then
        // stays open and ShowDriven reports that as well.
        ASSERT_EQ(Values::Now(), kOther);
        c.close(*this, f);
    });
    EXPECT_EQ(Values::Now(), kLoggedIn) << c.name;
    const auto loads = Statements("from Comm_Pos_info");
    // The last settings read is for u01, so the restore loads the record again from the database
    // instead of relying on a kept copy.
    EXPECT_NE(loads.back().find("user_id = 'u01'"), std::string::npos);
}

const CloseCase kCloses[] = {
    {"close button", [](ScreenTest&, Frm_Posinfo& f) { Click(f.BtnClose); }},
    {"Alt+X", [](ScreenTest&, Frm_Posinfo&) { Press(forms::vbKeyX, forms::vbAltMask); }},
    {"unloaded by code", [](ScreenTest&, Frm_Posinfo& f) { f.Unload(); }},
    {"save first, then close anyway",
     [](ScreenTest& t, Frm_Posinfo& f) {
         // The header came from the company record of the first load.
         t.Ui().Answer(forms::vbYes, "종료하시기 전에 먼저 저장을 하셔야합니다.");
         // The answer is queued before this click because the question appears while the click is
         // being handled.
         Click(f.BtnClose);
     },
     true},
    {"after saving the other user",
     [](ScreenTest&, Frm_Posinfo& f) {
         // Saving u02 must not make that user's values permanent for the run; the close that
         // follows still restores u01.
         Press(forms::vbKeyS, forms::vbAltMask);
         EXPECT_TRUE(forms::Instance<Frm_Posinfo>().Saved);
         Click(f.BtnClose);
     }},
};
INSTANTIATE_TEST_SUITE_P(Table, RestoreOnClose, ::testing::ValuesIn(kCloses));

TEST_F(ScreenTest, SaveFirstQuestionNoKeepsTheScreenOpen) {
    ScriptCompany(Row().Set("GNAME", ""));
    ShowDriven([&](Frm_Posinfo& f) {
        EXPECT_TRUE(f.HeaderFromCominfo);
        EXPECT_EQ(f.TxtGName.Text(), "본사");
        // No keeps the form open and the header unsaved, so the second click asks again and needs
        // an answer of its own.
        ui->Answer(forms::vbNo);
        Click(f.BtnClose);
        EXPECT_TRUE(f.IsLoaded());
        const auto& box = ui->Boxes().back();
        EXPECT_EQ(box.prompt, "종료하시기 전에 먼저 저장을 하셔야합니다.\r\n\r\n닫으시겠습니까?");
        EXPECT_EQ(box.title, "저장여부");
        EXPECT_EQ(box.buttons, forms::vbYesNo);
        EXPECT_EQ(box.icon, forms::vbInformation);
        ui->Answer(forms::vbYes);
        Click(f.BtnClose);
    });
}

// The save-first question on closing is about a receipt header taken from
// the company record and not yet written into the user's record.
struct HeaderSaveCase {
    const char* name;
    const char* refused;  // statement the database refuses, or nullptr
    bool asked;           // closing asks to save first
};
class HeaderThenClose : public ScreenTest, public ::testing::WithParamInterface<HeaderSaveCase> {};
void PrintTo(const HeaderSaveCase& c, std::ostream* os) { *os << c.name; }

TEST_P(HeaderThenClose, AsksOnlyWhileTheHeaderIsUnsaved) {
    const HeaderSaveCase& c = GetParam();
    ScriptCompany(Row().Set("GNAME", ""));
    // No Once here: the refusal lasts through the whole test, so the header cannot be saved later
    // by another attempt.
    if (c.refused) fake.On(c.refused).Fail(db::kErrErrorsInCommand, "refused");
    ShowDriven([&](Frm_Posinfo& f) {
        ASSERT_TRUE(f.HeaderFromCominfo);
        Click(f.BtnSave);
        // Queued only when a question is expected. An answer nobody asked for would remain and be
        // caught by the check on pending answers at the end.
        if (c.asked) ui->Answer(forms::vbYes, "종료하시기 전에 먼저 저장을 하셔야합니다.");
        Click(f.BtnClose);
    });
    // Comparing with the flag tests both directions: the question must appear in the asked cases
    // and must be absent in the others.
    EXPECT_EQ(Shown("종료하시기 전에 먼저 저장을 하셔야합니다.\r\n\r\n닫으시겠습니까?"), c.asked);
    EXPECT_EQ(ui->PendingAnswers(), 0);
}

// What counts is whether the settings row was committed. In the last case the user's store is
// refused after that commit, so the header is already in the record and closing asks nothing.
const HeaderSaveCase kHeaderSaves[] = {
    {"saved", nullptr, false},
    // The row and the closing time go in together: a refused closing time
    // leaves the header unsaved.
    {"closing time refused", "Update Comm_Sale_Place_M", true},
    {"row refused", "Update Comm_POs_info", true},
    {"saved, user's store refused", "Update Cominfo_T Set sale_place_code", false},
};
INSTANTIATE_TEST_SUITE_P(Table, HeaderThenClose, ::testing::ValuesIn(kHeaderSaves));

// A switch that fails while reading the row of the new user, before any of that user's data is
// shown.
struct SwitchFailure {
    const char* name;
    std::function<void(db::FakeDatabase&)> script;
    std::string message;
    std::string logged = "";  // the driver's text, told in Korean
};
class FailedSwitch : public ScreenTest, public ::testing::WithParamInterface<SwitchFailure> {};
void PrintTo(const SwitchFailure& c, std::ostream* os) { *os << c.name; }

TEST_P(FailedSwitch, ShowsTheErrorAndKeepsThePreviousUser) {
    test_support::DebugLog log;
    ScriptCompany();
    // Runs after ScriptCompany so that its answer takes the place of the normal one for u02.
    GetParam().script(fake);
    ShowDriven([&](Frm_Posinfo& f) {
        const std::string nameBefore = f.TxtGName.Text();
        SelectItem(f.CboUserID, 1);
        EXPECT_EQ(ui->Boxes().back().prompt, GetParam().message);
        if (!GetParam().logged.empty()) {
            EXPECT_TRUE(log.Holds(GetParam().logged)) << log.Text();
        }
        // The list had already moved to u02 when the read failed, so it has to be set back;
        // otherwise it would disagree with the labels and the values in force.
        EXPECT_EQ(f.CboUserID.Text(), "u01");
        EXPECT_EQ(f.LblAdminID.Caption(), "u01");
        EXPECT_EQ(f.TxtGName.Text(), nameBefore);
        EXPECT_FALSE(forms::Instance<Frm_Posinfo>().Request);
        EXPECT_EQ(Values::Now(), kLoggedIn);
        EXPECT_FALSE(G_AdoManage.IsOpen());
        // The list still works: the other user can be picked once reachable.
        fake.OnAll({"From Cominfo_T Where Com_Code=", "User_ID='u02'"})
            .Rows({"sale_place_code", "ChangGo_Code"}, {{"S02", "W11"}});
        SelectItem(f.CboUserID, 1);
        EXPECT_EQ(f.LblAdminID.Caption(), "u02");
        Click(f.BtnClose);
    });
}

// The first case is a query that succeeds with no rows, which has its own message and no driver
// text. The second is a database error, told with its number and logged.
const SwitchFailure kSwitchFailures[] = {
    {"no user row",
     [](db::FakeDatabase& fake) {
         fake.OnAll({"From Cominfo_T Where Com_Code=", "User_ID='u02'"}).Rows({"sale_place_code", "ChangGo_Code"}, {});
     },
     "사용자 u02의 정보를 읽을 수 없습니다."},
    {"query refused",
     [](db::FakeDatabase& fake) {
         fake.OnAll({"From Cominfo_T Where Com_Code=", "User_ID='u02'"})
             .Fail(db::kErrErrorsInCommand, "manage db refused");
     },
     std::string(foundation_text::kDatabaseFailed) + " (오류번호 -2147217900)", "manage db refused"},
};
INSTANTIATE_TEST_SUITE_P(Table, FailedSwitch, ::testing::ValuesIn(kSwitchFailures));

TEST_F(ScreenTest, AUserWhoseRecordCouldNotBeReadIsNotSaved) {
    test_support::DebugLog log;
    ScriptCompany();
    // Only the settings record of u02 is refused. The user row is still readable, so the switch
    // goes ahead and the labels change, unlike in the failed switches above.
    fake.OnAll({"from Comm_Pos_info", "user_id = 'u02'"}).Fail(db::kErrErrorsInCommand, "settings refused");
    ShowDriven([&](Frm_Posinfo& f) {
        SelectItem(f.CboUserID, 1);
        EXPECT_EQ(ui->Boxes().back().prompt, std::string(foundation_text::kDatabaseFailed) + " (오류번호 -2147217900)");
        EXPECT_TRUE(log.Holds("settings refused")) << log.Text();
        EXPECT_EQ(f.LblAdminID.Caption(), "u02");
        // The screen still shows u01's settings: they are not written as u02's,
        // also once the user has chosen a warehouse of u02's store and a
        // price kind in the lists the switch rebuilt.
        SelectItem(f.CboChangGo, 1);
        SelectItem(f.CboPanDanGu, 2);
        fake.ClearLog();
        Click(f.BtnSave);
        EXPECT_EQ(ui->Boxes().back().prompt, "사용자 u02의 환경설정을 읽지 못하여 저장할 수 없습니다.");
        EXPECT_TRUE(fake.Statements().empty());
        EXPECT_FALSE(forms::Instance<Frm_Posinfo>().Saved);
        // Picking the same user again reads the record again.
        fake.OnAll({"from Comm_Pos_info", "user_id = 'u02'"}).Rows(OtherUser().columns, {OtherUser().values});
        // Picking the shown user is normally ignored. Here no record of u02 is on display, so the
        // same pick has to read again.
        SelectItem(f.CboUserID, 1);
        EXPECT_EQ(f.TxtCardIP.Text(), "10.0.0.77");
        // Once a record is shown again the save works.
        SelectItem(f.CboUserID, 0);
        Click(f.BtnSave);
        EXPECT_EQ(ui->Boxes().back().prompt, "환경설정이 저장/적용 되었습니다.");
        // The screen is back on u01, and the row written is u01's, not that of the user whose
        // record failed.
        EXPECT_NE(Statements("Update Comm_POs_info").at(0).find("User_id = 'u01'"), std::string::npos);
        Click(f.BtnClose);
    });
}

TEST_F(ScreenTest, PickingTheShownUserAgainKeepsTheEdits) {
    ScriptCompany();
    ShowDriven([&](Frm_Posinfo& f) {
        f.TxtGName.SetText("새 상호");
        f.TxtGoodsYul.SetText("7");
        // Drops the statements of the opening, so the empty check below covers the repeated pick
        // alone.
        fake.ClearLog();
        SelectItem(f.CboUserID, 0);  // u01, shown already
        EXPECT_EQ(f.TxtGName.Text(), "새 상호");
        EXPECT_EQ(f.TxtGoodsYul.Text(), "7");
        EXPECT_TRUE(Statements("from Comm_Pos_info").empty());
        Click(f.BtnSave);
        EXPECT_NE(Statements("Update Comm_POs_info").at(0).find(" GName = '새 상호', "), std::string::npos);
        Click(f.BtnClose);
    });
}

TEST_F(ScreenTest, EnterMovesToTheNextField) {
    ScriptCompany();
    ShowDriven([&](Frm_Posinfo& f) {
        forms::user::Focus(f.TxtGName);
        Press(forms::vbKeyReturn);
        // The move to the next field is completed by posted events; until they are drained the
        // focus may still be on the first box.
        forms::user::DrainPosted();
        EXPECT_EQ(f.ActiveControl(), &f.TxtGsano);
        Click(f.BtnClose);
    });
}

TEST_F(ScreenTest, CardBoxEnablesTheTerminalFields) {
    // Starts from a record with card use off, so the first click ticks the box and the second
    // clears it again.
    ScriptCompany(Row().Set("CardUSe_YN", "N"));
    ShowDriven([&](Frm_Posinfo& f) {
        EXPECT_FALSE(f.TxtCardIP.Enabled());
        Click(f.ChkCardYN);
        EXPECT_TRUE(f.TxtCardIP.Enabled());
        EXPECT_TRUE(f.ChkServeYN.Enabled());
        // Enabling the field does not reveal it: the terminal address stays masked while it can be
        // edited.
        EXPECT_EQ(f.TxtCardIP.PasswordChar(), "*");
        Click(f.ChkCardYN);
        EXPECT_FALSE(f.TxtCardTermVer.Enabled());
        Click(f.BtnClose);
    });
}

TEST_F(ScreenTest, AStoreWhoseWarehousesCannotBeReadOffersNoWarehouse) {
    test_support::DebugLog log;
    ScriptCompany();
    // The refusal is limited to the warehouses of S02, so the opening with S01 still fills its
    // list normally.
    fake.OnAll({"Comm_Sale_Place_ChangGo", "C.SALE_PLACE_CODE  = 'S02'"})
        .Fail(db::kErrErrorsInCommand, "warehouses refused");
    ShowDriven([&](Frm_Posinfo& f) {
        SelectItem(f.CboSalePlace, 2);
        EXPECT_EQ(ui->Boxes().back().prompt, std::string(foundation_text::kDatabaseFailed) + " (오류번호 -2147217900)");
        EXPECT_TRUE(log.Holds("warehouses refused")) << log.Text();
        // The first store's warehouses are not offered for the second store.
        EXPECT_EQ(f.ChangGoCodeList, (std::vector<std::string>{" "}));
        EXPECT_EQ(f.CboChangGo.Text(), "(창고미지정)");
        fake.ClearLog();
        // Only the placeholder is left and it carries no code, so the save stops at the warehouse
        // check before it sends a statement.
        Click(f.BtnSave);
        EXPECT_EQ(ui->Boxes().back().prompt, "창고선택은 필수사항입니다.");
        EXPECT_TRUE(fake.Statements().empty());
        Click(f.BtnClose);
    });
}

TEST_F(ScreenTest, PickingTheStorePlaceholderKeepsTheWarehouses) {
    ScriptCompany();
    ShowDriven([&](Frm_Posinfo& f) {
        SelectItem(f.CboSalePlace, 0);
        EXPECT_EQ(ui->Boxes().back().prompt, "매장선택이 되어있지 않습니다.. 매장을 선택하여 주십시요..");
        // The list still has its three entries, the placeholder and two warehouses, because the
        // placeholder names no store to load others for.
        EXPECT_EQ(f.CboChangGo.ListCount(), 3);
        SelectItem(f.CboSalePlace, 2);
        EXPECT_EQ(f.ChangGoCodeList, (std::vector<std::string>{" ", "W11"}));
        // The sale screen shows a warehouse: no entry is chosen for the user.
        EXPECT_EQ(f.CboChangGo.ListIndex(), -1);
        Click(f.BtnClose);
    });
}

}  // namespace
}  // namespace settings_test
