// The member register on the ERP sandbox: one card, one member (the screen
// and the save procedure refuse a card another live member holds), a points
// balance the books hold exactly or none, and a deleted member gone from the
// list at once.
#include <string>
#include <vector>

#include "platform/forms/msgbox.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/code_find.h"
#include "pos/foundation/database.h"
#include "pos/members/frm_member.h"
#include "pos/members/member_rules.h"
#include "pos/members/member_texts.h"
#include "pos/sale/globals.h"
#include "tests/erp-sandbox/sale_e2e_fixture.h"

namespace sandbox_test {
namespace {

class RegisterOnSandbox : public SaleSandboxTest {
protected:
    void SetUp() override {
        SaleSandboxTest::SetUp();
        StartSale();
        ui->AutoAnswerOk(true);
        G_UserLevel = "1";  // the balance box is open
        reg().Show();
    }
    static Frm_Member& reg() { return forms::Instance<Frm_Member>(); }
    double Number(const std::string& sql) { return vb::Val(Scalar(sql).TextOrEmpty()); }
    // A new member typed in the register and 저장; answers the first box it showed.
    std::string SaveNew(const std::string& card, const std::string& name, const std::string& balance) {
        forms::user::Click(reg().BtnCancel);
        forms::user::SetText(reg().TxtOffID, card);
        forms::user::SetText(reg().TxtMname, name);
        forms::user::SetText(reg().TxtDeposit, balance);
        const size_t boxes = ui->Boxes().size();
        forms::user::Click(reg().BtnSave);
        return ui->Boxes().size() > boxes ? ui->Boxes()[boxes].prompt : "";
    }
};

// 이철수's card MQ00000003 given to a new member: refused, naming its holder;
// the save procedure refuses it too, as the ERP's key would.
TEST_F(RegisterOnSandbox, ACardAnotherMemberHoldsIsRefused) {
    EXPECT_EQ(SaveNew("MQ00000003", "dup", "0"), members_text::OffIdTaken("MQ00000003", "이철수"));
    EXPECT_EQ(Number("select count(*) from Comm_Member where Off_ID = 'MQ00000003'"), 1);
    EXPECT_EQ(Number("select count(*) from Comm_Member where MName = 'dup'"), 0);

    std::vector<std::string> args(24, "");
    args[0] = "pelmardoxi";
    args[4] = "MQ00000003";
    args[6] = "dup";
    args[17] = "0";
    EXPECT_FALSE(DbExecute(MemberSaveSql(args), 100));
    EXPECT_EQ(Number("select count(*) from Comm_Member where Off_ID = 'MQ00000003'"), 1);
    // A free card is taken.
    EXPECT_EQ(SaveNew("MQ00000099", "새회원", "0"), members_text::kMemberSaved);
    EXPECT_EQ(Number("select count(*) from Comm_Member where Off_ID = 'MQ00000099'"), 1);
}

// The points balance box takes whole won the till carries, nothing rounded.
TEST_F(RegisterOnSandbox, ABalanceTheBooksCannotHoldIsRefused) {
    struct Case {
        const char* typed;
        std::string told;
        double stored;  // -1: no member saved
    };
    const Case cases[] = {{"99999999999999999999", members_text::DepositTooLarge(), -1},
                          {"2147483648", members_text::DepositTooLarge(), -1},
                          {"1500.5", members_text::kDepositNotWhole, -1},
                          {"1e3", members_text::kDepositNotNumber, -1},
                          {"1,500", members_text::kMemberSaved, 1500}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string card = "MQ0000009" + std::to_string(++n);
        EXPECT_EQ(SaveNew(card, "적립" + std::to_string(n), c.typed), c.told);
        const std::string mid = Scalar("select MID from Comm_Member where Off_ID = '" + card + "'").TextOrEmpty();
        if (c.stored < 0) {
            EXPECT_EQ(mid, "<no row>");
        } else {
            EXPECT_EQ(Number("select Deposit from Comm_MeMber_Deposit_info where MID = '" + mid + "'"), c.stored);
        }
    }
    EXPECT_EQ(FailedStatements(), "");
}

// 삭제 asks with 아니요 the default; the list drops the member at once.
TEST_F(RegisterOnSandbox, ADeletedMemberLeavesTheListAtOnce) {
    forms::user::SetText(reg().TxtSName, "김영");
    forms::user::Click(reg().BtnSearch);
    ASSERT_EQ(reg().sps.DataRowCnt(), 1);
    forms::user::ClickCell(reg().sps, 1, 1);
    ASSERT_EQ(vb::Trim(reg().TxtMid.Text()), "M000002");
    const size_t boxes = ui->Boxes().size();
    ui->Answer(forms::vbYes, members_text::MemberDeleteAsk("김영희"));
    forms::user::Click(reg().BtnDelete);
    ui->Verify();
    ASSERT_GT(ui->Boxes().size(), boxes);
    EXPECT_EQ(ui->Boxes()[boxes].defaultButton, forms::vbDefaultButton2);
    EXPECT_EQ(reg().sps.DataRowCnt(), 0);
    EXPECT_EQ(Scalar("select STTS from Comm_Member where MID = 'M000002'").TextOrEmpty(), "9");
}

// Two members on one card (made before the register refused it): a scan of
// the card asks first, with 아니요 the default, so the codes scanned after it
// never reach the list; 예 opens the list and the cashier picks.
class CardOfTwoMembers : public SaleSandboxTest {
protected:
    void SetUp() override {
        SaleSandboxTest::SetUp();
        Execute(
            "insert into Comm_Member (Admin_Code, MID, Off_ID, MName, STTS, membergrade) values ('pelmardoxi', "
            "'M000099', 'MQ00000003', 'dup', '0', '')");
        StartSale();
        ui->AutoAnswerOk(true);
    }
};

TEST_F(CardOfTwoMembers, AScanOfTheCardAsksBeforeTheList) {
    const size_t boxes = ui->Boxes().size();
    ui->Answer(forms::vbNo, "이철수, dup");
    Scan("MQ00000003");
    ui->Verify();
    ASSERT_GT(ui->Boxes().size(), boxes);
    EXPECT_EQ(ui->Boxes()[boxes].defaultButton, forms::vbDefaultButton2);
    EXPECT_EQ(sale().LblOffID.Tag(), "");
    Scan(DemoGoods{1}.Barcode());  // the next scan is goods on the sale
    EXPECT_EQ(sale().sps.DataRowCnt(), 1);

    ui->Answer(forms::vbYes, "이철수, dup");
    ui->OnModal<forms::Form>("Frm_Comm_CodeFind", [](forms::Form& f) {
        auto& finder = dynamic_cast<Frm_Comm_CodeFind&>(f);
        ASSERT_EQ(finder.sps.MaxRows(), 2);
        for (int row = 1; row <= 2; ++row)
            if (finder.sps.GetText(1, row) == "M000003") forms::user::DblClickCell(finder.sps, 1, row);
    });
    Scan("MQ00000003");
    ui->Verify();
    EXPECT_EQ(sale().LblOffID.Tag(), "M000003");
    EXPECT_EQ(sale().LblOffName.Caption(), "이철수");
}

}  // namespace
}  // namespace sandbox_test
