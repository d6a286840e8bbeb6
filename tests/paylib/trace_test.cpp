// The library's trace holds no card data: every path of the host exchanges
// that writes trace lines (the TLS connection and its certificate names, the
// refused EOT wait, a failed non-blocking connect) runs with a request and a
// reply that carry a card number and its track in clear; the lines are
// written, and none of them holds the card data.

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/paylib/loopback_host.h"
#include "tests/paylib/ztbdll_loader.h"

namespace ztbtest {
namespace {

using Exchange = decltype(&DataProcess);

const char* const kCardDigits = "9410123412341234";
const std::string kTraceRequest = "\x02" "7100\x1c" "T0001\x1c" "20\x1c" "9410123412341234=2512101\x1c" "5000" "\x03";
const std::string kTraceWire = WithLrc(kTraceRequest);
const std::string kReplyBody = "0000\x1c" "9410123412341234=2512101\x1c" "APPROVED\x03";
const std::string kTraceReply = "\x02" + kReplyBody + Lrc(kReplyBody);

class Trace : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(SharedTlsServerContext(), nullptr) << "cannot make the test certificate";
        SetLibraryWaits(3000, 20);
    }
    void TearDown() override { unsetenv("ZTB_TRACE"); }
};

TEST_F(Trace, NoTracedPathHoldsTheCardData) {
    struct Case {
        const char* name;
        Exchange exchange;
        bool tls;                          // the host speaks TLS
        bool refused;                      // nothing listens on the port
        std::vector<HostStep> script;      // the host's part otherwise
        std::vector<std::string> written;  // lines the path writes to the trace
    };
    const std::vector<HostStep> plain = {Expect(kTraceWire), Send(kTraceReply)};
    const std::vector<HostStep> unchanged = {Expect(kTraceRequest), Send(kTraceReply)};
    const std::vector<HostStep> eotNeverComes = {Send(kEnq3), Expect(kTraceWire), Send(kTraceReply), Expect(kAckEot),
                                                 Send(kAck),  Send(kAck),    Send(kAck),   Send(kAck)};
    const std::vector<Case> cases = {
        {"SSL_DataProcess", ZTB_BIND(SSL_DataProcess), true, false, unchanged,
         {"buf=[SSL connection using ", "X509_get_subject_name=[", "X509_get_issuer_name=["}},
        {"SSL_ZTBDataProcPos, the EOT never comes", ZTB_BIND(SSL_ZTBDataProcPos), true, false, eotNeverComes,
         {"X509_get_subject_name=[", "Wait EOT Error"}},
        {"ADataProcess, refused", ZTB_BIND(ADataProcess), false, true, {}, {"connection fail("}},
        {"ZTBDataProcess, refused", ZTB_BIND(ZTBDataProcess), false, true, {}, {"connection fail("}},
        {"DataProcess (the till's)", ZTB_BIND(DataProcess), false, false, plain, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.exchange, nullptr);
        RefusingPort refusing;
        std::unique_ptr<ScriptedHost> host;
        if (!c.refused) host = std::make_unique<ScriptedHost>(c.script, c.tls ? SharedTlsServerContext() : nullptr);
        ReplyBuffer reply;
        setenv("ZTB_TRACE", "1", 1);
        ::testing::internal::CaptureStderr();
        const int32_t result = c.exchange("127.0.0.1", host ? host->Port() : refusing.Port(), kTraceRequest.c_str(),
                                          reply.data());
        const std::string trace = ::testing::internal::GetCapturedStderr();
        unsetenv("ZTB_TRACE");
        EXPECT_EQ(result, c.refused ? 0 : 1) << reply.Reply(40);
        if (host) {
            // The card data did cross the exchange.
            EXPECT_NE(host->Finish().received.find(kCardDigits), std::string::npos);
            EXPECT_NE(reply.Reply(kTraceReply.size()).find(kCardDigits), std::string::npos);
        }
        for (const std::string& line : c.written) EXPECT_NE(trace.find(line), std::string::npos) << trace;
        EXPECT_EQ(trace.find(kCardDigits), std::string::npos) << trace;
        EXPECT_EQ(trace.find("=2512"), std::string::npos) << trace;
    }
}

}  // namespace
}  // namespace ztbtest
