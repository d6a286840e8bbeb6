#pragma once
// Text kept on disk so that only this user's programs can read it back: it is
// sealed with a key of the user's own (random, in a file only the user may
// read, made on first use) by AES-256-GCM, so a copy of the sealed text alone
// tells nothing, and a text changed on disk is not taken back.
//
//   const std::string sealed = sys::Seal(keyFile, "01012345678");
//   if (auto clear = sys::Unseal(keyFile, sealed)) ...
#include <filesystem>
#include <optional>
#include <string>

namespace sys {

// The sealed form (printable ASCII, no blanks); "" when the key cannot be had
// or made (errno then says why, as the failing step left it).
std::string Seal(const std::filesystem::path& keyFile, const std::string& clear);

// The clear text again; nothing when the key is missing or the text was not
// sealed with it (or was changed).
std::optional<std::string> Unseal(const std::filesystem::path& keyFile, const std::string& sealed);

}  // namespace sys
