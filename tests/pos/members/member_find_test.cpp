// The member search dialog on the headless runtime: what it shows when it
// opens, the input rules of every search kind as one table (text shapes,
// Hangul-mode corrections, keys, pad, length rule), the member query handed
// to the code finder, and the answers it leaves for the sale screen.
#include <map>

#include "members_fixture.h"
#include "platform/forms/msgbox.h"
#include "pos/foundation/code_find.h"
#include "pos/members/frm_member.h"
#include "pos/sale/frm_sale.h"

namespace members_test {
namespace {

// Expected text of the length rule's message box. InputRules hands it to the answer queue and so
// ties the reply to this wording.
const char* const kTooLong = "15자리 이하로 넣어주십시요";
// Stands for a dialog that is no longer open, which "" could not do, since that is the text of an
// open dialog with an empty box.
const char* const kClosed = "<closed>";

class MemberFind : public MembersTest {};

// Checks the state at opening from inside the running dialog, then the skinning from outside once
// the run is over.
TEST_F(MemberFind, OpensOnTheMemberNumberKindWithAnEmptyBoxInFocus) {
    // Empties the record of skinned forms, so that the comparison at the end sees this opening
    // alone.
    forms::Instance<Frm_Sale>().Skin_Main.Forget();
    // Leaves text in the box before the dialog opens; the empty box expected below then proves
    // that opening clears it.
    dlg.TxtSearch.SetText("left over");
    Run([](Frm_MemberFind& d) {
        EXPECT_EQ(d.Caption(), "회원");
        EXPECT_TRUE(d.OptBarcode.Value());
        for (forms::OptionButton* o : {&d.Opt1, &d.Opt2, &d.Opt3, &d.Opt4}) EXPECT_FALSE(o->Value()) << o->Name();
        EXPECT_FALSE(d.Opt1.Visible());
        EXPECT_EQ(d.TxtSearch.Text(), "");
        EXPECT_EQ(d.ActiveControl(), &d.TxtSearch);
        EXPECT_FALSE(d.PicCal.TabStop());
        EXPECT_TRUE(d.KeyPreview());
        EXPECT_DOUBLE_EQ(d.Left(), (forms::Screen.Width() - d.Width()) / 2);
    });
    // Comparing the whole list also catches a dialog skinned twice.
    EXPECT_EQ(forms::Instance<Frm_Sale>().Skin_Main.Skinned(), std::vector<std::string>{"Frm_MemberFind"});
}

// One step of the cashier: "=text" types into the search box, "<Key>"
// presses a key on the focused control, "@Name" moves the focus to a
// control, any other name clicks that control.
void Step(Frm_MemberFind& d, const std::string& step) {
    // clang-format off
    static const std::map<std::string, std::pair<int, int>> keys = {
        {"<Enter>", {forms::vbKeyReturn, 0}}, {"<F1>", {forms::vbKeyF1, 0}},  {"<F2>", {forms::vbKeyF2, 0}},
        {"<F3>", {forms::vbKeyF3, 0}},        {"<5>", {forms::vbKey0 + 5, 0}}, {"<Num5>", {forms::vbKeyNumpad0 + 5, 0}},
        {"<Alt+X>", {forms::vbKeyX, forms::vbAltMask}}, {"<Del>", {forms::vbKeyDelete, 0}},
    };
    // clang-format on
    if (step[0] == '=') {
        forms::user::Type(d.TxtSearch, step.substr(1));
    } else if (step[0] == '<') {
        // at() throws on a key that is not in the table, so a misspelt step stops the test and is
        // not silently skipped.
        const auto& [code, shift] = keys.at(step);
        // Goes to whatever control has the focus. That is why an "@Name" step before a key changes
        // the outcome: F2 after "@Btn5" does nothing, while F2 in the box searches.
        forms::user::Press(code, shift);
    } else if (step[0] == '@') {
        forms::user::Focus(*d.FindControl(step.substr(1)));
    } else {
        // Covers the option buttons, the pad and the search button alike, all looked up by control
        // name.
        forms::user::Click(*d.FindControl(step));
    }
}

// Plays each case against a fresh run of the dialog. A case that expects a lookup also expects the
// dialog to close with M001 chosen, and this is why its box column reads kClosed; a case without
// one normally leaves the dialog open, apart from Alt+X.
TEST_F(MemberFind, InputRules) {
    struct Case {
        const char* what;
        std::vector<std::string> steps;
        // Holds the text after correction and quoting. Typing ㄴ미퍠ㅉㅉ1 under the member number gives
        // SALVOWW1, since ㄴ미퍠 becomes SALVO and ㅉㅉ becomes WW; under the name, ㅉㅉ stays and O'Neil
        // becomes O''Neil.
        std::string search;   // condition of the one lookup; "" = no lookup
        std::string box;      // the box afterwards, or kClosed
        // The length is judged when a digit arrives. Sixteen letters stay in the box, but a "1"
        // after them is refused, and refusing empties the box. The pad key "00" counts as two: 14
        // characters plus 2 make 16, which is over 15.
        std::string message;  // the one message box; "" = none
    };
    // clang-format off
    const Case cases[] = {
        // member number: any text, corrected for Hangul input mode
        {"member number begins with", {"=WW123", "<Enter>"}, "(M.Off_ID like 'WW123%')", kClosed, ""},
        {"ㅉㅉ typed in Hangul mode is WW", {"=ㅉㅉ123", "<Enter>"}, "(M.Off_ID like 'WW123%')", kClosed, ""},
        {"ㄴ미퍠 is SALVO", {"=ㄴ미퍠0012", "BtnSearch"}, "(M.Off_ID like 'SALVO0012%')", kClosed, ""},
        {"both corrections", {"=ㄴ미퍠ㅉㅉ1", "<Enter>"}, "(M.Off_ID like 'SALVOWW1%')", kClosed, ""},
        {"a blank text searches nothing", {"=   ", "<Enter>", "BtnSearch"}, "", "   ", ""},
        // member name: no number, no corrections
        {"name", {"Opt2", "=김", "<Enter>"}, "(M.MNAMe like '김%')", kClosed, ""},
        {"a number is no name", {"Opt2", "=12345", "<Enter>"}, "", "12345", ""},
        {"names are not corrected", {"Opt2", "=ㅉㅉ", "BtnSearch"}, "(M.MNAMe like 'ㅉㅉ%')", kClosed, ""},
        {"a name with an apostrophe is quoted", {"Opt2", "=O'Neil", "<Enter>"}, "(M.MNAMe like 'O''Neil%')", kClosed, ""},
        // telephone and mobile: a number once the dashes are gone; dashes kept
        {"telephone", {"Opt4", "=010-1234", "<Enter>"}, "(M.MTel like '010-1234%')", kClosed, ""},
        {"telephone with a letter", {"Opt4", "=010-12a4", "<Enter>"}, "", "010-12a4", ""},
        {"mobile", {"Opt3", "=010-9", "BtnSearch"}, "(M.Mhp like '010-9%')", kClosed, ""},
        {"mobile of dashes only", {"Opt3", "=--", "<Enter>"}, "", "--", ""},
        // keys of the box
        {"F2 searches the typed name", {"=김", "<F2>"}, "(M.MNAMe like '김%')", kClosed, ""},
        {"F3 searches the typed mobile", {"=0101", "<F3>"}, "(M.Mhp like '0101%')", kClosed, ""},
        {"F2 on a blank box does nothing", {"<F2>", "=7", "<Enter>"}, "(M.Off_ID like '7%')", kClosed, ""},
        {"F1 keeps the kind and the text", {"=W1", "<F1>"}, "", "W1", ""},
        {"after F1 Enter still searches", {"=W1", "<F1>", "<Enter>"}, "(M.Off_ID like 'W1%')", kClosed, ""},
        {"F2 acts only in the box", {"=김", "@Btn5", "<F2>"}, "", "김", ""},
        {"Enter on a kind brings the focus back first", {"=김", "@Opt4", "<Enter>"}, "", "김", ""},
        {"then Enter in the box searches", {"=김", "@Opt4", "<Enter>", "<Enter>"}, "(M.Off_ID like '김%')", kClosed, ""},
        {"Alt+X closes without a search", {"=W1", "<Alt+X>"}, "", kClosed, ""},
        {"choosing a kind by hand empties the box", {"=123", "Opt4"}, "", "", ""},
        // the pad
        {"pad keys append", {"Btn1", "Btn2", "Btn5"}, "", "125", ""},
        {"leading zeros stay", {"Btn0", "Btn00", "Btn7"}, "", "0007", ""},
        {"← removes the last character", {"=125", "BtnCalDel"}, "", "12", ""},
        {"← on one character empties", {"=1", "BtnCalDel"}, "", "", ""},
        {"← leaves a lone 0", {"=0", "BtnCalDel"}, "", "0", ""},
        {"← works on the trimmed text", {"=12 ", "BtnCalDel"}, "", "1", ""},
        // the length rule
        {"15 characters are fine", {"=123456789012345"}, "", "123456789012345", ""},
        {"the 16th digit is refused", {"=1234567890123456"}, "", "", kTooLong},
        {"letters are counted at the next digit", {"=ABCDEFGHIJKLMNOP"}, "", "ABCDEFGHIJKLMNOP", ""},
        {"... which refuses them", {"=ABCDEFGHIJKLMNOP1"}, "", "", kTooLong},
        {"a keypad digit is a digit", {"=123456789012345", "<Num5>"}, "", "", kTooLong},
        {"the 16th pad key is refused", {"=123456789012345", "Btn1"}, "", "", kTooLong},
        {"00 beyond 15 is refused", {"=12345678901234", "Btn00"}, "", "", kTooLong},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Forgets the statements of the previous case; otherwise the count of exactly one lookup
        // would fail from the second search on.
        fake.ClearLog();
        OneMember();
        // Boxes add up over the cases, so each case compares with the number it started from.
        const size_t boxes = ui->Boxes().size();
        // The answer is queued before the run because the box appears in the middle of a step.
        if (!c.message.empty()) ui->Answer(forms::vbOK, c.message);
        std::string box;
        // Run reports whether the dialog is still open after the steps. The text is copied out
        // inside the run, and only while the dialog is loaded; otherwise box stays empty and the
        // result is read as kClosed further down.
        const bool open = Run([&](Frm_MemberFind& d) {
            for (const std::string& s : c.steps) Step(d, s);
            if (d.IsLoaded()) box = d.TxtSearch.Text();
        });
        const std::vector<std::string> lookups = Lookups();
        if (c.search.empty()) {
            EXPECT_TRUE(lookups.empty());
        } else {
            ASSERT_EQ(lookups.size(), 1u);
            // Looks for the condition within the statement, because the query holds more than the
            // typed search; the full statement is printed when it is missing.
            EXPECT_NE(lookups[0].find(c.search), std::string::npos) << lookups[0];
            // The choice can still be read after the dialog has closed, which is how a caller gets
            // it.
            EXPECT_EQ(forms::Instance<Frm_MemberFind>().ChosenMember(), "M001");
        }
        EXPECT_EQ(open ? box : kClosed, c.box);
        // Expects one box more than before when the case names a message, and none otherwise, so
        // an unexpected box fails the case too.
        ASSERT_EQ(ui->Boxes().size(), boxes + (c.message.empty() ? 0 : 1));
        if (!c.message.empty()) {
            EXPECT_EQ(ui->Boxes().back().buttons, forms::vbOKOnly);
        }
        // Stays inside the loop so that a failure it reports carries the name of this case.
        ui->Verify();
    }
}

// Digits from both key rows, Delete and Backspace return the focus to the search box, whereas a
// letter does not, and neither does a mouse click on the pad.
TEST_F(MemberFind, KeysOutsideTheBoxBringTheFocusBack) {
    Run([](Frm_MemberFind& d) {
        for (int key : {forms::vbKey0 + 5, forms::vbKeyNumpad0 + 1, forms::vbKeyDelete, forms::vbKeyBack}) {
            // Set again for each key, since the key before it has moved the focus to the box.
            forms::user::Focus(d.Btn7);
            forms::user::Press(key);
            EXPECT_EQ(d.ActiveControl(), &d.TxtSearch) << key;
        }
        // The pad keeps the focus on the key pressed.
        forms::user::Click(d.Btn7);
        EXPECT_EQ(d.ActiveControl(), &d.Btn7);
        // Other keys leave the focus where it is.
        forms::user::Press(forms::vbKeyA);
        EXPECT_EQ(d.ActiveControl(), &d.Btn7);
    });
}

// The checks on the finder sit in a handler that runs while the finder is open, that is, during
// the press of Enter further down. The outer run then goes on with the state the dialog has after
// the finder closed.
TEST_F(MemberFind, TheMemberQueryHandedToTheCodeFinder) {
    // Blanks and an apostrophe in one value test trimming and quoting together: " A'1 " has to
    // reach the condition as 'A''1'.
    G_AdminCode = " A'1 ";
    // Column names without rows, so the finder has nothing to choose from.
    fake.On(kLookup).Rows({"MID", "MNAMe", "MTel", "Mhp", "Off_ID", "Sale_Place_Name", "in_date"}, {});
    ui->OnModal<Frm_Comm_CodeFind>("Frm_Comm_CodeFind", [](Frm_Comm_CodeFind& f) {
        EXPECT_EQ(f.Caption(), "회원정보조회");
        EXPECT_EQ(f.sWhere, "M.Admin_Code='A''1' and M.stts <> '9'");
        EXPECT_EQ(f.arrOption,
                  "등록번호;M.MID;S|회원명;M.MNAMe;S|전화번호;M.MTel;S|핸드폰;M.Mhp;S|회원번호;M.Off_ID;S");
        EXPECT_EQ(f.arrHeader, "등록번호, 회원명, 전화번호,핸드폰,회원번호, 등록매장, 등록일");
        // Counting the options above from zero, 3 is 핸드폰 with the column M.Mhp. That fits the kind
        // chosen with Opt3 and the sort by M.Mhp expected in the query.
        EXPECT_EQ(f.OptionPos, 3);
        EXPECT_EQ(f.OptionStr, " 010-9");  // untrimmed
        EXPECT_EQ(f.Exta_Btn_Caption, "");
        const std::string q = f.LastQuery();
        for (const char* part :
             {"M.MID AS MID", "isnull(M.MName, '') AS MNAMe", "isnull(M.MTel, '') AS MTel", "isnull(M.MHp, '') AS Mhp",
              "isnull(M.Off_ID, '') AS Off_ID", "isnull(S.Sale_Place_Name, '') AS Sale_Place_Name",
              "isnull(M.in_date, '') AS in_date", "FROM Comm_Member M Left Outer Join comm_sale_place_m S On",
              "M.Admin_Code = S.Admin_Code And", "M.MSalePlaceCode = S.Sale_Place_Code", " order by M.Mhp"})
            EXPECT_NE(q.find(part), std::string::npos) << part;
        // The fragments alone would pass in any order; these two comparisons check that the
        // columns stand in the order the headings expect.
        EXPECT_LT(q.find("M.MID AS MID"), q.find("AS MNAMe"));
        EXPECT_LT(q.find("AS Off_ID"), q.find("AS in_date"));
        // Leaves the finder without a choice, which puts the dialog into the state checked after
        // the key press.
        forms::user::Click(f.btnClose);
    });
    const bool open = Run([](Frm_MemberFind& d) {
        forms::user::Click(d.Opt3);
        forms::user::Type(d.TxtSearch, " 010-9");
        forms::user::Press(forms::vbKeyReturn);
        // Nothing chosen: the dialog stays, active again with an empty box
        // and the kind kept.
        EXPECT_TRUE(d.IsLoaded());
        EXPECT_EQ(d.TxtSearch.Text(), "");
        EXPECT_EQ(d.ActiveControl(), &d.TxtSearch);
        EXPECT_TRUE(d.Opt3.Value());
    });
    EXPECT_TRUE(open);
    // A search that ends without a choice has to leave an empty answer, not a member from an
    // earlier run.
    EXPECT_EQ(forms::Instance<Frm_MemberFind>().ChosenMember(), "");
    ui->Verify();
}

// Covers leaving by the close button when no finder was opened at all; the answer has to be empty
// here as well.
TEST_F(MemberFind, ClosedBeforeAnySearchNoMemberIsChosen) {
    Run([](Frm_MemberFind& d) { forms::user::Click(d.BtnClose); });
    EXPECT_EQ(forms::Instance<Frm_MemberFind>().ChosenMember(), "");
    ui->Verify();
}

TEST_F(MemberFind, TheRegisterOpensFromItsButtonAndF10) {
    // Closed without a member: the dialog is active again with an empty box.
    for (const std::string how : {"button", "F10"}) {
        SCOPED_TRACE(how);
        // Replaces the register by a plain form that closes at once, so the test needs nothing of
        // the real register's contents.
        ui->OnModal<forms::Form>("Frm_Member", [](forms::Form& r) { r.Unload(); });
        const bool open = Run([&](Frm_MemberFind& d) {
            // Gives the box something to lose, so that the empty text afterwards means it was
            // cleared.
            forms::user::Type(d.TxtSearch, "12");
            if (how == "button")
                forms::user::Click(d.BtnRegist);
            else
                forms::user::Press(forms::vbKeyF10);
            EXPECT_EQ(d.TxtSearch.Text(), "");
            EXPECT_EQ(d.ActiveControl(), &d.TxtSearch);
        });
        EXPECT_TRUE(open);
        // Opening the register must not start a search for the text that was typed.
        EXPECT_TRUE(Lookups().empty());
    }
    // A member picked there: the register answers the key and closes both.
    ui->OnModal<forms::Form>("Frm_Member", [](forms::Form& r) {
        // The register goes first and then hands its member to the dialog still waiting beneath
        // it. TakeMember closes that dialog, so the run below returns false.
        r.Unload();
        forms::Instance<Frm_MemberFind>().TakeMember("M009");
    });
    EXPECT_FALSE(Run([](Frm_MemberFind& d) { forms::user::Click(d.BtnRegist); }));
    EXPECT_EQ(forms::Instance<Frm_MemberFind>().ChosenMember(), "M009");
    ui->Verify();
}

}  // namespace
}  // namespace members_test
