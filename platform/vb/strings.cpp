/*
 * Cuts, searches and measures UTF-8 text by turning character counts into byte offsets. NextChar
 * alone decides where a character ends; Len, ByteOffset, InStr, StrDup and Asc all step with it,
 * so they agree even on broken text. Left, Right and Mid ask ByteOffset for their cutting points,
 * while trimming, case changes, Replace and Split work on the bytes directly. Results are new
 * strings, except for Item, which hands out a reference into the caller's list.
 */
#include "platform/vb/strings.h"

#include "platform/vb/error.h"

namespace vb {
namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Byte position after the character that starts at `pos`. A byte that does
// not start a well-formed sequence counts as one character of its own, so
// broken text still measures and cuts without reading past its end.
size_t NextChar(std::string_view s, size_t pos) {
    const auto b = static_cast<unsigned char>(s[pos]);
    // Stays 1 for ASCII, for stray continuation bytes and for C0, C1 and F5 upward, which start no
    // valid sequence.
    size_t n = 1;
    if (b >= 0xF0 && b <= 0xF4)
        n = 4;
    else if (b >= 0xE0)
        n = (b < 0xF0) ? 3 : 1;
    else if (b >= 0xC2)
        n = 2;
    // A sequence cut off by the end is counted byte by byte: "한" is ED 95 9C, and without its last
    // byte Len gives 2.
    if (pos + n > s.size()) return pos + 1;
    for (size_t i = 1; i < n; ++i)
        if (!IsContinuation(s[pos + i])) return pos + 1;
    return pos + n;
}

// Byte offset of the character with 0-based index `chars` (the size when past the end).
size_t ByteOffset(std::string_view s, long chars) {
    size_t pos = 0;
    for (; chars > 0 && pos < s.size(); --chars) pos = NextChar(s, pos);
    return pos;
}

void RequireNotNegative(long n) {
    if (n < 0) ThrowRuntimeError(kErrInvalidCall);
}

}  // namespace

std::string LTrim(std::string_view s) {
    const size_t b = s.find_first_not_of(' ');
    return b == std::string_view::npos ? std::string() : std::string(s.substr(b));
}

std::string RTrim(std::string_view s) {
    const size_t e = s.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

std::string Trim(std::string_view s) { return LTrim(RTrim(s)); }

std::string UCase(std::string_view s) {
    std::string r(s);
    // Bytes of multi-byte characters are all 0x80 or higher, so this loop cannot touch part of a
    // Korean character.
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

std::string LCase(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

long Len(std::string_view s) {
    long n = 0;
    for (size_t pos = 0; pos < s.size(); pos = NextChar(s, pos)) ++n;
    return n;
}

std::string Left(std::string_view s, long length) {
    RequireNotNegative(length);
    return std::string(s.substr(0, ByteOffset(s, length)));
}

std::string Right(std::string_view s, long length) {
    RequireNotNegative(length);
    const long total = Len(s);
    // Also keeps total - length above zero for the line below. For "가나다" and length 2, one
    // character is skipped and "나다" remains.
    if (length >= total) return std::string(s);
    return std::string(s.substr(ByteOffset(s, total - length)));
}

std::string Mid(std::string_view s, long start) {
    if (start < 1) ThrowRuntimeError(kErrInvalidCall);
    // ByteOffset stops at the size, where substr gives ""; a larger offset would make substr
    // throw.
    return std::string(s.substr(ByteOffset(s, start - 1)));
}

std::string Mid(std::string_view s, long start, long length) {
    if (start < 1) ThrowRuntimeError(kErrInvalidCall);
    RequireNotNegative(length);
    // The length is counted from the cut text, not added to start, so a very large length cannot
    // overflow.
    const std::string_view rest = s.substr(ByteOffset(s, start - 1));
    return std::string(rest.substr(0, ByteOffset(rest, length)));
}

long InStr(std::string_view s, std::string_view find) { return InStr(1, s, find); }

long InStr(long start, std::string_view s, std::string_view find) {
    if (start < 1) ThrowRuntimeError(kErrInvalidCall);
    if (s.empty()) return 0;
    // Walk character by character from the start, so a match is only taken
    // where a character begins.
    long index = 1;
    size_t pos = 0;
    for (; index < start && pos < s.size(); ++index) pos = NextChar(s, pos);
    // Comes before the test for an empty find, so InStr(4, "abc", "") is 0 while InStr(3, "abc",
    // "") is 3.
    if (pos >= s.size()) return 0;  // start past the end
    if (find.empty()) return start;
    // pos and index must advance together; the result counts from the start of s, not from start:
    // InStr(3, "abcabc", "a") is 4.
    for (; pos < s.size(); pos = NextChar(s, pos), ++index)
        if (s.compare(pos, find.size(), find) == 0) return index;
    return 0;
}

std::string Replace(std::string_view s, std::string_view find, std::string_view with) {
    // An empty find would match at pos forever without moving on.
    if (find.empty()) return std::string(s);
    std::string r;
    size_t pos = 0;
    // The search resumes behind the hit in s, so inserted text is not searched again: replacing
    // "aa" by "b" in "aaa" gives "ba".
    for (size_t hit; (hit = s.find(find, pos)) != std::string_view::npos; pos = hit + find.size()) {
        r.append(s.substr(pos, hit - pos));
        r.append(with);
    }
    r.append(s.substr(pos));
    return r;
}

std::vector<std::string> Split(std::string_view s, std::string_view delimiter) {
    std::vector<std::string> parts;
    if (s.empty()) return parts;
    if (delimiter.empty()) {
        parts.emplace_back(s);
        return parts;
    }
    size_t pos = 0;
    for (size_t hit; (hit = s.find(delimiter, pos)) != std::string_view::npos; pos = hit + delimiter.size())
        parts.emplace_back(s.substr(pos, hit - pos));
    // The rest is added even when empty, so "a,b," split at "," gives three parts.
    parts.emplace_back(s.substr(pos));
    return parts;
}

std::string Join(const std::vector<std::string>& parts, std::string_view delimiter) {
    std::string r;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) r.append(delimiter);
        r.append(parts[i]);
    }
    return r;
}

// The reference is good only while the list lives unchanged; copy the text when the list is a
// temporary.
const std::string& Item(const std::vector<std::string>& parts, long index) {
    if (index < 0 || static_cast<size_t>(index) >= parts.size()) ThrowRuntimeError(kErrSubscript);
    return parts[static_cast<size_t>(index)];
}

std::string Space(long n) {
    RequireNotNegative(n);
    return std::string(static_cast<size_t>(n), ' ');
}

std::string StrDup(long n, std::string_view ch) {
    // Must precede the cast to size_t below, which would turn a negative count into a huge one.
    RequireNotNegative(n);
    if (ch.empty()) ThrowRuntimeError(kErrInvalidCall);
    const std::string_view one = ch.substr(0, NextChar(ch, 0));
    std::string r;
    r.reserve(one.size() * static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) r.append(one);
    return r;
}

std::string Chr(long code) {
    if (code < 0 || code > 127) ThrowRuntimeError(kErrInvalidCall);
    return std::string(1, static_cast<char>(code));
}

long Asc(std::string_view s) {
    if (s.empty()) ThrowRuntimeError(kErrInvalidCall);
    const size_t n = NextChar(s, 0);
    const auto b = static_cast<unsigned char>(s[0]);
    if (n == 1) return b;
    // The mask strips the length bits from the lead byte, and each further byte adds six bits. For
    // "한", ED leaves 0xD, 95 makes it 0x355 and 9C makes it 0xD55C.
    long cp = b & (0x7F >> n);
    for (size_t i = 1; i < n; ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    return cp;
}

}  // namespace vb
