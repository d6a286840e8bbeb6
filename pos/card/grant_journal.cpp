#include "pos/card/grant_journal.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <unistd.h>

#include "platform/sys/sealed_text.h"
#include "pos/card/journal_file.h"

namespace card {

namespace {

namespace jf = journal_file;

// Lines: "N" next (the next id, first line of a rewritten file); "U" id kind
// amount time (a request about to go out, or one whose outcome is unknown);
// "G" id kind termId txType authNo insMon amount taxAmt otxDt cancelledAuthNo
// slip opening time settled cardText (a grant; in place of the request of the
// same id); "S" id (a grant settled, or a request answered without one); "R"
// id (reused).
constexpr char kSep = '\t';
// Tills of one user on one machine at once; one more finds no journal of its own.
constexpr int kMostTills = 64;

std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '%' || c == '\t' || c == '\n' || c == '\r') {
            char b[4];
            std::snprintf(b, sizeof b, "%%%02X", static_cast<unsigned char>(c));
            out += b;
        } else {
            out += c;
        }
    }
    return out;
}

std::string Unescape(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(std::strtol(s.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> f(1);
    for (char c : line) {
        if (c == kSep)
            f.emplace_back();
        else
            f.back() += c;
    }
    for (std::string& x : f) x = Unescape(x);
    return f;
}

std::string Join(const std::vector<std::string>& f) {
    std::string line;
    for (std::size_t i = 0; i < f.size(); ++i) line += (i ? std::string(1, kSep) : "") + Escape(f[i]);
    return line + "\n";
}

std::string UnknownLine(const UnknownOutcome& u) {
    return Join({"U", std::to_string(u.id), u.kind, u.amount, u.time});
}

// What a grant went out with is sealed on disk: a cash receipt's identity
// goes to the host in clear, and a card's field as the library scrambles it
// still carries the track's tail (service code, discretionary data) as typed.
constexpr const char* kSealMark = "s1:";

// What one journal file holds.
struct Contents {
    long next = 1;
    std::vector<JournalEntry> open;
    std::vector<UnknownOutcome> unknown;
};

void Take(Contents& c, const std::string& line, const std::filesystem::path& keyFile) {
    const std::vector<std::string> f = Fields(line);
    if (f.size() < 2) return;
    const long id = std::strtol(f[1].c_str(), nullptr, 10);
    c.next = std::max(c.next, f[0] == "N" ? id : id + 1);
    const auto find = [&]() { return std::find_if(c.open.begin(), c.open.end(), [id](auto& e) { return e.id == id; }); };
    const auto dropUnknown = [&] {
        c.unknown.erase(std::remove_if(c.unknown.begin(), c.unknown.end(), [id](auto& u) { return u.id == id; }),
                        c.unknown.end());
    };
    if (f[0] == "G" && f.size() >= 16) {
        dropUnknown();
        JournalEntry e;
        e.id = id;
        e.kind = f[2], e.termId = f[3], e.txType = f[4], e.authNo = f[5], e.insMon = f[6], e.amount = f[7];
        e.taxAmt = f[8], e.otxDt = f[9], e.cancelledAuthNo = f[10], e.slip = f[11], e.opening = f[12];
        e.time = f[13], e.settled = f[14] == "1", e.cardText = f[15];
        // An older journal kept a cash identity in clear and a card's field
        // as scrambled; one sealed with a key that is gone leaves the grant to
        // be settled by hand.
        if (e.cardText.rfind(kSealMark, 0) == 0) {
            const auto clear = sys::Unseal(keyFile, e.cardText);
            if (!clear) std::fprintf(stderr, "Moriq_POS: the card data of card grant %s cannot be read back\n",
                                     e.authNo.c_str());
            e.cardText = clear.value_or("");
        }
        if (!e.settled) c.open.push_back(e);
    } else if (f[0] == "S") {
        const auto it = find();
        if (it != c.open.end()) c.open.erase(it);
        dropUnknown();
    } else if (f[0] == "R") {
        const auto it = find();
        if (it != c.open.end()) it->reused = true;
    } else if (f[0] == "U" && f.size() >= 5) {
        c.unknown.push_back({id, f[2], f[3], f[4]});
    }
}

Contents Read(const std::filesystem::path& file, const std::filesystem::path& keyFile) {
    Contents c;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (std::filesystem::exists(file)) jf::Complain(file, "cannot be read");
        return c;
    }
    std::string line;
    while (std::getline(in, line)) Take(c, line, keyFile);
    return c;
}

bool SameGrant(const JournalEntry& a, const JournalEntry& b) {
    return a.kind == b.kind && a.termId == b.termId && a.authNo == b.authNo && a.otxDt == b.otxDt &&
           a.amount == b.amount && a.cancelledAuthNo == b.cancelledAuthNo && a.slip == b.slip;
}

}  // namespace

std::filesystem::path GrantJournal::DefaultFile() {
    std::filesystem::path data;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
        data = xdg;
    } else {
        const char* home = std::getenv("HOME");
        data = std::filesystem::path(home && *home ? home : "/tmp") / ".local" / "share";
    }
    return data / "moriq_pos" / "card_grants.journal";
}

void GrantJournal::SetFile(const std::filesystem::path& file) {
    lock_.Release();
    base_ = file;
    file_ = file;
    jf::MakeFolder(file.parent_path());
    for (int n = 1; n <= kMostTills; ++n) {
        sys::FileLock lock = sys::FileLock::TryTake(jf::LockOf(jf::Numbered(file, n)));
        if (!lock.Held()) continue;
        lock_ = std::move(lock);
        file_ = jf::Numbered(file, n);
        break;
    }
    if (!lock_.Held()) jf::Complain(file, "no journal of this till's own can be held");
    Load();
}

const std::filesystem::path& GrantJournal::File() {
    if (file_.empty()) SetFile(DefaultFile());
    return file_;
}

std::filesystem::path GrantJournal::KeyFile() const {
    return base_.parent_path() / (base_.stem().string() + ".key");
}

void GrantJournal::Load() {
    const std::filesystem::path& file = File();
    loaded_ = true;
    Contents c = Read(file, KeyFile());
    next_ = c.next;
    open_ = std::move(c.open);
    unknown_ = std::move(c.unknown);
    // A request not answered yet is, as the disk says, an unknown outcome.
    asked_.clear();
}

void GrantJournal::EnsureLoaded() {
    if (!loaded_) Load();
}

void GrantJournal::AdoptLeftBehind() {
    EnsureLoaded();
    std::error_code ec;
    std::vector<std::filesystem::path> others;
    for (const auto& f : std::filesystem::directory_iterator(base_.parent_path(), ec))
        if (f.path() != file_ && jf::IsNumbered(base_, f.path())) others.push_back(f.path());
    std::sort(others.begin(), others.end());
    for (const std::filesystem::path& other : others) {
        // Held: its till runs, and what it holds is its own.
        const sys::FileLock lock = sys::FileLock::TryTake(jf::LockOf(other));
        if (!lock.Held()) continue;
        const Contents c = Read(other, KeyFile());
        bool kept = true;
        for (JournalEntry e : c.open) {
            // Taken once already by a start-up that ended before removing the file.
            if (std::any_of(open_.begin(), open_.end(), [&](const JournalEntry& o) { return SameGrant(o, e); }))
                continue;
            e.reused = false;
            e.id = next_++;
            kept = Append(Line(e)) && kept;
            open_.push_back(e);
        }
        for (UnknownOutcome u : c.unknown) {
            u.id = next_++;
            kept = Append(UnknownLine(u)) && kept;
            unknown_.push_back(u);
        }
        // Only what this journal holds safely on disk leaves the other.
        if (kept) std::filesystem::remove(other, ec);
    }
}

std::string GrantJournal::Line(const JournalEntry& e) {
    std::string card = e.cardText;
    if (!card.empty()) {
        card = sys::Seal(KeyFile(), card);
        if (card.empty()) jf::Complain(KeyFile(), "the key to keep a grant's card data cannot be had");
    }
    return Join({"G", std::to_string(e.id), e.kind, e.termId, e.txType, e.authNo, e.insMon, e.amount, e.taxAmt,
                 e.otxDt, e.cancelledAuthNo, e.slip, e.opening, e.time, e.settled ? "1" : "0", card});
}

bool GrantJournal::Append(const std::string& line) { return jf::AppendLine(File(), line) == 0; }

long GrantJournal::Request(const std::string& kind, const std::string& amount, const std::string& time,
                           int& error) {
    EnsureLoaded();
    error = 0;
    // The key that will seal the grant's card data, on disk before anything
    // is asked (a key made now is a new name in the folder).
    const std::filesystem::path key = KeyFile();
    std::error_code ec;
    if (!std::filesystem::exists(key, ec)) {
        errno = 0;
        if (sys::Seal(key, "").empty()) {
            error = errno ? errno : EIO;
            jf::Complain(key, "the key to keep a grant's card data cannot be made", error);
            return 0;
        }
        error = jf::SyncFolder(key.parent_path());
        if (error) {
            jf::Complain(key, "the key to keep a grant's card data cannot be written", error);
            return 0;
        }
    }
    const UnknownOutcome u{next_++, kind, amount, time};
    error = jf::AppendLine(File(), UnknownLine(u));
    if (error) return 0;
    asked_.push_back(u);
    return u.id;
}

void GrantJournal::Answered(long request) {
    const auto it = std::find_if(asked_.begin(), asked_.end(), [request](auto& u) { return u.id == request; });
    if (it == asked_.end()) return;
    asked_.erase(it);
    // Should this fail, the next start tells of a request that was answered:
    // a check too many, never a grant lost.
    Append(Join({"S", std::to_string(request)}));
}

void GrantJournal::Unknown(long request) {
    const auto it = std::find_if(asked_.begin(), asked_.end(), [request](auto& u) { return u.id == request; });
    if (it == asked_.end()) return;
    unknown_.push_back(*it);
    asked_.erase(it);
}

long GrantJournal::Add(JournalEntry e, long request) {
    EnsureLoaded();
    const auto asked = std::find_if(asked_.begin(), asked_.end(), [request](auto& u) { return u.id == request; });
    if (request != 0 && asked != asked_.end()) {
        e.id = request;
        asked_.erase(asked);
    } else {
        e.id = next_++;
        request = 0;
    }
    if (!e.settled) {
        // Its line takes the request's place. What could not be written is
        // still held for this run; the request's line then tells the next
        // start that an answer may be missing.
        Append(Line(e));
        open_.push_back(e);
    } else if (request != 0) {
        // A grant settled at once never reaches the disk.
        Append(Join({"S", std::to_string(request)}));
    }
    return e.id;
}

void GrantJournal::Settle(long id) {
    EnsureLoaded();
    const auto it = std::find_if(open_.begin(), open_.end(), [id](auto& e) { return e.id == id; });
    if (it == open_.end()) return;
    open_.erase(it);
    // Its card data leaves the disk now; should the rewrite fail, the mark
    // still settles it.
    if (!Compact()) Append(Join({"S", std::to_string(id)}));
}

void GrantJournal::MarkReused(long id) {
    EnsureLoaded();
    const auto it = std::find_if(open_.begin(), open_.end(), [id](auto& e) { return e.id == id; });
    if (it == open_.end() || it->reused) return;
    Append(Join({"R", std::to_string(id)}));
    it->reused = true;
}

void GrantJournal::ForgetUnknowns() {
    EnsureLoaded();
    if (unknown_.empty()) return;
    unknown_.clear();
    Compact();
}

std::vector<JournalEntry> GrantJournal::Unsettled() {
    EnsureLoaded();
    return open_;
}

std::vector<UnknownOutcome> GrantJournal::Unknowns() {
    EnsureLoaded();
    return unknown_;
}

bool GrantJournal::Compact() {
    EnsureLoaded();
    const std::filesystem::path& file = File();
    if (!std::filesystem::exists(file)) return true;
    // The next id stays, so that no id comes twice for one journal.
    std::string bytes = Join({"N", std::to_string(next_)});
    for (const JournalEntry& e : open_) {
        bytes += Line(e);
        if (e.reused) bytes += Join({"R", std::to_string(e.id)});
    }
    for (const UnknownOutcome& u : unknown_) bytes += UnknownLine(u);
    for (const UnknownOutcome& u : asked_) bytes += UnknownLine(u);
    return jf::Replace(file, bytes);
}

GrantJournal& Journal() {
    static GrantJournal journal;
    return journal;
}

void FaultPoint(const char* point) {
    const char* armed = std::getenv("MORIQ_FAULT_POINT");
    if (armed && std::strcmp(armed, point) == 0) ::_exit(70);
}

}  // namespace card
