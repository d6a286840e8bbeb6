#include "erp-sandbox/statement_log.h"

#include <cstdio>
#include <fstream>

#include "erp-sandbox/procedures.h"
#include "platform/sys/clock.h"
#include "platform/text/personal_numbers.h"

namespace erp_sandbox {

void StatementLog::Write(std::string_view database, std::string_view statement, std::string_view failure) const {
    std::string line;
    const vb::Date d = sys::Now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute,
                  d.second);
    line = std::string(stamp) + " [" + std::string(database) + "] ";
    line += failure.empty() ? "ok: " : "FAILED (" + text::MaskPersonalNumbers(failure, CardDataArguments()) + "): ";
    for (char c : text::MaskPersonalNumbers(statement, CardDataArguments())) line += (c == '\r' || c == '\n') ? ' ' : c;
    RotateWhenFull();
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    out << line << '\n';
}

void StatementLog::RotateWhenFull() const {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file_, ec);
    if (ec || size < maxBytes_) return;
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
