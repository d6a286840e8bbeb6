// The customer display in a real window: on a fresh demo the first scan
// shows its total on the pole display (the customer-display double on COM4)
// and raises no message box; a slip discount shows the amount to pay at once.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/till_session.h"

namespace {

using e2e::kWater;
using e2e::kSale;

constexpr const char* kBoxTitle = "Moriq_POS";  // the title of the program's message boxes
constexpr const char* kDiscount = "매출 할인정보";

class CustomerDisplay : public e2e::TillTest {
protected:
};

TEST_F(CustomerDisplay, TheFirstScanShowsTheTotalWithoutABox) {
    const std::string shown = "   합계금액" + std::string(13, ' ') + "4,200";  // 25 characters
    till.Focus(till.WaitWindow(kSale));
    till.TypeText(kWater);
    till.Key("Return");
    ASSERT_TRUE(till.WaitFor("the total on the customer display",
                             [&] { return till.CustomerDisplayShows().find(shown + "\n") != std::string::npos; }))
        << "the display showed:\n"
        << till.CustomerDisplayShows();
    EXPECT_EQ(till.FindWindow(kBoxTitle), 0UL) << "a message box came up with the first scan";
    till.Shot("customer_display_first_scan");
}

TEST_F(CustomerDisplay, ASlipDiscountShowsTheAmountToPay) {
    till.Focus(till.WaitWindow(kSale));
    till.TypeText(kWater);
    till.Key("Return");
    ASSERT_TRUE(till.WaitFor("4,200 on the customer display", [&] { return till.DisplayedTotal() == "4,200"; }));
    till.Key("F6");
    const unsigned long discount = till.WaitWindow(kDiscount);
    ASSERT_NE(discount, 0UL);
    ASSERT_TRUE(till.WaitFor("the keyboard on the discount", [&] { return till.FocusedWindow() == discount; }));
    till.TypeText("500");
    till.Key("alt+s");
    ASSERT_TRUE(till.WaitWindowGone(kDiscount));
    EXPECT_TRUE(till.WaitFor("3,700 on the customer display", [&] { return till.DisplayedTotal() == "3,700"; }))
        << "the display showed:\n"
        << till.CustomerDisplayShows();
    till.Shot("customer_display_discount");
}

}  // namespace
