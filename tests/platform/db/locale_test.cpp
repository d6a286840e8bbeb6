// Numbers cross the data layer with "." as decimal sign whatever locale the
// process runs in: the window system sets the user's locale, and in one whose
// decimal sign is "," the C library's number functions would read "1.5" as 1
// and write 1.5 as "1,5".
#include <sql.h>
#include <sqlext.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/db/odbc.h"
#include "platform/db/value.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "tests/support/temp_dir.h"

namespace {

// Builds a German locale (decimal sign ",") into `dir` and puts it in force;
// false when this machine has no locale sources to build it from.
bool UseCommaDecimalLocale(const std::filesystem::path& dir) {
    const std::string out = (dir / "de_DE.UTF-8").string();
    const std::string cmd = "localedef -i de_DE -f UTF-8 '" + out + "' >/dev/null 2>&1";
    (void)std::system(cmd.c_str());
    if (!std::filesystem::exists(out)) return false;
    setenv("LOCPATH", dir.c_str(), 1);
    return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
}

TEST(DbLocale, NumbersReadAndWriteWithADotUnderACommaLocale) {
    test_support::TempDir dir;
    if (!UseCommaDecimalLocale(dir.path())) GTEST_SKIP() << "no locale sources (package locales) to build de_DE";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5") << "the comma locale is not in force";

    EXPECT_EQ(db::Value(1.5).Text(), "1.5");
    EXPECT_EQ(db::Value(-1234.25).Text(), "-1234.25");
    EXPECT_DOUBLE_EQ(db::Value("1.5").Number(), 1.5);
    EXPECT_DOUBLE_EQ(db::Value("1,234.5").Number(), 1234.5);
    EXPECT_EQ(db::OdbcFieldValue(SQL_DECIMAL, 4, 19, "15000.5000"), db::Value(15000.5));
    EXPECT_EQ(db::OdbcFieldValue(SQL_DOUBLE, 0, 15, "2.25"), db::Value(2.25));
    EXPECT_DOUBLE_EQ(vb::Val("1.5"), 1.5);
    EXPECT_EQ(vb::CStr(0.5), "0.5");
    EXPECT_EQ(vb::Format(1234.5, "#,##0.00"), "1,234.50");

    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
}

}  // namespace
