// The dialog takes the serial printer's port over from the sale screen, and
// card-reader data arriving on it lands in the card-number box.
#include <chrono>

#include "card_fixture.h"
#include "tests/support/pty_pair.h"

namespace card_test {
namespace {

class PrinterPort : public CardTest {
protected:
    void TearDown() override {
        if (dlg().IsLoaded()) dlg().Unload();
        try {
            sale().MSComm2.SetPortOpen(false);
        } catch (const vb::Error&) {
        }
        sys::ResetConfig();
        CardTest::TearDown();
    }
    test_support::PtyPair line;
};

TEST_F(PrinterPort, TheDialogHoldsThePortAndTakesSwipesIntoTheCardBox) {
    line.MapAsComPort(3);
    G_PrinterKind = "KM-1000 ";  // the port routine trims the kind
    G_PortKind = "3";
    sale().MSComm2.SetCommPort(3);
    sale().MSComm2.SetSettings("9600,n,8,1");
    sale().MSComm2.SetPortOpen(true);
    PutLines({{"사과", 1, 1000}});
    Frm_Card& d = Open("CARD;1000");
    EXPECT_FALSE(sale().MSComm2.PortOpen());
    ASSERT_TRUE(d.MSComm2.PortOpen());

    line.Write(";9410123412341234=2512?\r");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (d.TxtCardNo.Text().size() < 23 && std::chrono::steady_clock::now() < until) forms::DoEvents();
    EXPECT_EQ(d.TxtCardNo.Text(), ";9410123412341234=2512?");

    d.Unload();
    EXPECT_FALSE(d.MSComm2.PortOpen());
    EXPECT_FALSE(sale().MSComm2.PortOpen());
}

TEST_F(PrinterPort, AMissingPortIsToldAndTheDialogOpensAllTheSame) {
    G_PrinterKind = "TM-T88Ⅲ";
    G_PortKind = "";
    PutLines({{"사과", 1, 1000}});
    ui->Answer(forms::vbOK, "COM포트를 확인해주세요(프린터포트를 열지 못했습니다)");
    Frm_Card& d = Open("CARD;1000");
    EXPECT_TRUE(d.IsLoaded());
    EXPECT_FALSE(d.MSComm2.PortOpen());
    ui->Verify();
}

}  // namespace
}  // namespace card_test
