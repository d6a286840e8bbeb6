#pragma once
// The per-user registry (HKEY_CURRENT_USER) kept in one UTF-8 text file.
//
// Keys are paths such as "Software\\Moriq_POS\\Server_Ver_POS" under the current
// user; key paths and value names are case-insensitive, as in Windows. The file is
// laid out like a registry export, one section per key:
//
//   [Software\Moriq_POS\Server_Ver_POS]
//   "Num"="20240101:0930:ab12:77"
//   "SUCCESS"=" "
//   "Retries"=dword:00000003
//
// A string value is quoted; '\\', '"' and control characters inside it are escaped
// (\\, \", \xHH). '@' names a key's default (unnamed) value. Lines this code does
// not understand (comments, other value types) are kept as they are, and a value of
// another type reads as RegType::Other with its text after '='.
//
// Every call reads the file afresh and every change rewrites it at once (temporary
// file, then rename), so a launcher that writes a value and the program that reads
// it see each other without further ado. The launcher side needs no tool:
//   sys::Registry::CurrentUser().WriteString("Software\\Moriq_POS\\Server_Ver_POS",
//                                            "Num", token);
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sys {

enum class RegType { String, Dword, Other };

struct RegValue {
    RegType type = RegType::String;
    std::string text;         // String: the text (UTF-8); Other: the raw text after '='
    std::uint32_t dword = 0;  // Dword only
    bool operator==(const RegValue&) const = default;
};

class Registry {
public:
    explicit Registry(std::filesystem::path file);
    // The current user's registry, in the file the platform configuration names
    // (sys::RegistryFile()).
    static Registry CurrentUser();

    const std::filesystem::path& File() const { return file_; }

    // True when the key, or a key below it, exists.
    bool KeyExists(std::string_view key) const;
    // The value, or nullopt when the key or the value does not exist (or the file
    // cannot be read).
    std::optional<RegValue> Read(std::string_view key, std::string_view name) const;

    // The changes create the file, its folder and the key as needed, and answer
    // false when the file cannot be written or a name cannot be stored (an empty
    // key path or one holding a line break or another control character).
    bool CreateKey(std::string_view key);
    bool WriteString(std::string_view key, std::string_view name, std::string_view text);
    bool WriteDword(std::string_view key, std::string_view name, std::uint32_t value);
    // True when the value existed and is gone.
    bool DeleteValue(std::string_view key, std::string_view name);

private:
    bool Write(std::string_view key, std::string_view name, const std::string& data);
    std::filesystem::path file_;
};

}  // namespace sys
