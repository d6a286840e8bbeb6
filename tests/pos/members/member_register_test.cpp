// The member register on the scripted database: the detail load, the save's
// 24 values, the delete, the card flow and the pick for the sale.
#include "platform/sys/profile.h"
#include "pos/foundation/foundation_messages.h"
#include "pos/foundation/layout_file.h"
#include "register_fixture.h"
#include "tests/support/debug_log.h"

namespace members_test {
namespace {

using Register = RegisterTest;

// The whole statement is compared as text, so a value added, dropped or moved fails the test. The
// address boxes load as "서울 중구 " and " 1-2", blanks included, yet the saved text has a single
// blank on each side of the colon; with both boxes empty the next test expects just ' : '.
const std::string kSaveOfMember =
    "Moriq_Sp_Comm_Member_SAVE 'A1','','S01','M001','WW123','','O''Neil','800101-1234567','1980-01-01','양력',"
    "'남자','','02-1','010-1','a@b.c','04500','서울 중구 : 1-2','100','0','2026-03-04','u1','0','메모','02'";

// Loads a member by card number, changes the name by hand and saves, so the statement mixes loaded
// values with a typed one. The apostrophe in the new name must arrive doubled, as 'O''Neil'.
TEST_F(Register, ALoadedMemberSavesTheTwentyFourValuesQuoted) {
    Answers(Member("M001", "WW123", "김영희"));
    Run([&](Frm_Member& f) {
        // Typed in lower case on purpose: the detail statement checked at the end carries 'WW123',
        // so the number is corrected before it is sent.
        CardLookup(f, "ww123");
        EXPECT_EQ(f.TxtMid.Text(), "M001");
        EXPECT_EQ(f.TxtAddr1.Text(), "서울 중구 ");
        EXPECT_EQ(f.TxtAddr2.Text(), " 1-2");
        // The list position and the saved code differ in kind: position 2 is sent as '02', the
        // last of the values.
        EXPECT_EQ(f.CboGrade.ListIndex(), 2);
        EXPECT_TRUE(f.Opt1.Value());
        forms::user::SetText(f.TxtMname, "O'Neil");
        forms::user::Click(f.BtnSave);
    });
    // An assert rather than an expect, because the next line indexes the vector and must not run
    // on an empty one.
    ASSERT_EQ(Texts(kSave).size(), 1u);
    EXPECT_EQ(Texts(kSave)[0], kSaveOfMember);
    EXPECT_EQ(Texts(kDetail)[0], "Moriq_Sp_Comm_Member_Select_Detail  'A1' , 'WW123'");
    EXPECT_EQ(ui->Boxes().back().prompt, "회원정보가 저장되었습니다.");
}

TEST_F(Register, ANewMemberWithOnlyANameSendsBlanksAndTakesItsNewNumber) {
    // The save answers with a row holding the member's key. The register has to read it back into
    // TxtMid, which is empty until then.
    fake.On(kSave).Rows({"MID"}, {{"M777"}});
    Run([&](Frm_Member& f) {
        forms::user::SetText(f.TxtMname, "새회원");
        EXPECT_TRUE(f.MemberSave());
        EXPECT_EQ(f.TxtMid.Text(), "M777");
    });
    ASSERT_EQ(Texts(kSave).size(), 1u);
    // Blank boxes do not all become ''. The resident number is joined around its dash and leaves
    // '-', the address leaves ' : ', both amounts become '0', and the unchosen grade is sent as
    // one blank.
    EXPECT_EQ(Texts(kSave)[0],
              "Moriq_Sp_Comm_Member_SAVE 'A1','','S01','','','','새회원','-','','양력','','','','','','',' : ','0','0',"
              "'2026-03-04','u1','0','',' '");
    EXPECT_TRUE(Texts(kDetail).empty());  // no balance to read again for a new member
}

TEST_F(Register, AnEmptyNameIsToldAndNothingSaved) {
    Run([&](Frm_Member& f) {
        forms::user::Click(f.BtnSave);
        // The focus ends on the member number box, not on the empty name box the refusal is about.
        EXPECT_EQ(f.ActiveControl(), &f.TxtOffID);
    });
    EXPECT_TRUE(Texts(kSave).empty());
    EXPECT_EQ(ui->Boxes().back().prompt, "회원정보를 넣어주십시요.");
}

// Two answers are scripted for the same detail statement: the load gets a balance of 100, the read
// made during the save gets 150. The save must send 150, or points earned between load and save
// would be overwritten.
TEST_F(Register, TheSaveSendsThePointsBalanceStoredNowNotTheOneLoaded) {
    std::vector<db::Value> later = Member("M001", "WW123", "김영희");
    later[10] = "150";  // points earned at a till meanwhile
    Answers(later);
    // Good for one statement, so it serves the card lookup and then gives way to the answer with
    // 150 set just before. Without Once the save would read 100 again and the test could not tell
    // the two balances apart.
    fake.On(kDetail).Rows(kDetailCols, {Member("M001", "WW123", "김영희")}).Once();
    Run([&](Frm_Member& f) {
        CardLookup(f, "WW123");
        EXPECT_EQ(f.TxtDeposit.Text(), "100");
        EXPECT_TRUE(f.MemberSave());
    });
    ASSERT_EQ(Texts(kSave).size(), 1u);
    EXPECT_NE(Texts(kSave)[0].find("'서울 중구 : 1-2','150','0'"), std::string::npos);
}

// The counterpart of the test before: at user level "1" a typed balance wins over the stored one,
// so 500 is sent although the database still answers 100.
TEST_F(Register, ABalanceTheAdministratorTypedIsSentAsTyped) {
    G_UserLevel = "1";
    Answers(Member("M001", "WW123", "김영희"));
    Run([&](Frm_Member& f) {
        CardLookup(f, "WW123");
        forms::user::SetText(f.TxtDeposit, "500");
        EXPECT_TRUE(f.MemberSave());
    });
    EXPECT_NE(Texts(kSave).at(0).find("1-2','500','0'"), std::string::npos) << Texts(kSave).at(0);
}

TEST_F(Register, TheListSearchLoadsItsFirstMemberByRegistrationNumberIntoAClearedPane) {
    fake.On(kList).Rows({"MID", "MName", "MTEL", "Mhp", "OffID", "MSALEPLACE", "Sale_Place_Name", "in_Date"},
                        {{"M002", "박철수", "02-2", "010-2", "WW2", "S01", "본점", "2026-01-02"}});
    std::vector<db::Value> noSecondLine = Member("M002", "WW2", "박철수");
    // An address without a colon has no second line, and the two values blanked below likewise
    // give their controls nothing to show. Whatever the pane held before would stay visible if
    // loading did not clear it first.
    noSecondLine[7] = "부산";
    noSecondLine[8] = "";
    noSecondLine[14] = "";
    Answers(noSecondLine);
    Run([&](Frm_Member& f) {
        // Plants leftovers in the second address line, the sex and the grade before the search;
        // each one is checked again after the load.
        forms::user::SetText(f.TxtAddr2, "이전 회원의 주소");
        f.Opt2.SetValue(true);
        f.CboGrade.SetListIndex(1);
        forms::user::SetText(f.TxtSName, "박");
        forms::user::Press(f.TxtSName, forms::vbKeyReturn);
        EXPECT_EQ(f.sps.DataRowCnt(), 1);
        // Column 6 displays the store's name, while its code travels in the cell's tag.
        EXPECT_EQ(f.sps.GetCellTag(6, 1), "S01");
        EXPECT_EQ(f.TxtMname.Text(), "박철수");
        EXPECT_EQ(f.TxtAddr2.Text(), "");
        EXPECT_EQ(f.CboGrade.ListIndex(), 0);
        EXPECT_FALSE(f.Opt2.Value());
        // A loaded member puts the form in state "U"; a freshly opened register is in state "I".
        EXPECT_EQ(f.FormState, "U");
    });
    EXPECT_EQ(Texts(kList).at(0), "Moriq_Sp_Comm_Member_Select 'A1' , '', '박', '',  ''");
    // The detail is asked for with the list's MID, M002, and not with the card number WW2 that
    // stands in the same row.
    EXPECT_EQ(Texts(kDetail).at(0), "Moriq_Sp_Comm_Member_Select_Detail  'A1' , 'M002'");
}

// The list as the grid reads it back: one row per member, locked, 14 high, the
// store's code in the store cell's tag. An answer without the date column
// stops at the first member's date: the row stays with the cells before it.
TEST_F(Register, TheListFillsARowPerMemberOrStopsAtAMissingColumn) {
    test_support::DebugLog log;
    const std::vector<std::string> all = {"MID",        "MName",           "MTEL",   "Mhp", "OffID",
                                          "MSALEPLACE", "Sale_Place_Name", "in_Date"};
    std::vector<std::string> noDate = all;
    // Drops in_Date, the last name. The scripted rows keep their eight values, so the answer
    // differs from the whole one just in the column that cannot be found.
    noDate.pop_back();
    for (const std::vector<std::string>& columns : {all, noDate}) {
        const bool whole = columns.size() == all.size();
        SCOPED_TRACE(whole ? "every column" : "no date column");
        fake.On(kList).Rows(columns, {{"M001", "김영희", "02-1", "010-1", "WW1", "S01", "본점", "2026-01-01"},
                                      {"M002", "박철수", "02-2", "010-2", "WW2", "S02", "지점", "2026-01-02"}});
        // A search also loads its first member into the pane, so the detail statement needs an
        // answer here too.
        Answers(Member("M001", "WW1", "김영희"));
        Run([&](Frm_Member& f) {
            forms::user::SetText(f.TxtSName, "x");
            forms::user::Click(f.BtnSearch);
            const forms::Spread& g = f.sps;
            // The row exists before its cells are filled: stopping at the first member's date
            // leaves one row, not none, and the second member is not reached.
            ASSERT_EQ(g.MaxRows(), whole ? 2 : 1);
            for (int row = 1; row <= g.MaxRows(); ++row) {
                EXPECT_EQ(g.RowHeight(row), 14);
                // Locking goes with the writing of a cell. When the list stops at the date,
                // columns 1 to 6 are written and locked and column 7 stays open.
                for (int col = 1; col <= 7; ++col) EXPECT_EQ(g.Resolved(col, row).lock, whole || col < 7) << col;
                // An empty tag beside a filled store name shows that the code is put in the tag
                // after the date is read, so a stop at the date leaves it out.
                EXPECT_EQ(g.GetCellTag(6, row), whole ? (row == 1 ? "S01" : "S02") : "");
            }
            EXPECT_EQ(g.GetText(6, 1), "본점");
            EXPECT_EQ(g.GetText(7, 1), whole ? "2026-01-01" : "");
            EXPECT_EQ(g.GetText(2, g.MaxRows()), whole ? "박철수" : "김영희");
        });
        if (!whole) {
            // 3265 is ADO's number for an item missing from a collection. The user sees a general
            // text with that number, while the provider's own words go to the debug log.
            EXPECT_EQ(ui->Boxes().back().prompt, std::string(foundation_text::kDatabaseFailed) + " (오류번호 3265)");
            EXPECT_TRUE(log.Holds("Item cannot be found")) << log.Text();
        }
    }
}

// Searches one after another in the same showing: a list that stops at a
// missing column after a whole one leaves the rest of its row open, as a first
// search would, and a whole list after it is locked throughout again.
TEST_F(Register, EachListSearchLocksWhatItWroteWhateverTheSearchBeforeIt) {
    const std::vector<std::string> all = {"MID",        "MName",           "MTEL",   "Mhp", "OffID",
                                          "MSALEPLACE", "Sale_Place_Name", "in_Date"};
    std::vector<std::string> noDate = all;
    noDate.pop_back();
    // The second member has one telephone empty and the other Null, so both kinds of missing value
    // pass through the grid.
    const std::vector<std::vector<db::Value>> members = {
        {"M001", "김영희", "02-1", "010-1", "WW1", "S01", "본점", "2026-01-01"},
        {"M002", "박철수", "", db::Null, "WW2", "S02", "지점", "2026-01-02"}};
    Answers(Member("M001", "WW1", "김영희"));
    Run([&](Frm_Member& f) {
        // The loop runs inside one showing, unlike the test before, which opens the register anew
        // for each list. The order matters: the short list must follow a whole one to meet its
        // locks, and the last whole list must follow the short one.
        for (const std::vector<std::string>& columns : {all, noDate, all}) {
            const bool whole = columns.size() == all.size();
            SCOPED_TRACE(whole ? "every column" : "no date column");
            fake.On(kList).Rows(columns, members);
            forms::user::SetText(f.TxtSName, "x");
            forms::user::Click(f.BtnSearch);
            const forms::Spread& g = f.sps;
            ASSERT_EQ(g.MaxRows(), whole ? 2 : 1);
            for (int row = 1; row <= g.MaxRows(); ++row)
                for (int col = 1; col <= 7; ++col) EXPECT_EQ(g.Resolved(col, row).lock, whole || col < 7) << col;
            // The empty date also proves that the text from the whole list before it was cleared.
            EXPECT_EQ(g.GetText(7, 1), whole ? "2026-01-01" : "");
            // Row 2 exists just for whole lists; the short one stops in row 1.
            if (whole) {
                // A member without telephones shows empty cells, locked as the rest.
                EXPECT_EQ(g.GetText(3, 2), "");
                EXPECT_EQ(g.GetText(4, 2), "");
                EXPECT_EQ(g.GetText(5, 2), "WW2");
            }
        }
    });
}

TEST_F(Register, BothSearchBoxesEmptyAsksAndNoChangesNothing) {
    ui->Answer(forms::vbNo, "회원정보 전체를 조회하시겠습니까?");
    Run([&](Frm_Member& f) { forms::user::Click(f.BtnSearch); });
    EXPECT_TRUE(Texts(kList).empty());
}

TEST_F(Register, RegisterClearsTheSexAndGradeOfThePreviousMember) {
    Answers(Member("M001", "WW123", "김영희"));
    Run([&](Frm_Member& f) {
        CardLookup(f, "WW123");
        forms::user::Click(f.BtnRegist);
        EXPECT_FALSE(f.Opt1.Value());
        EXPECT_EQ(f.CboGrade.ListIndex(), 0);
        EXPECT_EQ(f.TxtMid.Text(), "");
        // Clearing the pane must keep the store: the tag holds the code a new member's save sends
        // as its third value, 'S01'.
        EXPECT_EQ(f.TxtSalePlace.Tag(), "S01");
    });
}

// Grade "09" is not in the list, so the box falls back to position 0. Saving that position as it
// stands would send a blank and wipe the grade; the loaded code must be sent instead.
TEST_F(Register, AMemberWhoseGradeIsNoLongerListedKeepsItOnSave) {
    std::vector<db::Value> row = Member("M001", "WW123", "김영희");
    row[14] = "09";
    Answers(row);
    Run([&](Frm_Member& f) {
        CardLookup(f, "WW123");
        EXPECT_EQ(f.CboGrade.ListIndex(), 0);
        EXPECT_TRUE(f.MemberSave());
    });
    const std::string sql = Texts(kSave).at(0);
    // The grade closes the statement, and ,'09' is exactly five characters long, so the last five
    // are enough to check it.
    EXPECT_EQ(sql.substr(sql.size() - 5), ",'09'");
}

// The member to delete is the one shown in the pane, not the active row of the list. The two are
// set apart here: the pane shows M002 while the list stands on M001, and both the question and the
// statement must follow the pane.
TEST_F(Register, DeleteRemovesTheMemberShownAskingByItsName) {
    fake.On(kList).Rows(
        {"MID", "MName", "MTEL", "Mhp", "OffID", "MSALEPLACE", "Sale_Place_Name", "in_Date"},
        {{"M001", "김영희", "", "", "WW123", "S01", "본점", ""}, {"M002", "박철수", "", "", "WW2", "S01", "본점", ""}});
    Answers(Member("M002", "WW2", "박철수"));
    ui->Answer(forms::vbYes, "박철수 회원을 삭제하시겠습니까?");
    Run([&](Frm_Member& f) {
        forms::user::SetText(f.TxtSName, "x");
        forms::user::Click(f.BtnSearch);
        forms::user::ClickCell(f.sps, 1, 2);
        f.sps.SetActiveCell(1, 1);  // the list's active row is another member
        forms::user::Click(f.BtnDelete);
    });
    // Deleting marks the record with stts='9' and keeps the row. The company code is part of the
    // condition beside the member's key.
    EXPECT_EQ(Texts("Update Comm_Member").at(0),
              "Update Comm_Member Set stts='9' Where admin_code='A1' and mid='M002' ");
    EXPECT_EQ(fake.Count("Update Comm_Member"), 1);
}

TEST_F(Register, DeleteWithNoMemberShownSaysSoAndAFailingStatementShowsNoSuccess) {
    test_support::DebugLog log;
    Run([&](Frm_Member& f) { EXPECT_FALSE(f.MemberDelete()); });
    EXPECT_EQ(ui->Boxes().back().prompt, "삭제할 회원이없습니다");

    Answers(Member("M001", "WW123", "김영희"));
    // 547 is SQL Server's number for a constraint conflict. The statement is reached because the
    // question below is answered with Yes.
    fake.On("Update Comm_Member").Fail(547, "constraint");
    ui->Answer(forms::vbYes);
    Run([&](Frm_Member& f) {
        CardLookup(f, "WW123");
        forms::user::Click(f.BtnDelete);
    });
    // The last box shown is the failure, so no success message came after it.
    EXPECT_EQ(ui->Boxes().back().prompt, std::string(foundation_text::kWorkFailed) + " (오류번호 547)");
    EXPECT_TRUE(log.Holds("constraint")) << log.Text();
}

// The card flow, one case per row: what is loaded, what is typed, the answer.
TEST_F(Register, TheCardFlowLooksUpOrReissuesAsTheCashierChooses) {
    const struct {
        const char* name;
        const char* loaded;  // "" = no member loaded
        const char* typed;
        int answer;       // 0 = no question expected
        bool otherHolds;  // another live member holds the typed number
        bool saves;
        const char* lookedUp;  // the detail key of the last load, "" = none after the first
    } cases[] = {
        {"no member loaded", "", "ㅉㅉ77", 0, false, false, "WW77"},
        {"same number", "WW123", "ww123", 0, false, false, "WW123"},
        {"other number, yes", "WW123", "WW900", forms::vbYes, false, true, ""},
        {"other number, yes, held by another", "WW123", "WW900", forms::vbYes, true, false, ""},
        {"other number, no", "WW123", "WW900", forms::vbNo, false, false, "WW900"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Scripted answers outlive a pass of the loop. Without the reset, the row where another
        // member holds WW900 would pass its answer on to the next row, so the grades and the
        // detail are scripted afresh as well.
        fake.Reset();
        fake.On("from Comm_MemberGrade").Rows({"Member_Grade", "Member_GradeName", "DisPercent"}, {});
        Answers(Member("M001", "WW123", "김영희"));
        if (c.otherHolds) fake.On("and Off_ID='WW900'").Rows({"MID", "MName"}, {{"M005", "최영"}});
        if (c.answer)
            ui->Answer(
                c.answer,
                "회원카드를 재발급 하시겠습니까?\r\n발급을 원하시면 Yes 그렇치 않고 조회를 원하시면 NO 을 클릭하세요.");
        std::string remark, offId;
        Run([&](Frm_Member& f) {
            if (*c.loaded) CardLookup(f, c.loaded);
            // Forgets the statements of the first load; the first detail statement found below
            // then belongs to the typed number.
            fake.ClearLog();
            CardLookup(f, c.typed);
            // Copied out because the form is closed by the time the checks below run.
            remark = f.TxtRemk.Text();
            offId = f.TxtOffID.Text();
            EXPECT_EQ(f.ActiveControl(), &f.TxtMname);
        });
        EXPECT_EQ(fake.Count(kSave), c.saves ? 1 : 0);
        // An empty key is not checked as "no detail statement": a reissue saves the member, and a
        // save reads the detail again for the points balance.
        if (*c.lookedUp) {
            EXPECT_EQ(Texts(kDetail).at(0),
                      std::string("Moriq_Sp_Comm_Member_Select_Detail  'A1' , '") + c.lookedUp + "'");
        }
        // A reissue keeps the member's key and changes the number, M001 with WW900, and adds a
        // note with the old number and the time below the existing remark.
        if (c.saves) {
            EXPECT_EQ(remark, "메모\r\nWW123 의 회원카드를 재발급하였습니다.\r\n재발급일은 2026-03-04 14:05:00");
            EXPECT_NE(Texts(kSave).at(0).find("'M001','WW900'"), std::string::npos);
            EXPECT_EQ(ui->Boxes().back().prompt, "재발급을 완료하였습니다.");
        }
        // A number held by another member is refused by naming the holder, and the box returns to
        // the number loaded before.
        if (c.otherHolds) {
            EXPECT_EQ(offId, "WW123");
            EXPECT_NE(ui->Boxes().back().prompt.find("최영"), std::string::npos);
        }
    }
    ui->Verify();
}

// A lookup that finds nobody still ends in state "U" and keeps the number in its box, though there
// is no member key.
TEST_F(Register, AnUnknownMemberNumberLeavesOnlyThatNumberInUpdateMode) {
    Run([&](Frm_Member& f) {
        CardLookup(f, "WW404");
        EXPECT_EQ(f.TxtOffID.Text(), "WW404");
        EXPECT_EQ(f.TxtMid.Text(), "");
        EXPECT_EQ(f.FormState, "U");
    });
}

// Six characters decide nothing. At seven the leading digit does: 3 selects Opt1, and changing it
// to 0 must move the choice to Opt2, not leave the earlier one standing.
TEST_F(Register, SexFollowsTheSeventhDigitTypedAtSevenCharacters) {
    Run([&](Frm_Member& f) {
        forms::user::SetText(f.TxtJumin2, "323456");
        EXPECT_FALSE(f.Opt1.Value() || f.Opt2.Value());
        forms::user::SetText(f.TxtJumin2, "3234567");
        EXPECT_TRUE(f.Opt1.Value());
        forms::user::SetText(f.TxtJumin2, "0234567");
        EXPECT_TRUE(f.Opt2.Value());
    });
}

// The postal box doubles as the search box: the district typed there is replaced by the code
// found. The first address line is built from the three names, while a second line typed earlier
// must survive.
TEST_F(Register, ThePostalLookupFillsCodeAndFirstLine) {
    fake.On("from tb_zip").Rows({"ZipCode", "SiDo", "GuGun", "Dong"}, {{"04500", "서울", "중구", "명동"}});
    Run([&](Frm_Member& f) {
        forms::user::SetText(f.TxtAddr2, "2층");
        forms::user::SetText(f.TxtPost, "명동");
        forms::user::Press(f.TxtPost, forms::vbKeyReturn);
        EXPECT_EQ(f.TxtPost.Text(), "04500");
        EXPECT_EQ(f.TxtAddr1.Text(), "서울 중구 명동");
        EXPECT_EQ(f.TxtAddr2.Text(), "2층");
    });
}

TEST_F(Register, APickHandsTheBareKeyToTheSaleAndClosesBothDialogs) {
    EXPECT_FALSE(PickFromTheRegister());
    EXPECT_EQ(forms::Instance<Frm_MemberFind>().ChosenMember(), "M002");
    ui->Verify();
}

// After an earlier pick, closing the register without a pick leaves the
// finder's answer empty.
TEST_F(Register, ClosedWithoutAPickTheAnswerIsEmpty) {
    PickFromTheRegister();
    // Makes sure there is an earlier answer to clear; otherwise the empty result at the end would
    // prove nothing.
    ASSERT_EQ(forms::Instance<Frm_MemberFind>().ChosenMember(), "M002");

    // Has to be set up before the finder is shown, because the click on its register button opens
    // this second dialog from inside the first.
    ui->OnModal<Frm_Member>("Frm_Member", [](Frm_Member& f) { forms::user::Click(f.BtnClose); });
    // The qualified name picks the base fixture's Run, which drives the finder; the Run used
    // elsewhere in these tests opens the register itself.
    members_test::MembersTest::Run([](Frm_MemberFind& d) { forms::user::Click(d.BtnRegist); });
    EXPECT_EQ(forms::Instance<Frm_MemberFind>().ChosenMember(), "");
    ui->Verify();
}

}  // namespace
}  // namespace members_test

namespace members_test {
namespace {

using RegisterWindow = RegisterTest;

// Two showings are needed: closing the first writes the ini file, opening the second reads it.
// Column 2 must come back at 20, the width set in the first showing.
TEST_F(RegisterWindow, UnloadWritesTheGridsAndTheSizeAndTheNextOpeningRestoresTheListWidths) {
    Run([](Frm_Member& f) {
        f.sps.SetColWidth(2, 20);
        f.Sps_Grade.SetColWidth(1, 7);
    });
    const std::filesystem::path ini = GridIniFile();
    EXPECT_EQ(sys::GetPrivateProfileString("FRM_MEMBER", "SIZE", "", 100, ini), "14175,9045");
    EXPECT_FALSE(sys::GetPrivateProfileString("FRM_MEMBER", "SPS_GRADE", "", 200, ini).empty());
    Run([](Frm_Member& f) { EXPECT_EQ(f.sps.ColWidth(2), 20); });
}

TEST_F(RegisterWindow, TheReturnFromThePostalLookupPutsTheFocusOnTheSecondLineAndTheSplitBack) {
    fake.On("from tb_zip").Rows({"ZipCode", "SiDo", "GuGun", "Dong"}, {{"04500", "서울", "중구", "명동"}});
    Run([&](Frm_Member& f) {
        EXPECT_EQ(f.ActiveControl(), &f.TxtOffID);
        EXPECT_EQ(f.FormState, "I");
        EXPECT_EQ(f.Tag(), "SDP");
        forms::user::SetText(f.TxtPost, "명동");
        // Opens the code finder over the register. Coming back activates the register again, and
        // that must not repeat the set-up of an opening, which would put the focus on the member
        // number box.
        forms::user::Click(f.BtnPostFind);
        // The register is active again once the code finder has closed.
        EXPECT_EQ(f.ActiveControl(), &f.TxtAddr2) << f.ActiveControl()->Name();
        EXPECT_EQ(f.Tab1.SelectedIndex(), 1);
        EXPECT_EQ(f.FormState, "I");
        EXPECT_FALSE(f.mHSplit.Visible());
    });
}

TEST_F(RegisterWindow, AKeyOnTheListEmptiesTheMemberNumberBoxAndMovesThereAndAltZLooksUpThePostalCode) {
    Run([&](Frm_Member& f) {
        forms::user::SetText(f.TxtOffID, "WW1");
        // Takes the focus off the number box first, so the key below reaches the form from another
        // control and not as text for the box.
        forms::user::Focus(f.BtnSearch);
        forms::user::Press(forms::vbKeyA);
        EXPECT_EQ(f.TxtOffID.Text(), "");
        EXPECT_EQ(f.ActiveControl(), &f.TxtOffID);
        // With no district in the postal box the lookup can just ask for one, which makes its
        // message a count of how often the key was handled.
        forms::user::Press(forms::vbKeyZ, forms::vbAltMask);
    });
    ASSERT_EQ(ui->Boxes().size(), 1u);  // the lookup runs once
    EXPECT_EQ(ui->Boxes().back().prompt, "우편번호에 검색할 동을 넣어주세요..");
}

TEST_F(RegisterWindow, APointsBalanceThatIsNoNumberIsToldAndNothingSaved) {
    G_PointUpdate = "Y";
    Run([&](Frm_Member& f) {
        // The name is filled in so that the refusal for an empty name does not come first and hide
        // the check of the balance.
        forms::user::SetText(f.TxtMname, "새회원");
        forms::user::SetText(f.TxtDeposit, "12a");
        EXPECT_FALSE(f.MemberSave());
    });
    EXPECT_EQ(fake.Count(kSave), 0);
    EXPECT_EQ(ui->Boxes().back().prompt, "적립금은 숫자로 넣어주세요.");
}

}  // namespace
}  // namespace members_test
