// The serial-port control against pseudo-terminal pairs: bytes out exactly as
// given, text out in code page 949, input and the receive event while the
// runtime handles events, the port held by one control at a time, and
// failures reported by number.
#include <gtest/gtest.h>
#include <sys/file.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/forms/headless.h"
#include "platform/forms/runtime.h"
#include "platform/serial/mscomm.h"
#include "platform/sys/config.h"
#include "platform/text/cp949.h"
#include "tests/support/pty_pair.h"
#include "tests/support/vb_error.h"

using namespace std::string_literals;
using serial::MSComm;
using test_support::ErrorNumber;

namespace {

// Handles the runtime's events until `done` holds (at most 10 s).
bool PumpUntil(const std::function<bool()>& done) {
    // The condition is tested before the first pump, so one that already holds returns at once.
    // Input events are handled inside DoEvents, so waiting without it would get nowhere. A
    // time-out returns false, which the callers turn into a failed assertion.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        forms::DoEvents();
        std::this_thread::yield();
    }
    return true;
}

class SerialControl : public ::testing::Test {
protected:
    void SetUp() override {
        forms::headless::Install();
        line.MapAsComPort(3);
        port.SetCommPort(3);
    }
    void TearDown() override {
        // A test may leave the port open or closed; closing a closed port raises no error. The
        // port goes first, while its mapping is still in place.
        port.SetPortOpen(false);
        sys::ResetConfig();
    }
    // Opens COM3 with a receive threshold of one byte, counting receive events.
    void OpenReceiving() {
        // Without a threshold the control raises no receive event. Handlers that a test adds later
        // run beside this one.
        port.SetRThreshold(1);
        port.OnComm += [this] {
            if (port.CommEvent() == serial::comEvReceive) ++receiveEvents;
        };
        port.SetPortOpen(true);
    }

    // Members are destroyed in reverse order, so the control goes before the terminal pair it is
    // connected to.
    test_support::PtyPair line;
    MSComm port;
    int receiveEvents = 0;
};

TEST_F(SerialControl, BytesGoOutExactly) {
    port.SetSettings("9600,n,8,1");
    port.SetPortOpen(true);
    ASSERT_TRUE(port.PortOpen());
    EXPECT_EQ(port.Device(), line.SlavePath());

    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    port.OutputBytes(all);
    EXPECT_EQ(line.Read(256), all);  // NUL, CR, LF and bytes above 7F untouched

    port.Output("\x1b{2J   합계금액 12,500\r\n");
    // 24 bytes: 7 before the Hangul, 8 for four syllables of two bytes each, 7 for the amount with
    // its leading space, and 2 for CR LF.
    EXPECT_EQ(line.Read(24), "\x1b{2J   "s + text::ToCp949("합계금액") + " 12,500\r\n");
    // The s suffix keeps all 5 bytes; taken as a plain C string, the text would end at its first
    // NUL.
    port.Output("\x1bp\x00\x01\x01"s);  // the drawer kick as text: its NUL goes out too
    EXPECT_EQ(line.Read(5), "\x1bp\x00\x01\x01"s);
    EXPECT_FALSE(line.HasPending());
}

TEST_F(SerialControl, TextWithoutACp949FormGoesOutAsQuestionMark) {
    port.SetPortOpen(true);
    port.Output("a😀b");
    // The emoji is four bytes in UTF-8 but goes out as a single question mark, which makes 3 bytes
    // in all.
    EXPECT_EQ(line.Read(3), "a?b");
}

TEST_F(SerialControl, LongOutputWaitsForTheDeviceToTakeIt) {
    port.SetPortOpen(true);
    std::string big;
    // A cycle of 43 characters does not line up with power-of-two blocks, so a lost or repeated
    // block would change the text.
    for (int i = 0; i < 300000; ++i) big.push_back(static_cast<char>('0' + i % 43));
    std::string got;
    // This is more than a pseudo-terminal buffers, so the reader has to run beside the write;
    // otherwise OutputBytes would wait for room that nobody makes. `got` may be compared only
    // after the join.
    std::thread reader([&] { got = line.Read(big.size()); });
    port.OutputBytes(big);
    reader.join();
    EXPECT_EQ(got, big);
}

TEST_F(SerialControl, ReceiveEventWhileTheRuntimeHandlesEvents) {
    OpenReceiving();
    EXPECT_EQ(port.InBufferCount(), 0);
    line.Write("%1234=5678?\r");
    // The bytes may arrive in pieces, so an event alone does not mean that all 12 are there.
    ASSERT_TRUE(PumpUntil([&] { return receiveEvents > 0 && port.InBufferCount() == 12; }));
    EXPECT_EQ(port.Input(), "%1234=5678?\r");
    EXPECT_EQ(port.InBufferCount(), 0);

    // A second arrival raises the event again.
    const int before = receiveEvents;
    line.Write("x");
    ASSERT_TRUE(PumpUntil([&] { return receiveEvents > before; }));
    EXPECT_EQ(port.Input(), "x");
}

TEST_F(SerialControl, HandlerTakesTheInputAsTheCardDialogDoes) {
    std::string box;
    port.SetRThreshold(1);
    // Each event takes what has arrived so far, so the result is the same whether the two lines
    // come in one event or in several. Without the CRs, 8 digits remain.
    port.OnComm += [&] {
        if (port.CommEvent() != serial::comEvReceive) return;
        for (char c : port.Input())
            if (c != '\r') box.push_back(c);
    };
    port.SetPortOpen(true);
    line.Write("9410\r");
    line.Write("1234\r");
    ASSERT_TRUE(PumpUntil([&] { return box.size() == 8; }));
    EXPECT_EQ(box, "94101234");
}

TEST_F(SerialControl, NoReceiveEventWithoutThreshold) {
    int events = 0;
    port.OnComm += [&] { ++events; };
    port.SetPortOpen(true);
    line.Write("abc");
    ASSERT_TRUE(PumpUntil([&] { return port.InBufferCount() == 3; }));
    // One more pump gives a late event the chance to show before the count is checked.
    forms::DoEvents();
    EXPECT_EQ(events, 0);
    EXPECT_EQ(port.InputBytes(), "abc");
}

TEST_F(SerialControl, InputLenLimitsWhatInputTakes) {
    port.SetInputLen(2);
    port.SetPortOpen(true);
    line.Write("abcde");
    ASSERT_TRUE(PumpUntil([&] { return port.InBufferCount() == 5; }));
    // Five bytes come out as 2, 2 and 1; after that the empty buffer gives an empty text instead
    // of a wait.
    EXPECT_EQ(port.Input(), "ab");
    EXPECT_EQ(port.Input(), "cd");
    EXPECT_EQ(port.Input(), "e");
    EXPECT_EQ(port.Input(), "");
    line.Write("zz");
    ASSERT_TRUE(PumpUntil([&] { return port.InBufferCount() == 2; }));
    port.SetInBufferCount(0);
    EXPECT_EQ(port.InBufferCount(), 0);
}

TEST_F(SerialControl, HangulReadInCp949AndAHalfCharacterWaitsForItsSecondByte) {
    port.SetPortOpen(true);
    const std::string hangul = text::ToCp949("카드");  // 4 bytes
    line.Write("A" + hangul.substr(0, 3));
    ASSERT_TRUE(PumpUntil([&] { return port.InBufferCount() == 4; }));
    // Input hands out complete characters: it takes "A" and the two bytes of the first syllable,
    // and leaves the lead byte of the second. The buffer count is in bytes, hence 1 below.
    EXPECT_EQ(port.Input(), "A카");
    EXPECT_EQ(port.InBufferCount(), 1);
    line.Write(hangul.substr(3));
    ASSERT_TRUE(PumpUntil([&] { return port.InBufferCount() == 2; }));
    EXPECT_EQ(port.Input(), "드");
}

TEST_F(SerialControl, OneHolderAtATimeAndTheHandOver) {
    MSComm other;
    other.SetCommPort(3);
    port.SetPortOpen(true);

    // A second control and the holder itself are refused with the same number, and neither attempt
    // disturbs the port that is open.
    EXPECT_EQ(ErrorNumber([&] { other.SetPortOpen(true); }), serial::kErrPortAlreadyOpen);
    EXPECT_FALSE(other.PortOpen());
    EXPECT_EQ(ErrorNumber([&] { port.SetPortOpen(true); }), serial::kErrPortAlreadyOpen);
    EXPECT_TRUE(port.PortOpen());

    // The sale screen's control closes, the dialog's control takes the device.
    port.SetPortOpen(false);
    other.SetPortOpen(true);
    other.OutputBytes("\x1b@");
    EXPECT_EQ(line.Read(2), "\x1b@");
    other.SetPortOpen(false);
    port.SetPortOpen(true);
    EXPECT_TRUE(port.PortOpen());
}

TEST_F(SerialControl, DeviceHeldByAnotherProgramIsPortAlreadyOpen) {
    // A flock lock belongs to the open file description, so this separate open conflicts with the
    // control's just as another program's would, although both are in one process. Closing the
    // descriptor gives the lock up.
    const int holder = open(line.SlavePath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
    try {
        port.SetPortOpen(true);
        ADD_FAILURE() << "opened a held device";
    } catch (const serial::Error& e) {
        EXPECT_EQ(e.number, serial::kErrPortAlreadyOpen);
        EXPECT_EQ(e.description, "COM3: 다른 프로그램이 사용 중입니다 (" + line.SlavePath() + ")");
        EXPECT_EQ(e.device, line.SlavePath());
    }
    close(holder);
    port.SetPortOpen(true);
    EXPECT_TRUE(port.PortOpen());
}

TEST_F(SerialControl, PortsThatCannotOpenAreReportedNotFatal) {
    sys::PlatformConfig config;
    config.comPorts[5] = "/nonexistent/ttyX";
    // /dev/null exists and can be opened but is no terminal, so it fails for another reason than
    // the missing path of COM5. Both end in the same error number.
    config.comPorts[6] = "/dev/null";
    line.MapAsComPort(3, config);
    struct Case {
        std::int16_t comPort;
        long number;
    };
    for (const Case c : {Case{5, serial::kErrInvalidPort}, Case{6, serial::kErrInvalidPort}}) {
        MSComm p;
        p.SetCommPort(c.comPort);
        EXPECT_EQ(ErrorNumber([&] { p.SetPortOpen(true); }), c.number) << c.comPort;
        EXPECT_FALSE(p.PortOpen());
        // After a failed open the control behaves like one that was never opened.
        EXPECT_EQ(ErrorNumber([&] { p.Output("x"); }), serial::kErrPortNotOpen);
    }
    try {
        MSComm p;
        p.SetCommPort(5);
        p.SetPortOpen(true);
        ADD_FAILURE() << "opened a missing device";
    } catch (const serial::Error& e) {
        EXPECT_EQ(e.description, "COM5: 장치가 없습니다 (/nonexistent/ttyX)");
        EXPECT_EQ(e.device, "/nonexistent/ttyX");
        EXPECT_NE(e.reason, "");
    }
    MSComm p;
    EXPECT_EQ(ErrorNumber([&] { p.SetCommPort(0); }), serial::kErrInvalidPort);
    EXPECT_EQ(p.CommPort(), 1);
}

// What the cashier reads when a port cannot be used: the port, what is wrong
// in Korean, and the device; the number stays the one callers test.
TEST_F(SerialControl, FailuresNameThePortWhatIsWrongAndTheDevice) {
    const int holder = open(line.SlavePath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
    sys::PlatformConfig config;
    config.comPorts[4] = "/nonexistent/ttyS3";
    config.comPorts[6] = "/dev/null";
    // COM3 stays on the pseudo-terminal, which is locked above, so the loop meets three different
    // failures: missing, not serial, and in use.
    line.MapAsComPort(3, config);
    struct Case {
        std::int16_t comPort;
        long number;
        std::string description;
    };
    for (const Case& c : {
             Case{4, serial::kErrInvalidPort, "COM4: 장치가 없습니다 (/nonexistent/ttyS3)"},
             Case{6, serial::kErrInvalidPort, "COM6: 직렬 장치가 아닙니다 (/dev/null)"},
             Case{3, serial::kErrPortAlreadyOpen, "COM3: 다른 프로그램이 사용 중입니다 (" + line.SlavePath() + ")"},
         }) {
        MSComm p;
        p.SetCommPort(c.comPort);
        try {
            p.SetPortOpen(true);
            ADD_FAILURE() << "opened COM" << c.comPort;
        } catch (const serial::Error& e) {
            EXPECT_EQ(e.number, c.number) << c.description;
            EXPECT_EQ(e.description, c.description);
        }
    }
    close(holder);

    // Every reason an open can fail for, by the system's error number.
    struct Reason {
        int error;
        const char* what;
    };
    // Related codes share one text. EWOULDBLOCK is what a non-blocking flock reports when the lock
    // is taken, so it reads like EBUSY. EIO gets the general wording that names no cause.
    for (const Reason r : {Reason{ENOENT, "장치가 없습니다"}, Reason{ENODEV, "장치가 없습니다"},
                           Reason{EACCES, "장치를 열 권한이 없습니다"}, Reason{EPERM, "장치를 열 권한이 없습니다"},
                           Reason{EBUSY, "다른 프로그램이 사용 중입니다"},
                           Reason{EWOULDBLOCK, "다른 프로그램이 사용 중입니다"},
                           Reason{ENOTTY, "직렬 장치가 아닙니다"}, Reason{EIO, "장치를 열 수 없습니다"}})
        EXPECT_EQ(serial::Describe({"COM4", "/dev/ttyS3"}, serial::OpenFailureText(r.error)),
                  "COM4: " + std::string(r.what) + " (/dev/ttyS3)")
            << r.error;
    // A failure without a device names the port alone; one without a port, neither.
    EXPECT_EQ(serial::Describe({"COM0", ""}, serial::ErrorText(serial::kErrInvalidPort)),
              "COM0: 포트 번호가 올바르지 않습니다");
    // No port number was set, so the message names the default COM1; nothing was opened, so there
    // is no device to put in brackets.
    MSComm closed;
    try {
        closed.Output("x");
        ADD_FAILURE() << "wrote to a closed port";
    } catch (const serial::Error& e) {
        EXPECT_EQ(e.description, "COM1: 포트가 열려 있지 않습니다");
    }
}

TEST_F(SerialControl, ClosedPortRefusesInputAndOutput) {
    EXPECT_EQ(ErrorNumber([&] { port.Output("x"); }), serial::kErrPortNotOpen);
    EXPECT_EQ(ErrorNumber([&] { port.OutputBytes("x"); }), serial::kErrPortNotOpen);
    EXPECT_EQ(ErrorNumber([&] { port.Input(); }), serial::kErrPortNotOpen);
    EXPECT_EQ(ErrorNumber([&] { port.InBufferCount(); }), serial::kErrPortNotOpen);
    // 0 means that no error was raised; TearDown relies on this for tests that end with a closed
    // port.
    EXPECT_EQ(ErrorNumber([&] { port.SetPortOpen(false); }), 0);
}

TEST_F(SerialControl, PropertiesWhileOpen) {
    port.SetPortOpen(true);
    EXPECT_EQ(ErrorNumber([&] { port.SetCommPort(4); }), serial::kErrPortOpen);
    EXPECT_EQ(port.CommPort(), 3);
    // A text that is refused must leave the settings in force as they were, here the default.
    EXPECT_EQ(ErrorNumber([&] { port.SetSettings("9600,q,8,1"); }), serial::kErrInvalidPropertyValue);
    EXPECT_EQ(port.Settings(), "9600,n,8,1");
    // Unlike the port number, the settings may change while the port is open, and the line must
    // still carry data afterwards.
    port.SetSettings("19200,n,8,1");
    EXPECT_EQ(port.Settings(), "19200,n,8,1");
    port.OutputBytes("ok");
    EXPECT_EQ(line.Read(2), "ok");
    EXPECT_EQ(ErrorNumber([&] { port.SetInputLen(-1); }), serial::kErrInvalidPropertyValue);
    EXPECT_EQ(ErrorNumber([&] { port.SetRThreshold(-1); }), serial::kErrInvalidPropertyValue);
    // Setting the count to 0 empties the buffer; a count such as 3 is refused.
    EXPECT_EQ(ErrorNumber([&] { port.SetInBufferCount(3); }), serial::kErrInvalidPropertyValue);
}

TEST_F(SerialControl, NoEventAfterCloseAndAHandlerMayCloseItsPort) {
    OpenReceiving();
    // This handler closes the port from inside the port's own event, with the "a" still unread.
    // The control must come through that and raise nothing more, neither for the unread byte nor
    // for the "b" written later.
    port.OnComm += [this] { port.SetPortOpen(false); };
    line.Write("a");
    ASSERT_TRUE(PumpUntil([&] { return !port.PortOpen(); }));
    EXPECT_EQ(receiveEvents, 1);
    line.Write("b");
    forms::DoEvents();
    forms::DoEvents();
    EXPECT_EQ(receiveEvents, 1);
}

TEST_F(SerialControl, AControlGoneWithItsPortOpenLeavesNothingBehind) {
    {
        // Leaving the block destroys the control with its port open. That has to end its event
        // handling, or the handler would fail the test on "late", and to release the device, or
        // the open below would be refused as already open.
        MSComm temporary;
        temporary.SetCommPort(3);
        temporary.SetRThreshold(1);
        temporary.OnComm += [] { ADD_FAILURE() << "event of a control that is gone"; };
        temporary.SetPortOpen(true);
    }
    line.Write("late");
    forms::DoEvents();
    port.SetPortOpen(true);  // the device was released
    EXPECT_TRUE(port.PortOpen());
}

}  // namespace
