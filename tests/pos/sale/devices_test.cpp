// The receipt-printer port, the cash drawer and the pole display, with the
// bytes read back from pseudo-terminals standing in for COM3 and COM4.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include "platform/printer/printer.h"
#include "platform/printer/recording.h"
#include "platform/serial/serial_error.h"
#include "sale_fixture.h"

namespace sale_test {
namespace {

using namespace std::string_literals;
const std::string kDrawerPulse = "\x1b\x70\x00\x01\x01"s;
const char* const kPortFailed = "COM포트를 확인해주세요(프린터포트를 열지 못했습니다)";

class SaleDevices : public SaleTest {
protected:
    void SetUp() override {
        SaleTest::SetUp();
        G_PortKind = "3";
        ui->AutoAnswerOk(false);
    }
    void TearDown() override {
        printer::ResetPrinters();
        SaleTest::TearDown();
    }
    Frm_Sale& f = sale();
};

TEST_F(SaleDevices, ThePrinterPortOpensOnStartOnlyWhenClosedAndClosesOnEnd) {
    G_PrinterKind = "KM-1000";
    f.PrinterPortOpen("start");
    ASSERT_TRUE(f.MSComm2.PortOpen());
    EXPECT_EQ(f.MSComm2.Device(), printerLine.SlavePath());
    EXPECT_EQ(f.MSComm2.Settings(), "9600,n,8,1");
    f.PrinterPortOpen("start");  // open already: left alone, no message
    EXPECT_TRUE(f.MSComm2.PortOpen());
    f.PrinterPortOpen("End");
    EXPECT_FALSE(f.MSComm2.PortOpen());
    f.PrinterPortOpen("End");  // closed: nothing
    EXPECT_TRUE(ui->Boxes().empty());
}

TEST_F(SaleDevices, ThePrinterPortIsOnlyForTheSerialKindsBlanksAside) {
    struct Case {
        std::string kind;
        bool opens;
    };
    for (const Case& c : {Case{"WTP-150", false}, Case{"", false}, Case{" KM-1000 ", true}, Case{"TM-T88Ⅲ", true}}) {
        G_PrinterKind = c.kind;
        f.PrinterPortOpen("start");
        EXPECT_EQ(f.MSComm2.PortOpen(), c.opens) << c.kind;
        f.PrinterPortOpen("End");
        EXPECT_FALSE(f.MSComm2.PortOpen()) << c.kind;
    }
    EXPECT_TRUE(ui->Boxes().empty());
}

TEST_F(SaleDevices, APortInUseIsToldApartFromOtherFailures) {
    G_PrinterKind = "KM-1000";
    serial::MSComm other;  // another control holds COM3
    other.SetCommPort(kPrinterComPort);
    other.SetPortOpen(true);
    ui->Answer(forms::vbOK, "포트가 이미 열려있습니다");
    f.PrinterPortOpen("start");
    EXPECT_FALSE(f.MSComm2.PortOpen());
    other.SetPortOpen(false);

    for (const std::string port : {"x", "9", "0"}) {  // not a number, no device, no such port
        G_PortKind = port;
        ui->Answer(forms::vbOK, kPortFailed);
        f.PrinterPortOpen("start");
        EXPECT_FALSE(f.MSComm2.PortOpen()) << port;
    }
    ui->Verify();
}

TEST_F(SaleDevices, TheDrawerPulseGoesOutOnThePrinterPortOpeningItWhenClosed) {
    G_PrinterKind = "KM-1000";
    EXPECT_TRUE(f.CashDrawerOpen());
    EXPECT_TRUE(f.MSComm2.PortOpen());
    EXPECT_EQ(printerLine.Read(5), kDrawerPulse);
    EXPECT_TRUE(f.CashDrawerOpen());  // on the open port
    EXPECT_EQ(printerLine.Read(5), kDrawerPulse);
    EXPECT_FALSE(printerLine.HasPending());
    // Stored with a blank in front: the same kind for the drawer as for the port.
    f.MSComm2.SetPortOpen(false);
    G_PrinterKind = " TM-T88Ⅲ";
    EXPECT_TRUE(f.CashDrawerOpen());
    EXPECT_EQ(printerLine.Read(5), kDrawerPulse);
}

TEST_F(SaleDevices, ADrawerThatCannotBeReachedAnswersFalseAfterThePortMessage) {
    G_PrinterKind = "KM-1000";
    G_PortKind = "9";  // no device
    ui->Answer(forms::vbOK, kPortFailed);
    EXPECT_FALSE(f.CashDrawerOpen());
    ui->Verify();
}

TEST_F(SaleDevices, ADrawerPulseThatCannotBeWrittenIsToldAndAnswersFalse) {
    // A line whose far end hangs up once the port is open: the write fails.
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string device = ptsname(master);
    sys::PlatformConfig config;
    config.comPorts[3] = device;
    sys::SetConfig(std::move(config));
    G_PrinterKind = "KM-1000";
    f.PrinterPortOpen("start");
    ASSERT_TRUE(f.MSComm2.PortOpen());
    close(master);
    ui->Answer(forms::vbOK, "COM3: 장치에 쓰지 못했습니다 (" + device + ")");
    EXPECT_FALSE(f.CashDrawerOpen());
    ui->Verify();
    EXPECT_EQ(ui->Boxes().size(), 1u);
    f.MSComm2.SetPortOpen(false);
}

TEST_F(SaleDevices, TheSlipPrinterKindOnlyChoosesTheCurrentPrinter) {
    G_PrinterKind = "WTP-150";
    auto rec = std::make_shared<printer::RecordingBackend>();
    printer::InstallPrinters({{"Office", rec}, {"VENDOR THERMAL PRINTER", rec}, {"SEWOO WTP-150", rec}});
    EXPECT_TRUE(f.CashDrawerOpen());
    EXPECT_EQ(printer::Printer().DeviceName(), "VENDOR THERMAL PRINTER");  // the first listed wins
    EXPECT_FALSE(f.MSComm2.PortOpen());
    printer::InstallPrinters({{"Office", rec}});
    EXPECT_TRUE(f.CashDrawerOpen());
    EXPECT_EQ(printer::Printer().DeviceName(), "Office");
    EXPECT_FALSE(printerLine.HasPending());
}

TEST_F(SaleDevices, ThePoleDisplayGetsTheTotalRightAlignedInOneWrite) {
    G_PrinterKind = "WTP-150";
    struct Case {
        std::string total;
        int blanks;
    };
    // Every total fills the same 25 characters after the clear code (29 bytes),
    // from one character to the 18 that leave the label no blank.
    for (const Case& c :
         {Case{"0", 17}, Case{"12,500", 12}, Case{"9,999,999", 9}, Case{"10,000,000", 8}, Case{"-3,000", 12},
          Case{"-2,147,483,648", 4}, Case{"999,999,999,999", 3}, Case{"-1,000,000,000,000", 0}}) {
        f.TxtAmt.SetText(c.total);
        EXPECT_TRUE(f.CustomerDisplay());
        EXPECT_TRUE(DisplayGot("\x1b\x7b\x32\x4a   "s + text::ToCp949("합계금액") + std::string(c.blanks, ' ') + c.total))
            << c.total;
    }
    EXPECT_EQ(f.MSComm1.CommPort(), 4);
    EXPECT_EQ(f.MSComm1.InputLen(), 0);
    // Longer than the line: nothing goes out, the display keeps its text.
    f.TxtAmt.SetText("-10,000,000,000,000");
    EXPECT_TRUE(f.CustomerDisplay());
    EXPECT_FALSE(display.HasPending());
}

TEST_F(SaleDevices, APaddedSlipPrinterKindStillUsesTheDisplay) {
    G_PrinterKind = "  WTP-150 ";
    f.TxtAmt.SetText("500");
    EXPECT_TRUE(f.CustomerDisplay());
    EXPECT_TRUE(DisplayGot("\x1b\x7b\x32\x4a   "s + text::ToCp949("합계금액") + std::string(15, ' ') + "500"));
}

TEST_F(SaleDevices, OneCompanyAndTheSerialKindsNeverUseTheDisplay) {
    f.TxtAmt.SetText("500");
    G_PrinterKind = "WTP-150";
    G_AdminCode = "hbxw";
    EXPECT_FALSE(f.CustomerDisplay());
    G_AdminCode = "acme";
    G_PrinterKind = "KM-1000";
    EXPECT_FALSE(f.CustomerDisplay());
    EXPECT_FALSE(f.MSComm1.PortOpen());
    EXPECT_FALSE(display.HasPending());
}

// A missing display is told once, tried again at every change of the total
// without a box, and told again only after it has worked in between.
TEST_F(SaleDevices, AMissingDisplayIsToldOnceAndTriedAgainNextTime) {
    sys::PlatformConfig config = sys::Config();
    const std::string device = config.comPorts.at(kDisplayComPort);
    config.comPorts[kDisplayComPort] = "/nonexistent/ttyS3";
    sys::SetConfig(config);
    G_PrinterKind = "WTP-150";
    f.TxtAmt.SetText("500");
    ui->Answer(forms::vbOK);
    EXPECT_FALSE(f.CustomerDisplay());
    EXPECT_FALSE(f.MSComm1.PortOpen());
    f.TxtAmt.SetText("700");
    EXPECT_FALSE(f.CustomerDisplay());
    EXPECT_EQ(ui->Boxes().size(), 1u);
    EXPECT_EQ(ui->Boxes()[0].prompt, "COM4: 장치가 없습니다 (/nonexistent/ttyS3)");
    ui->Verify();

    config.comPorts[kDisplayComPort] = device;
    sys::SetConfig(config);
    EXPECT_TRUE(f.CustomerDisplay());
    EXPECT_TRUE(DisplayGot(DisplayBytes("700")));
    f.MSComm1.SetPortOpen(false);
    config.comPorts[kDisplayComPort] = "/nonexistent/ttyS3";
    sys::SetConfig(config);
    ui->Answer(forms::vbOK);
    EXPECT_FALSE(f.CustomerDisplay());
    EXPECT_EQ(ui->Boxes().size(), 2u);
    ui->Verify();
}

}  // namespace
}  // namespace sale_test
