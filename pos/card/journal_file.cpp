/*
 * Makes journal writes last through a crash by flushing the bytes and then the folder entry that
 * names them. AppendLine and Replace share WriteAndSync for the content and SyncFolder for the
 * name. Failures travel as errno values, with 0 for success, and Complain puts them on stderr.
 * Numbered, LockOf and IsNumbered only build or compare paths and never touch the disk.
 */
#include "pos/card/journal_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace card::journal_file {

namespace {

// Writes all of `bytes` and flushes them to the disk; 0, or the errno of the
// step that failed (a write that makes no progress counts as a full disk).
int WriteAndSync(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal that arrives before a byte is written is no failure: the same remainder is
        // tried again. A short write moves done on, and the loop sends the rest.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return ENOSPC;
        done += static_cast<std::size_t>(n);
    }
    return ::fsync(fd) == 0 ? 0 : errno;
}

}  // namespace

int SyncFolder(const std::filesystem::path& folder) {
    const int d = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d < 0) return errno;
    const int error = ::fsync(d) == 0 ? 0 : errno;
    ::close(d);
    return error;
}

bool MakeFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return true;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        // Callers read the reason from errno, which the error_code overload does not promise to
        // set.
        errno = ec.value();
        return false;
    }
    ::chmod(folder.c_str(), 0700);
    return true;
}

void Complain(const std::filesystem::path& file, const char* what) { Complain(file, what, errno); }

void Complain(const std::filesystem::path& file, const char* what, int error) {
    std::fprintf(stderr, "Moriq_POS: card grant journal %s: %s (%s)\n", file.c_str(), what, std::strerror(error));
}

int AppendLine(const std::filesystem::path& file, const std::string& line) {
    if (!MakeFolder(file.parent_path())) {
        // A 0 here would tell the caller that the line is on disk, so an unset errno becomes
        // ENOENT.
        const int error = errno ? errno : ENOENT;
        Complain(file, "its folder cannot be made", error);
        return error;
    }
    // Asked before the open, because O_CREAT makes the file exist and a new name could no longer
    // be told from an old one.
    const bool fresh = !std::filesystem::exists(file);
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int error = errno;
        Complain(file, "cannot be opened", error);
        return error;
    }
    ::fchmod(fd, 0600);
    // The length before the write is where a failed line is cut off again; O_APPEND by itself puts
    // the bytes at the end.
    const off_t before = ::lseek(fd, 0, SEEK_END);
    int error = WriteAndSync(fd, line);
    // A line cut short by a full disk is taken back, so that the next line
    // starts a line of its own; a fresh file's name reaches the disk too.
    if (error && before >= 0 && ::ftruncate(fd, before) == 0) ::fsync(fd);
    ::close(fd);
    if (!error && fresh) error = SyncFolder(file.parent_path());
    if (error) Complain(file, "cannot be written", error);
    return error;
}

bool Replace(const std::filesystem::path& file, const std::string& bytes) {
    // The temporary file lies in the same folder, so the rename stays within one file system and
    // swaps the content in one step.
    const std::filesystem::path temp = file.string() + ".new";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        Complain(temp, "cannot be opened");
        return false;
    }
    ::fchmod(fd, 0600);
    const bool ok = WriteAndSync(fd, bytes) == 0;
    ::close(fd);
    // The rename comes only after the new bytes are flushed; until then the old file is untouched.
    if (!ok || ::rename(temp.c_str(), file.c_str()) != 0) {
        Complain(file, "cannot be rewritten");
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(file.parent_path());
    return true;
}

std::filesystem::path Numbered(const std::filesystem::path& first, int n) {
    if (n <= 1) return first;
    // For card_grants.journal and n = 2 this gives card_grants.2.journal in the same folder.
    return first.parent_path() / (first.stem().string() + "." + std::to_string(n) + first.extension().string());
}

std::filesystem::path LockOf(const std::filesystem::path& journal) { return journal.string() + ".lock"; }

bool IsNumbered(const std::filesystem::path& first, const std::filesystem::path& file) {
    if (file.parent_path() != first.parent_path()) return false;
    const std::string name = file.filename().string();
    if (name == first.filename().string()) return true;
    const std::string head = first.stem().string() + ".", tail = first.extension().string();
    // With card_grants.journal the head has 12 characters and the tail 8, so a name needs at least
    // 21, as card_grants.2.journal has. The length test comes first so that head and tail cannot
    // overlap and the substr below has a positive length.
    if (name.size() <= head.size() + tail.size() || name.compare(0, head.size(), head) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    const std::string number = name.substr(head.size(), name.size() - head.size() - tail.size());
    return number.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace card::journal_file
