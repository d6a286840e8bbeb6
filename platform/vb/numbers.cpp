#include "platform/vb/numbers.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>

#include "platform/vb/error.h"

namespace vb {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsExponentMark(char c) { return c == 'e' || c == 'E' || c == 'd' || c == 'D'; }

// Converts a plain number text ([-]digits[.digits][e[+-]digits], no '+', no
// separators) with the C++ parser, which ignores the process locale (the form
// runtime may set one with another decimal sign). Error 6 on overflow; an
// underflow reads as 0.
double ToDouble(const std::string& plain) {
    double v = 0;
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), v);
    (void)end;
    if (ec == std::errc::result_out_of_range) {
        // from_chars reports too large and too small with the same code and leaves v alone, so the
        // exponent's sign tells them apart: "1e-400" gives 0, "1e400" raises error 6.
        const size_t e = plain.find('e');
        if (e != std::string::npos && e + 1 < plain.size() && plain[e + 1] == '-') return 0;
        ThrowRuntimeError(kErrOverflow);
    }
    if (ec != std::errc()) return 0;
    return v;
}

// Reads a whole text as a number by the IsNumeric rules; nothing when it is not one.
std::optional<std::string> PlainNumber(std::string_view s) {
    size_t i = 0;
    const size_t n = s.size();
    auto blank = [&](size_t k) { return s[k] == ' ' || s[k] == '\t'; };
    while (i < n && blank(i)) ++i;
    std::string plain;
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        // A leading plus is dropped because from_chars refuses one.
        if (s[i] == '-') plain += '-';
        ++i;
    }
    size_t digits = 0;
    // A comma counts only after a digit and before the point, and group sizes are not checked:
    // "1,2,3" reads 123, ",5" is no number.
    for (; i < n && (IsDigit(s[i]) || (s[i] == ',' && digits > 0)); ++i)
        if (s[i] != ',') {
            plain += s[i];
            ++digits;
        }
    if (i < n && s[i] == '.') {
        plain += '.';
        for (++i; i < n && IsDigit(s[i]); ++i) {
            plain += s[i];
            ++digits;
        }
    }
    // Digits on both sides of the point are counted together, so ".5" and "5." pass while "." and
    // "-" do not.
    if (digits == 0) return std::nullopt;
    if (i < n && IsExponentMark(s[i])) {
        plain += 'e';
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) plain += s[i++];
        size_t expDigits = 0;
        for (; i < n && IsDigit(s[i]); ++i, ++expDigits) plain += s[i];
        if (expDigits == 0) return std::nullopt;
    }
    while (i < n && blank(i)) ++i;
    if (i != n) return std::nullopt;
    return plain;
}

double CheckedRoundHalfEven(double x, double lo, double hi) {
    // nearbyint rounds to even in the default rounding mode, which nothing in
    // the program changes.
    const double r = std::nearbyint(x);
    // The range is tested after rounding and before the callers' casts, which would be undefined
    // outside it. For CInt, 32767.4 passes as 32767, 32767.5 becomes 32768 and raises error 6, and
    // -32768.5 passes as -32768.
    if (!(r >= lo && r <= hi)) ThrowRuntimeError(kErrOverflow);  // NaN included
    return r;
}

}  // namespace

double Val(std::string_view s) {
    std::string t;
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\n') t += c;
    size_t i = 0;
    std::string plain;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        if (t[i] == '-') plain += '-';
        ++i;
    }
    size_t digits = 0;
    for (; i < t.size() && IsDigit(t[i]); ++i, ++digits) plain += t[i];
    if (i < t.size() && t[i] == '.') {
        plain += '.';
        for (++i; i < t.size() && IsDigit(t[i]); ++i, ++digits) plain += t[i];
    }
    if (digits == 0) return 0;
    if (i < t.size() && IsExponentMark(t[i])) {
        size_t k = i + 1;
        std::string exponent = "e";
        if (k < t.size() && (t[k] == '+' || t[k] == '-')) exponent += t[k++];
        const size_t first = k;
        for (; k < t.size() && IsDigit(t[k]); ++k) exponent += t[k];
        // The exponent is added only once a digit was seen, so "12e+" still reads 12; PlainNumber
        // rejects that text.
        if (k > first) plain += exponent;
    }
    return ToDouble(plain);
}

bool IsNumeric(std::string_view s) {
    const auto plain = PlainNumber(s);
    if (!plain) return false;
    // Converting as well makes "1e999" false, so a text that passes here can go to CDbl without an
    // error.
    try {
        ToDouble(*plain);
    } catch (const Error&) {
        return false;
    }
    return true;
}

double CDbl(std::string_view s) {
    const auto plain = PlainNumber(s);
    if (!plain) ThrowRuntimeError(kErrTypeMismatch);
    return ToDouble(*plain);
}

std::int16_t CInt(double x) { return static_cast<std::int16_t>(CheckedRoundHalfEven(x, -32768.0, 32767.0)); }
std::int16_t CInt(std::string_view s) { return CInt(CDbl(s)); }

std::int32_t CLng(double x) { return static_cast<std::int32_t>(CheckedRoundHalfEven(x, -2147483648.0, 2147483647.0)); }
std::int32_t CLng(std::string_view s) { return CLng(CDbl(s)); }

double Round(double x, int digits) {
    if (digits < 0 || digits > 15) ThrowRuntimeError(kErrInvalidCall);
    if (digits == 0) return std::nearbyint(x) + 0.0;  // + 0.0 turns -0 into 0
    const double scale = std::pow(10.0, digits);
    const double scaled = x * scale;
    // When scaling overflows, x is too large to have decimal places, so it comes back as it is.
    if (!std::isfinite(scaled)) return x;
    return std::nearbyint(scaled) / scale + 0.0;
}

double Fix(double x) { return std::trunc(x) + 0.0; }
double Int(double x) { return std::floor(x) + 0.0; }
double Abs(double x) { return std::fabs(x); }

std::string CStr(double x) {
    // Catches -0 too, which to_chars would print as "-0".
    if (x == 0) return "0";
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    // Fifteen digits hide binary noise: 0.1 + 0.2 prints as "0.3".
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 15);
    if (ec != std::errc()) return "0";
    std::string r(buf, end);
    const size_t e = r.find('e');
    if (e != std::string::npos) r[e] = 'E';
    return r;
}

}  // namespace vb
