#pragma once
// Profile (INI) files as Windows keeps them, for files such as the layout file
// Grid.ini: "[section]" lines and "key=value" lines below them.
//
// On disk the text is code page 949 and every line ends CR LF, so the file stays
// readable by any INI reader (and by the Windows functions); in the program it is
// UTF-8. Section and key names are compared without regard to (ASCII) letter case
// and without the blanks around them; the first matching section and the first
// matching key in it count. Lines starting with ';' are comments.
#include <filesystem>
#include <string>
#include <string_view>

namespace sys {

// Like GetPrivateProfileString: the value of key in section of the file, else
// defaultValue with its trailing blanks removed. A value loses the blanks around it
// and one pair of enclosing quotes ('...' or "..."). The result is cut, as the
// Windows function cuts it into a buffer of maxLength bytes with its closing NUL, to
// at most maxLength - 1 bytes in code page 949; a double-byte (Korean) character
// that would not fit whole is dropped, never cut in half. maxLength < 1 gives "".
// A missing file reads as empty.
std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                                    int maxLength, const std::filesystem::path& file);

// Like WritePrivateProfileString: sets key=value in section, creating the file (its
// folder must exist), the section (at the end of the file) and the key (after the
// section's last line) as needed; an existing key keeps its place and its spelling
// and only its value changes. Every other line of the file is kept as it was, in its
// order. The file is rewritten in one step (temporary file, then rename).
// Returns false, leaving the file as it was, when it cannot be read or written, when
// a text has no code page 949 form, or when a name or the value would break the file
// (a line break in any of them, an empty section or key, '=' in the key, ']' in the
// section).
bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               const std::filesystem::path& file);

}  // namespace sys
