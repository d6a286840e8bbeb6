#include "platform/serial/device.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/serial/serial_error.h"

namespace serial {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A device that takes no byte for this long has failed (a printer that is
// off with its queue full, a line that hangs).
constexpr auto kWriteStall = 3s;

std::string Reason(int error) { return std::strerror(error); }

}  // namespace

int OpenDevice(const Where& where, const LineSettings& settings) {
    const int fd = open(where.device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // The terminal's exclusive mode of another holder answers EBUSY.
        Raise(error == EBUSY ? kErrPortAlreadyOpen : kErrInvalidPort, where, OpenFailureText(error), Reason(error));
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(fd);
        Raise(error == EWOULDBLOCK ? kErrPortAlreadyOpen : kErrInvalidPort, where, OpenFailureText(error),
              Reason(error));
    }
    termios probe{};
    if (tcgetattr(fd, &probe) != 0) {
        const int error = errno;
        close(fd);
        Raise(kErrInvalidPort, where, OpenFailureText(ENOTTY), Reason(error));
    }
    if (!ApplySettings(fd, settings)) {
        const int error = errno;
        close(fd);
        Raise(kErrSetCommState, where, {}, Reason(error));
    }
    ioctl(fd, TIOCEXCL);  // against openers that do not lock; not every device has it
    tcflush(fd, TCIFLUSH);
    return fd;
}

int ReadDevice(int fd, std::string& into, std::size_t capacity) {
    char chunk[4096];
    for (;;) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n > 0) {
            const std::size_t room = capacity > into.size() ? capacity - into.size() : 0;
            into.append(chunk, std::min(room, static_cast<std::size_t>(n)));
            continue;
        }
        if (n == 0) return 0;
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        return errno;
    }
}

void WriteDevice(int fd, const Where& where, std::string_view bytes) {
    auto deadline = Clock::now() + kWriteStall;
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            deadline = Clock::now() + kWriteStall;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) Raise(kErrWriteFailed, where, {}, Reason(errno));
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            Raise(kErrWriteFailed, where, "장치가 출력을 받지 않습니다", "the device takes no output");
        pollfd p{fd, POLLOUT, 0};
        poll(&p, 1, static_cast<int>(left.count()));
    }
}

void CloseDevice(int fd, int baud) {
    // Closing would discard what the driver still holds: give it the time
    // the line needs for it (10 bits a byte) and a second more.
    int queued = 0;
    if (ioctl(fd, TIOCOUTQ, &queued) == 0 && queued > 0) {
        const auto deadline =
            Clock::now() + 1s + std::chrono::milliseconds(static_cast<long long>(queued) * 10000 / baud);
        while (ioctl(fd, TIOCOUTQ, &queued) == 0 && queued > 0 && Clock::now() < deadline)
            std::this_thread::sleep_for(2ms);
    }
    ioctl(fd, TIOCNXCL);
    close(fd);  // also releases the lock
}

}  // namespace serial
