#include "platform/vb/format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/vb/numbers.h"

namespace vb {
namespace {

// A number as decimal digits: the whole part without leading zeros ("" for
// zero) and the fraction part with exactly the requested number of places.
struct Decimal {
    bool negative = false;
    std::string whole;
    std::string fraction;
};

// Rounds |value| to `places` decimals, half away from zero, working on its
// 15-significant-digit decimal form so that 1.005 counts as the 1.005 it was
// typed as.
Decimal ToDecimal(double value, size_t places) {
    Decimal d;
    d.negative = value < 0;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    const std::string sci(buf, res.ptr);  // d.dddddddddddddde[+-]XX
    const size_t e = sci.find('e');
    std::string digits = sci.substr(0, 1) + sci.substr(2, e - 2);  // 15 digits
    const int exponent = std::stoi(sci.substr(e + 1));
    // Position of the decimal point within `digits` (may be <= 0 or past the end).
    long point = exponent + 1;
    if (point < 0) {
        digits.insert(0, static_cast<size_t>(-point), '0');
        point = 0;
    }
    if (static_cast<long>(digits.size()) < point) digits.append(static_cast<size_t>(point) - digits.size(), '0');
    const size_t keep = static_cast<size_t>(point) + places;
    if (digits.size() > keep) {
        const bool up = digits[keep] >= '5';
        digits.resize(keep);
        if (up) {
            size_t i = keep;
            while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
            if (i == 0) {
                digits.insert(0, 1, '1');
                ++point;
            } else {
                ++digits[i - 1];
            }
        }
    } else {
        digits.append(keep - digits.size(), '0');
    }
    d.whole = digits.substr(0, static_cast<size_t>(point));
    d.fraction = digits.substr(static_cast<size_t>(point));
    const size_t nz = d.whole.find_first_not_of('0');
    d.whole = nz == std::string::npos ? std::string() : d.whole.substr(nz);
    if (d.whole.empty() && d.fraction.find_first_not_of('0') == std::string::npos) d.negative = false;
    return d;
}

bool IsPlace(char c) { return c == '0' || c == '#'; }

}  // namespace

std::string Format(double value, std::string_view pattern) {
    if (pattern.empty() || !std::isfinite(value)) return CStr(value);
    const size_t dot = pattern.find('.');
    const std::string_view wholePat = pattern.substr(0, dot);
    const std::string_view fracPat = dot == std::string_view::npos ? std::string_view() : pattern.substr(dot + 1);

    // Whole part: the places, the minimum digits (from the leftmost "0" on)
    // and whether "," groups; the characters other than places and "," are literals.
    size_t places = 0, minDigits = 0;
    bool grouping = false, seenPlace = false;
    for (char c : wholePat) {
        if (IsPlace(c)) {
            ++places;
            if (c == '0' && minDigits == 0)
                minDigits = 1;
            else if (minDigits > 0)
                ++minDigits;
            seenPlace = true;
        } else if (c == ',' && seenPlace) {
            grouping = true;
        }
    }
    size_t fracPlaces = 0;
    for (char c : fracPat) fracPlaces += IsPlace(c) ? 1 : 0;

    const Decimal d = ToDecimal(value, fracPlaces);
    std::string whole = d.whole;
    if (whole.size() < minDigits) whole.insert(0, minDigits - whole.size(), '0');

    // Units of the whole part from the right, each a digit with the thousands
    // separator that follows it.
    std::vector<std::string> units;
    for (size_t i = 0; i < whole.size(); ++i) {
        std::string u(1, whole[whole.size() - 1 - i]);
        if (grouping && i > 0 && i % 3 == 0) u += ',';
        units.push_back(std::move(u));
    }
    // Fill the whole-part pattern from the right.
    std::string wholeOut;
    size_t next = 0, placesLeft = places;
    for (size_t k = wholePat.size(); k-- > 0;) {
        const char c = wholePat[k];
        if (IsPlace(c)) {
            --placesLeft;
            std::string taken;
            if (placesLeft == 0) {  // the first place takes every digit left over
                for (; next < units.size(); ++next) taken.insert(0, units[next]);
            } else if (next < units.size()) {
                taken = units[next++];
            }
            wholeOut.insert(0, taken);
        } else if (c != ',' || places == 0) {  // "," among places only groups
            wholeOut.insert(0, 1, c);
        }
    }
    if (places == 0) {  // no places: the digits stand in front of the decimal sign
        std::string digitsText;
        for (const auto& u : units) digitsText.insert(0, u);
        wholeOut += digitsText;
    }

    std::string out = d.negative ? "-" : "";
    out += wholeOut;
    if (dot != std::string_view::npos) {
        out += '.';
        // Fraction: "0" always prints its digit; "#" only when a non-zero digit
        // remains at or after it.
        size_t i = 0;
        for (char c : fracPat) {
            if (!IsPlace(c)) {
                out += c;
                continue;
            }
            const bool rest = d.fraction.find_first_not_of('0', i) != std::string::npos;
            if (c == '0' || rest) out += d.fraction[i];
            ++i;
        }
    }
    return out;
}

std::string Format(std::string_view text, std::string_view pattern) {
    if (text.empty() || !IsNumeric(text)) return std::string(text);
    return Format(CDbl(text), pattern);
}

std::string Format(const Date& t, std::string_view pattern) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    auto isLetter = [&](char c) { return lower(c) >= 'a' && lower(c) <= 'z'; };
    // One or two digits by the token's length ("d" = 5, "dd" = 05).
    auto number = [](int v, size_t width) {
        char b[16];
        std::snprintf(b, sizeof b, "%0*d", static_cast<int>(width), v);
        return std::string(b);
    };
    std::string out;
    bool seenHours = false, wroteMinutes = false;
    size_t i = 0;
    while (i < pattern.size()) {
        const char c = lower(pattern[i]);
        size_t run = 1;
        while (i + run < pattern.size() && lower(pattern[i + run]) == c) ++run;
        const size_t width = run >= 2 ? 2 : 1;
        switch (c) {
            case 'y':
                if (run >= 4) {
                    out += number(t.year, 4);
                    run = 4;
                } else if (run >= 2) {
                    out += number(t.year % 100, 2);
                    run = 2;
                } else {
                    out += pattern[i];  // day of the year: not used, printed as it stands
                }
                break;
            case 'm': {
                run = width;
                bool minutes = seenHours && !wroteMinutes;
                if (!minutes) {  // "mm:ss": minutes in front of seconds
                    size_t k = i + run;
                    while (k < pattern.size() && !isLetter(pattern[k])) ++k;
                    minutes = k < pattern.size() && lower(pattern[k]) == 's';
                }
                if (minutes) wroteMinutes = true;
                out += number(minutes ? t.minute : t.month, width);
                break;
            }
            case 'd':
                run = width;
                out += number(t.day, width);
                seenHours = false;
                break;
            case 'h':
                run = width;
                out += number(t.hour, width);
                seenHours = true;
                wroteMinutes = false;
                break;
            case 'n':
                run = width;
                out += number(t.minute, width);
                break;
            case 's':
                run = width;
                out += number(t.second, width);
                break;
            default:
                out += pattern[i];
                run = 1;
                break;
        }
        i += run;
    }
    return out;
}

}  // namespace vb
