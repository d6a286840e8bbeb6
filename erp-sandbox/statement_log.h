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
#include <cstdint>
#include <filesystem>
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
    // `failure` empty: the statement ran.
    void Write(std::string_view database, std::string_view statement, std::string_view failure) const;
    const std::filesystem::path& File() const { return file_; }

private:
    void RotateWhenFull() const;
    std::filesystem::path file_;
    std::uintmax_t maxBytes_;
    int keep_;
};

}  // namespace erp_sandbox
