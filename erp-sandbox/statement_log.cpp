#include "erp-sandbox/statement_log.h"

#include <cctype>
#include <cstdio>
#include <fstream>

#include "platform/sys/clock.h"

namespace erp_sandbox {
namespace {

bool Digit(char c) {
    return c >= '0' && c <= '9';
}
bool Hex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}
bool Alnum(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// End of the value that track data sits in: a quote, a comma, a parenthesis
// or a line end.
size_t ValueEnd(std::string_view s, size_t i) {
    while (i < s.size() && s[i] != '\'' && s[i] != '"' && s[i] != ',' && s[i] != ')' && s[i] != '\r' && s[i] != '\n')
        ++i;
    return i;
}

}  // namespace

std::string MaskCardData(std::string_view s) {
    std::string out;
    size_t i = 0;
    while (i < s.size()) {
        // A hex block standing alone: 16 or 32 hex characters with a letter.
        if (Hex(s[i]) && (i == 0 || !Alnum(s[i - 1]))) {
            size_t e = i;
            bool letter = false;
            while (e < s.size() && Hex(s[e])) letter |= !Digit(s[e++]);
            if (letter && (e - i == 16 || e - i == 32) && (e == s.size() || !Alnum(s[e]))) {
                out += "[hex block]";
                i = e;
                continue;
            }
        }
        if (!Digit(s[i])) {
            out += s[i++];
            continue;
        }
        // A run of digits, groups joined by single blanks or dashes.
        std::string digits;
        size_t e = i;
        while (e < s.size()) {
            if (Digit(s[e])) {
                digits += s[e++];
            } else if ((s[e] == ' ' || s[e] == '-') && e + 1 < s.size() && Digit(s[e + 1]) && digits.size() < 19) {
                ++e;
            } else {
                break;
            }
        }
        if (digits.size() < 13 || digits.size() > 19) {
            // Not a card number: copy the plain digits (separators included).
            size_t plain = i;
            while (plain < s.size() && Digit(s[plain])) ++plain;
            out.append(s.substr(i, plain - i));
            i = plain;
            continue;
        }
        out += digits.substr(0, 6) + std::string(digits.size() - 10, '*') + digits.substr(digits.size() - 4);
        i = e;
        if (i < s.size() && (s[i] == '=' || s[i] == '^')) {
            out += s[i];
            i = ValueEnd(s, i + 1);
        }
    }
    return out;
}

void StatementLog::Write(std::string_view database, std::string_view statement, std::string_view failure) const {
    std::string line;
    const vb::Date d = sys::Now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute,
                  d.second);
    line = std::string(stamp) + " [" + std::string(database) + "] ";
    line += failure.empty() ? "ok: " : "FAILED (" + MaskCardData(failure) + "): ";
    for (char c : MaskCardData(statement)) line += (c == '\r' || c == '\n') ? ' ' : c;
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
