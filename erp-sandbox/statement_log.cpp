#include "erp-sandbox/statement_log.h"

#include <cstdio>
#include <fstream>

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
    line += failure.empty() ? "ok: " : "FAILED (" + text::MaskPersonalNumbers(failure) + "): ";
    for (char c : text::MaskPersonalNumbers(statement)) line += (c == '\r' || c == '\n') ? ' ' : c;
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    out << line << '\n';
}

}  // namespace erp_sandbox
