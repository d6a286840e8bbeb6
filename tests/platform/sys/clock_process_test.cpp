/*
 * Exercises the clock, the command line, the program folder and the ending of the program. The
 * fixed time, the elapsed-time source, the program folder and the end hook are overrides that stay
 * in force for the whole process, so the tests that set them take them back, or later tests would
 * read them. Real time cannot be predicted, so it is checked by taking a reading before and after
 * the call and asking that the result lies between.
 */
#include "platform/sys/clock.h"
#include "platform/sys/process.h"
#include "tests/platform/sys/helpers.h"

#include <gtest/gtest.h>

#include <ctime>
#include <vector>

namespace {

// std::tm counts years from 1900 and months from 0, hence the two additions. A time_t holds whole
// seconds here, so the millisecond is 0.
vb::Date ToDate(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return vb::Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, 0};
}

TEST(SysClockTest, FixedAndRealNow) {
    const vb::Date fixed{2009, 1, 1, 0, 59, 30, 0};
    sys::SetFixedNow(fixed);
    EXPECT_EQ(sys::Now(), fixed);
    EXPECT_EQ(sys::Now(), fixed);  // it does not move

    sys::ClearFixedNow();
    const std::time_t before = std::time(nullptr);
    const vb::Date now = sys::Now();
    const std::time_t after = std::time(nullptr);
    // A second may tick over between the readings, so an exact comparison would fail now and then;
    // the two bounds allow for it.
    EXPECT_GE(now, ToDate(before));
    EXPECT_LE(now, ToDate(after));
    EXPECT_EQ(now.millisecond, 0);
}

TEST(SysClockTest, LocalTimeZoneCounts) {
    // Shifting the instant by nine hours and splitting it as UTC gives the expected wall-clock
    // time without consulting TZ, so the expectation does not depend on the setting under test.
    auto utcPlus9 = [](std::time_t t) {
        t += 9 * 3600;
        std::tm tm{};
        gmtime_r(&t, &tm);
        return vb::Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, 0};
    };
    vb::Date seoul, low, high;
    {
        sys_test::ScopedEnv tz("TZ", "KST-9");  // POSIX form: UTC+9, no time-zone database needed
        // The C library keeps the zone it has read; this makes it take up the changed TZ.
        tzset();
        low = utcPlus9(std::time(nullptr));
        seoul = sys::Now();
        high = utcPlus9(std::time(nullptr));
    }
    // The block has ended and ScopedEnv has put the old TZ back, so the library must read it once
    // more.
    tzset();
    EXPECT_GE(seoul, low);
    EXPECT_LE(seoul, high);
}

// A wait measured on the elapsed-time clock ends after its length even when
// "now" is fixed (tests) or the wall clock passes midnight.
TEST(SysClockTest, ElapsedSecondsMoveOnWhenNowIsFixed) {
    sys::SetFixedNow(vb::Date{2024, 1, 5, 23, 59, 59, 0});
    const double a = sys::ElapsedSeconds();
    timespec pause{0, 20'000'000};
    nanosleep(&pause, nullptr);
    const double b = sys::ElapsedSeconds();
    // The pause is 20 ms; the lower bound leaves room for a coarse clock, the upper one for a busy
    // machine.
    EXPECT_GE(b - a, 0.015);
    EXPECT_LT(b - a, 5.0);
    sys::ClearFixedNow();

    double fake = 86399.0;  // a source that moves half a second per reading
    sys::SetElapsedSecondsSource([&] { return fake += 0.5; });
    const double start = sys::ElapsedSeconds();
    int readings = 0;
    while (sys::ElapsedSeconds() < start + 2) ++readings;
    // start is 86399.5; the loop reads 86400.0, 86400.5 and 86401.0, and the fourth reading,
    // 86401.5, ends it. The count passes 86400, the seconds of a day, without falling back to 0.
    EXPECT_EQ(readings, 3);
    // The source refers to the local variable fake, so it must be gone before the test returns.
    sys::SetElapsedSecondsSource({});
    EXPECT_GE(sys::ElapsedSeconds(), b);  // back on the real clock
}

TEST(SysCommandTest, ArgumentsAfterTheProgramName) {
    struct Case {
        std::vector<const char*> argv;
        const char* want;
    } cases[] = {
        {{"Moriq_POS"}, ""},
        {{"Moriq_POS", "Tovla_Run_Probe"}, "Tovla_Run_Probe"},
        {{"Moriq_POS", "a", "b c", ""}, "a b c "},
    };
    for (const Case& c : cases) {
        sys::SetCommandLine(static_cast<int>(c.argv.size()), c.argv.data());
        EXPECT_EQ(sys::Command(), c.want);
    }
    sys::SetCommand("tovla_run_probe");
    EXPECT_EQ(sys::Command(), "tovla_run_probe");
}

TEST(SysProgramFolderTest, ExecutableFolderOrOverride) {
    const auto exe = std::filesystem::canonical("/proc/self/exe");
    EXPECT_EQ(sys::ProgramFolder(), exe.parent_path());
    EXPECT_TRUE(std::filesystem::exists(sys::ProgramFolder() / exe.filename()));

    sys_test::TempDir dir;
    sys::SetProgramFolder(dir.path());
    EXPECT_EQ(sys::ProgramFolder(), dir.path());
    sys::ClearProgramFolder();
    EXPECT_EQ(sys::ProgramFolder(), exe.parent_path());
}

TEST(SysEndProgramTest, TestHookThrowsPastOrdinaryHandlers) {
    auto previous = sys::SetEndProgramHook(sys::ThrowProgramEnd);
    EXPECT_FALSE(previous);
    int code = -1;
    try {
        // ProgramEnd must stay outside the std::exception family, or this inner handler would
        // swallow it.
        try {
            sys::EndProgram(3);
        } catch (const std::exception&) {
            ADD_FAILURE() << "an ordinary handler caught the end of the program";
        }
    } catch (const sys::ProgramEnd& end) {
        code = end.exitCode;
    }
    EXPECT_EQ(code, 3);
    sys::SetEndProgramHook(nullptr);
}

TEST(SysEndProgramDeathTest, EndsTheProcess) {
    // EXPECT_EXIT runs its statement in a child process, so the hook set in the second check does
    // not reach this one.
    EXPECT_EXIT(sys::EndProgram(4), ::testing::ExitedWithCode(4), "");
    // A hook that returns does not keep the program alive.
    EXPECT_EXIT(
        {
            sys::SetEndProgramHook([](int) {});
            sys::EndProgram(5);
        },
        ::testing::ExitedWithCode(5), "");
}

}  // namespace
