#pragma once
// A stand-in card-payment host on loopback, for the tests and the demo. It
// answers the till's requests (card approval 1100 and cancel 1102, cash
// receipt 7100 and cancel 7102) one connection at a time, the way the card
// host frames them: STX, fields split by FS, ETX and one check byte.
//
//   cardhost::CardHostDouble host;                  // 127.0.0.1, a free port
//   G_CardIP = "127.0.0.1"; G_CardPort = std::to_string(host.Port());
//   ... pay ...
//   cardhost::Seen r = host.Requests().back();      // kind, amount, terminal
//
// What it answers depends on the request's amount (the last three digits of
// the won amount), so a cashier can see each case in the demo:
//   ...444  declined: result code "7001", "거래거절(한도초과)"
//   ...666  a reply with one field too few
//   ...777  a garbled reply (no STX)
//   ...333  the same garbled reply, held back kHoldMs first (the till waits)
//   ...555  no reply at all (the connection stays silent until the till gives up)
//   ...888  the line dropped once the request is read (no reply)
//   any other amount: approved, "정상승인" ("정상취소" for a cancel)
// SetMode forces one behaviour for every request.
//
// Like a card host it keeps the approvals it granted (kind, approval number,
// amount, date and the card field as it came, scrambled for a card), and
// grants a cancel (1102 for 1100, 7102 for 7100) only when it names one of
// them by approval number, amount, date and card field, once; any other
// cancel is refused ("7003", "원거래없음"). Remember() gives it an approval
// granted before it started. Its log shows card fields masked.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace cardhost {

enum class Mode { ByAmount, Approve, Decline, WrongFieldCount, Garbled, Silent, HangUp };

// An approval the double granted, as it keeps it to check a cancel.
struct Approval {
    std::string kind;      // "1100" or "7100"
    std::string authNo;    // the approval number it answered
    std::string amount;    // the eight-digit amount field
    std::string date;      // the request's date field (yymmdd)
    std::string cardField; // the card field as it came
    bool cancelled = false;
};

struct Seen {
    std::string kind;    // "1100", "1102", "7100", "7102" or what came
    std::string termId;  // as sent
    std::string amount;  // the eight-digit amount field
    int fields = 0;      // FS-separated fields of the main block and OrgFlag
    int si = 0;          // SI characters in the second block
    bool lrcOk = false;  // the check byte after ETX matched
    std::string authNo;           // the approval number answered ("" for none)
    std::string cancelsAuthNo;    // a cancel: the approval number it named
    bool matched = false;         // a cancel that named a kept approval exactly
};

class CardHostDouble {
public:
    // Listens on 127.0.0.1:`port` (0 = any free port).
    explicit CardHostDouble(std::uint16_t port = 0);
    ~CardHostDouble();
    CardHostDouble(const CardHostDouble&) = delete;
    CardHostDouble& operator=(const CardHostDouble&) = delete;

    std::uint16_t Port() const { return port_; }
    void SetMode(Mode m) { mode_ = m; }
    std::vector<Seen> Requests() const;
    // Forgets the requests seen so far (a long run reads them per sale).
    void ClearRequests();
    // The whole request bytes of the last request, for tests that pin them
    // (kept only when asked for).
    void KeepRawRequests(bool on) { keepRaw_ = on; }
    std::string LastRaw() const;
    // Lines the double reports (what came and what it answered), without card data.
    void SetLog(void (*log)(const std::string&)) { log_ = log; }

    // An approval granted before the double started (a cancel may name it).
    void Remember(const Approval& a);
    std::vector<Approval> Approvals() const;

    // The reply the double would give to a request, checking a cancel
    // against `kept` and keeping a new approval there (for the demo's own
    // use and the tests of the double). `hangUp`: no reply, line dropped.
    static std::string Answer(const std::string& request, Mode mode, Seen& seen, bool& silent,
                              std::vector<Approval>& kept, bool* hangUp = nullptr);

private:
    void Run();
    void Serve(int connection);
    std::uint16_t port_ = 0;
    int listener_ = -1;
    int stop_ = -1;
    std::atomic<Mode> mode_{Mode::ByAmount};
    std::atomic<bool> keepRaw_{false};
    mutable std::mutex mutex_;
    std::vector<Seen> seen_;
    std::vector<Approval> approvals_;
    std::string lastRaw_;
    void (*log_)(const std::string&) = nullptr;
    std::thread thread_;
};

}  // namespace cardhost
