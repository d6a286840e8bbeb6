#include "platform/forms/spread_numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace forms::cell_numbers {

namespace {

// The digits of a whole number's magnitude.
std::string Digits(double v) {
    char buf[24];
    const auto end = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(std::fabs(v))).ptr;
    return std::string(buf, end);
}

}  // namespace

namespace {

// Checks the sign, digits and one decimal point of s[0..n).
bool NumberShape(const char* s, size_t n) {
    if (n == 0) return false;
    size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    bool digits = false, dot = false;
    for (size_t k = i; k < n; ++k) {
        if (s[k] >= '0' && s[k] <= '9')
            digits = true;
        else if (s[k] == '.' && !dot)
            dot = true;
        else
            return false;
    }
    return digits;
}

}  // namespace

// Reads a number as a number cell takes it: an optional sign, digits and one
// decimal point; thousands separators and blanks are ignored; anything else
// (letters, exponents, hexadecimal) makes it no number.
Parsed ParseNumber(const std::string& text, bool percent, double& out) {
    // Most texts carry no separator: read in place.
    const bool plain = text.find_first_of(", \t") == std::string::npos;
    std::string stripped;
    if (!plain)
        for (char c : text)
            if (c != ',' && c != ' ' && c != '\t') stripped += c;
    const std::string& s = plain ? text : stripped;
    size_t n = s.size();
    if (percent && n > 0 && s[n - 1] == '%') --n;
    if (n == 0) return Parsed::Empty;
    if (!NumberShape(s.data(), n)) return Parsed::Bad;
    // strtod stops at a trailing "%".
    out = std::strtod(s.c_str(), nullptr);
    if (!std::isfinite(out)) return Parsed::Bad;
    return Parsed::Number;
}

double RoundTo(double v, int decimals) {
    double f = std::pow(10.0, decimals);
    double r = std::round(v * f) / f;
    return r == 0 ? 0 : r;  // no "-0"
}

void CanonicalInto(std::string& out, double v, int decimals) {
    if (!IsWhole(v)) {
        out = Canonical(v, decimals);
        return;
    }
    char buf[24];
    char* at = buf;
    if (v < 0) *at++ = '-';  // -0 reads "0"
    const auto end = std::to_chars(at, buf + sizeof buf, static_cast<long long>(std::fabs(v))).ptr;
    out.assign(buf, end);
}

// Plain digits with a "." and no trailing zeros.
std::string Canonical(double v, int decimals) {
    if (IsWhole(v)) return (v < 0 ? "-" : "") + Digits(v);  // -0 reads "0"
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", std::clamp(decimals, 0, 15), v);
    std::string s = buf;
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return s;
}

std::string Formatted(double v, int decimals, bool separator) {
    decimals = std::clamp(decimals, 0, 15);
    bool neg = false;
    std::string intPart, rest;
    if (IsWhole(v)) {
        // As printf writes it: "-0" keeps its sign.
        neg = std::signbit(v);
        intPart = Digits(v);
        if (decimals > 0) rest = "." + std::string(static_cast<size_t>(decimals), '0');
    } else {
        char buf[512];
        std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
        const std::string s = buf;
        neg = !s.empty() && s[0] == '-';
        const std::string digits = neg ? s.substr(1) : s;
        const size_t dot = digits.find('.');
        intPart = digits.substr(0, dot);
        rest = dot == std::string::npos ? "" : digits.substr(dot);
    }
    std::string out = neg ? "-" : "";
    out.reserve(intPart.size() + intPart.size() / 3 + rest.size() + 1);
    for (size_t i = 0; i < intPart.size(); ++i) {
        if (separator && i > 0 && (intPart.size() - i) % 3 == 0) out += ',';
        out += intPart[i];
    }
    return out + rest;
}

int WholeShownLength(std::string_view raw, int decimals, bool separator) {
    const bool neg = !raw.empty() && raw[0] == '-';
    const std::string_view digits = raw.substr(neg ? 1 : 0);
    const size_t n = digits.size();
    if (n == 0 || n > 15 || (digits[0] == '0' && n > 1)) return -1;
    for (char c : digits)
        if (c < '0' || c > '9') return -1;
    // As Formatted writes it: the sign ("-0" keeps it), the digits, a
    // separator between groups of three, the point and its zeros.
    decimals = std::clamp(decimals, 0, 15);
    const size_t length = (neg ? 1 : 0) + n + (separator ? (n - 1) / 3 : 0) +
                          (decimals > 0 ? static_cast<size_t>(decimals) + 1 : 0);
    return static_cast<int>(length);
}

}  // namespace forms::cell_numbers
