// The TLS host exchanges (SSL_DataProcess, SSL_ZTBDataProcess, SSL_ZTBDataProcPos)
// against a scripted TLS host on loopback whose certificate and key the test makes at
// run time, and against plain hosts for the failure paths.

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/paylib/loopback_host.h"
#include "tests/paylib/ztbdll_loader.h"

namespace ztbtest {
namespace {

using Exchange = decltype(&SSL_DataProcess);
using Clock = std::chrono::steady_clock;


// The literals are split because a hex escape takes every hex digit after it: "\x021100" would be
// read as one oversized character, not as STX and "1100".
const std::string kTlsRequest = "\x02" "1100 0123456789 5000" "\x03";
// The two handshaking exports append the LRC themselves, so the host must see this form when they
// are given kTlsRequest; SSL_DataProcess sends its request as it stands.
const std::string kTlsWire = WithLrc(kTlsRequest);
// The LRC is computed over the text and its closing ETX, without the STX in front.
const std::string kTlsReply = "\x02" "0000 APPROVED" "\x03" + Lrc("0000 APPROVED\x03");

// The library is loaded once per process, so waits set by one test would still hold in the next;
// SetUp therefore puts the long TLS wait back before each test, and tests that need a time-out
// shorten it themselves.
class TlsExchange : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running. Without the check, a null context
        // would make ScriptedHost a plain host and the failures would point at the wrong cause.
        ASSERT_NE(SharedTlsServerContext(), nullptr) << "cannot make the test certificate";
        SetHostWait(kTlsHostWaitMs);
    }
    void TearDown() override { unsetenv("ZTB_TRACE"); }

    static void SetHostWait(int ms) { SetLibraryWaits(ms, kRetryPauseMs); }

    // Runs the exchange with the library's trace captured; answers the trace.
    static std::string Traced(Exchange exchange, int32_t port, const std::string& request, ReplyBuffer& reply,
                              int32_t& result) {
        // The variable has to be set before the call and the capture has to surround it. Capturing
        // redirects the process's standard error descriptor, so lines written inside the loaded
        // library are caught as well.
        setenv("ZTB_TRACE", "1", 1);
        ::testing::internal::CaptureStderr();
        result = exchange("127.0.0.1", port, request.c_str(), reply.data());
        std::string trace = ::testing::internal::GetCapturedStderr();
        unsetenv("ZTB_TRACE");
        return trace;
    }

    // A failed exchange answers 0 and leaves its error text in the reply buffer; the last check is
    // that nothing beyond the text's length was written.
    static void ExpectError(int32_t result, const ReplyBuffer& reply, const std::string& text) {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(reply.Reply(text.size()), text);
        EXPECT_TRUE(reply.Untouched(text.size()));
    }
};

TEST_F(TlsExchange, SslDataProcessTracesTheCipherAndTheNamesOfAnyCertificate) {
    // The certificate names an issuer that never signed it: nothing is verified.
    ScriptedHost host({Expect(kTlsRequest), Send("\x02" "0000 OK" "\x03" "TRAILING")}, SharedTlsServerContext());
    ReplyBuffer reply;
    int32_t result = 0;
    const std::string trace = Traced(ZTB_BIND(SSL_DataProcess), host.Port(), kTlsRequest, reply, result);
    EXPECT_EQ(result, 1) << reply.Reply(30);
    // The reply ends at its ETX: STX, the seven characters of "0000 OK" and ETX make 9 bytes, and
    // the "TRAILING" sent with them must not reach the caller's buffer.
    EXPECT_EQ(reply.Reply(9), "\x02" "0000 OK" "\x03");
    EXPECT_TRUE(reply.Untouched(9));
    const auto& outcome = host.Finish();
    EXPECT_TRUE(outcome.tls_accepted);
    EXPECT_EQ(outcome.received, kTlsRequest) << "the request goes out unchanged";
    EXPECT_TRUE(outcome.peer_closed);
    // OpenSSL names its TLS 1.3 cipher suites with a leading "TLS_", and those of older protocol
    // versions without it, so this also pins the negotiated version.
    EXPECT_NE(trace.find("buf=[SSL connection using TLS_"), std::string::npos) << trace;
    EXPECT_NE(trace.find("X509_get_subject_name=[/O=Moriq Test/CN=Test Card Host]\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("X509_get_issuer_name=[/CN=Untrusted Test CA]\n"), std::string::npos) << trace;
}

TEST_F(TlsExchange, AnExpiredCertificateIsAccepted) {
    // Declared before the host, so that it is destroyed after the host that uses its raw pointer.
    const TlsContext expired(MakeTlsServerContext(true));
    ASSERT_NE(expired, nullptr);
    ScriptedHost host({Expect("R"), Send("OK\r")}, expired.get());
    ReplyBuffer reply;
    EXPECT_EQ(ZTB_BIND(SSL_DataProcess)("127.0.0.1", host.Port(), "R", reply.data()), 1);
    EXPECT_EQ(reply.Reply(3), "OK\r");
}

TEST_F(TlsExchange, HandshakeMachinesOverTls) {
    struct Case {
        const char* name;
        Exchange exchange;
        std::vector<HostStep> script;
        std::string reply;
        // Everything the host must receive, in order, resends and the closing ACK and EOT
        // included.
        std::string wire;
        bool pauses;                 // holds the connection 100 ms before closing
        bool traces_eot_given_up;    // "Wait EOT Error" in the trace
    };
    const Exchange ztb = ZTB_BIND(SSL_ZTBDataProcess);
    const Exchange pos = ZTB_BIND(SSL_ZTBDataProcPos);
    // The host's EOT comes in the same TLS record as the reply: after the reply is
    // read it waits inside OpenSSL, not on the socket.
    const std::vector<HostStep> reply_and_eot = {Send(kEnq3), Expect(kTlsWire), Send(kTlsReply + kEot), Expect(kAckEot)};
    // Four ACKs arrive where the EOT is due. Both exports still answer 1 with the full reply, as
    // the reply was already complete; only SSL_ZTBDataProcPos writes the missing EOT to the trace.
    const std::vector<HostStep> no_eot = {Send(kEnq3), Expect(kTlsWire),      Send(kTlsReply), Expect(kAckEot),
                                          Send(kAck),  Send(kAck),         Send(kAck),   Send(kAck)};
    // The NAK makes the library send the same bytes again, so the wire holds the request twice
    // before the ACK and EOT.
    const std::vector<HostStep> nak_then_reply = {Send(kEnq3),  Expect(kTlsWire), Send("\x15"), Expect(kTlsWire),
                                                  Send(kTlsReply), Expect(kAckEot), Send(kEot)};
    // An ACK with no reply after it counts as success: the caller gets the three letters "ACK",
    // not the control byte, and the library sends nothing back after the request.
    const std::vector<HostStep> lone_ack = {Send(kEnq3), Expect(kTlsWire), Send(kAck)};
    const std::vector<Case> cases = {
        {"SSL_ZTBDataProcess: reply and EOT in one record", ztb, reply_and_eot, kTlsReply, kTlsWire + kAckEot, true, false},
        {"SSL_ZTBDataProcPos: reply and EOT in one record", pos, reply_and_eot, kTlsReply, kTlsWire + kAckEot, false, false},
        {"SSL_ZTBDataProcess: EOT never comes", ztb, no_eot, kTlsReply, kTlsWire + kAckEot, true, false},
        {"SSL_ZTBDataProcPos: EOT never comes", pos, no_eot, kTlsReply, kTlsWire + kAckEot, false, true},
        {"SSL_ZTBDataProcess: NAK, resend", ztb, nak_then_reply, kTlsReply, kTlsWire + kTlsWire + kAckEot, true, false},
        {"SSL_ZTBDataProcess: lone ACK", ztb, lone_ack, "ACK", kTlsWire, false, false},
        {"SSL_ZTBDataProcPos: lone ACK", pos, lone_ack, "ACK", kTlsWire, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedHost host(c.script, SharedTlsServerContext());
        ReplyBuffer reply;
        int32_t result = 0;
        const auto start = Clock::now();
        const std::string trace = Traced(c.exchange, host.Port(), kTlsRequest, reply, result);
        // Taken before host.Finish(), so that only the exchange itself is timed, not the end of
        // the host's script.
        const auto took = Clock::now() - start;
        EXPECT_EQ(result, 1) << reply.Reply(30);
        EXPECT_EQ(reply.Reply(c.reply.size()), c.reply);
        EXPECT_TRUE(reply.Untouched(c.reply.size()));
        EXPECT_EQ(host.Finish().received, c.wire);
        // This catches a wait on the socket for an EOT that OpenSSL has already read with the
        // reply: the socket would stay quiet and the wait would use up its whole limit.
        EXPECT_LT(took, std::chrono::milliseconds(kTlsHostWaitMs)) << "no wait ran into its limit";
        if (c.pauses) {
            EXPECT_GE(took, std::chrono::milliseconds(100));
        }
        // Compared both ways: the line must be there in the one case that expects it and absent in
        // the others.
        EXPECT_EQ(trace.find(")Wait EOT Error\n") != std::string::npos, c.traces_eot_given_up) << trace;
    }
}

TEST_F(TlsExchange, WaitTimeOutsAndMachineFailures) {
    // These cases run until the library gives up, hence the short wait. The hosts stall for three
    // times as long, so that they are still connected when it ends and the error is a time-out,
    // not a closed connection.
    SetHostWait(kHostWaitMs);
    struct Case {
        const char* name;
        std::vector<HostStep> script;
        std::string text;
    };
    // The error text tells the stage: a missing ENQ and a missing answer time out with different
    // names. In the last case the request goes out four times, once and then after each of three
    // NAKs; the fourth NAK ends the exchange.
    const std::vector<Case> cases = {
        {"no ENQ", {Stall(3 * kHostWaitMs)}, "SSL_ZTBReadFromHost TimeOut"},
        {"no answer", {Send(kEnq3), Expect(kTlsWire), Stall(3 * kHostWaitMs)}, "ZTBReadFromHost TimeOut"},
        {"no ENQ but something else", {Send("\x15")}, "WAIT ENQ ERROR"},
        {"four NAKs",
         {Send(kEnq3), Expect(kTlsWire), Send("\x15"), Expect(kTlsWire), Send("\x15"), Expect(kTlsWire), Send("\x15"),
          Expect(kTlsWire), Send("\x15")},
         "LRC CHECK ERROR"},
    };
    for (Exchange exchange : {ZTB_BIND(SSL_ZTBDataProcess), ZTB_BIND(SSL_ZTBDataProcPos)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ScriptedHost host(c.script, SharedTlsServerContext());
            ReplyBuffer reply;
            ExpectError(exchange("127.0.0.1", host.Port(), kTlsRequest.c_str(), reply.data()), reply, c.text);
            // Shows that the error arose after the handshake; a failed handshake would give
            // "SSL_Open Socket Error" instead.
            EXPECT_TRUE(host.Finish().tls_accepted);
        }
    }
    // SSL_DataProcess waits for no ENQ, so it needs a script of its own: the host takes the
    // request and then stays silent.
    ScriptedHost silent({Expect("R"), Stall(3 * kHostWaitMs)}, SharedTlsServerContext());
    ReplyBuffer reply;
    ExpectError(ZTB_BIND(SSL_DataProcess)("127.0.0.1", silent.Port(), "R", reply.data()), reply,
                "ReadFromHost TimeOut");
}

TEST_F(TlsExchange, HostsThatDoNotSpeakTlsAreRefused) {
    SetHostWait(kHostWaitMs);
    struct Case {
        const char* name;
        std::vector<HostStep> script;
        bool reads_hello;  // the host reads what the library sent
    };
    const std::vector<Case> cases = {
        {"a plain host that opens with ENQ", {Send(kEnq3), Stall(3 * kHostWaitMs)}, true},
        // OpenSSL's alert then goes to a connection already reset: the write raises
        // SIGPIPE, whose default action (kept in this process) would end the test.
        {"a plain host that closes at once", {Close()}, false},
        {"a plain host that says nothing", {Stall(3 * kHostWaitMs)}, true},
    };
    for (Exchange exchange :
         {ZTB_BIND(SSL_DataProcess), ZTB_BIND(SSL_ZTBDataProcess), ZTB_BIND(SSL_ZTBDataProcPos)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // With no TLS context the host speaks plain TCP, so the connection succeeds and the
            // handshake is what fails.
            ScriptedHost host(c.script);
            ReplyBuffer reply;
            const auto start = Clock::now();
            ExpectError(exchange("127.0.0.1", host.Port(), kTlsRequest.c_str(), reply.data()), reply,
                        "SSL_Open Socket Error");
            // The host stalls for three host waits, so ending sooner shows that the library's own
            // limit stopped the handshake.
            EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(3 * kHostWaitMs));
            const auto& outcome = host.Finish();
            EXPECT_TRUE(outcome.accepted);
            if (c.reads_hello) {
                EXPECT_EQ(outcome.received.substr(0, 1), "\x16") << "a TLS client hello went out";
            }
        }
        // A refused connection gives the same text as a failed handshake; a caller cannot tell the
        // two apart by it.
        RefusingPort refusing;
        ReplyBuffer refused;
        ExpectError(exchange("127.0.0.1", refusing.Port(), kTlsRequest.c_str(), refused.data()), refused,
                    "SSL_Open Socket Error");
        // The port is a live one, so a library that resolved the name would reach this host. That
        // nothing was accepted shows the name itself was refused: the address has to be numeric.
        ScriptedHost listening({});
        ReplyBuffer by_name;
        ExpectError(exchange("localhost", listening.Port(), kTlsRequest.c_str(), by_name.data()), by_name,
                    "SSL_Open Socket Error");
        EXPECT_FALSE(listening.Finish().accepted);
    }
}

TEST_F(TlsExchange, SendFailures) {
    // An empty request cannot be written.
    ScriptedHost host({Stall(3 * kHostWaitMs)}, SharedTlsServerContext());
    ReplyBuffer reply;
    ExpectError(ZTB_BIND(SSL_DataProcess)("127.0.0.1", host.Port(), "", reply.data()), reply, "Host Send Error");
    EXPECT_EQ(host.Finish().received, "");

    // A request the send buffer cannot hold is refused before connecting.
    std::string too_long(1023, 'D');
    // The request is 1023 bytes before the LRC is added. The host is there only to show that no
    // connection reached it, since the error text is the same as for the empty request above.
    ScriptedHost unused({});
    ReplyBuffer long_reply;
    ExpectError(ZTB_BIND(SSL_ZTBDataProcess)("127.0.0.1", unused.Port(), too_long.c_str(), long_reply.data()),
                long_reply, "Host Send Error");
    EXPECT_FALSE(unused.Finish().accepted);
}

}  // namespace
}  // namespace ztbtest
