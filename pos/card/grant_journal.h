#pragma once
// The journal of what the card host was asked and granted: every request is
// written and flushed to disk before it goes out, and every approval, cash
// receipt and cancel as soon as its reply is read, so that a grant outlives a
// crash between the host's answer and the posting's commit.
//
//   card::GrantJournal& j = card::Journal();
//   int error = 0;
//   const long req = j.Request("1100", "4200", now, error);  // 0: not on disk, send nothing
//   ... the exchange ...
//   const long id = j.Add(entry, req);   // the host granted
//   ... the sale's posting commits ...
//   j.Settle(id);                   // a posted sale holds it (or it was cancelled)
//   j.AdoptLeftBehind();            // at start-up: the journals of tills that are gone
//   for (const auto& e : j.Unsettled()) ...   // what no sale holds
//
// One line per event (tab-separated, appended); whenever a grant is settled
// the file is rewritten with the open grants and the unknown outcomes only, so
// a settled grant's card data leaves the disk at once. A request's line says
// only its kind, amount and time; the grant's line takes its place, a refusal
// lets it go, and one whose answer never came (a crash while the host was
// asked, a reply nobody could read) is an unknown outcome for the next start
// to tell. A grant keeps what a later cancel needs, its card field or
// cash-receipt identity sealed with the user's own key (sys::Seal): a card's
// field as the library scrambled it for the host, whose tail (service code,
// discretionary data) the scrambler leaves as typed; an identity as it went
// out. Never a PIN block. The file is readable and writable by its owner only
// (0600), in the per-user data folder ($XDG_DATA_HOME/moriq_pos, else
// ~/.local/share/moriq_pos).
//
// One journal, one till: a till holds an exclusive lock on its journal for as
// long as it runs. A second till of the same user on the same machine takes
// the next free journal (card_grants.2.journal, ...), and a start-up settles
// only the journals whose till is gone.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sys/file_lock.h"

namespace card {

struct JournalEntry {
    long id = 0;
    std::string kind;  // "1100", "7100" (approvals), "1102", "7102" (cancels)
    std::string termId, txType, authNo, insMon, amount, taxAmt, otxDt, cardText;
    std::string cancelledAuthNo;  // a cancel: the approval number it cancelled
    std::string slip;             // a cancel of a posted slip (cancel mode): that slip
    std::string opening;          // the dialog opening that got the grant
    std::string time;             // "yyyy-mm-dd hh:nn:ss"
    bool settled = false;
    bool reused = false;  // taken again by a later press of the same opening
    bool IsCancel() const { return kind == "1102" || kind == "7102"; }
};

// A reply that could be read neither as a grant nor as a refusal.
struct UnknownOutcome {
    long id = 0;
    std::string kind, amount, time;
};

class GrantJournal {
public:
    // <data folder>/moriq_pos/card_grants.journal
    static std::filesystem::path DefaultFile();
    // Takes the first journal no running till holds, `file` or the numbered
    // ones beside it (card_grants.2.journal ...), and reads it; the program
    // starts with DefaultFile(), tests point it at their folder.
    void SetFile(const std::filesystem::path& file);
    // The journal this till holds.
    const std::filesystem::path& File();
    // Reads the file again, as a start of the program does. A file that
    // cannot be read is reported on stderr and counts as empty.
    void Load();
    // Takes into this journal the open grants and unknown outcomes of every
    // journal beside it whose till is gone, and removes those files. A journal
    // of a running till is left alone.
    void AdoptLeftBehind();

    // Before a request goes out: its line written and flushed to disk (and
    // the key that will seal its card data at hand). Answers its id, or 0
    // with `error` (an errno: ENOSPC, EROFS...) when the disk refused it, and
    // then the request must not be sent.
    long Request(const std::string& kind, const std::string& amount, const std::string& time, int& error);
    // The answer to request `request` (0: none was written): a refusal, or a
    // request that never left the till, lets its line go.
    void Answered(long request);
    // A reply that could be read neither as a grant nor as a refusal: the
    // request stays an unknown outcome.
    void Unknown(long request);

    // Appends the grant (settled or not) in place of request `request` (0:
    // none) and answers its id.
    long Add(JournalEntry e, long request = 0);
    void Settle(long id);
    void MarkReused(long id);
    // Lets the unknown outcomes go (they have been told).
    void ForgetUnknowns();

    std::vector<JournalEntry> Unsettled();
    std::vector<UnknownOutcome> Unknowns();
    // Rewrites the file with the unsettled grants and unknown outcomes only
    // (a new file renamed over the old); false when it could not.
    bool Compact();

private:
    void EnsureLoaded();
    bool Append(const std::string& line);
    std::string Line(const JournalEntry& e);
    std::filesystem::path KeyFile() const;
    std::filesystem::path base_;  // the first journal's name; the others are numbered from it
    std::filesystem::path file_;
    sys::FileLock lock_;
    bool loaded_ = false;
    long next_ = 1;
    std::vector<JournalEntry> open_;  // the unsettled grants
    std::vector<UnknownOutcome> unknown_;
    std::vector<UnknownOutcome> asked_;  // requests sent or being sent, not yet answered
};

// The program's journal.
GrantJournal& Journal();

// A point where a test may stop the program dead: when the environment
// variable MORIQ_FAULT_POINT names `point`, the process ends at once (exit
// code 70) without unwinding, as a crash or a power cut would. The points of a
// card request, in order: "card-request-journalled" (its line on disk, not
// yet sent), "card-grant-journalled" (granted, the grant on disk),
// "card-before-commit" (inside the posting's transaction).
void FaultPoint(const char* point);

}  // namespace card
