#include "platform/forms/spread_numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace forms::cell_numbers {

// Reads a number as a number cell takes it: an optional sign, digits and one
// decimal point; thousands separators and blanks are ignored; anything else
// (letters, exponents, hexadecimal) makes it no number.
Parsed ParseNumber(const std::string& text, bool percent, double& out) {
    std::string s;
    for (char c : text)
        if (c != ',' && c != ' ' && c != '\t') s += c;
    if (percent && !s.empty() && s.back() == '%') s.pop_back();
    if (s.empty()) return Parsed::Empty;
    size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    bool digits = false, dot = false;
    for (size_t k = i; k < s.size(); ++k) {
        if (s[k] >= '0' && s[k] <= '9')
            digits = true;
        else if (s[k] == '.' && !dot)
            dot = true;
        else
            return Parsed::Bad;
    }
    if (!digits) return Parsed::Bad;
    out = std::strtod(s.c_str(), nullptr);
    if (!std::isfinite(out)) return Parsed::Bad;
    return Parsed::Number;
}

double RoundTo(double v, int decimals) {
    double f = std::pow(10.0, decimals);
    double r = std::round(v * f) / f;
    return r == 0 ? 0 : r;  // no "-0"
}

// Plain digits with a "." and no trailing zeros.
std::string Canonical(double v, int decimals) {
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
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", std::clamp(decimals, 0, 15), v);
    std::string s = buf;
    if (!separator) return s;
    bool neg = !s.empty() && s[0] == '-';
    std::string digits = neg ? s.substr(1) : s;
    size_t dot = digits.find('.');
    std::string intPart = digits.substr(0, dot);
    std::string rest = dot == std::string::npos ? "" : digits.substr(dot);
    std::string grouped;
    int count = 0;
    for (auto it = intPart.rbegin(); it != intPart.rend(); ++it) {
        if (count > 0 && count % 3 == 0) grouped.insert(grouped.begin(), ',');
        grouped.insert(grouped.begin(), *it);
        ++count;
    }
    return (neg ? "-" : "") + grouped + rest;
}

bool IsNumeric(CellType t) { return t == CellType::Number || t == CellType::Percent; }

}  // namespace forms::cell_numbers
