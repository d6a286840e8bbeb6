// Every export ends within its limit whatever the host or the file does: a host that
// never reads a large request, a host whose accept queue is full, a FIFO given as the
// EDI file. Each ends with the export's own error text.

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/paylib/loopback_host.h"
#include "tests/paylib/stuck_hosts.h"
#include "tests/paylib/ztbdll_loader.h"

namespace ztbtest {
namespace {

using Clock = std::chrono::steady_clock;

// A limit, with room for a busy machine under the sanitizers (still far below the
// minutes an unbounded wait takes).
constexpr auto kWithinTheLimit = std::chrono::milliseconds(8 * kHostWaitMs);

// Each test runs with the library's waits shortened to kHostWaitMs, and kWithinTheLimit is eight
// times that same value, so the elapsed-time checks follow the wait the library was really given.
// Changing the wait in SetUp alone would break that link.
class BoundedWaits : public ::testing::Test {
protected:
    void SetUp() override { SetLibraryWaits(kHostWaitMs, kRetryPauseMs); }

    // The error contract shared by these exports: result 0, the error text at the start of the
    // reply buffer, and nothing changed from the text's length on, so a terminating zero after the
    // text would fail too.
    static void ExpectError(int32_t result, const ReplyBuffer& reply, const std::string& text) {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(reply.Reply(text.size()), text);
        EXPECT_TRUE(reply.Untouched(text.size()));
    }
};

TEST_F(BoundedWaits, ALargeRequestToAHostThatNeverReadsEndsWithHostSendError) {
    // 16 MiB is meant to exceed what the socket buffers on both ends take in, so the send has to
    // block once the host stops reading. A short request would fit in the buffers and the send
    // would succeed.
    const std::string request(16 * 1024 * 1024, 'R');
    struct Case {
        const char* name;
        int32_t (*run)(int32_t port, const char* request, char* reply);
    };
    // Lambdas without captures convert to plain function pointers, which lets exports with
    // different parameter lists share one table. The 10 given to KDataProcess does not shorten the
    // error text: all 15 characters of "Host Send Error" are expected.
    const std::vector<Case> cases = {
        {"DataProcess1",
         [](int32_t p, const char* q, char* r) { return ZTB_BIND(DataProcess1)("127.0.0.1", p, q, r); }},
        {"KDataProcess",
         [](int32_t p, const char* q, char* r) { return ZTB_BIND(KDataProcess)("127.0.0.1", p, q, r, 10); }},
        {"ADataProcess",
         [](int32_t p, const char* q, char* r) { return ZTB_BIND(ADataProcess)("127.0.0.1", p, q, r); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NeverReadingHost host;
        ReplyBuffer reply;
        // The clock starts after the host is set up, so only the export's own time counts.
        const auto start = Clock::now();
        ExpectError(c.run(host.Port(), request.c_str(), reply.data()), reply, "Host Send Error");
        EXPECT_LT(Clock::now() - start, kWithinTheLimit);
    }
}

TEST_F(BoundedWaits, AConnectToAHostWhoseQueueIsFullEndsWithinTheLimit) {
    struct Case {
        const char* name;
        int32_t (*run)(int32_t port, char* reply);
        // The expected text differs per row because the SSL exports put "SSL_" before theirs.
        std::string text;
    };
    const std::vector<Case> cases = {
        {"DataProcess", [](int32_t p, char* r) { return ZTB_BIND(DataProcess)("127.0.0.1", p, "\x02R\x03", r); },
         "Open Socket Error"},
        {"DataProcess1", [](int32_t p, char* r) { return ZTB_BIND(DataProcess1)("127.0.0.1", p, "R", r); },
         "Open Socket Error"},
        {"KDataProcess", [](int32_t p, char* r) { return ZTB_BIND(KDataProcess)("127.0.0.1", p, "R", r, 4); },
         "Open Socket Error"},
        {"SSL_DataProcess", [](int32_t p, char* r) { return ZTB_BIND(SSL_DataProcess)("127.0.0.1", p, "R", r); },
         "SSL_Open Socket Error"},
        {"SSL_ZTBDataProcess",
         [](int32_t p, char* r) { return ZTB_BIND(SSL_ZTBDataProcess)("127.0.0.1", p, "\x02R\x03", r); },
         "SSL_Open Socket Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QueueFullHost host;
        // Without a full queue the connect would succeed and the case would test something else.
        // The ASSERT ends the whole test, not just this case.
        ASSERT_TRUE(host.Filled()) << "the accept queue could not be filled";
        ReplyBuffer reply;
        const auto start = Clock::now();
        ExpectError(c.run(host.Port(), reply.data()), reply, c.text);
        EXPECT_LT(Clock::now() - start, kWithinTheLimit);
    }
}

TEST_F(BoundedWaits, AFifoAsTheEdiFileIsAFileOpenError) {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/ztb_fifo_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::string fifo = dir + "/records.txt";
    // Opening a FIFO for reading normally blocks until a writer opens it, and no writer ever comes
    // here. Mode 0600 lets the owner read it, so the error cannot come from missing permissions.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ScriptedHost host({});
    ReplyBuffer reply;
    const auto start = Clock::now();
    ExpectError(ZTB_BIND(EDISendDataProcess)("127.0.0.1", host.Port(), "EDIHEADER1", fifo.c_str(), "E", reply.data()),
                reply, "File Open Error(" + fifo + ")");
    EXPECT_LT(Clock::now() - start, kWithinTheLimit);
    EXPECT_EQ(host.Finish().received, "") << "nothing is sent for a file that cannot be read";
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ztbtest
