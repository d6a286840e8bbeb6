#include "pos/card/grant_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace card {

namespace {

// Lines: "G" id kind termId txType authNo insMon amount taxAmt otxDt
// cancelledAuthNo slip opening time settled cardText; "S" id (settled);
// "R" id (reused); "U" id kind amount time (outcome unknown).
constexpr char kSep = '\t';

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

std::string GrantLine(const JournalEntry& e) {
    return Join({"G", std::to_string(e.id), e.kind, e.termId, e.txType, e.authNo, e.insMon, e.amount, e.taxAmt,
                 e.otxDt, e.cancelledAuthNo, e.slip, e.opening, e.time, e.settled ? "1" : "0", e.cardText});
}

std::string UnknownLine(const UnknownOutcome& u) {
    return Join({"U", std::to_string(u.id), u.kind, u.amount, u.time});
}

void Complain(const std::filesystem::path& file, const char* what) {
    std::fprintf(stderr, "Moriq_POS: card grant journal %s: %s (%s)\n", file.c_str(), what, std::strerror(errno));
}

// Writes all of `bytes` and flushes them to the disk.
bool WriteAndSync(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return ::fsync(fd) == 0;
}

// Flushes the folder's entry of a new file.
bool SyncFolder(const std::filesystem::path& folder) {
    const int d = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d < 0) return false;
    const bool ok = ::fsync(d) == 0;
    ::close(d);
    return ok;
}

// Makes the folder (owner only) when missing.
bool MakeFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return true;
    std::filesystem::create_directories(folder, ec);
    if (ec) return false;
    ::chmod(folder.c_str(), 0700);
    return true;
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
    file_ = file;
    Load();
}

const std::filesystem::path& GrantJournal::File() {
    if (file_.empty()) file_ = DefaultFile();
    return file_;
}

void GrantJournal::Load() {
    loaded_ = true;
    next_ = 1;
    open_.clear();
    unknown_.clear();
    std::ifstream in(File(), std::ios::binary);
    if (!in) {
        if (std::filesystem::exists(File())) Complain(File(), "cannot be read");
        return;
    }
    std::string line;
    while (std::getline(in, line)) Take(line);
}

void GrantJournal::EnsureLoaded() {
    if (!loaded_) Load();
}

void GrantJournal::Take(const std::string& line) {
    const std::vector<std::string> f = Fields(line);
    if (f.size() < 2) return;
    const long id = std::strtol(f[1].c_str(), nullptr, 10);
    next_ = std::max(next_, id + 1);
    const auto find = [&]() { return std::find_if(open_.begin(), open_.end(), [id](auto& e) { return e.id == id; }); };
    if (f[0] == "G" && f.size() >= 16) {
        JournalEntry e;
        e.id = id;
        e.kind = f[2], e.termId = f[3], e.txType = f[4], e.authNo = f[5], e.insMon = f[6], e.amount = f[7];
        e.taxAmt = f[8], e.otxDt = f[9], e.cancelledAuthNo = f[10], e.slip = f[11], e.opening = f[12];
        e.time = f[13], e.settled = f[14] == "1", e.cardText = f[15];
        if (!e.settled) open_.push_back(e);
    } else if (f[0] == "S") {
        const auto it = find();
        if (it != open_.end()) open_.erase(it);
    } else if (f[0] == "R") {
        const auto it = find();
        if (it != open_.end()) it->reused = true;
    } else if (f[0] == "U" && f.size() >= 5) {
        unknown_.push_back({id, f[2], f[3], f[4]});
    }
}

bool GrantJournal::Append(const std::string& line) {
    const std::filesystem::path& file = File();
    if (!MakeFolder(file.parent_path())) {
        Complain(file, "its folder cannot be made");
        return false;
    }
    const bool fresh = !std::filesystem::exists(file);
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        Complain(file, "cannot be opened");
        return false;
    }
    ::fchmod(fd, 0600);
    const bool ok = WriteAndSync(fd, line);
    ::close(fd);
    if (!ok) Complain(file, "cannot be written");
    if (ok && fresh) SyncFolder(file.parent_path());
    return ok;
}

long GrantJournal::Add(JournalEntry e) {
    EnsureLoaded();
    e.id = next_++;
    Append(GrantLine(e));
    // What could not be written is still held for this run.
    if (!e.settled) open_.push_back(e);
    return e.id;
}

void GrantJournal::Settle(long id) {
    EnsureLoaded();
    const auto it = std::find_if(open_.begin(), open_.end(), [id](auto& e) { return e.id == id; });
    if (it == open_.end()) return;
    Append(Join({"S", std::to_string(id)}));
    open_.erase(it);
}

void GrantJournal::MarkReused(long id) {
    EnsureLoaded();
    const auto it = std::find_if(open_.begin(), open_.end(), [id](auto& e) { return e.id == id; });
    if (it == open_.end() || it->reused) return;
    Append(Join({"R", std::to_string(id)}));
    it->reused = true;
}

void GrantJournal::Unknown(const std::string& kind, const std::string& amount, const std::string& time) {
    EnsureLoaded();
    const UnknownOutcome u{next_++, kind, amount, time};
    Append(UnknownLine(u));
    unknown_.push_back(u);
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
    std::string bytes;
    for (const JournalEntry& e : open_) {
        bytes += GrantLine(e);
        if (e.reused) bytes += Join({"R", std::to_string(e.id)});
    }
    for (const UnknownOutcome& u : unknown_) bytes += UnknownLine(u);
    const std::filesystem::path temp = file.string() + ".new";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        Complain(temp, "cannot be opened");
        return false;
    }
    const bool ok = WriteAndSync(fd, bytes);
    ::close(fd);
    if (!ok || ::rename(temp.c_str(), file.c_str()) != 0) {
        Complain(file, "cannot be rewritten");
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(file.parent_path());
    return true;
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
