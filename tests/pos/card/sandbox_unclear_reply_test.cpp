// After a card reply nobody can read, on the ERP sandbox with the card-host
// double and the real payment library: the dialog told the outcome is
// unknown and was closed; the sale screen goes on, the next scan adds its
// line and the next card payment is granted and posted.
#include <dlfcn.h>

#include <string>

#include "pos/card/card_messages.h"
#include "tests/pos/card/pay_on_sandbox.h"

namespace sandbox_test {
namespace {

class UnclearReplyOnSandbox : public PayOnSandbox {
protected:
    void TearDown() override {
        if (setTimeouts) setTimeouts(0, 0);
        if (lib) ::dlclose(lib);
        PayOnSandbox::TearDown();
    }
    // The library's own test seam shortens its 30-second wait for a silent host.
    void ShortHostWait() {
        lib = ::dlopen(ZTBDLL_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(lib, nullptr);
        setTimeouts = reinterpret_cast<void (*)(std::int32_t, std::int32_t)>(::dlsym(lib, "ZTB_TestSetTimeouts"));
        ASSERT_NE(setTimeouts, nullptr);
        setTimeouts(300, 20);
    }
    void* lib = nullptr;
    void (*setTimeouts)(std::int32_t, std::int32_t) = nullptr;
};

TEST_F(UnclearReplyOnSandbox, TheNextScanIsAddedAndTheNextCardPaymentPosted) {
    ThreeGoods();
    ShortHostWait();
    const struct {
        cardhost::Mode mode;
        const char* what;
    } kUnclear[] = {{cardhost::Mode::WrongFieldCount, "a field short"},
                    {cardhost::Mode::Garbled, "garbled"},
                    {cardhost::Mode::Silent, "no reply"},
                    {cardhost::Mode::HangUp, "line dropped"}};
    int sales = 0;
    for (const auto& c : kUnclear) {
        SCOPED_TRACE(c.what);
        if (sales > 0)
            for (int n : {1, 2, 3}) Scan(DemoGoods{n}.Barcode());
        ASSERT_EQ(sale().sps.DataRowCnt(), 3);
        const size_t boxes = ui->Boxes().size();
        host.SetMode(c.mode);
        Pay(sale().BtnCard, [](Frm_Card& d) {
            d.TxtCardNo.SetText(kTrack);
            forms::user::Click(d.BtnOK);
            ASSERT_TRUE(d.IsLoaded());
            forms::user::Click(d.BtnClose);
        });
        ASSERT_GT(ui->Boxes().size(), boxes);
        EXPECT_EQ(ui->Boxes().back().prompt, card_text::kOutcomeUnknown);
        EXPECT_EQ(Count("Sale_MeaChulM"), sales);

        Scan(DemoGoods{4}.Barcode());
        ASSERT_EQ(sale().sps.DataRowCnt(), 4);
        EXPECT_EQ(sale().TxtBarcode.Text(), "");

        host.SetMode(cardhost::Mode::Approve);
        Pay(sale().BtnCard, [](Frm_Card& d) {
            d.TxtCardNo.SetText(kTrack);
            forms::user::Click(d.BtnOK);
        });
        EXPECT_EQ(Count("Sale_MeaChulM"), ++sales);
        EXPECT_EQ(Count("Card_infoM"), sales);
        EXPECT_EQ(sale().sps.DataRowCnt(), 0);
    }
    EXPECT_EQ(FailedStatements(), "");
}

}  // namespace
}  // namespace sandbox_test
