// The online member check against a member service on loopback and the
// scripted database: its decisions with the exact statements, its failures,
// and the check inside the member-number search.
#include "members_fixture.h"
#include "platform/db/error.h"
#include "platform/forms/msgbox.h"
#include "pos/foundation/foundation_messages.h"
#include "pos/members/online_member_check.h"
#include "tests/platform/net/loopback_http.h"
#include "tests/support/debug_log.h"

namespace members_test {
namespace {

// The opening of the query that looks for the member's key. Tests add the number, already quoted
// for SQL, and the closing "' " with its blank, since statements are compared character by
// character.
const char* const kKeyQuery = "Select isnull(Mid, '') from comm_member where admin_code = 'A1' and  Off_id = '";

// Builds the expected copy-in. The values go in as given, so a caller must pass them with
// apostrophes already doubled, such as O''Neil.
std::string Save(const std::string& mid, const std::string& offId, const std::string& onId, const std::string& name,
                 const std::string& tel, const std::string& hp) {
    return "EXEC sp_POS_ID_Save @Admin_code = 'A1', @Mid = '" + mid + "', @Off_ID = '" + offId + "', @On_ID = '" +
           onId + "', @MName = '" + name + "', @Mtel = '" + tel + "', @Mhp = '" + hp + "', @in_user = 'u1'";
}

// Runs the check with its switch on and its address pointing to a loopback server. The fixture is
// built anew for each test, so the server's request count starts from zero.
class OnlineCheck : public MembersTest {
protected:
    void SetUp() override {
        // Must come first: the base set-up resets the global values, which would undo the switch
        // and the address set below.
        MembersTest::SetUp();
        G_PointGubun = "1";
        G_PointSearchUrl = server.Url("/m?no=");
    }
    // The column has no name because the query selects an isnull expression without an alias.
    void KnownLocally(const std::string& mid) { fake.On("from comm_member where").Rows({""}, {{mid}}); }
    // The statements of the check, in order.
    std::vector<std::string> Sent() const {
        std::vector<std::string> sent;
        for (const db::FakeEvent& e : fake.Statements()) sent.push_back(e.sql);
        return sent;
    }
    net_test::LoopbackHttp server;
};

// GCC 12 at -O3 takes the pages of the case table below for uninitialized
// (a false alarm on strings inside an aggregate array).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// One row per decision. A member in use with an ID is copied in, a refused or unknown one stops
// the search with a message, and a reply that cannot be used lets the search go on without a
// copy-in.
TEST_F(OnlineCheck, Decisions) {
    struct Case {
        const char* what;
        std::string number;  // as typed
        std::string path;    // the request's path after /m?no=
        // Status code and body of the reply; the rows with status 500 and with broken XML must
        // both count as no reply.
        net_test::LoopbackHttp::Page page;
        std::string localKey;  // "" = not known locally
        bool goesOn;           // the search goes on
        std::string message;   // critical message; "" = none
        std::string save;      // the copy-in; "" = none
    };
    const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    // clang-format off
    const Case cases[] = {
        {"usable, known locally", "WW123", "WW123",
         {200, decl + "<member><use>T</use><pid>on7</pid><mileage>5</mileage><name>김영희</name><tel>02-1</tel>"
                      "<hp>010-1</hp><user_barcode>B1</user_barcode></member>"},
         "M007", true, "", Save("M007", "WW123", "on7", "김영희", "02-1", "010-1")},
        {"usable, new here, any root name, values quoted", "WW124", "WW124",
         {200, "<result><use>T</use><pid>o'k</pid><name>O'Neil</name></result>"}, "", true, "",
         Save("", "WW124", "o''k", "O''Neil", "", "")},
        {"a repeated node leaves its last value", "WW125", "WW125",
         {200, "<r><use>N</use><pid>p</pid><use>T</use><tel>1</tel><tel>2</tel></r>"}, "", true, "",
         Save("", "WW125", "p", "", "2", "")},
        {"a trailing blank is sent, the copy-in trims it", "WW126 ", "WW126%20",
         {200, "<r><use>T</use><pid>p6</pid></r>"}, "", true, "", Save("", "WW126", "p6", "", "", "")},
        {"refused with a name", "WW127", "WW127", {200, "<r><use>N</use><pid>p</pid><name>김영희</name></r>"}, "M1",
         false, "회원명 : 김영희 는 사용불가능한 아이디 입니다.", ""},
        {"unknown: empty pid, name F", "WW128", "WW128", {200, "<r><use>T</use><pid></pid><name>F</name></r>"}, "",
         false, "존재하지 않는 회원입니다. 한번 더 확인하세요.", ""},
        {"unknown: no use node", "WW129", "WW129", {200, "<r><pid>p</pid></r>"}, "", false,
         "존재하지 않는 회원입니다. 한번 더 확인하세요.", ""},
        {"use is case-sensitive", "WW130", "WW130", {200, "<r><use>t</use><pid>p</pid><name>박</name></r>"}, "", false,
         "회원명 : 박 는 사용불가능한 아이디 입니다.", ""},
        {"error status: no reply", "WW131", "WW131", {500, "<r><use>T</use><pid>p</pid></r>"}, "", true, "", ""},
        {"malformed: no reply", "WW132", "WW132", {200, "<r><use>T</use><pid>p</pid>"}, "", true, "", ""},
        {"unknown page: no reply", "WW133", "other", {200, "<r/>"}, "", true, "", ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Leaves just this row's statements for the exact comparison below.
        fake.ClearLog();
        // In the row "unknown page" the page is put under another path, so the address the check
        // asks for has none.
        server.Set("/m?no=" + c.path, c.page);
        // Both branches script the key query again, so a key known in one row does not carry over
        // to the next.
        if (!c.localKey.empty())
            KnownLocally(c.localKey);
        else
            fake.On("from comm_member where").Rows({""}, {});
        if (!c.message.empty()) ui->Answer(forms::vbOK, c.message);
        // Boxes pile up over the rows, so the count is compared with the one before the call.
        const size_t boxes = ui->Boxes().size();
        EXPECT_EQ(OnlineMemberCheck(c.number), c.goesOn);
        // The key query comes first in every row, even when the service refuses or fails. It
        // carries the number as typed: "WW126 " keeps its blank here, while the copy-in sends
        // WW126.
        std::vector<std::string> expected = {kKeyQuery + c.number + "' "};
        if (!c.save.empty()) expected.push_back(c.save);
        EXPECT_EQ(Sent(), expected);
        // The copy-in is the last statement sent, and it carries its own limit of 100 seconds.
        if (!c.save.empty()) {
            EXPECT_EQ(fake.Statements().back().timeoutSeconds, 100);
        }
        // The connection must be closed again whichever way the check ended.
        EXPECT_FALSE(G_AdoMain.IsOpen());
        ASSERT_EQ(ui->Boxes().size(), boxes + (c.message.empty() ? 0 : 1));
        if (!c.message.empty()) {
            EXPECT_EQ(ui->Boxes().back().icon, forms::vbCritical);
            // The low three bits of the box style hold the choice of buttons; the mask removes the
            // icon, which is checked on the line before.
            EXPECT_EQ(ui->Boxes().back().buttons & 0x7, forms::vbOKOnly);
        }
        ui->Verify();
    }
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

TEST_F(OnlineCheck, AServiceThatCannotBeReachedIsNoReply) {
    G_PointSearchUrl = "http://127.0.0.1:" + std::to_string(net_test::ClosedPort()) + "/m?no=";
    EXPECT_TRUE(OnlineMemberCheck("WW1"));
    // The single statement is the key query: nothing was copied in.
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_TRUE(ui->Boxes().empty());
}

TEST_F(OnlineCheck, AServiceSlowerThanTheTimeLimitIsNoReply) {
    // The service holds its answer until it stops: the client's limit runs out.
    server.Set("/m?no=WW1", {200, "<r><use>T</use><pid>p</pid></r>", true});
    // The check goes on without a copy-in and without a message.
    EXPECT_TRUE(OnlineMemberCheck("WW1", 1));
    // The request did arrive, so it was the time limit that ended the wait and not a failed
    // connection.
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_TRUE(ui->Boxes().empty());
}

TEST_F(OnlineCheck, NoAddressNoRequest) {
    G_PointSearchUrl = "";
    EXPECT_TRUE(OnlineMemberCheck("WW1"));
    EXPECT_EQ(server.Requests(), 0);
    EXPECT_EQ(Sent().size(), 1u);
}

// The same number needs two treatments: the query doubles the apostrophe and leaves the ampersand
// alone, the address encodes both as %27 and %26. A bare ampersand would end the value in the
// address, and the service would see just a part of the number.
TEST_F(OnlineCheck, TheNumberIsQuotedInTheQueryAndEncodedInTheAddress) {
    server.Set("/m?no=W%27%261", {200, "<r><use>T</use><pid>p</pid></r>"});
    EXPECT_TRUE(OnlineMemberCheck("W'&1"));
    EXPECT_EQ(Sent(),
              (std::vector<std::string>{kKeyQuery + std::string("W''&1' "), Save("", "W''&1", "p", "", "", "")}));
}

TEST_F(OnlineCheck, ADatabaseErrorIsShownAndStopsTheSearch) {
    test_support::DebugLog log;
    // The key query fails: no request.
    fake.On("from comm_member where").Fail(db::kErrGeneralFailure, "link lost");
    ui->Answer(forms::vbOK, foundation_text::kDatabaseUnavailable);
    EXPECT_FALSE(OnlineMemberCheck("WW1"));
    // The key query precedes the request, so its failure keeps the service from being asked at
    // all.
    EXPECT_EQ(server.Requests(), 0);
    EXPECT_TRUE(log.Holds("link lost")) << log.Text();
    EXPECT_FALSE(G_AdoMain.IsOpen());
    ui->Verify();

    // The copy-in fails.
    fake.On("from comm_member where").Rows({""}, {});
    // The key query now succeeds with no row, which lets the check get as far as the copy-in
    // before it fails.
    fake.On("sp_POS_ID_Save").Fail(db::kErrGeneralFailure, "proc gone");
    server.Set("/m?no=WW1", {200, "<r><use>T</use><pid>p</pid></r>"});
    ui->Answer(forms::vbOK, foundation_text::kDatabaseUnavailable);
    EXPECT_FALSE(OnlineMemberCheck("WW1"));
    EXPECT_FALSE(G_AdoMain.IsOpen());
    EXPECT_TRUE(log.Holds("proc gone")) << log.Text();
    ui->Verify();
}

// ---- the check inside the member-number search ----

TEST_F(OnlineCheck, TheSearchChecksTheCorrectedNumberThenLooksItUp) {
    // Lets the lookup after the check find one member, so the dialog closes with an answer.
    OneMember();
    server.Set("/m?no=WW123", {200, "<r><use>T</use><pid>on7</pid><name>김영희</name></r>"});
    Run([](Frm_MemberFind& d) {
        forms::user::Type(d.TxtSearch, "ㅉㅉ123");
        forms::user::Press(forms::vbKeyReturn);
    });
    const std::vector<std::string> sent = Sent();
    ASSERT_EQ(sent.size(), 3u);
    // The number was typed with the Korean layout on, where the W key with Shift gives ㅉ. Both the
    // check and the lookup must see the corrected WW123, and the copy-in has to come before the
    // lookup so that a new member can be found.
    EXPECT_EQ(sent[0], kKeyQuery + std::string("WW123' "));
    EXPECT_EQ(sent[1], Save("", "WW123", "on7", "김영희", "", ""));
    EXPECT_NE(sent[2].find("(M.Off_ID like 'WW123%')"), std::string::npos);
    EXPECT_EQ(forms::Instance<Frm_MemberFind>().ChosenMember(), "M001");
    ui->Verify();
}

TEST_F(OnlineCheck, ARefusalKeepsTheDialogOpenWithItsTextAndLooksNothingUp) {
    // The lookup would find a member if it ran, so the empty list of lookups below shows that the
    // refusal stopped it.
    OneMember();
    server.Set("/m?no=SALVO1", {200, "<r><use>N</use><pid>p</pid><name>김</name></r>"});
    ui->Answer(forms::vbOK, "회원명 : 김 는 사용불가능한 아이디 입니다.");
    const bool open = Run([](Frm_MemberFind& d) {
        // Composed syllables have to be taken apart into keys: ㄴ is S, 미 is A and L, 퍠 is V and O,
        // which gives SALVO1.
        forms::user::Type(d.TxtSearch, "ㄴ미퍠1");
        forms::user::Click(d.BtnSearch);
        EXPECT_EQ(d.TxtSearch.Text(), "SALVO1");
    });
    EXPECT_TRUE(open);
    EXPECT_TRUE(Lookups().empty());
    ui->Verify();
}

TEST_F(OnlineCheck, OnlyTheMemberNumberSearchWithTheSwitchOnAsksTheService) {
    OneMember();
    // This page would refuse the number, so a search that asked the service by mistake would fail
    // to reach its lookup.
    server.Set("/m?no=WW1", {200, "<r><use>N</use></r>"});
    // Switch off: straight to the lookup.
    G_PointGubun = "0";
    Run([](Frm_MemberFind& d) {
        forms::user::Type(d.TxtSearch, "WW1");
        forms::user::Press(forms::vbKeyReturn);
    });
    // Switch on, but a name search.
    G_PointGubun = "1";
    // F2 searches by name, which is no member number, so the service is left out although the
    // switch is on.
    Run([](Frm_MemberFind& d) {
        forms::user::Type(d.TxtSearch, "김");
        forms::user::Press(forms::vbKeyF2);
    });
    EXPECT_EQ(server.Requests(), 0);
    // One lookup for each of the two searches: both went ahead without the check.
    EXPECT_EQ(Lookups().size(), 2u);
    EXPECT_EQ(fake.Count("sp_POS_ID_Save"), 0);
    ui->Verify();
}

}  // namespace
}  // namespace members_test
