// The foundation's routines against the demo sandbox: the login session in
// test mode, the code finder's goods and member lookups, the statements of
// DbSelect.
#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/forms/input.h"
#include "platform/forms/keys.h"
#include "platform/forms/runtime.h"
#include "platform/vb/strings.h"
#include "pos/foundation/code_find.h"
#include "pos/foundation/database.h"
#include "pos/foundation/login.h"

using sandbox_test::SandboxTest;

namespace {

// Exercises the login, the finder form and DbSelect on the test's own copy of the demo databases.
// Each test logs in first, because the login fills globals such as G_AdminCode that are pasted
// into the SQL texts. The lookup tests then fill the fields of the finder form, show it modally
// and compare the row it answers. Queries run through DbSelect are read from G_AdoRs, and the test
// closes G_AdoMain after the last read.
class SandboxFoundation : public SandboxTest {
protected:
    // The goods lookup of the sale screen's barcode box (price kind 3).
    void PrepareGoods(int optionPos, const std::string& text) {
        // G_UserChangGoCode is pasted in when this runs, so LogIn must come before it. The outer
        // join keeps goods without a barcode and yields one row per barcode for goods with
        // several. Column order matters, since the tests compare the answered row by position.
        f.sQry = std::string(
                     "select G.G_Code,ISNULL(A.Barcode, '') AS Barcode, "
                     "isnull(G.G_OnCode,'') as G_OnCode, "
                     "G.G_Name, isnull(G.G_stand, ''), isnull(G.G_JeaJoChe, ''), ") +
                 " isnull(G.G_dn3,0), " + " isnull(G.DaiPyo_YN,'') as DaiPyo_YN, " +
                 " isnull((select sum(Qty) from JeGoM where Admin_Code=G.Admin_Code and "
                 "G_Code=G.G_Code AND  " +
                 " ChangGo_code = '" + G_UserChangGoCode + "') ,0), " + " isnull(G.Point,0)  " +
                 " from Comm_Goods G left outer Join Comm_Goods_interCode A on" +
                 " A.ADmin_Code = G.Admin_code and A.G_code = G.G_code ";
        f.sWhere = "G.Admin_Code='" + vb::Trim(G_AdminCode) + "' and G.stts <> '9' ";
        // Options are separated by "|", each being a label, a column and a letter separated by
        // ";". OptionPos counts them from 0, so 1 searches A.Barcode and 3 searches G.G_Name.
        f.arrOption =
            "상품코드;G.G_Code;S|공인바코드;A.Barcode;S|자체코드;G.G_"
            "OnCode;S|상품명;G.G_Name;S|규격;G.G_Stand;"
            "S|제조처;G.G_JeaJoChe;S";
        // Nine headings for ten selected columns: G.Point comes last without a heading, yet the
        // answered row still carries it.
        f.arrHeader =
            "상품코드, 공인바코드, 자체코드, 상품명, 규격, 제조처, "
            "판매가, 대표, 재고";
        f.OptionPos = static_cast<std::int16_t>(optionPos);
        f.OptionStr = text;
        f.SetCaption("상품코드조회");
    }
    void LogIn() {
        G_Server1 = "127.0.0.1,1533";
        G_Server2 = "127.0.0.1,1533";
        G_DbUser = "sa";
        G_DbPass = "plumtree284";
        // Must be set before LoginInfoLoad runs; SetUp leaves the command line empty.
        sys::SetCommand(kTestModeWord);
        LoginInfoLoad();
    }
    // Bound while the fixture object is constructed, which gtest does before it calls SetUp.
    Frm_Comm_CodeFind& f = forms::Instance<Frm_Comm_CodeFind>();
};

TEST_F(SandboxFoundation, TestModeLoginFindsTheDemoCompanyAndUser) {
    // SetUp has already put a connection string naming the same database here; without clearing
    // it, the DATABASE check below could pass on that old value.
    G_ConnMain.clear();
    LogIn();
    EXPECT_EQ(G_AdminCode, "pelmardoxi");
    EXPECT_EQ(G_UserID, "fenwadiro");
    EXPECT_EQ(G_UserName, "데모 판매원");
    EXPECT_EQ(G_UserLevel, "1");
    EXPECT_EQ(G_SalePlaceCode, "001");
    EXPECT_EQ(G_UserChangGoCode, "101");
    EXPECT_EQ(G_PosVer, "3");
    EXPECT_EQ(G_LoginSpCode, "9801234");
    // The company connection the login built reaches the demo company.
    EXPECT_NE(G_ConnMain.find("DATABASE=Moriq_pelmardoxi;"), std::string::npos) << G_ConnMain;
    ASSERT_TRUE(DbSelect("select count(*) from Comm_Goods where Admin_Code = '" + G_AdminCode + "'", 100))
        << vb::Err.Description;
    EXPECT_EQ(G_AdoRs[0].Value(), db::Value(1000));
    G_AdoMain.Close();
    // Catches a statement that failed without the login reporting it. SetUp removes the log, so
    // only this test's statements count.
    EXPECT_EQ(Log().find("FAILED"), std::string::npos) << Log();
}

TEST_F(SandboxFoundation, GoodsLookupByBarcodeAnswersTheOneGoods) {
    LogIn();
    struct Case {
        const char* name;
        int option;
        std::string text;
        std::vector<std::string> row;
    };
    // The 13-digit codes end in an EAN-13 check digit: 980123400001 weighs 15 + 3 x 13 = 54, so 6
    // follows. The expected values are display texts, hence "4,200" with its comma. In these rows
    // the stock is 10 plus the goods number and the points are a hundredth of the price, 4,200
    // giving 42.
    const Case cases[] = {
        {"official barcode", 1, "8801000000012",
         {"9801234000016", "8801000000012", "A00001", "생수 1", "500ml", "한빛식품", "4,200", "N", "11", "42"}},
        {"goods code", 0, "9801234000023",
         {"9801234000023", "8801000000029", "A00002", "라면 2", "1L", "푸른농장", "7,900", "N", "12", "79"}},
        {"own code, any letter case", 2, "a00003",
         {"9801234000030", "8801000000036", "A00003", "우유 3", "120g", "새벽유업", "11,600", "N", "13", "116"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrepareGoods(c.option, c.text);
        f.Show(forms::vbModal);  // one row: answered without being shown
        EXPECT_TRUE(f.Answer().Chosen());
        EXPECT_EQ(f.Answer().row, c.row) << f.LastQuery();
    }
    EXPECT_EQ(Log().find("FAILED"), std::string::npos) << Log();
}

TEST_F(SandboxFoundation, GoodsLookupByNameListsTheMatches) {
    LogIn();
    // 생수 is every 20th goods (1, 21, 41, ...): "생수 1", "생수 101", "생수 121" ... "생수 181".
    PrepareGoods(3, "생수 1");
    // Registered before Show, since a modal Show returns only once the form is closed; the Escape
    // in the handler closes it.
    ui->OnModal<Frm_Comm_CodeFind>("Frm_Comm_CodeFind", [](Frm_Comm_CodeFind& d) {
        // Goods 1, 101, 121, 141, 161 and 181 make six. Names such as "생수 21" or "생수 201" don't
        // contain "생수 1", and the demo goods end at 1000.
        EXPECT_EQ(d.sps.MaxRows(), 6);
        forms::user::Press(forms::vbKeyEscape);
    });
    f.Show(forms::vbModal);
    EXPECT_EQ(f.ClosedBy(), CodeFindClose::Cancel);
    EXPECT_TRUE(f.Answer().row.empty());
}

TEST_F(SandboxFoundation, MemberCardLookupFindsTheMember) {
    LogIn();
    f.sQry = std::string("SELECT M.MID AS MID, ") + " isnull(M.MName, '') AS MNAMe, " +
             " isnull(M.Off_ID, '') AS Off_ID, " + " isnull(M.MHp, '') AS Mhp, " + " isnull(M.MTel, '') AS MTel," +
             " isnull(M.MSalePlaceCode,'') As  MSalePlaceCode ," +
             " isnull(S.Sale_Place_Name,'') As  Sale_Place_Name ," + " isnull(m.in_date,'') As  in_date " +
             " FROM    Comm_Member M Left Outer join  comm_sale_place_m S On  " +
             " M.Admin_Code    = S.Admin_Code And " + " m.MSalePlaceCode = S.Sale_Place_Code ";
    f.sWhere = "M.Admin_Code='" + vb::Trim(G_AdminCode) + "' and M.stts <> '9'";
    f.arrOption =
        "회원코드;M.MID;S|회원명;M.MNAMe;S|회원아이디;M.Off_ID;S|"
        "핸드폰;M.Mhp;S|전화번호;M.MTel;S";
    f.arrHeader =
        "회원코드, 회원명, 회원아이디, 핸드폰, 전화번호, 매장코드, "
        "매장명, 등록일";
    // The third option, M.Off_ID. One member matches, so no modal handler is needed.
    f.OptionPos = 2;
    f.OptionStr = "MQ00000002";
    f.SetCaption("회원정보조회");
    f.Show(forms::vbModal);
    EXPECT_EQ(f.Answer().row, (std::vector<std::string>{"M000002", "김영희", "MQ00000002", "010-1111-0002",
                                                        "02-111-0002", "001", "데모 본점", "2026-02-11"}));

    // The member query of the sale screen: points and grade discount.
    G_Sql = std::string("SELECT   M.MName AS MNAMe ,") + "   M.Off_ID AS Off_ID," + "   isnull(M.ON_ID, '') AS ON_ID," +
            "   M.MHp AS Mhp," + "   ISNULL(D.DEPOSIT, 0) AS DEPOSIT," + "   ISNULL(D.USE_DEPOSIT, 0) AS USE_DEPOSIT," +
            "   ISNULL(D.DEPOSIT_TODAY, 0) AS DEPOSIT_TODAY," + "   ISNULL(D.RESENT_DATE, '') AS RESENT_DATE, " +
            "   ISNULL(G.dispercent, 0) AS dispercent  " +
            " FROM  Comm_Member M LEFT OUTER JOIN Comm_MeMber_Deposit_info D ON" +
            "           M.ADMIN_CODE    = D.ADMIN_CODE  AND" + "           M.MID       = D.MID         AND" +
            "           D.GUBUN = '1'" + "       Left Outer Join comm_membergrade G on" +
            "           m.admin_code = g.admin_code and " + "           m.membergrade = g.member_grade " +
            " WHERE   M.ADMIN_CODE    = '" + G_AdminCode + "'        AND" + "   M.MID       = '" + "M000002" +
            "'      AND" + "   M.STTS      <> '9'       ";
    // D.GUBUN = '1' stands in the join condition, not in the where: a member without such a
    // deposit row still comes back, with 0 from ISNULL, instead of dropping out.
    ASSERT_TRUE(DbSelect(G_Sql, 100)) << vb::Err.Description;
    ASSERT_FALSE(G_AdoRs.Eof());
    // Fields are found by name in any letter case: "Deposit" here reads the column selected as
    // DEPOSIT.
    EXPECT_EQ(G_AdoRs["Deposit"].Number(), 12000);
    EXPECT_EQ(G_AdoRs["Use_Deposit"].Number(), 2000);
    EXPECT_EQ(G_AdoRs["dispercent"].Number(), 5);
    EXPECT_EQ(G_AdoRs["Off_id"].Text(), "MQ00000002");
    G_AdoMain.Close();
}

}  // namespace
