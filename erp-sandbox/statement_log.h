#pragma once
// The sandbox's statement log: one line per statement, beside the database
// files, with its database, outcome and text. Resident numbers, card numbers,
// track data and PIN blocks never reach the file in clear
// (text::MaskPersonalNumbers).
//
//   StatementLog log(folder / "statements.log");
//   log.Write("Moriq_pelmardoxi", sql, "");            // ran
//   log.Write("Moriq_pelmardoxi", sql, e.description); // failed
//
// Line: "2026-12-12 14:10:00 [Moriq_pelmardoxi] ok: select ..." or
//       "... [ERP_Manage] FAILED (ERP sandbox: no such table: x): select ...".
//
// The file stays open from one line to the next (opening and closing it per
// statement cost more than a short statement); each line is one append, so
// lines of several processes on the same file never mix.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

namespace erp_sandbox {

// The log rotates at a size: once the file holds `maxBytes`, it becomes
// "statements.log.1" (the older ones ".2", ".3" ...) and a new file starts;
// `keep` older files stay, the oldest beyond them is removed.
constexpr std::uintmax_t kLogMaxBytes = 10 * 1024 * 1024;
constexpr int kLogKeep = 3;

class StatementLog {
public:
    explicit StatementLog(std::filesystem::path file, std::uintmax_t maxBytes = kLogMaxBytes, int keep = kLogKeep)
        : file_(std::move(file)), maxBytes_(maxBytes), keep_(keep) {}
    ~StatementLog();
    StatementLog(const StatementLog&) = delete;
    StatementLog& operator=(const StatementLog&) = delete;

    // `failure` empty: the statement ran.
    void Write(std::string_view database, std::string_view statement, std::string_view failure) const;
    const std::filesystem::path& File() const { return file_; }

private:
    // The size of the file the name stands for now, with the open file
    // following it: a file moved aside or removed (by another process's
    // rotation) is let go of and the name opened again. -1: no file.
    long long Follow() const;
    void Close() const;
    void RotateWhenFull() const;

    std::filesystem::path file_;
    std::uintmax_t maxBytes_;
    int keep_;
    mutable std::mutex mutex_;
    mutable int fd_ = -1;
    mutable dev_t device_ = 0;
    mutable ino_t inode_ = 0;
};

}  // namespace erp_sandbox
