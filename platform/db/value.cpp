#include "platform/db/value.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "platform/db/error.h"

namespace db {

bool IsTextType(DataType type) {
    switch (type) {
    case adChar: case adWChar: case adVarChar: case adVarWChar:
    case adLongVarChar: case adLongVarWChar:
        return true;
    default:
        return false;
    }
}

bool IsNumberType(DataType type) {
    switch (type) {
    case adSmallInt: case adInteger: case adSingle: case adDouble: case adCurrency:
    case adBoolean: case adDecimal: case adTinyInt: case adBigInt: case adNumeric:
        return true;
    default:
        return false;
    }
}

namespace {

[[noreturn]] void InvalidUseOfNull() { throw Error(kErrInvalidUseOfNull, "Invalid use of Null"); }
[[noreturn]] void TypeMismatch() { throw Error(vb::kErrTypeMismatch, "Type mismatch"); }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Reads text as the runtime's numeric conversion does: optional blanks
// around, a sign, digits with thousands commas before the decimal point, a
// fraction, an exponent. Anything else does not convert.
bool ParseNumber(std::string_view s, double& out) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    std::string clean;
    size_t i = b;
    if (i < e && (s[i] == '+' || s[i] == '-')) clean += s[i++];
    bool digits = false;
    for (; i < e && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == ','); ++i) {
        if (s[i] == ',') {
            if (!digits) return false;
            continue;
        }
        digits = true;
        clean += s[i];
    }
    if (i < e && s[i] == '.') {
        clean += s[i++];
        for (; i < e && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
            digits = true;
            clean += s[i];
        }
    }
    if (!digits) return false;
    if (i < e && (s[i] == 'e' || s[i] == 'E')) {
        clean += s[i++];
        if (i < e && (s[i] == '+' || s[i] == '-')) clean += s[i++];
        bool expDigits = false;
        for (; i < e && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
            expDigits = true;
            clean += s[i];
        }
        if (!expDigits) return false;
    }
    if (i != e) return false;
    char* end = nullptr;
    out = std::strtod(clean.c_str(), &end);
    return end == clean.c_str() + clean.size() && std::isfinite(out);
}

}  // namespace

std::string NumberText(double d) {
    if (d == 0) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15G", d);
    std::string s = buf;
    // %G keeps the exponent's sign and at least two digits, as wanted; strip
    // a trailing ".0..." that %G may leave before an exponent.
    size_t ePos = s.find('E');
    std::string mant = ePos == std::string::npos ? s : s.substr(0, ePos);
    std::string exp = ePos == std::string::npos ? "" : s.substr(ePos);
    if (mant.find('.') != std::string::npos) {
        while (!mant.empty() && mant.back() == '0') mant.pop_back();
        if (!mant.empty() && mant.back() == '.') mant.pop_back();
    }
    return mant + exp;
}

std::string Value::Text() const {
    switch (kind()) {
    case Kind::Null: InvalidUseOfNull();
    case Kind::Text: return std::get<std::string>(v_);
    case Kind::Integer: return std::to_string(std::get<std::int64_t>(v_));
    case Kind::Double: return NumberText(std::get<double>(v_));
    }
    return {};
}

std::string Value::TextOrEmpty() const { return IsNull() ? std::string() : Text(); }

double Value::Number() const {
    switch (kind()) {
    case Kind::Null: InvalidUseOfNull();
    case Kind::Text: {
        double d = 0;
        if (!ParseNumber(std::get<std::string>(v_), d)) TypeMismatch();
        return d;
    }
    case Kind::Integer: return static_cast<double>(std::get<std::int64_t>(v_));
    case Kind::Double: return std::get<double>(v_);
    }
    return 0;
}

double Value::NumberOrZero() const { return IsNull() ? 0.0 : Number(); }

std::ostream& operator<<(std::ostream& out, const Value& v) {
    switch (v.kind()) {
    case Value::Kind::Null: return out << "Null";
    case Value::Kind::Text: return out << '"' << v.Text() << '"';
    case Value::Kind::Integer: return out << v.Text();
    case Value::Kind::Double: return out << v.Text() << " (double)";
    }
    return out;
}

}  // namespace db
