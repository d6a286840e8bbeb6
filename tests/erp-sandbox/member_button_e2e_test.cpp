// The sale screen's member button on the ERP sandbox: a card number typed in
// the member search, and a member picked in the register, become the sale's
// member with their points; every statement run as the screens send it.
#include "pos/members/frm_member.h"
#include "pos/members/frm_member_find.h"
#include "pos/sale/screen_hooks.h"
#include "tests/erp-sandbox/sale_e2e_fixture.h"

namespace sandbox_test {
namespace {

class MemberButtonOnSandbox : public SaleSandboxTest {
protected:
    void SetUp() override {
        SaleSandboxTest::SetUp();
        InstallMemberFind();
        StartSale();
    }
    void TearDown() override {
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
    EXPECT_EQ(sale().LblOffID.Tag(), "M000003");
    EXPECT_EQ(sale().LblOffName.Caption(), "이철수");
    EXPECT_EQ(sale().LblOffPointSum.Caption(), "54,300");
    EXPECT_EQ(FailedStatements(), "");
}

TEST_F(MemberButtonOnSandbox, AMemberPickedInTheRegisterBecomesTheSalesMember) {
    ui->Answer(forms::vbYes, "회원코드 김영희 고객으로 주문을 진행하시겠습니까?");
    ui->OnModal<Frm_Member>("Frm_Member", [](Frm_Member& r) {
        forms::user::SetText(r.TxtSName, "김영");
        forms::user::Click(r.BtnSearch);
        ASSERT_EQ(r.sps.DataRowCnt(), 1);
        forms::user::DblClickCell(r.sps, 1, 1);
    });
    ui->OnModal<forms::Form>("Frm_MemberFind", [](forms::Form& d) {
        forms::user::Press(forms::vbKeyF10);
        EXPECT_FALSE(d.IsLoaded());
    });
    forms::user::Click(sale().BtnMemberFind);
    ui->Verify();
    EXPECT_EQ(sale().LblOffID.Tag(), "M000002");
    EXPECT_EQ(sale().LblOffName.Caption(), "김영희");
    EXPECT_EQ(FailedStatements(), "");
}

}  // namespace
}  // namespace sandbox_test
