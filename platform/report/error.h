#pragma once
// The report layer's errors, one table of numbers and texts:
//   report::Raise(report::kErrExport, "/tmp/day.xlsx: disk full");
// gives vb::Error{75, "Path/File access error (/tmp/day.xlsx: disk full)"}.
#include <string>

#include "platform/vb/error.h"

namespace report {

constexpr long kErrExport = 75;         // an export file could not be written
constexpr long kErrNoPages = 5;         // printing or exporting a report without pages
constexpr long kErrFormatEvent = 3000;  // an error inside a format event (its own text follows)

const char* ErrorText(long number);
[[noreturn]] void Raise(long number, const std::string& detail = {});

}  // namespace report
