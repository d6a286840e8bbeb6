// The form runtime's table of error numbers and texts.
#include <gtest/gtest.h>

#include "platform/forms/error.h"

namespace forms {
namespace {

// Walks number and text pairs and requires Raise to throw a vb::Error carrying both; a throw of
// another type escapes the catch and fails the test.
TEST(FormsErrorTest, RaiseThrowsTheNumberWithTheTextOfTheTable) {
    struct Case {
        long number;
        const char* text;
    } const cases[] = {
        {kErrInvalidCall, "Invalid procedure call or argument"},
        {kErrInvalidPropertyValue, "Invalid property value"},
        {kErrTextReadOnly, "'Text' property is read-only"},
        {kErrAlreadyShown, "Form already displayed; can't show modally"},
        {kErrModelessOverModal, "Can't show non-modal form when modal form is displayed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        try {
            Raise(c.number);
            // Reached only when Raise returns; FAIL then returns from the test body, so the
            // remaining cases are skipped.
            FAIL() << "no error raised";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number, c.number);
            EXPECT_EQ(e.description, c.text);
        }
    }
}

}  // namespace
}  // namespace forms
