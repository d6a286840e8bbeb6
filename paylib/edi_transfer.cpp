// EDI file transfer: a file of fixed-length records (150 characters and CR LF each)
// goes to or comes from the host in 1024-byte frames of six records at most. The host
// paces both directions: every frame of the library after the first answers one of
// the host's. The host's error codes become Korean texts for the caller (code page
// 949 bytes, as every text of the library boundary).

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "paylib/frame_readers.h"
#include "paylib/library_frame.h"
#include "paylib/ztbdll.h"

using namespace ztb;

namespace {

constexpr std::size_t kFrameSize = 1024;
constexpr std::size_t kRecordChars = 150;     // the characters of one record
constexpr std::size_t kFileRecordBytes = 152;  // in the file: the characters, CR LF
constexpr std::size_t kFrameRecordBytes = 151; // in a frame: the characters, LF
constexpr int kRecordsPerFrame = 6;
constexpr std::size_t kRecordsAt = 26;
constexpr std::size_t kCodeAt = 20;
constexpr std::size_t kCountAt = 24;
constexpr std::size_t kSendErrorCodeAt = 24;  // in FT09
constexpr std::size_t kRecvErrorCodeAt = 26;  // in FR09

constexpr std::string_view kWaitFt12TimeOut = "WAIT FT12 EDIReadFromHost TimeOut";
constexpr std::string_view kWaitFt12Error = "WAIT FT12 ERROR";
constexpr std::string_view kWaitFt13TimeOut = "wReadFromHost TimeOut";
constexpr std::string_view kWaitFt13Error = "WAIT FT13 ERROR";
constexpr std::string_view kWaitFr12TimeOut = "WAIT FR12 EDIReadFromHost TimeOut";
constexpr std::string_view kWaitFr12Error = "WAIT FR12 ERROR";
// "파일전송완료" (file sent)
constexpr std::string_view kFileSent = "\xC6\xC4\xC0\xCF\xC0\xFC\xBC\xDB\xBF\xCF\xB7\xE1";
// "파일 수신 완료" (file received), handed over with its terminating zero.
constexpr std::string_view kFileReceived{"\xC6\xC4\xC0\xCF \xBC\xF6\xBD\xC5 \xBF\xCF\xB7\xE1", 15};

// The host's error codes (FT09, FR09) and what the caller is told.
struct ErrorCodeText {
    std::string_view code;
    std::string_view text;
};
constexpr ErrorCodeText kErrorCodeTexts[] = {
    // "파일의 Size 상이" (file size differs)
    {"0001", "\xC6\xC4\xC0\xCF\xC0\xC7 Size \xBB\xF3\xC0\xCC"},
    // "수신 요청한 파일이 존재하지 않음" (the requested file does not exist)
    {"0002", "\xBC\xF6\xBD\xC5 \xBF\xE4\xC3\xBB\xC7\xD1 \xC6\xC4\xC0\xCF\xC0\xCC "
             "\xC1\xB8\xC0\xE7\xC7\xCF\xC1\xF6 \xBE\xCA\xC0\xBD"},
    // "전송중 장애" (failure during transfer)
    {"0003", "\xC0\xFC\xBC\xDB\xC1\xDF \xC0\xE5\xBE\xD6"},
    // "TIMEOUT발생(수신)" (time-out while receiving)
    {"0004", "TIMEOUT\xB9\xDF\xBB\xFD(\xBC\xF6\xBD\xC5)"},
    // "동일 송수신 전문 3회 이상 시도" (same message tried three times or more)
    {"0005", "\xB5\xBF\xC0\xCF \xBC\xDB\xBC\xF6\xBD\xC5 \xC0\xFC\xB9\xAE 3\xC8\xB8 \xC0\xCC\xBB\xF3 "
             "\xBD\xC3\xB5\xB5"},
    // "기타 전문 수신함(오류전문)" (other message received: error message)
    {"0006", "\xB1\xE2\xC5\xB8 \xC0\xFC\xB9\xAE \xBC\xF6\xBD\xC5\xC7\xD4(\xBF\xC0\xB7\xF9\xC0\xFC\xB9\xAE)"},
    // "기 수신 파일 재수신 요청시" (file already received is asked for again)
    {"0008", "\xB1\xE2 \xBC\xF6\xBD\xC5 \xC6\xC4\xC0\xCF \xC0\xE7\xBC\xF6\xBD\xC5 \xBF\xE4\xC3\xBB\xBD\xC3"},
    // "기타 에러시" (other error)
    {"0009", "\xB1\xE2\xC5\xB8 \xBF\xA1\xB7\xAF\xBD\xC3"},
    // "기 전송 파일 재전송시" (file already sent is sent again)
    {"0012", "\xB1\xE2 \xC0\xFC\xBC\xDB \xC6\xC4\xC0\xCF \xC0\xE7\xC0\xFC\xBC\xDB\xBD\xC3"},
    // "파일 전송중 통신 에러시" (communication error while sending the file)
    {"0013", "\xC6\xC4\xC0\xCF \xC0\xFC\xBC\xDB\xC1\xDF \xC5\xEB\xBD\xC5 \xBF\xA1\xB7\xAF\xBD\xC3"},
    // "청구작업시 작업일 Setting 에러" (billing: work date setting error)
    {"0014", "\xC3\xBB\xB1\xB8\xC0\xDB\xBE\xF7\xBD\xC3 \xC0\xDB\xBE\xF7\xC0\xCF Setting \xBF\xA1\xB7\xAF"},
};
// "청구작업시 에러" (billing error): every other code.
constexpr std::string_view kOtherErrorCodeText = "\xC3\xBB\xB1\xB8\xC0\xDB\xBE\xF7\xBD\xC3 \xBF\xA1\xB7\xAF";

std::string_view ErrorCodeTextAt(std::size_t at) {
    const std::string_view code(reinterpret_cast<const char*>(RxBuffer) + at, 4);
    for (const ErrorCodeText& entry : kErrorCodeTexts) {
        if (entry.code == code) return entry.text;
    }
    return kOtherErrorCodeText;
}

// One frame of the library, filled with spaces before its fields are set: the first
// 10 bytes of the caller's header, the number ("%06ld"), "0151", the frame code.
class EdiFrame {
public:
    EdiFrame(const char* header, long number, std::string_view code) {
        std::memset(bytes_, ' ', sizeof bytes_);
        if (header != nullptr) std::memcpy(bytes_, header, ::strnlen(header, 10));
        char digits[32];
        std::snprintf(digits, sizeof digits, "%06ld", number);
        Put(10, std::string_view(digits).substr(0, 6));
        Put(16, "0151");
        Put(kCodeAt, code);
    }
    void Put(std::size_t at, std::string_view text) { std::memcpy(bytes_ + at, text.data(), text.size()); }
    // The option fields of FT01 and FR01: the option's first character when it is E
    // or D, "1", then its characters 4 to 11.
    void PutOption(const char* option) {
        if (option == nullptr) option = "";
        if (option[0] == 'E' || option[0] == 'D') bytes_[24] = option[0];
        bytes_[25] = '1';
        const std::size_t length = std::strlen(option);
        if (length > 3) Put(26, std::string_view(option + 3, std::min<std::size_t>(length - 3, 8)));
    }
    char* RecordAt(int index) { return bytes_ + kRecordsAt + kFrameRecordBytes * static_cast<std::size_t>(index); }
    int Send() { return SendBlock(HostSocket, bytes_, sizeof bytes_); }

private:
    char bytes_[kFrameSize];
};

// One wait for a host frame on the exchange's source: exactly 1024 bytes, however the host's segments cut them.
// When none comes, the exchange ends with `time_out` (the host stopped) or `error`
// and false comes back.
bool ReadEdiFrame(ByteSource& source, char* reply, std::string_view time_out, std::string_view error) {
    const auto whole_frame = [](ByteSource& from, Deadline deadline) {
        return RecvExact(from, static_cast<int32_t>(kFrameSize), deadline);
    };
    switch (ReadHostFrame(source, whole_frame)) {
    case FrameResult::Ok:
        return true;
    case FrameResult::TimedOut:
        EndExchangeWithError(reply, time_out);
        return false;
    case FrameResult::ReadError:
        break;
    }
    EndExchangeWithError(reply, error);
    return false;
}

bool FrameCodeIs(std::string_view code) {
    return std::string_view(reinterpret_cast<const char*>(RxBuffer) + kCodeAt, 4) == code;
}

// "File Open Error(<file name>)" and the like (cut at 511 bytes), the connection
// closed.
int32_t FileError(char* reply, const char* what, const char* file_name) {
    char text[512];
    std::snprintf(text, sizeof text, "%s(%s)", what, file_name);
    return EndExchangeWithError(reply, text);
}

// Closes the transfer's file on every path.
class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    explicit FileHandle(std::FILE* file) : file_(file) {}
    ~FileHandle() {
        if (fd_ >= 0) ::close(fd_);
        if (file_ != nullptr) std::fclose(file_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int fd() const { return fd_; }
    std::FILE* file() const { return file_; }

private:
    int fd_ = -1;
    std::FILE* file_ = nullptr;
};

// Reads record `index` of the file (152 bytes from 152 x index) and puts its 150
// characters and LF into the frame; false when the file ends before the record's
// characters.
bool PutRecord(int fd, long index, char* into) {
    char record[kFileRecordBytes];
    std::size_t got = 0;
    const off_t at = static_cast<off_t>(index) * static_cast<off_t>(kFileRecordBytes);
    while (got < kFileRecordBytes) {
        const ssize_t n = ::pread(fd, record + got, kFileRecordBytes - got, at + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got < kRecordChars) return false;
    std::memcpy(into, record, kRecordChars);
    into[kRecordChars] = '\n';
    return true;
}

// The records of an FR12 frame: the count at position 24, two characters, a number
// from 0 to 99 (leading blanks allowed); -1 for anything else.
int FrameRecordCount() {
    const char* count = reinterpret_cast<const char*>(RxBuffer) + kCountAt;
    int value = 0;
    int digits = 0;
    for (int i = 0; i < 2; ++i) {
        if (count[i] == ' ' && digits == 0) continue;
        if (count[i] < '0' || count[i] > '9') return -1;
        value = value * 10 + (count[i] - '0');
        ++digits;
    }
    return digits == 0 ? -1 : value;
}

// Appends `length` bytes of frame records to the file as text: every LF becomes
// CR LF, so each record is written as its 150 characters and CR LF.
bool AppendRecords(std::FILE* file, const unsigned char* data, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        if (data[i] == '\n' && std::fputc('\r', file) == EOF) return false;
        if (std::fputc(data[i], file) == EOF) return false;
    }
    return std::fflush(file) == 0;
}

}  // namespace

// Sends the record file `file_name` to the host: FT01, then one FT02 of up to six
// records for each FT12, FT03 after the FT12 that answers the last FT02, and the
// host's FT13 ends the transfer ("파일전송완료").
ZTB_EXPORT int32_t EDISendDataProcess(const char* host, int32_t port, const char* header, const char* file_name,
                                      const char* option, char* reply) noexcept try {
    if (!StartExchange(host, port, reply, ConnectHostNb)) return 0;
    SocketSource source(HostSocket);
    if (file_name == nullptr) file_name = "";
    // Read as bytes: the CR LF ending each record lies beyond its 150 characters. The
    // open does not block (a FIFO or a device would hold it); anything but a regular
    // file is refused.
    FileHandle file(::open(file_name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat status {};
    if (file.fd() < 0 || ::fstat(file.fd(), &status) != 0 || !S_ISREG(status.st_mode))
        return FileError(reply, "File Open Error", file_name);
    const long record_count = static_cast<long>(status.st_size / static_cast<off_t>(kFileRecordBytes));

    EdiFrame first(header, record_count, "FT01");
    first.PutOption(option);
    if (!first.Send()) return EndExchangeWithError(reply, kHostSendError);

    long acknowledged = -1;  // FT12 frames received, less one
    bool last_frame_sent = false;
    long next_record = 0;
    for (;;) {
        if (!ReadEdiFrame(source, reply, kWaitFt12TimeOut, kWaitFt12Error)) return 0;
        if (FrameCodeIs("FT09")) return EndExchangeWithError(reply, ErrorCodeTextAt(kSendErrorCodeAt));
        if (!FrameCodeIs("FT12")) return EndExchangeWithError(reply, kWaitFt12Error);
        ++acknowledged;
        if (last_frame_sent) break;

        // The next FT02.
        EdiFrame data(header, 0, "FT02");
        int in_frame = 0;
        long number = 0;
        if (record_count <= kRecordsPerFrame) {
            // The whole file in one frame.
            for (; in_frame < record_count; ++in_frame) {
                if (!PutRecord(file.fd(), in_frame, data.RecordAt(in_frame))) break;
            }
            last_frame_sent = true;
        } else {
            // Six records from where the last frame ended; the end of the file, found by
            // a read, makes this the last frame.
            while (in_frame < kRecordsPerFrame) {
                if (!PutRecord(file.fd(), next_record, data.RecordAt(in_frame))) {
                    last_frame_sent = true;
                    break;
                }
                ++next_record;
                ++in_frame;
            }
            number = last_frame_sent ? record_count - in_frame : static_cast<long>(in_frame) * acknowledged;
        }
        char digits[32];
        std::snprintf(digits, sizeof digits, "%06ld", number);
        data.Put(10, std::string_view(digits).substr(0, 6));
        std::snprintf(digits, sizeof digits, "%02d", in_frame);
        data.Put(kCountAt, digits);
        if (!data.Send()) return EndExchangeWithError(reply, kHostSendError);
    }

    if (!EdiFrame(header, record_count, "FT03").Send()) return EndExchangeWithError(reply, kHostSendError);
    if (!ReadEdiFrame(source, reply, kWaitFt13TimeOut, kWaitFt13Error)) return 0;
    if (!FrameCodeIs("FT13")) return EndExchangeWithError(reply, kWaitFt13Error);
    CopyReplyText(reply, kFileSent);
    return EndExchangeWithReply();
} catch (...) {
    return ExchangeFailed(reply);
}

// Receives a record file from the host into `file_name` (made anew): FR01, then the
// records of each FR12 appended and answered with FR02, until the host's FR13, which
// is answered with FR03 ("파일 수신 완료"). A failed transfer leaves the records
// received so far in the file.
ZTB_EXPORT int32_t EDIRecvDataProcess(const char* host, int32_t port, const char* header, const char* file_name,
                                      const char* option, char* reply) noexcept try {
    if (!StartExchange(host, port, reply, ConnectHostNb)) return 0;
    SocketSource source(HostSocket);
    if (file_name == nullptr) file_name = "";
    ::unlink(file_name);
    FileHandle file(std::fopen(file_name, "abe"));
    if (file.file() == nullptr) return FileError(reply, "File Open Error", file_name);

    EdiFrame first(header, 0, "FR01");
    first.PutOption(option);
    if (!first.Send()) return EndExchangeWithError(reply, kHostSendError);

    long received = 0;
    for (;;) {
        if (!ReadEdiFrame(source, reply, kWaitFr12TimeOut, kWaitFr12Error)) return 0;
        if (FrameCodeIs("FR12")) {
            // A count that is not a number from 0 to 99 makes the frame a bad one.
            const int count = FrameRecordCount();
            if (count < 0) return EndExchangeWithError(reply, kWaitFr12Error);
            const std::size_t bytes = count >= kRecordsPerFrame
                                          ? kFrameRecordBytes * kRecordsPerFrame
                                          : kFrameRecordBytes * static_cast<std::size_t>(count);
            if (!AppendRecords(file.file(), RxBuffer + kRecordsAt, bytes))
                return FileError(reply, "File Write Error", file_name);
            received += count;
            if (!EdiFrame(header, received, "FR02").Send()) return EndExchangeWithError(reply, kHostSendError);
            continue;
        }
        if (FrameCodeIs("FR13")) {
            if (!EdiFrame(header, received, "FR03").Send()) return EndExchangeWithError(reply, kHostSendError);
            CopyReplyText(reply, kFileReceived);
            return EndExchangeWithReply();
        }
        if (FrameCodeIs("FR09")) return EndExchangeWithError(reply, ErrorCodeTextAt(kRecvErrorCodeAt));
        return EndExchangeWithError(reply, kWaitFr12Error);
    }
} catch (...) {
    return ExchangeFailed(reply);
}
