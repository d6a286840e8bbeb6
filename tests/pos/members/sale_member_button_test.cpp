// The sale screen's member button with the real member search: a member
// number checked online, copied in, looked up and loaded onto the sale with
// its points.
#include "pos/members/frm_member.h"
#include "tests/platform/net/loopback_http.h"
#include "tests/pos/sale/sale_fixture.h"

namespace sale_test {
namespace {

// The online check talks to a local HTTP server and the database is scripted, so a test sets both
// answers first and then presses the member button or its key.
class SaleMemberButton : public SaleTest {
protected:
    void SetUp() override {
        SaleTest::SetUp();
        ScriptCompany();
        sale().Show();
        ui->Verify();
        G_PointGubun = "1";
        // The typed number is appended to this address: WW77 asks for /pt?id=WW77, the path the
        // test scripts.
        G_PointSearchUrl = server.Url("/pt?id=");
        // Forgets the statements made while the screen opened, so the counts below cover only the
        // member search.
        fake.ClearLog();
    }
    net_test::LoopbackHttp server;
    Frm_Sale& f = sale();
};

// The finder checks the number online, finds no row for it in comm_member, saves the member with
// sp_POS_ID_Save and then looks it up. The single row found closes the finder and goes onto the
// sale.
TEST_F(SaleMemberButton, AMemberNumberTypedInHangulModeBecomesTheSalesMember) {
    server.Set("/pt?id=WW77", {200,
                               "<?xml version=\"1.0\"?><member><use>T</use><pid>on7</pid><name>김영희</name>"
                               "<mileage>1500</mileage></member>"});
    fake.On("from comm_member where").Rows({""}, {});
    fake.On("comm_sale_place_m S")
        .Rows({"MID", "MNAMe", "MTel", "Mhp", "Off_ID", "Sale_Place_Name", "in_date"},
              {{"M077", "김영희", "", "", "WW77", "본점", "2026-12-12"}});
    fake.On("Comm_MeMber_Deposit_info")
        .Rows(
            {"MNAMe", "Off_ID", "ON_ID", "Mhp", "DEPOSIT", "USE_DEPOSIT", "DEPOSIT_TODAY", "RESENT_DATE", "dispercent"},
            {{"김영희", "WW77", "on7", "", 2000, 0, 0, "2026-12-12", 5}});
    // The finder is modal, so its script is registered before the key that opens it. ㅉㅉ is what
    // the keys for WW give in Hangul mode; the server only knows WW77, so the text must be turned
    // back before the request.
    ui->OnModal<forms::Form>("Frm_MemberFind", [](forms::Form& d) {
        forms::user::Type("ㅉㅉ77");
        forms::user::Press(forms::vbKeyReturn);
        EXPECT_FALSE(d.IsLoaded());
    });
    forms::user::Press(f.TxtBarcode, forms::vbKeyF5);
    EXPECT_EQ(f.LblOffID.Tag(), "M077");
    EXPECT_EQ(f.LblOffID.Caption(), "WW77 (on7)");
    EXPECT_EQ(f.LblOnPoint.Caption(), "1,500");
    // The online mileage of 1500 and the DEPOSIT of 2000 add up to 3,500.
    EXPECT_EQ(f.LblOffPointSum.Caption(), "3,500");
    EXPECT_EQ(G_MemberDisPercent, 5);
    EXPECT_EQ(fake.Count("EXEC sp_POS_ID_Save @Admin_code = '"), 1);
    EXPECT_EQ(fake.Count("@Off_ID = 'WW77'"), 1);
    ui->Verify();
}

// The reply says T for use but has an empty pid and the name F, and is refused. The finder then
// stays open and has to be closed with Alt+X.
TEST_F(SaleMemberButton, ARefusedMemberLeavesTheSaleWithoutAMember) {
    server.Set("/pt?id=WW78", {200, "<r><use>T</use><pid></pid><name>F</name></r>"});
    // A name left from an earlier member, so the empty caption at the end proves that it was
    // cleared.
    f.LblOffName.SetCaption("이전 회원");
    ui->Answer(forms::vbOK, "존재하지 않는 회원입니다. 한번 더 확인하세요.");
    ui->OnModal<forms::Form>("Frm_MemberFind", [](forms::Form& d) {
        forms::user::Type("WW78");
        forms::user::Press(forms::vbKeyReturn);
        ASSERT_TRUE(d.IsLoaded());
        forms::user::Press(forms::vbKeyX, forms::vbAltMask);
    });
    forms::user::Click(f.BtnMemberFind);
    EXPECT_EQ(f.LblOffName.Caption(), "");
    EXPECT_EQ(fake.Count("sp_POS_ID_Save"), 0);
    EXPECT_EQ(fake.Count("comm_sale_place_m S"), 0);
    ui->Verify();
}

// Two modal windows are nested: F10 in the finder opens the register, and the double click there,
// confirmed with yes, closes both. Hence both scripts and the answer are in place before the
// button is clicked.
TEST_F(SaleMemberButton, AMemberPickedInTheRegisterBecomesTheSalesMember) {
    // No member number: the member has no online balance to ask for.
    fake.On("Moriq_Sp_Comm_Member_Select '")
        .Rows({"MID", "MName", "MTEL", "Mhp", "OffID", "MSALEPLACE", "Sale_Place_Name", "in_Date"},
              {{"M090", "이민수", "", "", "", "S01", "본점", ""}});
    fake.On("Comm_MeMber_Deposit_info")
        .Rows(
            {"MNAMe", "Off_ID", "ON_ID", "Mhp", "DEPOSIT", "USE_DEPOSIT", "DEPOSIT_TODAY", "RESENT_DATE", "dispercent"},
            {{"이민수", "", "", "", 700, 0, 0, "2026-12-12", 0}});
    ui->Answer(forms::vbYes, "회원코드 이민수 고객으로 주문을 진행하시겠습니까?");
    ui->OnModal<Frm_Member>("Frm_Member", [](Frm_Member& r) {
        forms::user::SetText(r.TxtSName, "이");
        forms::user::Click(r.BtnSearch);
        forms::user::DblClickCell(r.sps, 1, 1);
    });
    ui->OnModal<forms::Form>("Frm_MemberFind", [](forms::Form& d) {
        forms::user::Press(forms::vbKeyF10);
        EXPECT_FALSE(d.IsLoaded());
    });
    forms::user::Click(f.BtnMemberFind);
    EXPECT_EQ(f.LblOffID.Tag(), "M090");
    EXPECT_EQ(f.LblOffName.Caption(), "이민수");
    ui->Verify();
}

}  // namespace
}  // namespace sale_test
