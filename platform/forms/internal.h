#pragma once
// Pieces the form runtime shares among its own files; screens never include
// this header.
#include "platform/forms/form.h"

namespace forms {

// 'a'..'z' to upper case; every other character as it is (access keys,
// typing into a drop-down list).
inline char32_t UpperAscii(char32_t c) { return (c >= U'a' && c <= U'z') ? c - 32 : c; }

}  // namespace forms
