// Library frame: process-wide state, the debug trace, the socket services every host
// exchange shares (start-up, the two connect helpers, the send helpers) and the
// copying of replies and error texts. Internal to the library (hidden symbols).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

#ifndef ZTB_EXPORT
#define ZTB_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace ztb {

using Clock = std::chrono::steady_clock;
using Deadline = Clock::time_point;

inline constexpr int kInvalidSocket = -1;
inline constexpr std::size_t kRxBufferSize = 1025;
// The caller's reply buffer holds 1024 bytes: nothing is written past them, and a
// frame longer than that is not a reply the caller can take.
inline constexpr std::size_t kReplyBufferSize = 1024;
inline constexpr std::size_t kTraceBufferSize = 512;

// ---- Process-wide state (one instance per process, no lock) ----------------------

// The one TCP connection of the running exchange; kInvalidSocket when none.
extern int HostSocket;
// The frame most recently received by a frame reader (zero-filled before each fill)
// and the number of its valid bytes. Kept after the call.
extern unsigned char RxBuffer[kRxBufferSize];
extern int32_t RxLength;
// DES key and data representation: 1 = hex text (at load), 2 = raw bytes.
extern int32_t DesKeyMode;
extern int32_t DesDataMode;
// The formatted debug trace line.
extern char TraceBuffer[kTraceBufferSize];

// ---- Protocol bytes ------------------------------------------------------------------

inline constexpr unsigned char kStx = 0x02;
inline constexpr unsigned char kEtx = 0x03;
inline constexpr unsigned char kEot = 0x04;
inline constexpr unsigned char kEnq = 0x05;
inline constexpr unsigned char kAck = 0x06;
inline constexpr unsigned char kLf = 0x0A;
inline constexpr unsigned char kCr = 0x0D;
inline constexpr unsigned char kNak = 0x15;

// ---- Error texts shared by the exchange families (copied whole, no zero) -----------

inline constexpr std::string_view kSocketStartError = "Socket Start Error";
inline constexpr std::string_view kOpenSocketError = "Open Socket Error";
inline constexpr std::string_view kHostSendError = "Host Send Error";
inline constexpr std::string_view kHostDataReadError = "Host Data Read Error";
inline constexpr std::string_view kReadFromHostTimeOut = "ReadFromHost TimeOut";

// ---- Waits ---------------------------------------------------------------------------

// The limit of one wait for host data (30 seconds) and the pause between receive
// retries (500 milliseconds). Only the library's tests shorten them
// (ZTB_TestSetTimeouts).
std::chrono::milliseconds HostWait();
std::chrono::milliseconds RetryPause();

// What is left until the deadline, in whole milliseconds, as poll() takes it: 0 once
// the deadline has passed, at most one day.
int MillisecondsUntil(Deadline deadline);

// ---- Debug trace -----------------------------------------------------------------------

// Formats one line into TraceBuffer (cut at its size) and writes it, personal numbers
// masked (text::MaskPersonalNumbers), to the debugger output stand-in, stderr, when
// the environment has ZTB_TRACE=1; otherwise nothing.
void DebugTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// ---- Sockets ---------------------------------------------------------------------------

// Sets HostSocket to the invalid value and starts the socket layer; 1 or 0.
int SocketStartup();
// Stops the socket layer again (one call per successful start-up).
void SocketCleanup();
// Closes a socket once and marks it invalid; a socket already invalid is left alone.
void CloseSocket(int& socket);

// Blocking connect of HostSocket to host (dotted IPv4 text, no name lookup) and the
// low 16 bits of port, two attempts, both within one host wait (HostWait()); the
// connected socket blocks. 1, or 0 with HostSocket closed.
int ConnectHost(const char* host, int32_t port);
// Non-blocking connect of HostSocket, at most one second; the socket stays
// non-blocking. 1, or 0 with HostSocket closed.
int ConnectHostNb(const char* host, int32_t port);
// Blocking connect of HostSocket, one attempt within the host wait (the socket under
// TLS). 1, or 0 with HostSocket closed.
int ConnectHostOnce(const char* host, int32_t port);

// Sends the zero-terminated text without its zero. 1 when every byte was accepted
// within the host wait; an empty text, a failed send or a host that stops reading
// (the wait runs out) closes the socket and gives 0.
int SendString(int& socket, const char* text);
// The same for a block of the given length, zero bytes included.
int SendBlock(int& socket, const void* data, std::size_t length);

// Start of an exchange: start the socket layer and connect HostSocket with `connect`
// (ConnectHost or ConnectHostNb). 1; or 0 with "Socket Start Error" or "Open Socket
// Error" copied, HostSocket invalid and the socket layer stopped.
int StartExchange(const char* host, int32_t port, char* reply, int (*connect)(const char*, int32_t));

// ---- Replies -------------------------------------------------------------------------

// Copies bytes into the caller's reply buffer, without a terminating zero; at most
// kReplyBufferSize of them.
void CopyReply(char* reply, const void* data, std::size_t length);
// Whether the frame in RxBuffer fits the caller's reply buffer.
inline bool FrameFitsReply() { return RxLength >= 0 && static_cast<std::size_t>(RxLength) <= kReplyBufferSize; }
inline void CopyReplyText(char* reply, std::string_view text) {
    CopyReply(reply, text.data(), text.size());
}

// End of an exchange: close HostSocket (once; nothing to close when the connect
// failed), stop the socket layer, then copy the error text and answer 0, or copy the
// received frame (RxBuffer, RxLength bytes) and answer 1; a frame longer than the
// reply buffer is "Host Data Read Error" (0).
int32_t EndExchangeWithError(char* reply, std::string_view text);
int32_t EndExchangeWithFrame(char* reply);
// The same for an exchange that has already put its reply into the caller's buffer:
// close HostSocket, stop the socket layer, answer 1.
int32_t EndExchangeWithReply();

// The end of an exchange an exception left (nothing in the library throws but an
// allocation that fails): HostSocket closed, "Host Data Read Error" copied, 0. Every
// exchange export catches at its boundary and answers this, so no exception reaches
// the caller.
int32_t ExchangeFailed(char* reply) noexcept;

}  // namespace ztb
