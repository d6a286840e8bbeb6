/*
 * Turns a report error number into its text, adds any detail in brackets, and throws both as
 * vb::Error; an unlisted number gets a general text.
 */
#include "platform/report/error.h"

namespace report {

const char* ErrorText(long number) {
    switch (number) {
        case kErrExport: return "Path/File access error";
        case kErrNoPages: return "The report has no pages";
        case kErrFormatEvent: return "Report format event failed";
        default: return "Report error";
    }
}

void Raise(long number, const std::string& detail) {
    std::string text = ErrorText(number);
    if (!detail.empty()) text += " (" + detail + ")";
    throw vb::Error(number, text);
}

}  // namespace report
