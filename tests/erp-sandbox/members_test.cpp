// The members area's procedures on the ERP sandbox, called by the routines
// that send them: keeping an online member locally and a member's sales
// history on the member screen.
#include <algorithm>

#include "pos/foundation/database.h"
#include "pos/members/frm_member.h"
#include "pos/members/member_rules.h"
#include "pos/members/online_member_check.h"
#include "tests/erp-sandbox/fixture.h"

namespace sandbox_test {
namespace {

// Calls the register form's methods and the statement builders directly, without clicks, and reads
// the results back from the sandbox database. The fixture sets the company, user and shop globals
// after the base setup. Rows are prepared or saved first, then compared through Scalar, the form's
// own boxes and grids, or the shared recordset G_AdoRs. The tests that expect every statement to
// succeed finish by checking that the list of failed statements is empty.
class MembersOnSandbox : public SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        G_AdminCode = "pelmardoxi";
        G_UserID = "fenwadiro";
        G_SalePlaceCode = "001";
    }
};

TEST_F(MembersOnSandbox, AnOnlineMemberIsKeptUnderANewNumberThenUpdated) {
    // The empty first field means the member has no local number yet. The save assigns the next
    // one, M000006 after the demo's five members. The apostrophe in the name checks that the
    // statement quotes it.
    OnlineMemberCopy copy{"", "WW00000001", "pid-7", "O'Neil 회원", "02-555-0101", "010-5555-0101"};
    ASSERT_TRUE(DbExecute(MemberIdSaveStatement(copy), 100)) << vb::Err.Description;
    EXPECT_EQ(Scalar("select MID + '|' + MName + '|' + ON_ID + '|' + MHp + '|' + STTS from Comm_Member where "
                     "Off_ID = 'WW00000001'")
                  .TextOrEmpty(),
              "M000006|O'Neil 회원|pid-7|010-5555-0101|0");
    // With the number filled in, the same card updates its row: the count stays 1 and the name
    // changes.
    copy.mid = "M000006";
    copy.name = "오닐";
    ASSERT_TRUE(DbExecute(MemberIdSaveStatement(copy), 100)) << vb::Err.Description;
    EXPECT_EQ(Scalar("select count(*) from Comm_Member where Off_ID = 'WW00000001'").TextOrEmpty(), "1");
    EXPECT_EQ(Scalar("select MName from Comm_Member where MID = 'M000006'").TextOrEmpty(), "오닐");
    EXPECT_EQ(FailedStatements(), "");
}

TEST_F(MembersOnSandbox, TheMemberScreenShowsTheMembersSales) {
    // The sale is stored in three tables tied together by the slip number: the header with the
    // member number in user_id, two goods lines, and the account entry that supplies AC0001. The
    // lines of 4200 and 1000 add up to the header's 5200.
    Execute(
        "insert into Sale_MeaChulM (Admin_Code, Sl_No, MeaChul_date, user_id, User_name, MeaChul_Amt, "
        "Sale_Place) values ('pelmardoxi', 'OT202612120001', '2026-12-12', 'M000002', '김영희', 5200, '001')");
    Execute(
        "insert into Sale_MeaChulT (Admin_Code, Sl_No, Seq, G_name, G_Stand, G_Price, G_Qty, Amt) values "
        "('pelmardoxi', 'OT202612120001', 1, '생수 1', '2L', 4200, 1, 4200), "
        "('pelmardoxi', 'OT202612120001', 2, '생수 2', '', 500, 2, 1000)");
    Execute(
        "insert into Acct_IpJi_Info (Admin_Code, ac_no, sl_no, subul_kind, hap_amt) values "
        "('pelmardoxi', 'AC0001', 'OT202612120001', '721', 5200)");
    Frm_Member& f = forms::Instance<Frm_Member>();
    ASSERT_TRUE(f.MemberMeaChulSelect("M000002"));
    ASSERT_GE(f.Sps_Member.MaxRows(), 2);
    // The grid has one row for each goods line. The sale's total of 5200 stands in column 11 of
    // the first row, and the second row of the same sale reads 0 there.
    EXPECT_EQ(f.Sps_Member.GetText(1, 1), "2026-12-12");
    EXPECT_EQ(f.Sps_Member.GetText(4, 1), "OT202612120001");
    EXPECT_EQ(f.Sps_Member.GetText(5, 1), "AC0001");
    EXPECT_EQ(f.Sps_Member.GetText(6, 1), "생수 1");
    EXPECT_EQ(f.Sps_Member.GetNumber(10, 1), 4200);
    EXPECT_EQ(f.Sps_Member.GetNumber(11, 1), 5200);
    EXPECT_EQ(f.Sps_Member.GetText(6, 2), "생수 2");
    EXPECT_EQ(f.Sps_Member.GetNumber(11, 2), 0);
    EXPECT_EQ(FailedStatements(), "");
}

TEST_F(MembersOnSandbox, GradesAreListedAndSavedAllOrNone) {
    Frm_Member& f = forms::Instance<Frm_Member>();
    ASSERT_TRUE(f.GradeListSelect());
    ASSERT_EQ(f.Sps_Grade.DataRowCnt(), 3);
    EXPECT_EQ(f.Sps_Grade.GetText(2, 3), "VIP");
    ASSERT_TRUE(f.GradeComboLoad());
    // The three grades and one more entry ahead of them, so list index 2 is grade 02, as the
    // member tests below rely on.
    EXPECT_EQ(f.CboGrade.ListCount(), 4);

    // A changed name and a new grade, saved in one batch.
    f.Sps_Grade.SetText(2, 2, "우수 고객");
    // Row 4 has to exist before its cells are set; the max keeps a grid that is already longer
    // from being cut.
    f.Sps_Grade.SetMaxRows(std::max(f.Sps_Grade.MaxRows(), 4));
    f.Sps_Grade.SetText(1, 4, "04");
    f.Sps_Grade.SetText(2, 4, "O'Club");
    f.Sps_Grade.SetText(3, 4, "15");
    ASSERT_TRUE(f.GradeSave());
    EXPECT_EQ(FailedStatements(), "");
    EXPECT_EQ(Scalar("select Member_GradeName from Comm_MemberGrade where member_grade = '02'").TextOrEmpty(),
              "우수 고객");
    EXPECT_EQ(Scalar("select Member_GradeName + '|' + cast(dispercent as text) from Comm_MemberGrade where "
                     "member_grade = '04'")
                  .TextOrEmpty(),
              "O'Club|15");

    // A batch whose last statement fails leaves none of its rows written.
    EXPECT_FALSE(
        DbExecute("SET XACT_ABORT ON; BEGIN TRAN; exec SP_Pos_MemberGradeSave 'pelmardoxi','05','새등급','1',"
                  "'2026-12-12 10:30:15','u'; exec SP_Pos_MemberGradeSave 'pelmardoxi','06'; COMMIT TRAN;",
                  100));
    // The first call was complete and would have stored 05 by itself. The second has only two
    // arguments and fails, and with XACT_ABORT on that undoes the whole transaction.
    EXPECT_EQ(Scalar("select count(*) from Comm_MemberGrade where member_grade = '05'").TextOrEmpty(), "0");
}

TEST_F(MembersOnSandbox, AMemberIsRegisteredFoundAndShownByCard) {
    Frm_Member& f = forms::Instance<Frm_Member>();
    ASSERT_TRUE(f.GradeComboLoad());
    f.TxtMname.SetText("O'Hara 신규");
    f.TxtOffID.SetText("MQ00000010");
    f.TxtHp.SetText("010-7777-0010");
    f.TxtAddr1.SetText("서울 중구");
    f.TxtAddr2.SetText("2층");
    f.CboGrade.SetListIndex(2);
    ASSERT_TRUE(f.MemberSave());
    // The save writes the newly assigned number back into the form.
    EXPECT_EQ(f.TxtMid.Text(), "M000006");
    // The two address boxes are stored as one text joined by " : ", and the combo's index 2 is
    // stored as code 02.
    EXPECT_EQ(Scalar("select MName + '|' + Off_ID + '|' + MAddr + '|' + membergrade from Comm_Member where MID = "
                     "'M000006'")
                  .TextOrEmpty(),
              "O'Hara 신규|MQ00000010|서울 중구 : 2층|02");

    // The search by name and by contact.
    for (const auto& [name, contact] : {std::pair<std::string, std::string>{"O'Hara", ""}, {"", "7777"}}) {
        // Each pass leaves one of the two filters empty, which must then not narrow the result.
        ASSERT_TRUE(DbSelect(MemberListSql(G_AdminCode, name, contact), 100)) << vb::Err.Description;
        ASSERT_FALSE(G_AdoRs.Eof());
        EXPECT_EQ(G_AdoRs["MID"].TextOrEmpty(), "M000006");
        EXPECT_EQ(G_AdoRs["Sale_Place_Name"].TextOrEmpty(), "데모 본점");
        G_AdoRs.MoveNext();
        EXPECT_TRUE(G_AdoRs.Eof());
        G_AdoMain.Close();
    }

    // Emptying the form first makes sure the values checked next come from the database and not
    // from the typing above.
    f.MemberClear();
    ASSERT_TRUE(f.MemberDetailByOffID("MQ00000010"));
    EXPECT_EQ(f.TxtMid.Text(), "M000006");
    EXPECT_EQ(f.TxtMname.Text(), "O'Hara 신규");
    EXPECT_EQ(f.TxtHp.Text(), "010-7777-0010");
    // A deleted member is not found by card.
    f.MemberClear();
    // True here means only that the lookup ran without error; that no member was found shows in
    // the number box staying empty.
    EXPECT_TRUE(f.MemberDetailByOffID("MQ00000005"));
    EXPECT_EQ(f.TxtMid.Text(), "");
    EXPECT_EQ(FailedStatements(), "");
}

TEST_F(MembersOnSandbox, TheMemberListFindsABracketInANameOrContactAsItIs) {
    // The typed text is taken as written, as the code finder takes it: "["
    // opens no character class.
    Frm_Member& f = forms::Instance<Frm_Member>();
    ASSERT_TRUE(f.GradeComboLoad());
    // The two members differ in name only by the brackets. In a SQL Server LIKE pattern "[x]"
    // stands for the single character x, so an unescaped search for 김[x] would find 김x and miss
    // the member meant.
    for (const auto& [name, hp] : {std::pair<std::string, std::string>{"김[x]", "010-[1]-0011"}, {"김x", "010-1-0012"}}) {
        f.MemberClear();
        f.TxtMname.SetText(name);
        f.TxtHp.SetText(hp);
        f.CboGrade.SetListIndex(2);
        ASSERT_TRUE(f.MemberSave()) << name;
    }
    struct Case {
        const char* name;
        const char* contact;
        std::vector<std::string> found;
    };
    // "[x" covers a bracket that is never closed. For the contacts, "[1]" must match 010-[1]-0011
    // alone, and "-1-" only 010-1-0012.
    const Case cases[] = {
        {"김[x]", "", {"김[x]"}},
        {"[x", "", {"김[x]"}},
        {"김x", "", {"김x"}},
        {"", "[1]", {"김[x]"}},
        {"김", "-1-", {"김x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.contact);
        ASSERT_TRUE(DbSelect(MemberListSql(G_AdminCode, c.name, c.contact), 100)) << vb::Err.Description;
        std::vector<std::string> found;
        for (; !G_AdoRs.Eof(); G_AdoRs.MoveNext()) found.push_back(G_AdoRs["MName"].TextOrEmpty());
        // The whole list is compared, so a member found in excess fails the case just as a missing
        // one does.
        EXPECT_EQ(found, c.found);
        G_AdoMain.Close();
    }
    EXPECT_EQ(FailedStatements(), "");
}

// The member's resident number goes into the database but never into the
// statement log, with or without its "-".
TEST_F(MembersOnSandbox, TheResidentNumberOfASavedMemberStaysOutOfTheLog) {
    Frm_Member& f = forms::Instance<Frm_Member>();
    ASSERT_TRUE(f.GradeComboLoad());
    f.TxtMname.SetText("주민 회원");
    f.TxtOffID.SetText("MQ00000020");
    f.TxtJumin1.SetText("900101");
    f.TxtJumin2.SetText("1234567");
    f.CboGrade.SetListIndex(2);
    ASSERT_TRUE(f.MemberSave());
    // The row is looked up by card number, so this query does not itself put the resident number
    // into the log that is read next.
    const std::string stored =
        Scalar("select MjuminNo from Comm_Member where Off_ID = 'MQ00000020'").TextOrEmpty();
    EXPECT_NE(stored.find("1234567"), std::string::npos) << stored;
    const std::string log = Log();
    // Besides the full number in both spellings, its second half alone and a partly masked tail
    // must be absent too: a mask that still showed the last four digits would fail.
    for (const char* part : {"9001011234567", "900101-1234567", "1234567", "***4567"})
        EXPECT_EQ(log.find(part), std::string::npos) << part << " in\n" << log;
    EXPECT_EQ(FailedStatements(), "");
}

}  // namespace
}  // namespace sandbox_test
