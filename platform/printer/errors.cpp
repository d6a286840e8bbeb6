/*
 * Looks an error number up in a fixed table and throws it as a vb::Error; a number that is not in
 * the table gets the text "Printer error" but is still thrown under its own number.
 */
#include "platform/printer/errors.h"

#include "platform/vb/error.h"

namespace printer {

namespace {

struct ErrorEntry {
    long number;
    const char* text;
};

constexpr ErrorEntry kErrors[] = {
    {kErrInvalidPropertyValue, "Invalid property value"},
    {kErrPrinter, "Printer error"},
    {kErrNoPrinter,
     "Problem getting printer information from the system. Make sure the printer is set up "
     "correctly."},
};

}  // namespace

const char* ErrorText(long number) {
    for (const auto& e : kErrors)
        if (e.number == number) return e.text;
    return "Printer error";
}

void Raise(long number, const std::string& detail) {
    std::string text = ErrorText(number);
    if (!detail.empty()) text += " (" + detail + ")";
    throw vb::Error(number, text);
}

}  // namespace printer
