#include "paylib/library_frame.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "paylib/ztbdll.h"
#include "platform/text/personal_numbers.h"

namespace ztb {

int HostSocket = kInvalidSocket;
unsigned char RxBuffer[kRxBufferSize] = {};
int32_t RxLength = 0;
int32_t DesKeyMode = 1;
int32_t DesDataMode = 1;
char TraceBuffer[kTraceBufferSize] = {};

namespace {

constexpr std::chrono::milliseconds kStandardHostWait{30000};
constexpr std::chrono::milliseconds kStandardRetryPause{500};
constexpr int kConnectWaitMs = 1000;

std::chrono::milliseconds g_host_wait = kStandardHostWait;
std::chrono::milliseconds g_retry_pause = kStandardRetryPause;

bool TraceEnabled() {
    const char* value = std::getenv("ZTB_TRACE");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

// The dotted address as the socket layer wants it; false for anything that is not an
// IPv4 address text (no name lookup is made).
bool MakeAddress(const char* host, int32_t port, sockaddr_in& address) {
    std::memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(static_cast<uint32_t>(port) & 0xFFFFu));
    return host != nullptr && inet_aton(host, &address.sin_addr) != 0;
}

int NewStreamSocket(int flags = 0) { return ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | flags, 0); }

// Waits until the socket is writable (or in error) or the deadline passes; false on
// the deadline.
bool WaitWritable(int socket, Deadline deadline) {
    for (;;) {
        pollfd watch{socket, POLLOUT, 0};
        const int ready = ::poll(&watch, 1, MillisecondsUntil(deadline));
        if (ready > 0) return true;
        if (ready == 0 || errno != EINTR) return ready != 0;
    }
}

// One connect of a non-blocking socket, made or failed before the deadline: 0 when
// the connection is made, else the error (ETIMEDOUT when the deadline passed).
int ConnectBefore(int socket, const sockaddr_in& address, Deadline deadline) {
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return 0;
    if (errno != EINPROGRESS && errno != EINTR) return errno;
    // Made when the socket turns writable without a pending error (a refused connect
    // wakes the wait too, so SO_ERROR decides).
    if (!WaitWritable(socket, deadline)) return ETIMEDOUT;
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return errno;
    return error;
}

// Blocking connects of HostSocket that end within the host wait (a host that drops
// connection attempts would otherwise hold the caller for minutes): the socket's send
// limit (SO_SNDTIMEO), which Linux applies to a blocking connect, is set to what is
// left of the wait. Each attempt is on a fresh socket: a socket whose connect failed
// is in an unspecified state on POSIX. 1, or 0 with HostSocket closed.
int ConnectBlocking(const char* host, int32_t port, int attempts) {
    sockaddr_in address;
    const bool valid = MakeAddress(host, port, address);
    const Deadline deadline = Clock::now() + HostWait();
    for (int attempt = 0; attempt < attempts; ++attempt) {
        HostSocket = NewStreamSocket();
        if (HostSocket < 0) {
            HostSocket = kInvalidSocket;
            return 0;
        }
        const int left_ms = std::max(1, MillisecondsUntil(deadline));
        const timeval limit{left_ms / 1000, static_cast<suseconds_t>(left_ms % 1000) * 1000};
        if (valid && ::setsockopt(HostSocket, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) == 0 &&
            ::connect(HostSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            return 1;
        CloseSocket(HostSocket);
        if (Clock::now() >= deadline) break;
    }
    return 0;
}

// Sends every byte before the host wait runs out, whether the socket blocks or not: a
// host that stops reading cannot hold the call. An empty block, a failed send or the
// deadline closes the socket and gives 0.
int SendAll(int& socket, const void* data, std::size_t length) {
    if (length == 0 || socket < 0) {
        CloseSocket(socket);
        return 0;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    Deadline deadline{};
    bool waited = false;
    while (length > 0) {
        const ssize_t sent = ::send(socket, bytes, length, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            bytes += sent;
            length -= static_cast<std::size_t>(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waited) deadline = Clock::now() + HostWait();
            waited = true;
            if (WaitWritable(socket, deadline)) continue;
        }
        CloseSocket(socket);
        return 0;
    }
    return 1;
}

}  // namespace

std::chrono::milliseconds HostWait() { return g_host_wait; }
std::chrono::milliseconds RetryPause() { return g_retry_pause; }

int MillisecondsUntil(Deadline deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::clamp<long long>(left.count(), 0, 24LL * 3600 * 1000));
}

void DebugTrace(const char* format, ...) {
    if (!TraceEnabled()) return;
    va_list args;
    va_start(args, format);
    // vsnprintf never writes past the buffer: an over-long line is cut.
    std::vsnprintf(TraceBuffer, sizeof TraceBuffer, format, args);
    va_end(args);
    // A trace may quote what went to or came from the host: never a card number,
    // track data or a PIN block in clear.
    std::fputs(text::MaskPersonalNumbers(TraceBuffer).c_str(), stderr);
    std::fflush(stderr);
}

int SocketStartup() {
    // POSIX sockets need no start-up; the step stays so that every exchange has the
    // same shape (and the same "Socket Start Error" path).
    HostSocket = kInvalidSocket;
    return 1;
}

void SocketCleanup() {}

void CloseSocket(int& socket) {
    if (socket != kInvalidSocket) {
        ::close(socket);
        socket = kInvalidSocket;
    }
}

int ConnectHost(const char* host, int32_t port) { return ConnectBlocking(host, port, 2); }

int ConnectHostNb(const char* host, int32_t port) {
    sockaddr_in address;
    const bool valid = MakeAddress(host, port, address);
    HostSocket = NewStreamSocket(SOCK_NONBLOCK);
    if (HostSocket < 0) {
        DebugTrace("Error: Don't Make Non-Blocking Socket\n");
        HostSocket = kInvalidSocket;
        return 0;
    }
    if (!valid) {
        DebugTrace("(%s)(%d)connection fail(%d)\n", __FILE_NAME__, __LINE__, EADDRNOTAVAIL);
        CloseSocket(HostSocket);
        return 0;
    }
    // Whether the host speaks is left to the frame reader's own wait.
    const int error = ConnectBefore(HostSocket, address, Clock::now() + std::chrono::milliseconds(kConnectWaitMs));
    if (error != 0) {
        DebugTrace("(%s)(%d)connection fail(%d)\n", __FILE_NAME__, __LINE__, error);
        CloseSocket(HostSocket);
        return 0;
    }
    return 1;
}

int ConnectHostOnce(const char* host, int32_t port) { return ConnectBlocking(host, port, 1); }

int StartExchange(const char* host, int32_t port, char* reply, int (*connect)(const char*, int32_t)) {
    if (!SocketStartup()) {
        CopyReplyText(reply, kSocketStartError);
        return 0;
    }
    if (!connect(host, port)) return EndExchangeWithError(reply, kOpenSocketError);
    return 1;
}

int SendString(int& socket, const char* text) {
    return SendAll(socket, text, text == nullptr ? 0 : std::strlen(text));
}

int SendBlock(int& socket, const void* data, std::size_t length) {
    return SendAll(socket, data, length);
}

void CopyReply(char* reply, const void* data, std::size_t length) {
    if (reply != nullptr && length > 0) std::memcpy(reply, data, std::min(length, kReplyBufferSize));
}

int32_t EndExchangeWithError(char* reply, std::string_view text) {
    CloseSocket(HostSocket);
    SocketCleanup();
    CopyReplyText(reply, text);
    return 0;
}

int32_t EndExchangeWithReply() {
    CloseSocket(HostSocket);
    SocketCleanup();
    return 1;
}

int32_t EndExchangeWithFrame(char* reply) {
    if (!FrameFitsReply()) return EndExchangeWithError(reply, kHostDataReadError);
    CloseSocket(HostSocket);
    SocketCleanup();
    CopyReply(reply, RxBuffer, static_cast<std::size_t>(RxLength));
    return 1;
}

int32_t ExchangeFailed(char* reply) noexcept { return EndExchangeWithError(reply, kHostDataReadError); }

}  // namespace ztb

using namespace ztb;

// Library load: the DES modes start at 1 (above); nothing else needs initialising and
// nothing is freed at unload.

ZTB_EXPORT int32_t GetTimeVal(char* output, int32_t kind) noexcept {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const time_t seconds = now.tv_sec;
    tm local{};
    ::localtime_r(&seconds, &local);
    // year, month, day, hour, minute, second, the seconds count as 20 digits, the
    // milliseconds as 3 digits: 37 characters.
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%.4d%.2d%.2d%.2d%.2d%.2d%.20llu%.3u", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<unsigned long long>(seconds),
                  static_cast<unsigned>(now.tv_nsec / 1000000));
    struct Part {
        int offset;
        int length;
    };
    static constexpr Part kParts[] = {
        {4, 4},    // 0: MMDD
        {8, 6},    // 1: hhmmss
        {31, 6},   // 2: last three digits of the seconds count, then the milliseconds
        {0, 4},    // 3: YYYY
        {0, 6},    // 4: YYYYMM
        {4, 10},   // 5: MMDDhhmmss
    };
    if (kind >= 0 && kind < static_cast<int32_t>(std::size(kParts)) && output != nullptr) {
        std::memcpy(output, stamp + kParts[kind].offset, static_cast<std::size_t>(kParts[kind].length));
    }
    return 1;
}

ZTB_EXPORT void ZTB_TestSetTimeouts(int32_t host_wait_ms, int32_t retry_pause_ms) noexcept {
    // Only ever shortens: anything else gives the standard waits back.
    g_host_wait = host_wait_ms > 0 && std::chrono::milliseconds(host_wait_ms) < kStandardHostWait
                      ? std::chrono::milliseconds(host_wait_ms)
                      : kStandardHostWait;
    g_retry_pause = retry_pause_ms > 0 && std::chrono::milliseconds(retry_pause_ms) < kStandardRetryPause
                        ? std::chrono::milliseconds(retry_pause_ms)
                        : kStandardRetryPause;
}
