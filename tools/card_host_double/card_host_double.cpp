/*
 * Plays a card-payment host on loopback: one thread accepts a connection, reads one framed
 * request, replies as the mode asks and closes it before taking the next. Answer() holds the
 * protocol and touches no socket; Serve() does the reading, waiting and sending around it. The
 * mutex covers the seen requests, the kept approvals and the last raw bytes, which callers read
 * while the thread adds to them. Each poll also watches an eventfd, through which the destructor
 * ends the thread. The log function runs on that thread, outside the mutex.
 */
#include "tools/card_host_double/card_host_double.h"

#include "platform/text/personal_numbers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace cardhost {

namespace {

constexpr char kStx = '\x02', kEtx = '\x03', kFs = '\x1c', kSi = '\x0f';
// Limits the reading of a whole request, and later the wait for the till to close after the reply.
constexpr int kReadLimitMs = 5000;
// How long a reply to an amount ending in 333 is held back.
constexpr int kHoldMs = 3000;

// Korean texts of the replies, in code page 949 as the host sends them.
const std::string kApproved = "\xc1\xa4\xbb\xf3\xbd\xc2\xc0\xce";   // 정상승인
const std::string kCancelled = "\xc1\xa4\xbb\xf3\xc3\xeb\xbc\xd2";  // 정상취소
const std::string kDeclined =
    "\xb0\xc5\xb7\xa1\xb0\xc5\xc0\xfd(\xc7\xd1\xb5\xb5\xc3\xca\xb0\xfa)";  // 거래거절(한도초과)
const std::string kNoOriginal = "\xbf\xf8\xb0\xc5\xb7\xa1\xbe\xf8\xc0\xbd";  // 원거래없음
const std::string kIssuer = "\xb8\xf0\xb8\xae\xc5\xa9\xc4\xab\xb5\xe5";    // 모리크카드

// XOR of the bytes given. For "A" and ETX that is 0x41 ^ 0x03 = 0x42.
char Lrc(const std::string& bytes) {
    char x = 0;
    for (char c : bytes) x = static_cast<char>(x ^ c);
    return x;
}

// Starts with one empty piece, so n separators give n + 1 pieces and an empty string gives one;
// empty fields keep their places.
std::vector<std::string> SplitAt(const std::string& s, char sep) {
    std::vector<std::string> out(1);
    for (char c : s) {
        if (c == sep)
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

// The check byte covers the fields, separators and ETX but not STX, the same span Answer() checks
// in a request.
std::string Frame(const std::vector<std::string>& fields) {
    std::string body;
    for (std::size_t i = 0; i < fields.size(); ++i) body += (i ? std::string(1, kFs) : "") + fields[i];
    body += kEtx;
    return std::string(1, kStx) + body + Lrc(body);
}

std::string Now12() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char b[16];
    // Twelve digits, yymmddhhmmss in local time, and the closing zero fit the 16 bytes.
    std::strftime(b, sizeof b, "%y%m%d%H%M%S", &tm);
    return b;
}

}  // namespace

// Parses the request, settles the mode, checks a cancel and builds the reply. `seen` must come in
// fresh: its SI count is added to, and the cancel fields are set only on the cancel path. `kept`
// is changed here, so Serve() calls this with the mutex held. With `silent` set, the empty result
// is not a reply to send.
std::string CardHostDouble::Answer(const std::string& request, Mode mode, Seen& seen, bool& silent,
                                   std::vector<Approval>& kept, bool* hangUp) {
    silent = false;
    if (hangUp) *hangUp = false;
    const std::size_t stx = request.find(kStx);
    const std::size_t etx = request.find(kEtx);
    // Without STX the body starts at the first byte; without ETX it runs to the end.
    std::string body =
        request.substr(stx == std::string::npos ? 0 : stx + 1,
                       etx == std::string::npos ? std::string::npos : etx - (stx == std::string::npos ? 0 : stx + 1));
    // With STX at 0 and ETX at 10, bytes 1 to 10 are checked against byte 11. Without STX, npos +
    // 1 wraps to 0 and the check starts at the first byte. A mismatch is only recorded; the
    // request is answered all the same.
    seen.lrcOk = etx != std::string::npos && etx + 1 < request.size() &&
                 request[etx + 1] == Lrc(request.substr(stx + 1, etx - stx));
    const std::vector<std::string> f = SplitAt(body, kFs);
    // One less than the pieces, that is the number of separators: three pieces count as 2.
    seen.fields = static_cast<int>(f.size()) - 1;
    for (char c : body) seen.si += c == kSi;
    seen.kind = f.size() > 1 ? f[1] : "";
    seen.termId = f.size() > 2 ? f[2] : "";
    const bool card = seen.kind == "1100" || seen.kind == "1102";
    // Card requests carry the amount one place later than the others, and the fields behind it are
    // found from it: date at 10 and the cancelled approval number at 11 for a card, 9 and 10
    // otherwise.
    const std::size_t amountAt = card ? 7 : 6;
    seen.amount = f.size() > amountAt ? f[amountAt] : "";
    const std::string cardField = f.size() > 4 ? f[4] : "";
    const std::string date = f.size() > amountAt + 3 ? f[amountAt + 3] : "";

    if (mode == Mode::ByAmount) {
        // "00012444" ends in 444 and is declined. An amount under three characters gives no tail
        // and is approved. 333 maps to the same mode as 777; the delay is added in Serve().
        const std::string tail = seen.amount.size() >= 3 ? seen.amount.substr(seen.amount.size() - 3) : "";
        mode = tail == "444"   ? Mode::Decline
               : tail == "666" ? Mode::WrongFieldCount
               : tail == "777" || tail == "333" ? Mode::Garbled
               : tail == "555" ? Mode::Silent
               : tail == "888" ? Mode::HangUp
                               : Mode::Approve;
    }
    if (mode == Mode::HangUp) {
        // Set here too, so a caller that passes no `hangUp` still learns that there is no reply.
        silent = true;
        if (hangUp) *hangUp = true;
        return "";
    }
    if (mode == Mode::Silent) {
        silent = true;
        return "";
    }
    if (mode == Mode::Garbled) return "?HOST LINE NOISE ###### 0000 ######" + std::string(1, kEtx) + "\x7f";

    // Shared by all hosts in the process, each with its own thread, hence atomic. No two replies
    // get the same number; a declined request uses one up as well.
    static std::atomic<int> counter{1};
    const int n = counter++;
    char number[16];
    // The first reply has n = 1: number "30000001" and transaction code "T00000000001".
    std::snprintf(number, sizeof number, "%08d", 30000000 + n);
    char txCode[16];
    std::snprintf(txCode, sizeof txCode, "T%011d", n);
    const bool cancel = seen.kind == "1102" || seen.kind == "7102";
    bool approve = mode != Mode::Decline;
    std::string code = approve ? "0000" : "7001";
    std::string msg = approve ? (cancel ? kCancelled : kApproved) : kDeclined;
    // Only this mode looks the approval up. With a field cut off, a cancel is answered as granted
    // and leaves the kept approvals alone.
    if (cancel && mode == Mode::Approve) {
        // A cancel names its approval: number, amount, date and card field.
        const std::string original = seen.kind == "1102" ? "1100" : "7100";
        seen.cancelsAuthNo = f.size() > amountAt + 4 ? f[amountAt + 4] : "";
        // Points into `kept`, which is not added to while the pointer is in use. The loop runs to
        // the end, so of several equal approvals the newest is taken.
        Approval* match = nullptr;
        for (Approval& a : kept)
            if (!a.cancelled && a.kind == original && a.authNo == seen.cancelsAuthNo && a.amount == seen.amount &&
                a.date == date && a.cardField == cardField)
                match = &a;
        if (match) {
            // Marked instead of removed: the same cancel sent again finds no match and gets 7003.
            match->cancelled = true;
            seen.matched = true;
        } else {
            approve = false;
            code = "7003";
            msg = kNoOriginal;
        }
    }
    const std::string auth = approve ? number : "";
    seen.authNo = auth;
    // Also reached when the reply will lack a field: the approval then stands although the till
    // got a malformed answer, and a later cancel can name it.
    if (approve && !cancel && (seen.kind == "1100" || seen.kind == "7100"))
        kept.push_back({seen.kind, auth, seen.amount, date, cardField, false});
    std::vector<std::string> reply;
    // 17 fields for a card, 13 for a cash receipt; an unknown kind gets the card layout.
    if (card || (seen.kind != "7100" && seen.kind != "7102")) {
        reply = {seen.termId, code, "A1", kIssuer, "00112233", kIssuer, Now12(),
                 txCode,      auth, "A2", "A3",    msg,        "A4",    approve ? "PRINT LINE 1" : "",
                 "",          "",   "A5"};
    } else {
        reply = {seen.termId, code, Now12(),        txCode,         auth, "A2", "0",
                 msg,         "A4", "PRINT LINE 1", "PRINT LINE 2", "",   "A5"};
    }
    // Cut before framing, so STX, ETX and the check byte are still right and only the count is
    // wrong: 16 or 12.
    if (mode == Mode::WrongFieldCount) reply.pop_back();
    return Frame(reply);
}

CardHostDouble::CardHostDouble(std::uint16_t port) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Lets a fixed port be bound again while connections of an earlier run linger in TIME_WAIT.
    const int one = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    // A failed socket call ends here too, as bind refuses the -1. The destructor doesn't run after
    // a throwing constructor, so the socket is closed on the spot.
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener_, 8) != 0) {
        ::close(listener_);
        throw std::runtime_error("card host double: cannot listen on 127.0.0.1:" + std::to_string(port));
    }
    // With port 0 the system chose one; asking the socket is how Port() learns it.
    socklen_t size = sizeof a;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &size);
    port_ = ntohs(a.sin_port);
    stop_ = ::eventfd(0, EFD_CLOEXEC);
    // Started last, because Run() uses both descriptors at once.
    thread_ = std::thread([this] { Run(); });
}

CardHostDouble::~CardHostDouble() {
    // Nobody reads the eventfd, so it stays readable after this one write: it gets the thread out
    // of Serve() and then out of Run(). The descriptors are closed only after the join, when the
    // thread no longer polls them.
    const std::uint64_t one = 1;
    (void)!::write(stop_, &one, sizeof one);
    if (thread_.joinable()) thread_.join();
    ::close(listener_);
    ::close(stop_);
}

std::vector<Seen> CardHostDouble::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // A copy, so the caller can go through it while the thread adds more.
    return seen_;
}

void CardHostDouble::ClearRequests() {
    std::lock_guard<std::mutex> lock(mutex_);
    seen_.clear();
}

void CardHostDouble::Remember(const Approval& a) {
    std::lock_guard<std::mutex> lock(mutex_);
    approvals_.push_back(a);
}

std::vector<Approval> CardHostDouble::Approvals() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return approvals_;
}

std::string CardHostDouble::LastRaw() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lastRaw_;
}

void CardHostDouble::Run() {
    for (;;) {
        pollfd w[2] = {{listener_, POLLIN, 0}, {stop_, POLLIN, 0}};
        // A signal can interrupt poll; the wait just starts again.
        if (::poll(w, 2, -1) < 0) continue;
        // Looked at before the listener, so a stop wins over a connection that is waiting.
        if (w[1].revents & POLLIN) return;
        if (!(w[0].revents & POLLIN)) continue;
        const int c = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0) continue;
        Serve(c);
        ::close(c);
    }
}

void CardHostDouble::Serve(int connection) {
    // The request: up to ETX and the check byte after it.
    std::string request;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadLimitMs);
    for (;;) {
        const std::size_t etx = request.find(kEtx);
        // ETX alone is not enough: the check byte may come in a later piece.
        if (etx != std::string::npos && request.size() > etx + 1) break;
        if (std::chrono::steady_clock::now() > until) return;
        pollfd w[2] = {{connection, POLLIN, 0}, {stop_, POLLIN, 0}};
        // Wakes every 100 ms, so the time limit above is noticed even when nothing arrives.
        if (::poll(w, 2, 100) <= 0) continue;
        if (w[1].revents & POLLIN) return;
        char b[2048];
        const ssize_t got = ::recv(connection, b, sizeof b, 0);
        // The till closed or the connection failed; such a cut request is neither recorded nor
        // answered.
        if (got <= 0) return;
        request.append(b, static_cast<std::size_t>(got));
    }
    Seen seen;
    bool silent = false, hangUp = false;
    std::string reply;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        reply = Answer(request, mode_, seen, silent, approvals_, &hangUp);
        // Recorded before anything is sent, so a test that has its reply finds the request in
        // Requests().
        seen_.push_back(seen);
        if (keepRaw_) lastRaw_ = request;
    }
    if (log_) {
        const bool cancel = seen.kind == "1102" || seen.kind == "7102";
        // The result code is the reply's second field, so an approval shows as "0000" between two
        // separators. The literal is split because "\x1c" would otherwise take the zeros as more
        // hex digits.
        std::string line = "request " + seen.kind + " terminal " + seen.termId + " amount " + seen.amount + " -> " +
                           (hangUp          ? "line dropped"
                            : silent        ? "no reply"
                            : reply.empty() ? ""
                            : reply.find("\x1c"
                                         "0000\x1c") != std::string::npos
                                ? "approved " + seen.authNo
                                : "other reply");
        // A silent reply leaves Answer() before the lookup, so there is no match to report.
        if (cancel && !silent) {
            const std::size_t stx = request.find(kStx);
            // Split again because Seen doesn't hold the card field; it is masked before it goes
            // into the line.
            const std::vector<std::string> f = SplitAt(request.substr(stx == std::string::npos ? 0 : stx + 1), kFs);
            line += seen.matched ? " (matches approval " + seen.cancelsAuthNo + ", card " +
                                       text::MaskCardField(f.size() > 4 ? f[4] : "") + ")"
                                 : " (no approval " + seen.cancelsAuthNo + " with that amount, date and card)";
        }
        log_(line);
    }
    // Returning is the drop: Run() closes the connection next.
    if (hangUp) return;
    if (mode_ == Mode::ByAmount && seen.amount.size() >= 3 && seen.amount.compare(seen.amount.size() - 3, 3, "333") == 0) {
        // The garbled reply held back a while: the till waits for it.
        pollfd w[1] = {{stop_, POLLIN, 0}};
        // A sleep the destructor can cut short: only the stop signal makes this poll return more
        // than 0.
        if (::poll(w, 1, kHoldMs) > 0) return;
    }
    if (silent) {
        // Nothing is sent; the till closes when its wait is over.
        for (;;) {
            // No time limit here: the wait ends when the till closes or the double stops. Whatever
            // else the till sends is read and thrown away.
            pollfd w[2] = {{connection, POLLIN, 0}, {stop_, POLLIN, 0}};
            if (::poll(w, 2, -1) < 0) continue;
            if (w[1].revents & POLLIN) return;
            char b[256];
            if (::recv(connection, b, sizeof b, 0) <= 0) return;
        }
    }
    (void)!::send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
    // Let the till read and close first.
    pollfd w[2] = {{connection, POLLIN, 0}, {stop_, POLLIN, 0}};
    (void)::poll(w, 2, kReadLimitMs);
}

}  // namespace cardhost
