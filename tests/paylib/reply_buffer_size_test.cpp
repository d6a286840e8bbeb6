// The exchanges write at most 1,024 bytes into the caller's reply buffer, the size
// the interface documents: each runs here with a heap buffer of exactly that size
// (AddressSanitizer stops at a byte written past it) against a host on loopback. A
// reply of 1,024 bytes is given whole; a longer one is refused with the export's
// read-error text, as its other read failures are.

#include <openssl/ssl.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "paylib/crc16.h"
#include "tests/paylib/loopback_host.h"
#include "tests/paylib/ztbdll_loader.h"

namespace ztbtest {
namespace {

constexpr std::size_t kDocumentedSize = 1024;

const std::string kBufferRequest = "\x02R\x03";
const std::string kLrcWire = WithLrc(kBufferRequest);

// STX, `n` - 3 data bytes, ETX and the LRC: a good frame of n bytes.
std::string LrcFrameOf(std::size_t n) {
    const std::string body = std::string(n - 3, 'D') + "\x03";
    return "\x02" + body + Lrc(body);
}
// The CRC-16 of the bytes, high byte first.
std::string Crc16(const std::string& bytes) {
    const uint16_t crc = ztb::CalcCrc16(bytes.data(), bytes.size());
    return {static_cast<char>(crc >> 8), static_cast<char>(crc & 0xFF)};
}
// STX, `n` - 4 data bytes, ETX and the CRC-16: a good frame of n bytes.
std::string CrcFrameOf(std::size_t n) {
    const std::string body = std::string(n - 4, 'D') + "\x03";
    return "\x02" + body + Crc16(body);
}

using Case = ExchangeCase;

int32_t RunDataProcess(int32_t p, char* r) { return ZTB_BIND(DataProcess)("127.0.0.1", p, kBufferRequest.c_str(), r); }
int32_t RunQuda(int32_t p, char* r) { return ZTB_BIND(QUDADataProcess)("127.0.0.1", p, kBufferRequest.c_str(), r); }
int32_t RunDataProcess1(int32_t p, char* r) { return ZTB_BIND(DataProcess1)("127.0.0.1", p, kBufferRequest.c_str(), r); }
int32_t RunA(int32_t p, char* r) { return ZTB_BIND(ADataProcess)("127.0.0.1", p, kBufferRequest.c_str(), r); }
int32_t RunK1024(int32_t p, char* r) { return ZTB_BIND(KDataProcess)("127.0.0.1", p, kBufferRequest.c_str(), r, 1024); }
int32_t RunK1025(int32_t p, char* r) { return ZTB_BIND(KDataProcess)("127.0.0.1", p, kBufferRequest.c_str(), r, 1025); }
int32_t RunZtb(int32_t p, char* r) { return ZTB_BIND(ZTBDataProcess)("127.0.0.1", p, kBufferRequest.c_str(), r); }
int32_t RunW(int32_t p, char* r) { return ZTB_BIND(wDataProcess)("127.0.0.1", p, kBufferRequest.c_str(), r); }
int32_t RunSsl(int32_t p, char* r) { return ZTB_BIND(SSL_DataProcess)("127.0.0.1", p, kBufferRequest.c_str(), r); }
int32_t RunSslZtb(int32_t p, char* r) { return ZTB_BIND(SSL_ZTBDataProcess)("127.0.0.1", p, kBufferRequest.c_str(), r); }

void RunCase(const Case& c, SSL_CTX* tls = nullptr) { RunExchangeCase(c, tls, kDocumentedSize); }

class ReplyBufferSize : public ::testing::Test {
protected:
    void SetUp() override { SetLibraryWaits(kTlsHostWaitMs, kRetryPauseMs); }
};

TEST_F(ReplyBufferSize, PlainExchanges) {
    const std::string frame1500 = "\x02" + std::string(1497, 'a') + "\x03" + "L";
    const std::string line1500 = std::string(1499, 'a') + "\n";
    const std::string reply1024 = std::string(1022, 'a') + "\x03" + "L";
    const std::vector<Case> cases = {
        {"DataProcess: 1,500 bytes", RunDataProcess, {Expect(kLrcWire), Send(frame1500)}, 0, "Host Data Read Error"},
        {"DataProcess: 1,024 bytes", RunDataProcess, {Expect(kLrcWire), Send(reply1024)}, 1, reply1024},
        {"QUDADataProcess: 1,500 bytes", RunQuda, {Expect(kLrcWire), Send(line1500)}, 0, "Host Data Read Error"},
        {"DataProcess1: 1,500 bytes", RunDataProcess1, {Expect(kBufferRequest), Send(line1500)}, 0, "Host Data Read Error"},
        {"ADataProcess: 1,500 bytes", RunA, {Expect(kBufferRequest), Send(line1500)}, 0, "Host Data Read Error"},
        {"KDataProcess: 1,024 counted",
         RunK1024,
         {Expect(kBufferRequest), Send(std::string(1024, 'k'))},
         1,
         std::string(1024, 'k')},
        {"KDataProcess: 1,025 counted",
         RunK1025,
         {Expect(kBufferRequest), Send(std::string(1025, 'k'))},
         0,
         "Host Data Read Error"},
    };
    for (const Case& c : cases) RunCase(c);
}

TEST_F(ReplyBufferSize, HandshakeExchanges) {
    // Good frames of 1,025 bytes: the check holds, the reply does not fit.
    const std::vector<Case> cases = {
        {"ZTBDataProcess", RunZtb, {Send(kEnq3), Expect(kLrcWire), Send(LrcFrameOf(1025))}, 0, "RECV_DATA ERROR"},
        {"wDataProcess",
         RunW,
         {Send(kEnq), Expect(kBufferRequest + Crc16(kBufferRequest.substr(1))), Send(CrcFrameOf(1025))},
         0,
         "RECV_DATA ERROR"},
        {"ZTBDataProcess: 1,024 bytes",
         RunZtb,
         {Send(kEnq3), Expect(kLrcWire), Send(LrcFrameOf(1024)), Expect(kAckEot), Send(kEot)},
         1,
         LrcFrameOf(1024)},
    };
    for (const Case& c : cases) RunCase(c);
}

TEST_F(ReplyBufferSize, TlsExchanges) {
    struct ContextFree {
        void operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
    };
    const std::unique_ptr<SSL_CTX, ContextFree> context(MakeTlsServerContext());
    ASSERT_NE(context, nullptr);
    const std::vector<Case> cases = {
        {"SSL_DataProcess", RunSsl, {Expect(kBufferRequest), Send(std::string(1499, 'a') + "\n")}, 0, "Host Data Read Error"},
        {"SSL_ZTBDataProcess",
         RunSslZtb,
         {Send(kEnq3), Expect(kLrcWire), Send(LrcFrameOf(1025))},
         0,
         "RECV_DATA ERROR"},
    };
    for (const Case& c : cases) RunCase(c, context.get());
}

}  // namespace
}  // namespace ztbtest
