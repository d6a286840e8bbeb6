// The EDI file transfer (EDISendDataProcess, EDIRecvDataProcess) against a scripted
// host on loopback: every frame on the wire byte for byte, the record files byte for
// byte, frames that arrive in pieces, the host's error codes and their texts.

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/text/cp949.h"
#include "tests/paylib/loopback_host.h"
#include "tests/paylib/ztbdll_loader.h"

namespace ztbtest {
namespace {

// Plays hand-built frames and record files against the library through a ScriptedHost, so that the
// wire, the reply buffer and the file on disk can be compared byte for byte. Sending runs FT01,
// then FT02 frames each answered by FT12, then FT03 answered by FT13. Receiving runs FR01, then
// FR12 frames each acknowledged by FR02, then FR13 answered by FR03. An FT09 or FR09 from the host
// ends the transfer with an error code. The fixture sets the library's waits and makes a fresh
// directory before each test body runs.
constexpr std::size_t kFrameSize = 1024;

const char* const kHeader = "EDIHEADER1";
const char* const kOption = "E--45678901";  // E, then characters 4 to 11 go to the frame

// A frame as both sides build it: spaces, the header, the number, "0151", the code,
// then `fields` from position 24.
std::string Frame(const std::string& code, long number, const std::string& fields = "") {
    // Replacing equal lengths in 1024 spaces keeps the size and leaves unused positions blank.
    // That holds while `code` has 4 characters and `fields` at most 1000; the fullest frame here
    // needs 2 + 6 * 151 = 908. Longer fields would make the frame grow.
    std::string frame(kFrameSize, ' ');
    char digits[16];
    // Padding gives six digits up to 999999; a seventh would lengthen the frame by a byte.
    std::snprintf(digits, sizeof digits, "%06ld", number);
    frame.replace(0, 10, kHeader);
    frame.replace(10, 6, digits);
    frame.replace(16, 4, "0151");
    frame.replace(20, 4, code);
    frame.replace(24, fields.size(), fields);
    return frame;
}

// Record i of the test files: 150 characters, some of them CP949 bytes.
std::string Record(int i) {
    char head[16];
    std::snprintf(head, sizeof head, "REC%04d|", i);
    // The head has 8 bytes and the CP949 text 7 (three two-byte syllables and a space), so 135
    // filler letters survive the cut to 150. Number and letter change with i, which makes swapped
    // or repeated records show up.
    std::string record = head + text::ToCp949("가맹점 ") + std::string(150, static_cast<char>('a' + i % 26));
    return record.substr(0, 150);
}

// Records first .. first+count-1 as a frame carries them: each followed by LF.
std::string FrameRecords(int first, int count) {
    std::string bytes;
    for (int i = first; i < first + count; ++i) bytes += Record(i) + "\n";
    return bytes;
}

// The same as the record file holds them: each followed by CR LF.
std::string FileRecords(int first, int count) {
    std::string bytes;
    // A record takes 152 bytes here but 151 in a frame, so the library has to change the line
    // ending in both directions.
    for (int i = first; i < first + count; ++i) bytes += Record(i) + "\r\n";
    return bytes;
}

// A frame split into three pieces that reach the library apart.
std::vector<HostStep> InPieces(const std::string& frame) {
    // The pieces are 10, 500 and 514 bytes: one cut right after the header, one inside the fields.
    // Each pause is three times the library's retry pause, so a reader has to keep collecting
    // until the 1024 bytes are complete. The frame must have at least 510 bytes, or substr throws.
    return {Send(frame.substr(0, 10)), Stall(3 * kRetryPauseMs), Send(frame.substr(10, 500)),
            Stall(3 * kRetryPauseMs), Send(frame.substr(510))};
}

std::vector<HostStep> Join(std::vector<std::vector<HostStep>> parts) {
    std::vector<HostStep> all;
    for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

class EdiTransfer : public ::testing::Test {
protected:
    void SetUp() override {
        // The scripts stall for multiples of these two values, so both must be in force before the
        // test body starts.
        SetLibraryWaits(kHostWaitMs, kRetryPauseMs);
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/ztb_edi_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string PathOf(const std::string& name) const { return dir_ + "/" + name; }

    std::string WriteFile(const std::string& name, const std::string& bytes) const {
        const std::string path = PathOf(name);
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before the library opens the path. An existing file is truncated.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // A file that cannot be opened reads as an empty string, so comparing it with expected records
    // still fails.
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static int32_t SendFile(int32_t port, const std::string& path, ReplyBuffer& reply) {
        return ZTB_BIND(EDISendDataProcess)("127.0.0.1", port, kHeader, path.c_str(), kOption, reply.data());
    }
    static int32_t RecvFile(int32_t port, const std::string& path, ReplyBuffer& reply) {
        return ZTB_BIND(EDIRecvDataProcess)("127.0.0.1", port, kHeader, path.c_str(), kOption, reply.data());
    }

    // Checks both the text and where it stops: a terminating zero counts as a stray byte unless
    // the caller puts it into `bytes`.
    static void ExpectReply(const ReplyBuffer& reply, const std::string& bytes) {
        EXPECT_EQ(reply.Reply(bytes.size()), bytes);
        EXPECT_TRUE(reply.Untouched(bytes.size())) << "nothing after the reply";
    }

    std::string dir_;
};

// Ten bytes at position 24 of FT01, and of FR01 too: E, a fixed 1, then characters 4 to 11 of
// kOption.
const std::string kFt01Fields = "E1" "45678901";
const std::string kFt12 = Frame("FT12", 0);
const std::string kFt13 = Frame("FT13", 0);

TEST_F(EdiTransfer, SendsASmallFileFrameByFrame) {
    const std::string path = WriteFile("small.txt", FileRecords(0, 3));
    const std::string ft01 = Frame("FT01", 3, kFt01Fields);
    // The number of an FT02 is the count of records sent before it, here 0, while FT01 and FT03
    // carry the total of 3. The two digits at position 24 count the records in this frame.
    const std::string ft02 = Frame("FT02", 0, "03" + FrameRecords(0, 3));
    const std::string ft03 = Frame("FT03", 3);
    // Every host frame arrives in pieces.
    ScriptedHost host(Join({{Expect(ft01)}, InPieces(kFt12), {Expect(ft02)}, InPieces(kFt12), {Expect(ft03)},
                            InPieces(kFt13)}));
    ReplyBuffer reply;
    EXPECT_EQ(SendFile(host.Port(), path, reply), 1);
    ExpectReply(reply, text::ToCp949("파일전송완료"));
    const auto& outcome = host.Finish();
    EXPECT_EQ(outcome.received, ft01 + ft02 + ft03);
    EXPECT_TRUE(outcome.peer_closed);
}

TEST_F(EdiTransfer, LargerFilesGoSixRecordsAFrame) {
    // One expected FT02: `number` is the records already sent, `first` the index of its first
    // record and `count` how many it carries.
    struct Frame02 {
        long number;
        int first;
        int count;
    };
    struct Case {
        const char* name;
        int records;
        std::string extra;  // bytes after the last whole record
        std::vector<Frame02> frames;
    };
    // Six file records take 912 bytes. The first file has 88 more, too few for a seventh record,
    // so they never reach the wire and 1000 / 152 = 6 is announced. Twelve records fill two frames
    // exactly, which costs a third with count 00 and number 12. Eight records leave a short second
    // frame of 2, which is the last. An empty file still sends one FT02 with count 00.
    const std::vector<Case> cases = {
        // 1000 bytes: 6 records by count (1000 / 152), sent in one frame.
        {"1000 bytes", 6, std::string(88, 'z'), {{0, 0, 6}}},
        // The end of the file is found only by the read after the twelfth record.
        {"12 records", 12, "", {{0, 0, 6}, {6, 6, 6}, {12, 12, 0}}},
        {"8 records", 8, "", {{0, 0, 6}, {6, 6, 2}}},
        {"empty file", 0, "", {{0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteFile("records.txt", FileRecords(0, c.records) + c.extra);
        const std::string ft01 = Frame("FT01", c.records, kFt01Fields);
        std::vector<HostStep> script = {Expect(ft01), Send(kFt12)};
        // Collects the same frames as the script, in order, so that the whole stream can be
        // compared at the end; an extra or missing frame shows there.
        std::string wire = ft01;
        for (const Frame02& f : c.frames) {
            char count[8];
            std::snprintf(count, sizeof count, "%02d", f.count);
            const std::string ft02 = Frame("FT02", f.number, count + FrameRecords(f.first, f.count));
            script.push_back(Expect(ft02));
            script.push_back(Send(kFt12));
            wire += ft02;
        }
        // The closing frame repeats the total announced in FT01, even when the last FT02 was
        // empty.
        const std::string ft03 = Frame("FT03", c.records);
        script.push_back(Expect(ft03));
        script.push_back(Send(kFt13));
        wire += ft03;
        ScriptedHost host(script);
        ReplyBuffer reply;
        EXPECT_EQ(SendFile(host.Port(), path, reply), 1) << reply.Reply(40);
        EXPECT_EQ(host.Finish().received, wire);
    }
}

TEST_F(EdiTransfer, TheHostsErrorCodesBecomeTheirTexts) {
    // The codes are compared as text: XYZW, which is no number, gets the same text as 0007. The
    // texts are converted because the library replies in CP949.
    const std::vector<std::pair<std::string, std::string>> codes = {
        {"0001", "파일의 Size 상이"},
        {"0002", "수신 요청한 파일이 존재하지 않음"},
        {"0003", "전송중 장애"},
        {"0004", "TIMEOUT발생(수신)"},
        {"0005", "동일 송수신 전문 3회 이상 시도"},
        {"0006", "기타 전문 수신함(오류전문)"},
        {"0007", "청구작업시 에러"},
        {"0008", "기 수신 파일 재수신 요청시"},
        {"0009", "기타 에러시"},
        {"0012", "기 전송 파일 재전송시"},
        {"0013", "파일 전송중 통신 에러시"},
        {"0014", "청구작업시 작업일 Setting 에러"},
        {"XYZW", "청구작업시 에러"},
    };
    const std::string path = WriteFile("one.txt", FileRecords(0, 1));
    for (const auto& [code, text] : codes) {
        SCOPED_TRACE(code);
        // The send side finds the code at position 24 of FT09, the receive side at 26
        // of FR09.
        {
            // The refusal comes straight after FT01, so no record frame is exchanged before the
            // call returns 0.
            ScriptedHost host({Expect(Frame("FT01", 1, kFt01Fields)), Send(Frame("FT09", 0, code))});
            ReplyBuffer reply;
            EXPECT_EQ(SendFile(host.Port(), path, reply), 0);
            ExpectReply(reply, text::ToCp949(text));
        }
        {
            // Two blanks in front move the code from position 24 to 26.
            ScriptedHost host({Expect(Frame("FR01", 0, kFt01Fields)), Send(Frame("FR09", 0, "  " + code))});
            ReplyBuffer reply;
            EXPECT_EQ(RecvFile(host.Port(), PathOf("in.txt"), reply), 0);
            ExpectReply(reply, text::ToCp949(text));
        }
    }
}

TEST_F(EdiTransfer, SendFailures) {
    const std::string path = WriteFile("two.txt", FileRecords(0, 2));
    const std::string ft01 = Frame("FT01", 2, kFt01Fields);
    const std::string ft02 = Frame("FT02", 0, "02" + FrameRecords(0, 2));
    const std::string ft03 = Frame("FT03", 2);
    struct Case {
        const char* name;
        std::vector<HostStep> script;
        std::string text;
    };
    // Silence and a half frame (600 of 1024 bytes) both end in the timeout text, while a close or
    // a wrong code gives the ERROR text of that step. The timeout after FT03 has a text of its own
    // that does not name FT13. The stalls last three times the library's wait, so the library
    // gives up before the host moves on.
    const std::vector<Case> cases = {
        {"no FT12", {Expect(ft01), Stall(3 * kHostWaitMs)}, "WAIT FT12 EDIReadFromHost TimeOut"},
        {"FT12 stops half way", {Expect(ft01), Send(kFt12.substr(0, 600)), Stall(3 * kHostWaitMs)},
         "WAIT FT12 EDIReadFromHost TimeOut"},
        {"the host closes half way", {Expect(ft01), Send(kFt12.substr(0, 600)), Close()}, "WAIT FT12 ERROR"},
        {"another frame for FT12", {Expect(ft01), Send(kFt13)}, "WAIT FT12 ERROR"},
        {"no FT13", {Expect(ft01), Send(kFt12), Expect(ft02), Send(kFt12), Expect(ft03), Stall(3 * kHostWaitMs)},
         "wReadFromHost TimeOut"},
        {"another frame for FT13", {Expect(ft01), Send(kFt12), Expect(ft02), Send(kFt12), Expect(ft03), Send(kFt12)},
         "WAIT FT13 ERROR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedHost host(c.script);
        ReplyBuffer reply;
        EXPECT_EQ(SendFile(host.Port(), path, reply), 0);
        ExpectReply(reply, c.text);
    }

    // A file that cannot be opened.
    ScriptedHost host({});
    ReplyBuffer reply;
    const std::string missing = PathOf("missing.txt");
    EXPECT_EQ(SendFile(host.Port(), missing, reply), 0);
    ExpectReply(reply, "File Open Error(" + missing + ")");
    // Nothing was sent, so the file has to be opened before FT01 goes out.
    EXPECT_EQ(host.Finish().received, "");
}

TEST_F(EdiTransfer, ReceivesAFileFrameByFrame) {
    // A file of the same name is replaced, not appended to.
    const std::string path = WriteFile("received.txt", "OLD CONTENT\r\n");
    const std::string fr01 = Frame("FR01", 0, kFt01Fields);
    // FR02 acknowledges the running total, not the size of the last frame: 3, then 3 + 6 = 9, then
    // 9 + 1 = 10, and FR03 repeats 10. The count " 1" shows that a leading blank is accepted.
    ScriptedHost host(Join({{Expect(fr01)},
                            InPieces(Frame("FR12", 0, "03" + FrameRecords(0, 3))),
                            {Expect(Frame("FR02", 3))},
                            InPieces(Frame("FR12", 0, "06" + FrameRecords(3, 6))),
                            {Expect(Frame("FR02", 9))},
                            {Send(Frame("FR12", 0, " 1" + FrameRecords(9, 1)))},
                            {Expect(Frame("FR02", 10))},
                            InPieces(Frame("FR13", 0)),
                            {Expect(Frame("FR03", 10))}}));
    ReplyBuffer reply;
    EXPECT_EQ(RecvFile(host.Port(), path, reply), 1) << reply.Reply(40);
    // "파일 수신 완료" with its terminating zero.
    ExpectReply(reply, text::ToCp949("파일 수신 완료") + std::string(1, '\0'));
    const auto& outcome = host.Finish();
    EXPECT_EQ(outcome.received, fr01 + Frame("FR02", 3) + Frame("FR02", 9) + Frame("FR02", 10) + Frame("FR03", 10));
    // The LF after each record on the wire has become CR LF, and the old 13 bytes are gone.
    EXPECT_EQ(ReadFile(path), FileRecords(0, 10));
    EXPECT_EQ(ReadFile(path).size(), 10u * 152);
}

TEST_F(EdiTransfer, ReceiveFailuresKeepWhatCameBefore) {
    const std::string path = PathOf("partial.txt");
    const std::string fr01 = Frame("FR01", 0, kFt01Fields);
    const std::string first = Frame("FR12", 0, "02" + FrameRecords(0, 2));
    struct Case {
        const char* name;
        std::vector<HostStep> then;
        std::string text;
    };
    // Each of these follows two records that were already acknowledged. A count must be a number
    // that is not negative: unlike " 1" in the test above, two blanks are refused. The cut FR13
    // has 1000 of 1024 bytes, so its code has arrived, yet an incomplete frame does not end the
    // file successfully.
    const std::vector<Case> cases = {
        {"a negative count", {Send(Frame("FR12", 0, "-1" + FrameRecords(2, 1)))}, "WAIT FR12 ERROR"},
        {"a count that is no number", {Send(Frame("FR12", 0, "0A" + FrameRecords(2, 1)))}, "WAIT FR12 ERROR"},
        {"a blank count", {Send(Frame("FR12", 0, "  " + FrameRecords(2, 1)))}, "WAIT FR12 ERROR"},
        {"another frame", {Send(Frame("FT12", 0))}, "WAIT FR12 ERROR"},
        {"the host closes half way", {Send(Frame("FR13", 0).substr(0, 1000)), Close()}, "WAIT FR12 ERROR"},
        {"no frame", {Stall(3 * kHostWaitMs)}, "WAIT FR12 EDIReadFromHost TimeOut"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<HostStep> script = {Expect(fr01), Send(first), Expect(Frame("FR02", 2))};
        script.insert(script.end(), c.then.begin(), c.then.end());
        ScriptedHost host(script);
        ReplyBuffer reply;
        EXPECT_EQ(RecvFile(host.Port(), path, reply), 0);
        ExpectReply(reply, c.text);
        // A failure leaves the acknowledged records in place. The cases share one path, so a run
        // that appended instead of starting over would leave four records here.
        EXPECT_EQ(ReadFile(path), FileRecords(0, 2));
    }

    // A file that cannot be made.
    ScriptedHost host({});
    ReplyBuffer reply;
    const std::string unwritable = PathOf("no-such-dir/in.txt");
    EXPECT_EQ(RecvFile(host.Port(), unwritable, reply), 0);
    ExpectReply(reply, "File Open Error(" + unwritable + ")");
}

}  // namespace
}  // namespace ztbtest
