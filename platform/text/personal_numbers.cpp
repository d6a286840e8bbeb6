#include "platform/text/personal_numbers.h"

#include <cctype>
#include <cstring>
#include <ctime>
#include <strings.h>

namespace text {
namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }
bool Hex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
bool Alnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

int Two(std::string_view s, size_t at) { return (s[at] - '0') * 10 + (s[at + 1] - '0'); }

size_t DigitsEnd(std::string_view s, size_t i) {
    while (i < s.size() && Digit(s[i])) ++i;
    return i;
}

// Six digits YYMMDD that name a day of the calendar (29 February in every year
// divisible by four: the century is not told apart, the safe side).
bool IsDate(std::string_view yymmdd) {
    const int yy = Two(yymmdd, 0), mm = Two(yymmdd, 2), dd = Two(yymmdd, 4);
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (mm < 1 || mm > 12 || dd < 1 || dd > kDays[mm - 1]) return false;
    return !(mm == 2 && dd == 29 && yy % 4 != 0);
}

// The two last digits of this year, by the machine's clock.
int ThisYearInCentury() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    return (tm.tm_year + 1900) % 100;
}

// A birth date and sex digit a resident number can hold: the sex digits 3, 4,
// 7 and 8 are births from 2000 on, so their year has come already.
bool CanBeResidentNumber(std::string_view yymmdd, char sexDigit) {
    if (!IsDate(yymmdd)) return false;
    const bool from2000 = sexDigit == '3' || sexDigit == '4' || sexDigit == '7' || sexDigit == '8';
    return !from2000 || Two(yymmdd, 0) <= ThisYearInCentury();
}

// Where the value that track data sits in ends.
size_t ValueEnd(std::string_view s, size_t i) {
    auto end = [](char c) {
        return c == '\'' || c == '"' || c == ',' || c == ')' || c == ']' || c == '\r' || c == '\n';
    };
    while (i < s.size() && !end(s[i])) ++i;
    return i;
}

bool TrackSeparatorAt(std::string_view s, size_t i) {
    return i < s.size() && (s[i] == '=' || s[i] == '^' || (s[i] == 'D' && i + 1 < s.size() && Digit(s[i + 1])));
}

// A standalone hex block at i holding a letter: its end, else i.
size_t HexBlockEnd(std::string_view s, size_t i) {
    if (!Hex(s[i]) || (i > 0 && Alnum(s[i - 1]))) return i;
    size_t e = i;
    bool letter = false;
    while (e < s.size() && Hex(s[e])) letter |= !Digit(s[e++]);
    if (!letter || e - i < 16 || (e < s.size() && Alnum(s[e]))) return i;
    return e;
}

// A resident registration number at the digit run starting at i: its end, else i.
size_t ResidentNumberEnd(std::string_view s, size_t i) {
    const size_t e = DigitsEnd(s, i);
    const std::string_view first = s.substr(i, e - i);
    if (first.size() == 6 && e + 1 < s.size() && (s[e] == '-' || s[e] == ' ')) {
        const size_t f = DigitsEnd(s, e + 1);
        return f - (e + 1) == 7 && CanBeResidentNumber(first, s[e + 1]) ? f : i;
    }
    return first.size() == 13 && CanBeResidentNumber(first.substr(0, 6), first[6]) ? e : i;
}

// The length of a phone number's first group (area or mobile code) at a run of
// digits, 0 when the run does not start like one.
size_t PhonePrefixLength(std::string_view run) {
    if (run.size() < 2 || run[0] != '0') return 0;
    if (run[1] == '2') return 2;
    if (run.size() < 3) return 0;
    if (run[1] == '1' && std::strchr("016789", run[2])) return 3;
    if (run[1] >= '3' && run[1] <= '6' && run[2] >= '1' && run[2] <= '5') return 3;
    return run[1] == '7' && run[2] == '0' ? 3 : 0;
}

// A phone number standing alone at the digit run starting at i: its end, else
// i. The first group is copied by the caller; `prefix` answers its length.
size_t PhoneNumberEnd(std::string_view s, size_t i, size_t& prefix) {
    if (i > 0 && Alnum(s[i - 1])) return i;
    const size_t runEnd = DigitsEnd(s, i);
    prefix = PhonePrefixLength(s.substr(i, runEnd - i));
    if (prefix == 0) return i;
    size_t end = i;
    size_t k = i + prefix;
    const bool firstDash = k == runEnd && k < s.size() && s[k] == '-';
    if (firstDash) ++k;
    const size_t middleEnd = DigitsEnd(s, k);
    const size_t middle = middleEnd - k;
    if (middle >= 3 && middle <= 4 && middleEnd + 1 < s.size() && s[middleEnd] == '-') {
        const size_t lastEnd = DigitsEnd(s, middleEnd + 1);
        if (lastEnd - (middleEnd + 1) == 4) end = lastEnd;
    } else if (middle >= 7 && middle <= 8) {
        end = middleEnd;
    }
    if (end == i) return i;
    const bool alone = end == s.size() || (!Alnum(s[end]) && !(s[end] == '-' && end + 1 < s.size() && Digit(s[end + 1])));
    return alone ? end : i;
}

std::string StarDigits(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (Digit(c)) c = '*';
    return out;
}

// A run of digits at i; with `grouped`, groups joined by single blanks or
// dashes count as one run (as card numbers are written).
struct DigitRun {
    std::string digits;
    size_t end;
};

DigitRun RunAt(std::string_view s, size_t i, bool grouped) {
    DigitRun r{{}, i};
    while (r.end < s.size()) {
        if (Digit(s[r.end])) {
            r.digits += s[r.end++];
        } else if (grouped && (s[r.end] == ' ' || s[r.end] == '-') && r.end + 1 < s.size() && Digit(s[r.end + 1]) &&
                   r.digits.size() < 19) {
            ++r.end;
        } else {
            break;
        }
    }
    return r;
}

// The procedure-call arguments named as card fields, masked in place.
std::string MaskCardFields(std::string_view s, std::span<const CardField> fields) {
    std::string out(s);
    for (const CardField& field : fields) {
        const std::string call = "exec " + std::string(field.procedure);
        for (size_t at = 0; at < out.size();) {
            size_t found = std::string::npos;
            for (size_t p = at; p + call.size() <= out.size(); ++p)
                if (strncasecmp(out.c_str() + p, call.c_str(), call.size()) == 0 &&
                    (p + call.size() == out.size() || !Alnum(out[p + call.size()]))) {
                    found = p;
                    break;
                }
            if (found == std::string::npos) break;
            size_t p = found + call.size();
            for (int n = 1; p < out.size(); ++n) {
                while (p < out.size() && (out[p] == ' ' || out[p] == '\t')) ++p;
                const bool quoted = p < out.size() && out[p] == '\'';
                size_t b = quoted ? p + 1 : p, e = b;
                if (quoted) {
                    // A doubled apostrophe is one inside the text.
                    while (e < out.size() && (out[e] != '\'' || (e + 1 < out.size() && out[e + 1] == '\'')))
                        e += out[e] == '\'' ? 2 : 1;
                } else {
                    while (e < out.size() && out[e] != ',' && out[e] != ';' && out[e] != '\n') ++e;
                }
                if (n == field.argument) {
                    const std::string masked = MaskCardField(out.substr(b, e - b));
                    out.replace(b, e - b, masked);
                    e = b + masked.size();
                }
                p = quoted && e < out.size() ? e + 1 : e;
                while (p < out.size() && (out[p] == ' ' || out[p] == '\t')) ++p;
                if (p >= out.size() || out[p] != ',') break;
                ++p;
            }
            at = p;
        }
    }
    return out;
}

}  // namespace

bool LuhnValid(std::string_view digits) {
    if (digits.empty()) return false;
    int sum = 0;
    bool twice = false;
    for (size_t k = digits.size(); k-- > 0;) {
        if (!Digit(digits[k])) return false;
        int d = digits[k] - '0';
        if (twice && (d *= 2) > 9) d -= 9;
        sum += d;
        twice = !twice;
    }
    return sum % 10 == 0;
}

std::string MaskCardField(std::string_view value) {
    std::string number;
    for (char c : value.substr(0, value.find('=')))
        if (c != ';' && c != '?' && c != ' ') number += c;
    const size_t keep = number.size() > 4 ? 4 : 0;
    return std::string(number.size() - keep, '*') + number.substr(number.size() - keep);
}

std::string MaskPersonalNumbers(std::string_view text, std::span<const CardField> cardFields, BareCardNumbers bare) {
    if (cardFields.empty()) return MaskPersonalNumbers(text, bare);
    return MaskPersonalNumbers(MaskCardFields(text, cardFields), bare);
}

std::string MaskPersonalNumbers(std::string_view s, BareCardNumbers bare) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        if (size_t e = HexBlockEnd(s, i); e > i) {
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
        size_t prefix = 0;
        if (size_t e = PhoneNumberEnd(s, i, prefix); e > i) {
            out.append(s.substr(i, prefix));
            out += StarDigits(s.substr(i + prefix, e - i - prefix));
            i = e;
            continue;
        }
        // A card number, track data or a long run: as written in groups, else
        // the plain run alone.
        bool masked = false;
        for (bool grouped : {true, false}) {
            const DigitRun r = RunAt(s, i, grouped);
            const size_t n = r.digits.size();
            if (n >= 20) {
                out += StarDigits(s.substr(i, r.end - i));
                i = r.end;
                masked = true;
                break;
            }
            const bool track = TrackSeparatorAt(s, r.end);
            // A goods code or barcode has 13 digits: with Keep, only a run of that
            // length passes as one; a longer Luhn-valid run is a card number
            // wherever it stands (a card typed into the barcode box).
            const bool bareCard = (bare == BareCardNumbers::Mask || n > 13) && LuhnValid(r.digits);
            if (n < 13 || !(track || bareCard)) continue;
            out += r.digits.substr(0, 6) + std::string(n - 10, '*') + r.digits.substr(n - 4);
            i = r.end;
            if (track) {
                out += s[i];
                i = ValueEnd(s, i + 1);
            }
            masked = true;
            break;
        }
        if (masked) continue;
        const size_t plain = DigitsEnd(s, i);
        out.append(s.substr(i, plain - i));
        i = plain;
    }
    return out;
}

}  // namespace text
