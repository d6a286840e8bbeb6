// The stock, movement, summary and export statements on the ERP sandbox:
// every statement the three report screens send runs for its filter
// combinations, and the figures follow the receipts and sales in the
// database (returns, cancels, cost methods, representative goods, stores).
#include "platform/db/connection.h"
#include "platform/sys/clock.h"
#include "pos/foundation/code_find.h"
#include "pos/reports/brand_sum_sql.h"
#include "pos/reports/jego_sql.h"
#include "pos/reports/tirlo_export.h"
#include "tests/erp-sandbox/fixture.h"

namespace sandbox_test {
namespace {

const std::string kCompany = "pelmardoxi";
// Demo goods 1..3 (erp-sandbox/create.cpp): 11, 12, 13 in stock in warehouse
// 101, received at 80% of the price (3,360, 6,320 and 9,280 won).
const std::string kGoods1 = "9801234000016", kGoods2 = "9801234000023", kGoods3 = "9801234000030";

using Rows = std::vector<std::vector<std::string>>;

class StockOnSandbox : public SandboxTest {
protected:
    Rows Run(const std::string& sql, const char* conn = kConnMain) {
        db::Connection c;
        c.Open(conn);
        db::Recordset rs = c.Query(sql, 100);
        Rows rows;
        for (; !rs.Eof(); rs.MoveNext()) {
            std::vector<std::string> row;
            for (int i = 0; i < rs.FieldCount(); ++i) row.push_back(rs[i].Value().TextOrEmpty());
            rows.push_back(row);
        }
        return rows;
    }
    // A sale line as the posting writes it, on a slip of `day` (made when new).
    void Sell(const std::string& slip, const std::string& day, const std::string& goods, const std::string& kind,
              int qty, const std::string& warehouse = "101") {
        Execute(
            "insert or ignore into Sale_MeaChulM (Admin_Code, Sl_No, MeaChul_date, Jumun_Gu, Comp_no, "
            "Sale_Place, stts) values ('pelmardoxi', '" +
            slip + "', '" + day + "', 'POS', 'G0001', '001', '0')");
        Execute("Moriq_Sp_Sale_MeaChulT_POS_Insert 'pelmardoxi','" + slip + "','" + warehouse + "','" + kind + "','" +
                goods + "','','상품','',1000," + std::to_string(qty) + ",'','','1',1000,'fenwadiro','2026-12-12'");
    }
    JeGoStateArgs Args(const std::string& goods = "") {
        JeGoStateArgs a;
        a.adminCode = kCompany;
        a.salePlaceCode = "001";
        a.changGoCode = "101";
        a.wonGaMethod = "1";
        a.byCode = !goods.empty();
        a.goodsCode = goods;
        return a;
    }
    // G_Code|ChangGo_Code|Qty|YQty|GYqty|JeGo_DanGa|JeGo_ChongAig of each row.
    std::vector<std::string> Stock(const std::string& sql) {
        std::vector<std::string> out;
        for (const auto& r : Run(sql))
            out.push_back(r[0] + "|" + r[4] + "|" + r[6] + "|" + r[7] + "|" + r[9] + "|" + r[10] + "|" + r[11]);
        return out;
    }
};

TEST_F(StockOnSandbox, EveryStatementOfTheScreensRunsForItsFilterCombinations) {
    for (bool daiPyo : {true, false})
        for (const char* store : {"001", "ALL", "NOT"})
            for (int filter = 0; filter < 4; ++filter)
                for (bool notZero : {true, false}) {
                    JeGoStateArgs a = Args();
                    a.daiPyo = daiPyo;
                    a.salePlaceCode = store;
                    a.notZero = notZero;
                    a.byCode = filter == 1;
                    a.goodsCode = kGoods1;
                    a.byName = filter == 2;
                    a.nameLike = "생수 1";
                    a.meaChul = filter == 3;
                    a.months = 3;
                    a.meaChulExists = !notZero;
                    EXPECT_NO_THROW(Run(JeGoStateSql(a))) << JeGoStateSql(a);
                    EXPECT_NO_THROW(Run(JeGoStatePrintSql(a))) << JeGoStatePrintSql(a);
                }
    for (bool daiPyo : {true, false}) {
        EXPECT_EQ(Run(JeGoSuBulSql(daiPyo, kCompany, kGoods1, "101")).size(), 1u);
        EXPECT_EQ(Run(JeGoSuBulSql(daiPyo, kCompany, kGoods1, "")).size(), 1u);
    }
    EXPECT_EQ(Run(JeGoChangGoSql(kCompany, "001")), (Rows{{"101", "본사창고"}, {"102", "매장창고"}}));
    EXPECT_EQ(Run(JeGoWonGaSql(kCompany), kConnManage), (Rows{{"1"}}));

    Sell("OT202612120001", "2026-12-12", kGoods1, "221", 2);
    for (BrandSumLevel level : {BrandSumLevel::Goods, BrandSumLevel::Brand, BrandSumLevel::Mf})
        for (const char* store : {"NOT", "ALL", "001"})
            for (int filter = 0; filter < 3; ++filter) {
                BrandSumArgs a;
                a.level = level;
                a.adminCode = kCompany;
                a.from = "2026-12-01";
                a.to = "2026-12-12";
                a.storeCode = store;
                a.filter = filter;
                a.mfName = "한빛식품";
                a.brandCode = "00001";
                const Rows rows = Run(BrandSumSql(a));
                EXPECT_EQ(rows.size(), std::string(store) == "NOT" ? 0u : 1u) << BrandSumSql(a);
            }
    EXPECT_EQ(Run(BrandSumUserStoreSql(kCompany, "fenwadiro"), kConnManage), (Rows{{"001"}}));
    EXPECT_EQ(Run(BrandSumStoresSql(kCompany)), (Rows{{"001", "데모 본점"}}));
    EXPECT_FALSE(Run(TirloSql(kCompany, "101", "2026-12-06", "2026-12-12")).empty());

    // The code finders of the two screens, by each search option.
    const std::string goodsQry =
        "select G.G_code, ISNULL(A.BarCode, '') AS BarCode, G.G_name, isnull(G.G_Stand,'') , isnull(G.stts, '0') as "
        "stts /*, isnull(G.G_Dn1,0)*/ from Comm_Goods G Inner Join Comm_Goods_InterCode A On "
        "(A.admin_code=G.admin_code and A.G_Code=G.G_Code)";
    const std::string goodsWhere = "G.Admin_Code='pelmardoxi' and G.UM_GUBUN = 'Y' ";
    EXPECT_EQ(Run(CodeFindQuery(goodsQry, goodsWhere, "G.G_Code", kGoods1)).size(), 1u);
    EXPECT_EQ(Run(CodeFindQuery(goodsQry, goodsWhere, "A.BarCode", "8801000000012")).size(), 1u);
    EXPECT_EQ(Run(CodeFindQuery(goodsQry, goodsWhere, "G.G_Name", "생수 1")).size(), 6u);  // 1, 101, 121 .. 181
    EXPECT_EQ(Run(CodeFindQuery("select distinct(Mf_Name)  from Comm_Brand ",
                                "Admin_Code='pelmardoxi' and stts <> '9' and Mf_Name is not null ", "Mf_Name", "")),
              (Rows{{"동해수산"}, {"새벽유업"}, {"온누리생활"}, {"푸른농장"}, {"한빛식품"}}));
    const std::string brandQry = "select Brand_Code, isnull(Brand_Name,''), isnull(Mf_Name,'')  from Comm_Brand ";
    const std::string brandWhere = "Admin_Code='pelmardoxi' and stts <> '9' and Brand_Code<>'' ";
    EXPECT_EQ(Run(CodeFindQuery(brandQry, brandWhere, "Brand_Code", "00001")), (Rows{{"00001", "한빛", "한빛식품"}}));
    EXPECT_EQ(Run(CodeFindQuery(brandQry, brandWhere, "Brand_Name", "푸른")).size(), 1u);
}

TEST_F(StockOnSandbox, StockIsTheReceiptsLessTheSalesWithReturnsAndCancelsPutBack) {
    EXPECT_EQ(Stock(JeGoStateSql(Args(kGoods1))), (std::vector<std::string>{kGoods1 + "|101|11|0|0|3360|36960"}));
    Sell("OT202612120001", "2026-12-12", kGoods1, "221", 3);
    Sell("OT202612120002", "2026-12-12", kGoods1, "212", 1);  // a return
    Sell("OT202612120003", "2026-12-12", kGoods1, "221", 4);
    Execute("Moriq_Sp_Sale_MeaChulMT_Cancel 'pelmardoxi','OT202612120003','POS'");
    Sell("OT202612120009", "2026-12-12", kGoods1, "221", 2, "102");  // the other warehouse
    EXPECT_EQ(Stock(JeGoStateSql(Args(kGoods1))), (std::vector<std::string>{kGoods1 + "|101|9|0|0|3360|30240"}));
    // The stock the sale screen reads agrees.
    EXPECT_EQ(Scalar("select Qty from JeGoM where ChangGo_Code = '101' and G_Code = '" + kGoods1 + "'").Number(), 9);
    EXPECT_EQ(Scalar("select Qty from JeGoM where ChangGo_Code = '102' and G_Code = '" + kGoods1 + "'").Number(), -2);

    // Every warehouse of the store; zero stock left out or not.
    JeGoStateArgs all = Args(kGoods1);
    all.changGoCode = "";
    EXPECT_EQ(Stock(JeGoStateSql(all)),
              (std::vector<std::string>{kGoods1 + "|101|9|0|0|3360|30240", kGoods1 + "|102|-2|0|2|3360|-6720"}));
    all.changGoCode = "102";
    all.goodsCode = kGoods2;
    EXPECT_TRUE(Stock(JeGoStateSql(all)).empty());
    all.notZero = false;
    EXPECT_EQ(Stock(JeGoStateSql(all)), (std::vector<std::string>{kGoods2 + "|102|0|0|0|6320|0"}));
    // Both warehouses belong to the store: none is a warehouse without one.
    all.salePlaceCode = "NOT";
    EXPECT_TRUE(Stock(JeGoStateSql(all)).empty());

    // The movements: the receipt, the sale, the return, the sale and its
    // cancel, in date and slip order; the sale's customer is the walk-in one.
    const Rows moves = Run(JeGoSuBulSql(false, kCompany, kGoods1, "101"));
    ASSERT_EQ(moves.size(), 5u);
    EXPECT_EQ(moves[0], (std::vector<std::string>{"2026-01-02", "구매입고", "IP202601020001", "", "101", "본사창고",
                                                  "11", "0", "0"}));
    EXPECT_EQ(moves[1], (std::vector<std::string>{"2026-12-12", "매출출고", "OT202612120001", "POS 일반소비자", "101",
                                                  "본사창고", "0", "3", "0"}));
    EXPECT_EQ(moves[2][1] + "|" + moves[2][6] + "|" + moves[2][7], "매출반품|1|0");
    EXPECT_EQ(moves[3][2] + "|" + moves[3][7], "OT202612120003|4");
    // The cancel is a return: its goods come back in.
    EXPECT_EQ(moves[4][2].substr(0, 2) + "|" + moves[4][1] + "|" + moves[4][6] + "|" + moves[4][7], "OT|매출반품|4|0");
    EXPECT_EQ(Run(JeGoSuBulSql(false, kCompany, kGoods1, "")).size(), 6u);
}

// A sale of 18:31:22 refunded at 18:33:29: the cancelling slip is a return in
// the books (header and lines of kind 212 with the quantities sold back),
// ordered and timed when the refund was made; the sale's slip keeps its own.
TEST_F(StockOnSandbox, ACancellingSlipIsAReturnTimedWhenTheRefundWasMade) {
    Sell("OT202612120001", "2026-12-12", kGoods1, "221", 2);
    Sell("OT202612120001", "2026-12-12", kGoods2, "221", 1);
    Execute("update Sale_MeaChulM set Subul_kind = '221', MeaChul_Amt = 3000, Jumun_Date = '2026-12-12', "
            "Jumun_Time = '18:31:22' where Sl_No = 'OT202612120001'");
    sys::SetFixedNow(vb::Date{2026, 12, 12, 18, 33, 29, 0});
    const std::string refund = Run("Moriq_Sp_Sale_MeaChulMT_Cancel 'pelmardoxi','OT202612120001','POS'")[0][0];
    EXPECT_EQ(Run("select Subul_kind, MeaChul_Amt, Jumun_Date, Jumun_Time, OffSet_Sl_No from Sale_MeaChulM "
                  "where Sl_No in ('OT202612120001', '" + refund + "') order by Sl_No"),
              (Rows{{"221", "3000", "2026-12-12", "18:31:22", refund},
                    {"212", "-3000", "2026-12-12", "18:33:29", "OT202612120001"}}));
    EXPECT_EQ(Run("select T.Seq, T.Subul_kind, K.Name, T.G_Qty, T.Amt from Sale_MeaChulT T join Comm_CodeX K on "
                  "K.Admin_Code = T.Admin_Code and K.Kind = '002' and K.Code = T.Subul_kind where T.Sl_No = '" +
                  refund + "' order by T.Seq"),
              (Rows{{"1", "212", "매출반품", "2", "2000"}, {"2", "212", "매출반품", "1", "1000"}}));
    // The stock is back where it was before the sale.
    EXPECT_EQ(Stock(JeGoStateSql(Args(kGoods1))), (std::vector<std::string>{kGoods1 + "|101|11|0|0|3360|36960"}));
}

TEST_F(StockOnSandbox, CostMethodBaseStockHeldOrdersAndRecentSales) {
    Execute(
        "insert into JeGo_IpGo (Admin_Code, IpGo_No, Seq, IpGo_Date, ChangGo_Code, G_Code, Qty, DanGa) values "
        "('pelmardoxi', 'IP202612010001', 1, '2026-12-01', '101', '" +
        kGoods1 + "', 9, 3000)");
    Execute("update Comm_Goods set G_GiJunJeaGo = 25 where G_Code = '" + kGoods1 + "'");
    // A held order of 2 waits for shipment.
    Execute(
        "Moriq_Sp_SALE_MEACHULM_POS_BORYU_SAVE 'pelmardoxi','','001','fenwadiro','2026-12-12','10:00:00','POS',"
        "'','',2000,'','','','','0'");
    Execute(
        "Moriq_Sp_SALE_MEACHULT_POS_BORYU_SAVE 'pelmardoxi','BR202612120001','001','fenwadiro','2026-12-12',"
        "'101','본사창고','221','판매출고','','" +
        kGoods1 + "','생수 1','','',1000,1000,2,'0'");
    JeGoStateArgs a = Args(kGoods1);
    // 11 at 3,360 and 9 at 3,000: 20 at 3,198 on average; base 25 - (20 - 2) = 7 to buy.
    EXPECT_EQ(Stock(JeGoStateSql(a)), (std::vector<std::string>{kGoods1 + "|101|20|2|7|3198|63960"}));
    a.wonGaMethod = "0";  // the last receipt's cost
    EXPECT_EQ(Stock(JeGoStateSql(a)), (std::vector<std::string>{kGoods1 + "|101|20|2|7|3000|60000"}));

    // Goods with / without sales in the last month.
    Sell("OT202612120001", "2026-12-01", kGoods2, "221", 1);
    Sell("OT202611050001", "2026-11-05", kGoods3, "221", 1);
    a = Args();
    a.byName = true;
    a.nameLike = "라면";  // goods 2, 22, 42 ...
    a.meaChul = true;
    a.months = 1;
    a.meaChulExists = true;
    EXPECT_EQ(Stock(JeGoStateSql(a)), (std::vector<std::string>{kGoods2 + "|101|11|0|0|6320|69520"}));
    a.nameLike = "";
    a.byName = false;
    EXPECT_EQ(Stock(JeGoStateSql(a)).size(), 1u);  // goods 3 sold before the month
    a.meaChulExists = false;
    a.daiPyo = false;
    EXPECT_EQ(Stock(JeGoStateSql(a)).size(), 999u);
    // The demo's 19 groups of synchronised goods (50n with 50n + 1 and
    // 50n + 2): a summary row each on the screen, one row each when printed.
    a.daiPyo = true;
    EXPECT_EQ(Stock(JeGoStateSql(a)).size(), 999u + 19);
    EXPECT_EQ(Stock(JeGoStatePrintSql(a)).size(), 999u - 2 * 19);
}

TEST_F(StockOnSandbox, RecentMonthsEndOnTheLastDayOfAShorterMonth) {
    sys::SetFixedNow(vb::Date{2026, 3, 31, 9, 0, 0, 0});  // one month back: 2026-02-28
    Sell("OT202602280001", "2026-02-28", kGoods1, "221", 1);
    Sell("OT202602270001", "2026-02-27", kGoods2, "221", 1);
    JeGoStateArgs a = Args();
    a.meaChul = true;
    a.months = 1;
    a.meaChulExists = true;
    EXPECT_EQ(Stock(JeGoStateSql(a)), (std::vector<std::string>{kGoods1 + "|101|10|0|0|3360|33600"}));
    a.months = 2;
    EXPECT_EQ(Stock(JeGoStateSql(a)).size(), 2u);
}

TEST_F(StockOnSandbox, SynchronisedGoodsCountAsTheirRepresentative) {
    Execute("update Comm_Goods set DaiPyo_G_Code = '" + kGoods1 + "' where G_Code in ('" + kGoods2 + "', '" + kGoods3 +
            "')");
    Sell("OT202612120001", "2026-12-12", kGoods3, "221", 3);
    JeGoStateArgs a = Args(kGoods1);
    // The search: the members, then the group's row "xxx" (the three of them
    // counted once).
    EXPECT_EQ(Stock(JeGoStateSql(a)),
              (std::vector<std::string>{kGoods1 + "|101|11|0|0|3360|36960", kGoods2 + "|101|12|0|0|6320|75840",
                                        kGoods3 + "|101|10|0|0|9280|92800", kGoods1 + "|xxx|33|0|0|6230|205600"}));
    // The print: one row per group, under the representative.
    EXPECT_EQ(Stock(JeGoStatePrintSql(a)), (std::vector<std::string>{kGoods1 + "|101|33|0|0|6230|205600"}));
    // Without representatives each goods item stands alone.
    a.daiPyo = false;
    EXPECT_EQ(Stock(JeGoStateSql(a)), (std::vector<std::string>{kGoods1 + "|101|11|0|0|3360|36960"}));
    // The group row's movements: every member in every warehouse.
    EXPECT_EQ(Run(JeGoSuBulSql(true, kCompany, kGoods1, "")).size(), 4u);
    EXPECT_EQ(Run(JeGoSuBulSql(false, kCompany, kGoods1, "")).size(), 1u);
}

TEST_F(StockOnSandbox, TheExportCountsTheWeeksSalesAndReturnsAndTheStockAtItsEnd) {
    Sell("OT202612050001", "2026-12-05", kGoods1, "221", 1);  // the week before
    Sell("OT202612070001", "2026-12-07", kGoods1, "221", 4);
    Sell("OT202612080001", "2026-12-08", kGoods1, "212", 1);
    Sell("OT202612130001", "2026-12-13", kGoods1, "221", 2);  // after the week
    Sell("OT202612090001", "2026-12-09", kGoods2, "221", 5);  // another brand
    const Rows rows = Run(TirloSql(kCompany, "101", "2026-12-06", "2026-12-12"));
    ASSERT_EQ(rows.size(), 200u);                                             // the brand's goods with stock
    EXPECT_EQ(rows[0], (std::vector<std::string>{"A00001", "4", "1", "7"}));  // 11 - 1 - 4 + 1
    // Quoted arguments: a warehouse code with leading zeros stays whole.
    EXPECT_TRUE(Run(TirloSql(kCompany, "0101", "2026-12-06", "2026-12-12")).empty());
}

TEST_F(StockOnSandbox, AStockCallWithTheWrongArgumentsFailsNamingThem) {
    try {
        Run("exec Moriq_Sp_JeGo_State_POS 'pelmardoxi', '001'");
        FAIL() << "no error";
    } catch (const db::Error& e) {
        EXPECT_NE(std::string(e.what()).find("Moriq_Sp_JeGo_State_POS expects 11 arguments, got 2"), std::string::npos)
            << e.what();
    }
    EXPECT_THROW(Run("Exec Moriq_SP_POS_Meachul_Tirlo @Admin_Code = 'pelmardoxi'"), db::Error);
}

}  // namespace
}  // namespace sandbox_test
