#pragma once
// The journal of what the card host granted: every approval, cash receipt and
// cancel, written to a file of the till's user and flushed to disk as soon as
// its reply is read, so that a grant outlives a crash between the host's
// answer and the posting's commit.
//
//   card::GrantJournal& j = card::Journal();
//   const long id = j.Add(entry);   // the host granted
//   ... the sale's posting commits ...
//   j.Settle(id);                   // a posted sale holds it (or it was cancelled)
//   for (const auto& e : j.Unsettled()) ...   // at start-up: what no sale holds
//
// One line per event (tab-separated, appended, never rewritten while the
// program runs); Compact() keeps only the open grants and the unknown outcomes.
// A grant keeps the card text a later cancel needs (the card data as it was
// sent before scrambling, or the cash receipt's identity as sent), never a PIN
// block. The file is readable and writable by its owner only (0600), in the
// per-user data folder ($XDG_DATA_HOME/moriq_pos, else
// ~/.local/share/moriq_pos).
#include <filesystem>
#include <string>
#include <vector>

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
    // Uses `file` from now on and reads it (tests point it at their folder).
    void SetFile(const std::filesystem::path& file);
    const std::filesystem::path& File();
    // Reads the file again, as a start of the program does. A file that
    // cannot be read is reported on stderr and counts as empty.
    void Load();

    // Appends the grant (settled or not) and answers its id.
    long Add(JournalEntry e);
    void Settle(long id);
    void MarkReused(long id);
    void Unknown(const std::string& kind, const std::string& amount, const std::string& time);

    std::vector<JournalEntry> Unsettled();
    std::vector<UnknownOutcome> Unknowns();
    // Rewrites the file with the unsettled grants and unknown outcomes only
    // (a new file renamed over the old); false when it could not.
    bool Compact();

private:
    void EnsureLoaded();
    bool Append(const std::string& line);
    void Take(const std::string& line);
    std::filesystem::path file_;
    bool loaded_ = false;
    long next_ = 1;
    std::vector<JournalEntry> open_;  // the unsettled grants
    std::vector<UnknownOutcome> unknown_;
};

// The program's journal.
GrantJournal& Journal();

// A point where a test may stop the program dead: when the environment
// variable MORIQ_FAULT_POINT names `point`, the process ends at once (exit
// code 70) without unwinding, as a crash or a power cut would.
void FaultPoint(const char* point);

}  // namespace card
