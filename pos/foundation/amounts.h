#pragma once
// An amount as the screens show it ("12,500", " -3,000 "): its number, the
// thousands separators and blanks aside; 0 for an empty or unreadable text.
//
//   AmountOf(TxtAmt.Text())   // 12500
#include <string>

#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"

inline double AmountOf(const std::string& text) { return vb::Val(vb::Trim(vb::Replace(text, ",", ""))); }
