#pragma once
// The printer object's errors, raised as vb::Error by number:
//   printer::Raise(printer::kErrPrinter, "SEWOO WTP-150: the queue refused the job");
// gives vb::Error{482, "Printer error (SEWOO WTP-150: the queue refused the job)"}.
#include <string>

namespace printer {

// The numbers the language runtime gives its printer object's errors.
constexpr long kErrInvalidPropertyValue = 380;  // a font size of 0 or below, ...
constexpr long kErrPrinter = 482;               // the device or its backend failed
constexpr long kErrNoPrinter = 484;             // no printer to print on

// The standard text of one of the numbers above.
const char* ErrorText(long number);

// Throws vb::Error{number, ErrorText(number)}, with `detail` in parentheses
// behind the text when it is not empty.
[[noreturn]] void Raise(long number, const std::string& detail = {});

}  // namespace printer
