// The report screens on the ERP sandbox after a sale paid in cash through the
// real payment dialog and posting: the stock screen shows the stock lowered
// and the sale among the movements, the sales summary counts it, and the
// customer export file holds it, every statement run as the screens send it.
#include <fstream>
#include <sstream>

#include "platform/report/pages.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"
#include "pos/reports/frm_jego_state.h"
#include "pos/reports/frm_meachul_brand_sum.h"
#include "pos/reports/frm_tirlo.h"
#include "tests/pos/card/pay_on_sandbox.h"

namespace sandbox_test {
namespace {

class ReportsAfterSale : public PayOnSandbox {
protected:
    void TearDown() override {
        for (forms::Form* f : std::initializer_list<forms::Form*>{&stock, &summary, &tirlo})
            if (f->IsLoaded()) f->Unload();
        PayOnSandbox::TearDown();
    }
    // Goods 1, 2 and 3 scanned and paid in cash; the slip and its business
    // day (the posting's, which the store's closing time moves) remembered.
    void SellThreeGoods() {
        Pay(sale().BtnCash, [](Frm_Card& d) { forms::user::Click(d.BtnOK); });
        ASSERT_EQ(sale().sps.DataRowCnt(), 0);  // posted: the screen cleared the sale
        slip = Scalar("select Sl_No from Sale_MeaChulM").TextOrEmpty();
        const std::string day = Scalar("select MeaChul_date from Sale_MeaChulM").TextOrEmpty();
        ASSERT_EQ(day.size(), 10u);
        saleDay = vb::Date{std::stoi(day.substr(0, 4)), std::stoi(day.substr(5, 2)), std::stoi(day.substr(8, 2))};
    }
    // The stock screen's search for goods 1, chosen by its code in the finder.
    void SearchGoodsOne() {
        forms::user::SetText(stock.txtG_Name, "9801234000016");
        forms::user::Press(stock.txtG_Name, forms::vbKeyReturn);  // one match: taken at once
        ASSERT_EQ(stock.txtG_Code.Text(), "9801234000016");
        stock.chkG_Code.SetValue(1);
        forms::user::Click(stock.btnSearch);
        ASSERT_EQ(stock.sps.MaxRows(), 2);  // the goods and the total row
    }
    Frm_JeGo_State stock;
    Frm_MeaChul_Report_Brand_Sum summary;
    Frm_Tirlo tirlo;
    std::string slip;
    vb::Date saleDay;
};

TEST_F(ReportsAfterSale, ASaleLowersTheStockTheStockScreenShows) {
    ThreeGoods();
    stock.Show();
    EXPECT_EQ(stock.cboSale_Place.Text(), "데모 본점");
    EXPECT_EQ(stock.cboChangGo.Text(), "101.본사창고");
    SearchGoodsOne();
    EXPECT_EQ(stock.sps.GetText(2, 1), "생수 1");
    EXPECT_EQ(stock.sps.GetNumber(7, 1), 11);
    EXPECT_EQ(stock.spsSuBul.MaxRows(), 1);  // the receipt

    SellThreeGoods();
    forms::user::Click(stock.btnSearch);
    ASSERT_EQ(stock.sps.MaxRows(), 2);
    EXPECT_EQ(stock.sps.GetNumber(7, 1), 10);
    EXPECT_EQ(stock.sps.GetNumber(12, 1), 10 * 3360);
    EXPECT_EQ(stock.sps.GetText(2, 2), "총  계");
    EXPECT_EQ(stock.sps.GetNumber(7, 2), 10);
    // The sale among the movements of the goods.
    ASSERT_EQ(stock.spsSuBul.MaxRows(), 2);
    EXPECT_EQ(stock.spsSuBul.GetText(1, 2), vb::Format(saleDay, "yyyy-mm-dd"));
    EXPECT_EQ(stock.spsSuBul.GetText(2, 2), "매출출고");
    EXPECT_EQ(stock.spsSuBul.GetText(3, 2), slip);
    EXPECT_EQ(slip.substr(0, 2), "OT");
    EXPECT_EQ(stock.spsSuBul.GetNumber(8, 2), 1);

    // The printed list reads the same stock through its own statement.
    ui->OnModal("Frm_RptPrint", [](forms::Form& v) { v.Unload(); });
    forms::user::Click(stock.Btn_Print);
    ui->Verify();
    ASSERT_NE(stock.Report(), nullptr);
    EXPECT_EQ(stock.Report()->LastError(), "");
    EXPECT_NE(report::Dump(stock.Report()->Pages()).find("생수 1"), std::string::npos);
    EXPECT_EQ(FailedStatements(), "");
}

TEST_F(ReportsAfterSale, TheSalesSummaryCountsTheSaleInTheUsersStore) {
    ThreeGoods();
    SellThreeGoods();
    summary.Show();
    EXPECT_EQ(summary.cboSale_Place.Text(), "데모 본점");
    summary.DT_To.SetValue(saleDay);
    forms::user::Click(summary.btnSearch);
    ASSERT_EQ(summary.sps.MaxRows(), 3);  // goods level: one row per goods
    summary.optSum_Mf_Name.SetValue(true);
    forms::user::Click(summary.btnSearch);
    ASSERT_EQ(summary.sps.MaxRows(), 3);
    EXPECT_EQ(summary.sps.GetText(1, 1), "새벽유업");  // goods 3
    EXPECT_EQ(summary.sps.GetNumber(8, 3), 4200);      // goods 1, 한빛식품
    EXPECT_EQ(summary.txtTot.Text(), "총수량 : 3   평균매출단가 : 7,900   총매출액 : 23,700");
    EXPECT_EQ(FailedStatements(), "");
}

TEST_F(ReportsAfterSale, TheExportFileHoldsTheSale) {
    ThreeGoods();
    SellThreeGoods();
    tirlo.Show();
    // The week that holds the sale's day.
    forms::user::SetDate(tirlo.dtSetExcelMake, vb::DateAdd("d", 7, saleDay));
    EXPECT_LE(tirlo.skinlblSDate.Caption(), vb::Format(saleDay, "yyyy-mm-dd"));
    EXPECT_GE(tirlo.skinlblEDate.Caption(), vb::Format(saleDay, "yyyy-mm-dd"));
    const std::filesystem::path file = dir.path() / "Tirlo20261212.csv";
    ui->AnswerSaveFile(file.string());
    forms::user::Click(tirlo.btnExcel);
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Goods 1 (brand 00001): one sold, none returned, 10 left; then the
    // brand's other goods with their stock.
    EXPECT_EQ(text.str().substr(0, 44), "604918,A00001,1,0,10\r\n604918,A00006,0,0,16\r\n");
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));
    EXPECT_EQ(FailedStatements(), "");
}

}  // namespace
}  // namespace sandbox_test
