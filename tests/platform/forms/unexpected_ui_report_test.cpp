/*
 * Checks that forms::UnexpectedUi stays out of reach of std::exception handlers, and that
 * moriq_test::UnexpectedUiLine names the box behind a failure gtest could only call unknown. Both
 * tests work through forms::LastUnexpectedUiText(), which outlives the exception object, so the
 * table test empties it before each case.
 */
#include "tests/support/unexpected_ui_report.h"

#include <gtest/gtest.h>

#include "platform/forms/runtime.h"

namespace {

using testing::TestPartResult;

TEST(UnexpectedUiReport, TheSignalIsNoStandardExceptionAndKeepsItsText) {
    try {
        throw forms::UnexpectedUi("상자 하나");
    } catch (const std::exception&) {
        // This handler stands first so that deriving UnexpectedUi from std::exception would land
        // here and fail the test.
        FAIL() << "a handler for failed operations would take the test runtime's signal";
    } catch (const forms::UnexpectedUi& e) {
        EXPECT_STREQ(e.what(), "상자 하나");
        EXPECT_EQ(e.text(), "상자 하나");
    }
    // Read after the handler has ended: the text must survive the exception, since a reporter sees
    // only the failure result.
    EXPECT_EQ(forms::LastUnexpectedUiText(), "상자 하나");
}

TEST(UnexpectedUiReport, ALineOnlyForAnUnknownExceptionAfterASignal) {
    struct Case {
        TestPartResult::Type type;
        const char* summary;
        const char* raised;  // nullptr: no signal raised in the test
        const char* line;
    };
    // The first and third rows share a summary and differ only in the raised text, so the summary
    // alone must not produce a line.
    const Case cases[] = {
        {TestPartResult::kFatalFailure,
         "C++ exception with description \"Unknown C++ exception\" thrown in the test body.", "모달 폼 Frm_Card",
         "forms::UnexpectedUi: 모달 폼 Frm_Card"},
        {TestPartResult::kFatalFailure,
         "Expected: f() doesn't throw an exception.\n  Actual: it throws a non-std::exception.", "상자",
         "forms::UnexpectedUi: 상자"},
        {TestPartResult::kFatalFailure,
         "C++ exception with description \"Unknown C++ exception\" thrown in the test body.", nullptr, ""},
        {TestPartResult::kNonFatalFailure, "Expected equality of these values", "상자", ""},
        {TestPartResult::kSuccess, "Unknown C++ exception", "상자", ""},
    };
    for (const auto& c : cases) {
        forms::LastUnexpectedUiText().clear();
        // Constructing the object records its text; no throw is needed.
        if (c.raised) (void)forms::UnexpectedUi(c.raised);
        TestPartResult result(c.type, "x.cpp", 1, c.summary);
        EXPECT_EQ(moriq_test::UnexpectedUiLine(result), c.line) << c.summary;
    }
    // Leaves no text behind for a later failure to pick up.
    forms::LastUnexpectedUiText().clear();
}

}  // namespace
