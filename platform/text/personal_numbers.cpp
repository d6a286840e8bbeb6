#include "platform/text/personal_numbers.h"

#include <cctype>

namespace text {
namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }
bool Hex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
bool Alnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

int Two(std::string_view s, size_t at) { return (s[at] - '0') * 10 + (s[at + 1] - '0'); }

// Six digits YYMMDD that name a day of the calendar (29 February in every year
// divisible by four: the century is not told apart, the safe side).
bool IsDate(std::string_view yymmdd) {
    const int yy = Two(yymmdd, 0), mm = Two(yymmdd, 2), dd = Two(yymmdd, 4);
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (mm < 1 || mm > 12 || dd < 1 || dd > kDays[mm - 1]) return false;
    return !(mm == 2 && dd == 29 && yy % 4 != 0);
}

// Where the value that track data sits in ends.
size_t ValueEnd(std::string_view s, size_t i) {
    auto end = [](char c) {
        return c == '\'' || c == '"' || c == ',' || c == ')' || c == ']' || c == '\r' || c == '\n';
    };
    while (i < s.size() && !end(s[i])) ++i;
    return i;
}

// A standalone hex block at i holding a letter: its end, else i.
size_t HexBlockEnd(std::string_view s, size_t i) {
    if (i > 0 && Alnum(s[i - 1])) return i;
    size_t e = i;
    bool letter = false;
    while (e < s.size() && Hex(s[e])) letter |= !Digit(s[e++]);
    if (!letter || e - i < 16 || (e < s.size() && Alnum(s[e]))) return i;
    return e;
}

// A resident registration number at i (digits not preceded by a digit): its
// end, else i.
size_t ResidentNumberEnd(std::string_view s, size_t i) {
    size_t e = i;
    while (e < s.size() && Digit(s[e])) ++e;
    std::string_view first = s.substr(i, e - i);
    if (first.size() == 6 && e + 1 < s.size() && (s[e] == '-' || s[e] == ' ')) {
        size_t b = e + 1;
        size_t f = b;
        while (f < s.size() && Digit(s[f])) ++f;
        if (f - b == 7 && IsDate(first)) return f;
        return i;
    }
    if (first.size() == 13 && IsDate(first.substr(0, 6))) return e;
    return i;
}

std::string StarDigits(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (Digit(c)) c = '*';
    return out;
}

}  // namespace

std::string MaskPersonalNumbers(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        if (size_t e = HexBlockEnd(s, i); Hex(s[i]) && e > i) {
            out += "[hex block]";
            i = e;
            // Track data that began with a letter ("%B" of track 1): the rest goes too.
            if (i < s.size() && (s[i] == '=' || s[i] == '^')) {
                out += s[i];
                i = ValueEnd(s, i + 1);
            }
            continue;
        }
        if (!Digit(s[i])) {
            out += s[i++];
            continue;
        }
        if (size_t e = ResidentNumberEnd(s, i); e > i) {
            out += StarDigits(s.substr(i, e - i));
            i = e;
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
        if (digits.size() >= 20) {
            out += StarDigits(s.substr(i, e - i));
            i = e;
            continue;
        }
        size_t plain = i;
        while (plain < s.size() && Digit(s[plain])) ++plain;
        if (digits.size() < 13) {
            out.append(s.substr(i, plain - i));
            i = plain;
            continue;
        }
        out += digits.substr(0, 6) + std::string(digits.size() - 10, '*') + digits.substr(digits.size() - 4);
        i = e;
        bool separator = i < s.size() && (s[i] == '=' || s[i] == '^' ||
                                          (s[i] == 'D' && i + 1 < s.size() && Digit(s[i + 1])));
        if (separator) {
            out += s[i];
            i = ValueEnd(s, i + 1);
        }
    }
    return out;
}

}  // namespace text
