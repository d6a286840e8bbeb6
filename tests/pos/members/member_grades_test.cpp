// Tab 3 of the member register: the grade list, the checks of every row, the
// save in one transaction, the delete and the duplicate reset.
#include "pos/foundation/foundation_messages.h"
#include "register_fixture.h"
#include "tests/support/debug_log.h"

namespace members_test {
namespace {

using Grades = RegisterTest;
// Serves both as the key the fake database matches statements by and as the text to count them
// with, so one statement holding several calls still counts once.
const char* const kGradeSave = "SP_Pos_MemberGradeSave";

// Opens tab 3 (which loads the grades) and runs `work` there.
template <class F>
void OnGradeTab(Frm_Member& f, F work) {
    forms::user::SelectTab(f.Tab1, 3);
    work(f);
}

TEST_F(Grades, TheComboAndTheGridListTheGradesAndANullPercentReadsAsZero) {
    // The first grade has a null percent, the second a real one, to tell a null read as 0 from a
    // column that is always 0.
    fake.On("from Comm_MemberGrade")
        .Rows({"Member_Grade", "Member_GradeName", "DisPercent"}, {{"01", "일반", db::Null}, {"02", "VIP", 10}});
    Run([&](Frm_Member& f) {
        // Three entries for two grades, because the prompt takes the first place.
        ASSERT_EQ(f.CboGrade.ListCount(), 3);
        EXPECT_EQ(f.CboGrade.List(0), "[등급선택]");
        EXPECT_EQ(f.CboGrade.List(2), "VIP");
        // Runs parallel to the combo, with " " standing for the prompt, so a list position can be
        // used directly as the index of the code: entry 2 is VIP and "02".
        EXPECT_EQ(f.GradeCodeList, (std::vector<std::string>{" ", "01", "02"}));
        OnGradeTab(f, [](Frm_Member& g) {
            EXPECT_EQ(g.FormState, "U");
            ASSERT_EQ(g.Sps_Grade.DataRowCnt(), 2);
            // Cells are addressed column first: column 3 of row 1 is the percent of grade "01".
            EXPECT_EQ(g.Sps_Grade.GetNumber(3, 1), 0);
            EXPECT_EQ(g.Sps_Grade.GetNumber(3, 2), 10);
            EXPECT_TRUE(g.Sps_Grade.Resolved(1, 1).lock);
        });
    });
    // The two blanks belong to the statement; written with one, the search text would not find it.
    EXPECT_EQ(Texts("Comm_MemberGrade  where").at(0),
              "Select * from Comm_MemberGrade  where Admin_code = 'A1' and stts <> '9' order by Member_Grade ");
}

// Every case starts from the two loaded rows and adds a third, so "VIP" as the new name collides
// with row 2. The case with the emptied row 1 shows that the check covers the stored rows and not
// just the new one.
TEST_F(Grades, EveryRowIsCheckedBeforeAnythingIsSent) {
    const struct {
        const char* name;
        const char* row1Name;  // the loaded row "01" edited
        const char* newName;   // a row added with the register button
        const char* newPercent;
        const char* message;  // "" = saved
    } cases[] = {
        {"new row left empty", "일반", "", "", "등급명을 넣어주세요"},
        {"no percent", "일반", "골드", "", "적용 할인율을 넣어주세요"},
        {"an earlier row without name", "", "골드", "5", "등급명을 넣어주세요"},
        {"above 100", "일반", "골드", "101", "적용 할인율은 0에서 100 사이로 넣어주세요"},
        {"below 0", "일반", "골드", "-1", "적용 할인율은 0에서 100 사이로 넣어주세요"},
        {"not a number", "일반", "골드", "abc", "적용 할인율은 0에서 100 사이로 넣어주세요"},
        {"a name twice", "일반", "VIP", "5", "자료가 중복되었습니다. 확인하세요."},
        {"sound", "일반", "골드", "5%", "회원등급 정보가 저장되었습니다."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake.ClearLog();
        Run([&](Frm_Member& f) {
            OnGradeTab(f, [&](Frm_Member& g) {
                // Written in each case, mostly with the name it already has; only the case about
                // an earlier row blanks it.
                forms::user::EditCell(g.Sps_Grade, 2, 1, c.row1Name);
                // Adds the new row as row 3 and switches to the insert mode.
                forms::user::Click(g.BtnRegist);
                EXPECT_EQ(g.FormState, "I");
                // Empty texts are not typed at all, so the cell stays as the register button left
                // it.
                if (*c.newName) forms::user::EditCell(g.Sps_Grade, 2, 3, c.newName);
                if (*c.newPercent) forms::user::EditCell(g.Sps_Grade, 3, 3, c.newPercent);
                forms::user::Click(g.BtnSave);
            });
        });
        EXPECT_EQ(ui->Boxes().back().prompt, c.message);
        // One bad row stops the whole save, so the count is 0 even though the other rows are
        // sound. The good case counts 1 because all three rows travel in a single statement.
        EXPECT_EQ(fake.Count(kGradeSave), std::string(c.name) == "sound" ? 1 : 0);
    }
}

// Compares the full statement text, since the quoting, the row order and the transaction frame all
// matter. With XACT_ABORT ON a run-time error in one call rolls back the rows before it as well.
TEST_F(Grades, TheRowsAreSavedInOneTransactionQuoted) {
    Run([&](Frm_Member& f) {
        OnGradeTab(f, [&](Frm_Member& g) {
            forms::user::Click(g.BtnRegist);
            forms::user::EditCell(g.Sps_Grade, 2, 3, "골드's");
            forms::user::EditCell(g.Sps_Grade, 3, 3, "5%");
            forms::user::Click(g.BtnSave);
        });
    });
    ASSERT_EQ(Texts(kGradeSave).size(), 1u);
    // Every row of one save carries the same time and user.
    const std::string when = "'2026-03-04 14:05:00','관리자'; ";
    // Rows go out in grid order, the unchanged ones too. The new row has an empty code, its
    // apostrophe is doubled, and the typed "5%" is sent as '5'.
    EXPECT_EQ(Texts(kGradeSave)[0],
              std::string("SET XACT_ABORT ON; BEGIN TRAN; exec SP_Pos_MemberGradeSave 'A1','01','일반','0',") + when +
                  "exec SP_Pos_MemberGradeSave 'A1','02','VIP','10'," + when +
                  "exec SP_Pos_MemberGradeSave 'A1','','골드''s','5'," + when + "COMMIT TRAN;");
    EXPECT_EQ(fake.Statements().back().kind, db::FakeEvent::Query);  // the grid reloaded after the save
}

TEST_F(Grades, AFailedSaveShowsTheDatabaseTextAndNoSuccess) {
    // Created before the run so that it is there when the failure is logged.
    test_support::DebugLog log;
    fake.On(kGradeSave).Fail(50000, "grade refused");
    Run([&](Frm_Member& f) { OnGradeTab(f, [](Frm_Member& g) { forms::user::Click(g.BtnSave); }); });
    // The box shows the general failure text with the error number; the database's own wording is
    // looked for in the log.
    EXPECT_EQ(ui->Boxes().back().prompt, std::string(foundation_text::kWorkFailed) + " (오류번호 50000)");
    EXPECT_TRUE(log.Holds("grade refused")) << log.Text();
}

TEST_F(Grades, AnEmptyGridSavesNothingAndSaysSo) {
    Run([&](Frm_Member& f) {
        OnGradeTab(f, [](Frm_Member& g) {
            // Cancel empties the grid and puts the mode to "N", which leaves the save without a
            // row.
            forms::user::Click(g.BtnCancel);
            EXPECT_EQ(g.FormState, "N");
            forms::user::Click(g.BtnSave);
        });
    });
    EXPECT_EQ(ui->Boxes().back().prompt, "저장할 회원등급이 없습니다");
    EXPECT_EQ(fake.Count(kGradeSave), 0);
}

// The two questions are answered in the order the deletes happen, and each names the grade of the
// row that was clicked.
TEST_F(Grades, DeletingAStoredGradeMarksItAndAnUnsavedRowLeavesTheGridOnly) {
    ui->Answer(forms::vbYes, "VIP 회원등급을 삭제하시겠습니까?");
    ui->Answer(forms::vbYes, "골드 회원등급을 삭제하시겠습니까?");
    Run([&](Frm_Member& f) {
        OnGradeTab(f, [](Frm_Member& g) {
            forms::user::ClickCell(g.Sps_Grade, 2, 2);
            forms::user::Click(g.BtnDelete);
            forms::user::Click(g.BtnRegist);
            forms::user::EditCell(g.Sps_Grade, 2, 3, "골드");
            forms::user::Click(g.BtnRegist);
            forms::user::EditCell(g.Sps_Grade, 2, 4, "실버");
            // At this point 골드 is row 3 and 실버 row 4, behind two rows still in the grid. Deleting
            // row 3 moves 실버 up, which gives the three rows checked below.
            forms::user::ClickCell(g.Sps_Grade, 2, 3);
            forms::user::Click(g.BtnDelete);
            EXPECT_EQ(g.Sps_Grade.MaxRows(), 3);
            EXPECT_EQ(g.Sps_Grade.GetText(2, 3), "실버");
        });
    });
    // The whole list is compared, so the unsaved 골드 must have sent nothing. A stored grade is not
    // removed but set to stts '9', the value that the list query leaves out.
    EXPECT_EQ(
        Texts("Update Comm_MemberGrade"),
        std::vector<std::string>{"Update Comm_MemberGrade Set stts='9' Where admin_code='A1' and member_grade='02' "});
    // Box 0 was the question, so the confirmation of the first delete is box 1.
    EXPECT_EQ(ui->Boxes().at(1).prompt, "선택하신 회원등급이 삭제되었습니다");
    ui->Verify();
}

TEST_F(Grades, EnterOnADuplicateNameResetsTheRowButKeepsItsCode) {
    Run([&](Frm_Member& f) {
        OnGradeTab(f, [](Frm_Member& g) {
            // Renames row 2 to the name that row 1 already has.
            forms::user::EditCell(g.Sps_Grade, 2, 2, "일반");
            forms::user::Press(g.Sps_Grade, forms::vbKeyReturn);
            // The code survives the reset while name and percent are emptied, so the row still
            // belongs to grade "02".
            EXPECT_EQ(g.Sps_Grade.GetText(1, 2), "02");
            EXPECT_EQ(g.Sps_Grade.GetText(2, 2), "");
            EXPECT_EQ(g.Sps_Grade.GetNumber(3, 2), 0);
            EXPECT_EQ(g.Sps_Grade.GetCellTag(0, 2), "II");
            EXPECT_EQ(g.Sps_Grade.MaxRows(), 3);
        });
    });
    EXPECT_EQ(ui->Boxes().back().prompt, "자료가 중복되었습니다. 확인하세요.");
}

// Unlike the delete button, the key asks nothing and sends nothing; the second grade simply moves
// up to row 1.
TEST_F(Grades, TheDeleteKeyRemovesARowFromTheScreenOnly) {
    Run([&](Frm_Member& f) {
        OnGradeTab(f, [](Frm_Member& g) {
            forms::user::ClickCell(g.Sps_Grade, 2, 1);
            forms::user::Press(g.Sps_Grade, forms::vbKeyDelete);
            EXPECT_EQ(g.Sps_Grade.MaxRows(), 1);
            EXPECT_EQ(g.Sps_Grade.GetText(1, 1), "02");
        });
    });
    EXPECT_EQ(fake.Count("Update Comm_MemberGrade") + fake.Count("delete from"), 0);
}

}  // namespace
}  // namespace members_test
