// What the cashier sees of the sale and of the code finder, in a real window,
// on the bare display and under a window manager (openbox).
//
// Twenty goods of twenty different prices are scanned; the sale grid shows
// about thirteen lines, so it must have scrolled to show the last one. That
// is read from the window as the cashier reads it: a click on the lowest
// line the grid shows and the numeric keypad's plus add one more of that
// line's goods, and the total grows by the price of the twentieth goods
// (not of the thirteenth, as when the grid stayed at its top).
//
// Then the code finder opened with "88010" (a thousand matches): Ctrl+End,
// Page Down three times and Enter must put the last goods of the list on the
// sale, which is paid in cash: the books hold the twenty lines (the last
// twice) and the finder's last goods.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/desktop_fixture.h"
#include "tests/e2e/till_session.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

constexpr const char* kCompany = "pelmardoxi";
constexpr const char* kFinder = "상품코드조회";
constexpr const char* kFinderText = "88010";
constexpr int kScans = 20;
// The sale grid in the sale screen (twips): its lowest whole line lies just
// above its bottom edge (a line is 500 twips high); the name column is well
// inside it.
constexpr int kGridBottom = 1320 + 7305;
constexpr int kLowestLineX = 4000, kLowestLineY = kGridBottom - 60 - 250;

struct Goods {
    std::string code, barcode;
    long long price = 0;
};

class SaleGridView : public DesktopTest {
protected:
    SaleGridView() : DesktopTest(DesktopFolder(), /*cardPayments=*/false) {}

    std::vector<std::vector<std::string>> Rows(const std::string& sql) { return till.Rows(sql); }

    // The first goods of the demo, in barcode order, each of a price no
    // other of them has and found by its barcode alone.
    std::vector<Goods> GoodsOfDistinctPrices(int n) {
        std::vector<Goods> goods;
        std::set<long long> prices;
        for (const auto& r : Rows("select G.G_Code, I.Barcode, cast(G.G_dn3 as integer) from Comm_Goods G join "
                                  "Comm_Goods_interCode I on I.Admin_Code = G.Admin_Code and I.G_Code = G.G_Code "
                                  "where G.Admin_Code = '" +
                                  std::string(kCompany) +
                                  "' and G.stts <> '9' and length(I.Barcode) = 13 and (select count(*) from "
                                  "Comm_Goods_interCode J where J.Admin_Code = I.Admin_Code and J.Barcode like '%' || "
                                  "I.Barcode || '%') = 1 order by I.Barcode")) {
            const long long price = std::stoll(r[2]);
            if (price <= 0 || !prices.insert(price).second) continue;
            goods.push_back({r[0], r[1], price});
            if (static_cast<int>(goods.size()) == n) break;
        }
        return goods;
    }
};

TEST_P(SaleGridView, TheSaleShowsItsLastLineAndTheFinderPicksTheRowItShows) {
    const std::vector<Goods> goods = GoodsOfDistinctPrices(kScans);
    ASSERT_EQ(static_cast<int>(goods.size()), kScans) << "the demo should hold twenty goods of different prices";
    const unsigned long sale = till.WaitWindow(kSale);
    ASSERT_NE(sale, 0UL);
    till.Focus(sale);
    long long total = 0;
    for (int i = 0; i < kScans; ++i) {
        const std::string step = "scan " + std::to_string(i + 1) + " (" + goods[static_cast<size_t>(i)].barcode + ")";
        const size_t lookups = till.StatementCount(kLookup);
        total += goods[static_cast<size_t>(i)].price;
        till.TypeText(goods[static_cast<size_t>(i)].barcode);
        till.Key("Return");
        ASSERT_TRUE(till.WaitFor(step + ": the goods lookup", [&] { return till.StatementCount(kLookup) > lookups; }));
        ASSERT_TRUE(WaitTotal(step, total, 60s));
    }
    Shot("twenty_scans");

    // The lowest line the grid shows, one more of it: the last scanned goods.
    till.ClickAt(sale, kLowestLineX, kLowestLineY);
    till.Key("KP_Add");
    const std::string before = Shown(total);
    ASSERT_TRUE(till.WaitFor(
        "the total to change after the plus key",
        [&] { return !till.DisplayedTotal().empty() && till.DisplayedTotal() != before; }, 60s));
    Shot("plus_on_the_lowest_line");
    const std::string after = till.DisplayedTotal();
    std::string seen = "no line";
    for (int i = 0; i < kScans; ++i)
        if (after == Shown(total + goods[static_cast<size_t>(i)].price)) seen = "line " + std::to_string(i + 1);
    EXPECT_EQ(after, Shown(total + goods.back().price))
        << "the lowest line the grid shows is " << seen << ", not the last one scanned";
    total += goods.back().price;

    // The finder: Ctrl+End, Page Down x3, Enter on its last row.
    const std::vector<std::string> matches = till.FinderGoods(kFinderText);
    ASSERT_GE(matches.size(), 40U);
    till.Focus(sale);
    till.TypeText(kFinderText);
    till.Key("Return");
    const unsigned long finder = till.WaitWindow(kFinder);
    ASSERT_NE(finder, 0UL);
    till.Focus(finder);
    till.Key("ctrl+End Page_Down Page_Down Page_Down");
    Shot("finder_ctrl_end_page_down");
    const size_t frames = till.CustomerDisplayShows().size();
    till.KeyAfterPause("Return");
    ASSERT_TRUE(till.WaitWindowGone(kFinder));
    ASSERT_TRUE(till.WaitFor("the new total on the customer display",
                             [&] { return till.CustomerDisplayShows().size() > frames; }));

    // Paid in cash: the books hold what the cashier saw.
    const std::string slip = till.PayCashByClick();
    ASSERT_FALSE(slip.empty());
    Shot("sold");
    std::vector<std::string> sold, expected;
    for (const auto& r :
         Rows("select G_Code, cast(G_Qty as integer) from Sale_MeaChulT where Sl_No = '" + slip + "' order by Seq"))
        sold.push_back(r[0] + " x" + r[1]);
    for (const Goods& g : goods) expected.push_back(g.code + (&g == &goods.back() ? " x2" : " x1"));
    expected.push_back(matches.back() + " x1");
    EXPECT_EQ(sold, expected);
}

INSTANTIATE_TEST_SUITE_P(, SaleGridView, kDesktops, DesktopName);

}  // namespace
}  // namespace e2e
