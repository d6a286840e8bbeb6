// The serial printer test against pseudo-terminals standing in for COM1 and
// the sale screen's ports: the bytes of the pattern, the hand-over of COM1,
// and failures that show "False" and a message while the program goes on.
#include <gtest/gtest.h>
#include <sys/file.h>

#include <functional>
#include <string>

#include "platform/forms/headless.h"
#include "platform/forms/input.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"
#include "platform/sys/config.h"
#include "pos/receipts/frm_commtest.h"
#include "pos/receipts/sale_screen_ports.h"
#include "tests/support/pty_pair.h"

using namespace std::string_literals;
namespace user = forms::user;

namespace {

// ESC @, four line ends, 54 characters of 8 and ESC @ again, 66 bytes in all. The s suffix makes
// the first literal a std::string, so the plus signs join strings and not pointers.
const std::string kPattern = "\x1b@"s + "\r\n\r\n\r\n\r\n" + std::string(54, '8') + "\x1b@";

class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui = &forms::headless::Install();
        sys::PlatformConfig config;
        // Port 4 goes into the config before the call below, the only one here that is handed it;
        // filled in later, the display's path would be missed.
        config.comPorts[4] = display.SlavePath();
        com1.MapAsComPort(1, config);
        salePrinter.SetCommPort(1);  // the till's printer sits on COM1 too
        saleDisplay.SetCommPort(4);
        // These are raw pointers to members of the fixture, so TearDown empties them before the
        // members are destroyed.
        G_SaleScreenPorts = {&salePrinter, &saleDisplay};
        f.Show();
    }
    void TearDown() override {
        // The fixture holds the form only by reference and does not destroy it, so a port left
        // open by a test has to be closed here.
        f.MSComm3.SetPortOpen(false);
        G_SaleScreenPorts = {};
        sys::ResetConfig();
    }

    forms::headless::Headless* ui = nullptr;
    test_support::PtyPair com1, display;
    serial::MSComm salePrinter, saleDisplay;
    Frm_commTest& f = forms::Instance<Frm_commTest>();
};

TEST_F(PrinterTest, ConnectAndPrintSendTheTestPatternToCom1) {
    user::Click(f.cmd_conn);
    EXPECT_EQ(f.txtinfo.Text(), "True");
    EXPECT_EQ(f.MSComm3.CommPort(), 1);
    EXPECT_EQ(f.MSComm3.Settings(), "9600,n,8,1");
    user::Click(f.cmdPrint);
    EXPECT_EQ(com1.Read(kPattern.size()), kPattern);
    // The read above takes exactly the length of the pattern, so a byte too many would still be
    // pending here.
    EXPECT_FALSE(com1.HasPending());
    EXPECT_TRUE(ui->Boxes().empty());
}

TEST_F(PrinterTest, ConnectTakesCom1FromTheSaleScreenAndClosesItsDisplay) {
    salePrinter.SetPortOpen(true);
    saleDisplay.SetPortOpen(true);
    user::Click(f.cmd_conn);
    EXPECT_EQ(f.txtinfo.Text(), "True");
    EXPECT_FALSE(salePrinter.PortOpen());
    EXPECT_FALSE(saleDisplay.PortOpen());

    // Connecting again closes and reopens COM1.
    f.txtinfo.SetText("");
    // The field was emptied first, so the "True" below can only come from this second click.
    user::Click(f.cmd_conn);
    EXPECT_EQ(f.txtinfo.Text(), "True");
    user::Click(f.cmdPrint);
    EXPECT_EQ(com1.Read(kPattern.size()), kPattern);
    EXPECT_TRUE(ui->Boxes().empty());
}

TEST_F(PrinterTest, FailuresShowFalseAndAMessage) {
    struct Case {
        std::string name;
        std::function<void()> before;
        std::string message;
    };
    int holder = -1;
    const Case cases[] = {
        {"COM1 held by another program",
         [&] {
             // An flock belongs to one open of the file, so the lock taken here conflicts with one
             // tried through another open, even within the same process. LOCK_NB makes the call
             // return at once instead of waiting.
             holder = open(com1.SlavePath().c_str(), O_RDWR | O_NOCTTY);
             flock(holder, LOCK_EX | LOCK_NB);
         },
         "포트가 이미 열려있습니다"},
        {"COM1 without a device",
         [&] {
             sys::PlatformConfig config;
             config.comPorts[1] = "/nonexistent/ttyS0";
             sys::SetConfig(config);
         },
         "COM포트를 확인해주세요(프린터포트를 열지 못했습니다)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        ui->AutoAnswerOk(true);
        user::Click(f.cmd_conn);
        EXPECT_EQ(f.txtinfo.Text(), "False");
        // The ASSERT leaves the test before back() would read an empty list.
        ASSERT_FALSE(ui->Boxes().empty());
        EXPECT_EQ(ui->Boxes().back().prompt, c.message);
        EXPECT_TRUE(f.IsLoaded());
        // Closing the descriptor drops the lock; the -1 keeps the next case, which opens nothing,
        // from closing the same number again.
        if (holder >= 0) close(holder);
        holder = -1;
        // The second case installs a config whose COM1 leads nowhere, so COM1 is mapped to the
        // pseudo-terminal again after each case.
        com1.MapAsComPort(1);
    }
}

TEST_F(PrinterTest, PrintWithoutConnectionIsToldNotFatal) {
    ui->Answer(forms::vbOK, "COM포트를 확인해주세요");
    user::Click(f.cmdPrint);
    EXPECT_EQ(f.txtinfo.Text(), "False");
    EXPECT_TRUE(f.IsLoaded());
    ui->Verify();

    // The screen still works afterwards.
    user::Click(f.cmd_conn);
    user::Click(f.cmdPrint);
    EXPECT_EQ(com1.Read(kPattern.size()), kPattern);
}

TEST_F(PrinterTest, CloseTakesThePortWithTheWindow) {
    user::Click(f.cmd_conn);
    ASSERT_TRUE(f.MSComm3.PortOpen());
    user::Click(f.cmdClose);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_FALSE(f.MSComm3.PortOpen());
    // COM1 is free for the sale screen again; its ports stay as they were.
    EXPECT_FALSE(salePrinter.PortOpen());
    // Opening COM1 through the sale printer's own control shows that the form has let go of it.
    salePrinter.SetPortOpen(true);
    EXPECT_TRUE(salePrinter.PortOpen());
}

TEST_F(PrinterTest, TheWindowAsDesigned) {
    EXPECT_EQ(f.Caption(), "Form1");
    EXPECT_EQ(f.Width(), 7155);
    EXPECT_EQ(f.Height(), 4920);
    EXPECT_EQ(f.txtinfo.Text(), "Text1");
    EXPECT_EQ(f.txtinfo.Width(), 5355);
    EXPECT_EQ(f.txtinfo.Height(), 4125);
    EXPECT_EQ(f.cmd_conn.Caption(), "연결");
    EXPECT_EQ(f.cmdPrint.Caption(), "프린트");
    EXPECT_EQ(f.cmdClose.Caption(), "닫기");
    EXPECT_FALSE(f.IsModal());
}

}  // namespace
