// The code finder at a shop's size, in a real window, on the bare display and
// under a window manager (openbox): a sandbox of 100,000 goods, and "88010"
// scanned into the barcode box (every goods matches), its keys coming while
// the till is stopped. The finder lists every match in front with the
// keyboard; Ctrl+End and Enter put the last goods of the list on the sale,
// which is paid in cash: the books hold it. A second search closed with Esc
// leaves the sale window in front with the keyboard for the next scan.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/e2e/desktop_fixture.h"
#include "tests/e2e/till_session.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

constexpr int kGoods = 100000;
constexpr const char* kFinder = "상품코드조회";
constexpr const char* kEveryGoods = "88010";

// The program's till is made at a shop's size.
const bool kShopSize = (TillSession::sandboxGoods = kGoods, true);

class ShopSizeFinder : public DesktopTest {
protected:
    ShopSizeFinder() : DesktopTest(DesktopFolder(), /*cardPayments=*/false) {}
};

TEST_P(ShopSizeFinder, TheFinderListsEveryGoodsAndPicksTheLastOne) {
    ASSERT_TRUE(kShopSize);
    const std::vector<std::string> matches = till.FinderGoods(kEveryGoods);
    ASSERT_EQ(matches.size(), static_cast<size_t>(kGoods)) << "every goods of the sandbox matches " << kEveryGoods;
    ASSERT_NE(WithKeyboard(kSale), 0UL);

    // The code and its Enter arrive while the till is stopped.
    till.PauseTill();
    till.Key(ScannerKeys({kEveryGoods}));
    till.ResumeTill();
    const unsigned long finder = till.WaitWindow(kFinder);
    ASSERT_NE(finder, 0UL);
    ASSERT_NE(WithKeyboard(kFinder), 0UL);
    Shot("finder_listed");

    till.Key("ctrl+End");
    Shot("finder_last_row");
    const std::string before = till.CustomerDisplayShows();
    till.KeyAfterPause("Return");
    ASSERT_TRUE(till.WaitWindowGone(kFinder));
    ASSERT_TRUE(till.WaitFor("the picked goods on the customer display",
                             [&] { return till.CustomerDisplayShows().size() > before.size(); }));

    // Found again and closed with Esc: the sale window takes the next scan.
    till.Key(ScannerKeys({kEveryGoods}));
    ASSERT_NE(till.WaitWindow(kFinder), 0UL);
    ASSERT_NE(WithKeyboard(kFinder), 0UL);
    till.KeyAfterPause("Escape");
    ASSERT_TRUE(till.WaitWindowGone(kFinder));
    ASSERT_NE(WithKeyboard(kSale), 0UL);

    const std::string slip = till.PayCashByClick();
    ASSERT_FALSE(slip.empty());
    Shot("sold");
    EXPECT_EQ(till.Rows("select G_Code, cast(G_Qty as integer) from Sale_MeaChulT where Sl_No = '" + slip +
                        "' order by Seq"),
              (std::vector<std::vector<std::string>>{{matches.back(), "1"}}));
}

INSTANTIATE_TEST_SUITE_P(, ShopSizeFinder, kDesktops, DesktopName);

}  // namespace
}  // namespace e2e
