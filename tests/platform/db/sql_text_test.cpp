/*
 * Checks that db::SqlText doubles each apostrophe in a string and hands back the other characters,
 * double quotes, wildcards and Korean text included, unchanged; an empty string stays empty.
 */
#include "platform/db/sql_text.h"

#include <gtest/gtest.h>

namespace {

TEST(DbSqlText, DoublesEveryApostropheAndNothingElse) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"O'Neil", "O''Neil"},
        {"''", "''''"},
        {"'", "''"},
        {"plain text 123", "plain text 123"},
        {"", ""},
        {"홍길동's \"shop\" 100%_[x]; --", "홍길동''s \"shop\" 100%_[x]; --"},
        {"x'; drop table t; --", "x''; drop table t; --"},
    };
    for (const Case& c : cases) EXPECT_EQ(db::SqlText(c.in), c.out) << c.in;
}

}  // namespace
