#pragma once
// The payment library libZTBDLL.so, bound at run time by name. Each export is
// looked up on the first call that finds it unbound and kept for the rest of
// the run; while the library file or the export cannot be found every call
// tries again and throws ztb::LibraryUnavailable (a vb::Error: 53 for the
// file, 453 for an entry point) whose description names the library and
// where it was looked for, which the calling operation shows.
//
//   char reply[1025];
//   std::int32_t ok = ztb::DataProcess("127.0.0.1", 9000, request.c_str(), reply);
//
// Where the library is looked for, in order (LibraryFolders()): beside the
// program, the build tree's paylib folder (the program is <build>/app/,
// the library <build>/paylib/), the installed layout's lib folder
// (<prefix>/bin/ and <prefix>/lib/), then the system's library path.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/vb/error.h"

namespace ztb {

inline constexpr const char* kLibraryFile = "libZTBDLL.so";
inline constexpr long kErrFileNotFound = 53;
inline constexpr long kErrEntryPoint = 453;

// The library or one of its exports cannot be had: no card request can be
// made or sent. Nothing about the card or the host is known to be wrong.
struct LibraryUnavailable : vb::Error {
    using vb::Error::Error;
};

std::int32_t DataProcess(const char* host, std::int32_t port, const char* request, char* reply);
std::int32_t cryptCard(std::int32_t kind, char* card_field, char* output);

// The folders the library file is looked for in, in order, from the
// program's folder (sys::ProgramFolder()); the system's library path follows.
std::vector<std::filesystem::path> LibraryFolders();
// The file the library was loaded from; empty while it is not loaded (or
// came from the system's library path under its bare name).
std::filesystem::path LibraryFileInUse();

// Forgets the bindings and lets the library go, so the next call looks for
// the file and the exports again. For tests.
void ResetBindings();

}  // namespace ztb
