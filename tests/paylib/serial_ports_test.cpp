// Serial terminals over a pseudo-terminal pair: the library opens the slave
// side by its path (the platform configuration maps COM<n> to a link that each
// test points at its own pty), the test plays the terminal on the master side.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sys/resource.h>
#include <string>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "paylib/serial_ports.h"
#include "tests/paylib/ztbdll_loader.h"

namespace {

using namespace std::string_literals;
using Clock = std::chrono::steady_clock;

constexpr char ACK = 0x06;

// A scratch folder of the test process.
struct ScratchFolder {
    std::filesystem::path dir;
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "serial-ports-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        dir = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

const std::filesystem::path& Scratch() {
    static const ScratchFolder folder;
    return folder.dir;
}

// The serial exports of the loaded library.
struct Library {
    decltype(&::SetSerialMessageHook) SetSerialMessageHook = ZTB_BIND(SetSerialMessageHook);
    decltype(&::OpenConnection) OpenConnection = ZTB_BIND(OpenConnection);
    decltype(&::CloseConnection) CloseConnection = ZTB_BIND(CloseConnection);
    decltype(&::ReadCommBlock) ReadCommBlock = ZTB_BIND(ReadCommBlock);
    decltype(&::WriteCommBlock) WriteCommBlock = ZTB_BIND(WriteCommBlock);
    decltype(&::ReadComm) ReadComm = ZTB_BIND(ReadComm);
    decltype(&::VBReadComm) VBReadComm = ZTB_BIND(VBReadComm);
    decltype(&::VBWriteCommBlock) VBWriteCommBlock = ZTB_BIND(VBWriteCommBlock);
    decltype(&::Check_LRC) Check_LRC = ZTB_BIND(Check_LRC);
    decltype(&::ZTB_TestSetComPortDevice) SetDevice = ZTB_BIND(ZTB_TestSetComPortDevice);

    bool Complete() const {
        return SetSerialMessageHook && OpenConnection && CloseConnection && ReadCommBlock &&
               WriteCommBlock && ReadComm && VBReadComm && VBWriteCommBlock && Check_LRC &&
               SetDevice;
    }
};

const Library& Lib() {
    static const Library lib;
    return lib;
}

struct Message {
    void* window;
    std::string text;
    std::string caption;
};
std::vector<Message> gMessages;

void RecordMessage(void* window, const char* text, const char* caption) {
    gMessages.push_back({window, text, caption});
}

// The terminal's end of a pseudo-terminal pair.
class Terminal {
public:
    Terminal() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        char name[128] = {};
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0 ||
            ptsname_r(master_, name, sizeof name) != 0)
            ADD_FAILURE() << "no pseudo-terminal: " << std::strerror(errno);
        slave_ = name;
    }
    ~Terminal() { Hangup(); }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    const std::string& SlavePath() const { return slave_; }
    int Fd() const { return master_; }
    void Hangup() {
        if (master_ >= 0) close(master_);
        master_ = -1;
    }

    void Send(const std::string& bytes) const {
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Reads exactly count bytes, waiting at most two seconds for them.
    std::string Receive(size_t count) const {
        std::string got;
        const auto deadline = Clock::now() + std::chrono::seconds(2);
        while (got.size() < count && Clock::now() < deadline) {
            char buf[4096];
            ssize_t n = read(master_, buf, std::min(sizeof buf, count - got.size()));
            if (n > 0) {
                got.append(buf, static_cast<size_t>(n));
                continue;
            }
            pollfd p{master_, POLLIN, 0};
            poll(&p, 1, 20);
        }
        return got;
    }
    // Whatever arrives within a short while.
    std::string ReceiveAll() const {
        std::string got;
        for (;;) {
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) return got;
            char buf[4096];
            ssize_t n = read(master_, buf, sizeof buf);
            if (n <= 0) return got;
            got.append(buf, static_cast<size_t>(n));
        }
    }

private:
    int master_ = -1;
    std::string slave_;
};

size_t OpenFileCount() {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

class SerialPorts : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Lib().Complete());
        gMessages.clear();
        Lib().SetSerialMessageHook(RecordMessage);
    }
    void TearDown() override {
        for (int port = 1; port <= 10; ++port) {
            Lib().CloseConnection(nullptr, port);
            Lib().SetDevice(port, nullptr);
        }
        Lib().SetSerialMessageHook(nullptr);
    }

    // The port opens this device from now on.
    static void PointPortAt(int port, const std::string& device) {
        Lib().SetDevice(port, device.c_str());
    }

    // Opens `port` on the terminal's line at 9600 8N1.
    void OpenOn(const Terminal& terminal, int port) {
        PointPortAt(port, terminal.SlavePath());
        ASSERT_EQ(Lib().OpenConnection(nullptr, port, 9600, 8, "N", "1"), 1);
    }

    // Reads with ReadCommBlock until count bytes came (the pty hands bytes on
    // at once, but not always before the next call).
    static std::string ReadBlocks(int port, int count, int maxPerRead) {
        std::string got;
        const auto deadline = Clock::now() + std::chrono::seconds(2);
        while (static_cast<int>(got.size()) < count && Clock::now() < deadline) {
            char buf[1100];
            int32_t n = Lib().ReadCommBlock(nullptr, buf, maxPerRead, port);
            got.append(buf, static_cast<size_t>(n));
            if (n == 0) usleep(1000);
        }
        return got;
    }
};

TEST_F(SerialPorts, AppliesTheLineSettingsGiven) {
    struct Case {
        int32_t baud;
        int32_t dataBits;
        const char* parity;
        const char* stopBits;
        speed_t speed;
        bool parityOn, odd, twoStop;
    };
    const Case cases[] = {
        {9600, 8, "n", "1", B9600, false, false, false},
        {2400, 7, "E", "2", B2400, true, false, true},
        {38400, 8, "odd", "1", B38400, true, true, false},
        {110, 5, "e", "2", B110, true, false, true},
    };
    Terminal terminal;
    PointPortAt(3, terminal.SlavePath());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.baud) + " " + c.parity + " " + c.stopBits);
        ASSERT_EQ(Lib().OpenConnection(nullptr, 3, c.baud, c.dataBits, c.parity, c.stopBits), 1);
        termios t{};
        ASSERT_EQ(tcgetattr(terminal.Fd(), &t), 0);  // the master reads the slave's settings
        EXPECT_EQ(cfgetispeed(&t), c.speed);
        EXPECT_EQ(cfgetospeed(&t), c.speed);
        // A pty always reports CS8 without PARENB (it has no character
        // frame), so the parity shows through its input check and PARODD.
        EXPECT_EQ((t.c_iflag & INPCK) != 0, c.parityOn);
        EXPECT_EQ((t.c_cflag & PARODD) != 0, c.odd);
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStop);
        // Raw bytes both ways, XON/XOFF flow control, no hardware flow control.
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
        EXPECT_EQ(t.c_oflag & OPOST, 0u);
        EXPECT_EQ(t.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP), 0u);
        EXPECT_EQ(t.c_iflag & (IXON | IXOFF), IXON | IXOFF);
        EXPECT_EQ(t.c_cc[VSTART], 0x11);
        EXPECT_EQ(t.c_cc[VSTOP], 0x13);
        EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
        EXPECT_EQ(t.c_cflag & (CREAD | CLOCAL), static_cast<tcflag_t>(CREAD | CLOCAL));
        EXPECT_EQ(Lib().CloseConnection(nullptr, 3), 1);
    }
    EXPECT_TRUE(gMessages.empty());
}

TEST_F(SerialPorts, RefusesSettingsTheLineCannotTake) {
    struct Case {
        int32_t baud;
        int32_t dataBits;
        const char* parity;
        const char* stopBits;
    };
    const Case cases[] = {
        {14400, 8, "N", "1"}, {56000, 8, "N", "1"}, {128000, 8, "N", "1"}, {256000, 8, "N", "1"},
        {115200, 8, "N", "1"}, {0, 8, "N", "1"},  {9600, 9, "N", "1"},     {9600, 4, "N", "1"},
        {9600, 8, "M", "1"},   {9600, 8, "s", "1"}, {9600, 8, "X", "1"},   {9600, 8, "", "1"},
        {9600, 8, nullptr, "1"}, {9600, 8, "N", "1.5"}, {9600, 8, "N", "3"}, {9600, 8, "N", ""},
        {9600, 8, "N", nullptr},
    };
    Terminal terminal;
    PointPortAt(3, terminal.SlavePath());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.baud) + "," + std::to_string(c.dataBits) + "," +
                     (c.parity ? c.parity : "null") + "," + (c.stopBits ? c.stopBits : "null"));
        gMessages.clear();
        EXPECT_EQ(Lib().OpenConnection(nullptr, 3, c.baud, c.dataBits, c.parity, c.stopBits), 0);
        ASSERT_EQ(gMessages.size(), 1u);
        EXPECT_EQ(gMessages[0].text, terminal.SlavePath());
        EXPECT_EQ(gMessages[0].caption, "Port Open Error in DLL");
        EXPECT_EQ(gMessages[0].window, nullptr);
        // The port is not left open: nothing can be written to it.
        EXPECT_EQ(Lib().WriteCommBlock(nullptr, "x", 1, 3), 0);
    }
}

TEST_F(SerialPorts, RefusesPortNumbersOutsideOneToTen) {
    Terminal terminal;
    for (int32_t port : {0, -1, 11, 256}) {
        SCOPED_TRACE(port);
        gMessages.clear();
        EXPECT_EQ(Lib().OpenConnection(nullptr, port, 9600, 8, "N", "1"), 0);
        ASSERT_EQ(gMessages.size(), 1u);
        EXPECT_EQ(gMessages[0].text, "COM" + std::to_string(port));
        EXPECT_EQ(gMessages[0].caption, "Port Open Error in DLL");

        char buf[8] = "ABCDEFG";
        EXPECT_EQ(Lib().ReadCommBlock(nullptr, buf, 4, port), 0);
        EXPECT_EQ(std::string(buf, 4), "\0\0\0\0"s);
        EXPECT_EQ(Lib().WriteCommBlock(nullptr, "x", 1, port), 0);
        EXPECT_EQ(Lib().VBWriteCommBlock(nullptr, "x", 1, port), 0);
        EXPECT_EQ(Lib().ReadComm(nullptr, port, buf), -1);  // at once: there is no port to poll
        EXPECT_EQ(Lib().VBReadComm(nullptr, port, buf), -1);
        EXPECT_EQ(Lib().CloseConnection(nullptr, port), 1);
    }
}

TEST_F(SerialPorts, MissingDeviceOrNoSerialLineIsAnOpenError) {
    const std::filesystem::path plainFile = Scratch() / "plain-file";
    std::ofstream(plainFile) << "not a terminal";
    const size_t before = OpenFileCount();
    for (const auto& device : {Scratch() / "no-such-device", plainFile}) {
        SCOPED_TRACE(device);
        gMessages.clear();
        PointPortAt(5, device.string());
        EXPECT_EQ(Lib().OpenConnection(nullptr, 5, 9600, 8, "N", "1"), 0);
        ASSERT_EQ(gMessages.size(), 1u);
        EXPECT_EQ(gMessages[0].text, device.string());
        EXPECT_EQ(gMessages[0].caption, "Port Open Error in DLL");
        EXPECT_EQ(OpenFileCount(), before);
    }
}

TEST_F(SerialPorts, ThePlatformConfigurationNamesEachPortsDevice) {
    Terminal terminal;
    const std::filesystem::path conf = Scratch() / "platform.conf";
    PointPortAt(7, "");
    setenv("MORIQ_CONFIG", conf.c_str(), 1);

    std::ofstream(conf) << "[com_ports]\nCOM7 = " << terminal.SlavePath() << "\n";
    ASSERT_EQ(Lib().OpenConnection(nullptr, 7, 9600, 8, "N", "1"), 1);
    EXPECT_EQ(Lib().WriteCommBlock(nullptr, "OK", 2, 7), 1);
    EXPECT_EQ(terminal.Receive(2), "OK");
    EXPECT_EQ(Lib().CloseConnection(nullptr, 7), 1);
    EXPECT_TRUE(gMessages.empty());

    // A configuration file that cannot be used is an open failure, not a crash.
    std::ofstream(conf) << "[com_ports]\nCOM7\n";
    EXPECT_EQ(Lib().OpenConnection(nullptr, 7, 9600, 8, "N", "1"), 0);
    EXPECT_EQ(gMessages.size(), 1u);
    unsetenv("MORIQ_CONFIG");
}

TEST_F(SerialPorts, SecondOpenerOfTheSameLineIsRefused) {
    Terminal terminal;
    OpenOn(terminal, 3);
    PointPortAt(4, terminal.SlavePath());
    EXPECT_EQ(Lib().OpenConnection(nullptr, 4, 9600, 8, "N", "1"), 0);
    ASSERT_EQ(gMessages.size(), 1u);
    EXPECT_EQ(gMessages[0].caption, "Port Open Error in DLL");

    // Another program that locks the device is refused as well.
    int other = open(terminal.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (other >= 0) {  // a non-root test is already kept out by the exclusive mode
        EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
        close(other);
    }

    // Once the first port is closed the line is free again.
    EXPECT_EQ(Lib().CloseConnection(nullptr, 3), 1);
    EXPECT_EQ(Lib().OpenConnection(nullptr, 4, 9600, 8, "N", "1"), 1);
}

TEST_F(SerialPorts, ReopeningAPortClosesItsOldHandleFirst) {
    Terminal terminal;
    const size_t before = OpenFileCount();
    OpenOn(terminal, 3);
    // The same line again: refused if the old handle were still open and locked.
    OpenOn(terminal, 3);
    OpenOn(terminal, 3);
    EXPECT_EQ(OpenFileCount(), before + 1);
    EXPECT_EQ(Lib().CloseConnection(nullptr, 3), 1);
    EXPECT_EQ(OpenFileCount(), before);
    EXPECT_EQ(Lib().CloseConnection(nullptr, 3), 1);  // closing a closed port is harmless

    // A failed reopen leaves the port closed, not half open.
    OpenOn(terminal, 3);
    EXPECT_EQ(Lib().OpenConnection(nullptr, 3, 14400, 8, "N", "1"), 0);
    EXPECT_EQ(OpenFileCount(), before);
}

TEST_F(SerialPorts, ReadCommBlockReadsWhatHasArrived) {
    Terminal terminal;
    OpenOn(terminal, 3);

    char buf[16];
    std::memset(buf, 0xEE, sizeof buf);
    const auto start = Clock::now();
    EXPECT_EQ(Lib().ReadCommBlock(nullptr, buf, 10, 3), 0);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(200));  // no read time-out
    EXPECT_EQ(std::string(buf, 5), "\0\0\0\0\xEE"s);

    terminal.Send("HELLO\r\n\xFE\x00"s);
    EXPECT_EQ(ReadBlocks(3, 3, 3), "HEL");
    EXPECT_EQ(ReadBlocks(3, 6, 100), "LO\r\n\xFE\x00"s);  // raw: no CR/LF translation
}

TEST_F(SerialPorts, WriteCommBlockSendsTheBytes) {
    Terminal terminal;
    OpenOn(terminal, 3);
    const std::string frame = "\x02" "A\x00\xB0\xA1\n\x03"s;
    const auto size = static_cast<int32_t>(frame.size());
    EXPECT_EQ(Lib().WriteCommBlock(nullptr, frame.data(), size, 3), 1);
    EXPECT_EQ(terminal.Receive(frame.size()), frame);
    EXPECT_EQ(Lib().WriteCommBlock(nullptr, "", 0, 3), 1);
    EXPECT_EQ(Lib().WriteCommBlock(nullptr, "x", -1, 3), 0);
    EXPECT_EQ(terminal.ReceiveAll(), "");
    EXPECT_TRUE(gMessages.empty());
}

TEST_F(SerialPorts, WriteErrorAnswersZero) {
    Terminal terminal;
    OpenOn(terminal, 3);
    terminal.Hangup();  // the line is gone: writes fail
    EXPECT_EQ(Lib().WriteCommBlock(nullptr, "\x02" "ABC\x03", 5, 3), 0);
    ASSERT_EQ(gMessages.size(), 1u);
    EXPECT_EQ(gMessages[0].text, "<CE-" + std::to_string(EIO) + ">");
    EXPECT_EQ(gMessages[0].caption, gMessages[0].text);
    EXPECT_EQ(Lib().VBWriteCommBlock(reinterpret_cast<void*>(0x1234), "AB", 2, 3), 0);
    ASSERT_EQ(gMessages.size(), 2u);
    EXPECT_EQ(gMessages[1].window, reinterpret_cast<void*>(0x1234));  // the caller's window
}

TEST_F(SerialPorts, ReadCommReadsOneMessageUpToEtx) {
    Terminal terminal;
    OpenOn(terminal, 3);
    // 0xFF cannot be told from an empty poll: it is skipped.
    terminal.Send("\x02" "A\xFF" "B\x03" "Z\x02" "C\x03"s);
    char buf[1100] = {};
    ASSERT_EQ(Lib().ReadComm(nullptr, 3, buf), 4);
    EXPECT_EQ(std::string(buf, 4), "\x02" "AB\x03");
    // The byte after ETX stays for the next read.
    EXPECT_EQ(ReadBlocks(3, 1, 1), "Z");
    ASSERT_EQ(Lib().ReadComm(nullptr, 3, buf), 3);
    EXPECT_EQ(std::string(buf, 3), "\x02" "C\x03");
}

TEST_F(SerialPorts, OverlongMessageIsCutAt1024Bytes) {
    Terminal terminal;
    OpenOn(terminal, 3);
    std::string body;
    for (int i = 0; i < 1500; ++i) body += static_cast<char>('a' + i % 26);
    terminal.Send("\x02" + body + "\x03" + "\x02" "OK\x03");

    std::vector<char> buf(4096, '#');
    ASSERT_EQ(Lib().ReadComm(nullptr, 3, buf.data()), 1024);
    EXPECT_EQ(std::string(buf.data(), 1024), ("\x02" + body).substr(0, 1024));
    EXPECT_EQ(buf[1024], '#');  // nothing written past the message
    // The rest of the long message was read and dropped; the next one is whole.
    ASSERT_EQ(Lib().ReadComm(nullptr, 3, buf.data()), 4);
    EXPECT_EQ(std::string(buf.data(), 4), "\x02" "OK\x03");
}

TEST_F(SerialPorts, VBReadCommConvertsJohabAndAcknowledges) {
    Terminal terminal;
    OpenOn(terminal, 3);
    // "가나" in Johab, then digits.
    terminal.Send("\x02\x88\x61\x90\x61" "12\x03" "\x7F"s);
    char buf[64] = {};
    ASSERT_EQ(Lib().VBReadComm(nullptr, 3, buf), 8);
    EXPECT_EQ(std::string(buf, 8), "\x02\xB0\xA1\xB3\xAA" "12\x03"s);
    EXPECT_EQ(terminal.Receive(1), std::string(1, ACK));
    EXPECT_EQ(ReadBlocks(3, 1, 1), "\x7F");  // the terminal's LRC byte stays queued
}

TEST_F(SerialPorts, ReadingGivesUpWhenNoEtxComes) {
    Terminal terminal;
    OpenOn(terminal, 3);
    terminal.Send("\x02" "AB"s);
    char buf[64] = {};
    const auto start = Clock::now();
    EXPECT_EQ(Lib().VBReadComm(nullptr, 3, buf), -1);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(terminal.ReceiveAll(), "");  // no ACK for a message that never ended
}

TEST_F(SerialPorts, VBWriteCommBlockSendsJohabWithLrc) {
    Terminal terminal;
    OpenOn(terminal, 3);
    const std::string ks = "\x02\xB0\xA1" "A\x03"s;  // STX "가" "A" ETX
    ASSERT_EQ(Lib().VBWriteCommBlock(nullptr, ks.data(), static_cast<int32_t>(ks.size()), 3), 1);
    // The LRC covers positions 1 to the byte count of the converted frame,
    // which ends in the zero behind ETX.
    const char lrc = static_cast<char>(0x88 ^ 0x61 ^ 'A' ^ 0x03 ^ 0x00);
    EXPECT_EQ(terminal.Receive(6), "\x02\x88\x61" "A\x03"s + lrc);
    EXPECT_EQ(terminal.ReceiveAll(), "");
}

TEST_F(SerialPorts, VBWriteCommBlockCutsFramesAt1023Bytes) {
    Terminal terminal;
    OpenOn(terminal, 3);
    std::string data;
    for (int i = 0; i < 1500; ++i) data += static_cast<char>('0' + i % 10);
    const auto size = static_cast<int32_t>(data.size());
    ASSERT_EQ(Lib().VBWriteCommBlock(nullptr, data.data(), size, 3), 1);
    char lrc = 0;
    for (int i = 1; i < 1023; ++i) lrc ^= data[i];
    EXPECT_EQ(terminal.Receive(1024), data.substr(0, 1023) + lrc);
    EXPECT_EQ(terminal.ReceiveAll(), "");
}

// The thread's processor time so far.
std::chrono::microseconds ThreadCpuTime() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return std::chrono::seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           std::chrono::microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

TEST_F(SerialPorts, WaitingForAMessageDoesNotSpinTheProcessor) {
    Terminal terminal;
    OpenOn(terminal, 3);
    terminal.Send("\x02" "AB"s);  // no ETX: the read runs to its miss limit
    char buf[64] = {};
    const auto cpu_before = ThreadCpuTime();
    const auto start = Clock::now();
    EXPECT_EQ(Lib().VBReadComm(nullptr, 3, buf), -1);
    const auto wall = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    const auto cpu = ThreadCpuTime() - cpu_before;
    EXPECT_GE(wall, std::chrono::milliseconds(250)) << "the miss limit stands for about 0.3 s of silence";
    EXPECT_LT(cpu * 4, wall) << "the read waited on the port rather than polling it";
}

TEST(SerialLrc, CheckLrcOnKnownFrames) {
    ASSERT_TRUE(Lib().Complete());
    struct Case {
        std::string buffer;
        int32_t count;
        unsigned char lrc;
    };
    const Case cases[] = {
        {"\x02" "A\x03\x00"s, 3, 0x42},             // 'A' ^ ETX ^ 0
        {"\x02" "0100\x03"s, 5, '0' ^ '1' ^ '0' ^ '0' ^ 0x03},
        {"\x02\x02"s, 1, 0x02},                    // the first byte is never counted
        {"", 0, 0x00},
        {"", -2, 0xFE},                            // below 1: the count's low byte
    };
    for (const Case& c : cases) {
        char out[3] = {'#', '#', '#'};
        EXPECT_EQ(Lib().Check_LRC(c.buffer.data(), c.count, out), 1);
        EXPECT_EQ(static_cast<unsigned char>(out[0]), c.lrc) << c.count;
        EXPECT_EQ(out[1], '\0');
        EXPECT_EQ(out[2], '#');
    }
}

}  // namespace
