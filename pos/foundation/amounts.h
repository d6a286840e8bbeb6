#pragma once
// An amount as the screens show it ("12,500", " -3,000 "): its number, the
// thousands separators and blanks aside; 0 for an empty or unreadable text.
//
//   AmountOf(TxtAmt.Text())   // 12500
//   WholeAmount(1234.5)       // 1235, as vb::Val(vb::Format(1234.5, "###0"))
//   GroupedAmount(-1234567)   // "-1,234,567", as vb::Format(-1234567, "#,##0")
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"

inline double AmountOf(const std::string& text) {
    // What the screens show most: blanks, a sign, digits and separators. Up
    // to 15 digits the number is read here, exactly as the road below reads
    // it; anything else takes that road.
    std::size_t i = 0, end = text.size();
    while (i < end && text[i] == ' ') ++i;
    while (end > i && text[end - 1] == ' ') --end;
    bool negative = false;
    if (i < end && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    double value = 0;
    int digits = 0;
    for (; i < end; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (++digits > 15) break;
            value = value * 10 + (c - '0');
        } else if (c != ',') {
            break;
        }
    }
    if (i == end && digits > 0) return negative ? -value : value;
    return vb::Val(vb::Trim(vb::Replace(text, ",", "")));
}

// The value rounded to a whole number as vb::Val(vb::Format(value, "###0"))
// gives it. A whole number below 1e15 is its own 15-digit text: it comes back
// as it is (a negative zero as 0), without the texts in between.
inline double WholeAmount(double value) {
    if (std::fabs(value) < 1e15 && value == std::trunc(value)) return value + 0.0;
    return vb::Val(vb::Format(value, "###0"));
}

// A whole amount as vb::Format(amount, "#,##0") shows it: the digits grouped
// by thousands, "-" before a negative amount.
inline std::string GroupedAmount(std::int32_t amount) {
    const bool negative = amount < 0;
    std::uint32_t magnitude = negative ? 0u - static_cast<std::uint32_t>(amount) : static_cast<std::uint32_t>(amount);
    char buf[16];
    char* at = buf + sizeof buf;
    int digits = 0;
    do {
        if (digits > 0 && digits % 3 == 0) *--at = ',';
        *--at = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
        ++digits;
    } while (magnitude > 0);
    if (negative) *--at = '-';
    return std::string(at, static_cast<std::size_t>(buf + sizeof buf - at));
}
