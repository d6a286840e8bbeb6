// The online member check end to end: the member search on the sale screen
// of a fresh ERP sandbox asks the member-service double on loopback, copies a
// usable online member in through sp_POS_ID_Save, and the lookup that follows
// makes it the sale's member with its online points.
#include "platform/db/sql_text.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/numbers.h"
#include "pos/members/frm_member_find.h"
#include "pos/sale/screen_hooks.h"
#include "tests/erp-sandbox/sale_e2e_fixture.h"
#include "tools/member_service_double/member_service_double.h"

namespace sandbox_test {
namespace {

class OnlineCheckOnSandbox : public SaleSandboxTest {
protected:
    void SetUp() override {
        SaleSandboxTest::SetUp();
        InstallMemberFind();
        // The settings record: the member search asks the service.
        Execute("update Comm_Pos_info set Point_Gubun = '1', Point_Search_Url = '" + db::SqlText(service.SearchUrl()) +
                "'");
        StartSale();
    }
    void TearDown() override {
        G_MemberSearch = nullptr;
        SaleSandboxTest::TearDown();
    }
    // Types the number in the member search (opened by the member button)
    // and presses Enter; answers whether the search stayed open.
    bool Search(const std::string& number) {
        bool open = false;
        ui->OnModal<forms::Form>("Frm_MemberFind", [&](forms::Form& d) {
            forms::user::Type(number);
            forms::user::Press(forms::vbKeyReturn);
            open = d.IsLoaded();
            if (open) forms::user::Press(forms::vbKeyX, forms::vbAltMask);
        });
        forms::user::Click(sale().BtnMemberFind);
        return open;
    }
    std::string Member(const std::string& column, const std::string& offId) {
        return Scalar("select " + column + " from Comm_Member where Admin_Code = 'pelmardoxi' and Off_ID = '" +
                      db::SqlText(offId) + "'")
            .TextOrEmpty();
    }
    double Members() { return vb::Val(Scalar("select count(*) from Comm_Member").TextOrEmpty()); }

    memberservice::MemberServiceDouble service;
};

TEST_F(OnlineCheckOnSandbox, AnOnlineOnlyMemberIsCopiedInAndBecomesTheSalesMember) {
    const double before = Members();
    EXPECT_FALSE(Search("MQ00000011"));
    ui->Verify();
    // The check and the sale screen's points: two requests.
    EXPECT_EQ(service.Requests(), 2);
    EXPECT_EQ(Members(), before + 1);
    const std::string mid = Member("MID", "MQ00000011");
    ASSERT_FALSE(mid.empty());
    EXPECT_EQ(Member("ON_ID", "MQ00000011"), "jung.daeun");
    EXPECT_EQ(Member("MName", "MQ00000011"), "정다은");
    EXPECT_EQ(Member("MTel", "MQ00000011"), "02-222-0011");
    EXPECT_EQ(Member("MHp", "MQ00000011"), "010-2222-0011");
    EXPECT_EQ(sale().LblOffID.Tag(), mid);
    EXPECT_EQ(sale().LblOffName.Caption(), "정다은");
    EXPECT_EQ(sale().LblOnPoint.Caption(), "800");
    EXPECT_EQ(sale().LblOffPointSum.Caption(), "800");
    EXPECT_EQ(FailedStatements(), "");
}

TEST_F(OnlineCheckOnSandbox, AMemberOfTheShopIsLinkedToItsOnlineIdUnderItsOwnKey) {
    const double before = Members();
    EXPECT_FALSE(Search("MQ00000001"));
    ui->Verify();
    EXPECT_EQ(Members(), before);
    EXPECT_EQ(Member("MID", "MQ00000001"), "M000001");
    EXPECT_EQ(Member("ON_ID", "MQ00000001"), "hong.gildong");
    EXPECT_EQ(sale().LblOffID.Tag(), "M000001");
    EXPECT_EQ(sale().LblOnPoint.Caption(), "3,000");
    EXPECT_EQ(sale().LblOffPointSum.Caption(), "4,500");  // 1,500 here + 3,000 online
    EXPECT_EQ(FailedStatements(), "");
}

TEST_F(OnlineCheckOnSandbox, ANameWithAnApostropheIsStoredAsItCame) {
    EXPECT_FALSE(Search("MQ00000013"));
    ui->Verify();
    EXPECT_EQ(Member("MName", "MQ00000013"), "O'Neil");
    EXPECT_EQ(sale().LblOffName.Caption(), "O'Neil");
    EXPECT_EQ(FailedStatements(), "");
}

TEST_F(OnlineCheckOnSandbox, RefusalsAreToldAndNothingIsCopiedIn) {
    struct Case {
        const char* number;
        const char* message;
    } cases[] = {
        {"MQ00000012", "회원명 : 한가람 는 사용불가능한 아이디 입니다."},
        {"MQ00000099", "존재하지 않는 회원입니다. 한번 더 확인하세요."},
    };
    const double before = Members();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        ui->Answer(forms::vbOK, c.message);
        EXPECT_TRUE(Search(c.number));
        ui->Verify();
        EXPECT_EQ(
            Scalar("select count(*) from Comm_Member where Off_ID = '" + db::SqlText(c.number) + "'").TextOrEmpty(),
            "0");
        EXPECT_EQ(sale().LblOffName.Caption(), "");
    }
    EXPECT_EQ(Members(), before);
    EXPECT_EQ(service.Requests(), 2);
    EXPECT_EQ(FailedStatements(), "");
}

}  // namespace
}  // namespace sandbox_test
