// The plain host exchanges against a scripted card host on loopback: the bytes on the
// wire, each reader's end of frame, the reply copied without a terminating zero, the
// error texts, refused and closed connections, and the waits.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/paylib/loopback_host.h"
#include "tests/paylib/ztbdll_loader.h"

namespace ztbtest {
namespace {

using Exchange = decltype(&DataProcess);

// The waits are set again before each test: 300 ms for the host and 20 ms between attempts. The
// scripts are timed around these values, so Stall(5000) outlasts the library's wait while
// Stall(50) and Stall(120) end within it. Whoever changes the constants must check the stalls too.
class PlainExchange : public ::testing::Test {
protected:
    void SetUp() override { SetLibraryWaits(kHostWaitMs, kRetryPauseMs); }

    // Expects result 0 with exactly `text` at the start of the reply buffer.
    static void ExpectError(int32_t result, const ReplyBuffer& reply, const std::string& text) {
        // The buffer starts out full of 'x', so even a terminating zero would fail the last check.
        // For "Open Socket Error", bytes 0 to 16 must hold the text and bytes 17 to 1099 must
        // still be filler.
        EXPECT_EQ(result, 0);
        EXPECT_EQ(reply.Reply(text.size()), text);
        EXPECT_TRUE(reply.Untouched(text.size())) << "bytes after the error text were written";
    }
};

TEST_F(PlainExchange, DataProcessSendsRequestAndLrcAndCopiesReplyThroughTheByteAfterEtx) {
    // The LRC skips the STX but takes in the ETX: 0x41 ^ 0x03 = 0x42, and OR 0x20 gives the 0x62
    // written out in the script. It is spelled as a literal here so that this test does not depend
    // on the Lrc helper for the request.
    const std::string request = "\x02" "A" "\x03";
    const std::string reply_frame = "\x02" "0000OK" "\x03" + Lrc("0000OK\x03");
    // Expect only counts bytes, four here; their values are compared through `received` below. The
    // frame and "TRAILING" leave in a single send, so the reader may well find the extra bytes
    // waiting and must still hand over only the nine of the frame.
    ScriptedHost host({Expect("\x02" "A" "\x03" "\x62"), Send(reply_frame + "TRAILING")});
    ReplyBuffer reply;
    EXPECT_EQ(ZTB_BIND(DataProcess)("127.0.0.1", host.Port(), request.c_str(), reply.data()), 1);
    EXPECT_EQ(reply.Reply(reply_frame.size()), reply_frame);
    EXPECT_TRUE(reply.Untouched(reply_frame.size())) << "no terminating zero, nothing more";
    // Finish joins the host thread, so the outcome is complete before it is read. After its script
    // the host goes on reading for up to 5 seconds, which is how it notices the library closing; a
    // reset counts as a close as well.
    const auto& outcome = host.Finish();
    EXPECT_EQ(outcome.received, "\x02" "A" "\x03" "\x62");
    EXPECT_TRUE(outcome.peer_closed);
}

TEST_F(PlainExchange, RequestsGoOutAsEachExportPrescribes) {
    struct Case {
        const char* name;
        Exchange exchange;
        std::string request;
        std::string wire;
    };
    const std::string card_request = "\x02" "1100 0123456789 5000" "\x03";
    // The empty DataProcess request still puts one byte on the wire, because the LRC of nothing is
    // 0 OR 0x20. KDataProcess has a fifth parameter and does not fit the Exchange type, so a null
    // pointer marks its row and the loop calls it by name.
    const std::vector<Case> cases = {
        {"DataProcess", ZTB_BIND(DataProcess), card_request, WithLrc(card_request)},
        {"DataProcess empty", ZTB_BIND(DataProcess), "", "\x20"},
        {"QUDADataProcess", ZTB_BIND(QUDADataProcess), card_request, WithLrc(card_request)},
        {"DataProcess1", ZTB_BIND(DataProcess1), card_request, card_request},
        {"ADataProcess", ZTB_BIND(ADataProcess), card_request, card_request},
        {"KDataProcess", nullptr, card_request, card_request},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One answer serves all the readers: the leading ACK ends the framed and the CRC frame,
        // the LF ends the reader that passes over ACK, and KDataProcess asks for a single byte.
        // Without the LF, QUDADataProcess and DataProcess1 would wait until they time out.
        ScriptedHost host({Expect(c.wire), Send("\x06\n\x06\x06\x06\x06")});
        ReplyBuffer reply;
        const int32_t result =
            c.exchange != nullptr
                ? c.exchange("127.0.0.1", host.Port(), c.request.c_str(), reply.data())
                : ZTB_BIND(KDataProcess)("127.0.0.1", host.Port(), c.request.c_str(), reply.data(), 1);
        EXPECT_EQ(result, 1) << reply.Reply(20);
        EXPECT_EQ(host.Finish().received, c.wire);
    }
}

TEST_F(PlainExchange, EachReaderEndsTheFrameByItsOwnRule) {
    // `reply` is the part of `host_sends` the caller must get. Most rows send bytes beyond the end
    // of the frame, so a reader that stops too late shows up as overwritten filler, and one that
    // stops too early as filler inside the reply.
    struct Case {
        const char* name;
        Exchange exchange;
        bool with_lrc;
        std::string host_sends;
        std::string reply;
    };
    const std::string frame = "\x02" "AB" "\x03";
    // The end bytes count by position. An LF inside the data cuts a framed reply short, as
    // "\x02A\nB" gives just "\x02A\n", yet the CRC reader takes 0x0A 0x04 as plain check bytes
    // once ETX has come, for a reply of six bytes.
    const std::vector<Case> cases = {
        // RecvFramed: the byte after ETX, a lone ACK / NAK / EOT / LF, ENQ ENQ ENQ.
        {"framed: LRC after ETX", ZTB_BIND(DataProcess), true, frame + "\x41" "more", frame + "\x41"},
        {"framed: ACK", ZTB_BIND(DataProcess), true, "\x06" "more", "\x06"},
        {"framed: NAK", ZTB_BIND(DataProcess), true, "\x15" "more", "\x15"},
        {"framed: EOT", ZTB_BIND(DataProcess), true, "\x04" "more", "\x04"},
        {"framed: LF in data", ZTB_BIND(DataProcess), true, "\x02" "A\nB" "\x03" "C", "\x02" "A\n"},
        {"framed: ENQ ENQ ENQ", ZTB_BIND(DataProcess), true, "\x05\x05\x05" "more", "\x05\x05\x05"},
        {"framed: CR does not end", ZTB_BIND(DataProcess), true, "\x02" "A\rB" "\x03" "C" "more",
         "\x02" "A\rB" "\x03" "C"},
        // RecvUntilEtx: ETX, CR or LF; the host's LRC stays unread.
        {"until ETX: QUDA", ZTB_BIND(QUDADataProcess), true, frame + "\x41", frame},
        {"until ETX: DataProcess1", ZTB_BIND(DataProcess1), false, frame + "\x41", frame},
        {"until ETX: CR", ZTB_BIND(DataProcess1), false, "AB\rCD", "AB\r"},
        {"until ETX: LF", ZTB_BIND(QUDADataProcess), true, "AB\nCD", "AB\n"},
        {"until ETX: ACK does not end", ZTB_BIND(DataProcess1), false, "\x06" "A" "\x03" "B",
         "\x06" "A" "\x03"},
        // RecvFramedCrc: two bytes after ETX, taken whatever their values; ENQ, ACK, NAK,
        // EOT, LF.
        {"crc: two bytes after ETX", ZTB_BIND(ADataProcess), false, frame + "\x12\x34" "more",
         frame + "\x12\x34"},
        {"crc: check bytes that look like LF and EOT", ZTB_BIND(ADataProcess), false,
         frame + "\x0A\x04" "more", frame + "\x0A\x04"},
        {"crc: ENQ", ZTB_BIND(ADataProcess), false, "\x05" "more", "\x05"},
        {"crc: LF in data", ZTB_BIND(ADataProcess), false, "\x02" "A\nB" "\x03" "CD", "\x02" "A\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string request = "\x02" "REQ" "\x03";
        // The host answers only after the expected number of bytes: six with the LRC, five
        // without. A row with `with_lrc` set for an export that adds none would leave the host
        // waiting for a sixth byte while the library runs into its time-out.
        ScriptedHost host({Expect(c.with_lrc ? WithLrc(request) : request), Send(c.host_sends)});
        ReplyBuffer reply;
        EXPECT_EQ(c.exchange("127.0.0.1", host.Port(), request.c_str(), reply.data()), 1);
        EXPECT_EQ(reply.Reply(c.reply.size()), c.reply);
        EXPECT_TRUE(reply.Untouched(c.reply.size()));
    }
}

TEST_F(PlainExchange, AConnectionClosedBeforeTheFramesEndIsAReadError) {
    // A cut reply must not pass for a whole one.
    for (Exchange exchange : {ZTB_BIND(DataProcess), ZTB_BIND(DataProcess1), ZTB_BIND(ADataProcess)}) {
        // The stall gives the request time to arrive, and the host reads it meanwhile. Closing
        // with unread bytes could reset the connection instead of ending it in the normal way, and
        // the partial frame might then be lost before the library reads it.
        ScriptedHost host({Stall(50), Send("\x02" "PART"), Close()});
        ReplyBuffer reply;
        ExpectError(exchange("127.0.0.1", host.Port(), "\x02" "R" "\x03", reply.data()), reply,
                    "Host Data Read Error");
    }
}

TEST_F(PlainExchange, AHostThatClosesWithoutReplyingIsAReadError) {
    // FDataProcess belongs in this list although it accepts a short reply when the host closes:
    // with no byte at all there is no reply to accept, so it reports the same error as the others.
    for (Exchange exchange : {ZTB_BIND(DataProcess), ZTB_BIND(QUDADataProcess), ZTB_BIND(DataProcess1),
                              ZTB_BIND(ADataProcess), ZTB_BIND(FDataProcess)}) {
        ScriptedHost host({Stall(50), Close()});
        ReplyBuffer reply;
        ExpectError(exchange("127.0.0.1", host.Port(), "\x02" "R" "\x03", reply.data()), reply,
                    "Host Data Read Error");
    }
}

TEST_F(PlainExchange, AReplyBeyondTheReplyBufferIsAReadError) {
    // No byte here ends a frame and the host does not close after sending, so only the size of the
    // reply can stop the reader. The text tells the cases apart: a reader that merely ran out of
    // time would report a time-out.
    ScriptedHost host({Send(std::string(1100, 'a'))});
    ReplyBuffer reply;
    ExpectError(ZTB_BIND(DataProcess1)("127.0.0.1", host.Port(), "R", reply.data()), reply, "Host Data Read Error");
}

TEST_F(PlainExchange, ASilentOrStallingHostTimesOutWithTheExportsText) {
    struct Case {
        const char* name;
        std::vector<HostStep> script;
        int32_t (*run)(int32_t port, char* reply);
        std::string text;
    };
    // A stall ends as soon as the library closes, so each row lasts about as long as the library's
    // own wait, not 5 seconds. The lambdas capture nothing and so convert to plain function
    // pointers, which lets KDataProcess with its count share the table.
    const std::vector<Case> cases = {
        {"silent, DataProcess", {Stall(5000)},
         [](int32_t port, char* r) { return ZTB_BIND(DataProcess)("127.0.0.1", port, "\x02R\x03", r); },
         "ReadFromHost TimeOut"},
        {"stalls mid-frame, DataProcess", {Send("\x02" "HALF"), Stall(5000)},
         [](int32_t port, char* r) { return ZTB_BIND(DataProcess)("127.0.0.1", port, "\x02R\x03", r); },
         "ReadFromHost TimeOut"},
        {"stalls mid-frame, ADataProcess", {Send("\x02" "HALF"), Stall(5000)},
         [](int32_t port, char* r) { return ZTB_BIND(ADataProcess)("127.0.0.1", port, "R", r); },
         "ReadFromHost TimeOut"},
        {"silent, QUDADataProcess", {Stall(5000)},
         [](int32_t port, char* r) { return ZTB_BIND(QUDADataProcess)("127.0.0.1", port, "R", r); },
         "ReadFromHost TimeOut"},
        {"stalls mid-frame, FDataProcess", {Send("ABC"), Stall(5000)},
         [](int32_t port, char* r) { return ZTB_BIND(FDataProcess)("127.0.0.1", port, "R", r); },
         "FReadFromHost TimeOut"},
        {"silent, KDataProcess", {Stall(5000)},
         [](int32_t port, char* r) { return ZTB_BIND(KDataProcess)("127.0.0.1", port, "R", r, 10); },
         "KReadFromHost TimeOut"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedHost host(c.script);
        ReplyBuffer reply;
        const auto start = std::chrono::steady_clock::now();
        ExpectError(c.run(host.Port(), reply.data()), reply, c.text);
        const auto took = std::chrono::steady_clock::now() - start;
        // Two waits of 300 ms make 600 ms; the bound of 900 ms leaves one more for a slow machine.
        // A limit restarted for every byte or attempt could go past it.
        EXPECT_LT(took, std::chrono::milliseconds(3 * kHostWaitMs)) << "one limit for the wait, one for the frame";
        EXPECT_TRUE(host.Finish().peer_closed);
    }
}

TEST_F(PlainExchange, ConnectFailuresReportOpenSocketError) {
    RefusingPort refusing;
    // This host really listens, so a library that resolved "localhost" would connect to it and be
    // noticed. Using the refusing port for the name as well would prove nothing, since both causes
    // give the same error text.
    ScriptedHost listening({});
    const std::vector<std::pair<Exchange, std::string>> exchanges = {
        {ZTB_BIND(DataProcess), "DataProcess"},     {ZTB_BIND(QUDADataProcess), "QUDADataProcess"},
        {ZTB_BIND(DataProcess1), "DataProcess1"},   {ZTB_BIND(FDataProcess), "FDataProcess"},
        {ZTB_BIND(ADataProcess), "ADataProcess"},
    };
    for (const auto& [exchange, name] : exchanges) {
        SCOPED_TRACE(name);
        ReplyBuffer refused;
        ExpectError(exchange("127.0.0.1", refusing.Port(), "\x02R\x03", refused.data()), refused,
                    "Open Socket Error");
        // A host name is not looked up: nothing is connected.
        ReplyBuffer by_name;
        ExpectError(exchange("localhost", listening.Port(), "\x02R\x03", by_name.data()), by_name,
                    "Open Socket Error");
    }
    ReplyBuffer k_reply;
    ExpectError(ZTB_BIND(KDataProcess)("127.0.0.1", refusing.Port(), "R", k_reply.data(), 4), k_reply,
                "Open Socket Error");
    // Finish wakes the host from its wait, so the check need not sit out the 5 seconds. A
    // connection already queued at that moment is still accepted and recorded, because the host
    // looks at the listener first.
    EXPECT_FALSE(listening.Finish().accepted);
}

TEST_F(PlainExchange, OnlyTheLow16BitsOfThePortCount) {
    // For port 40000 the call passes 105536, which is 0x19C40; its low 16 bits are 0x9C40, or
    // 40000 again.
    ScriptedHost host({Expect("R"), Send("OK\x03")});
    ReplyBuffer reply;
    EXPECT_EQ(ZTB_BIND(DataProcess1)("127.0.0.1", host.Port() + 65536, "R", reply.data()), 1);
    EXPECT_EQ(reply.Reply(3), "OK\x03");
}

TEST_F(PlainExchange, RequestsBeyondTheSendBuffersAreRefusedBeforeConnecting) {
    struct Case {
        const char* name;
        int32_t (*run)(int32_t port, const char* request, char* reply);
        std::size_t limit;
    };
    const std::vector<Case> cases = {
        {"DataProcess", [](int32_t p, const char* q, char* r) { return ZTB_BIND(DataProcess)("127.0.0.1", p, q, r); },
         1022},
        {"QUDADataProcess",
         [](int32_t p, const char* q, char* r) { return ZTB_BIND(QUDADataProcess)("127.0.0.1", p, q, r); }, 1022},
        {"FDataProcess", [](int32_t p, const char* q, char* r) { return ZTB_BIND(FDataProcess)("127.0.0.1", p, q, r); },
         256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With a limit of 1022 the string has 1023 bytes: STX at index 0, ETX at 1021 and one 'D'
        // at 1022. Cutting it to the limit therefore leaves a complete frame that ends in ETX,
        // used below as the longest request.
        std::string too_long(c.limit + 1, 'D');  // STX, data, ETX, one byte too many
        too_long.front() = '\x02';
        too_long[c.limit - 1] = '\x03';
        ScriptedHost host({});
        ReplyBuffer reply;
        ExpectError(c.run(host.Port(), too_long.c_str(), reply.data()), reply, "Host Send Error");
        EXPECT_FALSE(host.Finish().accepted);

        // The longest request that fits goes out whole.
        const std::string longest = too_long.substr(0, c.limit);
        // The question marks matter only by their number, as Expect compares no values. The 256
        // ETX bytes satisfy each of the three readers: QUDADataProcess stops at the first,
        // DataProcess takes one more, and FDataProcess fills its whole 256-byte reply.
        ScriptedHost fits({Expect(std::string(c.limit, '?')), Send(std::string(256, '\x03'))});
        ReplyBuffer fits_reply;
        EXPECT_EQ(c.run(fits.Port(), longest.c_str(), fits_reply.data()), 1);
        // The two exports that append an LRC send 1023 bytes for a request of 1022, hence at least
        // and not exactly the limit.
        EXPECT_GE(fits.Finish().received.size(), c.limit);
    }
    ScriptedHost host({});
    ReplyBuffer reply;
    // Here the count is too large, not the request, so the error is the read error, though it too
    // comes before any connection. A count of 1024 is still served, as the next test shows.
    ExpectError(ZTB_BIND(KDataProcess)("127.0.0.1", host.Port(), "R", reply.data(), 1026), reply,
                "Host Data Read Error");
    EXPECT_FALSE(host.Finish().accepted);
}

TEST_F(PlainExchange, KDataProcessReadsItsCount) {
    {
        ScriptedHost host({Expect("REQ"), Send("ABCDEFG")});
        ReplyBuffer reply;
        EXPECT_EQ(ZTB_BIND(KDataProcess)("127.0.0.1", host.Port(), "REQ", reply.data(), 5), 1);
        EXPECT_EQ(reply.Reply(5), "ABCDE");
        EXPECT_TRUE(reply.Untouched(5));
    }
    {
        ScriptedHost host({Expect("REQ"), Send(std::string(1024, 'k'))});
        ReplyBuffer reply;
        EXPECT_EQ(ZTB_BIND(KDataProcess)("127.0.0.1", host.Port(), "REQ", reply.data(), 1024), 1);
        EXPECT_EQ(reply.Reply(1024), std::string(1024, 'k'));
        EXPECT_TRUE(reply.Untouched(1024));
    }
    {
        ScriptedHost host({Expect("REQ"), Send("A")});
        ReplyBuffer reply;
        ExpectError(ZTB_BIND(KDataProcess)("127.0.0.1", host.Port(), "REQ", reply.data(), 0), reply,
                    "Host Data Read Error");
    }
}

TEST_F(PlainExchange, AnEmptyRequestCannotBeSentUnchanged) {
    // DataProcess1 adds no LRC, so an empty request leaves nothing to send, whereas DataProcess
    // would still send its LRC byte. The test checks that no byte arrived and leaves open whether
    // a connection was made.
    ScriptedHost host({});
    ReplyBuffer reply;
    ExpectError(ZTB_BIND(DataProcess1)("127.0.0.1", host.Port(), "", reply.data()), reply, "Host Send Error");
    EXPECT_EQ(host.Finish().received, "");
}

// The reference ASCII-to-EBCDIC table: the POSIX dd utility's, with the host's nine
// changed entries.
std::string ReferenceEbcdic() {
    // The file holds the bytes 0 to 255 in order, so byte i of dd's output is the code for i and
    // the output serves directly as a lookup table.
    char path[] = "/tmp/ztb_ebcdic_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return {};
    std::string all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
    (void)!write(fd, all.data(), all.size());
    close(fd);
    const std::string command = std::string("dd conv=ebcdic status=none if=") + path;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string table;
    if (pipe) {
        char buffer[512];
        std::size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, pipe.get())) > 0) table.append(buffer, got);
    }
    unlink(path);
    // Any failure on the way gives an empty string. Callers must check for 256 entries before
    // indexing, as both tests do with ASSERT_EQ.
    if (table.size() != 256) return {};
    const std::pair<int, int> changed[] = {{0x21, 0x4F}, {0x5B, 0x4A}, {0x5D, 0x5A}, {0x5E, 0x5F}, {0x7C, 0x6A},
                                           {0x7E, 0xA1}, {0xCB, 0x9A}, {0xD5, 0xAD}, {0xE5, 0xBD}};
    // The index is the ASCII side and the value the host's side: {0x21, 0x4F} makes '!' go out as
    // 0x4F. All 256 entries must stay different, or the conversion back in the next test could not
    // return every byte value.
    for (auto [from, to] : changed) table[static_cast<std::size_t>(from)] = static_cast<char>(to);
    return table;
}

TEST_F(PlainExchange, FDataProcessSpeaksEbcdicBothWays) {
    const std::string table = ReferenceEbcdic();
    ASSERT_EQ(table.size(), 256u) << "dd conv=ebcdic is not available";
    std::string request;  // every byte value but zero
    for (int i = 1; i < 256; ++i) request.push_back(static_cast<char>(i));
    // The request is a C string, so zero cannot be part of it and 255 bytes go out, matching the
    // table without its first entry. The reply has no such limit: the host sends all 256 codes,
    // including the one for zero.
    ScriptedHost host({Expect(table.substr(1)), Send(table)});
    ReplyBuffer reply;
    EXPECT_EQ(ZTB_BIND(FDataProcess)("127.0.0.1", host.Port(), request.c_str(), reply.data()), 1);
    std::string all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
    EXPECT_EQ(reply.Reply(256), all) << "the reply is the host's EBCDIC converted back";
    EXPECT_TRUE(reply.Untouched(256));
    EXPECT_EQ(host.Finish().received, table.substr(1));
}

TEST_F(PlainExchange, FDataProcessTakesAShortReplyWhenTheHostCloses) {
    const std::string table = ReferenceEbcdic();
    ASSERT_EQ(table.size(), 256u);
    // The Close decides the outcome: two of the 256 bytes followed by a close are a valid reply,
    // while the same short reply on an open connection ends in the time-out tested above.
    ScriptedHost host({Expect(std::string(1, table['Q'])), Send({table['O'], table['K']}), Close()});
    ReplyBuffer reply;
    EXPECT_EQ(ZTB_BIND(FDataProcess)("127.0.0.1", host.Port(), "Q", reply.data()), 1);
    EXPECT_EQ(reply.Reply(2), "OK");
    EXPECT_TRUE(reply.Untouched(2));
}

TEST_F(PlainExchange, ADataProcessWaitsForBytesThatComeLater) {
    // The non-blocking reader finds no byte for a while and retries after its pause.
    ScriptedHost host({Expect("REQ"), Send("\x02" "A"), Stall(120), Send("B" "\x03" "\x01\x02")});
    ReplyBuffer reply;
    EXPECT_EQ(ZTB_BIND(ADataProcess)("127.0.0.1", host.Port(), "REQ", reply.data()), 1);
    EXPECT_EQ(reply.Reply(6), "\x02" "AB" "\x03" "\x01\x02");
}

TEST_F(PlainExchange, ADataProcessNeedsNoOpeningBytesFromTheHost) {
    // The host speaks only after the request: the connect does not wait for it.
    ScriptedHost host({Expect("REQ"), Send("\x06")});
    ReplyBuffer reply;
    EXPECT_EQ(ZTB_BIND(ADataProcess)("127.0.0.1", host.Port(), "REQ", reply.data()), 1);
    EXPECT_EQ(reply.Reply(1), "\x06");
}

TEST_F(PlainExchange, SuccessiveExchangesAreIndependent) {
    // 'Z' and 'Y' are simply the byte after ETX, which DataProcess copies as it comes; the LRC of
    // "ONE" and ETX would be 0x67. Both answers have six bytes but differ in content, so a reply
    // left over from the first round would show in the second.
    for (const char* answer : {"\x02" "ONE" "\x03" "Z", "\x02" "TWO" "\x03" "Y"}) {
        ScriptedHost host({Expect(WithLrc("\x02R\x03")), Send(answer)});
        ReplyBuffer reply;
        EXPECT_EQ(ZTB_BIND(DataProcess)("127.0.0.1", host.Port(), "\x02R\x03", reply.data()), 1);
        EXPECT_EQ(reply.Reply(6), answer);
        // Each round has its own host and port, and the library must have closed its end by the
        // time the call is over, so no connection is carried into the next exchange.
        EXPECT_TRUE(host.Finish().peer_closed);
    }
}

}  // namespace
}  // namespace ztbtest
