// The sales summary: its statement for each level, store condition and
// filter, the store choice, the grid with merged makers and the totals line.
#include <gtest/gtest.h>

#include "platform/db/fake.h"
#include "platform/forms/forms.h"
#include "platform/forms/headless.h"
#include "platform/forms/input.h"
#include "platform/sys/clock.h"
#include "platform/vb/error.h"
#include "pos/foundation/code_find.h"
#include "pos/foundation/foundation_messages.h"
#include "pos/foundation/globals.h"
#include "pos/reports/brand_sum_sql.h"
#include "pos/reports/frm_meachul_brand_sum.h"
#include "pos/sale/globals.h"
#include "tests/pos/reports/reports_fixture.h"
#include "tests/support/debug_log.h"

namespace {

namespace user = forms::user;

const std::string kSums =
    " sum(     Case substring(T.subul_kind, 1, 2)          when '22' then T.G_Qty          when '21' then -T.G_Qty "
    "         else 0      End  ) as G_Qty, sum(     Case substring(T.subul_kind, 1, 2)          when '22' then "
    "T.G_Qty * T.G_Price          when '21' then -T.G_Qty * T.G_Price          else 0      End  ) as TOT_Price";
const std::string kFrom =
    " From  Sale_MeaChulM M  inner join Sale_MeaChulT T on M.Admin_Code=T.Admin_Code and M.SL_No=T.SL_No  inner "
    "join Comm_Goods G on T.Admin_Code=G.Admin_Code and T.G_Code=G.G_Code  left outer join Comm_Brand B on "
    "G.Admin_Code=B.Admin_Code and G.G_Brand=B.Brand_Code  Where  M.Admin_Code='MQ' and ";
const std::string kDates = " M.MeaChul_Date Between '2026-12-01' and '2026-12-12' and ";

TEST(BrandSumSql, EachLevelStoreConditionAndFilter) {
    struct Case {
        BrandSumLevel level;
        std::string store;
        int filter;
        std::string expected;
    };
    const Case cases[] = {
        {BrandSumLevel::Goods, "NOT", 0,
         "select  isnull(M.Sl_No,'') as Sl_No,  isnull(B.Mf_Name,'') as Mf_Name,  isnull(B.Brand_Name,'') as "
         "Brand_Name,  T.G_Code,  G.G_Name, isnull(G.G_Stand,'') as G_Stand," +
             kSums + kFrom + " M.Jumun_Gu='POS' and " + kDates +
             " rtrim(isnull(M.Sale_Place,'')) = '' and  1=1  group by M.Sl_no, B.Mf_Name, B.Brand_Name, T.G_Code, "
             "G.G_Name, G.G_Stand  order by B.Mf_Name, B.Brand_Name, G.G_Name, G.G_Stand "},
        {BrandSumLevel::Brand, "ALL", 1,
         "select  isnull(B.Mf_Name,'') as Mf_Name,  isnull(B.Brand_Name,'') as Brand_Name, " + kSums + kFrom + kDates +
             " isnull(B.Mf_Name,'')='O''Neil' group by B.Mf_Name, B.Brand_Name  order by B.Mf_Name, B.Brand_Name "},
        {BrandSumLevel::Mf, "S'1", 2,
         "select  isnull(B.Mf_Name,'') as Mf_Name, " + kSums + kFrom + kDates +
             " rtrim(isnull(M.Sale_Place,'')) = 'S''1' and  isnull(B.Brand_Code,'')='B''7' group by B.Mf_Name  order "
             "by B.Mf_Name "},
    };
    for (const Case& c : cases) {
        BrandSumArgs a;
        a.level = c.level;
        a.adminCode = "MQ";
        a.from = "2026-12-01";
        a.to = "2026-12-12";
        a.storeCode = c.store;
        a.filter = c.filter;
        a.mfName = "O'Neil";
        a.brandCode = "B'7";
        EXPECT_EQ(BrandSumSql(a), c.expected);
    }
}

class BrandSumScreen : public reports_test::ScreenTest<Frm_MeaChul_Report_Brand_Sum> {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        G_LoginID = "u01";
        G_ConnManage = "DSN=MANAGE";
        fake.On("from Cominfo_T").Rows({"Sale_Place_Code"}, {{"S02"}});
        fake.On("from Comm_Sale_Place_M")
            .Rows({"Sale_Place_Code", "Sale_Place_Name"}, {{"S01", "본점^1"}, {"S02", "강남^점"}});
        fake.On("Sale_MeaChulM M")
            .Rows({"Mf_Name", "Brand_Name", "G_Qty", "TOT_Price"},
                  {{"", "", 3, 3000}, {"농장", "사과", 4, 10000}, {"농장", "배", 0, 500}});
    }
};

TEST_F(BrandSumScreen, StoreNamesWithACaretStayWholeAndTheUsersStoreIsChosen) {
    f.Show();
    EXPECT_EQ(f.RptSalePlaceNames, (std::vector<std::string>{"(매장미지정매출 조회)", "본점^1", "강남^점"}));
    EXPECT_EQ(f.RptSalePlaceCodes, (std::vector<std::string>{"NOT", "S01", "S02"}));
    EXPECT_EQ(f.cboSale_Place.Text(), "강남^점");
    EXPECT_FALSE(f.cboSale_Place.Enabled());
    EXPECT_FALSE(f.txtMf_Name.Visible());
    EXPECT_EQ(f.FormState, "N");
}

TEST_F(BrandSumScreen, ACompanyWithOneStoreSeesItsOwnStore) {
    fake.On("from Comm_Sale_Place_M").Rows({"Sale_Place_Code", "Sale_Place_Name"}, {{"S02", "강남점"}});
    f.Show();
    EXPECT_EQ(f.cboSale_Place.Text(), "강남점");
    f.optSum_Mf_Name.SetValue(true);
    user::Click(f.btnSearch);
    EXPECT_EQ(fake.Count("rtrim(isnull(M.Sale_Place,'')) = 'S02' and"), 1);
}

TEST_F(BrandSumScreen, AUserWithoutAListedStoreGetsTheUnassignedEntry) {
    fake.On("from Cominfo_T").Rows({"Sale_Place_Code"}, {{"S09"}});
    f.Show();
    EXPECT_EQ(f.cboSale_Place.Text(), "(매장미지정매출 조회)");
}

TEST_F(BrandSumScreen, BrandLevelFillsTheGridAndTheTotalsLine) {
    f.Show();
    f.optSum_Brand.SetValue(true);
    user::Click(f.btnSearch);
    EXPECT_EQ(fake.Count("group by B.Mf_Name, B.Brand_Name"), 1);
    ASSERT_EQ(f.sps.MaxRows(), 3);
    EXPECT_EQ(f.sps.GetText(1, 1), " ");
    EXPECT_EQ(f.sps.GetText(2, 1), " ");
    EXPECT_EQ(f.sps.GetNumber(7, 2), 2500);
    EXPECT_EQ(f.sps.GetNumber(7, 3), 0);
    EXPECT_TRUE(f.sps.Resolved(8, 3).lock);
    EXPECT_FALSE(f.sps.ColHidden(2));
    EXPECT_TRUE(f.sps.ColHidden(3));
    EXPECT_EQ(f.sps.MergedRows(1, 2), std::make_pair(2, 3));
    EXPECT_EQ(f.txtTot.Text(), "총수량 : 7   평균매출단가 : 1,929   총매출액 : 13,500");
    EXPECT_EQ(f.FormState, "R");
}

TEST_F(BrandSumScreen, ChecksAndFailuresLeaveTheZeroLine) {
    test_support::DebugLog log;
    f.Show();
    f.DT_From.SetValue(vb::Date{2026, 12, 13});
    ui->Answer(forms::vbOK, "조회기간이 잘못되었습니다.");
    user::Click(f.btnSearch);
    f.DT_From.SetValue(vb::Date{2026, 12, 12});
    f.cboMf_Name_OR_Brand_Name.SetListIndex(2);
    f.cboMf_Name_OR_Brand_Name_Click();
    ui->Answer(forms::vbOK, "브랜드를 지정하지 않았습니다.");
    user::Click(f.btnSearch);
    EXPECT_EQ(fake.Count("Sale_MeaChulM M"), 0);
    f.cboMf_Name_OR_Brand_Name.SetListIndex(0);
    fake.On("Sale_MeaChulM M").Fail(-2147217900, "bad").Once();
    // The driver's text goes to the log; the cashier reads it in Korean.
    ui->Answer(forms::vbOK, std::string(foundation_text::kDatabaseFailed) + " (오류번호 -2147217900)");
    user::Click(f.btnSearch);
    EXPECT_EQ(f.sps.MaxRows(), 0);
    EXPECT_EQ(f.FormState, "N");
    EXPECT_EQ(f.txtTot.Text(), "총수량 : 0   평균매출단가 : 0   총매출액 : 0");
    EXPECT_TRUE(log.Holds("bad")) << log.Text();
    ui->Verify();
}

}  // namespace

namespace {

TEST_F(BrandSumScreen, MakerAndBrandBoxesTakeOnlyFinderAnswers) {
    fake.On("from Comm_Brand").Rows({"Mf_Name"}, {{"농장"}});
    f.Show();
    f.cboMf_Name_OR_Brand_Name.SetListIndex(1);
    f.cboMf_Name_OR_Brand_Name_Click();
    EXPECT_TRUE(f.txtMf_Name.Visible());
    EXPECT_EQ(f.txtMf_Name.Left(), f.txtBrand_Code.Left());
    user::Press(f.txtMf_Name, forms::vbKeyReturn);  // an empty box searches with an empty text
    EXPECT_EQ(f.txtMf_Name.Text(), "농장");
    EXPECT_EQ(f.LastMfName, "농장");
    user::SetText(f.txtMf_Name, "O'Neil");
    f.txtMf_Name_LostFocus();
    EXPECT_EQ(f.txtMf_Name.Text(), "농장");
    f.optSum_Brand.SetValue(true);
    user::Click(f.btnSearch);
    EXPECT_EQ(fake.Count(" isnull(B.Mf_Name,'')='농장' group by B.Mf_Name, B.Brand_Name"), 1);

    fake.On("from Comm_Brand").Rows({"Brand_Code", "Brand_Name", "Mf_Name"}, {{"B07", "사과", "농장"}});
    f.cboMf_Name_OR_Brand_Name.SetListIndex(2);
    f.cboMf_Name_OR_Brand_Name_Click();
    ui->Answer(forms::vbOK, "조회조건을 입력하세요.(브랜드코드 또는 브랜드명의 일부)");
    user::Press(f.txtBrand_Name, forms::vbKeyReturn);
    EXPECT_EQ(ui->Boxes().back().title, "브랜드조회");
    user::SetText(f.txtBrand_Name, "사");
    user::Press(f.txtBrand_Name, forms::vbKeyReturn);
    EXPECT_EQ(forms::Instance<Frm_Comm_CodeFind>().OptionPos, 1);
    EXPECT_EQ(f.txtBrand_Code.Text(), "B07");
    EXPECT_EQ(f.txtBrand_Name.Text(), "사과");
    user::SetText(f.txtBrand_Name, "");
    EXPECT_EQ(f.txtBrand_Code.Text(), "");
    ui->Verify();
}

// Maker and brand names holding ";" and other separators reach the boxes whole.
TEST_F(BrandSumScreen, MakerAndBrandNamesWithSeparatorsArriveWhole) {
    f.Show();
    fake.On("from Comm_Brand").Rows({"Mf_Name"}, {{"농장; 1|A"}});
    f.cboMf_Name_OR_Brand_Name.SetListIndex(1);
    f.cboMf_Name_OR_Brand_Name_Click();
    user::Press(f.txtMf_Name, forms::vbKeyReturn);
    EXPECT_EQ(f.txtMf_Name.Text(), "농장; 1|A");

    fake.On("from Comm_Brand").Rows({"Brand_Code", "Brand_Name", "Mf_Name"}, {{"B;7", "사과; 세트", "농장"}});
    f.cboMf_Name_OR_Brand_Name.SetListIndex(2);
    f.cboMf_Name_OR_Brand_Name_Click();
    user::SetText(f.txtBrand_Name, "사과");
    user::Press(f.txtBrand_Name, forms::vbKeyReturn);
    EXPECT_EQ(f.txtBrand_Code.Text(), "B;7");
    EXPECT_EQ(f.txtBrand_Name.Text(), "사과; 세트");
    ui->Verify();
}

}  // namespace
