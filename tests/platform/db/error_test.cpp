// The data layer's table of error numbers and texts: every number it raises
// by itself has a text, and Raise carries both.
#include <gtest/gtest.h>

#include <string>

#include "platform/db/error.h"

namespace db {
namespace {

// Pairs an error number with the exact text expected for it, so covering a further number takes
// one more row in the table below.
struct Case {
    long number;
    const char* text;
};

TEST(DbErrorTest, RaiseThrowsTheNumberWithTheTextOfTheTable) {
    const Case cases[] = {
        {kErrInvalidUseOfNull, "Invalid use of Null"},
        {kErrObjectClosed, "Operation is not allowed when the object is closed."},
        {kErrObjectOpen, "Operation is not allowed when the object is open."},
        {kErrProviderNotFound, "Provider cannot be found. It may not be properly installed."},
        {kErrInvalidArgument,
         "Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another."},
        {kErrNoCurrentRecord,
         "Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a "
         "current record."},
        {kErrItemNotFound, "Item cannot be found in the collection corresponding to the requested name or ordinal."},
        {kErrConnectionUnusable,
         "The connection cannot be used to perform this operation. It is either closed or invalid in this "
         "context."},
    };
    for (const Case& c : cases) {
        // The trace adds the number to a failure message; without it a mismatch inside the loop
        // would not tell which row broke.
        SCOPED_TRACE(c.number);
        try {
            Raise(c.number);
            // FAIL only returns from the test function and throws nothing, so the catch below
            // cannot swallow it; the remaining rows are then not run.
            FAIL() << "no error raised";
        } catch (const Error& e) {
            EXPECT_EQ(e.number, c.number);
            EXPECT_EQ(e.description, c.text);
            // what() gives a C string, so it needs the content comparison of EXPECT_STREQ;
            // EXPECT_EQ would compare two pointers.
            EXPECT_STREQ(e.what(), c.text);
        }
    }
}

TEST(DbErrorTest, AMalformedConnectionStringIsAnArgumentErrorNamingTheFault) {
    try {
        // The caller passes only the fault; the fixed prefix and the argument error number come
        // from the function.
        RaiseMalformedConnectionString("missing '='");
        FAIL() << "no error raised";
    } catch (const Error& e) {
        EXPECT_EQ(e.number, kErrInvalidArgument);
        EXPECT_EQ(e.description, "Invalid connection string: missing '='");
    }
}

}  // namespace
}  // namespace db
