#pragma once
// The grant journal's file handling (internal to grant_journal.cpp): lines
// flushed to the disk, a file replaced in one step, and the names of the
// journals of several tills of one user.
#include <filesystem>
#include <string>

namespace card::journal_file {

// "Moriq_POS: card grant journal <file>: <what> (<errno text>)" on stderr.
void Complain(const std::filesystem::path& file, const char* what);

// Makes the folder (owner only) when missing; false when it cannot.
bool MakeFolder(const std::filesystem::path& folder);

// Appends the line and flushes it to the disk (the file and its folder, owner
// only, made when missing).
bool AppendLine(const std::filesystem::path& file, const std::string& line);

// Replaces the file's content in one step (a new file renamed over it).
bool Replace(const std::filesystem::path& file, const std::string& bytes);

// The n-th journal of `first` (1: `first` itself; n: card_grants.<n>.journal)
// and the lock its till holds.
std::filesystem::path Numbered(const std::filesystem::path& first, int n);
std::filesystem::path LockOf(const std::filesystem::path& journal);
// Whether `file` is one of the journals numbered from `first`.
bool IsNumbered(const std::filesystem::path& first, const std::filesystem::path& file);

}  // namespace card::journal_file
