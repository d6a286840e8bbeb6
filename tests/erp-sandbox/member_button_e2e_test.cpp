// The sale screen's member button on the ERP sandbox: a card number typed in
// the member search, and a member picked in the register, become the sale's
// member with their points; every statement run as the screens send it.
#include "pos/members/frm_member.h"
#include "pos/members/frm_member_find.h"
#include "pos/sale/screen_hooks.h"
#include "tests/erp-sandbox/sale_e2e_fixture.h"

namespace sandbox_test {
namespace {

// Opens the member search from a running sale and checks what the dialogs leave on the sale screen
// and in the database. The fixture installs the member search before it starts the sale. The tests
// register their handlers by form name before they click the button, because the dialogs run
// inside that click. The sale's labels and the stored rows are read once the click has returned.
class MemberButtonOnSandbox : public SaleSandboxTest {
protected:
    void SetUp() override {
        SaleSandboxTest::SetUp();
        InstallMemberFind();
        StartSale();
    }
    void TearDown() override {
        // The search hook is a global, so it is cleared here and does not carry over into a later
        // test of the same process.
        G_MemberSearch = nullptr;
        SaleSandboxTest::TearDown();
    }
};

TEST_F(MemberButtonOnSandbox, ACardNumberTypedInTheSearchBecomesTheSalesMember) {
    ui->OnModal<forms::Form>("Frm_MemberFind", [](forms::Form& d) {
        forms::user::Type("MQ00000003");
        forms::user::Press(forms::vbKeyReturn);
        EXPECT_FALSE(d.IsLoaded());
    });
    forms::user::Click(sale().BtnMemberFind);
    ui->Verify();
    // The tag holds the member number, not the card number that was typed: card MQ00000003 belongs
    // to M000003.
    EXPECT_EQ(sale().LblOffID.Tag(), "M000003");
    EXPECT_EQ(sale().LblOffName.Caption(), "이철수");
    EXPECT_EQ(sale().LblOffPointSum.Caption(), "54,300");
    EXPECT_EQ(FailedStatements(), "");
}

TEST_F(MemberButtonOnSandbox, AMemberPickedInTheRegisterBecomesTheSalesMember) {
    ui->Answer(forms::vbYes, "회원코드 김영희 고객으로 주문을 진행하시겠습니까?");
    // Registered before the search's handler although the register opens second, from F10 in the
    // search; handlers are matched by form name.
    ui->OnModal<Frm_Member>("Frm_Member", [](Frm_Member& r) {
        forms::user::SetText(r.TxtSName, "김영");
        forms::user::Click(r.BtnSearch);
        // A failed ASSERT in a handler leaves just the lambda, so the rest of the test still runs.
        ASSERT_EQ(r.sps.DataRowCnt(), 1);
        forms::user::DblClickCell(r.sps, 1, 1);
    });
    ui->OnModal<forms::Form>("Frm_MemberFind", [](forms::Form& d) {
        forms::user::Press(forms::vbKeyF10);
        // The pick in the register ends the search as well, so it is already unloaded when the key
        // press returns.
        EXPECT_FALSE(d.IsLoaded());
    });
    forms::user::Click(sale().BtnMemberFind);
    ui->Verify();
    EXPECT_EQ(sale().LblOffID.Tag(), "M000002");
    EXPECT_EQ(sale().LblOffName.Caption(), "김영희");
    EXPECT_EQ(FailedStatements(), "");
}

// Two grades added on the register's grade tab and saved together each get a
// code of their own, the company's next free ones; the stored grades keep
// theirs.
TEST_F(MemberButtonOnSandbox, NewGradesSavedTogetherEachGetTheNextFreeCode) {
    ui->AutoAnswerOk(true);
    ui->OnModal<Frm_Member>("Frm_Member", [](Frm_Member& r) {
        forms::user::SelectTab(r.Tab1, 3);
        ASSERT_EQ(r.Sps_Grade.DataRowCnt(), 3);
        forms::user::Click(r.BtnRegist);
        // Cells are addressed column first, then row: the new grade goes into row 4 under the
        // three stored ones, with its name in column 2 and its percentage in column 3.
        forms::user::EditCell(r.Sps_Grade, 2, 4, "골드");
        forms::user::EditCell(r.Sps_Grade, 3, 4, "7");
        forms::user::Click(r.BtnRegist);
        forms::user::EditCell(r.Sps_Grade, 2, 5, "실버");
        forms::user::EditCell(r.Sps_Grade, 3, 5, "3");
        forms::user::Click(r.BtnSave);
        EXPECT_EQ(r.Sps_Grade.DataRowCnt(), 5);
        // Nobody typed a code; column 1 of the new row is filled by the save.
        EXPECT_EQ(r.Sps_Grade.GetText(1, 4), "04");
        forms::user::Click(r.BtnClose);
    });
    ui->OnModal<forms::Form>("Frm_MemberFind", [](forms::Form& d) {
        forms::user::Press(forms::vbKeyF10);
        // No member was picked this time, so the search may still be open and is then closed with
        // Alt+X.
        if (d.IsLoaded()) forms::user::Press(forms::vbKeyX, forms::vbAltMask);
    });
    forms::user::Click(sale().BtnMemberFind);
    ui->Verify();
    EXPECT_EQ(ui->Boxes().back().prompt, "회원등급 정보가 저장되었습니다.");
    const auto grade = [&](const std::string& code) {
        return Scalar(
                   "select Member_GradeName || '|' || cast(dispercent as text) from Comm_MemberGrade where "
                   "Admin_Code = 'pelmardoxi' and member_grade = '" +
                   code + "'")
            .TextOrEmpty();
    };
    // Three stored grades plus two new ones; had both new rows taken 04, there would be no row for
    // 05.
    EXPECT_EQ(Scalar("select count(*) from Comm_MemberGrade").TextOrEmpty(), "5");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"01", "일반|0"}, {"02", "우수|5"}, {"03", "VIP|10"}, {"04", "골드|7"}, {"05", "실버|3"}};
    for (const auto& [code, stored] : expected) EXPECT_EQ(grade(code), stored) << code;
    EXPECT_EQ(FailedStatements(), "");
}

}  // namespace
}  // namespace sandbox_test
