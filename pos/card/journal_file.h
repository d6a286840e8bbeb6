#pragma once
// The grant journal's file handling (internal to grant_journal.cpp): lines
// flushed to the disk, a file replaced in one step, and the names of the
// journals of several tills of one user.
#include <filesystem>
#include <string>

namespace card::journal_file {

// "Moriq_POS: card grant journal <file>: <what> (<errno text>)" on stderr,
// of errno or of `error`.
void Complain(const std::filesystem::path& file, const char* what);
void Complain(const std::filesystem::path& file, const char* what, int error);

// Makes the folder (owner only) when missing; false (errno set) when it cannot.
bool MakeFolder(const std::filesystem::path& folder);

// Appends the line and flushes it to the disk (the file, and its folder when
// the file is new; owner only, made when missing). 0 once it is on disk, else
// the errno of the step that failed (said on stderr); a part of the line a
// full disk took is taken back.
int AppendLine(const std::filesystem::path& file, const std::string& line);

// Flushes the folder's entries (a new file's name); 0 or the errno.
int SyncFolder(const std::filesystem::path& folder);

// Replaces the file's content in one step (a new file renamed over it).
bool Replace(const std::filesystem::path& file, const std::string& bytes);

// The n-th journal of `first` (1: `first` itself; n: card_grants.<n>.journal)
// and the lock its till holds.
std::filesystem::path Numbered(const std::filesystem::path& first, int n);
std::filesystem::path LockOf(const std::filesystem::path& journal);
// Whether `file` is one of the journals numbered from `first`.
bool IsNumbered(const std::filesystem::path& first, const std::filesystem::path& file);

}  // namespace card::journal_file
