// Replies the host cuts off by closing the connection, per family of exports: before
// the frame's end they are read errors with the export's text; a frame from STX to
// ETX that lacks only its check bytes stands, and so do the short replies of the
// counted readers. Bytes that arrive with a frame (a reply and the host's EOT in one
// segment) serve the next wait of the same exchange.

#include <openssl/ssl.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/paylib/loopback_host.h"
#include "tests/paylib/ztbdll_loader.h"

namespace ztbtest {
namespace {


const std::string kCutRequest = "\x02" "R" "\x03";

using Case = ExchangeCase;

void RunCase(const Case& c, SSL_CTX* tls = nullptr) { RunExchangeCase(c, tls); }

class CutReply : public ::testing::Test {
protected:
    void SetUp() override { SetLibraryWaits(kTlsHostWaitMs, kRetryPauseMs); }
};

int32_t RunDataProcess(int32_t p, char* r) { return ZTB_BIND(DataProcess)("127.0.0.1", p, kCutRequest.c_str(), r); }
int32_t RunQuda(int32_t p, char* r) { return ZTB_BIND(QUDADataProcess)("127.0.0.1", p, kCutRequest.c_str(), r); }
int32_t RunDataProcess1(int32_t p, char* r) { return ZTB_BIND(DataProcess1)("127.0.0.1", p, kCutRequest.c_str(), r); }
int32_t RunA(int32_t p, char* r) { return ZTB_BIND(ADataProcess)("127.0.0.1", p, kCutRequest.c_str(), r); }
int32_t RunK(int32_t p, char* r) { return ZTB_BIND(KDataProcess)("127.0.0.1", p, kCutRequest.c_str(), r, 20); }
int32_t RunZtb(int32_t p, char* r) { return ZTB_BIND(ZTBDataProcess)("127.0.0.1", p, kCutRequest.c_str(), r); }
int32_t RunW(int32_t p, char* r) { return ZTB_BIND(wDataProcess)("127.0.0.1", p, kCutRequest.c_str(), r); }
int32_t RunSsl(int32_t p, char* r) { return ZTB_BIND(SSL_DataProcess)("127.0.0.1", p, kCutRequest.c_str(), r); }
int32_t RunSslZtb(int32_t p, char* r) {
    return ZTB_BIND(SSL_ZTBDataProcess)("127.0.0.1", p, kCutRequest.c_str(), r);
}

const std::string kLrcWire = WithLrc(kCutRequest);

TEST_F(CutReply, PlainExchanges) {
    const std::vector<Case> cases = {
        {"DataProcess: cut in the data", RunDataProcess, {Expect(kLrcWire), Send("\x02" "00"), Close()}, 0,
         "Host Data Read Error"},
        {"DataProcess: only the LRC missing", RunDataProcess, {Expect(kLrcWire), Send("\x02" "00" "\x03"), Close()},
         1, "\x02" "00" "\x03"},
        {"QUDADataProcess: cut", RunQuda, {Expect(kLrcWire), Send("\x02" "00"), Close()}, 0,
         "Host Data Read Error"},
        {"DataProcess1: cut", RunDataProcess1, {Expect(kCutRequest), Send("\x02" "00"), Close()}, 0,
         "Host Data Read Error"},
        {"ADataProcess: cut", RunA, {Expect(kCutRequest), Send("\x02" "00"), Close()}, 0, "Host Data Read Error"},
        {"ADataProcess: one CRC byte missing", RunA, {Expect(kCutRequest), Send("\x02" "00" "\x03" "\x11"), Close()},
         1, "\x02" "00" "\x03" "\x11"},
        {"ADataProcess: both CRC bytes missing", RunA, {Expect(kCutRequest), Send("\x02" "00" "\x03"), Close()}, 1,
         "\x02" "00" "\x03"},
        {"KDataProcess: a short reply stands", RunK, {Expect(kCutRequest), Send("SHORT"), Close()}, 1, "SHORT"},
    };
    for (const Case& c : cases) RunCase(c);
}

TEST_F(CutReply, HandshakeExchanges) {
    const std::vector<Case> cases = {
        {"ZTBDataProcess: the reply cut", RunZtb, {Send(kEnq3), Expect(kLrcWire), Send("\x02" "00"), Close()}, 0,
         "RECV_DATA ERROR"},
        {"wDataProcess: the reply cut", RunW,
         {Send(kEnq), Expect(kCutRequest + std::string(2, '?')), Send("\x02" "00"), Close()}, 0, "RECV_DATA ERROR"},
        {"ZTBDataProcess: the opening cut", RunZtb, {Send("\x05\x05"), Close()}, 0, "WAIT ENQ ERROR"},
    };
    for (const Case& c : cases) RunCase(c);
}

TEST_F(CutReply, TlsExchanges) {
    struct ContextFree {
        void operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
    };
    const std::unique_ptr<SSL_CTX, ContextFree> context(MakeTlsServerContext());
    ASSERT_NE(context, nullptr);
    const std::vector<Case> cases = {
        {"SSL_DataProcess: cut", RunSsl, {Expect(kCutRequest), Send("\x02" "00"), Close()}, 0, "Host Data Read Error"},
        {"SSL_ZTBDataProcess: the reply cut", RunSslZtb,
         {Send(kEnq3), Expect(kLrcWire), Send("\x02" "00"), Close()}, 0, "RECV_DATA ERROR"},
    };
    for (const Case& c : cases) RunCase(c, context.get());
}

TEST_F(CutReply, BytesAfterAFramesEndServeTheNextWait) {
    // The reply and the host's EOT come in one segment; the EOT wait finds the EOT.
    const std::string reply = "\x02" "0000 OK" "\x03" + Lrc("0000 OK\x03");
    std::string wire;
    {
        ScriptedHost host({Send(kEnq3), Expect(kLrcWire), Send(reply + kEot), Expect(kAckEot)});
        ReplyBuffer buffer;
        EXPECT_EQ(RunZtb(host.Port(), buffer.data()), 1);
        EXPECT_EQ(buffer.Reply(reply.size()), reply);
        EXPECT_TRUE(buffer.Untouched(reply.size()));
        wire = host.Finish().received;
    }
    EXPECT_EQ(wire, kLrcWire + kAckEot);
    // ENQ ENQ ENQ, then at once a NAK: the request goes out again.
    {
        ScriptedHost host({Send(kEnq3 + kNak), Expect(kLrcWire + kLrcWire), Send(reply + kEot), Expect(kAckEot)});
        ReplyBuffer buffer;
        EXPECT_EQ(RunZtb(host.Port(), buffer.data()), 1);
        EXPECT_EQ(buffer.Reply(reply.size()), reply);
        EXPECT_EQ(host.Finish().received, kLrcWire + kLrcWire + kAckEot);
    }
}

}  // namespace
}  // namespace ztbtest
