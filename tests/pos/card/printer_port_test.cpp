// The dialog takes the serial printer's port over from the sale screen, and
// card-reader data arriving on it lands in the card-number box.
#include <chrono>

#include "card_fixture.h"
#include "tests/support/pty_pair.h"

namespace card_test {
namespace {

// Checks who holds the serial port while the payment dialog is open, using a pseudo-terminal pair
// in place of the real device. Each test sets the printer kind and port kind first, because
// opening the dialog acts on them, then looks at the port, the bytes on the line or the boxes
// shown.
class PrinterPort : public CardTest {
protected:
    void TearDown() override {
        // The dialog goes first so that its port is closed while the pair, a member destroyed
        // after TearDown, still exists.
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
    Frm_Card& d = Open(CardRequest(1000));
    EXPECT_FALSE(sale().MSComm2.PortOpen());
    ASSERT_TRUE(d.MSComm2.PortOpen());

    // The track is 23 characters and the carriage return is not kept, hence the size the loop
    // waits for. The deadline turns lost data into a failed comparison instead of a hang.
    line.Write(";9410123412341234=2512?\r");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (d.TxtCardNo.Text().size() < 23 && std::chrono::steady_clock::now() < until) forms::DoEvents();
    EXPECT_EQ(d.TxtCardNo.Text(), ";9410123412341234=2512?");

    d.Unload();
    EXPECT_FALSE(d.MSComm2.PortOpen());
    // Unloading does not hand the port back to the sale screen.
    EXPECT_FALSE(sale().MSComm2.PortOpen());
}

TEST_F(PrinterPort, AMissingPortIsToldAndTheDialogOpensAllTheSame) {
    G_PrinterKind = "TM-T88Ⅲ";
    G_PortKind = "";
    PutLines({{"사과", 1, 1000}});
    ui->Answer(forms::vbOK, "COM포트를 확인해주세요(프린터포트를 열지 못했습니다)");
    Frm_Card& d = Open(CardRequest(1000));
    EXPECT_TRUE(d.IsLoaded());
    EXPECT_FALSE(d.MSComm2.PortOpen());
    ui->Verify();
}

TEST_F(PrinterPort, TheDrawerIsKickedThroughTheDialogsPortWhateverBlanksTheKindCarries) {
    using namespace std::string_literals;
    line.MapAsComPort(4);
    G_PrinterKind = " KM-1000 ";  // trimmed once, for every comparison
    G_PortKind = "4";
    PutLines({{"사과", 1, 1000}});
    Frm_Card& d = Open(CardRequest(1000));
    ASSERT_TRUE(d.MSComm2.PortOpen());
    EXPECT_TRUE(d.CashDrawerOpen());
    // The string suffix matters: the third byte is NUL, and a plain literal would be cut to two
    // bytes.
    EXPECT_EQ(line.Read(5), "\x1b\x70\x00\x01\x01"s);
    // Closed in the meantime: the drawer routine opens it again.
    d.MSComm2.SetPortOpen(false);
    EXPECT_TRUE(d.CashDrawerOpen());
    EXPECT_EQ(line.Read(5), "\x1b\x70\x00\x01\x01"s);
    EXPECT_TRUE(ui->Boxes().empty());
}

TEST_F(PrinterPort, ADrawerWithoutAPortIsToldOnceAndAnswersFalse) {
    G_PrinterKind = "TM-T88Ⅲ";
    G_PortKind = "";
    PutLines({{"사과", 1, 1000}});
    ui->Answer(forms::vbOK, "COM포트를 확인해주세요");
    Frm_Card& d = Open(CardRequest(1000));
    // Opening used up the first answer; the drawer call shows its own box, making two.
    ui->Answer(forms::vbOK, "COM포트를 확인해주세요");
    EXPECT_FALSE(d.CashDrawerOpen());
    ui->Verify();
    EXPECT_EQ(ui->Boxes().size(), 2u);
}

TEST_F(PrinterPort, TheSlipPrinterKindTouchesNoPort) {
    G_PrinterKind = "WTP-150";
    PutLines({{"사과", 1, 1000}});
    Frm_Card& d = Open(CardRequest(1000));
    EXPECT_FALSE(d.MSComm2.PortOpen());
    // The drawer call still answers true, without opening a port.
    EXPECT_TRUE(d.CashDrawerOpen());
    EXPECT_FALSE(d.MSComm2.PortOpen());
    EXPECT_TRUE(ui->Boxes().empty());
}

}  // namespace
}  // namespace card_test
