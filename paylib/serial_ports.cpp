#include "paylib/serial_ports.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "paylib/hangul_code.h"
#include "paylib/library_frame.h"
#include "platform/sys/config.h"
#include "platform/text/personal_numbers.h"

namespace {

using ztb::Clock;
using ztb::DebugTrace;
using ztb::kAck;
using ztb::kEtx;
using ztb::MillisecondsUntil;
using namespace std::chrono_literals;

constexpr int kPortCount = 10;
constexpr unsigned char kXon = 0x11;
constexpr unsigned char kXoff = 0x13;
constexpr int kNoByte = 255;  // what a one-byte read answers when nothing came
// A message is held in a buffer of this size; a Johab frame written by
// VBWriteCommBlock leaves its last byte for the LRC.
constexpr int kMessageCapacity = 1024;
constexpr long long kReadCommMissLimit = 30000000;
constexpr long long kVbReadCommMissLimit = 300000;
constexpr auto kWriteDelay = 100ms;
constexpr auto kWriteTimeout = 1000ms;
constexpr const char* kOpenErrorCaption = "Port Open Error in DLL";

// The open ports by port number (slot 0 is COM1); -1 when closed.
std::array<int, kPortCount> PortHandles = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

// The library has no window system: what would be a message box is written to
// standard error unless the caller installs a hook of its own.
void DefaultMessageHook(void* /*window*/, const char* message, const char* caption) {
    std::fprintf(stderr, "ZTBDLL: %s: %s\n", caption, text::MaskPersonalNumbers(message).c_str());
    std::fflush(stderr);
}

ZtbSerialMessageHook gMessageHook = DefaultMessageHook;

void ShowMessage(void* window, const std::string& text, const char* caption) {
    gMessageHook(window, text.c_str(), caption);
}

void ShowIoError(void* window, int error) {
    char text[32];
    std::snprintf(text, sizeof text, "<CE-%u>", static_cast<unsigned>(error));
    gMessageHook(window, text, text);
}

bool IsPortNumber(int32_t portNumber) { return portNumber >= 1 && portNumber <= kPortCount; }

// Devices the library's tests put in place of the configured ones.
std::array<std::string, kPortCount> TestDevices;

// The serial device of COM<portNumber> (1 to 10): the one the platform
// configuration names, else /dev/ttyS<n-1>. The file is read at every open, so
// a port mapped anew serves the next open without restarting the caller.
// Throws when the configuration file cannot be read.
std::string ComPortDevice(int32_t portNumber) {
    if (!TestDevices[portNumber - 1].empty()) return TestDevices[portNumber - 1];
    return sys::ComPortDevice(sys::LoadPlatformConfig(sys::DefaultPlatformConfigPath()), portNumber);
}

int PortFd(int32_t portNumber) {
    return IsPortNumber(portNumber) ? PortHandles[portNumber - 1] : -1;
}

struct LineSettings {
    speed_t speed;
    tcflag_t characterSize;
    tcflag_t parity;  // 0, PARENB or PARENB | PARODD
    bool twoStopBits;
};

// The line settings a terminal may ask for, as far as POSIX serial lines have
// them. Answers nothing (and says why in the trace) for any other.
std::optional<LineSettings> ParseLineSettings(int32_t baudRate, int32_t dataBits,
                                              const char* parity, const char* stopBits) {
    LineSettings s{};
    switch (baudRate) {
        case 110: s.speed = B110; break;
        case 300: s.speed = B300; break;
        case 600: s.speed = B600; break;
        case 1200: s.speed = B1200; break;
        case 2400: s.speed = B2400; break;
        case 4800: s.speed = B4800; break;
        case 9600: s.speed = B9600; break;
        case 19200: s.speed = B19200; break;
        case 38400: s.speed = B38400; break;
        default:
            DebugTrace("baud rate %d is not supported\n", baudRate);
            return std::nullopt;
    }
    switch (dataBits) {
        case 5: s.characterSize = CS5; break;
        case 6: s.characterSize = CS6; break;
        case 7: s.characterSize = CS7; break;
        case 8: s.characterSize = CS8; break;
        default:
            DebugTrace("%d data bits are not supported\n", dataBits);
            return std::nullopt;
    }
    switch (parity != nullptr ? parity[0] : '\0') {
        case 'N': case 'n': s.parity = 0; break;
        case 'O': case 'o': s.parity = PARENB | PARODD; break;
        case 'E': case 'e': s.parity = PARENB; break;
        default:
            DebugTrace("parity \"%s\" is not supported\n", parity != nullptr ? parity : "");
            return std::nullopt;
    }
    const std::string stop = stopBits != nullptr ? stopBits : "";
    if (stop.rfind("1.5", 0) == 0 || stop.empty() || (stop[0] != '1' && stop[0] != '2')) {
        DebugTrace("stop bits \"%s\" are not supported\n", stop.c_str());
        return std::nullopt;
    }
    s.twoStopBits = stop[0] == '2';
    return s;
}

// Raw 8-bit line: no echo, no line editing, no character translation, reads
// answer at once with what has arrived. XON/XOFF both ways, no RTS/CTS; the
// modem lines are ignored for receiving (a terminal need not raise DCD).
bool ApplyLineSettings(int fd, const LineSettings& s) {
    termios t{};
    if (tcgetattr(fd, &t) != 0) return false;
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                        ICRNL | IXANY | INPCK | IGNPAR);
    t.c_iflag |= IXON | IXOFF;
    if (s.parity != 0) t.c_iflag |= INPCK;
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    t.c_cflag |= s.characterSize | s.parity | CREAD | CLOCAL;
    if (s.twoStopBits) t.c_cflag |= CSTOPB;
    t.c_cc[VSTART] = kXon;
    t.c_cc[VSTOP] = kXoff;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (cfsetispeed(&t, s.speed) != 0 || cfsetospeed(&t, s.speed) != 0) return false;
    if (tcsetattr(fd, TCSANOW, &t) != 0) return false;
    int lines = TIOCM_DTR | TIOCM_RTS;
    ioctl(fd, TIOCMBIS, &lines);  // a line without modem control (a pty) has none to raise
    return true;
}

void ClosePort(int32_t portNumber) {
    if (!IsPortNumber(portNumber)) return;
    int& fd = PortHandles[portNumber - 1];
    if (fd < 0) return;
    int dtr = TIOCM_DTR;
    ioctl(fd, TIOCMBIC, &dtr);
    tcflush(fd, TCIOFLUSH);
    ioctl(fd, TIOCNXCL);
    close(fd);  // also releases the lock
    fd = -1;
}

// Writes all the bytes within the write time-out and waits (as long as the
// time-out allows) until the line has sent them, so that closing the port
// right after a write does not discard them. 1 when every byte was taken.
int32_t WriteAll(void* window, int fd, const unsigned char* data, size_t length) {
    const auto deadline = Clock::now() + kWriteTimeout;
    size_t done = 0;
    while (done < length) {
        ssize_t n = write(fd, data + done, length - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            ShowIoError(window, errno);
            return 0;
        }
        const int left = MillisecondsUntil(deadline);
        if (left == 0) {
            ShowIoError(window, ETIMEDOUT);
            return 0;
        }
        pollfd p{fd, POLLOUT, 0};
        poll(&p, 1, left);
    }
    int queued = 0;
    while (ioctl(fd, TIOCOUTQ, &queued) == 0 && queued > 0 && MillisecondsUntil(deadline) > 0)
        std::this_thread::sleep_for(1ms);
    return 1;
}

int ReadCommByte(void* window, int32_t portNumber) {
    char byte[4];
    if (ReadCommBlock(window, byte, 1, portNumber) != 1) return kNoByte;
    return static_cast<unsigned char>(byte[0]);
}

// Waits until the port has a byte, at most `misses_left` microseconds; answers the
// misses the wait counts: one for each microsecond waited (about what one empty poll
// of the port cost when the read spun on it), at least one.
long long WaitForPort(int fd, long long misses_left) {
    const auto start = Clock::now();
    const long long limit_us = std::clamp<long long>(misses_left, 1, 1000000);
    const timespec limit{static_cast<time_t>(limit_us / 1000000), static_cast<long>(limit_us % 1000000) * 1000};
    pollfd watch{fd, POLLIN, 0};
    (void)::ppoll(&watch, 1, &limit, nullptr);
    const long long waited =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
    return std::max<long long>(1, waited);
}

// Reads the port byte by byte until ETX. A read that gives no byte (or a received
// 0xFF, which looks the same) adds a miss, a byte takes one away; passing missLimit
// gives -1. When the port has nothing, the read waits on it instead of polling
// again at once, and the wait counts as misses by its length (WaitForPort), so the
// limit stays a time without a core spinning through it. At most kMessageCapacity
// bytes are kept; the rest of an over-long message is read up to its ETX and
// dropped, so the next message starts clean.
int32_t ReadMessage(void* window, int32_t portNumber, long long missLimit,
                    unsigned char* message) {
    if (PortFd(portNumber) < 0) return -1;
    long long misses = 0;
    int32_t length = 0;
    bool dropped = false;
    for (;;) {
        const int b = ReadCommByte(window, portNumber);
        if (b == kNoByte) {
            if (++misses > missLimit) return -1;
            const int fd = PortFd(portNumber);
            int waiting = 0;
            if (fd < 0) return -1;
            if (ioctl(fd, FIONREAD, &waiting) != 0 || waiting <= 0) {
                misses += WaitForPort(fd, missLimit - misses + 1);
                if (misses > missLimit) return -1;
            }
            continue;
        }
        --misses;
        if (length < kMessageCapacity) message[length++] = static_cast<unsigned char>(b);
        else dropped = true;
        if (b == kEtx) break;
    }
    if (dropped)
        DebugTrace("COM%d message longer than %d bytes; the rest was dropped\n",
                   portNumber, kMessageCapacity);
    return length;
}

}  // namespace

extern "C" {

ZtbSerialMessageHook SetSerialMessageHook(ZtbSerialMessageHook hook) noexcept {
    ZtbSerialMessageHook previous = gMessageHook;
    gMessageHook = hook != nullptr ? hook : DefaultMessageHook;
    return previous;
}

int32_t OpenConnection(void* /*window*/, int32_t portNumber, int32_t baudRate, int32_t dataBits,
                       const char* parity, const char* stopBits) noexcept try {
    // The message boxes of the open have no owner.
    const std::string portName = "COM" + std::to_string(portNumber);
    if (!IsPortNumber(portNumber)) {
        DebugTrace("no serial port %d (ports are 1 to %d)\n", portNumber, kPortCount);
        ShowMessage(nullptr, portName, kOpenErrorCaption);
        return 0;
    }
    // A port opened again is closed first, so its old handle is never lost.
    ClosePort(portNumber);

    std::string device;
    try {
        device = ComPortDevice(portNumber);
    } catch (const std::exception& e) {
        DebugTrace("%s\n", e.what());
    }
    if (device.empty()) {
        ShowMessage(nullptr, portName, kOpenErrorCaption);
        return 0;
    }
    const std::optional<LineSettings> settings =
        ParseLineSettings(baudRate, dataBits, parity, stopBits);
    if (!settings) {
        ShowMessage(nullptr, device, kOpenErrorCaption);
        return 0;
    }

    const int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        DebugTrace("%s: %s\n", device.c_str(), std::strerror(errno));
        ShowMessage(nullptr, device, kOpenErrorCaption);
        return 0;
    }
    // Not shared: a lock every opener of the device honours, and the
    // terminal's exclusive mode against openers that do not lock.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        DebugTrace("%s is in use\n", device.c_str());
        close(fd);
        ShowMessage(nullptr, device, kOpenErrorCaption);
        return 0;
    }
    ioctl(fd, TIOCEXCL);
    tcflush(fd, TCIOFLUSH);
    PortHandles[portNumber - 1] = fd;

    if (!ApplyLineSettings(fd, *settings)) {
        DebugTrace("%s: the line settings cannot be applied (%s)\n", device.c_str(),
                   std::strerror(errno));
        ClosePort(portNumber);
        ShowMessage(nullptr, device, kOpenErrorCaption);
        return 0;
    }
    return 1;
} catch (...) {
    return 0;
}

void ZTB_TestSetComPortDevice(int32_t portNumber, const char* device) noexcept try {
    if (IsPortNumber(portNumber)) TestDevices[portNumber - 1] = device != nullptr ? device : "";
} catch (...) {
    return;
}

int32_t CloseConnection(void* /*window*/, int32_t portNumber) noexcept try {
    ClosePort(portNumber);
    return 1;
} catch (...) {
    return 1;
}

int32_t ReadCommBlock(void* window, char* buffer, int32_t maxBytes, int32_t portNumber) noexcept try {
    if (buffer == nullptr) return 0;
    std::memset(buffer, 0, 4);
    const int fd = PortFd(portNumber);
    if (fd < 0 || maxBytes <= 0) return 0;
    int waiting = 0;
    if (ioctl(fd, FIONREAD, &waiting) != 0 || waiting <= 0) return 0;
    const ssize_t n = read(fd, buffer, static_cast<size_t>(std::min(waiting, maxBytes)));
    if (n < 0) {
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) ShowIoError(window, errno);
        return 0;
    }
    return static_cast<int32_t>(n);
} catch (...) {
    return 0;
}

int32_t WriteCommBlock(void* window, const char* data, int32_t byteCount, int32_t portNumber) noexcept try {
    const int fd = PortFd(portNumber);
    if (fd < 0 || byteCount < 0 || (data == nullptr && byteCount > 0)) return 0;
    std::this_thread::sleep_for(kWriteDelay);
    return WriteAll(window, fd, reinterpret_cast<const unsigned char*>(data),
                    static_cast<size_t>(byteCount));
} catch (...) {
    return 0;
}

int32_t ReadComm(void* window, int32_t portNumber, char* buffer) noexcept try {
    if (buffer == nullptr) return -1;
    unsigned char message[kMessageCapacity];
    const int32_t length = ReadMessage(window, portNumber, kReadCommMissLimit, message);
    if (length > 0) std::memcpy(buffer, message, static_cast<size_t>(length));
    return length;
} catch (...) {
    return -1;
}

int32_t VBReadComm(void* window, int32_t portNumber, char* buffer) noexcept try {
    if (buffer == nullptr) return -1;
    unsigned char message[kMessageCapacity];
    const int32_t length = ReadMessage(window, portNumber, kVbReadCommMissLimit, message);
    if (length < 0) return -1;
    Hcdcv(1, reinterpret_cast<const char*>(message), buffer, length);
    const char ack = static_cast<char>(kAck);
    WriteCommBlock(window, &ack, 1, portNumber);
    return length;
} catch (...) {
    return -1;
}

int32_t VBWriteCommBlock(void* window, const char* data, int32_t byteCount, int32_t portNumber) noexcept try {
    const int fd = PortFd(portNumber);
    if (fd < 0 || byteCount < 0 || (data == nullptr && byteCount > 0)) return 0;
    if (byteCount > kMessageCapacity - 1) {
        DebugTrace("COM%d frame of %d bytes cut to %d\n", portNumber, byteCount,
                   kMessageCapacity - 1);
        byteCount = kMessageCapacity - 1;
    }
    std::this_thread::sleep_for(kWriteDelay);
    char frame[kMessageCapacity] = {};
    Hcdcv(0, data, frame, byteCount);
    char lrc[2];
    Check_LRC(frame, byteCount, lrc);
    frame[byteCount] = lrc[0];
    return WriteAll(window, fd, reinterpret_cast<const unsigned char*>(frame),
                    static_cast<size_t>(byteCount) + 1);
} catch (...) {
    return 0;
}

int32_t Check_LRC(const char* buffer, int32_t byteCount, char* output) noexcept {
    if (output == nullptr) return 1;
    unsigned char lrc = static_cast<unsigned char>(byteCount & 0xFF);
    if (byteCount >= 1) {
        lrc = 0;
        if (buffer != nullptr) {
            for (int32_t i = 1; i <= byteCount; ++i) lrc ^= static_cast<unsigned char>(buffer[i]);
        }
    }
    output[0] = static_cast<char>(lrc);
    output[1] = '\0';
    return 1;
}

}  // extern "C"
