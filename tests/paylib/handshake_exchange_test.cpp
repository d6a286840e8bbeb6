// The handshake host exchanges (ZTBDataProcess, wDataProcess, NCDataProcess) against a
// scripted host on loopback: every path of the machine with the exact bytes the host
// received, the shared retry counter, the check bytes, the waits and their texts.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/paylib/loopback_host.h"
#include "tests/paylib/ztbdll_loader.h"

namespace ztbtest {
namespace {

using Exchange = decltype(&ZTBDataProcess);


// CRC-16/XMODEM bit by bit (polynomial 0x1021, initial 0, no reflection), high byte
// first.
std::string Crc16(const std::string& bytes) {
    // Worked for the single byte 0x01: it enters as 0x0100, seven shifts make it 0x8000, and the
    // eighth finds the top bit set, so the result is 0x1021.
    uint16_t crc = 0;
    // Reading the bytes as unsigned keeps those from 0x80 up from being sign-extended into the
    // register.
    for (unsigned char c : bytes) {
        crc = static_cast<uint16_t>(crc ^ (c << 8));
        for (int bit = 0; bit < 8; ++bit) {
            crc = static_cast<uint16_t>((crc & 0x8000) != 0 ? (crc << 1) ^ 0x1021 : crc << 1);
        }
    }
    // The list builds a string of exactly two characters, so a zero check byte is kept and not
    // taken for an end.
    return {static_cast<char>(crc >> 8), static_cast<char>(crc & 0xFF)};
}

// The first byte, normally STX, stays outside the check; the ETX is inside. An empty request would
// make substr throw.
std::string WithCrc(const std::string& request) { return request + Crc16(request.substr(1)); }

// Reply frames of the host: STX, data, ETX and the check bytes over data and ETX.
std::string LrcFrame(const std::string& data) { return "\x02" + data + "\x03" + Lrc(data + "\x03"); }
std::string CrcFrame(const std::string& data) { return "\x02" + data + "\x03" + Crc16(data + "\x03"); }

std::string Times(const std::string& bytes, int n) {
    std::string all;
    for (int i = 0; i < n; ++i) all += bytes;
    return all;
}

// The literals are split because a hex escape takes every hex digit that follows: "\x021100" would
// be read as one escape.
const std::string kHandshakeRequest = "\x02" "1100 0123456789 5000" "\x03";
const std::string kZtbWire = WithLrc(kHandshakeRequest);
const std::string kCrcWire = WithCrc(kHandshakeRequest);
const std::string kLrcReply = LrcFrame("0000 APPROVED 12345678");
// The same replies with their last check byte spoilt.
std::string Spoilt(std::string frame) {
    // Flipping the lowest bit guarantees a wrong check byte whatever its value was; the frame must
    // not be empty.
    frame.back() = static_cast<char>(frame.back() ^ 0x01);
    return frame;
}
const std::string kBadLrcReply = Spoilt(kLrcReply);
const std::string kCrcReply = CrcFrame("0000 APPROVED 12345678");
const std::string kBadCrcReply = Spoilt(kCrcReply);

// Common course of the exchanges: the host opens with its ENQ bytes, the library sends the request
// with check bytes, the host replies, and the library acknowledges. ZTBDataProcess and
// NCDataProcess then wait for EOT, while wDataProcess returns at once. ZTBDataProcess uses an LRC
// and acknowledges with kAckEot; the other two use a CRC and a plain ACK. Each case states the
// host's script and everything the caller and the host must see afterwards.
class HandshakeExchange : public ::testing::Test {
protected:
    void SetUp() override { SetLibraryWaits(kHostWaitMs, kRetryPauseMs); }

    struct Case {
        const char* name;
        Exchange exchange;
        std::vector<HostStep> script;
        int32_t result;
        std::string reply;  // the bytes expected at the start of the reply buffer
        std::string wire;   // every byte the host received
    };

    // Every case gets its own host and reply buffer, so no bytes carry over. A case with its own
    // check value passes its own `request`, which must agree with the script and `wire`.
    static void Run(const Case& c, const std::string& request = kHandshakeRequest) {
        SCOPED_TRACE(c.name);
        ScriptedHost host(c.script);
        ReplyBuffer reply;
        EXPECT_EQ(c.exchange("127.0.0.1", host.Port(), request.c_str(), reply.data()), c.result);
        EXPECT_EQ(reply.Reply(c.reply.size()), c.reply);
        EXPECT_TRUE(reply.Untouched(c.reply.size())) << "no terminating zero, nothing more";
        const auto& outcome = host.Finish();
        EXPECT_EQ(outcome.received, c.wire);
        // When the script ends with Close the host hangs up first, so a close by the library is
        // not required. The empty test protects back().
        const bool host_closed = !c.script.empty() && c.script.back().kind == HostStep::Close;
        EXPECT_TRUE(outcome.peer_closed || host_closed) << "the library closes the connection";
    }
};

TEST_F(HandshakeExchange, ZtbDataProcessPaths) {
    const Exchange ztb = ZTB_BIND(ZTBDataProcess);
    const std::string high_lrc_reply = LrcFrame("\xC1" "OK");  // its LRC byte is 0xE6
    // Makes sure the last case really has a check byte with its top bit set, which is negative
    // where char is signed and must still compare equal.
    ASSERT_EQ(high_lrc_reply.back(), '\xE6');
    // Host NAKs and bad replies draw on one counter that allows three retries. Three NAKs send the
    // request four times in all, and the fourth NAK ends the call. Two NAKs and one bad reply also
    // use it up, so the next frame that is not EOT ends the wait; the reply was already good, so
    // the result is still 1. A lone ACK is a complete answer here and returns the text ACK.
    const std::vector<Case> cases = {
        {"good reply, ACK EOT, then EOT", ztb,
         {Send(kEnq3), Expect(kZtbWire), Send(kLrcReply), Expect(kAckEot), Send(kEot)},
         1, kLrcReply, kZtbWire + kAckEot},
        {"a lone ACK answers the request", ztb,
         {Send(kEnq3), Expect(kZtbWire), Send(kAck)}, 1, "ACK", kZtbWire},
        {"three NAKs, then a good reply: the request goes out four times", ztb,
         {Send(kEnq3), Expect(kZtbWire), Send(kNak), Expect(kZtbWire), Send(kNak), Expect(kZtbWire), Send(kNak),
          Expect(kZtbWire), Send(kLrcReply), Expect(kAckEot), Send(kEot)},
         1, kLrcReply, Times(kZtbWire, 4) + kAckEot},
        {"a fourth NAK", ztb,
         {Send(kEnq3), Expect(kZtbWire), Send(kNak), Expect(kZtbWire), Send(kNak), Expect(kZtbWire), Send(kNak),
          Expect(kZtbWire), Send(kNak)},
         0, "LRC CHECK ERROR", Times(kZtbWire, 4)},
        {"a bad LRC is refused with NAK, then a good reply", ztb,
         {Send(kEnq3), Expect(kZtbWire), Send(kBadLrcReply), Expect(kNak), Send(kLrcReply), Expect(kAckEot),
          Send(kEot)},
         1, kLrcReply, kZtbWire + kNak + kAckEot},
        {"four bad replies use up the retries", ztb,
         {Send(kEnq3), Expect(kZtbWire), Send(kBadLrcReply), Expect(kNak), Send(kBadLrcReply), Expect(kNak),
          Send(kBadLrcReply), Expect(kNak), Send(kBadLrcReply)},
         0, "CRC Check ERROR", kZtbWire + Times(kNak, 3)},
        {"a lone EOT in the answer wait is a bad frame", ztb,
         {Send(kEnq3), Expect(kZtbWire), Send(kEot), Expect(kNak), Send(kLrcReply), Expect(kAckEot), Send(kEot)},
         1, kLrcReply, kZtbWire + kNak + kAckEot},
        {"a lone LF in the answer wait is a bad frame", ztb,
         {Send(kEnq3), Expect(kZtbWire), Send("\n"), Expect(kNak), Send(kLrcReply), Expect(kAckEot),
          Send(kEot)},
         1, kLrcReply, kZtbWire + kNak + kAckEot},
        {"two NAKs and a bad reply leave no retry for the EOT wait: the reply stands", ztb,
         {Send(kEnq3), Expect(kZtbWire), Send(kNak), Expect(kZtbWire), Send(kNak), Expect(kZtbWire),
          Send(kBadLrcReply), Expect(kNak), Send(kLrcReply), Expect(kAckEot), Send(kAck), Stall(kHostWaitMs * 3)},
         1, kLrcReply, Times(kZtbWire, 3) + kNak + kAckEot},
        {"frames other than EOT are let pass while retries last", ztb,
         {Send(kEnq3), Expect(kZtbWire), Send(kLrcReply), Expect(kAckEot), Send(kAck), Send(kNak), Send(kEot)},
         1, kLrcReply, kZtbWire + kAckEot},
        {"an LRC byte of 0x80 or above is accepted when it matches", ztb,
         {Send(kEnq3), Expect(kZtbWire), Send(high_lrc_reply), Expect(kAckEot), Send(kEot)},
         1, high_lrc_reply, kZtbWire + kAckEot},
    };
    for (const Case& c : cases) Run(c);
}

TEST_F(HandshakeExchange, CrcExchangePaths) {
    const Exchange w = ZTB_BIND(wDataProcess);
    const Exchange nc = ZTB_BIND(NCDataProcess);
    // The frame has 1 + 40 + 1 + 2 = 44 bytes, longer than the error texts, so what remains of it
    // behind a text can be checked.
    const std::string long_reply = CrcFrame(std::string(40, 'D'));
    // In contrast to ZTBDataProcess, a lone ACK is refused with NAK like any bad frame. For
    // NCDataProcess a missing EOT is a failure: three other frames are let pass, the fourth gives
    // 0. The 14 characters of WAIT EOT ERROR then cover the start of the stored reply, and its
    // last 30 bytes stay. With the 20-character timeout text 24 bytes stay. In the wDataProcess
    // case with a final stall the result is 1, since it does not wait for EOT.
    const std::vector<Case> cases = {
        {"w: good reply answered with ACK, no EOT wait", w,
         {Send(kEnq), Expect(kCrcWire), Send(kCrcReply), Expect(kAck), Stall(kHostWaitMs * 3)},
         1, kCrcReply, kCrcWire + kAck},
        {"w: NAK, then a good reply", w,
         {Send(kEnq), Expect(kCrcWire), Send(kNak), Expect(kCrcWire), Send(kCrcReply)},
         1, kCrcReply, Times(kCrcWire, 2) + kAck},
        {"w: four NAKs", w,
         {Send(kEnq), Expect(kCrcWire), Send(kNak), Expect(kCrcWire), Send(kNak), Expect(kCrcWire), Send(kNak),
          Expect(kCrcWire), Send(kNak)},
         0, "CRC CHECK ERROR", Times(kCrcWire, 4)},
        {"w: a bad CRC is refused with NAK", w,
         {Send(kEnq), Expect(kCrcWire), Send(kBadCrcReply), Expect(kNak), Send(kCrcReply)},
         1, kCrcReply, kCrcWire + kNak + kAck},
        {"w: a lone ACK is no reply, nor a lone EOT", w,
         {Send(kEnq), Expect(kCrcWire), Send(kAck), Expect(kNak), Send(kEot), Expect(kNak), Send(kCrcReply)},
         1, kCrcReply, kCrcWire + kNak + kNak + kAck},
        {"w: four bad replies", w,
         {Send(kEnq), Expect(kCrcWire), Send(kBadCrcReply), Expect(kNak), Send(kBadCrcReply), Expect(kNak),
          Send(kBadCrcReply), Expect(kNak), Send(kBadCrcReply)},
         0, "CRC Check ERROR", kCrcWire + Times(kNak, 3)},
        {"NC: good reply, ACK, then EOT", nc,
         {Send(kEnq), Expect(kCrcWire), Send(kCrcReply), Expect(kAck), Send(kEot)},
         1, kCrcReply, kCrcWire + kAck},
        {"NC: four frames without EOT", nc,
         {Send(kEnq), Expect(kCrcWire), Send(long_reply), Expect(kAck), Send(kAck), Send(kAck), Send(kAck),
          Send(kAck)},
         0, "WAIT EOT ERROR" + long_reply.substr(14), kCrcWire + kAck},
        {"NC: EOT after three other frames", nc,
         {Send(kEnq), Expect(kCrcWire), Send(kCrcReply), Expect(kAck), Send(kAck), Send(kAck), Send(kAck),
          Send(kEot)},
         1, kCrcReply, kCrcWire + kAck},
        {"NC: the EOT wait times out: the text over the start of the reply", nc,
         {Send(kEnq), Expect(kCrcWire), Send(long_reply), Expect(kAck), Stall(kHostWaitMs * 3)},
         0, "ReadFromHost TimeOut" + long_reply.substr(20), kCrcWire + kAck},
    };
    for (const Case& c : cases) Run(c);
}

TEST_F(HandshakeExchange, TheCrcGoesOutHighByteFirstWhateverItsBytes) {
    // The check value of CRC-16/XMODEM over "123456789" is 0x31C3.
    Run({"check value", ZTB_BIND(wDataProcess),
         {Send(kEnq), Expect("X123456789\x31\xC3"), Send(kCrcReply)},
         1, kCrcReply, "X123456789" "\x31\xC3" + kAck},
        "X123456789");
    // A request whose CRC has a zero byte still sends both bytes.
    std::string request;
    // If the CRC values spread evenly, about one candidate in 128 has a zero in either byte, so
    // the search should stop long before its limit.
    for (int i = 0; i < 100000; ++i) {
        const std::string candidate = "\x02" "REQ" + std::to_string(i) + "\x03";
        const std::string crc = Crc16(candidate.substr(1));
        if (crc[0] == '\0' || crc[1] == '\0') {
            request = candidate;
            break;
        }
    }
    // Without a find, the loop below would run with an empty request and test nothing of the kind.
    ASSERT_FALSE(request.empty());
    // One script serves both exports: NCDataProcess needs the final EOT, while wDataProcess is
    // done after its ACK, and the bytes the host receives are the same.
    for (Exchange exchange : {ZTB_BIND(wDataProcess), ZTB_BIND(NCDataProcess)}) {
        Run({"zero byte in the CRC", exchange,
             {Send(kEnq), Expect(WithCrc(request)), Send(kCrcReply), Expect(kAck), Send(kEot)},
             1, kCrcReply, WithCrc(request) + kAck},
            request);
    }
}

TEST_F(HandshakeExchange, OpeningAndWaitFailures) {
    const Exchange ztb = ZTB_BIND(ZTBDataProcess);
    const Exchange w = ZTB_BIND(wDataProcess);
    const Exchange nc = ZTB_BIND(NCDataProcess);
    // 43 bytes with its LRC, so 20 of them remain visible behind the 23-character timeout text.
    const std::string long_reply = LrcFrame(std::string(40, 'D'));
    // The timeout text tells the exports apart by its prefix: ZTB, w or none. The other texts name
    // the step that failed, and a close counts as a wrong frame, not as a timeout. Until the
    // opening is complete nothing may be sent, hence the empty `wire`. Once a reply is stored, a
    // failure in the EOT wait only overwrites its beginning.
    const std::vector<Case> cases = {
        {"ZTB: silent host", ztb, {Stall(kHostWaitMs * 3)}, 0, "ZTBReadFromHost TimeOut", ""},
        {"w: silent host", w, {Stall(kHostWaitMs * 3)}, 0, "wReadFromHost TimeOut", ""},
        {"NC: silent host", nc, {Stall(kHostWaitMs * 3)}, 0, "ReadFromHost TimeOut", ""},
        {"ZTB: a single ENQ does not end the opening frame", ztb, {Send(kEnq), Stall(kHostWaitMs * 3)}, 0,
         "ZTBReadFromHost TimeOut", ""},
        {"ZTB: the host opens with something else", ztb, {Send(kAck)}, 0, "WAIT ENQ ERROR", ""},
        {"w: the host opens with something else", w, {Send(kEot)}, 0, "WAIT ENQ ERROR", ""},
        {"NC: the host closes at once", nc, {Close()}, 0, "WAIT ENQ ERROR", ""},
        {"ZTB: no answer to the request", ztb, {Send(kEnq3), Expect(kZtbWire), Stall(kHostWaitMs * 3)}, 0,
         "ZTBReadFromHost TimeOut", kZtbWire},
        {"w: no answer to the request", w, {Send(kEnq), Expect(kCrcWire), Stall(kHostWaitMs * 3)}, 0,
         "wReadFromHost TimeOut", kCrcWire},
        {"NC: the host closes instead of answering", nc, {Send(kEnq), Expect(kCrcWire), Close()}, 0,
         "RECV_DATA ERROR", kCrcWire},
        {"ZTB: the EOT wait times out: the text over the start of the reply", ztb,
         {Send(kEnq3), Expect(kZtbWire), Send(long_reply), Expect(kAckEot), Stall(kHostWaitMs * 3)}, 0,
         "ZTBReadFromHost TimeOut" + long_reply.substr(23), kZtbWire + kAckEot},
        {"ZTB: the host closes instead of EOT", ztb,
         {Send(kEnq3), Expect(kZtbWire), Send(long_reply), Expect(kAckEot), Close()}, 0,
         "WAIT EOT ERROR" + long_reply.substr(14), kZtbWire + kAckEot},
    };
    for (const Case& c : cases) Run(c);
}

TEST_F(HandshakeExchange, ConnectFailuresAndOverlongRequests) {
    RefusingPort refusing;
    // With 1023 bytes the request is one over the limit. STX and ETX are put in place so that
    // length is the only thing wrong with it.
    std::string too_long(1023, 'D');
    too_long.front() = '\x02';
    too_long.back() = '\x03';
    for (Exchange exchange : {ZTB_BIND(ZTBDataProcess), ZTB_BIND(wDataProcess), ZTB_BIND(NCDataProcess)}) {
        ReplyBuffer refused;
        EXPECT_EQ(exchange("127.0.0.1", refusing.Port(), kHandshakeRequest.c_str(), refused.data()), 0);
        EXPECT_EQ(refused.Reply(17), "Open Socket Error");
        EXPECT_TRUE(refused.Untouched(17));

        ScriptedHost host({Send(kEnq3)});
        ReplyBuffer reply;
        EXPECT_EQ(exchange("127.0.0.1", host.Port(), too_long.c_str(), reply.data()), 0);
        EXPECT_EQ(reply.Reply(15), "Host Send Error");
        EXPECT_TRUE(reply.Untouched(15));
        // The host would have opened with its ENQ bytes, but no connection was made, so the length
        // check comes before the connect.
        EXPECT_FALSE(host.Finish().accepted) << "refused before connecting";
    }
    // The longest request that fits goes out whole with its check bytes.
    const std::string longest = too_long.substr(0, 1021) + "\x03";
    Run({"1022 bytes", ZTB_BIND(wDataProcess),
         {Send(kEnq), Expect(WithCrc(longest)), Send(kCrcReply)},
         1, kCrcReply, WithCrc(longest) + kAck},
        longest);
}

}  // namespace
}  // namespace ztbtest
