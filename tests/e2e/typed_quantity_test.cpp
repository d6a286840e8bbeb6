// A typed quantity in a real window: the built Moriq_POS on a fresh sandbox.
// A fraction typed into the barcode box and F4 is refused with a message and
// the line keeps its quantity; a whole quantity is taken, and the cash sale
// then stores one figure in the header, the line and the payment entry.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/till_session.h"

namespace {

using e2e::kWater;
using e2e::kSale;
using e2e::kPayOkX;
using e2e::kCashDialog;
using e2e::kPayOkY;

constexpr const char* kQtyTitle = "수량변경";

class TypedQuantity : public e2e::TillTest {
protected:
    std::string Text(const std::string& sql) { return till.Value(sql); }

};

TEST_F(TypedQuantity, AFractionIsRefusedWhenTypedAndAWholeQuantityIsStoredAsShown) {
    ASSERT_FALSE(HasFatalFailure());
    const unsigned long sale = till.WaitWindow(kSale);
    ASSERT_NE(sale, 0u);
    till.Focus(sale);
    const size_t lookups = till.StatementCount("select G.G_Code");
    till.TypeText(kWater);
    till.Key("Return");
    till.WaitFor("the goods lookup", [&] { return till.StatementCount("select G.G_Code") > lookups; });

    // 2.5 and F4: refused with the message, nothing written anywhere.
    till.Focus(sale);
    till.TypeText("2.5");
    till.Key("F4");
    const unsigned long refused = till.WaitWindow(kQtyTitle);
    ASSERT_NE(refused, 0u);
    till.Shot("typed_quantity_01_refused");
    till.Focus(refused);
    till.KeyAfterPause("Return");
    till.WaitWindowGone(kQtyTitle);

    // 3 and F4: taken; the cash sale stores 3 x 4,200 everywhere.
    till.Focus(sale);
    till.TypeText("3");
    till.Key("F4");
    till.Focus(sale);
    till.Key("F8");
    const unsigned long pay = till.WaitWindow(kCashDialog);
    ASSERT_NE(pay, 0u);
    till.Shot("typed_quantity_02_paying");
    till.Focus(pay);
    till.ClickAt(pay, kPayOkX, kPayOkY);
    till.WaitWindowGone(kCashDialog);
    ASSERT_TRUE(till.WaitFor("the sale stored", [&] { return till.Count("select count(*) from Sale_MeaChulM") > 0; }));
    const std::string slip = Text("select max(Sl_No) from Sale_MeaChulM");
    const std::string of = " where Sl_No = '" + slip + "'";
    EXPECT_EQ(Text("select cast(MeaChul_Amt as integer) from Sale_MeaChulM" + of), "12600");
    EXPECT_EQ(Text("select cast(sum(Amt) as integer) from Sale_MeaChulT" + of), "12600");
    EXPECT_EQ(Text("select cast(G_Qty as integer) from Sale_MeaChulT" + of), "3");
    EXPECT_EQ(Text("select cast(sum(hap_amt) as integer) from Acct_IpJi_Info" + of), "12600");
    till.Shot("typed_quantity_03_stored");
}

}  // namespace
