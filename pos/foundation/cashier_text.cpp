/*
 * Chooses the text shown for a failure: a description with Hangul outside quotes passes through
 * unchanged, and any other is logged and replaced by a message picked from the error number.
 * ForTheCashier makes that decision by walking the UTF-8 text; both CashierText forms and
 * UnderHeading rely on it. Nothing is kept between calls.
 */
#include "pos/foundation/cashier_text.h"

#include "platform/db/error.h"
#include "platform/printer/errors.h"
#include "platform/sys/debug_output.h"
#include "platform/vb/error.h"
#include "pos/foundation/foundation_messages.h"

namespace foundation {
namespace {

// The code point of the UTF-8 sequence at `i` (its length in `length`).
char32_t CodePointAt(const std::string& s, size_t i, size_t& length) {
    const auto b = static_cast<unsigned char>(s[i]);
    length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    // A sequence cut off by the end of the text counts as one byte, which keeps the reads inside
    // the string and the caller's loop moving.
    if (i + length > s.size()) {
        length = 1;
        return b;
    }
    if (length == 1) return b;
    // The mask keeps the lead byte's payload bits. For EA B0 80 the length is 3 and the mask 0x0F:
    // 0xA, then 0x2B0, then 0xAC00, the first Hangul syllable.
    char32_t c = b & (0xFF >> (length + 1));
    for (size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return c;
}

// The common dialog's "Cancel was selected." (cdlCancel).
constexpr long kErrCancelSelected = 32755;
// The runtime's "Path/File access error": a file or folder that could not be
// written or read (an export's file among them).
constexpr long kErrPathFileAccess = 75;

// Precomposed syllables, then the standalone compatibility letters such as ㄱ.
bool Hangul(char32_t c) { return (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x3131 && c <= 0x318E); }

bool DatabaseNumber(long number) {
    switch (number) {
        case db::kErrGeneralFailure:
        case db::kErrErrorsInCommand:
        case db::kErrNoSuchTable:
        case db::kErrTimeout:
        case db::kErrCanceled:
        case db::kErrIntegrityViolation:
        case db::kErrCantConvertValue:
        case db::kErrAuthenticationFailed:
        case db::kErrInvalidUseOfNull:
        case db::kErrInvalidArgument:
        case db::kErrNoCurrentRecord:
        case db::kErrItemNotFound:
        case db::kErrObjectClosed:
        case db::kErrObjectOpen:
        case db::kErrProviderNotFound:
        case db::kErrConnectionUnusable: return true;
        default: return false;
    }
}

}  // namespace

// Quoted names do not count: "no such table '상품'" is technical although it holds Hangul. An empty
// text is technical too.
bool ForTheCashier(const std::string& description) {
    char quote = 0;
    for (size_t i = 0, length = 1; i < description.size(); i += length) {
        const char32_t c = CodePointAt(description, i, length);
        if (quote) {
            // Only the mark that opened the quote closes it, so an apostrophe inside double quotes
            // is plain content.
            if (c == static_cast<char32_t>(quote)) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = static_cast<char>(c);
        } else if (Hangul(c)) {
            return true;
        }
    }
    return false;
}

std::string CashierText(const std::string& description, long number) {
    if (ForTheCashier(description)) return description;
    sys::DebugOutput("error " + std::to_string(number) + ": " + description);
    switch (number) {
        case vb::kErrOverflow: return foundation_text::kNumberTooLarge;
        case vb::kErrTypeMismatch: return foundation_text::kNotANumber;
        case db::kErrGeneralFailure: return foundation_text::kDatabaseUnavailable;
        case db::kErrTimeout:
        case db::kErrCanceled: return foundation_text::kDatabaseTimeout;
        case kErrCancelSelected: return foundation_text::kCancelSelected;
        case kErrPathFileAccess: return foundation_text::kFileFailed;
        case printer::kErrPrinter:
        case printer::kErrNoPrinter: return foundation_text::kPrinterFailed;
        default: break;
    }
    const std::string numbered =
        number != 0 ? " (" + std::string(foundation_text::kErrorNumber) + std::to_string(number) + ")" : "";
    // The data layer raises its own numbers or a driver's (negative); any
    // other is the runtime's, a device's or a file's.
    const bool database = DatabaseNumber(number) || number < 0;
    return (database ? foundation_text::kDatabaseFailed : foundation_text::kWorkFailed) + numbered;
}

std::string CashierText(const std::exception& e) {
    if (const auto* error = dynamic_cast<const vb::Error*>(&e)) return CashierText(error->description, error->number);
    // Any other exception goes in under the default number 0, so a technical one gets the general
    // failure text without a number.
    return CashierText(e.what());
}

std::string UnderHeading(const std::string& heading, const std::exception& e) {
    const auto* error = dynamic_cast<const vb::Error*>(&e);
    const std::string description = error ? error->description : std::string(e.what());
    // CashierText returns its input unchanged for a cashier's description, so a difference marks a
    // technical one; the call also does the logging.
    if (CashierText(description, error ? error->number : 0) != description) return heading;
    return heading + "\n(" + description + ")";
}

}  // namespace foundation
