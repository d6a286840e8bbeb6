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
#include <filesystem>
#include <string>
#include <string_view>

namespace erp_sandbox {

class StatementLog {
public:
    explicit StatementLog(std::filesystem::path file) : file_(std::move(file)) {}
    // `failure` empty: the statement ran.
    void Write(std::string_view database, std::string_view statement, std::string_view failure) const;
    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
};

}  // namespace erp_sandbox
