#pragma once
// File helpers shared by the registry, profile and configuration code.
// Internal to platform/sys.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sys::detail {

enum class ReadResult { Ok, Missing, Failed };

// Reads the whole file as bytes. Missing = the file does not exist.
ReadResult ReadWholeFile(const std::filesystem::path& file, std::string& bytes);

// Replaces the file's content in one step: the bytes go to a temporary file in the
// same folder, which is then renamed over the target, so a reader never sees half a
// file. An existing file keeps its permission bits; a new one is its user's alone
// (0600). With createFolders the missing parent folders are made first (0700). Returns false on any failure (the target is then
// left as it was).
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, bool createFolders);

// ASCII-only helpers (names in the files are compared without regard to case,
// as Windows does for its registry and profile files).
std::string AsciiLower(std::string_view s);
bool EqualsNoCase(std::string_view a, std::string_view b);
std::string_view TrimBlanks(std::string_view s);  // blanks and tabs

// Splits bytes into lines at LF; a CR before the LF is dropped. A final line
// without LF counts; an empty text gives no lines.
std::vector<std::string> SplitLines(std::string_view bytes);

}  // namespace sys::detail
