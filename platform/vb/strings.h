#pragma once
// Text functions of the language runtime on UTF-8 text. Lengths and positions
// count characters (code points), never bytes, so Korean text measures as the
// cashier sees it; positions are 1-based as in the business code. Widths in
// code-page-949 bytes are platform/text's business, not these functions'.
//
// Bad arguments raise vb::Error 5 (a negative length, a start below 1), as
// the original runtime does.
#include <string>
#include <string_view>
#include <vector>

namespace vb {

// Remove blanks (the space character only, not tabs) at the start, the end or both.
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);
std::string Trim(std::string_view s);

// Upper or lower case of the ASCII letters; every other character stays.
std::string UCase(std::string_view s);
std::string LCase(std::string_view s);

// Number of characters.
long Len(std::string_view s);

// The first / last `length` characters (the whole text when it is shorter).
std::string Left(std::string_view s, long length);
std::string Right(std::string_view s, long length);

// Characters from 1-based `start` to the end, or `length` of them; a start
// past the end gives "".
std::string Mid(std::string_view s, long start);
std::string Mid(std::string_view s, long start, long length);

// 1-based character position of `find` in `s`, searching from `start`
// (default 1); 0 when not found or when `s` is empty. An empty `find` is
// found at `start`.
long InStr(std::string_view s, std::string_view find);
long InStr(long start, std::string_view s, std::string_view find);

// Every occurrence of `find` replaced, left to right; an empty `find` changes nothing.
std::string Replace(std::string_view s, std::string_view find, std::string_view with);

// Parts of `s` between the delimiters. As in the original runtime, an empty
// text gives NO parts (an empty list), and an empty delimiter gives the whole
// text as one part. Reach the parts with Item() to get error 9 instead of
// undefined behaviour when a part is missing.
std::vector<std::string> Split(std::string_view s, std::string_view delimiter);
std::string Join(const std::vector<std::string>& parts, std::string_view delimiter);

// Element `index` (0-based) of a list; vb::Error 9 "Subscript out of range"
// when the list has no such element.
const std::string& Item(const std::vector<std::string>& parts, long index);

// `n` blanks; `n` copies of the first character of `ch` (the String function).
std::string Space(long n);
std::string StrDup(long n, std::string_view ch);

// The character of an ASCII code (0-127), and the code of the first character
// of a text (the code point for a non-ASCII character). Error 5 for a code
// outside ASCII or an empty text.
std::string Chr(long code);
long Asc(std::string_view s);

}  // namespace vb
