// The member on the sale: the load with offline points from the database and
// online points from a service on loopback, the member button and a scanned
// member card.
#include "pos/foundation/foundation_messages.h"
#include "sale_fixture.h"
#include "tests/platform/net/loopback_http.h"
#include "tests/support/debug_log.h"

namespace sale_test {
namespace {

// Checks how the sale form loads a member and shows the balances, through direct calls, the member
// button, F5 and a scanned card. The offline points come from a scripted database row and the
// online points from XML served on loopback under the card number. The outcome lands in the form's
// labels and in G_MemberDisPercent, which survive from one load to the next, so several tests fill
// them with old values first to see them replaced. The base fixture's fixed day, 2026-12-12,
// decides which balances count as today's.
const std::vector<std::string> kMemberColumns = {"MNAMe",         "Off_ID",      "ON_ID",     "Mhp",       "DEPOSIT",
                                                 "USE_DEPOSIT",   "DEPOSIT_TODAY", "RESENT_DATE", "dispercent"};

class SaleMember : public SaleTest {
protected:
    void SetUp() override {
        SaleTest::SetUp();
        ScriptCompany();
        sale().Show();
        ui->Verify();
        // Set after Show, because the settings row scripted by ScriptCompany carries its own
        // Point_Search_Url, and loading it would replace the loopback address.
        G_PointSearchUrl = server.Url("/pt?id=");
        server.Set("/pt?id=C100", {200, "<?xml version=\"1.0\"?><result><use>T</use><mileage>1500</mileage></result>"});
        // Drops the statements of the start-up, so the counts in the tests cover only what the
        // test itself caused.
        fake.ClearLog();
    }
    // A later answer for the same fragment has to win over an earlier one: the unknown-code test
    // calls Member and then NoMember.
    void Member(std::vector<db::Value> row) { fake.On("Comm_MeMber_Deposit_info").Rows(kMemberColumns, {row}); }
    void NoMember() { fake.On("Comm_MeMber_Deposit_info").Rows(kMemberColumns, {}); }
    // The order is member code (a tag), card number with the online id in brackets, name, offline
    // points, online points, their sum, earned today, used today. The expected lists below depend
    // on it.
    std::vector<std::string> Labels() {
        return {f.LblOffID.Tag(),       f.LblOffID.Caption(),       f.LblOffName.Caption(),
                f.LblOffPoint.Caption(), f.LblOnPoint.Caption(),     f.LblOffPointSum.Caption(),
                f.LblOffPointToday.Caption(), f.LblOffUseToday.Caption()};
    }
    net_test::LoopbackHttp server;
    // Bound when the fixture is constructed, before SetUp runs, so it relies on forms::Instance
    // returning the same form object throughout the test.
    Frm_Sale& f = sale();
};

TEST_F(SaleMember, AMemberKeyLoadsTheMemberWithOfflineAndOnlinePoints) {
    // The sum is 2,000 offline plus 1,500 from the service, 3,500. The row's date equals the fixed
    // day, so its 300 earned and 100 used are shown as today's.
    Member({"김영희", "C100", "on7", "010", 2000, 100, 300, "2026-12-12", 10});
    EXPECT_TRUE(f.DataSelectMmberInfo("M001"));
    EXPECT_EQ(Labels(), (std::vector<std::string>{"M001", "C100 (on7)", "김영희", "2,000", "1,500", "3,500", "300", "100"}));
    EXPECT_EQ(G_MemberDisPercent, 10);
    EXPECT_EQ(server.Requests(), 1);
    // The fragment is matched with its exact spacing, so even a change of blanks in the query text
    // fails here.
    ASSERT_EQ(fake.Count("M.MID       = 'M001'      AND"), 1);
    EXPECT_FALSE(G_AdoMain.IsOpen());
    EXPECT_TRUE(ui->Boxes().empty());
}

TEST_F(SaleMember, BalancesOfAnotherDayShowNothingEarnedOrUsedToday) {
    // The date is not the fixed day, so the row's 300 and 100 appear as 0. An offline balance of 0
    // leaves its label empty but still adds up to 1,500, and a Null discount becomes 0.
    Member({"박", "C100", "", "010", 0, 100, 300, "2026-12-01", db::Null});
    EXPECT_TRUE(f.DataSelectMmberInfo("M002"));
    EXPECT_EQ(Labels(), (std::vector<std::string>{"M002", "C100", "박", "", "1,500", "1,500", "0", "0"}));
    EXPECT_EQ(G_MemberDisPercent, 0);
}

TEST_F(SaleMember, AnUnreachableOrSilentServiceShowsAnEmptyOnlineBalance) {
    Member({"김", "C200", "", "010", 2000, 0, 0, "2026-12-12", 0});
    server.Set("/pt?id=C200", {404, "no"});
    EXPECT_TRUE(f.DataSelectMmberInfo("M001"));
    EXPECT_EQ(f.LblOnPoint.Caption(), "");
    // Without an online balance the sum is the offline part alone.
    EXPECT_EQ(f.LblOffPointSum.Caption(), "2,000");
    // A reply without mileage shows 0.
    server.Set("/pt?id=C200", {200, "<r><use>T</use></r>"});
    EXPECT_TRUE(f.DataSelectMmberInfo("M001"));
    EXPECT_EQ(f.LblOnPoint.Caption(), "0");
    // No address set: no request at all.
    const int asked = server.Requests();
    G_PointSearchUrl = "";
    EXPECT_TRUE(f.DataSelectMmberInfo("M001"));
    EXPECT_EQ(server.Requests(), asked);
    EXPECT_EQ(f.LblOnPoint.Caption(), "");
    EXPECT_EQ(f.LblOffPointSum.Caption(), "2,000");
}

TEST_F(SaleMember, TheCardNumberIsSentEncoded) {
    Member({"김", "C 3&4", "", "010", 0, 0, 0, "", 0});
    // The server is keyed by the encoded path: the blank becomes %20 and the ampersand %26. A
    // number sent raw would miss this entry and 40 would not appear.
    server.Set("/pt?id=C%203%264", {200, "<r><mileage>40</mileage></r>"});
    EXPECT_TRUE(f.DataSelectMmberInfo("M001"));
    EXPECT_EQ(f.LblOnPoint.Caption(), "40");
}

TEST_F(SaleMember, AMemberWithoutACardIsLoadedWithoutAnyRequestAndNoOnlineBalance) {
    f.LblOnPoint.SetCaption("777");  // the previous member's online balance
    // An empty card number gives an online balance of "0", unlike a failed request, which gives an
    // empty caption. The sum must be 500, with nothing left from the old 777.
    Member({"최", "", "", "010", 500, 0, 0, "2026-12-12", 5});
    EXPECT_TRUE(f.DataSelectMmberInfo("M003"));
    EXPECT_EQ(server.Requests(), 0);
    EXPECT_EQ(f.LblOnPoint.Caption(), "0");
    EXPECT_EQ(f.LblOffPointSum.Caption(), "500");
}

TEST_F(SaleMember, AnUnknownCodeIsToldAndClearsTheMember) {
    // The first load fills every label, so the cleared labels afterwards are the work of the
    // failed search.
    Member({"김영희", "C100", "on7", "010", 2000, 100, 300, "2026-12-12", 10});
    ASSERT_TRUE(f.DataSelectMmberInfo("M001"));
    NoMember();
    ui->Answer(forms::vbOK, "회원정보가 존재하지 않습니다");
    EXPECT_FALSE(f.DataSelectMmberInfo("O'Neil"));
    EXPECT_EQ(Labels(), (std::vector<std::string>{"", "", "", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(G_MemberDisPercent, 0);
    // The quote in the code is doubled inside the SQL literal, so O'Neil stays one value and does
    // not end the string early.
    EXPECT_EQ(fake.Count("M.MID       = 'O''Neil'"), 1);
    ui->Verify();
}

TEST_F(SaleMember, ADatabaseErrorIsShownAndAnswersFalse) {
    // Created before the load, so it is already listening when the failure is traced.
    test_support::DebugLog log;
    fake.On("Comm_MeMber_Deposit_info").Fail(db::kErrGeneralFailure, "link lost");
    ui->Answer(forms::vbOK, foundation_text::kDatabaseUnavailable);  // the driver's text goes to the log
    EXPECT_FALSE(f.DataSelectMmberInfo("M001"));
    EXPECT_TRUE(log.Holds("link lost")) << log.Text();
    // The connection is closed on the failure path too, as after a successful load.
    EXPECT_FALSE(G_AdoMain.IsOpen());
    ui->Verify();
}

TEST_F(SaleMember, TheMemberButtonTakesOnlyWhatTheSearchChose) {
    Member({"김영희", "C100", "", "010", 2000, 0, 0, "2026-12-12", 10});
    // Values of an earlier member. Closing the search without a choice must leave no name and no
    // discount behind, and must not query the deposit either.
    G_MemberDisPercent = 3;
    f.LblOffName.SetCaption("이전 회원");
    // The handler runs while the modal form is up, so it has to be registered before the click
    // that opens it.
    ui->OnModal<forms::Form>("Frm_MemberFind", [](forms::Form& d) {
        EXPECT_EQ(d.Caption(), "회원");
        forms::user::Click(*d.FindControl("BtnClose"));
    });
    forms::user::Click(f.BtnMemberFind);
    EXPECT_EQ(f.LblOffName.Caption(), "");
    EXPECT_EQ(f.LblOnPoint.Caption(), "0");
    EXPECT_EQ(G_MemberDisPercent, 0);
    EXPECT_EQ(fake.Count("Comm_MeMber_Deposit_info"), 0);
    EXPECT_EQ(G_SalePlaceCode, "S01");

    ui->OnModal<forms::Form>("Frm_MemberFind", [](forms::Form&) {
        forms::Instance<Frm_MemberFind>().TakeMember("M001");  // chosen in the member register
    });
    // F5 in the barcode box opens the same search as the button; this time the chosen code M001
    // leads to a full load.
    forms::user::Press(f.TxtBarcode, forms::vbKeyF5);
    EXPECT_EQ(f.LblOffName.Caption(), "김영희");
    EXPECT_EQ(G_MemberDisPercent, 10);
    ui->Verify();
}

TEST_F(SaleMember, TheMemberButtonRefusesWhileAFinishedSlipIsOnScreen) {
    // A tag on the slip number label marks the finished slip. No modal handler is registered,
    // since the refusal comes instead of the search.
    f.LblSlNo.SetTag("OT202612120001");
    ui->Answer(forms::vbOK, "취소화면에서는 변경이 불가능합니다");
    forms::user::Click(f.BtnMemberFind);
    ui->Verify();
}

TEST_F(SaleMember, AScannedCardIsSearchedByCardNumberAndEmptiesTheBox) {
    // Settings: cards of 8 characters; a text that is no number.
    fake.On("comm_sale_place_m S").Rows({"MID", "MNAMe", "Off_ID", "Mhp", "MTel", "MSalePlaceCode", "Sale_Place_Name", "in_date"},
                                        {{"M001", "김영희", "C100WW01", "010", "02", "S01", "본점", "2026-01-01"}});
    // The card number has to agree in the search row, the deposit row and the server path: the
    // search turns the card into M001, and the deposit load then uses the row's card number for
    // the points.
    Member({"김영희", "C100WW01", "", "010", 2000, 0, 0, "2026-12-12", 10});
    server.Set("/pt?id=C100WW01", {200, "<r><mileage>5</mileage></r>"});
    forms::user::Type(f.TxtBarcode, "C100WW01");
    forms::user::Press(forms::vbKeyReturn);
    EXPECT_EQ(f.LblOffID.Tag(), "M001");
    EXPECT_EQ(f.TxtBarcode.Text(), "");
    const std::vector<std::string> st = CompanyStatements();
    bool byCard = false;
    // Both fragments must occur in one statement; looked for separately, they could be satisfied
    // by two different queries.
    for (const std::string& s : st)
        if (s.find("comm_sale_place_m S") != std::string::npos && s.find("M.Off_ID like 'C100WW01") != std::string::npos)
            byCard = true;
    EXPECT_TRUE(byCard);
    ui->Verify();
}

}  // namespace
}  // namespace sale_test
