/*
 * Prints the runtime's own text after a failed test part, when GoogleTest's summary says that an
 * unknown exception ended it. The text sits in one variable of the forms runtime; it is emptied as
 * each test starts, so a failure can't be given the words of an earlier test.
 */
#include "tests/support/unexpected_ui_report.h"

#include <cstdio>

#include "platform/forms/runtime.h"

namespace moriq_test {

std::string UnexpectedUiLine(const testing::TestPartResult& result) {
    if (!result.failed()) return {};
    const std::string summary = result.summary();
    if (summary.find("Unknown C++ exception") == std::string::npos &&
        summary.find("non-std::exception") == std::string::npos)
        return {};
    const std::string& text = forms::LastUnexpectedUiText();
    if (text.empty()) return {};
    return "forms::UnexpectedUi: " + text;
}

void UnexpectedUiReport::OnTestStart(const testing::TestInfo&) { forms::LastUnexpectedUiText().clear(); }

void UnexpectedUiReport::OnTestPartResult(const testing::TestPartResult& result) {
    const std::string line = UnexpectedUiLine(result);
    if (line.empty()) return;
    std::printf("%s\n", line.c_str());
    // Flushed at once, so the line survives if the process dies before stdout is written out.
    std::fflush(stdout);
}

namespace {

// Registered before main() runs the tests; GoogleTest owns it from here.
const bool registered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new UnexpectedUiReport);
    return true;
}();

}  // namespace

}  // namespace moriq_test
