// The library as its callers see it: the exported names, the time stamps and the
// trace.

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "tests/paylib/loopback_host.h"
#include "tests/paylib/ztbdll_loader.h"

namespace {

// The names a caller may bind: the 32 exports of the table.
const std::set<std::string> kExportTable = {
    "DataProcess",      "DataProcess1",       "QUDADataProcess",    "FDataProcess",
    "KDataProcess",     "ADataProcess",       "ZTBDataProcess",     "wDataProcess",
    "NCDataProcess",    "SSL_DataProcess",    "SSL_ZTBDataProcess", "SSL_ZTBDataProcPos",
    "EDISendDataProcess", "EDIRecvDataProcess", "OpenConnection",   "CloseConnection",
    "ReadCommBlock",    "WriteCommBlock",     "ReadComm",           "VBReadComm",
    "VBWriteCommBlock", "Hcdcv",              "Check_LRC",          "DesEncrypt",
    "DesDecrypt",       "TripleDesEncrypt",   "TripleDesDecrypt",   "PinEncrypt",
    "PinDecrypt",       "MakePinBlock",       "cryptCard",          "GetTimeVal"};

// Internal seams exported for the library's own tests only; no caller binds them.
const std::set<std::string> kTestSeams = {"ZTB_TestSetTimeouts", "SetSerialMessageHook",
                                           "ZTB_TestSetComPortDevice"};

std::string RunCommand(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string output;
    if (!pipe) return output;
    char buffer[4096];
    std::size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe.get())) > 0) output.append(buffer, got);
    return output;
}

TEST(LibraryFrame, ExportsTheTableAndNothingElse) {
    ASSERT_EQ(kExportTable.size(), 32u);
    // Every name of the table binds.
    for (const std::string& name : kExportTable) {
        EXPECT_NE(dlsym(ztbtest::Library(), name.c_str()), nullptr) << name;
    }
    // The dynamic symbol table holds no other function or object of the library (of
    // any kind: no C++ template instance or unique static that the standard headers
    // would export).
    const std::string listing =
        RunCommand(std::string("nm -D --defined-only --format=posix '") + ZTBDLL_PATH + "'");
    ASSERT_FALSE(listing.empty()) << "nm is not available";
    std::size_t start = 0;
    while (start < listing.size()) {
        const std::size_t end = listing.find('\n', start);
        const std::string line = listing.substr(start, end - start);
        start = end == std::string::npos ? listing.size() : end + 1;
        const std::string name = line.substr(0, line.find(' '));
        if (name.empty() || name == "_init" || name == "_fini") continue;
        EXPECT_TRUE(kExportTable.count(name) == 1 || kTestSeams.count(name) == 1)
            << "unexpected export: " << name;
    }
}

static std::time_t PreciseSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec;
}

TEST(LibraryFrame, GetTimeValGivesThePartsOfTheTimeStamp) {
    auto get_time_val = ZTB_BIND(GetTimeVal);
    ASSERT_NE(get_time_val, nullptr);
    struct Case {
        int32_t kind;
        std::size_t length;
        const char* format;  // strftime format of the same part; empty for kind 2
    };
    const Case cases[] = {{0, 4, "%m%d"}, {1, 6, "%H%M%S"}, {2, 6, ""},
                          {3, 4, "%Y"},   {4, 6, "%Y%m"},   {5, 10, "%m%d%H%M%S"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Retry once when the second changed between the two readings.
        for (int attempt = 0; attempt < 2; ++attempt) {
            char output[16];
            std::memset(output, '#', sizeof output);
            // The same clock the library reads: time() follows the kernel's
            // coarse clock, which can still show the last second for a few
            // milliseconds after the precise one turned.
            const std::time_t before = PreciseSeconds();
            EXPECT_EQ(get_time_val(output, c.kind), 1);
            const std::time_t after = PreciseSeconds();
            if (before != after && attempt == 0) continue;
            for (std::size_t i = 0; i < c.length; ++i) EXPECT_TRUE(isdigit(output[i])) << output;
            EXPECT_EQ(output[c.length], '#') << "no terminating zero";
            std::string expected;
            if (c.kind == 2) {
                // The last three digits of the seconds count, then the milliseconds.
                char seconds[32];
                std::snprintf(seconds, sizeof seconds, "%020lld", static_cast<long long>(before));
                expected = std::string(seconds + 17, 3);
                EXPECT_EQ(std::string(output, 3), expected);
            } else {
                std::tm local{};
                localtime_r(&before, &local);
                char text[32];
                std::strftime(text, sizeof text, c.format, &local);
                EXPECT_EQ(std::string(output, c.length), text);
            }
            break;
        }
    }
    // Any other kind writes nothing and still answers 1.
    for (int32_t kind : {-1, 6, 7, 100}) {
        char output[16];
        std::memset(output, '#', sizeof output);
        EXPECT_EQ(get_time_val(output, kind), 1);
        EXPECT_EQ(std::string(output, sizeof output), std::string(sizeof output, '#'));
    }
}

TEST(LibraryFrame, TraceGoesToStderrOnlyWhenEnabled) {
    auto exchange = ZTB_BIND(ADataProcess);
    ASSERT_NE(exchange, nullptr);
    ztbtest::RefusingPort refusing;
    char reply[1025];

    unsetenv("ZTB_TRACE");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(exchange("127.0.0.1", refusing.Port(), "R", reply), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

    setenv("ZTB_TRACE", "1", 1);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(exchange("127.0.0.1", refusing.Port(), "R", reply), 0);
    const std::string trace = ::testing::internal::GetCapturedStderr();
    unsetenv("ZTB_TRACE");
    EXPECT_NE(trace.find(")connection fail(111)\n"), std::string::npos) << trace;
}

}  // namespace
