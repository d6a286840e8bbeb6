#pragma once
// The error object of the language runtime: a failing operation throws
// vb::Error{number, description}; routines that report failure by result
// instead leave the error pending in the process-wide Err.
#include <stdexcept>
#include <string>

namespace vb {

struct Error : std::runtime_error {
    long number;
    std::string description;
    Error(long n, std::string d) : std::runtime_error(d), number(n), description(std::move(d)) {}
};

// Well-known numbers the code relies on.
constexpr long kErrOverflow = 6;
constexpr long kErrTypeMismatch = 13;
constexpr long kErrInvalidCall = 5;
constexpr long kErrSubscript = 9;
// E_FAIL as the data layer reports a general failure (the one that is retried).
constexpr long kErrGeneralFailure = -2147467259L;

struct ErrObject {
    long Number = 0;
    std::string Description;
    std::string Source;

    void Clear() {
        Number = 0;
        Description.clear();
        Source.clear();
    }
    // Leaves an error pending without throwing.
    void Set(long number, std::string description, std::string source = {}) {
        Number = number;
        Description = std::move(description);
        Source = std::move(source);
    }
    void Set(const Error& e) { Set(e.number, e.description); }
    [[noreturn]] void Raise(long number, std::string description) {
        Set(number, description);
        throw Error(number, std::move(description));
    }
    explicit operator bool() const { return Number != 0; }
};

// The runtime's own error texts, by number ("" for a number it does not know).
constexpr const char* ErrorText(long number) {
    switch (number) {
        case kErrInvalidCall: return "Invalid procedure call or argument";
        case kErrOverflow: return "Overflow";
        case kErrSubscript: return "Subscript out of range";
        case kErrTypeMismatch: return "Type mismatch";
        default: return "";
    }
}

// Throws one of the runtime's own errors with its standard description.
[[noreturn]] inline void ThrowRuntimeError(long number) {
    const char* text = ErrorText(number);
    throw Error(number, *text ? text : "Application-defined or object-defined error");
}

// The process-wide error object.
inline ErrObject Err;

}  // namespace vb
