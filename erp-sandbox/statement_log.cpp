#include "erp-sandbox/statement_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "erp-sandbox/procedures.h"
#include "platform/sys/clock.h"

namespace erp_sandbox {

StatementLog::~StatementLog() {
    Close();
}

void StatementLog::Write(std::string_view database, std::string_view statement, std::string_view failure) const {
    std::string line;
    const vb::Date d = sys::Now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute,
                  d.second);
    line = std::string(stamp) + " [" + std::string(database) + "] ";
    line += failure.empty() ? "ok: " : "FAILED (" + MaskedStatement(failure) + "): ";
    // One line per statement; a NUL in a text shows as "\0".
    for (char c : MaskedStatement(statement)) {
        if (c == '\0')
            line += "\\0";
        else
            line += (c == '\r' || c == '\n') ? ' ' : c;
    }
    line += '\n';
    std::lock_guard lock(mutex_);
    RotateWhenFull();
    if (fd_ < 0) {
        fd_ = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        struct stat st {};
        if (fd_ < 0 || ::fstat(fd_, &st) != 0) return Close();
        device_ = st.st_dev;
        inode_ = st.st_ino;
    }
    // One write per line (O_APPEND): a line is never split by another's.
    for (size_t done = 0; done < line.size();) {
        const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Close();  // a log that cannot be written never stops the statement
        done += static_cast<size_t>(n);
    }
}

void StatementLog::Close() const {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

long long StatementLog::Follow() const {
    struct stat st {};
    if (::stat(file_.c_str(), &st) != 0) {
        Close();
        return -1;
    }
    if (fd_ >= 0 && (st.st_dev != device_ || st.st_ino != inode_)) Close();
    return static_cast<long long>(st.st_size);
}

void StatementLog::RotateWhenFull() const {
    const long long size = Follow();
    if (size < 0 || static_cast<std::uintmax_t>(size) < maxBytes_) return;
    Close();
    std::error_code ec;
    auto older = [&](int n) { return std::filesystem::path(file_.string() + "." + std::to_string(n)); };
    // A log that cannot be moved aside is written on: the statement runs all
    // the same, and the log line is never what stops it.
    std::filesystem::remove(older(keep_), ec);
    for (int n = keep_ - 1; n >= 1; --n) std::filesystem::rename(older(n), older(n + 1), ec);
    if (keep_ > 0)
        std::filesystem::rename(file_, older(1), ec);
    else
        std::filesystem::remove(file_, ec);
}

}  // namespace erp_sandbox
